# The application's pane toolbars and their images, the natural fixtures of
# toolbar loading, its colour styles (the 2007 look), and a document
# template's menu of the tests' own.
marlevo_resources(${MARLEVO_LAST_TEST} MODULE toolbartests
                  SCRIPTS ${CMAKE_SOURCE_DIR}/res/app/menus.rc ${CMAKE_SOURCE_DIR}/res/app/images.rc
                          ${CMAKE_SOURCE_DIR}/res/app/styles.rc
                          ${CMAKE_SOURCE_DIR}/tests/toolkit/toolbars/fixtures/menubar.rc
                  INCLUDES ${CMAKE_SOURCE_DIR}/res/app ${CMAKE_SOURCE_DIR}/tests/toolkit/toolbars/fixtures)
# One drag of a button between two bars on a private X server, with the X
# test extension's pointer (the platform tests' Xvfb helper).
target_sources(${MARLEVO_LAST_TEST} PRIVATE ${CMAKE_SOURCE_DIR}/tests/platform/x11/XvfbServer.cpp)
if(NOT TARGET PkgConfig::MARLEVO_XTST)
  pkg_check_modules(MARLEVO_XTST REQUIRED IMPORTED_TARGET xtst)
endif()
target_link_libraries(${MARLEVO_LAST_TEST} PRIVATE PkgConfig::MARLEVO_XTST)
