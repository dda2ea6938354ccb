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
# The end-to-end subtitle test writes through the project's "File Output" plug-in.
add_dependencies(${MARLEVO_LAST_TEST} marlevo_plugins)
target_sources(${MARLEVO_LAST_TEST} PRIVATE ${CMAKE_SOURCE_DIR}/tests/plugins/PluginTestSupport.cpp)
target_include_directories(${MARLEVO_LAST_TEST} PRIVATE ${CMAKE_SOURCE_DIR}/tests/plugins)
