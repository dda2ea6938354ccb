# The application's pane toolbars and their images, the natural fixtures of
# toolbar loading, and a document template's menu of the tests' own.
marlevo_resources(${MARLEVO_LAST_TEST} MODULE toolbartests
                  SCRIPTS ${CMAKE_SOURCE_DIR}/res/app/menus.rc ${CMAKE_SOURCE_DIR}/res/app/images.rc
                          ${CMAKE_SOURCE_DIR}/tests/toolkit/toolbars/fixtures/menubar.rc
                  INCLUDES ${CMAKE_SOURCE_DIR}/res/app ${CMAKE_SOURCE_DIR}/tests/toolkit/toolbars/fixtures)
