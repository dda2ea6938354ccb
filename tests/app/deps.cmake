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
# The black-box runs on real-world stream shapes build their material with the engine tests' shaper.
target_sources(${MARLEVO_LAST_TEST} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/engine/StreamShapes.cpp)
# The churn soak: the application core under an operator who changes everything
# at once (tests/app/churn). In the sanitizer build it runs short with the
# suite; in the thread-sanitizer tree it is one of the "tsan" tests, as long as
# MARLEVO_CHURN_SECONDS says (scripts/tsan.sh).
# It takes the panes' stop and restart of inputs and outputs, the inputs
# pane's reading of an input and the level dialog's table from their own sources rather than the whole
# user-interface library, which it does not need.
add_executable(test_app_churn ${CMAKE_CURRENT_SOURCE_DIR}/app/churn/ChurnSoakTest.cpp
               ${CMAKE_CURRENT_SOURCE_DIR}/app/AppTestSupport.cpp
               ${CMAKE_CURRENT_SOURCE_DIR}/plugins/PluginTestSupport.cpp
               ${CMAKE_SOURCE_DIR}/ui/panes/PaneStops.cpp ${CMAKE_SOURCE_DIR}/ui/panes/InputTreeBuilder.cpp
               ${CMAKE_SOURCE_DIR}/ui/panes/InputTreeTexts.cpp ${CMAKE_SOURCE_DIR}/ui/panes/AlcTable.cpp)
target_link_libraries(test_app_churn PRIVATE marlevo_app GTest::gtest GTest::gtest_main)
target_compile_definitions(test_app_churn PRIVATE
  MARLEVO_SOURCE_DIR="${CMAKE_SOURCE_DIR}" MARLEVO_BINARY_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(test_app_churn marlevo_plugins)
if(MARLEVO_TSAN)
  add_dependencies(marlevo_tsan_tests test_app_churn)
  add_test(NAME tsan.ChurnSoak COMMAND test_app_churn)
  set_tests_properties(tsan.ChurnSoak PROPERTIES LABELS tsan TIMEOUT 1500)
else()
  add_test(NAME ChurnSoak COMMAND test_app_churn)
  set_tests_properties(ChurnSoak PROPERTIES LABELS churn TIMEOUT 300)
endif()
