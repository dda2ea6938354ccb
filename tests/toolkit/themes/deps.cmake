# The skinned look's test modules: three colour styles with tiny skins, and
# descriptions the look refuses or reads in part.
marlevo_resources(${MARLEVO_LAST_TEST} MODULE look2007test
                  SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/themes/fixtures/look2007/look2007.rc)
marlevo_resources(${MARLEVO_LAST_TEST} MODULE look2007bad
                  SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/themes/fixtures/look2007/look2007bad.rc)
# The application's generated colour styles, for the asset check and the goldens.
marlevo_resources(${MARLEVO_LAST_TEST} MODULE look2007app SCRIPTS ${CMAKE_SOURCE_DIR}/res/app/styles.rc
                  INCLUDES ${CMAKE_SOURCE_DIR}/res/app)
# The flat ribbon look's test modules (two colour styles with tiny skins, and
# descriptions it refuses or reads in part) and the application's generated styles.
marlevo_resources(${MARLEVO_LAST_TEST} MODULE look2010test
                  SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/themes/fixtures/look2010/look2010.rc)
marlevo_resources(${MARLEVO_LAST_TEST} MODULE look2010bad
                  SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/themes/fixtures/look2010/look2010bad.rc)
marlevo_resources(${MARLEVO_LAST_TEST} MODULE look2010app SCRIPTS ${CMAKE_SOURCE_DIR}/res/app/styles2010.rc
                  INCLUDES ${CMAKE_SOURCE_DIR}/res/app)
