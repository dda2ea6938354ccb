# The pane tests' background images.
marlevo_resources(${MARLEVO_LAST_TEST} MODULE panestests
                  SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/panes/fixtures/panes.rc
                  INCLUDES ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/panes/fixtures)
