# Window threads for the registry's cross-thread tests.
target_link_libraries(${MARLEVO_LAST_TEST} PRIVATE marlevo_testkit)
