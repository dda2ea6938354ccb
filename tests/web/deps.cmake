# Log capture window (shared with the processors' tests) and the built content archive.
target_sources(${MARLEVO_LAST_TEST} PRIVATE ${CMAKE_SOURCE_DIR}/tests/processors/LogCapture.cpp)
target_link_libraries(${MARLEVO_LAST_TEST} PRIVATE marlevo_testkit)
if(TARGET marlevo_wcontent)
  add_dependencies(${MARLEVO_LAST_TEST} marlevo_wcontent)
endif()
# The service describer reads tables that ffmpeg streams fill, cut as the engine's tests cut them.
target_sources(${MARLEVO_LAST_TEST} PRIVATE ${CMAKE_SOURCE_DIR}/tests/engine/PsiMaterial.cpp)
