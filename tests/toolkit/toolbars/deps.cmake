# The application's pane toolbars and their images, the natural fixtures of
# toolbar loading.
marlevo_resources(${MARLEVO_LAST_TEST} MODULE toolbartests
                  SCRIPTS ${CMAKE_SOURCE_DIR}/res/app/menus.rc ${CMAKE_SOURCE_DIR}/res/app/images.rc
                  INCLUDES ${CMAKE_SOURCE_DIR}/res/app)
