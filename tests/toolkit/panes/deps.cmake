# The pane tests' background images.
marlevo_resources(${MARLEVO_LAST_TEST} MODULE panestests
                  SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/panes/fixtures/panes.rc
                  INCLUDES ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/panes/fixtures)
# The collapsed bar's popup also runs on a private Xvfb, clicked through the
# X test extension by the platform tests' server helper.
target_sources(${MARLEVO_LAST_TEST} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/platform/x11/XvfbServer.cpp)
if(NOT TARGET PkgConfig::MARLEVO_XTST)
  pkg_check_modules(MARLEVO_XTST REQUIRED IMPORTED_TARGET xtst)
endif()
target_link_libraries(${MARLEVO_LAST_TEST} PRIVATE PkgConfig::MARLEVO_XTST)
# The floating tasks pane's pages menu is looked at by the controls tests' menu looker.
target_sources(${MARLEVO_LAST_TEST} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/controls/MenuEntryLooker.cpp)
