# The scenes shared with the recording manager of the core tests, and that manager.
target_sources(${MARLEVO_LAST_TEST} PRIVATE
  ${CMAKE_SOURCE_DIR}/tests/toolkit/core/GraphicsScenes.cpp
  ${CMAKE_SOURCE_DIR}/tests/toolkit/core/RecordingGraphicsManager.cpp)
target_include_directories(${MARLEVO_LAST_TEST} PRIVATE ${CMAKE_SOURCE_DIR}/tests/toolkit/core)
# Images by resource id for the image loading tests.
marlevo_resources(${MARLEVO_LAST_TEST} MODULE testgraphics SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/graphics/fixtures/images.rc)
