# The visual test kinds and the recording graphics manager of the model
# tests; the controls show containers of those kinds.
target_sources(${MARLEVO_LAST_TEST} PRIVATE ${CMAKE_SOURCE_DIR}/tests/toolkit/visual/VisualTestKinds.cpp
                                            ${CMAKE_SOURCE_DIR}/tests/toolkit/core/RecordingGraphicsManager.cpp)
target_include_directories(${MARLEVO_LAST_TEST} PRIVATE ${CMAKE_SOURCE_DIR}/tests/toolkit/visual
                                                        ${CMAKE_SOURCE_DIR}/tests/toolkit/core)
# The controls are also run on a private X server, driven through the X test extension.
target_sources(${MARLEVO_LAST_TEST} PRIVATE ${CMAKE_SOURCE_DIR}/tests/platform/x11/XvfbServer.cpp)
if(NOT TARGET PkgConfig::MARLEVO_XTST)
  pkg_check_modules(MARLEVO_XTST REQUIRED IMPORTED_TARGET xtst)
endif()
target_link_libraries(${MARLEVO_LAST_TEST} PRIVATE PkgConfig::MARLEVO_XTST)
# Two monitors of different DPI, as the controls' tests set them up.
target_sources(${MARLEVO_LAST_TEST} PRIVATE ${CMAKE_SOURCE_DIR}/tests/toolkit/controls/ControlsTestSupport.cpp)
target_include_directories(${MARLEVO_LAST_TEST} PRIVATE ${CMAKE_SOURCE_DIR}/tests/toolkit/controls)
# The controls' support sets up the skinned look with the application's
# generated colour styles.
marlevo_resources(${MARLEVO_LAST_TEST} MODULE look2007calc SCRIPTS ${CMAKE_SOURCE_DIR}/res/app/styles.rc
                  INCLUDES ${CMAKE_SOURCE_DIR}/res/app)
# The flat ribbon look's generated colour styles, for the tile board's goldens in its colours.
marlevo_resources(${MARLEVO_LAST_TEST} MODULE look2010tiles SCRIPTS ${CMAKE_SOURCE_DIR}/res/app/styles2010.rc
                  INCLUDES ${CMAKE_SOURCE_DIR}/res/app)
# A module with container descriptions, by number and by name.
marlevo_resources(${MARLEVO_LAST_TEST} MODULE visualtests SCRIPTS ${CMAKE_SOURCE_DIR}/tests/toolkit/visualctrl/fixtures/visual.rc)
