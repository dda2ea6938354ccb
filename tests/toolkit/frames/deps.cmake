# The application's main frame resources (accelerators 128), its inputs
# toolbar and the pane toolbar images: the skeleton frame's fixtures.
marlevo_resources(${MARLEVO_LAST_TEST} MODULE frametests
                  SCRIPTS ${CMAKE_SOURCE_DIR}/res/app/menus.rc ${CMAKE_SOURCE_DIR}/res/app/images.rc
                  INCLUDES ${CMAKE_SOURCE_DIR}/res/app)
# Full-screen mode runs once on a private X server.
target_sources(${MARLEVO_LAST_TEST} PRIVATE ${CMAKE_SOURCE_DIR}/tests/platform/x11/XvfbServer.cpp)
