# head.gb.bin taken from ZORV_HEAD_IMAGE, in a build that does not assemble the runtime: copied
# into bin/ by the target zorv_runtime, as the assembled one is, so that everything that uses it
# (the tests, the install, the Windows package) works the same.

if(NOT ZORV_HEAD_IMAGE)
  message(FATAL_ERROR "A build without the runtime (ZORV_BUILD_RUNTIME=OFF) takes an already built head "
                      "image: -DZORV_HEAD_IMAGE=<native build>/bin/head.gb.bin")
endif()
if(NOT EXISTS ${ZORV_HEAD_IMAGE} OR IS_DIRECTORY ${ZORV_HEAD_IMAGE})
  message(FATAL_ERROR "ZORV_HEAD_IMAGE names no file: ${ZORV_HEAD_IMAGE}")
endif()

set(HEAD_IMAGE ${ZORV_BIN_DIR}/head.gb.bin)
add_custom_command(
  OUTPUT ${HEAD_IMAGE}
  COMMAND ${CMAKE_COMMAND} -E copy ${ZORV_HEAD_IMAGE} ${HEAD_IMAGE}
  DEPENDS ${ZORV_HEAD_IMAGE}
  COMMENT "Copying the head image ${ZORV_HEAD_IMAGE}"
  VERBATIM)
add_custom_target(zorv_runtime ALL DEPENDS ${HEAD_IMAGE})
