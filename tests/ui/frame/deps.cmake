# The main window's tests start the toolkit's window library as the program does.
target_sources(${MARLEVO_LAST_TEST} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/StartToolkitWindows.cpp)
# Starting and stopping run through the test plug-ins, as the application does.
add_dependencies(${MARLEVO_LAST_TEST} marlevo_plugins marlevo_test_plugins)
target_sources(${MARLEVO_LAST_TEST} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/plugins/PluginTestSupport.cpp)
# The program itself runs as a black box on a private X server.
target_sources(${MARLEVO_LAST_TEST} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/platform/x11/XvfbServer.cpp)
if(TARGET marlevo)
  add_dependencies(${MARLEVO_LAST_TEST} marlevo)
endif()
