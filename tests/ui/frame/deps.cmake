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
# The closing and serialisation tests again, alone, for the ThreadSanitizer tree
# (label "tsan"): the pinger's thread posts verdicts while the window closes.
add_executable(test_ui_frame_closing ${CMAKE_SOURCE_DIR}/tests/ui/frame/MainFrameClosingTest.cpp
               ${CMAKE_SOURCE_DIR}/tests/ui/frame/MainFrameFixture.cpp
               ${CMAKE_SOURCE_DIR}/tests/toolkit/StartToolkitWindows.cpp
               ${CMAKE_SOURCE_DIR}/tests/plugins/PluginTestSupport.cpp)
target_link_libraries(test_ui_frame_closing PRIVATE marlevo_ui marlevo_testkit GTest::gtest GTest::gtest_main)
target_compile_definitions(test_ui_frame_closing PRIVATE
  MARLEVO_SOURCE_DIR="${CMAKE_SOURCE_DIR}" MARLEVO_BINARY_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(test_ui_frame_closing marlevo_plugins marlevo_test_plugins)
add_dependencies(marlevo_tsan_tests test_ui_frame_closing)
gtest_discover_tests(test_ui_frame_closing TEST_PREFIX "tsan." DISCOVERY_TIMEOUT 120
                     PROPERTIES TIMEOUT 600 LABELS tsan)
# The black-box runs click and type through the X test extension.
if(NOT TARGET PkgConfig::MARLEVO_XTST)
  pkg_check_modules(MARLEVO_XTST REQUIRED IMPORTED_TARGET xtst)
endif()
target_link_libraries(${MARLEVO_LAST_TEST} PRIVATE PkgConfig::MARLEVO_XTST)
