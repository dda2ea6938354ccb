# A window thread stands in for the log pane when tests read posted log entries.
target_link_libraries(${MARLEVO_LAST_TEST} PRIVATE marlevo_testkit)
