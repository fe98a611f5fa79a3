# Runs PROGRAM, which writes what the patch reader fills in, and compares its output with the
# committed FIXTURE that the editor page's test reads.
execute_process(COMMAND ${PROGRAM} OUTPUT_VARIABLE written RESULT_VARIABLE code)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} failed (${code})")
endif()
file(READ ${FIXTURE} committed)
if(NOT written STREQUAL committed)
    message(FATAL_ERROR "${FIXTURE} is not what the reader fills in now. If the reader's "
                        "defaults changed on purpose, write the file anew (${PROGRAM} > ${FIXTURE}) "
                        "and make the page fill in the same. The reader writes:\n${written}")
endif()
