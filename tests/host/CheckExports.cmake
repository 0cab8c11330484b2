# Fails unless the dynamic symbol table of LIBRARY defines exactly the two
# factory functions among the library's own symbols.
find_program(NM_PROGRAM NAMES nm REQUIRED)
execute_process(
  COMMAND ${NM_PROGRAM} -D --defined-only ${LIBRARY}
  OUTPUT_VARIABLE symbols
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REPLACE "\n" ";" lines "${symbols}")
set(exported "")
foreach(line ${lines})
  # "<address> <type> <name>[@version]"
  if(line MATCHES "^[0-9a-fA-F]+ [A-Za-z] ([^ @]+)")
    set(name ${CMAKE_MATCH_1})
    # Linker-made markers of the version script are not symbols of the library.
    if(NOT name MATCHES "^(_init|_fini|_edata|_end|__bss_start)$" AND NOT line MATCHES " A ")
      list(APPEND exported ${name})
    endif()
  endif()
endforeach()
list(SORT exported)
if(NOT exported STREQUAL "CreateQuarvelInstance;DeleteQuarvelInstance")
  message(FATAL_ERROR "libQuarvel.so exports: ${exported}")
endif()
message(STATUS "libQuarvel.so exports exactly: ${exported}")
