cmake_minimum_required(VERSION 3.25)
# Runs the clap-host program and checks its exit code and output.
#   cmake -DRUNNER=<emulator or empty> -DHOST=... -DARGS=a|b|c -DEXPECT_CODE=n
#         [-DEXPECT_OUT=regex] [-DEXPECT_ERR=regex] -P run_host.cmake
string(REPLACE "|" ";" args "${ARGS}")
execute_process(COMMAND ${RUNNER} ${HOST} ${args}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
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
