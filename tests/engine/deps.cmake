# A window of its own to receive log entries and input messages.
target_link_libraries(${MARLEVO_LAST_TEST} PRIVATE marlevo_testkit)
# The log capture window shared with the processor tests.
target_sources(${MARLEVO_LAST_TEST} PRIVATE ${CMAKE_SOURCE_DIR}/tests/processors/LogCapture.cpp)
# The end-to-end input test reads through the project's File Input plug-in.
add_dependencies(${MARLEVO_LAST_TEST} marlevo_plugins)
# Reference material for the PSI/SI tables: libdvbpsi decodes the same sections,
# JsonCpp reads ffprobe's report, the processors' section builder makes the
# tables ffmpeg cannot make.
pkg_check_modules(MARLEVO_ENGINE_REF REQUIRED IMPORTED_TARGET libdvbpsi jsoncpp)
target_link_libraries(${MARLEVO_LAST_TEST} PRIVATE PkgConfig::MARLEVO_ENGINE_REF marlevo_processors)
