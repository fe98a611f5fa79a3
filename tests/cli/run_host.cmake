cmake_minimum_required(VERSION 3.25)
# Runs the clap-host program and checks its exit code and output.
#   cmake -DRUNNER=<emulator or empty> -DHOST=... -DARGS=a|b|c -DEXPECT_CODE=n
#         [-DEXPECT_OUT=regex] [-DEXPECT_ERR=regex] [-DOUT_FILE=path] -P run_host.cmake
# With OUT_FILE the program's standard output goes to that file instead of being checked.
string(REPLACE "|" ";" args "${ARGS}")
if(DEFINED OUT_FILE)
    set(output OUTPUT_FILE "${OUT_FILE}")
else()
    set(output OUTPUT_VARIABLE out)
endif()
execute_process(COMMAND ${RUNNER} ${HOST} ${args}
                RESULT_VARIABLE code ${output} ERROR_VARIABLE err)
# Windows programs write CR LF line ends.
string(REPLACE "\r" "" out "${out}")
string(REPLACE "\r" "" err "${err}")
if(NOT code STREQUAL EXPECT_CODE)
    message(FATAL_ERROR "exit code ${code}, expected ${EXPECT_CODE}\nstdout:\n${out}\nstderr:\n${err}")
endif()
if(DEFINED EXPECT_OUT AND NOT out MATCHES "${EXPECT_OUT}")
    message(FATAL_ERROR "stdout does not match ${EXPECT_OUT}:\n${out}")
endif()
if(DEFINED EXPECT_ERR AND NOT err MATCHES "${EXPECT_ERR}")
    message(FATAL_ERROR "stderr does not match ${EXPECT_ERR}:\n${err}")
endif()
