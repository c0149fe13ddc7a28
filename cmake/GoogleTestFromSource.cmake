# GoogleTest for a cross build. Debian's libgtest-dev is built for the build machine, so the sources
# of Debian's package googletest are built here with the cross compiler; they name their targets
# as find_package(GTest) does (GTest::gtest_main).
set(ZORV_GOOGLETEST_SOURCE /usr/src/googletest/googletest CACHE PATH "GoogleTest's sources, for a cross build")
if(NOT EXISTS ${ZORV_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "a cross build with tests needs GoogleTest's sources in ${ZORV_GOOGLETEST_SOURCE} "
                      "(Debian: googletest), or -DBUILD_TESTING=OFF")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "Install GoogleTest with zorv" FORCE)
add_subdirectory(${ZORV_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
