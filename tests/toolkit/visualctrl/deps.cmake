# The visual test kinds and the recording graphics manager of the model
# tests; the controls show containers of those kinds.
target_sources(${MARLEVO_LAST_TEST} PRIVATE ${CMAKE_SOURCE_DIR}/tests/toolkit/visual/VisualTestKinds.cpp
                                            ${CMAKE_SOURCE_DIR}/tests/toolkit/core/RecordingGraphicsManager.cpp)
target_include_directories(${MARLEVO_LAST_TEST} PRIVATE ${CMAKE_SOURCE_DIR}/tests/toolkit/visual
                                                        ${CMAKE_SOURCE_DIR}/tests/toolkit/core)
