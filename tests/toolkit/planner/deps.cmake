# The pop-up calendar on a private X display (the platform tests' Xvfb
# helper), driven by real input through the X test extension.
target_sources(${MARLEVO_LAST_TEST} PRIVATE ${CMAKE_SOURCE_DIR}/tests/platform/x11/XvfbServer.cpp)
if(NOT TARGET PkgConfig::MARLEVO_XTST)
  pkg_check_modules(MARLEVO_XTST REQUIRED IMPORTED_TARGET xtst)
endif()
target_link_libraries(${MARLEVO_LAST_TEST} PRIVATE PkgConfig::MARLEVO_XTST)
