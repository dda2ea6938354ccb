// The skinned look's bars: backgrounds by bar kind, grippers from the
// gripper images, separators, the status bar's skin, pane borders, pane text
// colours and size box, the tear-off strip, the show-all button and the
// highlight gradients that replace the flat brush fills. Without skins
// every operation is the gradient look's.
#include <algorithm>

#include "platform/afxdlg/CDialog.h"
#include "platform/afxframe/CReBar.h"
#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/docking/KTBaseControlBar.h"
#include "toolkit/themes/KTBarLookQueries.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTLookWindowKinds.h"
#include "toolkit/themes/KTVisualManager2007.h"
#include "toolkit/toolbars/KTCustomizeButton.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"
#include "toolkit/toolbars/KTToolBar.h"

namespace {

// Image alignments of CKTToolBarImages::DrawInRect.
constexpr int kAlignCentre = 1, kAlignFar = 2, kAlignStretch = 3;
// The three bits below are tested in the style argument that the status bar passes for one pane,
// not in a window style.
constexpr UINT kFillPaneNoBorders = 0x0100;  // SBPS_NOBORDERS
constexpr UINT kPaneFlaggedBorder = 0x08000000;
constexpr UINT kPaneDisabled = 0x04000000;

bool IsReBarWindow(CWnd* window) { return window != nullptr && window->IsKindOf(RUNTIME_CLASS(CReBar)); }

// A window that is not a CKTBaseControlBar counts as horizontal, and so does null, because the
// cast then yields null. Menu bars without docking state therefore take the horizontal gradient.
bool IsBarDockedHorizontally(CWnd* bar)
{
    const auto* control = dynamic_cast<const CKTBaseControlBar*>(bar);
    return control == nullptr || control->IsHorizontal();
}

// The frame a status bar sits in: its parent, or the main window.
CWnd* StatusBarFrame(CWnd* bar)
{
    // A bar without a parent borrows the main window, which can itself be null; IsFrameActive
    // accepts that.
    CWnd* parent = KTParentOf(bar);
    return parent != nullptr ? parent : AfxGetMainWnd();
}

bool IsFrameActive(CWnd* frame)
{
    // A frame that is null or has no window yet counts as active, so the status bar starts with
    // image 0. GetActiveWindow only knows the calling thread's windows, and the frame itself must
    // be the active one: while another top-level window of the thread is active, this is false.
    const HWND handle = frame != nullptr ? frame->GetSafeHwnd() : nullptr;
    return handle == nullptr || ::GetActiveWindow() == handle;
}

}  // namespace

// True for a control bar whose style has the kBarFloating bit, except for popup menu bars. The
// drawing methods use it to hand such bars to the gradient look even when skins are loaded. Null
// and windows that are not control bars give FALSE.
BOOL CKTVisualManager2007::IsFloatingMenuStateBar(CWnd* bar)
{
    const auto* control = dynamic_cast<const CKTBaseControlBar*>(bar);
    return control != nullptr && (control->GetBarStyle() & kBarFloating) != 0 &&
           !KTIsWindowOfClass(bar, "CKTPopupMenuBar");
}

// ---- bar backgrounds ----

void CKTVisualManager2007::FillBarBackground(CDC* dc, CWnd* bar, CRect client, CRect fill)
{
    if (dc == nullptr) return;
    if (KTIsBarOnGlass(bar)) {
        // On glass, the desktop compositor treats GDI black as transparent, so this fill lets the
        // glass show through. Another colour would cover it.
        dc->FillSolidRect(client, RGB(0, 0, 0));
        return;
    }
    // Rebars and bars sitting in one are settled before the skin test, so they get the themed
    // background, or the plain bar face if that fails, with or without skins.
    if (IsReBarWindow(bar) || IsReBarWindow(KTParentOf(bar))) {
        if (!FillThemedRebarBackground(dc, bar, client)) ::FillRect(dc->GetSafeHdc(), &client, globalData.brBarFace);
        return;
    }
    // The order matters: FillSkinnedBarBackground runs, and paints, only when skins can be drawn
    // and the bar is not floating. Its FALSE has to mean that nothing was painted, because the
    // gradient look then fills the whole bar.
    if (!CanDrawSkins() || IsFloatingMenuStateBar(bar) || !FillSkinnedBarBackground(dc, bar, client))
        CKTVisualManager2003::FillBarBackground(dc, bar, client, fill);
}

// Picks a skin by window class and returns TRUE once it has painted. The first matching class
// wins, so a new bar kind must be tested ahead of a broader one that also matches it.
BOOL CKTVisualManager2007::FillSkinnedBarBackground(CDC* dc, CWnd* bar, const CRect& client)
{
    CKTDrawManager draw(*dc);
    // A colour bar takes the dialog background only when its direct parent is a dialog. Otherwise
    // it falls through to the class tests below.
    const bool dialogColorBar = KTIsWindowOfClass(bar, "CKTColorBar") &&
                                dynamic_cast<CDialog*>(KTParentOf(bar)) != nullptr;
    if ((KTIsWindowOfClass(bar, "CKTCalculator") || dialogColorBar) && !KTIsWindowOfClass(bar, "CKTCalendarBar")) {
        // Without a dialog brush nothing is painted, and the FALSE sends the bar to the gradient
        // look.
        if (m_brDlgBackground.GetSafeHandle() == nullptr) return FALSE;
        ::FillRect(dc->GetSafeHdc(), &client, static_cast<HBRUSH>(m_brDlgBackground.GetSafeHandle()));
        return TRUE;
    }
    if (KTIsWindowOfClass(bar, "CKTMenuBar")) {
        // The two orientations use separate colour pairs in mirrored order: dark at both ends on a
        // horizontal bar, light at both ends on a vertical one.
        if (IsBarDockedHorizontally(bar)) {
            draw.PaintTwoPartGradient(client, m_clrMenuBarGradientDark, m_clrMenuBarGradientLight,
                                      m_clrMenuBarGradientLight, m_clrMenuBarGradientDark, TRUE);
        } else {
            draw.PaintTwoPartGradient(client, m_clrMenuBarGradientVertLight, m_clrMenuBarGradientVertDark,
                                      m_clrMenuBarGradientVertDark, m_clrMenuBarGradientVertLight, FALSE);
        }
        return TRUE;
    }
    if (KTIsWindowOfClass(bar, "CKTPopupMenuBar")) {
        FillPopupMenuBarBackground(dc, bar, client);
        return TRUE;
    }
    if (KTIsWindowOfClass(bar, "CKTStatusBar") || KTIsWindowOfClass(bar, "CKTRibbonStatusBar")) {
        FillStatusBarSkin(dc, bar, client);
        return TRUE;
    }
    if (KTIsWindowOfClass(bar, "CKTOutlookBarToolBar")) {
        if (m_ctrlOutlookBarBack.IsValid())
            m_ctrlOutlookBarBack.Draw(dc, client, 0);
        else
            draw.PaintLinearGradient(client, m_clrToolbarGradientDark, m_clrToolbarGradientLight, TRUE);
        return TRUE;
    }
    if (KTIsWindowOfClass(bar, "CKTToolBoxPage") || KTIsWindowOfClass(bar, "CKTToolBox") ||
        KTIsWindowOfClass(bar, "CKTToolBoxEx")) {
        draw.PaintLinearGradient(client, m_clrToolbarGradientLight, m_clrToolbarGradientDark, FALSE);
        return TRUE;
    }
    return FALSE;
}

// The menu face, and unless the bar has no image column (or is a palette)
// the column in the bar background with a two-pixel separator at its edge,
// inside the column in flat-gutter mode.
void CKTVisualManager2007::FillPopupMenuBarBackground(CDC* dc, CWnd* bar, const CRect& client)
{
    ::FillRect(dc->GetSafeHdc(), &client, static_cast<HBRUSH>(m_brMenuFace.GetSafeHandle()));
    CRect column;
    bool fullHeight = false;
    // KTPopupMenuGutter fills in both column and fullHeight, so neither may be read unless it
    // returned true.
    if (KTIsWindowOfClass(bar, "CKTColorBar") || !KTPopupMenuGutter(bar, client, column, fullHeight)) return;
    FillMenuImageMargin(dc, bar, column);
    // With a column ending at 24, the separator covers 24 to 26, just outside the column; with
    // fullHeight set it covers 22 to 24, over the column's last two pixels.
    const int right = fullHeight ? column.right : column.right + 2;
    DrawSeparatorLine(dc, CRect(right - 2, column.top, right, column.bottom), FALSE);
}

// The return value is the text colour to use on the margin. It is returned even for a null dc,
// when nothing is painted.
COLORREF CKTVisualManager2007::FillMenuImageMargin(CDC* dc, CWnd* menuBar, CRect rect)
{
    (void)menuBar;
    if (dc != nullptr) ::FillRect(dc->GetSafeHdc(), &rect, static_cast<HBRUSH>(m_brToolbarFace.GetSafeHandle()));
    return m_clrMenuTextNormal;
}

// The status bar's skin over a strip that reaches into the frame's borders
// at the sides and the bottom (image 0 under an active frame, 1 under an
// inactive one), and the extended area's skin beside it.
void CKTVisualManager2007::FillStatusBarSkin(CDC* dc, CWnd* bar, const CRect& client)
{
    CWnd* frame = StatusBarFrame(bar);
    const int border = GetWindowBorderSize(frame);
    const UINT image = IsFrameActive(frame) ? 0 : 1;
    // A bar without look queries has no extended area and does not draw its own bottom frame.
    const CKTBarLookQueries* queries = CKTBarLookQueries::Of(bar);
    CRect extended;
    const bool hasExtended = queries != nullptr && queries->GetStatusBarExtendedArea(extended);
    const bool ownBottomFrame = queries != nullptr && queries->DrawsOwnBottomFrame();
    CRect strip = client;
    // With a client of 800 by 22 and a border of 8, the strip runs from -8 to 808 and down to 30,
    // or only to 22 when the bar draws its own bottom frame.
    strip.InflateRect(border, 0, border, ownBottomFrame ? 0 : border);
    if (hasExtended) strip.right = extended.left;
    m_ctrlStatusBarBack.Draw(dc, strip, image);
    if (!hasExtended) return;
    extended.InflateRect(0, 0, border, ownBottomFrame ? 0 : border);
    // The extended skin starts further left by the width of its left corner, so that corner lies
    // over the end of the strip. It must be drawn after the strip for this to show.
    extended.left -= m_ctrlStatusBarBackExt.GetParams().m_rectCorners.left;
    m_ctrlStatusBarBackExt.Draw(dc, extended, image);
}

// ---- grippers and separators ----

void CKTVisualManager2007::DrawBarGripper(CDC* dc, CRect rect, BOOL horizontal, CWnd* bar)
{
    if (!CanDrawSkins() || dc == nullptr || IsFloatingMenuStateBar(bar) || m_ToolBarGripperImages.GetCount() == 0) {
        CKTVisualManager2003::DrawBarGripper(dc, rect, horizontal, bar);
        return;
    }
    const CSize image = m_ToolBarGripperImages.ImageSize();
    // An empty image draws nothing; the size is also the divisor when the copies are counted
    // below.
    if (image.cx <= 0 || image.cy <= 0) return;
    // The column is one image wide at the far edge of the rectangle. The max keeps it inside when
    // the rectangle is narrower than the image.
    CRect column = rect;
    if (horizontal)
        column.left = std::max(column.left, column.right - image.cx);
    else
        column.top = std::max(column.top, column.bottom - image.cy);
    // On a toolbar the column keeps to the buttons' height (width on a vertical bar).
    if (const auto* toolbar = dynamic_cast<const CKTToolBar*>(bar)) {
        // A column 30 high with buttons 22 high loses 4 pixels at each end and becomes 22. Buttons
        // no larger than the image leave the column as it is.
        const CSize button = toolbar->CurrentButtonSize();
        if (horizontal && button.cy > image.cy) column.DeflateRect(0, (column.Height() - button.cy) / 2);
        if (!horizontal && button.cx > image.cx) column.DeflateRect((column.Width() - button.cx) / 2, 0);
    }
    const int step = horizontal ? image.cy : image.cx;
    const int length = horizontal ? column.Height() : column.Width();
    // One step is held back so the grip keeps a gap at both ends. With length 22 and step 4 there
    // are 4 copies, start is 3, and they sit at 3, 7, 11 and 15, ending at 19. A column shorter
    // than two steps gets none.
    const int copies = (length - step) / step;
    if (copies <= 0) return;
    const int start = (length - copies * step) / 2;
    for (int copy = 0; copy < copies; ++copy) {
        const int along = start + copy * step;
        const CPoint at = horizontal ? CPoint(column.left, column.top + along) : CPoint(column.left + along, column.top);
        m_ToolBarGripperImages.DrawInRect(dc->GetSafeHdc(), CRect(at, image), 0, kAlignCentre, kAlignCentre);
    }
}

// Each bar kind has its own separator: images for ribbon bars, a line for popup menus, and a pen
// pair for the rest. The horizontal flag describes the bar, so the separator itself runs across
// that direction.
void CKTVisualManager2007::DrawSeparator(CDC* dc, CWnd* bar, CRect rect, BOOL horizontal)
{
    if (!CanDrawSkins() || dc == nullptr || bar == nullptr || IsFloatingMenuStateBar(bar)) {
        CKTVisualManager2003::DrawSeparator(dc, bar, rect, horizontal);
        return;
    }
    if (KTIsWindowOfClass(bar, "CKTRibbonStatusBar")) {
        const CKTBarLookQueries* queries = CKTBarLookQueries::Of(bar);
        const bool ownBottomFrame = queries != nullptr && queries->DrawsOwnBottomFrame();
        // The border image reaches beyond the given rectangle: one 20 high becomes 30 high, or 27
        // when the bar draws its own bottom frame.
        rect.InflateRect(1, 5, 1, ownBottomFrame ? 2 : 5);
        m_StatusBarPaneBorderImages.DrawInRect(dc->GetSafeHdc(), rect, 0, kAlignFar, kAlignStretch);
        return;
    }
    const bool panelMenuBar = KTIsWindowOfClass(bar, "CKTRibbonPanelMenuBar");
    // A panel menu bar that is not horizontal skips this branch, and the popup test below excludes
    // it too, so it ends with the pen-drawn separator.
    if (KTIsWindowOfClass(bar, "CKTRibbonBar") || (panelMenuBar && IsBarDockedHorizontally(bar))) {
        const int width = m_RibbonPanelSeparatorImages.ImageSize().cx;
        // A rectangle narrower than the image grows to the left and keeps its right edge: 10 to 12
        // with an image 4 wide becomes 8 to 12.
        if (rect.Width() < width) rect.left = rect.right - width;
        m_RibbonPanelSeparatorImages.DrawInRect(dc->GetSafeHdc(), rect, 0, kAlignCentre, kAlignCentre);
        return;
    }
    if (!horizontal && KTIsWindowOfClass(bar, "CKTPopupMenuBar") && !panelMenuBar &&
        !KTIsWindowOfClass(bar, "CKTColorBar") && !KTIsWindowOfClass(bar, "CKTCalculator") &&
        !KTIsWindowOfClass(bar, "CKTCalendarBar")) {
        DrawPopupMenuSeparator(dc, bar, rect);
        return;
    }
    // A fifth comes off each end of the line, so a height of 20 leaves 12. Lengths under 5 are not
    // shortened, as the division is integral.
    if (horizontal)
        rect.DeflateRect(0, rect.Height() / 5);
    else
        rect.DeflateRect(rect.Width() / 5, 0);
    DrawSeparatorPens(dc, rect, m_penSeparatorDark, m_penBarHilite, !horizontal);
}

// A line from the image column's edge (the bar's left edge right to left)
// to the client's right edge when the gap to it is under 50 pixels.
void CKTVisualManager2007::DrawPopupMenuSeparator(CDC* dc, CWnd* bar, CRect rect)
{
    const auto* menuBar = dynamic_cast<const CKTPopupMenuBar*>(bar);
    const HWND handle = bar->GetSafeHwnd();
    // Either the global flag or the window's own mirrored layout style counts as right to left.
    const bool rightToLeft = globalData.bIsRTL ||
                             (handle != nullptr && (::GetWindowLong(handle, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0);
    if (menuBar != nullptr && menuBar->HasGutter() && !rightToLeft) rect.left += menuBar->GutterWidth() + 1;
    if (handle != nullptr) {
        CRect client;
        ::GetClientRect(handle, &client);
        // With a client edge at 200, a line ending at 170 is extended to 200, while one ending at
        // 140 stays there. A line that runs past the edge is cut back to it, since the gap is then
        // negative.
        if (client.right - rect.right < 50) rect.right = client.right;
    }
    DrawSeparatorLine(dc, rect, TRUE);
}

// ---- status bar ----

void CKTVisualManager2007::DrawStatusBarPaneBorder(CDC* dc, CWnd* bar, CRect rect, UINT id, UINT style)
{
    if (!CanDrawSkins() || dc == nullptr) {
        CKTVisualManager2003::DrawStatusBarPaneBorder(dc, bar, rect, id, style);
        return;
    }
    if ((style & kFillPaneNoBorders) != 0) return;
    const CKTBarLookQueries* queries = CKTBarLookQueries::Of(bar);
    // The flag alone does not remove the border; the bar's look queries must also ask for flagged
    // borders to be hidden.
    if ((style & kPaneFlaggedBorder) != 0 && queries != nullptr && queries->HidesFlaggedPaneBorders()) return;
    rect.OffsetRect(1, 0);
    m_StatusBarPaneBorderImages.DrawInRect(dc->GetSafeHdc(), rect, 0, kAlignFar, kAlignStretch);
}

COLORREF CKTVisualManager2007::GetStatusBarPaneTextColor(UINT style, COLORREF text, COLORREF disabledText)
{
    if (!CanDrawSkins()) return CKTVisualManager2003::GetStatusBarPaneTextColor(style, text, disabledText);
    // The disabled bit is tested first, so a disabled pane ignores its normal text colour. In both
    // cases a colour set by the caller wins, and kNoColor selects the skin's.
    if ((style & kPaneDisabled) != 0) return disabledText != kNoColor ? disabledText : m_clrStatusBarTextDisabled;
    return text != kNoColor ? text : m_clrStatusBarTextNormal;
}

void CKTVisualManager2007::DrawStatusBarSizeBox(CDC* dc, CWnd* bar, CRect rect)
{
    if (!CanDrawSkins() || dc == nullptr || m_StatusBarSizeBoxImages.GetCount() == 0) {
        CKTVisualManager2003::DrawStatusBarSizeBox(dc, bar, rect);
        return;
    }
    // Far alignment on both axes puts the image in the far corner of the rectangle.
    m_StatusBarSizeBoxImages.DrawInRect(dc->GetSafeHdc(), rect, 0, kAlignFar, kAlignFar);
}

// ---- popup menu strips ----

void CKTVisualManager2007::DrawTearOffCaption(CDC* dc, CRect rect, BOOL hot)
{
    if (!CanDrawSkins() || dc == nullptr || m_ToolBarTearImages.GetCount() == 0) {
        CKTVisualManager2003::DrawTearOffCaption(dc, rect, hot);
        return;
    }
    ::FillRect(dc->GetSafeHdc(), &rect, static_cast<HBRUSH>(m_brToolbarFace.GetSafeHandle()));
    // The highlight goes over the face fill and under the tear image, so the image stays visible
    // while hot.
    if (hot) m_ctrlMenuHighlighted[0].Draw(dc, rect, 0);
    m_ToolBarTearImages.DrawInRect(dc->GetSafeHdc(), rect, 0, kAlignCentre, kAlignCentre);
}

// The skinned height comes from the skin's own image plus a margin above and below; imageHeight
// matters only to the gradient look. An image 10 high with a margin of 3 gives 16.
int CKTVisualManager2007::GetShowAllButtonHeight(int imageHeight)
{
    if (!CanDrawSkins() || !m_ctrlMenuItemShowAll.IsValid())
        return CKTVisualManager2003::GetShowAllButtonHeight(imageHeight);
    const int margin = globalUtils.ScaleIntForWindow(3, KTPaintingWindow());
    return m_ctrlMenuItemShowAll.GetParams().m_rectImage.Height() + 2 * margin;
}

void CKTVisualManager2007::DrawShowAllButton(CDC* dc, CRect rect)
{
    // This tests the same skin validity as GetShowAllButtonHeight, so the button is measured and
    // drawn by the same look. Change both together.
    if (!CanDrawSkins() || dc == nullptr || !m_ctrlMenuItemShowAll.IsValid()) {
        CKTVisualManager2003::DrawShowAllButton(dc, rect);
        return;
    }
    m_ctrlMenuItemShowAll.FillInterior(dc, rect, kAlignCentre, kAlignCentre, 0);
}

// ---- highlight gradients ----

void CKTVisualManager2007::FillWithBrushColor(CDC* dc, CRect rect, CBrush* brush, void* button)
{
    if (!CanDrawSkins() || dc == nullptr) {
        CKTVisualManager2003::FillWithBrushColor(dc, rect, brush, button);
        return;
    }
    // The untyped pointer must be null or point to a CKTLookButtonState, as the cast cannot check
    // it.
    const auto* state = static_cast<const CKTLookButtonState*>(button);
    COLORREF dark = kNoColor, light = kNoColor;
    // Brushes are recognised by address, so another brush of the same colour does not get a
    // gradient. The tests run in order, which means the first two brushes keep their own pairs
    // even on a customise button.
    if (brush == &m_brHighlight) {
        dark = m_clrHighlightGradientDark;
        light = m_clrHighlightGradientLight;
    } else if (brush == &m_brHighlightChecked) {
        dark = m_clrHighlightCheckedGradientDark;
        light = m_clrHighlightCheckedGradientLight;
    } else if (brush == &m_brHighlightPressed || (state != nullptr && state->customizeInNonClient)) {
        // A customise button takes the pressed pair whatever brush it asks for.
        dark = m_clrHighlightDnGradientDark;
        light = m_clrHighlightDnGradientLight;
    }
    // This catches both an unrecognised brush and a pair in which either colour is kNoColor; both
    // get the flat fill.
    if (dark == kNoColor || light == kNoColor) {
        CKTVisualManager2003::FillWithBrushColor(dc, rect, brush, button);
        return;
    }
    // Without button state the gradient is drawn as for a horizontal bar.
    const BOOL vertical = state == nullptr || state->horizontalBar;
    CKTDrawManager(*dc).PaintLinearGradient(rect, dark, light, vertical);
}
