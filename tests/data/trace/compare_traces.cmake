# Runs the number trace on the x87 (HARD) and on the software type (SOFT) with
# COUNT operand pairs, writing both into DIR, and fails at their first
# difference.
foreach(kind HARD SOFT)
  execute_process(COMMAND ${${kind}} ${COUNT} OUTPUT_FILE ${DIR}/number_trace_${kind}.txt RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the ${kind} trace failed: ${status}")
  endif()
endforeach()
file(SIZE ${DIR}/number_trace_HARD.txt size)
if(size LESS 1000000)
  message(FATAL_ERROR "the trace is short: ${size} bytes")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${DIR}/number_trace_HARD.txt ${DIR}/number_trace_SOFT.txt
                RESULT_VARIABLE differ)
if(differ)
  execute_process(COMMAND diff ${DIR}/number_trace_HARD.txt ${DIR}/number_trace_SOFT.txt OUTPUT_VARIABLE lines)
  string(SUBSTRING "${lines}" 0 3000 first)
  message(FATAL_ERROR "the traces differ (x87 <, software >):\n${first}")
endif()
message(STATUS "the traces agree: ${size} bytes")
