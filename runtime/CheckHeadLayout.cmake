# Fails the build when the linked runtime puts any byte at or above LIMIT (the file database
# starts there), or when two parts of it land on the same address.
# Usage: cmake -DIHX=head.ihx -DLIMIT=12288 -P CheckHeadLayout.cmake

file(STRINGS "${IHX}" records)
# Each data record as "start:end", its start offset to five digits so that a text sort orders
# the records by address.
set(ranges "")
foreach(record IN LISTS records)
  if(NOT record MATCHES "^:[0-9A-Fa-f]+")
    continue()
  endif()
  string(SUBSTRING "${record}" 1 2 count_hex)
  string(SUBSTRING "${record}" 3 4 address_hex)
  string(SUBSTRING "${record}" 7 2 type_hex)
  if(NOT type_hex STREQUAL "00")
    continue()
  endif()
  math(EXPR key "100000 + 0x${address_hex}")
  math(EXPR end "0x${address_hex} + 0x${count_hex}")
  if(end GREATER LIMIT)
    message(FATAL_ERROR "runtime byte at 0x${address_hex} reaches past the head limit ${LIMIT}")
  endif()
  list(APPEND ranges "${key}:${end}")
endforeach()

# Overlap check: each range, in address order, starts at or after the end of the one before.
list(SORT ranges)
set(previous_end 0)
foreach(range IN LISTS ranges)
  string(REPLACE ":" ";" pair "${range}")
  list(GET pair 0 key)
  list(GET pair 1 end)
  math(EXPR first "${key} - 100000")
  if(first LESS previous_end)
    math(EXPR first_hex "${first}" OUTPUT_FORMAT HEXADECIMAL)
    message(FATAL_ERROR "runtime parts overlap at address ${first_hex}")
  endif()
  set(previous_end ${end})
endforeach()
