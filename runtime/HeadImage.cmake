# The head image: the runtime's assembly, assembled with SDCC's sdasgb, linked with sdldgb and
# turned into head.gb.bin with makebin. Included by CMakeLists.txt after the generated agreements.

find_program(SDASGB sdasgb REQUIRED)
find_program(SDLDGB sdldgb REQUIRED)
find_program(MAKEBIN makebin REQUIRED)

# The compiler's side of the agreements (opcodes, where the database and the banks lie, the
# database's layout) is read from its own headers by a program built for this machine, which
# writes the assembler include. Only the head image needs it.
if(CMAKE_CROSSCOMPILING)
  message(FATAL_ERROR "the head image runs zorv_compiler_constants on the build machine: "
                      "build it in a native build, not a cross-compiling one")
endif()
add_executable(zorv_compiler_constants ${CMAKE_CURRENT_SOURCE_DIR}/CompilerConstants.cpp)
target_include_directories(zorv_compiler_constants PRIVATE ${PROJECT_SOURCE_DIR}/src)
set(COMPILER_CONSTANTS_INCLUDE ${ZORV_GENERATED_DIR}/compiler_constants.inc)
add_custom_command(
  OUTPUT ${COMPILER_CONSTANTS_INCLUDE}
  COMMAND zorv_compiler_constants ${COMPILER_CONSTANTS_INCLUDE}
  DEPENDS zorv_compiler_constants
  COMMENT "Writing the compiler's constants for the runtime"
  VERBATIM)

# zorvBuild copies HEAD_COPY_SIZE bytes of the head image: that is the image's size.
set(ROM_IMAGE_HEADER ${PROJECT_SOURCE_DIR}/src/rom/RomImage.h)
file(STRINGS ${ROM_IMAGE_HEADER} head_size_line REGEX "^constexpr std::uint32_t HEAD_COPY_SIZE = [0-9]+;$")
if(NOT head_size_line MATCHES "HEAD_COPY_SIZE = ([0-9]+)")
  message(FATAL_ERROR "${ROM_IMAGE_HEADER} has no line 'constexpr std::uint32_t HEAD_COPY_SIZE = <bytes>;'")
endif()
set(HEAD_SIZE ${CMAKE_MATCH_1})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ROM_IMAGE_HEADER})

# Link order puts the header first; _CODE follows the two handler pages (0x0200..0x03FF), the
# opcode length table (0x0400..0x04FF) and the two pages for the colour models (0x0500..0x06FF).
set(RUNTIME_SOURCES header.s interpreter.s console.s serial.s keyboard.s menu.s hints.s video.s joypad.s colour.s font.s)
set(RUNTIME_INCLUDES hardware.inc memory.inc check.inc ${KEYBOARD_INCLUDE} ${INTERFACE_INCLUDE}
    ${COMPILER_CONSTANTS_INCLUDE})
set(RUNTIME_CODE_BASE 0x0700)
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
  COMMAND ${CMAKE_COMMAND} -DIHX=${OBJECT_DIR}/head.ihx -DLIMIT=${HEAD_SIZE}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/CheckHeadLayout.cmake
  COMMAND ${MAKEBIN} -s ${HEAD_SIZE} ${OBJECT_DIR}/head.ihx ${OBJECT_DIR}/head.bin
  COMMAND ${CMAKE_COMMAND} -E copy ${OBJECT_DIR}/head.bin ${HEAD_IMAGE}
  DEPENDS ${objects} CheckHeadLayout.cmake
  COMMENT "Linking the runtime head image head.gb.bin"
  VERBATIM)
add_custom_target(zorv_runtime ALL DEPENDS ${HEAD_IMAGE})
# zorvBuild reads head.gb.bin from the current directory; install it beside the executables.
install(FILES ${HEAD_IMAGE} DESTINATION bin)

# The head image must come out byte for byte the same from the same sources: assemble and
# link everything again elsewhere and compare.
add_test(NAME runtime_head_reproducible
  COMMAND ${CMAKE_COMMAND}
          -DSDASGB=${SDASGB} -DSDLDGB=${SDLDGB} -DMAKEBIN=${MAKEBIN}
          "-DSDASGB_FLAGS=${SDASGB_FLAGS}" "-DSDLDGB_FLAGS=${SDLDGB_FLAGS}"
          -DSOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR} "-DSOURCES=${RUNTIME_SOURCES}" -DHEAD_SIZE=${HEAD_SIZE}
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
