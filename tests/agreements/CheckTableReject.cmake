# Test: one bad table of TableRejects.cpp fails to compile, with an error that names its check; with
# CASE none, the file compiles as it is, so that a failure of a case comes from that case alone.
# Usage: cmake -DCOMPILER=c++ -DSOURCE=TableRejects.cpp -DINCLUDE_DIR=runtime -DCASE=name
#              -DEXPECTED=Check_failed_... -P CheckTableReject.cmake

execute_process(
  COMMAND ${COMPILER} -std=c++20 -fsyntax-only -I${INCLUDE_DIR} -DCASE_${CASE} ${SOURCE}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(CASE STREQUAL "none")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "TableRejects.cpp does not compile without a case:\n${output}")
  endif()
  return()
endif()
string(FIND "${output}" "${EXPECTED}" found)
if(result EQUAL 0 OR found EQUAL -1)
  message(FATAL_ERROR "${CASE}: expected a failure naming ${EXPECTED}, got status ${result}:\n${output}")
endif()
