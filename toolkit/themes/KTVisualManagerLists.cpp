// The base look's remaining grid parts (borders, marks, group-by items,
// focus, filter boxes, locked items, cell fills and text, line colours),
// the date-time control's drop button and list, and the breadcrumb.
#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "platform/afxgdi/GdiObject.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/controls/KTPropertyListCtrl.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/graphics/MenuGlyphs.h"

using namespace ktlook;

namespace {

// State bits of the breadcrumb parts, which can be combined. Items and arrows react to all three,
// while FillBreadcrumbHighlight ignores kOtherHot.
constexpr UINT kSelected = 0x1, kHot = 0x40, kOtherHot = 0x800;
constexpr int kPushButtonPart = 1;
constexpr int kListGlyphArrowDown = 0;

void ListFill(CDC* dc, CRect rect, CBrush& brush) { FillWithBrush(dc, rect, brush); }

bool ListBarMode(CWnd* grid)
{
    const CKTGridCtrl* q = dynamic_cast<const CKTGridCtrl*>(grid);
    return q != nullptr && q->IsBarMode();
}

// A missing window, or one without a handle, counts as enabled, so its text gets the normal
// colour.
bool Enabled(CWnd* window) { return window == nullptr || window->GetSafeHwnd() == nullptr || window->IsWindowEnabled(); }

// The colour of breadcrumb parts: the given one, else the system's for the state.
COLORREF CrumbColor(COLORREF color, UINT state)
{
    if (color != kNoColor) return color;
    return ::GetSysColor((state & (kSelected | kHot | kOtherHot)) != 0 ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
}

void FillCrumb(CDC* dc, CRect rect, COLORREF color)
{
    // The system highlight used here pairs with the highlight text that CrumbColor returns for the
    // same states. The callers have already ruled out a null device context.
    dc->FillSolidRect(rect, color != kNoColor ? color : ::GetSysColor(COLOR_HIGHLIGHT));
}

}  // namespace

// ---- grid ----

namespace {

// A grid with colours of its own, or one in a dialog, takes the bar colours.
bool GridInBarColors(CWnd* grid, BOOL ownColors)
{
    // The parent is asked for its style only after the grid is known to have a window. The grid's
    // own colours decide first, whatever the parent is.
    return ownColors || (grid != nullptr && grid->GetSafeHwnd() != nullptr && grid->GetParent() != nullptr &&
                         (grid->GetParent()->GetStyle() & DS_MODALFRAME) != 0);
}

}  // namespace

COLORREF CKTVisualManager::GetGridItemBorderColor(CWnd* grid, BOOL ownColors)
{
    return GridInBarColors(grid, ownColors) ? globalData.clrBarFace : globalData.clrBtnFace;
}

COLORREF CKTVisualManager::GetGridLeftItemBorderColor(CWnd* grid, BOOL ownColors)
{
    return GridInBarColors(grid, ownColors) ? globalData.clrBarDkShadow : globalData.clrBtnDkShadow;
}

COLORREF CKTVisualManager::GetGridLeftLineColor(COLORREF own)
{
    const COLORREF base = own != kNoColor ? own : globalData.clrWindow;
    // With few colours a shade this close could not be shown reliably, so the base is returned
    // unchanged.
    if (IsLowColor()) return base;
    // Each channel is cut to 97 percent in integer arithmetic, so white, 255, becomes 247.
    return RGB(GetRValue(base) * 97 / 100, GetGValue(base) * 97 / 100, GetBValue(base) * 97 / 100);
}

COLORREF CKTVisualManager::GetGridTreeLineColor(CWnd* grid, BOOL selected, BOOL headerMode)
{
    // Header mode comes first, so selection and focus have no influence there.
    if (headerMode) return ListBarMode(grid) ? globalData.clrBarShadow : globalData.clrBtnShadow;
    if (!selected) return globalData.clrWindowText;
    const bool focused = grid != nullptr && grid->GetSafeHwnd() != nullptr && ::GetFocus() == grid->GetSafeHwnd();
    return focused ? globalData.clrTextHilite : globalData.clrHotLight;
}

COLORREF CKTVisualManager::GetGridLeftOffsetColor(BOOL selected, BOOL rowSelected)
{
    // Highlight text needs both flags as well as a display with few colours or high contrast. In
    // all other cases the button text colour applies.
    if ((IsLowColor() || IsHighContrast()) && selected && rowSelected) return globalData.clrTextHilite;
    return globalData.clrBtnText;
}

void CKTVisualManager::DrawGridSelectAllMark(CWnd*, CDC* dc, CRect rect, COLORREF color)
{
    if (dc == nullptr) return;
    // The three points form the lower right half of the rectangle. For a square from (0,0) to
    // (10,10) they are (10,0), (10,10) and (0,10).
    const POINT corner[] = {{rect.right, rect.top}, {rect.right, rect.bottom}, {rect.left, rect.bottom}};
    CRgn region;
    region.CreatePolygonRgn(corner, 3, WINDING);
    const int saved = dc->SaveDC();
    // RGN_AND narrows the clip that is already set instead of replacing it, so the mark stays
    // within the area being painted. RestoreDC then brings back the earlier clip and background
    // colour.
    dc->SelectClipRgn(&region, RGN_AND);
    dc->FillSolidRect(rect, color);
    dc->RestoreDC(saved);
}

void CKTVisualManager::DrawGridSelectAllMarkForward(CWnd* grid, CDC* dc, CRect rect, BOOL /*pressed*/)
{
    DrawGridSelectAllMark(grid, dc, rect, globalData.clrBtnShadow);
}

void CKTVisualManager::DrawGridSortArrow(CWnd*, CDC* dc, CRect rect, BOOL descending)
{
    if (dc != nullptr) DrawSortArrow(dc, rect, descending);
}

void CKTVisualManager::DrawGridGroupByItem(CWnd*, CDC* dc, CRect rect)
{
    if (dc == nullptr) return;
    CKTWinThemes* themes = GetThemesForWindow(nullptr);
    // A themed button is preferred. The classic face with its double border is drawn if there is
    // no theme or its part fails to draw.
    if (themes->hThemeButton != nullptr && DrawPart(themes, themes->hThemeButton, dc, kPushButtonPart, 1, rect)) return;
    ListFill(dc, rect, globalData.brBtnFace);
    dc->Draw3dRect(rect, globalData.clrBarWindow, globalData.clrBtnText);
    // Moving the right and bottom edges in by one puts the shadow line inside the dark one. For a
    // width of 80 the dark line is in column 79 and the shadow in 78, while the light top and left
    // lines are redrawn in place.
    rect.right--;
    rect.bottom--;
    dc->Draw3dRect(rect, globalData.clrBarWindow, globalData.clrBtnShadow);
}

void CKTVisualManager::FillGridGroupRowBackground(CWnd* grid, CDC* dc, CRect rect)
{
    if (dc == nullptr) return;
    // FillSolidRect changes the background colour of the device context, so the old one is saved
    // and put back for the caller.
    const COLORREF oldBack = dc->GetBkColor();
    dc->FillSolidRect(rect, ListBarMode(grid) ? globalData.clrBarShadow : globalData.clrBtnShadow);
    dc->SetBkColor(oldBack);
}

void CKTVisualManager::DrawGridItemFocus(CWnd*, CDC* dc, CRect rect, BOOL draw, BOOL)
{
    rect.DeflateRect(1, 1);
    // The frame sits one pixel inside the item. With draw off nothing is painted, and a frame
    // drawn earlier is not erased.
    if (dc != nullptr && draw) dc->Draw3dRect(rect, globalData.clrBtnHilite, globalData.clrBtnDkShadow);
}

void CKTVisualManager::DrawGridSelectionBorder(CWnd* grid, CDC* dc, CRect rect, BOOL vertical)
{
    if (dc == nullptr) return;
    const COLORREF color = GetGridHeaderColors(grid);
    // Only one edge is drawn, the right one for vertical and the bottom one otherwise. The line
    // lies in the last pixel inside the rectangle, in the colour the frozen line also uses.
    if (vertical) dc->FillSolidRect(rect.right - 1, rect.top, 1, rect.Height(), color);
    else dc->FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1, color);
}

void CKTVisualManager::DrawGridFilterBox(CWnd*, CDC* dc, CRect rect)
{
    if (dc == nullptr) return;
    // Two one-pixel frames, one inside the other, make a border two pixels thick.
    dc->Draw3dRect(rect, globalData.clrBtnDkShadow, globalData.clrBtnDkShadow);
    rect.DeflateRect(1, 1);
    dc->Draw3dRect(rect, globalData.clrBtnDkShadow, globalData.clrBtnDkShadow);
}

void CKTVisualManager::FillGridLockedItem(CWnd*, CDC* dc, CRect rect)
{
    if (dc == nullptr) return;
    const COLORREF window = globalData.clrWindow;
    // A weighted brightness from 0 to 255: white gives 255, and a gray of 40 in each channel gives
    // 40, which is below the limit of 143 and so counts as dark.
    const int luminance = (GetRValue(window) * 30 + GetGValue(window) * 59 + GetBValue(window) * 11) / 100;
    // High contrast rules out the dark colours even if the window colour or the theme is dark.
    const bool dark = (luminance < 143 || IsDarkTheme()) && !IsHighContrast();
    // The literals are in COLORREF order, blue first: 0xAF4B14 is red 20, green 75, blue 175.
    CKTDrawManager(*dc).PaintFrameRect(rect, dark ? 0xAF4B14 : 0xF9DDCD, dark ? 0xE9834C : 0xF3BB9C);
}

COLORREF CKTVisualManager::DrawGridColumnChooserItem(CWnd* list, CDC* dc, CRect rect, BOOL selected)
{
    DrawGridGroupByItem(list, dc, rect);
    if (!selected || dc == nullptr) return kNoColor;
    // The highlight is laid inside the group-by item just drawn, leaving its outermost pixels
    // visible. The colour returned is meant for text on that highlight; kNoColor means that none
    // was chosen.
    rect.DeflateRect(1, 1);
    ListFill(dc, rect, globalData.brHilite);
    return globalData.clrTextHilite;
}

void CKTVisualManager::FillGridCellBackground(CDC* dc, CRect rect, COLORREF color)
{
    if (dc != nullptr) dc->FillSolidRect(rect, color);
}

void CKTVisualManager::FillGridCellAccent(CDC* dc, CRect rect, COLORREF color)
{
    if (dc != nullptr) dc->FillSolidRect(rect, color);
}

void CKTVisualManager::FillGridCellByState(CDC* dc, CRect rect, COLORREF first, COLORREF second, BOOL useSecond)
{
    if (dc != nullptr) dc->FillSolidRect(rect, useSecond ? second : first);
}

void CKTVisualManager::FillGridFilterRow(CWnd* /*grid*/, CDC* dc, CRect rect)
{
    if (dc == nullptr) return;
    ListFill(dc, rect, globalData.brBarFace);
    dc->Draw3dRect(rect, globalData.clrBtnHilite, globalData.clrBtnDkShadow);
}

void CKTVisualManager::DrawGridCellText(CWnd* window, CDC* dc, CRect cell, CRect clip, const CString& text,
                                        UINT format, BOOL link)
{
    if (dc == nullptr) return;
    // The margins are uneven: a cell from (0,0) to (100,20) leaves a text box from (1,2) to
    // (98,18).
    CRect rect(cell.left + 1, cell.top + 2, cell.right - 2, cell.bottom - 2);
    // The box itself is cut to the clip, so the text is aligned and centred within the visible
    // part, not the whole cell. If nothing is visible the method ends before any state has
    // changed.
    if (!rect.IntersectRect(&rect, &clip)) return;
    const HWND handle = window != nullptr ? window->GetSafeHwnd() : nullptr;
    // A window that uses the system font answers WM_GETFONT with null. The small font for the
    // window's DPI is then used, or for the painting window's DPI if there is no handle.
    HFONT font = handle != nullptr ? reinterpret_cast<HFONT>(::SendMessage(handle, WM_GETFONT, 0, 0)) : nullptr;
    if (font == nullptr) {
        DAVI_GLOBAL_DATA_DPI* data = globalData.GetDpiDataForWindow(handle != nullptr ? handle : KTPaintingWindow());
        if (data != nullptr) font = static_cast<HFONT>(data->fontSmall.GetSafeHandle());
    }
    const HGDIOBJ oldFont = font != nullptr ? ::SelectObject(dc->GetSafeHdc(), font) : nullptr;
    const COLORREF oldColor = dc->SetTextColor(GetGridLinkColor2(link));
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    // DT_VCENTER works only together with DT_SINGLELINE, and DT_NOPREFIX keeps ampersands as plain
    // characters. The caller's format adds the rest, such as horizontal alignment.
    dc->DrawText(text, &rect, format | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldColor);
    // The font belongs to the window or to the global data, so it is only deselected here and not
    // deleted.
    if (oldFont != nullptr) ::SelectObject(dc->GetSafeHdc(), oldFont);
}

// ---- date-time control ----

void CKTVisualManager::DrawDateTimeDropButton(CDC* dc, CRect rect, BOOL disabled, BOOL pressed, BOOL hot, CWnd* window)
{
    if (dc == nullptr) return;
    CKTWinThemes* themes = GetThemesForWindow(nullptr);
    CRect themed = rect;
    // The themed button is one pixel shorter than the rectangle; the other two ways of drawing use
    // its full height.
    themed.bottom--;
    // Disabled outranks pressed, and pressed outranks hot, so a disabled button under the mouse
    // still gets 4.
    const int state = disabled ? 4 : pressed ? 3 : hot ? 2 : 1;
    bool drawn = themes->hThemeButton != nullptr &&
                 DrawPart(themes, themes->hThemeButton, dc, kPushButtonPart, state, themed);
    // This branch is tried before the plain fill because ordinary GDI fills set no alpha value,
    // which a glass surface needs.
    if (!drawn && CKTDrawOnGlass::IsDrawOnGlass()) {
        CKTDrawManager(*dc).PaintFrameRect(rect, globalData.clrBtnFace,
                                           pressed ? globalData.clrBtnShadow : globalData.clrBtnHilite);
        drawn = true;
    }
    if (!drawn) {
        ListFill(dc, rect, globalData.brBtnFace);
        // Swapping the light and dark edges makes the pressed button look sunken.
        if (pressed) dc->Draw3dRect(rect, globalData.clrBtnShadow, globalData.clrBtnHilite);
        else dc->Draw3dRect(rect, globalData.clrBtnHilite, globalData.clrBtnShadow);
    }
    (void)window;
    // The arrow is drawn after all three kinds of background, as none of them includes it. Only
    // its colour reflects the disabled state.
    CMenuGlyphs::DrawCentered(dc, kListGlyphArrowDown, rect, disabled ? CMenuGlyphs::kGray : CMenuGlyphs::kDarkGray);
}

void CKTVisualManager::FillDateTimeList(CDC* dc, CRect rect, COLORREF& text, COLORREF& hotText, COLORREF& selectedText)
{
    if (dc != nullptr) ListFill(dc, rect, globalData.brBarFace);
    // The colours are set even without a device context, so a caller can fetch them alone. Hot and
    // selected entries share one colour.
    text = globalData.clrBarText;
    hotText = selectedText = globalData.clrHotLightDark;
}

COLORREF CKTVisualManager::DrawDateTimeListItem(CDC* dc, CRect rect, CWnd*, BOOL selected)
{
    if (!selected) {
        if (dc != nullptr) ListFill(dc, rect, globalData.brBarFace);
        return globalData.clrBarText;
    }
    if (IsHighContrast()) {
        if (dc != nullptr) dc->FillSolidRect(rect, globalData.clrHilite);
        return globalData.clrTextHilite;
    }
    // The text colour is computed from this fill, so it follows the slider colour when that
    // changes. High contrast has returned earlier with the fixed highlight pair.
    const COLORREF fill = GetToolbarSliderColor(FALSE);
    if (dc != nullptr) dc->FillSolidRect(rect, fill);
    return CKTDrawManager::ContrastGray(fill, kNoColor, 0.0);
}

// ---- breadcrumb ----

COLORREF CKTVisualManager::FillBreadcrumbBackground(CDC* dc, CWnd* breadcrumb, CRect rect, COLORREF ownBack)
{
    if (dc != nullptr) {
        if (ownBack != kNoColor) dc->FillSolidRect(rect, ownBack);
        else ListFill(dc, rect, globalData.brWindow);
    }
    // The text colour depends only on whether the control is enabled; a background colour of its
    // own does not affect it.
    return Enabled(breadcrumb) ? globalData.clrWindowText : globalData.clrGrayText;
}

void CKTVisualManager::DrawBreadcrumbProgress(CDC* dc, CWnd*, CRect clip, CRect rect)
{
    if (dc == nullptr) return;
    CKTWinThemes* themes = GetThemesForWindow(nullptr);
    constexpr int kFillPart = 3;
    if (themes->hThemeProgress != nullptr) {
        // Any of the four flags selects state 1 and the full height. Otherwise the state is 0 and
        // the bar loses one pixel at the top and at the bottom.
        const bool vista = globalData.bIsWindowsVista || globalData.bIsWindows7 || globalData.bIsWindows8 ||
                           globalData.bIsWindows10;
        CRect part = rect;
        if (!vista) part.DeflateRect(0, 1);
        if (DrawPart(themes, themes->hThemeProgress, dc, kFillPart, vista ? 1 : 0, part, &clip)) return;
    }
    CRect fill;
    // The plain bar honours the clip by filling only the overlap of both rectangles. If they do
    // not overlap, nothing is painted.
    if (fill.IntersectRect(&rect, &clip)) ListFill(dc, fill, globalData.brHilite);
}

void CKTVisualManager::FillBreadcrumbItem(CDC* dc, CRect rect, UINT state, COLORREF color)
{
    if (dc == nullptr || (state & (kSelected | kHot | kOtherHot)) == 0) return;
    // The last column is left unfilled, as FillBreadcrumbArrow leaves its first. With an item from
    // 0 to 50 and its arrow from 50 to 60, columns 49 and 50 keep the background between the two
    // fills.
    rect.right--;
    FillCrumb(dc, rect, color);
}

void CKTVisualManager::DrawBreadcrumbItemText(CDC* dc, CWnd* breadcrumb, const CString& text, CRect rect, UINT state,
                                              COLORREF color)
{
    if (dc == nullptr) return;
    rect.DeflateRect(2, 0);
    // A disabled breadcrumb is written in gray even when the caller gives a colour. Otherwise
    // CrumbColor picks the given colour or the system one for the state.
    const COLORREF textColor = !Enabled(breadcrumb) ? globalData.clrGrayText : CrumbColor(color, state);
    const COLORREF oldColor = dc->SetTextColor(textColor);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    // Text that is too wide ends in an ellipsis, and ampersands are drawn as they are.
    dc->DrawText(text, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldColor);
}

void CKTVisualManager::FillBreadcrumbArrow(CDC* dc, CRect rect, UINT state, COLORREF color)
{
    if (dc == nullptr || (state & (kSelected | kHot | kOtherHot)) == 0) return;
    rect.left++;
    FillCrumb(dc, rect, color);
}

void CKTVisualManager::DrawBreadcrumbArrow(CDC* dc, CWnd* window, CRect rect, UINT state, COLORREF color)
{
    if (dc == nullptr) return;
    // The half size is 3 units scaled to the DPI of the window, or of the window being painted if
    // none is given.
    const int half = globalUtils.ScaleIntForWindow(3, window != nullptr ? window->GetSafeHwnd() : KTPaintingWindow());
    const CPoint c = rect.CenterPoint();
    POINT points[3];
    if (state & kSelected) {  // open: points down, its base one pixel above the centre
        // With the centre at (20,10) and a half size of 3, the points are (17,9), (23,9) and
        // (20,12).
        points[0] = {c.x - half, c.y - 1};
        points[1] = {c.x + half, c.y - 1};
        points[2] = {c.x, c.y - 1 + half};
    } else {  // points right, moved right by 2
        // With the same centre and size, x is 20 - 1 + 2 = 21, which gives the points (21,7),
        // (21,13) and (24,10).
        const int x = c.x - half / 2 + 2;
        points[0] = {x, c.y - half};
        points[1] = {x, c.y + half};
        points[2] = {x + half, c.y};
    }
    const COLORREF fill = CrumbColor(color, state);
    ShapeColors colors(dc, fill, fill);
    dc->Polygon(points, 3);
}

void CKTVisualManager::FillBreadcrumbHighlight(CDC* dc, CRect rect, UINT state, COLORREF color)
{
    // Unlike the item and arrow fills, this one does not react to kOtherHot, and it covers the
    // rectangle without leaving a column free.
    if (dc == nullptr || (state & (kSelected | kHot)) == 0) return;
    FillCrumb(dc, rect, color);
}

void CKTVisualManager::DrawBreadcrumbOverflowMark(CDC* dc, CWnd* window, CRect rect, UINT state, COLORREF color)
{
    if (dc == nullptr) return;
    const int size = globalUtils.ScaleIntForWindow(2, window != nullptr ? window->GetSafeHwnd() : KTPaintingWindow());
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, CrumbColor(color, state));
    CPen* old = dc->SelectObject(&pen);
    const CPoint c = rect.CenterPoint();
    // The offsets form two pairs, -2 and -1, then 2 and 3. Each pair draws two strokes side by
    // side, so the mark is two chevrons pointing left, each two pixels thick.
    for (int dx : {-2, -1, 2, 3}) {
        const int x = c.x + dx;
        dc->MoveTo(x + size, c.y - size);
        dc->LineTo(x, c.y);
        // LineTo leaves out its end point, so the extra pixel makes the lower arm as long as the
        // upper one. With the centre at (20,10), size 2 and dx -2, the stroke goes from (20,8) to
        // (18,10) and ends visibly at (20,12).
        dc->LineTo(x + size + 1, c.y + size + 1);
    }
    // The local pen has to be deselected before it is destroyed at the end of the method.
    dc->SelectObject(old);
}

void CKTVisualManager::DrawPropertyListExpandBox(CDC* dc, CWnd* list, CRect rect, BOOL)
{
    // The property list paints its own box; for a window of any other class nothing is drawn.
    if (auto* propertyList = dynamic_cast<CKTPropertyListCtrl*>(list)) propertyList->DrawExpandBoxBackground(dc, rect, FALSE);
}
