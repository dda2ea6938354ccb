# Descriptions and bitmap strips for the description loader tests.
marlevo_resources(${MARLEVO_LAST_TEST} MODULE ribbontests SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/fixtures/ribbon.rc)
