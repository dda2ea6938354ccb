// The flat ribbon look's separators and menu margins: separators by the kind
// of bar they are on, the backstage's tiled separator and its lists'
// separators, the strip under the tab row, and the image margin of popup
// menus. Without a style each operation is the 2007 look's.
#include <algorithm>

#include "platform/afxdlg/CDialog.h"
#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/controls/KTListBox.h"
#include "toolkit/controls/KTStatic.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/docking/KTBaseControlBar.h"
#include "toolkit/ribbon/KTRibbonPanelMenuBar.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTLookWindowKinds.h"
#include "toolkit/themes/KTVisualManager2010.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"
#include "toolkit/toolbars/KTToolBar.h"

namespace {

// The accent the strip under the tab row starts from when none is set.
constexpr COLORREF kSeparatorAccentBase = RGB(0, 0, 192);
// A popup menu's separator runs on to the client's right edge when it
// stops closer to it than this.
constexpr int kSeparatorRightSnap = 50;

bool IsHorizontalBar2010(CWnd* bar)
{
    const auto* control = dynamic_cast<const CKTBaseControlBar*>(bar);
    return control == nullptr || control->IsHorizontal();
}

// A backstage list's line: the list itself, or the static it hands its
// line over in, with the backstage flag; plain when the list keeps to the
// window's own colours rather than the look's.
bool IsBackstageListLine2010(CWnd* control, bool& plainBackground)
{
    if (const auto* list = dynamic_cast<const CKTListBox*>(control)) {
        plainBackground = !list->m_bVisualManagerStyle;
        return list->IsBackstageMode();
    }
    if (const auto* line = dynamic_cast<const CKTStatic*>(control)) {
        plainBackground = !line->m_bVisualManagerStyle;
        return line->m_bBackstageMode;
    }
    return false;
}

}  // namespace

// ---- separators by bar kind ----

void CKTVisualManager2010::DrawSeparator(CDC* dc, CWnd* bar, CRect rect, BOOL horizontal)
{
    // The status bar's pane border and the ribbon's own separator skin are
    // the 2007 look's drawing as it stands.
    if (!IsStyleInUse() || dc == nullptr || bar == nullptr || IsFloatingMenuStateBar(bar) ||
        KTIsWindowOfClass(bar, "CKTRibbonStatusBar")) {
        CKTVisualManager2007::DrawSeparator(dc, bar, rect, horizontal);
        return;
    }
    if (KTIsWindowOfClass(bar, "CKTRibbonBackstageView")) {
        DrawBackstageSeparator(dc, bar, rect, !horizontal);
        return;
    }
    const bool panelMenuBar = KTIsWindowOfClass(bar, "CKTRibbonPanelMenuBar");
    if (KTIsWindowOfClass(bar, "CKTRibbonBar") || (panelMenuBar && IsHorizontalBar2010(bar))) {
        CKTVisualManager2007::DrawSeparator(dc, bar, rect, horizontal);
        return;
    }
    if (horizontal) {
        rect.DeflateRect(0, rect.Height() / 5);
        DrawSeparatorPens(dc, rect, m_penSeparator, m_penBarHilite, FALSE);
        return;
    }
    if (!KTIsWindowOfClass(bar, "CKTPopupMenuBar")) {
        rect.DeflateRect(rect.Width() / 5, 0);
        DrawSeparatorPens(dc, rect, m_penSeparator, m_penBarHilite, TRUE);
        return;
    }
    rect.left = PopupSeparatorStart(bar, rect);
    if (bar->GetSafeHwnd() != nullptr) {
        CRect client;
        bar->GetClientRect(client);
        if (client.right - rect.right < kSeparatorRightSnap) rect.right = client.right;
    }
    if (dynamic_cast<CDialog*>(KTParentOf(bar)) != nullptr)
        DrawSeparatorPens(dc, rect, m_penSeparator, m_penMenuSeparator2, TRUE);
    else
        DrawBackstageSeparator(dc, bar, rect, TRUE);
}

int CKTVisualManager2010::PopupSeparatorStart(CWnd* menuBar, const CRect& rect)
{
    const auto* popupBar = dynamic_cast<const CKTPopupMenuBar*>(menuBar);
    if (popupBar == nullptr || KTIsWindowOfClass(menuBar, "CKTColorBar") ||
        KTIsWindowOfClass(menuBar, "CKTCalculator") || KTIsWindowOfClass(menuBar, "CKTCalendarBar"))
        return rect.left;
    if (const auto* panelBar = dynamic_cast<const CKTRibbonPanelMenuBar*>(menuBar); panelBar != nullptr) {
        // A ribbon popup lays its image column out itself: the image and a margin each side.
        if (!panelBar->IsPlainMenu()) return rect.left;
        CRect margins;
        GetMenuItemMargins(margins);
        return rect.left + popupBar->GetItemImageSize().cx + 2 * margins.left + 2 + 1;
    }
    if (!popupBar->HasGutter()) return 0;
    const int image = popupBar->ScaledMenuImageSize().cx;
    const int margin = GetMenuImageMargin();
    // A menu whose items show a check box column before the image column.
    const auto* popup = dynamic_cast<const CKTPopupMenu*>(KTParentOf(menuBar));
    if (popup != nullptr && popup->GetImageColumnMode() == CKTPopupMenu::kImageColumnDouble)
        return rect.left + 3 * margin + 2 * image + 2;
    return rect.left + image + margin + 1;
}

// ---- the backstage ----

void CKTVisualManager2010::TileBackstageSeparator(CDC* dc, int left, int right, int y)
{
    const int width = m_BackstageSepHorz.GetImageSize().cx;
    if (width <= 0) return;
    for (int x = left; x < right; x += width) {
        const CRect tile(x, y, std::min(x + width, right), y + 1);
        m_BackstageSepHorz.DrawInRect(dc->GetSafeHdc(), tile, 0, CKTToolBarImages::kNear, CKTToolBarImages::kCentre);
    }
}

void CKTVisualManager2010::DrawBackstageSeparator(CDC* dc, CWnd* backstage, CRect rect, BOOL horizontal)
{
    (void)backstage;
    if (dc == nullptr || rect.IsRectEmpty()) return;
    if (!IsStyleInUse() || !horizontal || m_BackstageSepHorz.GetCount() == 0) {
        DrawSeparatorLine(dc, rect, horizontal);
        return;
    }
    if (m_clrMenuSeparator2 != kNoColor) {
        if (CKTDrawOnGlass::IsDrawOnGlass())
            CKTDrawManager(*dc).PaintFrameRect(rect, m_clrMenuSeparator2, m_clrMenuSeparator2);
        else
            dc->FillSolidRect(rect, m_clrMenuSeparator2);
    }
    TileBackstageSeparator(dc, rect.left, rect.right, rect.top + rect.Height() / 2);
}

// The backstage's page list marks its chosen page with the list icon.
COLORREF CKTVisualManager2010::DrawListBoxItem(CDC* dc, CWnd* listBox, CRect rect, BOOL itemEnabled,
                                               BOOL highlighted, BOOL selected)
{
    const COLORREF text = CKTVisualManager2007::DrawListBoxItem(dc, listBox, rect, itemEnabled, highlighted, selected);
    const auto* list = dynamic_cast<const CKTListBox*>(listBox);
    if (!IsStyleInUse() || dc == nullptr || !selected || list == nullptr || !list->IsNavigationBackstage() ||
        m_BackstageListIcons.GetCount() == 0)
        return text;
    rect.DeflateRect(0, 1);
    m_BackstageListIcons.DrawInRect(dc->GetSafeHdc(), rect, 0, CKTToolBarImages::kFar, CKTToolBarImages::kCentre);
    return text;
}

void CKTVisualManager2010::DrawListBoxExtra(CDC* dc, CWnd* listBox, CRect rect)
{
    bool plainBackground = false;
    if (!IsStyleInUse() || dc == nullptr || !IsBackstageListLine2010(listBox, plainBackground)) {
        CKTVisualManager2007::DrawListBoxExtra(dc, listBox, rect);
        return;
    }
    if (plainBackground) dc->FillSolidRect(rect, RGB(255, 255, 255));
    if (rect.Width() >= rect.Height()) {
        TileBackstageSeparator(dc, rect.left, rect.right, rect.top + rect.Height() / 2);
        return;
    }
    const int x = rect.left + rect.Width() / 2;
    m_BackstageSepVert.DrawInRect(dc->GetSafeHdc(), CRect(x, rect.top, x + 1, rect.bottom), 0,
                                  CKTToolBarImages::kStretch, CKTToolBarImages::kStretch);
}

void CKTVisualManager2010::OnDrawDlgSeparator(CDC* dc, CWnd* control, CRect rect, BOOL horizontal)
{
    bool plainBackground = false;
    if (IsStyleInUse() && dc != nullptr && IsBackstageListLine2010(control, plainBackground)) {
        DrawListBoxExtra(dc, control, rect);
        return;
    }
    CKTVisualManager2007::OnDrawDlgSeparator(dc, control, rect, horizontal);
}

// ---- the strip under the tab row ----

void CKTVisualManager2010::DrawRibbonQATSeparator(CDC* dc, CRect rect)
{
    if (!IsStyleInUse() || dc == nullptr) {
        CKTVisualManager2007::DrawRibbonQATSeparator(dc, rect);
        return;
    }
    const COLORREF accent = HasRibbonAccent() ? static_cast<COLORREF>(m_nRibbonMainButtonOption) : kSeparatorAccentBase;
    CKTDrawManager draw(*dc);
    draw.PaintLinearGradient(rect, accent, m_clrMenuFace, FALSE);
    dc->FillSolidRect(CRect(rect.left, rect.top, rect.right, rect.top + 1), globalData.clrBarDkShadow);
}

// ---- menu margins ----

COLORREF CKTVisualManager2010::FillMenuImageMargin(CDC* dc, CWnd* menuBar, CRect rect)
{
    if (!IsStyleInUse()) return CKTVisualManager2007::FillMenuImageMargin(dc, menuBar, rect);
    if (dc != nullptr) {
        CBrush& brush = m_brMenuGroupBackground.GetSafeHandle() != nullptr ? m_brMenuGroupBackground : m_brToolbarFace;
        ktlook::FillWithBrush(dc, rect, brush);
    }
    return m_clrMenuGroupText != kNoColor ? m_clrMenuGroupText : m_clrMenuTextNormal;
}

COLORREF CKTVisualManager2010::DrawMenuGroupCaption(CDC* dc, CRect rect)
{
    if (!IsStyleInUse() || dc == nullptr) return CKTVisualManager2007::DrawMenuGroupCaption(dc, rect);
    return FillMenuImageMargin(dc, nullptr, rect);
}
