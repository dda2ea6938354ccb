/*
 * Pins down what the base visual manager answers when no derived look steps in: fixed values,
 * palette colours, and answers that turn on arguments, control state or high contrast. Two tables
 * pair a question with its expected value, both as callables giving a long long, so one short loop
 * can compare flags, colours, sizes and brushes alike. The expected side is read at the moment of
 * comparison, which lets the same palette table run under several colour profiles. globalData is
 * the state shared by looks and expectations, so a test that switches profile builds a new look
 * after the switch. The fixture sets a known profile before a test body and restores the system
 * afterwards.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CComboBox.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/afxwin/CWnd.h"
#include "platform/afxwin/WindowDc.h"
#include "platform/afxframe/CMiniFrameWnd.h"

#include "ThemeTestSupport.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/planner/calendar/KTCalendar.h"
#include "toolkit/planner/calendar/KTMonthPickerWnd.h"

namespace {

using Answer = std::function<long long(CKTVisualManager&)>;

// One question to a look and the value it must give. Both sides end up as long long, so a colour
// of 0xFFFFFFFF widens to 4294967295 and cannot pass for an int answer of -1.
struct Row {
    // Shown when the row fails. Where a method has several rows, the name also carries the
    // argument or state asked about, so the failing call can be told from its neighbours.
    const char* name;
    // Takes the manager as a parameter instead of capturing one, so the same table can be put to a
    // look built later, under another profile.
    Answer answer;
    // A callable and not a stored number: a palette row must read globalData or the system colour
    // after the profile is in force. A value copied while the table was built would tie the table
    // to the profile of that moment.
    std::function<long long()> expected;
};

// Holds no look of its own. The test bodies build theirs on the stack, so they decide under which
// profile a look comes to life; the fixture only frames them with a known start and a clean-up.
class KTVisualManagerAnswersTest : public ::testing::Test {
protected:
    // Runs before the test body, so a look built there starts from this profile. A check by colour
    // can tell one palette field from another only where the two hold different values.
    void SetUp() override { themetest::UseDistinctColors(); }
    // GoogleTest runs this after a failed ASSERT in the body as well, so a test that stops early
    // still gives the system state back to the tests that follow.
    void TearDown() override
    {
        // The current manager is dropped first, while the test's profile is still in force, and
        // only then are the system settings put back.
        CKTVisualManager::DestroyCurrent(FALSE);
        // Test bodies leave the high contrast or 8-bit profile they chose in place and count on
        // this call. Without it the next user of the shared palette would inherit their colours.
        themetest::RestoreSystem();
    }
};

// Packs a size into one number so that it fits a table row: width times 10000 plus height. A 3 by
// 3 size gives 30003 and 24 by 16 gives 240016. The packing is unambiguous only for heights from 0
// to 9999; a size of (1, -1) would give 9999, the same as (0, 9999). The LL suffix keeps the
// product in 64 bits.
long long Size(CSize size) { return size.cx * 10000LL + size.cy; }
// Lets a brush answer be checked by its colour and not by its handle, so a look may return a brush
// of its own as long as it paints the expected colour. Fit for solid brushes, whose colour is in
// lbColor.
long long BrushColor(HBRUSH brush)
{
    // Zeroed first because the result of GetObject is not looked at: for a null or invalid handle
    // the structure stays as it is and the function returns 0, which reads as black. Such a
    // failure shows up in a row only if the expected colour is not black.
    LOGBRUSH description{};
    ::GetObject(brush, sizeof(description), &description);
    // lbColor is an unsigned COLORREF, so it widens to a non-negative number and compares directly
    // with what G yields for a palette field.
    return description.lbColor;
}

// Makes the expected side of a row from a globalData field. The field is read when the lambda is
// called, not when the row is built, so it follows a change of profile. Captures nothing, since
// globalData is global.
#define G(field) [] { return static_cast<long long>(globalData.field); }
// Makes the expected side from a constant. The literal's type matters: 0xFFFFFFFF is unsigned and
// becomes 4294967295, which suits a COLORREF answer, while -1 stays -1, which suits an int answer
// such as that of GetMDITabsStyle. Swapping the two forms would make a correct answer fail.
#define K(value) [] { return static_cast<long long>(value); }

// Answers expected to be the same fixed number whatever the palette holds. Pointer arguments are
// null throughout, so the table also pins what the base look says when it is given no window,
// button or device context. A changed default in the base class has to be changed here too.
std::vector<Row> ConstantRows()
{
    // Some answers are reshaped to fit a number. Sizes go through Size, so 10001 means 1 by 1.
    // Rectangles are reduced to IsRectNull, where 1 means that all four coordinates are zero. The
    // saturation is multiplied by 100 before it is cut to an integer, so that 0.5 would show as 50
    // and not vanish as 0.
    return {
        {"IsWindowsThemeLook", [](CKTVisualManager& v) { return v.IsWindowsThemeLook(); }, K(0)},
        {"IsDarkTheme", [](CKTVisualManager& v) { return v.IsDarkTheme(); }, K(0)},
        {"IsDefaultColorScheme", [](CKTVisualManager& v) { return v.IsDefaultColorScheme(); }, K(1)},
        {"IsOwnerDrawnFrame", [](CKTVisualManager& v) { return v.IsOwnerDrawnFrame(); }, K(0)},
        {"GetOwnerDrawnFrameBorderSize", [](CKTVisualManager& v) { return Size(v.GetOwnerDrawnFrameBorderSize(nullptr)); },
         K(30003)},
        {"IsFrameShadowAllowed", [](CKTVisualManager& v) { return v.IsFrameShadowAllowed(); }, K(0)},
        {"GetFrameBorderExtra", [](CKTVisualManager& v) { return Size(v.GetFrameBorderExtra(nullptr)); }, K(0)},
        {"IsMiniFrameCaptionBold", [](CKTVisualManager& v) { return v.IsMiniFrameCaptionBold(nullptr); }, K(1)},
        {"GetCaptionButtonsOffset", [](CKTVisualManager& v) { return Size(v.GetCaptionButtonsOffset(nullptr)); }, K(0)},
        {"IsRibbonCaptionOwnerDrawn", [](CKTVisualManager& v) { return v.IsRibbonCaptionOwnerDrawn(); }, K(0)},
        {"GetProgressBarColor", [](CKTVisualManager& v) { return v.GetProgressBarColor(); }, K(0x008000)},
        {"IsMenuFlatLook", [](CKTVisualManager& v) { return v.IsMenuFlatLook(); }, K(0)},
        {"IsMenuImageMarginShown", [](CKTVisualManager& v) { return v.IsMenuImageMarginShown(); }, K(0)},
        {"IsMenuCheckFramed(1)", [](CKTVisualManager& v) { return v.IsMenuCheckFramed(TRUE); }, K(1)},
        {"IsMenuCheckFramed(0)", [](CKTVisualManager& v) { return v.IsMenuCheckFramed(FALSE); }, K(0)},
        {"IsCheckedMenuImageFramed", [](CKTVisualManager& v) { return v.IsCheckedMenuImageFramed(); }, K(0)},
        {"GetDisabledImageTintColor", [](CKTVisualManager& v) { return v.GetDisabledImageTintColor(); }, K(0xFFFFFFFF)},
        {"GetToolTipBorderColor", [](CKTVisualManager& v) { return v.GetToolTipBorderColor(); }, K(0xFF000000)},
        {"IsToolbarRounded", [](CKTVisualManager& v) { return v.IsToolbarRounded(nullptr); }, K(0)},
        {"IsImageInversionMode", [](CKTVisualManager& v) { return v.IsImageInversionMode(); }, K(0)},
        {"GetImageSaturation x100", [](CKTVisualManager& v) { return static_cast<long long>(v.GetImageSaturation() * 100); },
         K(100)},
        {"GetDockingCaptionExtraHeight", [](CKTVisualManager& v) { return v.GetDockingCaptionExtraHeight(); }, K(0)},
        {"IsLook2000Allowed", [](CKTVisualManager& v) { return v.IsLook2000Allowed(); }, K(1)},
        {"IsMenuJoinedToButton", [](CKTVisualManager& v) { return v.IsMenuJoinedToButton(); }, K(0)},
        {"GetMenuBorderSize", [](CKTVisualManager& v) { return v.GetMenuBorderSize(); }, K(2)},
        {"GetSeparatorWidth", [](CKTVisualManager& v) { return v.GetSeparatorWidth(); }, K(2)},
        {"GetCustomizeMenuExtra", [](CKTVisualManager& v) { return v.GetCustomizeMenuExtra(); }, K(0)},
        {"GetShadowColor", [](CKTVisualManager& v) { return v.GetShadowColor(); }, K(0xFFFFFFFF)},
        {"GetFrameShadowColor(1)", [](CKTVisualManager& v) { return v.GetFrameShadowColor(TRUE); }, K(0xFFFFFFFF)},
        {"IsMenuShadowInside", [](CKTVisualManager& v) { return v.IsMenuShadowInside(); }, K(1)},
        {"GetCustomizeButtonMargin", [](CKTVisualManager& v) { return v.GetCustomizeButtonMargin(nullptr); }, K(2)},
        {"IsButtonTextShadowed", [](CKTVisualManager& v) { return v.IsButtonTextShadowed(); }, K(1)},
        {"IsButtonImageShadowed", [](CKTVisualManager& v) { return v.IsButtonImageShadowed(); }, K(1)},
        {"IsOwnerDrawnRibbonCaption", [](CKTVisualManager& v) { return v.IsOwnerDrawnRibbonCaption(nullptr); }, K(0)},
        {"GetPropertyListGroupLineColor", [](CKTVisualManager& v) { return v.GetPropertyListGroupLineColor(nullptr); },
         K(0x808080)},
        {"GetCodeEditorColor(1)", [](CKTVisualManager& v) { return v.GetCodeEditorColor(TRUE); }, K(0xACFBFD)},
        {"GetCodeEditorColor(0)", [](CKTVisualManager& v) { return v.GetCodeEditorColor(FALSE); }, K(0x1E1E1E)},
        {"GetTreeLineColor", [](CKTVisualManager& v) { return v.GetTreeLineColor(nullptr); }, K(0xFF000000)},
        {"GetPlannerAppointmentDurationColor",
         [](CKTVisualManager& v) { return v.GetPlannerAppointmentDurationColor(nullptr); }, K(0xFF000000)},
        {"GetTabTextColorOverride", [](CKTVisualManager& v) { return v.GetTabTextColorOverride(nullptr); }, K(0xFFFFFFFF)},
        {"GetActiveTabColorOverride", [](CKTVisualManager& v) { return v.GetActiveTabColorOverride(nullptr); },
         K(0xFFFFFFFF)},
        {"GetListBoxItemTextColor", [](CKTVisualManager& v) { return v.GetListBoxItemTextColor(nullptr); }, K(0xFFFFFFFF)},
        {"GetGridTextColorOverride", [](CKTVisualManager& v) { return v.GetGridTextColorOverride(nullptr); },
         K(0xFFFFFFFF)},
        {"GetCalculatorDisplayTextColor", [](CKTVisualManager& v) { return v.GetCalculatorDisplayTextColor(nullptr); },
         K(0xFFFFFFFF)},
        {"GetPropertyListBackColor", [](CKTVisualManager& v) { return v.GetPropertyListBackColor(nullptr); },
         K(0xFFFFFFFF)},
        {"GetPropertyListLineColor", [](CKTVisualManager& v) { return v.GetPropertyListLineColor(nullptr); },
         K(0xFFFFFFFF)},
        {"GetPropertyListDisabledTextColor",
         [](CKTVisualManager& v) { return v.GetPropertyListDisabledTextColor(nullptr); }, K(0xFFFFFFFF)},
        {"GetGridItemTextColorOverride", [](CKTVisualManager& v) { return v.GetGridItemTextColorOverride(nullptr); },
         K(0xFFFFFFFF)},
        {"GetFrameCaptionColor", [](CKTVisualManager& v) { return v.GetFrameCaptionColor(nullptr); }, K(0xFFFFFFFF)},
        {"GetWindowCornerType", [](CKTVisualManager& v) { return v.GetWindowCornerType(nullptr); }, K(2)},
        {"IsLargeCaptionFont", [](CKTVisualManager& v) { return static_cast<long long>(v.IsLargeCaptionFont()); }, K(0)},
        {"GetCaptionBarMargin", [](CKTVisualManager& v) { return static_cast<long long>(v.GetCaptionBarMargin(nullptr)); }, K(4)},
        {"IsStatusBarSizeGripThemed", [](CKTVisualManager& v) { return static_cast<long long>(v.IsStatusBarSizeGripThemed()); }, K(1)},
        {"IsCaptionBarMessageFlat", [](CKTVisualManager& v) { return static_cast<long long>(v.IsCaptionBarMessageFlat(nullptr)); }, K(1)},
        {"IsOutlookCaptionBordered", [](CKTVisualManager& v) { return static_cast<long long>(v.IsOutlookCaptionBordered()); }, K(1)},
        {"IsOutlookPaneTriStateOn", [](CKTVisualManager& v) { return static_cast<long long>(v.IsOutlookPaneTriStateOn(nullptr)); }, K(0)},
        {"IsTabHighlightOnStyleChange", [](CKTVisualManager& v) { return static_cast<long long>(v.IsTabHighlightOnStyleChange()); }, K(0)},
        {"IsTabHotTrackingWanted", [](CKTVisualManager& v) { return static_cast<long long>(v.IsTabHotTrackingWanted()); }, K(0)},
        {"IsSlantedTabHotTracked", [](CKTVisualManager& v) { return static_cast<long long>(v.IsSlantedTabHotTracked()); }, K(0)},
        {"IsHiDpiImagesWanted", [](CKTVisualManager& v) { return static_cast<long long>(v.IsHiDpiImagesWanted()); }, K(0)},
        {"AreBarIconsGrey", [](CKTVisualManager& v) { return static_cast<long long>(v.AreBarIconsGrey()); }, K(0)},
        {"IsTabThemeDrawing", [](CKTVisualManager& v) { return static_cast<long long>(v.IsTabThemeDrawing()); }, K(0)},
        {"GetTabCloseButtonHeight", [](CKTVisualManager& v) { return static_cast<long long>(v.GetTabCloseButtonHeight(nullptr)); }, K(0)},
        {"GetMDITabsStyle", [](CKTVisualManager& v) { return static_cast<long long>(v.GetMDITabsStyle()); }, K(-1)},
        {"IsTabsAreaBorderDrawn", [](CKTVisualManager& v) { return static_cast<long long>(v.IsTabsAreaBorderDrawn(nullptr)); }, K(1)},
        {"GetDockingTabsBorderSize", [](CKTVisualManager& v) { return static_cast<long long>(v.GetDockingTabsBorderSize()); }, K(-1)},
        {"IsTabBorderDrawn", [](CKTVisualManager& v) { return static_cast<long long>(v.IsTabBorderDrawn(nullptr)); }, K(1)},
        {"IsCaptionTextUppercase", [](CKTVisualManager& v) { return static_cast<long long>(v.IsCaptionTextUppercase(nullptr)); }, K(0)},
        {"IsFlatTabAreaBorder", [](CKTVisualManager& v) { return static_cast<long long>(v.IsFlatTabAreaBorder()); }, K(0)},
        {"IsRibbonTextUppercase", [](CKTVisualManager& v) { return static_cast<long long>(v.IsRibbonTextUppercase()); }, K(0)},
        {"GetTabAreaExtraHeight", [](CKTVisualManager& v) { return static_cast<long long>(v.GetTabAreaExtraHeight(nullptr)); }, K(0)},
        {"GetTabsAreaBorderSize", [](CKTVisualManager& v) { return static_cast<long long>(v.GetTabsAreaBorderSize(nullptr)); }, K(-1)},
        {"GetListBoxItemExtraHeight", [](CKTVisualManager& v) { return static_cast<long long>(v.GetListBoxItemExtraHeight(nullptr)); }, K(0)},
        {"GetListBoxItemIndent", [](CKTVisualManager& v) { return static_cast<long long>(v.GetListBoxItemIndent(nullptr)); }, K(0)},
        {"IsListBoxGroupCaptionDrawn", [](CKTVisualManager& v) { return static_cast<long long>(v.IsListBoxGroupCaptionDrawn(nullptr)); }, K(1)},
        {"DrawComboBoxDropDown", [](CKTVisualManager& v) { return static_cast<long long>(v.DrawComboBoxDropDown(nullptr, CRect(), nullptr)); }, K(0)},
        {"IsComboBoxThemed", [](CKTVisualManager& v) { return static_cast<long long>(v.IsComboBoxThemed()); }, K(0)},
        {"GetShellItemTextColor", [](CKTVisualManager& v) { return static_cast<long long>(v.GetShellItemTextColor(nullptr)); }, K(0xFFFFFFFF)},
        {"GetShellItemBackColor", [](CKTVisualManager& v) { return static_cast<long long>(v.GetShellItemBackColor(nullptr)); }, K(0xFFFFFFFF)},
        {"GetTreeItemBackgroundColor", [](CKTVisualManager& v) { return static_cast<long long>(v.GetTreeItemBackgroundColor(nullptr)); }, K(0xFFFFFFFF)},
        {"GetTreeItemTextColor", [](CKTVisualManager& v) { return static_cast<long long>(v.GetTreeItemTextColor(nullptr)); }, K(0xFFFFFFFF)},
        {"IsShellListThemed", [](CKTVisualManager& v) { return static_cast<long long>(v.IsShellListThemed()); }, K(0)},
        {"IsPropertySheetListFlat", [](CKTVisualManager& v) { return static_cast<long long>(v.IsPropertySheetListFlat()); }, K(0)},
        {"IsDialogPageThemed", [](CKTVisualManager& v) { return static_cast<long long>(v.IsDialogPageThemed(nullptr)); }, K(0)},
        {"IsAutoHideButtonFlat", [](CKTVisualManager& v) { return static_cast<long long>(v.IsAutoHideButtonFlat()); }, K(0)},
        {"GetAutoHideButtonMargin", [](CKTVisualManager& v) { return static_cast<long long>(v.GetAutoHideButtonMargin()); }, K(0)},
        {"DrawNativeComboDropButton", [](CKTVisualManager& v) { return static_cast<long long>(v.DrawNativeComboDropButton(nullptr, CRect(), FALSE, FALSE, FALSE)); }, K(0)},
        {"DrawNativeComboBorder", [](CKTVisualManager& v) { return static_cast<long long>(v.DrawNativeComboBorder(nullptr, CRect(), FALSE, FALSE, FALSE)); }, K(0)},
        {"IsSmartDockingThemed", [](CKTVisualManager& v) { return static_cast<long long>(v.IsSmartDockingThemed()); }, K(1)},
        {"IsPopupWindowButtonThemed", [](CKTVisualManager& v) { return static_cast<long long>(v.IsPopupWindowButtonThemed(nullptr)); }, K(0)},
        {"IsPropertyListFlat", [](CKTVisualManager& v) { return static_cast<long long>(v.IsPropertyListFlat(nullptr)); }, K(0)},
        {"IsPropertyListGroupBold", [](CKTVisualManager& v) { return static_cast<long long>(v.IsPropertyListGroupBold(nullptr)); }, K(1)},
        {"GetPlannerViewBackColorIndex", [](CKTVisualManager& v) { return static_cast<long long>(v.GetPlannerViewBackColorIndex(nullptr)); }, K(0)},
        {"GetPlannerTodayColor", [](CKTVisualManager& v) { return static_cast<long long>(v.GetPlannerTodayColor(nullptr)); }, K(0)},
        {"IsPlannerMonthCaptionDrawn", [](CKTVisualManager& v) { return static_cast<long long>(v.IsPlannerMonthCaptionDrawn(nullptr)); }, K(1)},
        {"GetPlannerHeaderBorderStyle", [](CKTVisualManager& v) { return static_cast<long long>(v.GetPlannerHeaderBorderStyle(nullptr)); }, K(0)},
        {"IsGridRowBackgroundDrawn", [](CKTVisualManager& v) { return static_cast<long long>(v.IsGridRowBackgroundDrawn(nullptr)); }, K(1)},
        {"IsGridSortArrowFilled", [](CKTVisualManager& v) { return static_cast<long long>(v.IsGridSortArrowFilled()); }, K(0)},
        {"IsFrameCaptionOwnerDrawn", [](CKTVisualManager& v) { return static_cast<long long>(v.IsFrameCaptionOwnerDrawn(nullptr)); }, K(0)},
        {"GetFrameCaptionButtonSize", [](CKTVisualManager& v) { return Size(v.GetFrameCaptionButtonSize(nullptr)); }, K(0)},
        {"AddFrameCaptionButtons", [](CKTVisualManager& v) { return static_cast<long long>(v.AddFrameCaptionButtons(nullptr)); }, K(0)},
        {"IsRibbonFlatLook", [](CKTVisualManager& v) { return static_cast<long long>(v.IsRibbonFlatLook()); }, K(0)},
        {"IsRibbonBackstageFlat", [](CKTVisualManager& v) { return static_cast<long long>(v.IsRibbonBackstageFlat()); }, K(0)},
        {"IsRibbonTabSwitchAnimated", [](CKTVisualManager& v) { return static_cast<long long>(v.IsRibbonTabSwitchAnimated()); }, K(0)},
        {"UseRibbonTabAlternateFont", [](CKTVisualManager& v) { return static_cast<long long>(v.UseRibbonTabAlternateFont()); }, K(0)},
        {"GetRibbonCaptionGroupRect", [](CKTVisualManager& v) { return static_cast<long long>(v.GetRibbonCaptionGroupRect(nullptr).IsRectNull()); }, K(1)},
        {"IsRibbonPanelRedrawOnChange", [](CKTVisualManager& v) { return static_cast<long long>(v.IsRibbonPanelRedrawOnChange()); }, K(1)},
        {"GetRibbonQATLeftOffset", [](CKTVisualManager& v) { return static_cast<long long>(v.GetRibbonQATLeftOffset()); }, K(0)},
        {"GetRibbonQATButtonExtraSize", [](CKTVisualManager& v) { return Size(v.GetRibbonQATButtonExtraSize()); }, K(0)},
        {"GetRibbonQATCaptionOffset", [](CKTVisualManager& v) { return static_cast<long long>(v.GetRibbonQATCaptionOffset()); }, K(0)},
        {"IsRibbonMenuItemDotShown", [](CKTVisualManager& v) { return static_cast<long long>(v.IsRibbonMenuItemDotShown(nullptr)); }, K(0)},
        {"IsRibbonCategoryButtonDotShown", [](CKTVisualManager& v) { return static_cast<long long>(v.IsRibbonCategoryButtonDotShown(nullptr)); }, K(0)},
        {"IsRibbonButtonTextLight", [](CKTVisualManager& v) { return static_cast<long long>(v.IsRibbonButtonTextLight(nullptr)); }, K(0)},
        {"IsRibbonMenuButtonDotShown", [](CKTVisualManager& v) { return static_cast<long long>(v.IsRibbonMenuButtonDotShown(nullptr)); }, K(0)},
        {"GetRibbonButtonExtra5", [](CKTVisualManager& v) { return static_cast<long long>(v.GetRibbonButtonExtra5(nullptr)); }, K(0)},
        {"DrawRibbonButtonsGroup", [](CKTVisualManager& v) { return static_cast<long long>(v.DrawRibbonButtonsGroup(nullptr, nullptr, CRect())); }, K(0xFFFFFFFF)},
        {"IsRibbonStyleActive", [](CKTVisualManager& v) { return static_cast<long long>(v.IsRibbonStyleActive()); }, K(0)},
        {"GetRibbonPanelMargin", [](CKTVisualManager& v) { return static_cast<long long>(v.GetRibbonPanelMargin(nullptr)); }, K(3)},
        {"GetRibbonPanelSpacing", [](CKTVisualManager& v) { return Size(v.GetRibbonPanelSpacing(nullptr)); }, K(10001)},
        {"GetRibbonPanelImageSize", [](CKTVisualManager& v) { return Size(v.GetRibbonPanelImageSize()); }, K(240016)},
        {"IsRibbonMinimizeButtonThemed", [](CKTVisualManager& v) { return static_cast<long long>(v.IsRibbonMinimizeButtonThemed()); }, K(0)},
        {"GetRibbonTabsExtraHeight", [](CKTVisualManager& v) { return static_cast<long long>(v.GetRibbonTabsExtraHeight()); }, K(0)},
        {"IsRibbonDropDownHot", [](CKTVisualManager& v) { return static_cast<long long>(v.IsRibbonDropDownHot(nullptr)); }, K(0)},
        {"IsRibbonQATOnTop", [](CKTVisualManager& v) { return static_cast<long long>(v.IsRibbonQATOnTop()); }, K(1)},
        {"GetRibbonPanelButtonMargin", [](CKTVisualManager& v) { return static_cast<long long>(v.GetRibbonPanelButtonMargin()); }, K(0)},
        {"IsRibbonPanelBorderFlat", [](CKTVisualManager& v) { return static_cast<long long>(v.IsRibbonPanelBorderFlat()); }, K(0)},
        {"GetRibbonCaptionHeightExtra", [](CKTVisualManager& v) { return static_cast<long long>(v.GetRibbonCaptionHeightExtra()); }, K(1)},
        {"GetRibbonCategoryPadding", [](CKTVisualManager& v) { return static_cast<long long>(v.GetRibbonCategoryPadding(nullptr).IsRectNull()); }, K(1)},
        {"IsRibbonSimplified", [](CKTVisualManager& v) { return static_cast<long long>(v.IsRibbonSimplified()); }, K(0)},
        {"IsRibbonImageOnlyIntermediate", [](CKTVisualManager& v) { return static_cast<long long>(v.IsRibbonImageOnlyIntermediate()); }, K(0)},
        {"IsRibbonFlatButtons", [](CKTVisualManager& v) { return static_cast<long long>(v.IsRibbonFlatButtons()); }, K(0)},
        {"IsRibbonBackstageLight", [](CKTVisualManager& v) { return static_cast<long long>(v.IsRibbonBackstageLight()); }, K(1)},
        {"GetRibbonEditPadding", [](CKTVisualManager& v) { return Size(v.GetRibbonEditPadding(nullptr)); }, K(0)},
        {"FillStatusBarExtra", [](CKTVisualManager& v) { return static_cast<long long>(v.FillStatusBarExtra(nullptr, nullptr, CRect())); }, K(0)},
        {"IsPrintPreviewThemed", [](CKTVisualManager& v) { return static_cast<long long>(v.IsPrintPreviewThemed()); }, K(1)},
        {"ConvertExplorerImages", [](CKTVisualManager& v) { return static_cast<long long>(v.ConvertExplorerImages()); }, K(0)},
        {"IsToolbarInCaption", [](CKTVisualManager& v) { return static_cast<long long>(v.IsToolbarInCaption()); }, K(0)},
        {"IsScrollBarThemed", [](CKTVisualManager& v) { return static_cast<long long>(v.IsScrollBarThemed(nullptr)); }, K(0)},
        {"IsOwnerDrawnScrollBar", [](CKTVisualManager& v) { return static_cast<long long>(v.IsOwnerDrawnScrollBar()); }, K(0)},
        {"IsListBoxFlat", [](CKTVisualManager& v) { return static_cast<long long>(v.IsListBoxFlat(nullptr)); }, K(0)},
        {"GetRibbonQATMargin", [](CKTVisualManager& v) { return static_cast<long long>(v.GetRibbonQATMargin(TRUE)); }, K(1)},
    };
}

// The palette answers, each from its global colour.
std::vector<Row> PaletteRows()
{
    // Several questions share one field, clrBarShadow for instance, and have a row apiece because
    // a derived look can override them separately. The brush rows compare colours through
    // BrushColor. A few rows expect a system colour, asked for with GetSysColor at the time of the
    // check, and GetRibbonEditGrayTextColor(0) expects the constant 0xFFFFFFFF in place of a
    // palette colour.
    return {
        {"GetBarShadowColor", [](CKTVisualManager& v) { return v.GetBarShadowColor(); }, G(clrBarShadow)},
        {"GetTabFrameColor", [](CKTVisualManager& v) { return v.GetTabFrameColor(nullptr); }, G(clrBarShadow)},
        {"GetAutoHideButtonBorderColor", [](CKTVisualManager& v) { return v.GetAutoHideButtonBorderColor(nullptr); },
         G(clrBarShadow)},
        {"GetRibbonMDITabsLineColor", [](CKTVisualManager& v) { return v.GetRibbonMDITabsLineColor(nullptr); }, G(clrBarShadow)},
        {"GetTabCtrlBorderColor", [](CKTVisualManager& v) { return v.GetTabCtrlBorderColor(nullptr); }, G(clrBarShadow)},
        {"GetAutoHideButtonTextColor", [](CKTVisualManager& v) { return v.GetAutoHideButtonTextColor(nullptr); },
         G(clrBarText)},
        {"GetPopupWindowTextColor", [](CKTVisualManager& v) { return v.GetPopupWindowTextColor(nullptr); }, G(clrBarText)},
        {"GetGridHeaderTextColor", [](CKTVisualManager& v) { return v.GetGridHeaderTextColor(nullptr); }, G(clrBarText)},
        {"GetGridPaintTextColor", [](CKTVisualManager& v) { return v.GetGridPaintTextColor(nullptr); }, G(clrBarText)},
        {"GetDialogTextColor", [](CKTVisualManager& v) { return v.GetDialogTextColor(nullptr); }, G(clrBarText)},
        {"GetRibbonBackstageTextColor", [](CKTVisualManager& v) { return v.GetRibbonBackstageTextColor(); }, G(clrBarText)},
        {"GetWindowColor", [](CKTVisualManager& v) { return v.GetWindowColor(); }, G(clrWindow)},
        {"GetListBoxBackColor", [](CKTVisualManager& v) { return v.GetListBoxBackColor(nullptr); }, G(clrWindow)},
        {"GetTabCtrlBackColor", [](CKTVisualManager& v) { return v.GetTabCtrlBackColor(nullptr); }, G(clrWindow)},
        {"GetWindowTextColor", [](CKTVisualManager& v) { return v.GetWindowTextColor(); }, G(clrWindowText)},
        {"GetListTextColor", [](CKTVisualManager& v) { return v.GetListTextColor(nullptr); }, G(clrWindowText)},
        {"GetEditTextColor", [](CKTVisualManager& v) { return v.GetEditTextColor(nullptr); }, G(clrWindowText)},
        {"GetCaptionTextColor", [](CKTVisualManager& v) { return v.GetCaptionTextColor(nullptr); }, G(clrWindowText)},
        {"GetMenuBackgroundColor", [](CKTVisualManager& v) { return v.GetMenuBackgroundColor(); }, G(clrBarFace)},
        {"GetFadedImageBaseColor", [](CKTVisualManager& v) { return v.GetFadedImageBaseColor(); }, G(clrBarFace)},
        {"GetControlBackColor", [](CKTVisualManager& v) { return v.GetControlBackColor(nullptr); }, G(clrBarFace)},
        {"GetGrayTextColor", [](CKTVisualManager& v) { return v.GetGrayTextColor(); }, G(clrGrayText)},
        {"GetGridDisabledTextColor", [](CKTVisualManager& v) { return v.GetGridDisabledTextColor(nullptr); },
         G(clrGrayText)},
        {"GetHyperlinkColor", [](CKTVisualManager& v) { return v.GetHyperlinkColor(nullptr); }, G(clrHotLight)},
        {"GetHotLinkColor", [](CKTVisualManager& v) { return v.GetHotLinkColor(nullptr); }, G(clrHotLight)},
        {"GetPopupWindowBorderColor", [](CKTVisualManager& v) { return v.GetPopupWindowBorderColor(nullptr); },
         G(clrBarDkShadow)},
        {"GetGridHeaderLineColor", [](CKTVisualManager& v) { return v.GetGridHeaderLineColor(nullptr); },
         G(clrBarDkShadow)},
        {"GetLightTextColor", [](CKTVisualManager& v) { return v.GetLightTextColor(); }, G(clrLightText)},
        {"GetPopupWindowCaptionTextColor", [](CKTVisualManager& v) { return v.GetPopupWindowCaptionTextColor(nullptr, FALSE); },
         G(clrCaptionText)},
        {"GetPopupWindowCaptionTextColor for a button",
         [](CKTVisualManager& v) { return v.GetPopupWindowCaptionTextColor(nullptr, TRUE); }, G(clrCaptionText)},
        {"GetSmartDockingHighlightColor", [](CKTVisualManager& v) { return v.GetSmartDockingHighlightColor(); },
         G(clrActiveCaption)},
        {"GetPlannerHourLineColor", [](CKTVisualManager& v) { return v.GetPlannerHourLineColor(nullptr); }, G(clrHilite)},
        {"GetPlannerHalfHourLineColor", [](CKTVisualManager& v) { return v.GetPlannerHalfHourLineColor(nullptr); },
         G(clrWindowFrame)},
        {"GetGridGroupLineColor", [](CKTVisualManager& v) { return v.GetGridGroupLineColor(nullptr); }, G(clrBtnLight)},
        {"GetGridCaptionBrush", [](CKTVisualManager& v) { return BrushColor(HBRUSH(v.GetGridCaptionBrush(nullptr).GetSafeHandle())); },
         G(clrBarFace)},
        {"GetListBackgroundBrush",
         [](CKTVisualManager& v) { return BrushColor(HBRUSH(v.GetListBackgroundBrush(nullptr).GetSafeHandle())); },
         G(clrWindow)},
        {"GetControlBackgroundBrush(no window)", [](CKTVisualManager& v) { return BrushColor(v.GetControlBackgroundBrush(nullptr)); },
         G(clrWindow)},
        {"GetPropertyListBackBrush", [](CKTVisualManager& v) { return BrushColor(v.GetPropertyListBackBrush(nullptr)); },
         [] { return static_cast<long long>(::GetSysColor(COLOR_WINDOW)); }},
        {"GetPropertyListTextColor", [](CKTVisualManager& v) { return v.GetPropertyListTextColor(nullptr); },
         [] { return static_cast<long long>(::GetSysColor(COLOR_WINDOWTEXT)); }},
        {"GetItemBackgroundColor(selected)", [](CKTVisualManager& v) { return v.GetItemBackgroundColor(nullptr, TRUE); },
         [] { return static_cast<long long>(::GetSysColor(COLOR_HIGHLIGHT)); }},
        {"GetItemTextColor(plain)", [](CKTVisualManager& v) { return v.GetItemTextColor(nullptr, FALSE); },
         [] { return static_cast<long long>(::GetSysColor(COLOR_WINDOWTEXT)); }},
        {"GetComboBoxTextColor(disabled)", [](CKTVisualManager& v) { return v.GetComboBoxTextColor(nullptr, TRUE); },
         G(clrGrayText)},
        {"GetMenuItemTextColorByState(hl, disabled)",
         [](CKTVisualManager& v) { return v.GetMenuItemTextColorByState(nullptr, TRUE, TRUE); }, G(clrBtnFace)},
        {"GetMenuItemTextColorByState(hl)",
         [](CKTVisualManager& v) { return v.GetMenuItemTextColorByState(nullptr, TRUE, FALSE); }, G(clrTextHilite)},
        {"GetMenuItemTextColorByState(disabled)",
         [](CKTVisualManager& v) { return v.GetMenuItemTextColorByState(nullptr, FALSE, TRUE); }, G(clrGrayText)},
        {"GetMenuItemTextColorByState()",
         [](CKTVisualManager& v) { return v.GetMenuItemTextColorByState(nullptr, FALSE, FALSE); }, G(clrWindowText)},
        {"GetPopupWindowHyperlinkColor(hot)", [](CKTVisualManager& v) { return v.GetPopupWindowHyperlinkColor(nullptr, TRUE); },
         G(clrHotLightDark)},
        {"GetGridLinkColor2(0)", [](CKTVisualManager& v) { return v.GetGridLinkColor2(FALSE); }, G(clrBarText)},
        {"GetPrintPreviewPageBorderColor(1)", [](CKTVisualManager& v) { return v.GetPrintPreviewPageBorderColor(TRUE); },
         G(clrHilite)},
        {"GetSliderTickColor(hot)", [](CKTVisualManager& v) { return v.GetSliderTickColor(nullptr, TRUE, FALSE, FALSE); },
         G(clrHilite)},
        {"GetSliderTickColor()", [](CKTVisualManager& v) { return v.GetSliderTickColor(nullptr, FALSE, FALSE, FALSE); },
         G(clrBarDkShadow)},
        {"GetSliderChannelColor(disabled)",
         [](CKTVisualManager& v) { return v.GetSliderChannelColor(nullptr, TRUE, FALSE, TRUE); }, G(clrBarShadow)},
        {"GetRibbonEditGrayTextColor(0)", [](CKTVisualManager& v) { return v.GetRibbonEditGrayTextColor(nullptr, FALSE); },
         K(0xFFFFFFFF)},
        {"GetRibbonEditBackColor(focused)",
         [](CKTVisualManager& v) { return v.GetRibbonEditBackColor(nullptr, TRUE, FALSE, FALSE); }, G(clrWindow)},
        {"GetRibbonEditBackColor()", [](CKTVisualManager& v) { return v.GetRibbonEditBackColor(nullptr, FALSE, FALSE, FALSE); },
         G(clrBarFace)},
        {"GetMessageBoxBackgroundColor", [](CKTVisualManager& v) { return v.GetMessageBoxBackgroundColor(); },
         [] { return static_cast<long long>(::GetSysColor(COLOR_HIGHLIGHT)); }},
    };
}

#undef G
#undef K

}  // namespace

// Puts the constant table to a plain base look under the fixture's own profile. No window is
// created, which the null arguments in the rows make possible.
TEST_F(KTVisualManagerAnswersTest, ConstantAnswersOfTheBaseLook)
{
    // The base class itself, not a derived look, so a default cannot be hidden by an override.
    CKTVisualManager look(TRUE);
    // The temporary vector lives until the loop ends, so the row references stay valid. EXPECT_EQ
    // does not stop the test, so one run reports every row that differs, by name.
    for (const Row& row : ConstantRows()) EXPECT_EQ(row.answer(look), row.expected()) << row.name;
}

// Each palette answer follows its own global colour on every profile.
TEST_F(KTVisualManagerAnswersTest, PaletteAnswersFollowTheSystemColours)
{
    // The same table must hold under quite different palettes. An answer that matched its field by
    // chance under one of them, or that was a fixed colour, is likely to differ under another.
    const struct {
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*profile)();
        // Put in front of the row's name in a failure, since the same row is tried under each
        // profile.
        const char* why;
    } profiles[] = {
        {[] { themetest::UseDistinctColors(); }, "standard, distinct colours"},
        {[] { themetest::UseBlackHighContrast(); },
         "black high contrast"},
        {[] {
             // Needed because the entry before this one leaves black high contrast in force and
             // the loop restores nothing in between. Without this call the 8-bit case would run on
             // whatever colours were left over.
             themetest::UseDistinctColors();
             // Comes second, so that the lower colour depth is applied on top of the distinct
             // colours chosen just above.
             themetest::UseScreen(96, 8);
         },
         "8 bits per pixel"},
    };
    // The entries run in order within one test, with no SetUp or TearDown between them, so a new
    // entry has to set up whatever it relies on by itself.
    for (const auto& p : profiles) {
        // Must come before the look is built, so that the look is constructed with this profile
        // already in force.
        p.profile();
        // A new look for each profile, so nothing taken over during construction under the
        // previous profile can answer for this one.
        CKTVisualManager look(TRUE);
        // Question and expectation are both evaluated here, after the switch. For example,
        // GetBarShadowColor is compared with the clrBarShadow that holds now, not with the one
        // from the previous round.
        for (const Row& row : PaletteRows()) EXPECT_EQ(row.answer(look), row.expected()) << p.why << ": " << row.name;
    }
}

// Asks the same questions before and after a switch to high contrast. Outside it some answers are
// fixed colours; in it they must come from the palette, so that the text follows the colours the
// user has chosen.
TEST_F(KTVisualManagerAnswersTest, HighContrastAnswersFromSystemColoursNotConstants)
{
    // Expected fixed colours outside high contrast, written out as numbers because they do not
    // come from the palette.
    const struct {
        bool highContrast;
        // memory is the answer when the first argument is TRUE, clear the one for buttons 0 and
        // 11, and other the one for button 3. A staticText of 0 is black.
        COLORREF memory, clear, other, staticText;
    } cases[] = {
        {false, RGB(255, 0, 255), RGB(0, 0, 255), RGB(255, 0, 0), 0},
    };
    for (const auto& c : cases) {
        CKTVisualManager look(TRUE);
        // The TRUE flag decides here: button 5 gives magenta, where the FALSE calls below give
        // blue or red depending on the button.
        EXPECT_EQ(look.GetCalculatorButtonTextColor(TRUE, 5), c.memory);
        EXPECT_EQ(look.GetCalculatorButtonTextColor(FALSE, 0), c.clear);
        // Button 11 shares the blue of button 0, while button 3 in the next check gets red, so the
        // choice depends on the button number and not on the flag alone.
        EXPECT_EQ(look.GetCalculatorButtonTextColor(FALSE, 11), c.clear);
        EXPECT_EQ(look.GetCalculatorButtonTextColor(FALSE, 3), c.other);
        EXPECT_EQ(look.GetStaticTextColor(nullptr), c.staticText);
        // A palette colour even outside high contrast, but from another field than later on:
        // clrBarText here and clrWindowText after the switch.
        EXPECT_EQ(look.GetRibbonStatusBarTextColor(nullptr), globalData.clrBarText);
        // The value -1 stands in for a colour here. After the switch the same call, with the same
        // arguments, must name a real one, clrTextHilite.
        EXPECT_EQ(look.GetHeaderItemTextColor(nullptr, TRUE, FALSE), COLORREF(-1));
    }
    // Changes the shared palette for the rest of this test. The fixed colours above no longer
    // apply from here on.
    themetest::UseHighContrast();
    // Built after the switch, so that it meets high contrast from its construction on.
    CKTVisualManager look(TRUE);
    // The difference between the buttons disappears: the call that gave magenta and the one below
    // that gave blue must now both return the bar text colour.
    EXPECT_EQ(look.GetCalculatorButtonTextColor(TRUE, 5), globalData.clrBarText);
    EXPECT_EQ(look.GetCalculatorButtonTextColor(FALSE, 0), globalData.clrBarText);
    EXPECT_EQ(look.GetStaticTextColor(nullptr), globalData.clrBarText);
    EXPECT_EQ(look.GetRibbonStatusBarTextColor(nullptr), globalData.clrWindowText);
    EXPECT_EQ(look.GetHeaderItemTextColor(nullptr, TRUE, FALSE), globalData.clrTextHilite);
    EXPECT_EQ(look.GetGridSelectionColor(nullptr), globalData.clrWindowText);
    EXPECT_EQ(look.GetToolbarSliderColor(FALSE), globalData.clrHilite);
}

// Several answers have the same default, clrBarShadow, yet must stay independent. If one of them
// got its colour by calling another virtual method, an override of that other one would leak into
// it.
TEST_F(KTVisualManagerAnswersTest, OverridingOneOfASharedBodyChangesOnlyThatOne)
{
    // Overrides a single one of the answers that share the default. A local class is enough, as
    // nothing outside this test uses it.
    class OneOverride : public CKTVisualManager {
    public:
        // Passes the same TRUE as the other looks in these tests, so the override is the only
        // difference from them.
        OneOverride() : CKTVisualManager(TRUE) {}
        // A fixed colour that serves as a marker: it shows up in another answer if that answer is
        // routed through this method. The override keyword makes the build fail if the base
        // signature changes, where otherwise the method would quietly stop overriding.
        COLORREF GetTabFrameColor(CWnd*) override { return RGB(7, 7, 7); }
    } look;
    EXPECT_EQ(look.GetTabFrameColor(nullptr), RGB(7, 7, 7));
    // This and the next two must still give the palette colour. If GetBarShadowColor forwarded to
    // GetTabFrameColor, it would return RGB(7, 7, 7) here. The check can notice that only while
    // clrBarShadow is a different colour.
    EXPECT_EQ(look.GetBarShadowColor(), globalData.clrBarShadow);
    EXPECT_EQ(look.GetAutoHideButtonBorderColor(nullptr), globalData.clrBarShadow);
    EXPECT_EQ(look.GetRibbonMDITabsLineColor(nullptr), globalData.clrBarShadow);
}

// Follows one real edit control through enabled, read-only and disabled. A real window is needed
// because these states belong to the window. The case without a window is a row in PaletteRows.
TEST_F(KTVisualManagerAnswersTest, ControlBackgroundBrushByState)
{
    CKTVisualManager look(TRUE);
    CWnd parent;
    // A child window cannot be created without a parent, so this popup exists just to hold the
    // edit. It is not given WS_VISIBLE and so never appears. ASSERT is used because the rest makes
    // no sense without the window.
    ASSERT_TRUE(parent.CreateEx(0, "Static", "", WS_POPUP, CRect(0, 0, 60, 60), nullptr, 0));
    CWnd edit;
    // Uses the system's Edit class, so that ES_READONLY is a meaningful style bit for it.
    ASSERT_TRUE(edit.CreateEx(0, "Edit", "", WS_CHILD, CRect(0, 0, 40, 20), &parent, 1));
    // Here the handles themselves are compared, unlike in the palette table: the look must hand
    // out the shared brushes of globalData, not brushes of the same colour. They belong to
    // globalData, so the test does not delete them.
    const HBRUSH window = static_cast<HBRUSH>(globalData.brWindow.GetSafeHandle());
    const HBRUSH face = static_cast<HBRUSH>(globalData.brBarFace.GetSafeHandle());
    // The starting point for the two changes below. The same edit must first get the window brush,
    // or the later switch to the face brush would prove nothing.
    EXPECT_EQ(look.GetControlBackgroundBrush(&edit), window) << "enabled and writable";
    edit.ModifyStyle(0, ES_READONLY);
    EXPECT_EQ(look.GetControlBackgroundBrush(&edit), face) << "read-only: the dialog background";
    // Read-only is removed again before the control is disabled. Otherwise the face brush expected
    // next could still come from the read-only state, and the disabled state would go untested.
    edit.ModifyStyle(ES_READONLY, 0);
    edit.EnableWindow(FALSE);
    EXPECT_EQ(look.GetControlBackgroundBrush(&edit), face) << "disabled";
    // Destroys the child edit as well, so both windows are gone before the CWnd objects leave
    // scope.
    parent.DestroyWindow();
}

// Checks which adjustment the look makes to the accent colour for a given background: none,
// lightening or darkening. The amounts come from CKTDrawManager and are not under test here.
TEST_F(KTVisualManagerAnswersTest, AccentHighlight)
{
    CKTVisualManager look(TRUE);
    const struct {
        COLORREF colorization;
        // The value 0xFF000000 in the last case stands for a default background, not for black.
        // With it the accent is expected back unchanged, as on a light background.
        COLORREF background;
        // Expected for the background of RGB(10, 10, 10); the same accent on white stays as it is.
        bool lighten;
        // Expected for the accent RGB(240, 240, 250), which is so light that it would hardly stand
        // out on white.
        bool darkenedFirst;
        const char* why;
    } cases[] = {
        {RGB(0, 90, 160), RGB(255, 255, 255), false, false, "a dark accent on a light background"},
        {RGB(0, 90, 160), RGB(10, 10, 10), true, false, "on a dark background it is lightened"},
        {RGB(240, 240, 250), RGB(255, 255, 255), false, true, "a very light accent is darkened first, then kept"},
        {RGB(0, 90, 160), 0xFF000000, false, false, "default background, light look"},
    };
    for (const auto& c : cases) {
        // Written straight into the shared palette after the look was built, so the look has to
        // read the accent when asked. An accent remembered at construction would fail from the
        // first case on, unless it happened to be equal.
        globalData.clrDwmColorization = c.colorization;
        // The expected colour is worked out with the toolkit's own functions at a factor of 0.5,
        // so the test follows their rounding and checks only the choice of steps.
        COLORREF base = c.darkenedFirst ? CKTDrawManager::DarkenColor(c.colorization, 0.5, FALSE) : c.colorization;
        // Applied to the result of the step above, so a case with both flags would mean darkened
        // and then lightened. The present cases set at most one of them.
        if (c.lighten) base = CKTDrawManager::LightenColor(base, 0.5, FALSE);
        EXPECT_EQ(look.GetAccentHighlightColor(c.background), base) << c.why;
    }
}

// GetPlannerAppointmentColors takes a back and a text colour, may replace both, and fills in three
// more. The table gives the inputs with the results for selection, day view, own colours and
// flags, and the end repeats the own-colour case with too few colours on screen.
TEST_F(KTVisualManagerAnswersTest, PlannerAppointmentColours)
{
    CKTVisualManager look(TRUE);
    const COLORREF own = RGB(101, 203, 7);
    const COLORREF white = RGB(255, 255, 255);
    // The red channel shows that the mix is cut and not rounded: 101 / 4 + 255 * 3 / 4 = 25.25 +
    // 191.25 = 216.5, which becomes 216. Green gives 50.75 + 191.25 = 242 and blue 1.75 + 191.25 =
    // 193, both exact.
    const COLORREF lightMix = RGB(216, 242, 193);  // 25 % own, 75 % white, truncated
    // Cut in the same way: 101 * 3 / 4 = 75.75 becomes 75, where rounding would give 76. Green
    // 152.25 becomes 152 and blue 5.25 becomes 5.
    const COLORREF darkMix = RGB(75, 152, 5);      // 75 % own, 25 % black, truncated
    // Marks a colour that was left at its default. It is not black, which would be 0; the look is
    // expected to put a real colour in its place in most of the cases below.
    const COLORREF d = 0xFF000000;
    // Unlike the tables above, this one copies its globalData colours at once. It must therefore
    // be built after the look, whose planner colour it uses, and before the screen profile changes
    // further down.
    const struct {
        BOOL dayView, selected, second;
        // In these cases 1 goes with own colours and 0x20000 asks for the planner colour; 0 sets
        // neither.
        DWORD flags;
        COLORREF back, text;  // in
        // backAfter and textAfter are what the two input colours must have become on return. A
        // frame of 0 means that neither frame colour is compared for that case, not that the frame
        // is expected to be black.
        COLORREF outBack, frame, secondFrame, backAfter, textAfter;
        const char* why;
    } cases[] = {
        {FALSE, FALSE, FALSE, 1, own, d, lightMix, darkMix, darkMix, own, globalData.clrWindowText,
         "own colour, unselected: lightened back and darkened frames"},
        {FALSE, TRUE, FALSE, 1, own, d, globalData.clrHilite, 0, 0, globalData.clrHilite,
         globalData.clrTextHilite, "selected outside a day view: highlight"},
        {TRUE, FALSE, FALSE, 1, d, d, white, 0, 0, look.m_clrPlannerBack, globalData.clrWindowText,
         "default colour with own colours: the planner colour and a white back"},
        {TRUE, FALSE, FALSE, 0, d, d, globalData.clrWindow, globalData.clrWindowFrame, globalData.clrWindowFrame,
         globalData.clrWindow, globalData.clrWindowText, "no flags, day view: window colours"},
        {FALSE, FALSE, TRUE, 0, d, d, d, globalData.clrWindowFrame, globalData.clrWindowFrame, d, globalData.clrWindowText,
         "no flags, second flag, not a day view: the back stays default"},
        {FALSE, FALSE, FALSE, 0x20000, d, RGB(1, 2, 3), look.m_clrPlannerBack, globalData.clrWindowFrame,
         globalData.clrWindowFrame, look.m_clrPlannerBack, RGB(1, 2, 3), "planner colour asked: own text kept"},
        {FALSE, FALSE, FALSE, 0x20000, d, d, look.m_clrPlannerBack, globalData.clrWindowFrame, globalData.clrWindowFrame,
         look.m_clrPlannerBack, globalData.clrBarText, "planner colour without own colours: bar text"},
    };
    for (const auto& c : cases) {
        // back and text start with the case's inputs because the call reads them and may change
        // them. The other three start at 0, so one that the call leaves unset does not carry over
        // a value from the case before.
        COLORREF back = c.back, text = c.text, outBack = 0, frame = 0, secondFrame = 0;
        // The first case, for example, passes the own colour with flag 1 and a default text. It
        // must leave back alone, turn text into clrWindowText, set outBack to the light mix and
        // set both frames to the dark one.
        const COLORREF answer = look.GetPlannerAppointmentColors(nullptr, c.dayView, c.selected, c.second, c.flags,
                                                                 back, outBack, frame, secondFrame, text);
        // Holds for every case, including those whose frame colours are not compared below, so the
        // return value is checked there too.
        EXPECT_EQ(answer, secondFrame) << c.why << ": the answer is the selection's outline";
        EXPECT_EQ(back, c.backAfter) << c.why;
        EXPECT_EQ(text, c.textAfter) << c.why;
        EXPECT_EQ(outBack, c.outBack) << c.why;
        // Skips the two cases, selected outside a day view and default colour with own colours,
        // that state no expectation for the frames.
        if (c.frame != 0) {
            EXPECT_EQ(frame, c.frame) << c.why;
            EXPECT_EQ(secondFrame, c.secondFrame) << c.why;
        }
    }
    // Without enough colours the own-colour flag does not count.
    themetest::UseScreen(96, 8);
    // A second look, built after the switch to 8 bits per pixel. The earlier one stays in use for
    // the last two checks.
    CKTVisualManager lowColor(TRUE);
    // The same inputs as the first case of the table, so that the colour depth is the only thing
    // that differs.
    COLORREF back = own, text = d, outBack = 0, frame = 0, secondFrame = 0;
    lowColor.GetPlannerAppointmentColors(nullptr, FALSE, FALSE, FALSE, 1, back, outBack, frame, secondFrame, text);
    // With enough colours this was the light mix RGB(216, 242, 193) and the frame RGB(75, 152, 5).
    // Now the own colour is used unmixed and the frame falls back to the window frame colour.
    EXPECT_EQ(outBack, own);
    EXPECT_EQ(frame, globalData.clrWindowFrame);

    // A default text colour is replaced by the window colour, here the one in force after the
    // screen switch, while an explicit colour such as RGB(4, 5, 6) in the next check passes
    // through unchanged.
    EXPECT_EQ(look.GetPlannerAppointmentTextColor(d), globalData.clrWindow);
    EXPECT_EQ(look.GetPlannerAppointmentTextColor(RGB(4, 5, 6)), RGB(4, 5, 6));
}

// The corner type depends on the kind of window object: 3 for the two toolkit popups named here
// and 2 for anything else tried, null included.
TEST_F(KTVisualManagerAnswersTest, FloatingMiniFramesAndTheMonthPickerTakeSmallCorners)
{
    CKTVisualManager look(TRUE);
    // The test calls no Create on any of these objects, so the look has to tell them apart by
    // their class and cannot rely on a window handle.
    CKTMiniFrameWnd floating;
    CKTCalendar calendar;
    // Keeps to the order of declaration: the picker is given the calendar's address, so the
    // calendar is declared first and thus destroyed after it.
    CKTMonthPickerWnd picker(&calendar, 0);
    // Guards against too wide a test in the look: being a mini frame of the platform's own class
    // must not be enough to get the small corners.
    CMiniFrameWnd plain;
    CWnd other;
    const struct {
        // Points at the stack objects above without owning them. A null entry is a valid question
        // and gets the ordinary corners, which agrees with the GetWindowCornerType row in
        // ConstantRows.
        CWnd* window;
        int corners;
        const char* why;
    } cases[] = {
        {&floating, 3, "a floating mini frame"},
        {&picker, 3, "the month picker"},
        {&plain, 2, "a platform mini frame of no toolkit kind"},
        {&other, 2, "any other window"},
        {nullptr, 2, "no window"},
    };
    for (const auto& c : cases) EXPECT_EQ(look.GetWindowCornerType(c.window), c.corners) << c.why;
}
