# The plug-in tests load the project's plug-ins and the test-only modules.
add_dependencies(${MARLEVO_LAST_TEST} marlevo_plugins marlevo_test_plugins)
# The byte ring is tested on its own, from the plug-ins' shared objects.
target_sources(${MARLEVO_LAST_TEST} PRIVATE $<TARGET_OBJECTS:marlevo_plugin_common>)
