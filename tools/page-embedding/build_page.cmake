# Builds the editor page from web/ into a folder of the build tree, for the plug-in to embed.
# Script mode (cmake -P), so that it runs on the build machine for every target platform.
#   -DPAGE_DIR=<web folder> -DNPM=<npm program> -DOUT_DIR=<where the page goes>
#   -DSTAMP=<file touched when the page is built>
foreach(setting PAGE_DIR NPM OUT_DIR STAMP)
    if(NOT DEFINED ${setting})
        message(FATAL_ERROR "build_page.cmake needs -D${setting}=...")
    endif()
endforeach()

# npm ci leaves this file; without it vite and the page's libraries are missing, and the
# build would fail with a message that does not say why.
if(NOT EXISTS "${PAGE_DIR}/node_modules/.package-lock.json")
    message(FATAL_ERROR
        "The editor page's packages are not installed in ${PAGE_DIR}/node_modules: "
        "run `npm ci` there (scripts/run and scripts/test do) before building the plug-in.")
endif()

# A build that fails half-way must not leave an older page behind to be embedded.
file(REMOVE_RECURSE "${OUT_DIR}")
file(REMOVE "${STAMP}")
execute_process(
    COMMAND "${NPM}" run --silent build -- --outDir "${OUT_DIR}" --emptyOutDir --logLevel warn
    WORKING_DIRECTORY "${PAGE_DIR}"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Building the editor page failed (npm run build in ${PAGE_DIR}: ${result}).")
endif()
if(NOT EXISTS "${OUT_DIR}/index.html")
    message(FATAL_ERROR "The editor page's build left no index.html in ${OUT_DIR}.")
endif()
file(TOUCH "${STAMP}")
