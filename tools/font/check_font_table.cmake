# Converts the font once more and compares the result with the committed table.
execute_process(
  COMMAND ${PYTHON} ${CONVERTER} --font ${FONT} --output ${OUTPUT}
  RESULT_VARIABLE converted)
if(NOT converted EQUAL 0)
  message(FATAL_ERROR "the converter failed on ${FONT} (is xfonts-base installed?)")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${COMMITTED}
  RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "${COMMITTED} is not what the converter makes of ${FONT}")
endif()
