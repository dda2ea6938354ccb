# The application's dialog templates and their pictures: the login dialog
# and the preferences pages whose controls the tests theme; and a child
# dialog of the tests' own that an edit drops down.
marlevo_resources(${MARLEVO_LAST_TEST} MODULE controltests
                  SCRIPTS ${CMAKE_SOURCE_DIR}/res/app/dialogs.rc ${CMAKE_SOURCE_DIR}/res/app/images.rc
                          ${CMAKE_SOURCE_DIR}/tests/toolkit/controls/fixtures/browse.rc
                  INCLUDES ${CMAKE_SOURCE_DIR}/res/app ${CMAKE_SOURCE_DIR}/tests/toolkit/controls/fixtures)
# The login dialog on a private X display (the platform tests' Xvfb helper).
target_sources(${MARLEVO_LAST_TEST} PRIVATE ${CMAKE_SOURCE_DIR}/tests/platform/x11/XvfbServer.cpp)
# The shell list's real clicks on Xvfb go through the X test extension.
if(NOT TARGET PkgConfig::MARLEVO_XTST)
  pkg_check_modules(MARLEVO_XTST REQUIRED IMPORTED_TARGET xtst)
endif()
target_link_libraries(${MARLEVO_LAST_TEST} PRIVATE PkgConfig::MARLEVO_XTST)
# The application's generated colour styles, for the calculator under the
# skinned look.
marlevo_resources(${MARLEVO_LAST_TEST} MODULE look2007calc SCRIPTS ${CMAKE_SOURCE_DIR}/res/app/styles.rc
                  INCLUDES ${CMAKE_SOURCE_DIR}/res/app)
