# Assembles and links the runtime a second time in WORK_DIR, with the build's flags, and compares
# the result with the built head image byte for byte.

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(objects "")
foreach(source IN LISTS SOURCES)
  get_filename_component(name ${source} NAME_WE)
  execute_process(
    COMMAND ${SDASGB} ${SDASGB_FLAGS} ${WORK_DIR}/${name}.rel ${SOURCE_DIR}/${source}
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "assembling ${source} failed")
  endif()
  list(APPEND objects ${WORK_DIR}/${name}.rel)
endforeach()
execute_process(
  COMMAND ${SDLDGB} ${SDLDGB_FLAGS} ${WORK_DIR}/head.ihx ${objects}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "linking failed")
endif()
set(IHX ${WORK_DIR}/head.ihx)
set(OUTPUT ${WORK_DIR}/head.bin)
include(${MAKEBIN_SCRIPT})
file(SHA256 "${WORK_DIR}/head.bin" rebuilt)
file(SHA256 "${EXPECTED}" built)
if(NOT rebuilt STREQUAL built)
  message(FATAL_ERROR "rebuilt head image differs from ${EXPECTED}")
endif()
message(STATUS "head image reproduced: ${built}")
