# write_if_changed(PATH TEXT): writes TEXT to PATH unless PATH already holds exactly TEXT, so that
# regenerating an unchanged file rebuilds none of its dependants.
function(write_if_changed path text)
  set(old "")
  if(EXISTS "${path}")
    file(READ "${path}" old)
  endif()
  if(NOT old STREQUAL "${text}")
    file(WRITE "${path}" "${text}")
  endif()
endfunction()
