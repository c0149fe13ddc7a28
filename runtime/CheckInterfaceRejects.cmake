# Test: GenerateInterface.cmake refuses lists that would put two things in one place. Each case
# edits one line of the real interface.txt and expects the generator to fail with its message.
# Usage: cmake -DINTERFACE=interface.txt -DGENERATOR=GenerateInterface.cmake -DWORK_DIR=dir
#              -P CheckInterfaceRejects.cmake

file(READ "${INTERFACE}" original)
file(MAKE_DIRECTORY "${WORK_DIR}")
# Case: line to replace | its replacement | part of the expected message
set(cases
  "hram hBank              0xFF86|hram hBank              0xFF85|a second variable at the same address"
  "hram hBank              0xFF86|hram hMenuCursor        0xFF99|a name given twice"
  "hram hBank              0xFF86|hram hBank              0xFF7F|address outside HRAM"
  "hram hBank              0xFF86|hram bank               0xFF99|an HRAM name is h and PascalCase"
  "hram hSerialRing        0xFF9B 64|hram hSerialRing        0xFF9A 64|a second variable at the same address"
  "hram hSerialRing        0xFF9B 64|hram hSerialRing        0xFFC0 64|address outside HRAM"
  "hram hSerialRing        0xFF9B 64 private|hram hSerialRing        0xFF9B 64 public|a buffer is private"
  "state STATE_ENDED             4|state STATE_ENDED             3|a second state with the same value"
  "model MODEL_AGB 2|model MODEL_AGB 1|a second model with the same value"
  "tape TAPE_SIZE         8192|tape TAPE_SIZE         8193|the tape must lie in WRAM"
  "tape TAPE_SIZE         8192|# no size|TAPE_START, TAPE_SIZE and TAPE_SIZE_COLOUR are needed"
  "tape TAPE_SIZE_COLOUR  32768|tape TAPE_SIZE_COLOUR  32769|the colour models' tape must hold TAPE_SIZE to 32768 cells"
  "tape TAPE_SIZE_COLOUR  32768|tape TAPE_SIZE_COLOUR  4096|the colour models' tape must hold TAPE_SIZE to 32768 cells")
set(failures "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 from)
  list(GET parts 1 to)
  list(GET parts 2 expected)
  string(FIND "${original}" "${from}" at)
  if(at EQUAL -1)
    list(APPEND failures "the line '${from}' is no longer in interface.txt")
    continue()
  endif()
  string(REPLACE "${from}" "${to}" edited "${original}")
  file(WRITE "${WORK_DIR}/interface.txt" "${edited}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DINTERFACE=${WORK_DIR}/interface.txt -DASM_OUTPUT=${WORK_DIR}/out.inc
            -DHEADER_OUTPUT=${WORK_DIR}/out.h -P ${GENERATOR}
    RESULT_VARIABLE result ERROR_VARIABLE error)
  string(REGEX REPLACE "[ \t\r\n]+" " " error "${error}")
  string(FIND "${error}" "${expected}" found)
  if(result EQUAL 0 OR found EQUAL -1)
    list(APPEND failures "'${to}': expected a failure saying '${expected}', got status ${result}: ${error}")
  endif()
endforeach()
if(failures)
  string(REPLACE ";" "\n" failures "${failures}")
  message(FATAL_ERROR "${failures}")
endif()
