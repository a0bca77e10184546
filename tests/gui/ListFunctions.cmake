# Writes the test functions of a QtTest executable (EXE) into OUT, one per line.
execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${EXE} -functions
    OUTPUT_VARIABLE functions RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${EXE} -functions failed: ${result}")
endif()
string(REGEX REPLACE "\\(\\)" "" functions "${functions}")
file(WRITE ${OUT} "${functions}")
