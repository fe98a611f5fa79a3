cmake_minimum_required(VERSION 3.25)
# Runs the stream digest program natively, natively with the host's floating-point mode changed,
# and (when OTHER is given) another build of it through RUNNER in both modes, and checks that all
# runs print exactly the same digests.
#   cmake -DREFERENCE=<native program> [-DOTHER=<program> -DRUNNER=<emulator>]
#         -P compare_stream_digests.cmake
function(digests out)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE text ERROR_VARIABLE err)
    if(NOT code STREQUAL "0")
        message(FATAL_ERROR "${ARGN} failed with exit code ${code}:\n${err}")
    endif()
    # Windows programs write CR LF line ends.
    string(REPLACE "\r" "" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

digests(expected ${REFERENCE})
if(NOT expected MATCHES "mixed [0-9]+ events")
    message(FATAL_ERROR "the reference printed no digests:\n${expected}")
endif()
set(runs "native, host mode changed|${REFERENCE}|--host-float-mode")
if(DEFINED OTHER)
    list(APPEND runs "other build|${RUNNER}|${OTHER}"
                     "other build, host mode changed|${RUNNER}|${OTHER}|--host-float-mode")
endif()
foreach(run IN LISTS runs)
    string(REPLACE "|" ";" command "${run}")
    list(POP_FRONT command what)
    digests(got ${command})
    if(NOT got STREQUAL expected)
        message(FATAL_ERROR "the event streams differ (${what}).\nnative:\n${expected}\n"
                            "${what}:\n${got}")
    endif()
endforeach()
message(STATUS "identical streams:\n${expected}")
