# A window thread stands in for the log pane when tests read posted log entries.
target_link_libraries(${MARLEVO_LAST_TEST} PRIVATE marlevo_testkit)
# The configuration-file tests check their files with xmllint through the XML tests' helpers.
target_sources(${MARLEVO_LAST_TEST} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/core/XmlTestSupport.cpp)
target_include_directories(${MARLEVO_LAST_TEST} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/core)
# Start and stop run through the test plug-ins; the whole program is run as a black box.
add_dependencies(${MARLEVO_LAST_TEST} marlevo_plugins marlevo_test_plugins)
if(TARGET marlevo)
  add_dependencies(${MARLEVO_LAST_TEST} marlevo)
endif()
# Plug-in folders of the build and the registry's common-files folder, as the plug-in tests set them.
target_sources(${MARLEVO_LAST_TEST} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/plugins/PluginTestSupport.cpp)
