# The mouse wheel's routing asks the window library whether a parent is the
# ribbon bar: the wheel's tests run on the started window library.
target_link_libraries(${MARLEVO_LAST_TEST} PRIVATE marlevo_toolkit_windows)
target_sources(${MARLEVO_LAST_TEST} PRIVATE ${CMAKE_SOURCE_DIR}/tests/toolkit/StartToolkitWindows.cpp)
# Strings the combo-box filling of the utilities splits.
marlevo_resources(${MARLEVO_LAST_TEST} MODULE coretests
                  SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/core/res/strings.rc)
