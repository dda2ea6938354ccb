# Window threads for the registry's cross-thread tests and the log poster's tests.
target_link_libraries(${MARLEVO_LAST_TEST} PRIVATE marlevo_testkit)
