# The recording graphics manager of the core tests; the windowless scroll
# bars and containers are drawn through it and through the GDI back end.
target_sources(${MARLEVO_LAST_TEST} PRIVATE ${CMAKE_SOURCE_DIR}/tests/toolkit/core/RecordingGraphicsManager.cpp)
target_include_directories(${MARLEVO_LAST_TEST} PRIVATE ${CMAKE_SOURCE_DIR}/tests/toolkit/core)
