# The main window's tests start the toolkit's window library as the program does.
target_sources(${MARLEVO_LAST_TEST} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/StartToolkitWindows.cpp)
