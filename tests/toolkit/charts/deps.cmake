# The recording graphics manager of the core tests.
target_sources(${MARLEVO_LAST_TEST} PRIVATE ${CMAKE_SOURCE_DIR}/tests/toolkit/core/RecordingGraphicsManager.cpp)
target_include_directories(${MARLEVO_LAST_TEST} PRIVATE ${CMAKE_SOURCE_DIR}/tests/toolkit/core)
# The golden pictures paint through the GDI graphics manager.
target_link_libraries(${MARLEVO_LAST_TEST} PRIVATE marlevo_toolkit_core)
