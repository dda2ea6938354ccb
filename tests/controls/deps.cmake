# The tip drawer's tests read strings, bitmaps and an icon from a resource module of their own.
marlevo_resources(${MARLEVO_LAST_TEST} MODULE htmltest SCRIPTS ${CMAKE_SOURCE_DIR}/tests/controls/html/fixtures/htmltest.rc
                  INCLUDES ${CMAKE_SOURCE_DIR}/tests/controls/html/fixtures)
# The help viewer's hand cursor, in a module of the viewer's name that a test makes present.
marlevo_resources(${MARLEVO_LAST_TEST} MODULE winhlp32 SCRIPTS ${CMAKE_SOURCE_DIR}/tests/controls/html/fixtures/winhlp32.rc
                  INCLUDES ${CMAKE_SOURCE_DIR}/tests/platform/res/fixtures)
# A shared module the tests never load, to show that "srcdll" loads nothing.
add_dependencies(${MARLEVO_LAST_TEST} marlevo_test_module)
target_compile_definitions(${MARLEVO_LAST_TEST} PRIVATE MARLEVO_TEST_MODULE="$<TARGET_FILE:marlevo_test_module>")
