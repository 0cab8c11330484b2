# Installs the build into a fresh prefix and runs the installed converter from
# another working directory: the program must find its library and files
# beside itself. Variables: BUILD_DIR, WORK_DIR, SAMPLE.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/elsewhere)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/prefix
  RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed")
endif()
foreach(file bin/KVO bin/libQuarvel.so bin/libKvoWindow.so bin/AboutDialogStyle.qss bin/Graphics/KVO_Desktop_Yellow_128x128.png
             bin/Graphics/Splash_1920x1080_Transparent.png)
  if(NOT EXISTS ${WORK_DIR}/prefix/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
execute_process(COMMAND ${WORK_DIR}/prefix/bin/KVO -i ${SAMPLE} -o ${WORK_DIR}/elsewhere/out.xzel
  WORKING_DIRECTORY ${WORK_DIR}/elsewhere RESULT_VARIABLE converted OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT converted EQUAL 0 OR NOT EXISTS ${WORK_DIR}/elsewhere/out.xzel)
  message(FATAL_ERROR "the installed converter failed (${converted}):\n${output}")
endif()
file(READ ${WORK_DIR}/elsewhere/KVO.log log)
if(NOT log MATCHES "QuarvelLib.dll loaded!")
  message(FATAL_ERROR "the installed program did not bind its library:\n${log}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
