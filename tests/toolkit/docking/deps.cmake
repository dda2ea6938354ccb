# The dialog bar's test templates.
marlevo_resources(${MARLEVO_LAST_TEST} MODULE dockingtests
                  SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/docking/fixtures/dialogbar.rc)
