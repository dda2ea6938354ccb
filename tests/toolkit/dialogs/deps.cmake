# The application's pane toolbars, their images and command strings: the
# owners and descriptions of the tooltips under test; its dialog templates
# (the login dialog) for the themed dialog's tests; resizable test dialogs
# with their layout resources; a drawing for the button's images;
# strings by language for the message box.
marlevo_resources(${MARLEVO_LAST_TEST} MODULE dialogtests
                  SCRIPTS ${CMAKE_SOURCE_DIR}/res/app/menus.rc ${CMAKE_SOURCE_DIR}/res/app/images.rc
                          ${CMAKE_SOURCE_DIR}/res/app/dialogs.rc
                          ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/dialogs/res/layout.rc
                          ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/dialogs/res/buttons.rc
                          ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/dialogs/res/messagebox.rc
                  INCLUDES ${CMAKE_SOURCE_DIR}/res/app)
# The login dialog also runs on a private Xvfb, driven through the X test
# extension by the platform tests' server helper.
target_sources(${MARLEVO_LAST_TEST} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/platform/x11/XvfbServer.cpp)
if(NOT TARGET PkgConfig::MARLEVO_XTST)
  pkg_check_modules(MARLEVO_XTST REQUIRED IMPORTED_TARGET xtst)
endif()
target_link_libraries(${MARLEVO_LAST_TEST} PRIVATE PkgConfig::MARLEVO_XTST)
# The application's generated colour styles, for the preferences sheet under
# the skinned look.
marlevo_resources(${MARLEVO_LAST_TEST} MODULE look2007sheet SCRIPTS ${CMAKE_SOURCE_DIR}/res/app/styles.rc
                  INCLUDES ${CMAKE_SOURCE_DIR}/res/app)
# The shell services and notifier tests work in the platform shell tests' scratch home.
target_sources(${MARLEVO_LAST_TEST} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/platform/shell/ShellTree.cpp)
