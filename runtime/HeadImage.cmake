# The head image: the runtime's assembly, assembled with SDCC's sdasgb, linked with sdldgb and
# turned into head.gb.bin with makebin. Included by CMakeLists.txt after the generated agreements.

find_program(SDASGB sdasgb REQUIRED)
find_program(SDLDGB sdldgb REQUIRED)
find_program(MAKEBIN makebin REQUIRED)

# The assembler includes and the head image's size come from the C++ tables of the tools and the
# compiler, written by a program built for this machine. Only the head image needs them.
if(CMAKE_CROSSCOMPILING)
  message(FATAL_ERROR "the head image runs zorv_agreements on the build machine: "
                      "build it in a native build, not a cross-compiling one")
endif()
add_executable(zorv_agreements agreements/Main.cpp)
target_include_directories(zorv_agreements PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(zorv_agreements PRIVATE zorv_agreement_files)
set(ZORV_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
file(MAKE_DIRECTORY ${ZORV_GENERATED_DIR})
set(GENERATED_INCLUDES ${ZORV_GENERATED_DIR}/runtime_interface.inc ${ZORV_GENERATED_DIR}/keyboard_layout.inc
    ${ZORV_GENERATED_DIR}/compiler_constants.inc)
# agreements.js is the playground page's, head_size.cmake makebin's (MakeHeadImage.cmake).
set(HEAD_SIZE_FILE ${ZORV_GENERATED_DIR}/head_size.cmake)
add_custom_command(
  OUTPUT ${GENERATED_INCLUDES} ${ZORV_GENERATED_DIR}/agreements.js ${HEAD_SIZE_FILE}
  COMMAND zorv_agreements write ${ZORV_GENERATED_DIR}
  DEPENDS zorv_agreements
  COMMENT "Writing the runtime's agreements with the tools"
  VERBATIM)
# The page's build (web/) takes agreements.js from beside the head image it embeds.
set(PAGE_MODULE ${ZORV_BIN_DIR}/agreements.js)
add_custom_command(
  OUTPUT ${PAGE_MODULE}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ZORV_GENERATED_DIR}/agreements.js ${PAGE_MODULE}
  DEPENDS ${ZORV_GENERATED_DIR}/agreements.js
  VERBATIM)

# Link order puts the header first; _CODE follows the sixteen handler pages (0x0200..0x11FF, in
# memory.inc).
# The order of the sources places each one's _CODE, so moving a routine moves the image's bytes.
set(RUNTIME_SOURCES header.s interpreter.s loops.s program.s console.s serial.s keyboard.s menu.s hints.s video.s joypad.s colour.s font.s)
set(RUNTIME_INCLUDES hardware.inc memory.inc check.inc dispatch.inc handlers.inc ${GENERATED_INCLUDES})
set(RUNTIME_CODE_BASE 0x1200)
set(HEAD_IMAGE ${ZORV_BIN_DIR}/head.gb.bin)
set(OBJECT_DIR ${CMAKE_CURRENT_BINARY_DIR}/objects)
file(MAKE_DIRECTORY ${OBJECT_DIR})

# The flags of every assembly and link, the build's and the reproducibility test's. sdldgb ends
# with a non-zero status on an undefined global: that is how a failed check stops the build.
set(RUNTIME_INCLUDE_PATHS ${CMAKE_CURRENT_SOURCE_DIR} ${ZORV_GENERATED_DIR})
list(TRANSFORM RUNTIME_INCLUDE_PATHS PREPEND -I OUTPUT_VARIABLE include_flags)
set(SDASGB_FLAGS -plosgff ${include_flags})
set(SDLDGB_FLAGS -n -m -w -i -b _CODE=${RUNTIME_CODE_BASE})

set(objects "")
foreach(source IN LISTS RUNTIME_SOURCES)
  get_filename_component(name ${source} NAME_WE)
  set(object ${OBJECT_DIR}/${name}.rel)
  add_custom_command(
    OUTPUT ${object}
    COMMAND ${SDASGB} ${SDASGB_FLAGS} ${object} ${CMAKE_CURRENT_SOURCE_DIR}/${source}
    DEPENDS ${source} ${RUNTIME_INCLUDES}
    COMMENT "Assembling runtime/${source}"
    VERBATIM)
  list(APPEND objects ${object})
endforeach()

add_custom_command(
  OUTPUT ${HEAD_IMAGE}
  COMMAND ${SDLDGB} ${SDLDGB_FLAGS} ${OBJECT_DIR}/head.ihx ${objects}
  COMMAND zorv_agreements check-head ${OBJECT_DIR}/head.ihx
  COMMAND ${CMAKE_COMMAND} -DMAKEBIN=${MAKEBIN} -DHEAD_SIZE_FILE=${HEAD_SIZE_FILE} -DIHX=${OBJECT_DIR}/head.ihx
          -DOUTPUT=${OBJECT_DIR}/head.bin -P ${CMAKE_CURRENT_SOURCE_DIR}/MakeHeadImage.cmake
  COMMAND ${CMAKE_COMMAND} -E copy ${OBJECT_DIR}/head.bin ${HEAD_IMAGE}
  DEPENDS ${objects} zorv_agreements ${HEAD_SIZE_FILE} MakeHeadImage.cmake
  COMMENT "Linking the runtime head image head.gb.bin"
  VERBATIM)
add_custom_target(zorv_runtime ALL DEPENDS ${HEAD_IMAGE} ${PAGE_MODULE})

# The head image must come out byte for byte the same from the same sources: assemble and
# link everything again elsewhere and compare.
add_test(NAME runtime_head_reproducible
  COMMAND ${CMAKE_COMMAND}
          -DSDASGB=${SDASGB} -DSDLDGB=${SDLDGB} -DMAKEBIN=${MAKEBIN}
          "-DSDASGB_FLAGS=${SDASGB_FLAGS}" "-DSDLDGB_FLAGS=${SDLDGB_FLAGS}"
          -DSOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR} -DMAKEBIN_SCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/MakeHeadImage.cmake "-DSOURCES=${RUNTIME_SOURCES}" -DHEAD_SIZE_FILE=${HEAD_SIZE_FILE}
          -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/reproducible -DEXPECTED=${HEAD_IMAGE}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/CheckReproducible.cmake)

# ... and the same bytes as the commit says: head.gb.bin.sha256 holds the hash of the image that
# the committed sources give, so that a change of the runtime shows in the same commit.
set(HEAD_HASH_FILE ${CMAKE_CURRENT_SOURCE_DIR}/head.gb.bin.sha256)
add_test(NAME runtime_head_unchanged
  COMMAND ${CMAKE_COMMAND} -DIMAGE=${HEAD_IMAGE} -DHASH_FILE=${HEAD_HASH_FILE}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/CheckHeadHash.cmake)
add_custom_target(zorv_update_head_hash
  COMMAND ${CMAKE_COMMAND} -DIMAGE=${HEAD_IMAGE} -DHASH_FILE=${HEAD_HASH_FILE} -DUPDATE=ON
          -P ${CMAKE_CURRENT_SOURCE_DIR}/CheckHeadHash.cmake
  DEPENDS ${HEAD_IMAGE}
  COMMENT "Storing the hash of head.gb.bin in runtime/head.gb.bin.sha256"
  VERBATIM)
