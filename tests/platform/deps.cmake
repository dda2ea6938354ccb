# A small shared module built by the test tree, for LoadLibrary / GetProcAddress.
add_library(marlevo_test_module SHARED ${CMAKE_CURRENT_SOURCE_DIR}/platform/fixtures/test_module.c)
set_target_properties(marlevo_test_module PROPERTIES PREFIX "" OUTPUT_NAME "TestModule"
                      LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin/modules)
add_dependencies(${MARLEVO_LAST_TEST} marlevo_test_module)
target_compile_definitions(${MARLEVO_LAST_TEST} PRIVATE
  MARLEVO_TEST_MODULE="$<TARGET_FILE:marlevo_test_module>")
# The X11 display test drives a private Xvfb through the X test extension.
pkg_check_modules(MARLEVO_XTST REQUIRED IMPORTED_TARGET xtst)
target_link_libraries(${MARLEVO_LAST_TEST} PRIVATE PkgConfig::MARLEVO_XTST)
