# A window of its own to receive log entries and input messages.
target_link_libraries(${MARLEVO_LAST_TEST} PRIVATE marlevo_testkit)
