# cmake -DPROGRAM=molvek-text -DSHELL=bash -DOUTPUT=file -P WriteCompletion.cmake
# writes the completion script that `molvek-text --completion SHELL` prints.
get_filename_component(folder ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
execute_process(COMMAND ${PROGRAM} --completion ${SHELL} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "${PROGRAM} --completion ${SHELL} failed: ${status}")
endif()
