# The plug-in tests load the project's plug-ins and the test-only modules.
add_dependencies(${MARLEVO_LAST_TEST} marlevo_plugins marlevo_test_plugins)
