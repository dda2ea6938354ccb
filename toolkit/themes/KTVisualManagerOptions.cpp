// Options and sizes of the base look that derived looks change: constant answers.
#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/visual/KTGridColorData.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTLookWindowKinds.h"

namespace {

using ktlook::kNoColor;
// Gives the fallback answers that controls receive when a look has no opinion of its own. The
// getters mostly ignore their arguments and keep no state, so they can be asked in whatever order.
// A refusal takes several forms, such as FALSE, kNoColor, -1, a zero size or a null pointer, and a
// caller has to test for the form its method uses. Drawing hooks either do nothing or return FALSE
// without touching the device context; DrawListBoxBadge and DrawPropSheetPaneIcon are the ones
// that paint. Some answers steer methods of the same class, as IsLargeCaptionFont does for the
// font in DrawAppBarCaption.
constexpr int kCornerRound = 2, kCornerRoundSmall = 3;

}  // namespace

// Floating mini frames and the month picker get the small corners; a plain
// platform mini frame is neither.
int CKTVisualManager::GetWindowCornerType(CWnd* window)
{
    // Both classes are matched by the name in the string, so renaming one of them without changing
    // this line would quietly move its windows to the other corner type.
    const bool small = KTIsWindowOfClass(window, "CKTMiniFrameWnd") || KTIsWindowOfClass(window, "CKTMonthPickerWnd");
    // The result is a code and not a radius: the small corners have the higher number, 3 against
    // 2.
    return small ? kCornerRoundSmall : kCornerRound;
}

// DrawAppBarCaption reads this to choose its font: FALSE selects the bold caption font, TRUE the
// large one.
BOOL CKTVisualManager::IsLargeCaptionFont() { return FALSE; }
int CKTVisualManager::GetCaptionBarMargin(CWnd*) { return 4; }
BOOL CKTVisualManager::IsStatusBarSizeGripThemed() { return TRUE; }
BOOL CKTVisualManager::IsCaptionBarMessageFlat(CWnd*) { return TRUE; }
BOOL CKTVisualManager::IsOutlookCaptionBordered() { return TRUE; }
BOOL CKTVisualManager::IsOutlookPaneTriStateOn(CWnd*) { return FALSE; }
BOOL CKTVisualManager::IsTabHighlightOnStyleChange() { return FALSE; }
BOOL CKTVisualManager::IsTabHotTrackingWanted() { return FALSE; }
BOOL CKTVisualManager::IsHiDpiImagesWanted() { return FALSE; }
BOOL CKTVisualManager::IsSlantedTabHotTracked() { return FALSE; }
BOOL CKTVisualManager::IsTabThemeDrawing() { return FALSE; }
int CKTVisualManager::GetTabCloseButtonHeight(CWnd*) { return 0; }
int CKTVisualManager::GetTabCloseButtonOffset(CWnd*) { return 0; }
// Cast to COLORREF, -1 is 0xFFFFFFFF. RGB() leaves the high byte zero, so this value cannot be
// confused with a real colour, not even white, which is 0x00FFFFFF.
COLORREF CKTVisualManager::GetTabTextColor(CWnd*, int, BOOL) { return static_cast<COLORREF>(-1); }
// Nothing is painted before FALSE is returned, so the area keeps the pixels it had. An override
// that reports TRUE has to have done its own filling.
BOOL CKTVisualManager::FillTabAreaFlat(CDC*, CWnd*, CRect) { return FALSE; }
int CKTVisualManager::GetMDITabsStyle() { return -1; }
BOOL CKTVisualManager::IsTabsAreaBorderDrawn(CWnd*) { return TRUE; }
// -1 is kept apart from 0, since a border size of 0 is itself a usable answer.
// GetTabsAreaBorderSize follows the same rule.
int CKTVisualManager::GetDockingTabsBorderSize() { return -1; }
BOOL CKTVisualManager::IsTabBorderDrawn(CWnd*) { return TRUE; }
BOOL CKTVisualManager::IsCaptionTextUppercase(CWnd*) { return FALSE; }
BOOL CKTVisualManager::IsFlatTabAreaBorder() { return FALSE; }
BOOL CKTVisualManager::IsRibbonTextUppercase() { return FALSE; }
BOOL CKTVisualManager::IsUpperCaseLabels() { return FALSE; }
int CKTVisualManager::GetTabAreaExtraHeight(CWnd*) { return 0; }
int CKTVisualManager::GetTabsAreaBorderSize(CWnd*) { return -1; }
int CKTVisualManager::GetListBoxItemExtraHeight(CWnd*) { return 0; }
// The device context is left untouched along with the FALSE, so a caller can go on to draw the
// content itself without undoing anything.
BOOL CKTVisualManager::DrawComboBoxContent(CDC*, CWnd*) { return FALSE; }
BOOL CKTVisualManager::IsComboBoxDarkDropList() { return FALSE; }
int CKTVisualManager::GetListMarkerWidth(CWnd*) { return 0; }
COLORREF CKTVisualManager::GetListBoxCaptionTextColor(CWnd*, int) { return COLORREF(-1); }
BOOL CKTVisualManager::HasListBoxCaptionSeparator(CWnd*) { return TRUE; }
// The high byte marks this as no real colour; plain black would be 0x00000000. DrawListBoxBadge
// tests for the same value when it picks its fill.
COLORREF CKTVisualManager::GetListBoxDescriptionColor(CWnd*) { return COLORREF(0xFF000000); }

// Paints a pill in the given colour and writes the number centred over it. Zero and negative
// numbers leave the item without a badge. The objects and modes selected for this are put back, so
// the list can go on drawing with its own settings.
void CKTVisualManager::DrawListBoxBadge(CDC* dc, CRect rect, COLORREF color, int number)
{
    if (dc == nullptr || number <= 0) return;
    // 0xFF000000 means that no colour was chosen and gives way to the highlight colour. A caller
    // asking for black passes 0 and gets black.
    const COLORREF fill = color == COLORREF(0xFF000000) ? globalData.clrHilite : color;
    CBrush brush(fill);
    // The outline has the colour of the fill; otherwise RoundRect would trace the pill with
    // whatever pen the caller had selected.
    CPen pen(PS_SOLID, 1, fill);
    CBrush* oldBrush = dc->SelectObject(&brush);
    CPen* oldPen = dc->SelectObject(&pen);
    // Taking the shorter side as the corner ellipse makes the ends half circles. A badge of 40 by
    // 16 gets a 16 by 16 ellipse, so its ends have a radius of 8, and a square badge becomes a
    // circle.
    const int round = std::min(rect.Width(), rect.Height());
    dc->RoundRect(rect, CPoint(round, round));
    // The old pen and brush go back before the local ones are destroyed, because GDI does not
    // delete an object that is still selected.
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
    CString text;
    text.Format("%d", number);
    // In opaque mode DrawText would paint a box in the background colour behind the digits, on top
    // of the pill.
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    // The number is written in the highlight text colour whatever the fill is, so a colour passed
    // in has to contrast with it.
    const COLORREF oldText = dc->SetTextColor(globalData.clrTextHilite);
    // DT_VCENTER takes effect together with DT_SINGLELINE, so the two flags have to stay together.
    dc->DrawText(text, rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc->SetTextColor(oldText);
    dc->SetBkMode(oldMode);
}
BOOL CKTVisualManager::IsThemedComboBoxEdit(CWnd*) { return FALSE; }
CSize CKTVisualManager::GetRoundedCornerSize(CWnd*) { return CSize(0, 0); }
int CKTVisualManager::GetListBoxItemIndent(CWnd*) { return 0; }
BOOL CKTVisualManager::IsListBoxGroupCaptionDrawn(CWnd*) { return TRUE; }
BOOL CKTVisualManager::DrawComboBoxDropDown(CDC*, CRect, CWnd*) { return FALSE; }
BOOL CKTVisualManager::IsComboBoxThemed() { return FALSE; }
COLORREF CKTVisualManager::GetShellItemTextColor(CWnd*) { return kNoColor; }
COLORREF CKTVisualManager::GetShellItemBackColor(CWnd*) { return kNoColor; }
COLORREF CKTVisualManager::GetTreeItemBackgroundColor(CWnd*, BOOL, BOOL, BOOL) { return kNoColor; }
COLORREF CKTVisualManager::GetTreeItemTextColor(CWnd*, BOOL, BOOL, BOOL) { return kNoColor; }
BOOL CKTVisualManager::IsShellListThemed() { return FALSE; }
// With an empty body the separator's rectangle keeps the pane background that is already there.
void CKTVisualManager::DrawTasksPaneSeparator(CDC*, CRect, BOOL) {}
BOOL CKTVisualManager::IsPropertySheetListFlat() { return FALSE; }
BOOL CKTVisualManager::IsPropertySheetListFontLarge(CWnd*) { return FALSE; }
// GetExplorerBackImageId returns the same pair of ids for its flag, so a change to these images
// concerns both methods.
UINT CKTVisualManager::GetBackButtonImagesId(BOOL large) { return large ? 17114 : 17110; }
// Neither image list is modified; both stay as the caller loaded them, and the second may be null
// because it is not read.
int CKTVisualManager::AdjustBackButtonImages(CKTToolBarImages&, CKTToolBarImages*) { return 0; }
BOOL CKTVisualManager::IsPropertySheetPageAreaFilled() { return FALSE; }
BOOL CKTVisualManager::IsDialogPageThemed(CWnd*) { return FALSE; }
BOOL CKTVisualManager::IsAutoHideButtonFlat() { return FALSE; }
int CKTVisualManager::GetAutoHideButtonMargin() { return 0; }
BOOL CKTVisualManager::HasOverlappedAutoHideButtons() { return FALSE; }
BOOL CKTVisualManager::AreBarIconsGrey() { return FALSE; }
int CKTVisualManager::GetAutoHideButtonExtraSize() { return 0; }
BOOL CKTVisualManager::DrawNativeComboDropButton(CDC*, CRect, BOOL, BOOL, BOOL) { return FALSE; }
BOOL CKTVisualManager::DrawNativeComboBorder(CDC*, CRect, BOOL, BOOL, BOOL) { return FALSE; }
BOOL CKTVisualManager::IsSmartDockingThemed() { return TRUE; }
int CKTVisualManager::GetSmartDockingTheme() { return 1; }
BOOL CKTVisualManager::IsOwnerDrawnStatusBar() { return FALSE; }
BOOL CKTVisualManager::IsPopupWindowButtonThemed(CWnd*) { return FALSE; }
BOOL CKTVisualManager::IsPropertyListFlat(CWnd*) { return FALSE; }
BOOL CKTVisualManager::IsPropertyListGroupBold(CWnd*) { return TRUE; }
int CKTVisualManager::GetPlannerViewBackColorIndex(CWnd*) { return 0; }
COLORREF CKTVisualManager::GetPlannerTodayColor(CWnd*) { return 0; }
BOOL CKTVisualManager::IsPlannerMonthCaptionDrawn(CWnd*) { return TRUE; }
int CKTVisualManager::GetPlannerHeaderBorderStyle(CWnd*) { return 0; }
BOOL CKTVisualManager::IsGridRowBackgroundDrawn(CWnd*) { return TRUE; }
// TRUE is returned with the colour structure untouched, so the values the grid put there before
// the call stand. An override can change just the fields it cares about.
BOOL CKTVisualManager::GetGridDefaultColors(CKTGridColorData&, CWnd* /*grid*/) { return TRUE; }
BOOL CKTVisualManager::IsGridSortArrowFilled() { return FALSE; }
BOOL CKTVisualManager::IsFrameCaptionOwnerDrawn(CWnd*) { return FALSE; }
BOOL CKTVisualManager::ExtendStatusBarIntoFrame() { return FALSE; }
CSize CKTVisualManager::GetFrameCaptionButtonSize(CWnd*) { return CSize(0, 0); }
BOOL CKTVisualManager::AddFrameCaptionButtons(CWnd*) { return FALSE; }
BOOL CKTVisualManager::IsRibbonFlatLook() { return FALSE; }
BOOL CKTVisualManager::IsRibbonBackstageFlat() { return FALSE; }
// The ribbon background hooks paint nothing here, so a look that wants its own surface has to fill
// the whole rectangle itself.
void CKTVisualManager::DrawRibbonBarBackground(CDC*, CWnd*, CRect) {}
void CKTVisualManager::DrawRibbonTabsAreaBackground(CDC*, CWnd*, CRect) {}
BOOL CKTVisualManager::IsRibbonTabSwitchAnimated() { return FALSE; }
BOOL CKTVisualManager::UseRibbonTabAlternateFont() { return FALSE; }
BOOL CKTVisualManager::UseBoldFontForRibbonTab(CKTRibbonTab*, BOOL) { return FALSE; }
CRect CKTVisualManager::GetRibbonCaptionGroupRect(CWnd*) { return CRect(); }
BOOL CKTVisualManager::IsRibbonPanelRedrawOnChange() { return TRUE; }
BOOL CKTVisualManager::HighlightRibbonPanels() { return TRUE; }
void CKTVisualManager::DrawRibbonPanelSeparator(CDC*, void*, CRect) {}
int CKTVisualManager::GetRibbonQATLeftOffset() { return 0; }
CSize CKTVisualManager::GetRibbonQATButtonExtraSize() { return CSize(0, 0); }
int CKTVisualManager::GetRibbonQATCaptionOffset() { return 0; }
int CKTVisualManager::GetRibbonQATCustomizeButtonOffset() { return 0; }
// The bar needs 1 extra pixel inside the caption and 3 outside it, the same pair of numbers that
// GetRibbonQATMargin gives for a bar on top or not.
int CKTVisualManager::GetRibbonQATExtraHeight(BOOL inCaption) { return inCaption ? 1 : 3; }
int CKTVisualManager::GetRibbonQATRightMargin() { return 0; }
BOOL CKTVisualManager::IsRibbonMenuItemDotShown(void*) { return FALSE; }
BOOL CKTVisualManager::IsRibbonCategoryButtonDotShown(void*) { return FALSE; }
BOOL CKTVisualManager::IsRibbonButtonTextLight(void*) { return FALSE; }
BOOL CKTVisualManager::IsRibbonMenuButtonDotShown(void*) { return FALSE; }
int CKTVisualManager::GetRibbonButtonExtra5(CKTBaseRibbonElement*) { return 0; }
// The group's rectangle is left unpainted, and kNoColor tells the caller that no colour comes with
// it.
COLORREF CKTVisualManager::DrawRibbonButtonsGroup(CDC*, CKTRibbonButtonsGroup*, CRect) { return kNoColor; }
void CKTVisualManager::DrawRibbonLabel(CDC*, void*, CRect) {}
void CKTVisualManager::DrawRibbonTabsAreaBorder(CDC*, CWnd*, CRect) {}
BOOL CKTVisualManager::IsRibbonStyleActive() { return FALSE; }
int CKTVisualManager::GetRibbonPanelMargin(void*) { return 3; }
CSize CKTVisualManager::GetRibbonPanelSpacing(void*) { return CSize(1, 1); }
CSize CKTVisualManager::GetRibbonPanelImageSize() { return CSize(24, 16); }
BOOL CKTVisualManager::IsRibbonMinimizeButtonThemed() { return FALSE; }
int CKTVisualManager::GetRibbonTabsExtraHeight() { return 0; }
BOOL CKTVisualManager::IsRibbonDropDownHot(void*) { return FALSE; }
// With this answer passed on as onTop, GetRibbonQATMargin yields 1 and not 3.
BOOL CKTVisualManager::IsRibbonQATOnTop() { return TRUE; }
int CKTVisualManager::GetRibbonPanelButtonMargin() { return 0; }
BOOL CKTVisualManager::IsRibbonPanelBorderFlat() { return FALSE; }
void CKTVisualManager::DrawRibbonPanelBorder(CDC*, void*, CRect) {}
int CKTVisualManager::GetRibbonCaptionHeightExtra() { return 1; }
CRect CKTVisualManager::GetRibbonCategoryPadding(void*) { return CRect(); }
BOOL CKTVisualManager::IsRibbonSimplified() { return FALSE; }
BOOL CKTVisualManager::IsRibbonImageOnlyIntermediate() { return FALSE; }
BOOL CKTVisualManager::IsRibbonFlatButtons() { return FALSE; }
// FillMessageBoxBackground also depends on this: TRUE makes message boxes white outside high
// contrast, while FALSE gives them the bar face brush.
BOOL CKTVisualManager::IsRibbonBackstageLight() { return TRUE; }
// Null means that the look has no font of its own, so a caller has to test the pointer before
// selecting it.
CFont* CKTVisualManager::GetRibbonFont() { return nullptr; }
void CKTVisualManager::DrawRibbonGroupSeparator(CDC*, CRect) {}
void CKTVisualManager::DrawRibbonBackstageTop(CDC*, CRect) {}
CSize CKTVisualManager::GetRibbonEditPadding(void*) { return CSize(0, 0); }
BOOL CKTVisualManager::FillStatusBarExtra(CDC*, CWnd*, CRect) { return FALSE; }
BOOL CKTVisualManager::IsPrintPreviewThemed() { return TRUE; }
BOOL CKTVisualManager::ConvertExplorerImages() { return FALSE; }
// DrawControlBorderNonClient gives up when this is FALSE, so a derived look has to answer TRUE
// here before its control borders are drawn.
BOOL CKTVisualManager::IsScrollBarThemed(CWnd*) { return FALSE; }
BOOL CKTVisualManager::IsOwnerDrawnScrollBar() { return FALSE; }
BOOL CKTVisualManager::IsCompactScrollBars() { return FALSE; }
BOOL CKTVisualManager::IsAutoHideScrollBar() { return FALSE; }
BOOL CKTVisualManager::IsListBoxFlat(CWnd*) { return FALSE; }
void CKTVisualManager::DrawListBoxExtra(CDC*, CWnd*, CRect) {}
// No region is created, so there is no handle for the caller to delete. An override that creates
// one has to settle who frees it.
HRGN CKTVisualManager::GetThemedButtonRegion(CDC*, CRect, CWnd*) { return nullptr; }
int CKTVisualManager::GetRibbonQATMargin(BOOL onTop) { return onTop ? 1 : 3; }
int CKTVisualManager::GetTabAreaHeightAdjustment(CWnd*) { return 0; }
CSize CKTVisualManager::GetTabAreaOffset() { return CSize(0, 0); }
int CKTVisualManager::GetToolbarExtraSpacing() { return 0; }
BOOL CKTVisualManager::RedrawToolbarButtonsOnSize() { return FALSE; }
BOOL CKTVisualManager::IsPropertyListThemed() { return FALSE; }
BOOL CKTVisualManager::IsDialogControlThemed() { return FALSE; }
CSize CKTVisualManager::GetRibbonButtonsGroupMargin() { return CSize(1, 1); }
// The colour is read from the system at each call and not from globalData, so a change of system
// colours shows without a refresh.
COLORREF CKTVisualManager::GetMDIClientBackColor() { return ::GetSysColor(COLOR_APPWORKSPACE); }
BOOL CKTVisualManager::FillMDIClientArea(CDC*, CRect) { return FALSE; }

// Covers the icon's rectangle with the plain bar face and draws no icon. The window and the flag
// have no influence on the result.
void CKTVisualManager::DrawPropSheetPaneIcon(CDC* dc, CWnd*, CRect rect, BOOL)
{
    // The brush belongs to globalData and is merely borrowed for the fill, so its handle must not
    // be deleted here.
    if (dc != nullptr) ::FillRect(dc->GetSafeHdc(), &rect, ktlook::BrushOf(globalData.brBarFace));
}
