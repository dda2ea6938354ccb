# Window threads for the log poster tests.
target_link_libraries(${MARLEVO_LAST_TEST} PRIVATE marlevo_testkit)
