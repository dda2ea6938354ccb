# Descriptions, bitmap strips and strings for the ribbon tests.
marlevo_resources(${MARLEVO_LAST_TEST} MODULE ribbontests SCRIPTS
                  ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/fixtures/ribbon.rc
                  ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/fixtures/elements.rc
                  ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/fixtures/backstage.rc)
# Reads the ribbon's message ids from a static initialiser of its own unit.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/KTRibbonMessagesEarlyRead.cpp
                            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# The bar's window tests and their frame host stand outside the unity
# batches, which keep the grouping the element tests were written in.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/RibbonFrameHost.cpp
                            ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/KTRibbonBarWindowTest.cpp
                            ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/KTRibbonBarMouseTest.cpp
                            ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/KTRibbonBarContextMenuTest.cpp
                            ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/KTRibbonBarPaintTest.cpp
                            ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/KTRibbonBarToolTipTest.cpp
                            ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/KTRibbonBarNavigationTest.cpp
                            ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/KTRibbonBarAccessibilityTest.cpp
                            ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/KTRibbonKeyTipsTest.cpp
                            ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/KTRibbonPanelMenuTest.cpp
                            ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/KTRibbonPopupGoldenTest.cpp
                            ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/EditRibbonHost.cpp
                            ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/KTRibbonEditTest.cpp
                            ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/KTRibbonEditCtrlTest.cpp
                            ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/KTRibbonComboBoxTest.cpp
                            ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/KTRibbonEditGoldenTest.cpp
                            ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/KTRibbonFontComboBoxTest.cpp
                            ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/KTRibbonFloatyTest.cpp
                            ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/backstage/BackstageHost.cpp
                            ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/backstage/KTRibbonBackstageViewTest.cpp
                            ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/backstage/KTRibbonBackstagePanelTest.cpp
                            ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/backstage/KTRibbonBackstageGoldenTest.cpp
                            ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/backstage/KTRecentFilesListTest.cpp
                            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# The application's generated colour styles, for the skinned look's ribbon goldens.
marlevo_resources(${MARLEVO_LAST_TEST} MODULE look2007app SCRIPTS ${CMAKE_SOURCE_DIR}/res/app/styles.rc
                  INCLUDES ${CMAKE_SOURCE_DIR}/res/app)
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/KTRibbonBar2007PaintTest.cpp
                            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# The flat ribbon look's generated colour styles, for its backstage goldens.
marlevo_resources(${MARLEVO_LAST_TEST} MODULE look2010app SCRIPTS ${CMAKE_SOURCE_DIR}/res/app/styles2010.rc
                  INCLUDES ${CMAKE_SOURCE_DIR}/res/app)
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/backstage/KTRibbonBackstage2010GoldenTest.cpp
                            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# The ribbon frame also runs on a private Xvfb, driven through the X test
# extension by the platform tests' server helper.
target_sources(${MARLEVO_LAST_TEST} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/platform/x11/XvfbServer.cpp)
if(NOT TARGET PkgConfig::MARLEVO_XTST)
  pkg_check_modules(MARLEVO_XTST REQUIRED IMPORTED_TARGET xtst)
endif()
target_link_libraries(${MARLEVO_LAST_TEST} PRIVATE PkgConfig::MARLEVO_XTST)
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/KTRibbonBarX11Test.cpp
                            ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/KTRibbonFloatyX11Test.cpp
                            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# The flat ribbon look's generated colour styles and the look tests' painted
# skins, for that look's caption and backstage pictures.
marlevo_resources(${MARLEVO_LAST_TEST} MODULE look2010app SCRIPTS ${CMAKE_SOURCE_DIR}/res/app/styles2010.rc
                  INCLUDES ${CMAKE_SOURCE_DIR}/res/app)
target_sources(${MARLEVO_LAST_TEST} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/themes/SkinFixtures.cpp
                                            ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/themes/ThemeTestSupport.cpp)
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/toolkit/ribbon/KTRibbonBar2010PaintTest.cpp
                            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
