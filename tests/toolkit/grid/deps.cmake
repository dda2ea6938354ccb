# The grid is also run on a private X server, driven through the X test extension.
target_sources(${MARLEVO_LAST_TEST} PRIVATE ${CMAKE_SOURCE_DIR}/tests/platform/x11/XvfbServer.cpp)
if(NOT TARGET PkgConfig::MARLEVO_XTST)
  pkg_check_modules(MARLEVO_XTST REQUIRED IMPORTED_TARGET xtst)
endif()
target_link_libraries(${MARLEVO_LAST_TEST} PRIVATE PkgConfig::MARLEVO_XTST)
