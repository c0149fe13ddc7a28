# libmgba as the imported target mgba::mgba, when it is installed (Debian: libmgba-dev). zorvPlay
# cannot do without it; the fixer's and zorvBuild's tests read the fixed header with its loader and
# leave that check out without it.
# mgba/flags.h, installed with the headers, sets the library's feature defines (M_CORE_GB among
# them), so no defines are needed here.
find_library(MGBA_LIBRARY mgba)
find_path(MGBA_INCLUDE_DIR mgba/core/core.h)
if(MGBA_LIBRARY AND MGBA_INCLUDE_DIR)
  add_library(mgba::mgba UNKNOWN IMPORTED)
  set_target_properties(mgba::mgba PROPERTIES
    IMPORTED_LOCATION ${MGBA_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${MGBA_INCLUDE_DIR})
elseif(ZORV_BUILD_PLAYER)
  message(FATAL_ERROR "zorvPlay needs libmgba (Debian: libmgba-dev); configure with -DZORV_BUILD_PLAYER=OFF "
                      "to build without the player")
endif()
