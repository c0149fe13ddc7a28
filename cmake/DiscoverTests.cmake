# zorv_discover_tests(TARGET [gtest_discover_tests arguments...]): CTest learns a GoogleTest
# program's tests by running it, as gtest_discover_tests does, with the settings every suite shares.
# NO_PRETTY_VALUES keeps a parameterised test's name to its generated parameter name: otherwise the
# parameter's printed value (for a record, a hex dump of its bytes) joins the name, and CTest pads
# every line of a run to the longest name.
function(zorv_discover_tests target)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES ${ARGN})
endfunction()
