# Windows only: the loader that finds the WebView2 runtime and asks it for an environment, the
# stand-in runtime the tests load in its place, and the loader's tests.
set(loader_dir ${CMAKE_CURRENT_SOURCE_DIR}/src/platform/windows)
add_library(kv_webview2_loader STATIC
    ${loader_dir}/runtime_version.cpp ${loader_dir}/installed_runtimes.cpp
    ${loader_dir}/runtime_folder.cpp ${loader_dir}/runtime_loader.cpp)
target_include_directories(kv_webview2_loader PUBLIC ${loader_dir})
target_link_libraries(kv_webview2_loader PUBLIC webview2_headers kv_json PRIVATE kv_core kv_text)
zentrel_warnings(kv_webview2_loader)
