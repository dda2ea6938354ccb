# A window of its own to receive log entries and input messages.
target_link_libraries(${MARLEVO_LAST_TEST} PRIVATE marlevo_testkit)
# The log capture window shared with the processor tests.
target_sources(${MARLEVO_LAST_TEST} PRIVATE ${CMAKE_SOURCE_DIR}/tests/processors/LogCapture.cpp)
# The end-to-end input and output tests drive the project's plug-ins and the test-only capture sink.
add_dependencies(${MARLEVO_LAST_TEST} marlevo_plugins marlevo_test_plugins)
target_sources(${MARLEVO_LAST_TEST} PRIVATE ${CMAKE_SOURCE_DIR}/tests/plugins/PluginTestSupport.cpp)
target_include_directories(${MARLEVO_LAST_TEST} PRIVATE ${CMAKE_SOURCE_DIR}/tests/plugins)
# The ring stress test again, alone, for the ThreadSanitizer tree (label "tsan").
add_executable(test_engine_ring_stress ${CMAKE_SOURCE_DIR}/tests/engine/stress/PacketRingStressTest.cpp)
target_link_libraries(test_engine_ring_stress PRIVATE marlevo_engine GTest::gtest GTest::gtest_main)
add_dependencies(marlevo_tsan_tests test_engine_ring_stress)
gtest_discover_tests(test_engine_ring_stress TEST_PREFIX "tsan." DISCOVERY_TIMEOUT 120
                     PROPERTIES TIMEOUT 600 LABELS tsan)
# Reference material for the PSI/SI tables: libdvbpsi decodes the same sections,
# JsonCpp reads ffprobe's report, the processors' section builder makes the
# tables ffmpeg cannot make.
pkg_check_modules(MARLEVO_ENGINE_REF REQUIRED IMPORTED_TARGET libdvbpsi jsoncpp)
target_link_libraries(${MARLEVO_LAST_TEST} PRIVATE PkgConfig::MARLEVO_ENGINE_REF marlevo_processors)
