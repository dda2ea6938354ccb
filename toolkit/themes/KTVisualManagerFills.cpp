// The base look's plain fills and frames of menus, tabs, lists, grids,
// planners, splitters and popup windows.
#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/controls/KTPopupWindow.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

// Fills and frames the plain surfaces of the base look with system-style colours and brushes from
// globalData. Most methods hand their rectangle to three small helpers that ignore a null device
// context, so many of them do not check it themselves. Several fill methods also return a colour
// for the caller to draw with on the new background, and that colour is returned even when nothing
// was painted. Raised and sunken edges differ only in which of the light and dark colours goes to
// the top left. Drawing on glass goes through CKTDrawManager instead of plain GDI.
constexpr UINT kPaneNoBorders = 0x100, kPanePopOut = 0x200;  // SBPS_NOBORDERS, SBPS_POPOUT

void FillWith(CDC* dc, const CRect& rect, CBrush& brush)
{
    if (dc != nullptr) ::FillRect(dc->GetSafeHdc(), &rect, static_cast<HBRUSH>(brush.GetSafeHandle()));
}

// Draws a one-pixel edge just inside the rectangle. Light at the top left and dark at the bottom
// right looks raised, the reverse looks sunken, and the same colour twice gives a flat outline.
void Frame(CDC* dc, const CRect& rect, COLORREF topLeft, COLORREF bottomRight)
{
    if (dc != nullptr) dc->Draw3dRect(rect, topLeft, bottomRight);
}

void FillSolid(CDC* dc, const CRect& rect, COLORREF color)
{
    if (dc != nullptr) dc->FillSolidRect(rect, color);
}

}  // namespace

void CKTVisualManager::DrawSeparator(CDC* dc, CWnd*, CRect rect, BOOL horizontal)
{
    if (dc == nullptr) return;
    // A horizontal bar gets a vertical line, and the other way round.
    if (horizontal) {
        // The rectangle shrinks to a strip two pixels wide around its centre: from 0 to 8 the
        // centre is 4 and the strip runs from 3 to 5. Its full height is kept.
        const int centre = rect.CenterPoint().x;
        rect.left = centre - 1;
        rect.right = centre + 1;
    } else {
        const int centre = rect.CenterPoint().y;
        rect.top = centre - 1;
        rect.bottom = centre + 1;
    }
    // Plain GDI does not write the alpha channel that glass needs, so the line is painted by the
    // draw manager, as a single shadow line without the light half.
    if (CKTDrawOnGlass::IsDrawOnGlass()) {
        CKTDrawManager draw(*dc);
        if (horizontal) draw.PaintLine(rect.left, rect.top, rect.left, rect.bottom - 1, globalData.clrBarShadow);
        else draw.PaintLine(rect.left, rect.top, rect.right - 1, rect.top, globalData.clrBarShadow);
        return;
    }
    // On a strip two pixels thick the two edges touch, so the dark and the light line together
    // look like a groove.
    Frame(dc, rect, globalData.clrBarShadow, globalData.clrBarHilite);
}

// The no-borders bit is tested first and wins if both bits are set. With neither bit the pane
// looks sunken.
void CKTVisualManager::DrawStatusBarPaneBorder(CDC* dc, CWnd*, CRect rect, UINT, UINT style)
{
    if (style & kPaneNoBorders) return;
    if (style & kPanePopOut) Frame(dc, rect, globalData.clrBarHilite, globalData.clrBarShadow);
    else Frame(dc, rect, globalData.clrBarShadow, globalData.clrBarHilite);
}

void CKTVisualManager::FillComboBoxEdit(CDC* dc, CRect rect, BOOL disabled, BOOL /*highlighted*/, BOOL /*dropped*/)
{
    if (dc == nullptr) return;
    if (CKTDrawOnGlass::IsDrawOnGlass()) {
        CKTDrawManager draw(*dc);
        // Fill and border are painted in one call here. An enabled box gets a border in its own
        // fill colour, so none is visible, which matches the plain path below, where just the
        // disabled box is framed.
        draw.PaintFrameRect(rect, disabled ? globalData.clrBtnFace : globalData.clrWindow,
                            disabled ? globalData.clrBarHilite : globalData.clrWindow);
        return;
    }
    FillWith(dc, rect, disabled ? globalData.brBtnFace : globalData.brWindow);
    if (disabled) Frame(dc, rect, globalData.clrBarHilite, globalData.clrBarHilite);
}

void CKTVisualManager::DrawTearOffCaption(CDC* dc, CRect rect, BOOL hot)
{
    FillWith(dc, rect, globalData.brBarFace);
    // The bar-coloured margin left around the strip is 2 pixels at the sides, unscaled, and 1
    // DPI-scaled pixel above and below. Filling the whole rectangle first is what makes that
    // margin visible.
    rect.DeflateRect(2, globalUtils.ScaleIntForWindow(1, KTPaintingWindow()));
    FillSolid(dc, rect, hot ? globalData.clrActiveCaption : globalData.clrInactiveCaption);
}

void CKTVisualManager::FillMenuButtonInterior(CDC* dc, CRect rect, BOOL /*disabled*/) { FillWith(dc, rect, globalData.brHilite); }

// Both state flags are ignored, so the button has the same background and text colour in every
// state.
COLORREF CKTVisualManager::FillOutlookScrollButton(CDC* dc, CRect rect, BOOL, BOOL)
{
    FillWith(dc, rect, globalData.brBarFace);
    return globalData.clrBarText;
}

void CKTVisualManager::FillTabsBackground(CDC* dc, CWnd*, CRect rect) { FillWith(dc, rect, globalData.brBarFace); }
void CKTVisualManager::FillCaptionStrip(CDC* dc, CRect rect) { FillWith(dc, rect, globalData.brBarFace); }
void CKTVisualManager::FillTabButton(CDC* dc, CWnd*, CRect rect) { FillWith(dc, rect, globalData.brBarFace); }

// Works from the outside in: a flat dark outline, then a raised edge one pixel further inside. The
// fill must come first or it would cover both.
void CKTVisualManager::DrawTabsCloseButtonFrame(CDC* dc, CRect rect)
{
    FillWith(dc, rect, globalData.brBarFace);
    Frame(dc, rect, globalData.clrBarDkShadow, globalData.clrBarDkShadow);
    rect.DeflateRect(1, 1);
    Frame(dc, rect, globalData.clrBarHilite, globalData.clrBarShadow);
}

COLORREF CKTVisualManager::FillMiniFrameCaption(CDC* dc, CWnd*, CRect rect, BOOL active, BOOL holdsToolBar)
{
    // A mini frame that holds a toolbar is coloured as active even when it is not. Background and
    // returned text colour use the same flag so that they stay a matching pair.
    const bool asActive = active || holdsToolBar;
    FillSolid(dc, rect, asActive ? globalData.clrActiveCaption : globalData.clrInactiveCaption);
    return asActive ? globalData.clrCaptionText : globalData.clrInactiveCaptionText;
}

COLORREF CKTVisualManager::FillListBoxBackground(CDC* dc, CWnd*, CRect rect)
{
    FillWith(dc, rect, globalData.brWindow);
    return globalData.clrWindowText;
}

COLORREF CKTVisualManager::DrawComboBoxItem(CDC* dc, CWnd*, int, CRect rect, BOOL selected, BOOL focused)
{
    FillWith(dc, rect, selected ? globalData.brHilite : globalData.brWindow);
    // DrawFocusRect works by XOR, so it must follow the fill, and a second call on the same
    // rectangle would erase it.
    if (focused && dc != nullptr) dc->DrawFocusRect(rect);
    return selected ? globalData.clrTextHilite : globalData.clrWindowText;
}

void CKTVisualManager::FillWithWindowBrush(CDC* dc, CRect rect) { FillWith(dc, rect, globalData.brWindow); }

void CKTVisualManager::DrawTasksPaneFrame(CDC* dc, CWnd*, CRect rect)
{
    Frame(dc, rect, globalData.clrBarFace, globalData.clrBarFace);
}

// The width picks the number of rings: none for 0 or less, one sunken ring for 1, and an extra
// inner ring in the face colour from 2 upwards. Wider borders still get two rings, and the rest is
// left unpainted.
void CKTVisualManager::DrawSplitterBorder(CDC* dc, CRect rect, int width)
{
    if (width <= 0) return;
    Frame(dc, rect, globalData.clrBarShadow, globalData.clrBarHilite);
    if (width < 2) return;
    rect.DeflateRect(1, 1);
    Frame(dc, rect, globalData.clrBarFace, globalData.clrBarFace);
}

void CKTVisualManager::DrawSplitterBox(CDC* dc, CRect rect) { Frame(dc, rect, globalData.clrBarFace, globalData.clrBarShadow); }

void CKTVisualManager::FillSplitterBox(CDC* dc, CRect rect)
{
    FillSplitterBackground(dc, rect);
    // Widening by one pixel on each side puts the vertical edges just outside the filled area. A
    // box from 10 to 20 is framed from 9 to 21, so its left and right edges fall in columns 9 and
    // 20, and only the top and bottom lines run across the fill.
    rect.InflateRect(1, 0);
    Frame(dc, rect, globalData.clrBarHilite, globalData.clrBarShadow);
}

void CKTVisualManager::FillSplitterBackground(CDC* dc, CRect rect) { FillSolid(dc, rect, globalData.clrBarFace); }

COLORREF CKTVisualManager::FillPopupMenuCaption(CDC* dc, CRect rect)
{
    FillSolid(dc, rect, globalData.clrInactiveCaption);
    Frame(dc, rect, globalData.clrInactiveBorder, globalData.clrInactiveBorder);
    return globalData.clrInactiveCaptionText;
}

void CKTVisualManager::FillAutoHideButton(CDC* dc, CRect rect, CWnd*) { FillWith(dc, rect, globalData.brBarFace); }
void CKTVisualManager::FillPopupWindow(CDC* dc, CWnd*, CRect rect) { FillWith(dc, rect, globalData.brBarFace); }

// The same two rings as the tab close button, but without a fill, so the window's content stays as
// it is.
void CKTVisualManager::DrawPopupWindowBorder(CDC* dc, CWnd*, CRect rect)
{
    Frame(dc, rect, globalData.clrBarDkShadow, globalData.clrBarDkShadow);
    rect.DeflateRect(1, 1);
    Frame(dc, rect, globalData.clrBarHilite, globalData.clrBarShadow);
}

// Gives back two colours: the text colour as the result and the separator colour through line,
// which is set even if dc is null.
COLORREF CKTVisualManager::FillPlannerWeekBar(CDC* dc, CWnd*, CRect rect, COLORREF& line)
{
    FillWith(dc, rect, globalData.brBtnFace);
    line = globalData.clrBtnShadow;
    return globalData.clrBtnText;
}

void CKTVisualManager::FillPlannerMonthCaption(CDC* dc, CWnd*, CRect rect) { FillWith(dc, rect, globalData.brBtnFace); }

void CKTVisualManager::DrawPlannerWeekDayCaptionBorder(CDC* dc, CWnd*, CRect rect)
{
    Frame(dc, rect, globalData.clrBtnShadow, globalData.clrBtnHilite);
}

void CKTVisualManager::FillPlannerWorkingArea(CDC* dc, CWnd*, CRect rect) { FillSolid(dc, rect, globalData.clrBtnShadow); }
void CKTVisualManager::FillGridRowHeader(CDC* dc, CWnd*, CRect rect) { FillWith(dc, rect, globalData.brBtnFace); }
void CKTVisualManager::FillGridColumnHeader(CDC* dc, CWnd*, CRect rect) { FillWith(dc, rect, globalData.brBtnFace); }

// The pressed state has no effect here: the header keeps its raised edge and the result is TRUE in
// either case. The column header and select-all borders behave the same way.
BOOL CKTVisualManager::DrawGridRowHeaderBorder(CDC* dc, CWnd*, CRect rect, BOOL)
{
    Frame(dc, rect, globalData.clrBtnHilite, globalData.clrBtnDkShadow);
    return TRUE;
}

BOOL CKTVisualManager::DrawGridColumnHeaderBorder(CDC* dc, CWnd*, CRect rect, BOOL /*pressed*/)
{
    Frame(dc, rect, globalData.clrBtnHilite, globalData.clrBtnDkShadow);
    return TRUE;
}

BOOL CKTVisualManager::DrawGridSelectAllBorder(CDC* dc, CWnd*, CRect rect, BOOL /*pressed*/)
{
    Frame(dc, rect, globalData.clrBtnHilite, globalData.clrBtnDkShadow);
    return TRUE;
}

COLORREF CKTVisualManager::FillGridColumnChooser(CDC* dc, CRect rect)
{
    FillSolid(dc, rect, globalData.clrBtnShadow);
    return globalData.clrBarText;
}

COLORREF CKTVisualManager::FillGridGroupByBox(CDC* dc, CRect rect)
{
    FillWith(dc, rect, globalData.brBtnFace);
    // Unlike most fills here, this returns the shadow colour rather than a text colour.
    return globalData.clrBtnShadow;
}

// The rectangle is passed by reference because a pressed item changes it for the caller. With a
// null dc the method returns before touching it.
void CKTVisualManager::DrawHeaderItem(CWnd* header, CDC* dc, CRect& rect, BOOL pressed, BOOL, BOOL buttonColors)
{
    constexpr DWORD kFilledStyles = 0x100 | 0x400;
    if (dc == nullptr) return;
    const HWND handle = header != nullptr ? header->GetSafeHwnd() : nullptr;
    // One of the two style bits is enough to get the background filled. Without a header window,
    // or with neither bit set, only the edge is drawn and the existing background shows through.
    if (handle != nullptr && (::GetWindowLong(handle, GWL_STYLE) & kFilledStyles) != 0) {
        FillWith(dc, rect, globalData.brBtnFace);
    }
    const COLORREF dark = buttonColors ? globalData.clrBtnShadow : globalData.clrBarShadow;
    const COLORREF light = buttonColors ? globalData.clrBtnHilite : globalData.clrBarHilite;
    if (pressed) {
        Frame(dc, rect, dark, dark);
        // Moves the top left corner after the frame is drawn, so content the caller places from
        // there shifts as if pushed in: (0, 0, 80, 20) becomes (1, 1, 80, 20).
        rect.left += 1;
        rect.top += 1;
    } else {
        Frame(dc, rect, light, dark);
    }
}

void CKTVisualManager::DrawHeaderSortArrow(CWnd*, CDC* dc, CRect rect, BOOL descending)
{
    DrawSortArrow(dc, rect, descending);
}

COLORREF CKTVisualManager::DrawPopupWindowLink(CDC* dc, CRect& rect, CWnd* popup)
{
    // The cast gives null both for a null popup and for a window of another class. Such windows
    // skip the beak adjustment and get the active caption colours below.
    auto* window = dynamic_cast<CKTPopupWindow*>(popup);
    // Extends the rectangle over the beak so that the fill covers it too: left 20 with a beak of 8
    // becomes 12. The caller sees the enlarged rectangle, even when dc is null.
    if (window != nullptr && window->IsBeakAtLeft()) rect.left -= window->m_nBeakSize;
    if (window != nullptr && window->IsBeakAtTop()) rect.top -= window->m_nBeakSize;
    // The null test must stay first, as it protects the member reads after it. Only a small
    // caption without a gripper takes the popup's own background; the others are painted like an
    // active caption.
    if (window == nullptr || !window->m_bSmallCaption || window->m_bCaptionGripper) {
        if (dc != nullptr) FillWith(dc, rect, globalData.brActiveCaption);
        return globalData.clrCaptionText;
    }
    if (dc != nullptr) FillPopupWindow(dc, popup, rect);
    return globalData.clrBarText;
}
