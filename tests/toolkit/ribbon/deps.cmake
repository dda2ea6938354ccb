# Descriptions, bitmap strips and strings for the ribbon tests.
marlevo_resources(${MARLEVO_LAST_TEST} MODULE ribbontests SCRIPTS
                  ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/fixtures/ribbon.rc
                  ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/fixtures/elements.rc)
# Reads the ribbon's message ids from a static initialiser of its own unit.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/KTRibbonMessagesEarlyRead.cpp
                            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# The bar's window tests and their frame host stand outside the unity
# batches, which keep the grouping the element tests were written in.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/RibbonFrameHost.cpp
                            ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/KTRibbonBarWindowTest.cpp
                            ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/KTRibbonBarMouseTest.cpp
                            ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/KTRibbonBarPaintTest.cpp
                            ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/KTRibbonBarToolTipTest.cpp
                            ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/KTRibbonBarNavigationTest.cpp
                            ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/KTRibbonBarAccessibilityTest.cpp
                            ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/KTRibbonKeyTipsTest.cpp
                            ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/KTRibbonPanelMenuTest.cpp
                            ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/KTRibbonPopupGoldenTest.cpp
                            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# The application's generated colour styles, for the skinned look's ribbon goldens.
marlevo_resources(${MARLEVO_LAST_TEST} MODULE look2007app SCRIPTS ${CMAKE_SOURCE_DIR}/res/app/styles.rc
                  INCLUDES ${CMAKE_SOURCE_DIR}/res/app)
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/KTRibbonBar2007PaintTest.cpp
                            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# The status bar's and its elements' tests share the status bar host.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/StatusBarHost.cpp
                            ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/KTRibbonStatusBarTest.cpp
                            ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/KTRibbonStatusBarPaneTest.cpp
                            ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/KTRibbonStatusBarStateTest.cpp
                            ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/KTRibbonStatusBarPaintTest.cpp
                            ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/KTRibbonSliderTest.cpp
                            ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/KTRibbonLabelTest.cpp
                            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
