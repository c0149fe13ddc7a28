# Compares the SHA-256 of the built head image with the one stored in HASH_FILE (a line as
# sha256sum writes it), or with -DUPDATE=ON stores the image's hash there.
# Usage: cmake -DIMAGE=head.gb.bin -DHASH_FILE=head.gb.bin.sha256 [-DUPDATE=ON] -P CheckHeadHash.cmake

file(SHA256 "${IMAGE}" built)
if(UPDATE)
  file(WRITE "${HASH_FILE}" "${built}  head.gb.bin\n")
  message(STATUS "stored ${built} in ${HASH_FILE}")
  return()
endif()
# The line starts with the 64 hex digits of the hash.
file(READ "${HASH_FILE}" stored_line)
string(SUBSTRING "${stored_line}" 0 64 stored)
if(NOT stored STREQUAL built)
  message(FATAL_ERROR
    "head.gb.bin differs from the image recorded in runtime/head.gb.bin.sha256.\n"
    "  stored ${stored}\n"
    "  built  ${built}\n"
    "If the change of the runtime is meant, store the new hash and commit "
    "runtime/head.gb.bin.sha256 in the same commit as the change:\n"
    "  cmake --build <build folder> --target zorv_update_head_hash\n")
endif()
message(STATUS "head image as recorded: ${built}")
