# The panes start inputs and outputs through the test plug-ins, as the application does.
add_dependencies(${MARLEVO_LAST_TEST} marlevo_plugins marlevo_test_plugins)
target_sources(${MARLEVO_LAST_TEST} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/plugins/PluginTestSupport.cpp
               ${CMAKE_CURRENT_SOURCE_DIR}/app/LogCapture.cpp)
# A test of what the dialogs save runs the built program as the application tests do.
target_sources(${MARLEVO_LAST_TEST} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/app/AppTestSupport.cpp)
if(TARGET marlevo)
  add_dependencies(${MARLEVO_LAST_TEST} marlevo)
endif()
