# Reference decoders that check what the processors build: libdvbpsi for PSI
# sections, libavformat/libavcodec for DVB subtitle display sets in a TS.
pkg_check_modules(MARLEVO_REF_DECODERS REQUIRED IMPORTED_TARGET libdvbpsi libavformat libavcodec libavutil)
target_link_libraries(${MARLEVO_LAST_TEST} PRIVATE PkgConfig::MARLEVO_REF_DECODERS)
# A window of its own to receive log entries.
target_link_libraries(${MARLEVO_LAST_TEST} PRIVATE marlevo_testkit)
# libzvbi multiplexes and decodes teletext for the teletext decoder's tests;
# libpng writes and reads back rendered subtitle pages.
pkg_check_modules(MARLEVO_TEST_ZVBI REQUIRED IMPORTED_TARGET zvbi-0.2)
pkg_check_modules(MARLEVO_TEST_PNG REQUIRED IMPORTED_TARGET libpng)
target_link_libraries(${MARLEVO_LAST_TEST} PRIVATE PkgConfig::MARLEVO_TEST_ZVBI PkgConfig::MARLEVO_TEST_PNG)
# The audio level, SDT generator, recorder and subtitle tests run end to end:
# ffmpeg material analysed by the PSI tables (the engine's test material helpers
# and JsonCpp for ffprobe), written through real outputs to the project's
# plug-ins and the test-only capture sink.
pkg_check_modules(MARLEVO_ALC_TEST_JSON REQUIRED IMPORTED_TARGET jsoncpp)
target_link_libraries(${MARLEVO_LAST_TEST} PRIVATE PkgConfig::MARLEVO_ALC_TEST_JSON)
target_sources(${MARLEVO_LAST_TEST} PRIVATE ${CMAKE_SOURCE_DIR}/tests/engine/PsiMaterial.cpp
                                            ${CMAKE_SOURCE_DIR}/tests/plugins/PluginTestSupport.cpp)
target_include_directories(${MARLEVO_LAST_TEST} PRIVATE ${CMAKE_SOURCE_DIR}/tests/plugins)
add_dependencies(${MARLEVO_LAST_TEST} marlevo_plugins marlevo_test_plugins)
# The recorder and SDT generator stress test again, alone, for the
# ThreadSanitizer tree (label "tsan").
add_executable(test_processors_stress ${CMAKE_SOURCE_DIR}/tests/processors/stress/RecorderStressTest.cpp)
target_link_libraries(test_processors_stress PRIVATE marlevo_processors GTest::gtest GTest::gtest_main)
add_dependencies(marlevo_tsan_tests test_processors_stress)
gtest_discover_tests(test_processors_stress TEST_PREFIX "tsan." DISCOVERY_TIMEOUT 120
                     PROPERTIES TIMEOUT 600 LABELS tsan)
# The level stress test again, alone, for the ThreadSanitizer tree (label "tsan").
add_executable(test_processors_level_stress ${CMAKE_SOURCE_DIR}/tests/processors/stress/AlcLevelStressTest.cpp
                                            ${CMAKE_SOURCE_DIR}/tests/processors/AudioFrameTestSupport.cpp)
target_link_libraries(test_processors_level_stress PRIVATE marlevo_processors GTest::gtest GTest::gtest_main)
add_dependencies(marlevo_tsan_tests test_processors_level_stress)
gtest_discover_tests(test_processors_level_stress TEST_PREFIX "tsan." DISCOVERY_TIMEOUT 120
                     PROPERTIES TIMEOUT 600 LABELS tsan)
# The subtitle clock read across inputs' threads: in the processor tests and,
# alone, in the ThreadSanitizer tree (label "tsan").
target_sources(${MARLEVO_LAST_TEST} PRIVATE ${CMAKE_SOURCE_DIR}/tests/processors/stress/SubtitleClockStressTest.cpp)
add_executable(test_processors_clock_stress ${CMAKE_SOURCE_DIR}/tests/processors/stress/SubtitleClockStressTest.cpp)
target_link_libraries(test_processors_clock_stress PRIVATE marlevo_processors GTest::gtest GTest::gtest_main)
add_dependencies(marlevo_tsan_tests test_processors_clock_stress)
gtest_discover_tests(test_processors_clock_stress TEST_PREFIX "tsan." DISCOVERY_TIMEOUT 120
                     PROPERTIES TIMEOUT 600 LABELS tsan)
