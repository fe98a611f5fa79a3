include(GoogleTest)

# Warnings for the project's own targets (third-party code keeps its own flags).
function(zentrel_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    if(ZENTREL_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# zentrel_library(name [STATIC|INTERFACE] SOURCES ... LIBS ...): include/ is public, src/ private.
function(zentrel_library name)
    cmake_parse_arguments(L "INTERFACE" "" "SOURCES;LIBS" ${ARGN})
    if(L_INTERFACE)
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/include)
        target_link_libraries(${name} INTERFACE ${L_LIBS})
    else()
        add_library(${name} STATIC ${L_SOURCES})
        target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
                                           PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
        target_link_libraries(${name} PUBLIC ${L_LIBS})
        zentrel_warnings(${name})
    endif()
endfunction()

# zentrel_test(name SOURCES ... LIBS ... [TIMEOUT s] [PROCESSORS n]): a GoogleTest program.
# PROCESSORS tells CTest how many cores each of its tests keeps busy (a browser's processes
# beside the test's own), so that a parallel run starts no more of them than the machine holds.
# Natively every test case is its own CTest test; under wine each program is one test,
# because every wine start costs far more than a test case.
function(zentrel_test name)
    cmake_parse_arguments(T "" "TIMEOUT;PROCESSORS" "SOURCES;LIBS" ${ARGN})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    if(NOT T_PROCESSORS)
        set(T_PROCESSORS 1)
    endif()
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
    zentrel_warnings(${name})
    if(CMAKE_CROSSCOMPILING)
        add_test(NAME windows.${name} COMMAND ${name})
        set_tests_properties(windows.${name} PROPERTIES TIMEOUT ${T_TIMEOUT})
    else()
        gtest_discover_tests(${name} TEST_PREFIX "${name}."
                             PROPERTIES TIMEOUT ${T_TIMEOUT} PROCESSORS ${T_PROCESSORS}
                             DISCOVERY_TIMEOUT 60)
    endif()
endfunction()
