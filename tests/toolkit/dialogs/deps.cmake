# The application's pane toolbars, their images and command strings: the
# owners and descriptions of the tooltips under test; its dialog templates
# (the login dialog) for the themed dialog's tests.
marlevo_resources(${MARLEVO_LAST_TEST} MODULE dialogtests
                  SCRIPTS ${CMAKE_SOURCE_DIR}/res/app/menus.rc ${CMAKE_SOURCE_DIR}/res/app/images.rc
                          ${CMAKE_SOURCE_DIR}/res/app/dialogs.rc
                  INCLUDES ${CMAKE_SOURCE_DIR}/res/app)
