cmake_minimum_required(VERSION 3.25)
# Runs the clap-host program and a reference program and checks that the host succeeds with
# exactly the reference's output, that each line matches a pattern and that each of a list of
# patterns matches somewhere.
#   cmake -DRUNNER=<emulator or empty> -DHOST=... -DARGS=a|b|c -DREFERENCE=...
#         -DEXPECT_LINE=regex -DEXPECT_EACH=regex|regex -P compare_runs.cmake
string(REPLACE "|" ";" args "${ARGS}")
execute_process(COMMAND ${RUNNER} ${HOST} ${args}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
execute_process(COMMAND ${RUNNER} ${REFERENCE}
                RESULT_VARIABLE reference_code OUTPUT_VARIABLE expected)
# Windows programs write CR LF line ends.
string(REPLACE "\r" "" out "${out}")
string(REPLACE "\r" "" err "${err}")
string(REPLACE "\r" "" expected "${expected}")
if(NOT code STREQUAL "0" OR NOT err STREQUAL "")
    message(FATAL_ERROR "the host failed with exit code ${code}:\n${err}")
endif()
if(NOT reference_code STREQUAL "0")
    message(FATAL_ERROR "the reference failed with exit code ${reference_code}")
endif()
if(NOT out STREQUAL expected)
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/host_run.txt "${out}")
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/reference_run.txt "${expected}")
    message(FATAL_ERROR "the host's output differs from the reference; both are in "
                        "${CMAKE_CURRENT_BINARY_DIR}: host_run.txt, reference_run.txt")
endif()
string(REGEX REPLACE "\n$" "" lines "${out}")
string(REPLACE "\n" ";" lines "${lines}")
foreach(line IN LISTS lines)
    if(NOT line MATCHES "${EXPECT_LINE}")
        message(FATAL_ERROR "line does not match ${EXPECT_LINE}: ${line}")
    endif()
endforeach()
string(REPLACE "|" ";" each "${EXPECT_EACH}")
foreach(pattern IN LISTS each)
    if(NOT out MATCHES "${pattern}")
        message(FATAL_ERROR "no line matches ${pattern}")
    endif()
endforeach()
