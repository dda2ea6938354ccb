// The base look's smaller parts: control bar borders, caption (message) bars,
// floating frame borders, menu image areas, status pane text, expand boxes,
// list pins, scroll bar buttons, slider selection marks, progress chunks,
// dialog and message box backgrounds, and a few tab and explorer answers.
#include <algorithm>

#include "platform/afxframe/CControlBar.h"
#include "platform/afxgdi/Dc.h"
#include "platform/afxgdi/GdiObject.h"
#include "platform/afxwin/CWnd.h"
#include "platform/afxwin/WindowDc.h"
#include "platform/controls/CommCtrl.h"
#include "toolkit/controls/KTSliderCtrl.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/themes/KTBarLookQueries.h"
#include "toolkit/themes/KTLookButtonState.h"
#include "toolkit/themes/KTLookWindowKinds.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTTabLookQueries.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/graphics/MenuGlyphs.h"

using namespace ktlook;

namespace {

// Fills backgrounds, draws edges and glyphs and picks text colours for the small parts of bars,
// lists, tabs and dialogs. A control hands in its device context, rectangle and state; the method
// paints from the shared colours in globalData and, where the control writes text next, returns
// the colour for it. Larger fills are passed on: FillParentBarBackground and DrawBarEdge prepare
// rectangles for FillBarBackground, and several methods share GetDialogBackgroundBrush. High
// contrast is tested separately in a number of places, since the usual colours might not stand out
// there. kNoColor, as an argument or a result, means that no colour was chosen.
constexpr DWORD kBorderLeft = 0x100, kBorderTop = 0x200, kBorderRight = 0x400, kBorderBottom = 0x800;
constexpr DWORD kFloating = 0x0004;  // the bar's floating style bit
constexpr UINT kPaneDisabled = 0x4000000;
constexpr int kPartGlyphCheckMark = 2, kPartGlyphDot = 12, kPartGlyphClose = 5, kGlyphShowAll = 8;
constexpr int kGlyphListPin = 46, kGlyphListPinned = 47;


// Tells whether a bar sits in a dialog, either as a dialog control bar or through its parent. A
// bar without a window handle has no parent to ask and counts as outside one.
bool InDialog(CWnd* bar)
{
    if (KTIsDialogControlBar(bar)) return true;
    CWnd* parent = bar != nullptr && bar->GetSafeHwnd() != nullptr ? bar->GetParent() : nullptr;
    if (parent == nullptr) return false;
    // The buffer holds the 6 characters and the terminator of the system's dialog class name,
    // "#32770". A longer name is cut off and cannot match, and the zeroed buffer compares as empty
    // if the call fails.
    char name[16] = {};
    ::GetClassNameA(parent->GetSafeHwnd(), name, sizeof(name));
    return lstrcmpA(name, "#32770") == 0;
}

}  // namespace

// Lets the parent's background show through a child by painting it into the child's device context
// as if the parent were drawing. Since the fill is laid out over the parent's full client area, a
// gradient or pattern lines up across the child's edges.
void CKTVisualManager::FillParentBarBackground(CWnd* child, CDC* dc)
{
    if (child == nullptr || dc == nullptr || child->GetSafeHwnd() == nullptr) return;
    CWnd* parent = child->GetParent();
    if (parent == nullptr) return;
    CRect parentClient;
    parent->GetClientRect(&parentClient);
    // The rectangle is turned into child coordinates: for a child placed at (10, 5) in the parent,
    // the parent's top left becomes (-10, -5).
    parent->MapWindowPoints(child, &parentClient);
    CRect childClient;
    child->GetClientRect(&childClient);
    const int saved = dc->SaveDC();
    // The clip is set before the origin moves because its coordinates are read against the current
    // origin. It keeps the parent-sized fill inside the child.
    dc->IntersectClipRect(&childClient);
    // Adding to the present origin keeps an offset the caller may have set. In the example the
    // origin moves by (-10, -5), so the parent's point (0, 0) lands where it would on the parent.
    dc->SetViewportOrg(dc->GetViewportOrg() + parentClient.TopLeft());
    // The shift is now in the origin, so the rectangle has to start at zero or it would be applied
    // twice.
    parentClient.OffsetRect(-parentClient.left, -parentClient.top);
    FillBarBackground(dc, parent, parentClient, parentClient);
    // This undoes the clip and the moved origin together, so both must be set after SaveDC.
    dc->RestoreDC(saved);
}

// Draws the edges named by the bar's style bits and takes one pixel off rect for each, leaving the
// caller the area inside. When the style cannot be read, or the bar asks to be left out, rect is
// unchanged.
void CKTVisualManager::DrawBarBorder(CDC* dc, CWnd* bar, CRect& rect)
{
    DWORD style = 0;
    if (dc == nullptr || !KTBarStyleOf(bar, style)) return;
    const CKTBarLookQueries* queries = CKTBarLookQueries::Of(bar);
    if (queries != nullptr && queries->IsBorderLeftOut(dc, rect)) return;
    if ((style & (kBorderLeft | kBorderTop | kBorderRight | kBorderBottom)) == 0) return;
    // A floating bar keeps the bar colours even when its parent is a dialog; docked in a dialog it
    // uses the button colours.
    const bool dialog = InDialog(bar) && (style & kFloating) == 0;
    const bool plain = queries != nullptr && queries->HasPlainBorder();
    const COLORREF light = plain ? RGB(0, 0, 0) : dialog ? globalData.clrBtnHilite : globalData.clrBarHilite;
    const COLORREF dark = plain ? RGB(0, 0, 0) : dialog ? globalData.clrBtnShadow : globalData.clrBarShadow;
    // FillSolidRect changes the background colour of the device context, so the old one is saved
    // here and put back after the edges.
    const COLORREF oldBack = dc->GetBkColor();
    // The left edge stops one pixel short, leaving the bottom left corner to the dark bottom edge.
    if (style & kBorderLeft) dc->FillSolidRect(rect.left, rect.top, 1, rect.Height() - 1, light);
    // Two lines, dark above light, need a bar that answers queries and does not ask for a single
    // edge. Bars without queries get the single light line.
    if ((style & kBorderTop) && queries != nullptr && !queries->HasSingleTopEdge()) {
        dc->FillSolidRect(rect.left, rect.top, rect.Width() - 1, 1, dark);
        dc->FillSolidRect(rect.left, rect.top + 1, rect.Width() - 1, 1, light);
    } else if (style & kBorderTop) {
        dc->FillSolidRect(rect.left, rect.top, rect.Width() - 1, 1, light);
    }
    // The right and bottom edges run the full length and are drawn last, so the dark colour takes
    // the corners they share with the light ones.
    if (style & kBorderRight) dc->FillSolidRect(rect.right - 1, rect.top, 1, rect.Height(), dark);
    if (style & kBorderBottom) dc->FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1, dark);
    dc->SetBkColor(oldBack);
    // The shrinking waits until the painting is done, because the edges above are measured from
    // the full rectangle.
    if (style & kBorderLeft) rect.left++;
    if (style & kBorderTop) rect.top++;
    if (style & kBorderRight) rect.right--;
    if (style & kBorderBottom) rect.bottom--;
}

// In spite of the name no edge is drawn: the call goes to FillButtonInterior, which may change
// rect for the caller.
void CKTVisualManager::DrawMenuButtonBorder(CDC* dc, const CKTLookButtonState& button, CRect& rect, int state)
{
    FillButtonInterior(dc, button, rect, state);
}

void CKTVisualManager::DrawMenuItemButtonBorder(CDC* dc, const CKTLookButtonState&, CRect& rect, int state)
{
    DrawButtonBorder(dc, rect, state);
}

// Draws the check mark, or the dot for a radio item, and leaves the background behind it alone.
void CKTVisualManager::DrawMenuImageArea(CDC* dc, const CKTLookButtonState& button, CRect rect, BOOL highlighted,
                                         BOOL radio)
{
    if (dc == nullptr) return;
    int variant = CMenuGlyphs::kBlack;
    // Disabled is tested first, so a disabled item stays grey even when highlighted in high
    // contrast.
    if (button.IsDisabled()) variant = CMenuGlyphs::kGray;
    else if (IsHighContrast() && highlighted && IsMenuImageMarginShown())
        variant = CMenuGlyphs::VariantForBackground(globalData.clrHilite, TRUE);
    CMenuGlyphs::DrawCentered(dc, radio ? kPartGlyphDot : kPartGlyphCheckMark, rect, variant);
}

int CKTVisualManager::GetMenuArrowGlyphVariant(const CKTLookButtonState&, BOOL disabled)
{
    return disabled ? CMenuGlyphs::kGray : CMenuGlyphs::kBlack;
}

// A colour set on the pane wins, and kNoColor falls back to the shared one. The disabled style bit
// switches to the disabled pair, so a pane's normal colour is not used while it is disabled.
COLORREF CKTVisualManager::GetStatusBarPaneTextColor(UINT style, COLORREF text, COLORREF disabledText)
{
    if (style & kPaneDisabled) return disabledText != kNoColor ? disabledText : globalData.clrGrayText;
    return text != kNoColor ? text : globalData.clrBtnText;
}

COLORREF CKTVisualManager::GetCaptionBarTextColor(BOOL messageBar)
{
    // In high contrast message bars and captions share the bar text colour, as the system's info
    // colours belong to another background.
    if (IsHighContrast()) return globalData.clrBarText;
    return messageBar ? ::GetSysColor(COLOR_INFOTEXT) : globalData.clrWindow;
}

// Fills the whole rectangle as well as framing it, so it has to run before text or buttons are
// drawn on the bar.
void CKTVisualManager::DrawCaptionBarBorder(CDC* dc, CWnd*, CRect rect, COLORREF color, BOOL flat)
{
    if (dc == nullptr) return;
    if (color == kNoColor) ::FillRect(dc->GetSafeHdc(), &rect, BrushOf(globalData.brBarFace));
    else dc->FillSolidRect(rect, color);
    if (!flat) dc->Draw3dRect(rect, globalData.clrBarHilite, globalData.clrBarShadow);
}

// Outside flat mode nothing is painted and kNoColor is returned. In flat mode the text colour is
// returned even for a null device context, so the method can be used just to ask for it.
COLORREF CKTVisualManager::FillCaptionBarButton(CDC* dc, CRect rect, BOOL flatMode, BOOL disabled, BOOL, BOOL, BOOL,
                                                BOOL)
{
    if (!flatMode) return kNoColor;
    if (dc != nullptr) ::FillRect(dc->GetSafeHdc(), &rect, BrushOf(globalData.brBarFace));
    return disabled ? globalData.clrGrayText : globalData.clrBarText;
}

void CKTVisualManager::DrawCaptionBarButtonBorder(CDC* dc, CRect rect, BOOL messageBar, BOOL pressed, BOOL hot, BOOL)
{
    if (dc == nullptr) return;
    // Pressed wins over hot and looks sunken. An idle button has no edge, except on a message bar,
    // where it looks raised.
    if (pressed) dc->Draw3dRect(rect, globalData.clrBarDkShadow, globalData.clrBarHilite);
    else if (hot || messageBar) dc->Draw3dRect(rect, globalData.clrBarHilite, globalData.clrBarDkShadow);
}

void CKTVisualManager::DrawCaptionBarCloseButton(CDC* dc, CRect rect, COLORREF color)
{
    // The colour passed in is the background under the cross, used to choose a glyph variant and
    // not to tint it.
    if (dc != nullptr) CMenuGlyphs::DrawCentered(dc, kPartGlyphClose, rect, CMenuGlyphs::VariantForBackground(color, FALSE));
}

COLORREF CKTVisualManager::FillOutlookPageButtonInterior(CDC* dc, CRect rect, COLORREF& text)
{
    // The text colour is set before the null test, so the caller receives it both ways even when
    // nothing can be painted.
    text = globalData.clrBarText;
    if (dc == nullptr) return text;
    // The side lines fall just outside the button: one from 10 to 50 is widened to 9 to 51, with
    // its lines at 9 and 50, so buttons placed side by side overlap there.
    rect.InflateRect(1, 0);
    ::FillRect(dc->GetSafeHdc(), &rect, BrushOf(globalData.brBarFace));
    dc->Draw3dRect(rect, globalData.clrBarShadow, globalData.clrBarShadow);
    return text;
}

CSize CKTVisualManager::GetButtonExtraSize() { return CSize(0, 0); }
CSize CKTVisualManager::GetCaptionButtonExtraSize() { return CSize(0, 0); }

// Paints four nested rings from the shared colours. A preview kind of 1 or 2 replaces two of the
// colours with a mark; other kinds get the ordinary raised edge.
void CKTVisualManager::DrawMiniFrameBorder(CDC* dc, CWnd*, CRect rect, CSize borderSize, int previewKind)
{
    if (dc == nullptr) return;
    if (previewKind == 1 || previewKind == 2) {
        // COLORREF keeps red in the low byte, so 0x00007F is a dark red and 0x7F0000 a dark blue.
        const COLORREF mark = previewKind == 1 ? COLORREF(0x00007F) : COLORREF(0x7F0000);
        // The mark goes on the top and left of the outer ring and on the bottom and right of the
        // next one.
        dc->Draw3dRect(rect, mark, globalData.clrBarDkShadow);
        rect.DeflateRect(1, 1);
        dc->Draw3dRect(rect, globalData.clrBarHilite, mark);
    } else {
        dc->Draw3dRect(rect, globalData.clrBarFace, globalData.clrBarDkShadow);
        rect.DeflateRect(1, 1);
        dc->Draw3dRect(rect, globalData.clrBarHilite, globalData.clrBarShadow);
    }
    // The rectangle is already one pixel in, so for a border of 4 the inflation by -2 puts this
    // ring 3 pixels in and the last one 2 pixels in. With the first two at 0 and 1, the border is
    // covered.
    rect.InflateRect(2 - borderSize.cx, 2 - borderSize.cy);
    dc->Draw3dRect(rect, globalData.clrBarFace, globalData.clrBarFace);
    rect.InflateRect(1, 1);
    dc->Draw3dRect(rect, globalData.clrBarFace, globalData.clrBarFace);
}

void CKTVisualManager::FillHeaderBackground(CDC* dc, CRect rect, BOOL buttonFace, BOOL barMode)
{
    // The bar brush needs bar mode without the button face flag; the other combinations use the
    // button face.
    if (dc == nullptr) return;
    ::FillRect(dc->GetSafeHdc(), &rect, BrushOf(buttonFace || !barMode ? globalData.brBtnFace : globalData.brBarFace));
}

COLORREF CKTVisualManager::FillEditListBackground(CDC* dc, CWnd* list, CRect rect)
{
    if (dc != nullptr) {
        // The list takes the background of the dialog it lies in. GetParent needs a live window,
        // so otherwise null is passed on as the dialog.
        CWnd* parent = list != nullptr && list->GetSafeHwnd() != nullptr ? list->GetParent() : nullptr;
        ::FillRect(dc->GetSafeHdc(), &rect, BrushOf(GetDialogBackgroundBrush(parent)));
        dc->Draw3dRect(rect, globalData.clrBarShadow, globalData.clrBarShadow);
    }
    return globalData.clrBarText;
}

// Draws a minus in a box and adds the upright stroke for a collapsed item, making a plus. In a box
// from 0 to 9 the centre is 4 and the strokes run from 2 to 7, which is why odd sizes look
// centred.
void CKTVisualManager::DrawExpandBox(CDC* dc, CRect rect, BOOL expanded, COLORREF color)
{
    if (dc == nullptr) return;
    dc->Draw3dRect(rect, color, color);
    const CPoint centre = rect.CenterPoint();
    Line(dc, rect.left + 2, centre.y, rect.right - 2, centre.y, color);
    if (!expanded) Line(dc, centre.x, rect.top + 2, centre.x, rect.bottom - 2, color);
}

void CKTVisualManager::DrawGridExpandBox(CDC* dc, CRect rect, BOOL expanded, COLORREF color)
{
    DrawExpandBox(dc, rect, expanded, color);
}

void CKTVisualManager::DrawShowAllButton(CDC* dc, CRect rect)
{
    if (dc != nullptr) CMenuGlyphs::DrawCentered(dc, kGlyphShowAll, rect, CMenuGlyphs::kBlack);
}

// The padding has the size of one glyph, and DrawListBoxItemPin passes the same size when it
// draws.
void CKTVisualManager::GetListBoxItemPadding(CSize& size) { size = CMenuGlyphs::GlyphSize(); }

void CKTVisualManager::DrawListBoxItemPin(CDC* dc, CRect rect, BOOL pinned, BOOL hot, BOOL darkBackground)
{
    if (dc == nullptr) return;
    int variant = hot ? CMenuGlyphs::kBlack : CMenuGlyphs::kWhite;
    // On a dark background this overrides the choice above, so being hot makes no difference
    // there.
    if (darkBackground) variant = IsDarkTheme() ? CMenuGlyphs::kGray : CMenuGlyphs::kLightGray;
    CSize padding;
    GetListBoxItemPadding(padding);
    CMenuGlyphs::DrawCentered(dc, pinned ? kGlyphListPinned : kGlyphListPin, rect, variant, &padding);
}

// Buttons and selected tabs use the bar text colour, while an unselected ordinary tab takes the
// text colour of the dialog around it. A selected button in high contrast gets the highlight text
// colour.
COLORREF CKTVisualManager::GetTabCtrlTextColor(CWnd* tabCtrl, BOOL selected, BOOL buttonStyle)
{
    if (selected && buttonStyle && IsHighContrast()) return globalData.clrTextHilite;
    if (!selected && !buttonStyle) {
        CWnd* parent = tabCtrl != nullptr && tabCtrl->GetSafeHwnd() != nullptr ? tabCtrl->GetParent() : nullptr;
        return GetDialogTextColor(parent);
    }
    return globalData.clrBarText;
}

// The colour returned is a text colour: the call ends in GetTabCtrlTextColor, with a hot tab
// treated as selected.
COLORREF CKTVisualManager::GetTabCtrlTabColor(CWnd* tabCtrl, BOOL selected, BOOL hot, BOOL, BOOL)
{
    // Without a live window the style cannot be read, and the control counts as having ordinary
    // tabs.
    const BOOL buttons = tabCtrl != nullptr && tabCtrl->GetSafeHwnd() != nullptr && (tabCtrl->GetStyle() & TCS_BUTTONS) != 0;
    return GetTabCtrlTextColor(tabCtrl, selected || hot, buttons);
}

BOOL CKTVisualManager::FillDialogBackground(CDC* dc, CWnd* dialog, CRect rect)
{
    if (dc != nullptr) {
        const HBRUSH brush = BrushOf(GetDialogBackgroundBrush(dialog));
        ::FillRect(dc->GetSafeHdc(), &rect, brush != nullptr ? brush : static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH)));
    }
    return TRUE;
}

// Returns a brush and paints nothing. The handle is a stock object or belongs to globalData, so
// the caller must not delete it.
HBRUSH CKTVisualManager::FillMessageBoxBackground(CWnd* messageBox)
{
    if (IsHighContrast()) return BrushOf(globalData.brWindow);
    // This base look answers TRUE here, so the bar face brush below is reached when a derived look
    // answers FALSE.
    if (IsRibbonBackstageLight()) return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    (void)messageBox;
    return BrushOf(globalData.brBarFace);
}

BOOL CKTVisualManager::DrawIconOnGlass(CDC* dc, HICON icon, CRect rect)
{
    // FALSE tells the caller that no icon was drawn, so it can fall back to another way of
    // drawing.
    if (dc == nullptr || icon == nullptr) return FALSE;
    return globalData.DrawThemeIcon(hThemeWindow, dc, icon, rect);
}

int CKTVisualManager::GetTabHorzMargin(CWnd* tabs)
{
    return globalUtils.ScaleIntForWindow(2, tabs != nullptr ? tabs->GetSafeHwnd() : KTPaintingWindow());
}

// Both conditions are needed: highlighting switched on for the control, and a background colour
// set for this tab. A window that answers no tab queries has no highlighted tabs.
BOOL CKTVisualManager::IsTabHighlighted(CWnd* tabs, int tab)
{
    CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    return q != nullptr && q->IsTabHighlightOn() && q->GetTabBkColor(tab) != kNoColor;
}

COLORREF CKTVisualManager::GetTabAreaColor(CWnd*) { return kNoColor; }

// Fills the area and then draws one line, on the left or along the top, so that the fill cannot
// cover it. Brush and pen are optional and independent of each other.
void CKTVisualManager::DrawTabsAreaFrame(CDC* dc, CWnd*, CRect rect, CBrush* brush, CPen* pen, BOOL leftEdge)
{
    if (dc == nullptr) return;
    if (brush != nullptr) ::FillRect(dc->GetSafeHdc(), &rect, BrushOf(*brush));
    if (pen == nullptr) return;
    CPen* old = dc->SelectObject(pen);
    dc->MoveTo(rect.left, rect.top);
    // LineTo leaves out its end point, so running to rect.bottom ends on the last pixel inside the
    // rectangle.
    if (leftEdge) dc->LineTo(rect.left, rect.bottom);
    else dc->LineTo(rect.right, rect.top);
    dc->SelectObject(old);
}

UINT CKTVisualManager::GetExplorerBackImageId(BOOL flag) { return flag ? 17114 : 17110; }
// These are the ids for going back plus one: 17114 becomes 17115 and 17110 becomes 17111.
UINT CKTVisualManager::GetExplorerForwardImageId(BOOL flag) { return flag ? 17115 : 17111; }

int CKTVisualManager::GetExplorerNavButtonState(BOOL highlighted, BOOL /*pressed*/, BOOL disabled)
{
    // Highlighting counts for enabled buttons; a disabled one depends on whether the theme is
    // dark.
    if (!disabled) return highlighted ? 5 : 0;
    return IsDarkTheme() ? 4 : 1;
}

void CKTVisualManager::AdjustExplorerNavImages(CKTToolBarImages&, CKTToolBarImages&) {}

BOOL CKTVisualManager::IsToolbarInCaption() { return FALSE; }

BOOL CKTVisualManager::IsTasksPaneGroupShaded() { return m_bTasksPaneGroupShaded; }

// Tries the system theme first and draws the button by hand if there is no theme or the part
// cannot be drawn.
void CKTVisualManager::DrawScrollBarButton(CDC* dc, CWnd* scrollBar, CRect rect, BOOL horizontal, BOOL hot,
                                           BOOL pressed, BOOL first, BOOL disabled)
{
    if (dc == nullptr) return;
    CKTWinThemes* themes = GetThemesForWindow(scrollBar);
    // A mirrored window swaps left and right, so the first button of a horizontal bar needs the
    // other arrow. Vertical bars are not affected.
    if (horizontal && scrollBar != nullptr && scrollBar->GetSafeHwnd() != nullptr &&
        (scrollBar->GetExStyle() & WS_EX_LAYOUTRTL) != 0)
        first = !first;
    // The codes are 0 up, 1 down, 2 left and 3 right. They select both the theme state and the
    // glyph, so the order must fit both.
    const int direction = horizontal ? (first ? 2 : 3) : (first ? 0 : 1);
    if (themes->hThemeScrollBar != nullptr) {
        // The theme keeps four states per direction: normal, hot, pressed, disabled. A pressed
        // right arrow is 3 + 4 * 3 = 15. Disabled wins over pressed, and pressed over hot.
        const int base = disabled ? 4 : pressed ? 3 : hot ? 2 : 1;
        constexpr int kArrowPart = 1;
        if (DrawPart(themes, themes->hThemeScrollBar, dc, kArrowPart, base + 4 * direction, rect)) return;
    }
    const COLORREF fill = pressed ? globalData.clrBarShadow : globalData.clrBarFace;
    dc->FillSolidRect(rect, fill);
    const COLORREF frame = pressed || hot ? globalData.clrBarDkShadow : globalData.clrBarShadow;
    dc->Draw3dRect(rect, frame, frame);
    // Glyphs need more than 15 bits per pixel and alpha icons; otherwise a diagonal line takes the
    // arrow's place.
    if (globalData.nBitsPerPixel > 15 && globalData.bUseAlphaIcons) {
        static constexpr int kGlyphs[] = {24, 13, 21, 20};  // up, down, left, right
        const int variant = disabled ? CMenuGlyphs::kLightGray : CMenuGlyphs::VariantForBackground(fill, TRUE);
        CMenuGlyphs::DrawCentered(dc, kGlyphs[direction], rect, variant);
    } else {
        Line(dc, rect.left, rect.top, rect.right, rect.bottom, globalData.clrBarText);
    }
}

// Marks the selection with a filled rectangle, or with a triangle covering half of it. The flags
// right and top name the corner that holds the right angle.
void CKTVisualManager::DrawSliderSelectionMark(CDC* dc, CWnd* slider, CRect rect, BOOL right, BOOL top, BOOL bar)
{
    if (dc == nullptr) return;
    const auto* own = dynamic_cast<const CKTSliderCtrl*>(slider);
    // The look's mark colour applies without a slider or when the toolkit slider asks for it. A
    // slider of another class fails the cast and gets the button text colour.
    const bool lookColor = slider == nullptr || (own != nullptr && own->m_bLookMarkColor);
    const COLORREF color = lookColor ? m_clrSliderSelectionMark : globalData.clrBtnText;
    if (bar) {
        CKTDrawManager(*dc).PaintFrameRect(rect, color, color);
        return;
    }
    const LONG l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    POINT points[3];
    // For a rectangle from 0 to 8, top without right gives (0, 0), (0, 8), (8, 0). The lower
    // shapes reach one pixel further up and sideways: without right, (0, -1), (9, 8), (0, 8).
    if (top && !right) points[0] = {l, t}, points[1] = {l, b}, points[2] = {r, t};
    else if (top) points[0] = {l, t}, points[1] = {r, b}, points[2] = {r, t};
    else if (!right) points[0] = {l, t - 1}, points[1] = {r + 1, b}, points[2] = {l, b};
    else points[0] = {r, t - 1}, points[1] = {r, b}, points[2] = {l - 1, b};
    CBrush brush;
    brush.CreateSolidBrush(color);
    CBrush* oldBrush = dc->SelectObject(&brush);
    // Without a pen just the inside is filled, so the caller's pen cannot outline the triangle in
    // another colour.
    CGdiObject* oldPen = dc->SelectStockObject(NULL_PEN);
    dc->Polygon(points, 3);
    // The brush is a local object and has to be deselected before it is destroyed.
    dc->SelectObject(oldBrush);
    if (oldPen != nullptr) dc->SelectObject(static_cast<HGDIOBJ>(oldPen->GetSafeHandle()));
}

void CKTVisualManager::DrawProgressBarChunk(CDC* dc, CRect rect, COLORREF ownColor, BOOL toolkitColors, BOOL onGlass)
{
    if (dc == nullptr) return;
    COLORREF color = ownColor;
    // The bar's own colour comes first. Without one, the flag decides between the toolkit's
    // highlight colour and the one the system reports now.
    if (color == kNoColor) color = toolkitColors ? globalData.clrHilite : ::GetSysColor(COLOR_HIGHLIGHT);
    // Glass needs alpha in the pixels, which a plain GDI fill does not supply, so the draw manager
    // paints the chunk there.
    if (onGlass) CKTDrawManager(*dc).PaintFrameRect(rect, color, color);
    else dc->FillSolidRect(rect, color);
}

// Paints a control's border as rings from the outside in. FALSE means that nothing was painted:
// the look does not theme scroll bars, high contrast is on, or the window has no border to cover.
BOOL CKTVisualManager::DrawControlBorderNonClient(CWnd* window, COLORREF color, COLORREF inner)
{
    constexpr COLORREF kAutomatic = 0xFF000000;
    const bool vista = globalData.bIsWindowsVista || globalData.bIsWindows7 || globalData.bIsWindows8 ||
                       globalData.bIsWindows10;
    if (window == nullptr || window->GetSafeHwnd() == nullptr || !vista || IsHighContrast() ||
        !IsScrollBarThemed(window))
        return FALSE;
    const int rings = CKTGlobalUtils::GetWindowBorderKind(window->GetSafeHwnd());
    if (rings <= 0) return FALSE;
    // This device context covers the whole window, border included, with its origin at the
    // window's top left corner. The screen rectangle is therefore moved to zero: (300, 200) to
    // (500, 260) becomes (0, 0) to (200, 60).
    CWindowDC dc(window);
    CRect rect;
    window->GetWindowRect(&rect);
    rect.OffsetRect(-rect.left, -rect.top);
    // The empty test stops the loop on a window smaller than its border. The shrinking sits in the
    // loop header so that a skipped ring still moves the next one inwards.
    for (int ring = 0; ring < rings && !rect.IsRectEmpty(); ++ring, rect.DeflateRect(1, 1)) {
        COLORREF frame = ring == 0 ? (color == kAutomatic ? globalData.clrBarFace : color) : inner;
        // An automatic inner colour leaves the inner rings as they are, whereas an automatic outer
        // colour becomes the bar face.
        if (ring > 0 && inner == kAutomatic) continue;
        dc.Draw3dRect(rect, frame, frame);
    }
    return TRUE;
}

// Asks for the background behind the button itself, so the button needs a live window; the
// rectangle and states are ignored.
void CKTVisualManager::DrawPopupWindowButtonBackground(CDC* dc, CRect, CWnd*, CWnd* button, BOOL, BOOL)
{
    if (dc != nullptr && button != nullptr && button->GetSafeHwnd() != nullptr)
        globalData.DrawParentBackground(button->GetSafeHwnd(), dc);
}

// Fills the bar and then draws a one pixel line on the side away from the edge it is docked to. A
// floating bar has no such side and gets none.
void CKTVisualManager::DrawBarEdge(CDC* dc, CWnd* bar, CRect rect, BOOL drawEdge, int dockedSide)
{
    if (dc == nullptr) return;
    CRect fill = rect;
    if (bar != nullptr && bar->GetSafeHwnd() != nullptr) {
        // The fill starts at the left end of the virtual work area, so bars side by side can share
        // one background. With that area at 0 and the bar at screen position 100, workLeft.x is
        // -100, and std::min stretches the fill to the left.
        CPoint workLeft(globalData.rectVirtualWork.left, rect.top);
        bar->ScreenToClient(&workLeft);
        fill.left = std::min<LONG>(fill.left, workLeft.x);
    }
    // The fill has to come first, since the edge lies inside rect and would be painted over.
    FillBarBackground(dc, bar, rect, fill);
    const COLORREF dark = globalData.clrBarDkShadow, light = globalData.clrBarHilite;
    if (drawEdge) {
        switch (dockedSide) {
        case kDockedLeft: dc->FillSolidRect(rect.right - 1, rect.top, 1, rect.Height(), dark); break;
        case kDockedRight: dc->FillSolidRect(rect.left, rect.top, 1, rect.Height(), light); break;
        case kDockedTop: dc->FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1, dark); break;
        case kDockedBottom: dc->FillSolidRect(rect.left, rect.top, rect.Width(), 1, light); break;
        default: break;  // floating: no edge
        }
        return;
    }
    // Without the drawn edge, high contrast still gets a line so the bar stays separate from its
    // neighbour; here it is dark on whichever side it falls.
    if (!IsHighContrast()) return;
    const bool horizontal = dockedSide == kDockedTop || dockedSide == kDockedBottom;
    if (horizontal) {
        dc->FillSolidRect(rect.left, dockedSide == kDockedTop ? rect.bottom - 1 : rect.top, rect.Width(), 1, dark);
    } else if (dockedSide == kDockedLeft || dockedSide == kDockedRight) {
        dc->FillSolidRect(dockedSide == kDockedLeft ? rect.right - 1 : rect.left, rect.top, 1, rect.Height(), dark);
    }
}
