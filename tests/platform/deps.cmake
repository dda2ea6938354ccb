# A small shared module built by the test tree, for LoadLibrary / GetProcAddress.
add_library(marlevo_test_module SHARED ${CMAKE_CURRENT_SOURCE_DIR}/platform/fixtures/test_module.c)
set_target_properties(marlevo_test_module PROPERTIES PREFIX "" OUTPUT_NAME "TestModule"
                      LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin/modules)
add_dependencies(${MARLEVO_LAST_TEST} marlevo_test_module)
target_compile_definitions(${MARLEVO_LAST_TEST} PRIVATE
  MARLEVO_TEST_MODULE="$<TARGET_FILE:marlevo_test_module>")
# The resource compiler's core (snippet tests) and a module compiled from a fixture script.
target_link_libraries(${MARLEVO_LAST_TEST} PRIVATE marlevo_rcc_core)
marlevo_resources(${MARLEVO_LAST_TEST} MODULE testres SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/platform/res/fixtures/lookup.rc)
# Menus, accelerators, icon and cursor groups for the loader tests.
marlevo_resources(${MARLEVO_LAST_TEST} MODULE testloaders SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/platform/res/fixtures/loaders.rc)
# The X11 display test drives a private Xvfb through the X test extension.
pkg_check_modules(MARLEVO_XTST REQUIRED IMPORTED_TARGET xtst)
target_link_libraries(${MARLEVO_LAST_TEST} PRIVATE PkgConfig::MARLEVO_XTST)
# A program's string table and icon for the application object's tests.
marlevo_resources(${MARLEVO_LAST_TEST} MODULE testafx SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/platform/afxwin/fixtures/app.rc)
# A program's frame resources (title, icon, menu, accelerators) for the frame and document tests.
marlevo_resources(${MARLEVO_LAST_TEST} MODULE testframe SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/platform/afxframe/fixtures/frame.rc)
# The application's and the toolkit's dialog templates, for the dialog manager's round trips and sheets.
marlevo_resources(${MARLEVO_LAST_TEST} MODULE testappdialogs SCRIPTS ${CMAKE_SOURCE_DIR}/res/app/dialogs.rc
                  INCLUDES ${CMAKE_SOURCE_DIR}/res/app)
marlevo_resources(${MARLEVO_LAST_TEST} MODULE testtoolkitdialogs SCRIPTS ${CMAKE_SOURCE_DIR}/res/toolkit/dialogs.rc
                  INCLUDES ${CMAKE_SOURCE_DIR}/res/toolkit)
