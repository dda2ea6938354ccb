// The flat look's bars and popup menus: bar faces by kind of bar, striped
// grippers, thin separators, the popup menu's frame, joint and shadow, and
// the small parts of popup menus.
#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"

#include "platform/afxdlg/CDialog.h"
#include "platform/afxframe/CControlBar.h"
#include "platform/afxframe/CReBar.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/themes/KTLookWindowKinds.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTPopupMenuLookQueries.h"
#include "toolkit/themes/KTVisualManagerXP.h"
#include "toolkit/toolbars/KTColorBar.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"

namespace {

// Paints the flat look's control bars and popup menu parts straight into the device context it is
// handed, picking brushes and colours held by the manager. Bars are told apart by runtime class,
// and bars that sit in dialogs are mostly passed on to CKTVisualManager. A null device context
// draws nothing, though methods that return a colour or adjust a rect still do so. The menu frame
// comes first and the joints to a parent popup or button are painted over it, so that order
// matters. Stripes need CreateGripperBrushes to run first, and FillPattern gives them their
// colours at fill time.
constexpr int kGlyphArrowDown = 0, kGlyphArrowUp = 7, kGlyphArrowRight = 14;
constexpr int kGlyphSize = 9;       // the menu glyphs' cell at 96 DPI

// Scales for the window KTPaintingWindow reports, so results depend on which window is being
// painted.
int Scaled(int value) { return globalUtils.ScaleIntForWindow(value, KTPaintingWindow()); }


// Accepts null, so the result of KTParentOf can be passed in unchecked.
bool IsRebar(CWnd* window) { return window != nullptr && window->IsKindOf(RUNTIME_CLASS(CReBar)); }

// Fills the rect with a pattern brush whose set bits take back and clear bits text.
void FillPattern(CDC* dc, const CRect& rect, CBrush& brush, COLORREF text, COLORREF back)
{
    // A monochrome pattern brush carries no colours of its own. GDI takes them from the device
    // context when it fills, so both must be set before FillRect, and one brush can serve several
    // colour pairs.
    const COLORREF oldText = dc->SetTextColor(text);
    const COLORREF oldBack = dc->SetBkColor(back);
    ::FillRect(dc->GetSafeHdc(), &rect, static_cast<HBRUSH>(brush.GetSafeHandle()));
    // The context belongs to the caller; leaving these colours behind would tint the text drawn
    // next.
    dc->SetTextColor(oldText);
    dc->SetBkColor(oldBack);
}

}  // namespace

// The first matching test wins, so glass and rebar come before the class tests. Those two branches
// and the dialog colour bar paint the whole client rect; the others painted here use fill.
void CKTVisualManagerXP::FillBarBackground(CDC* dc, CWnd* bar, CRect client, CRect fill)
{
    if (dc == nullptr) return;
    // Black drawn by plain GDI has zero alpha, which the desktop composition shows as glass. A bar
    // colour here would appear as an opaque patch.
    if (KTIsBarOnGlass(bar)) {
        dc->FillSolidRect(client, RGB(0, 0, 0));
        return;
    }
    // A bar hosted in a rebar is painted like the rebar itself. The flat bar face is the fallback
    // for when the themed painter reports that it drew nothing.
    if (IsRebar(bar) || IsRebar(KTParentOf(bar))) {
        if (!FillThemedRebarBackground(dc, bar, client)) ::FillRect(dc->GetSafeHdc(), &client, globalData.brBarFace);
        return;
    }
    // An empty fill rect stands for the whole client area. This must precede the branches below,
    // which pass fill on.
    if (fill.IsRectEmpty()) fill = client;
    // A null bar goes to the base class here, so the branches after this one can rely on a real
    // window.
    if (bar == nullptr || KTIsWindowOfClass(bar, "CKTMenuBar") || KTIsWindowOfClass(bar, "CKTCalculator")) {
        CKTVisualManager::FillBarBackground(dc, bar, client, fill);
    } else if (KTIsWindowOfClass(bar, "CKTColorBar") && !KTIsDialogControlBar(bar)) {
        CWnd* parent = KTParentOf(bar);
        // The class test above goes by name and the cast by C++ type. If the cast gives null, the
        // bar is painted as a menu, not as a toolbar.
        const auto* colorBar = dynamic_cast<const CKTColorBar*>(bar);
        // Inside a dialog, a colour bar takes the dialog's own background, so that it doesn't
        // stand out as a separate panel.
        if (parent != nullptr && parent->IsKindOf(RUNTIME_CLASS(CDialog))) {
            ::FillRect(dc->GetSafeHdc(), &client, GetDialogBackgroundBrush(parent));
        } else {
            FillWith(dc, fill, colorBar != nullptr && colorBar->IsToolbarMode() ? m_brToolbarFace : m_brMenuFace);
        }
    } else if (KTIsWindowOfClass(bar, "CKTCalendarBar") || KTIsWindowOfClass(bar, "CKTPopupMenuBar")) {
        // The menu face goes down first and the gutter is painted over it. In the reverse order
        // the gutter would vanish.
        FillWith(dc, fill, m_brMenuFace);
        CRect column;
        bool fullHeight = false;
        if (KTPopupMenuGutter(bar, client, column, fullHeight)) FillWith(dc, column, m_brToolbarFace);
    } else if (KTIsWindowOfClass(bar, "CKTToolBar") && !KTIsWindowOfClass(bar, "CKTColorBar") &&
               !KTIsDialogControlBar(bar)) {
        FillWith(dc, fill, m_brToolbarFace);
    } else if (KTIsWindowOfClass(bar, "CKTAutoHideDockBar")) {
        FillWith(dc, fill, m_brTabArea);
    } else {
        // Bars with no branch of their own end here, and so do toolbars and colour bars that are
        // dialog control bars.
        CKTVisualManager::FillBarBackground(dc, bar, client, fill);
    }
}

// Docking bars get a striped strip with their caption on top, other bars a thin three-pixel strip
// along the middle. Dialog control bars are left to the base class.
void CKTVisualManagerXP::DrawBarGripper(CDC* dc, CRect rect, BOOL horizontal, CWnd* bar)
{
    if (dc == nullptr) return;
    if (KTIsDialogControlBar(bar)) {
        CKTVisualManager::DrawBarGripper(dc, rect, horizontal, bar);
        return;
    }
    // Must run before m_brStripesHorz and m_brStripesVert are used in either path below.
    CreateGripperBrushes();
    if (KTIsWindowOfClass(bar, "CKTDockingControlBar")) {
        rect.DeflateRect(4, 0);
        // The brush choice is the reverse of the one at the end of this method: a horizontal
        // docking gripper takes the vertical stripes.
        FillPattern(dc, rect, horizontal ? m_brStripesVert : m_brStripesHorz, m_clrBarGripper, globalData.clrBarFace);
        CString caption;
        bar->GetWindowText(caption);
        // Without a caption the plain stripes stay. Nothing has been selected into the context
        // yet, so there is nothing to restore; the same holds for the missing font data below.
        if (caption.IsEmpty()) return;
        // The text is drawn opaque, so the added spaces cut a small gap into the stripes before
        // and after the caption.
        const CString text = CString(" ") + caption + CString(" ");
        DAVI_GLOBAL_DATA_DPI* fonts = globalData.GetDpiDataForWindow(KTPaintingWindow());
        if (fonts == nullptr) return;
        CFont* oldFont = dc->SelectObject(horizontal ? &fonts->fontRegular : &fonts->fontVert);
        // Opaque mode paints the bar face behind the letters; in transparent mode the stripes
        // would run through them.
        const int oldMode = dc->SetBkMode(OPAQUE);
        const COLORREF oldText = dc->SetTextColor(globalData.clrBarText);
        const COLORREF oldBack = dc->SetBkColor(globalData.clrBarFace);
        // Measured after the font is selected, because the extent depends on the font in the
        // context.
        const int textHeight = dc->GetTextExtent(text).cy;
        CRect textRect = rect;
        if (horizontal) {
            // Centres the line: a strip 21 high with text 14 high moves it down by (21 - 14 - 1) /
            // 2 = 3.
            textRect.OffsetRect(0, (rect.Height() - textHeight - 1) / 2);
            dc->DrawText(text, &textRect, 0);
        } else {
            // The anchor is counted from the right edge: for a strip 22 wide and text 14 high, it
            // lies (22 - 14 + 1) / 2 = 4 to the left of it.
            textRect.left = rect.right - (rect.Width() - textHeight + 1) / 2;
            // The rect is left with no height, so the text shows only because DT_NOCLIP is passed
            // below.
            textRect.bottom = textRect.top;
            dc->DrawText(text, &textRect, DT_NOCLIP);
        }
        // The shared font and the caller's colours and mode are put back in reverse order, so that
        // later drawing isn't affected.
        dc->SetBkColor(oldBack);
        dc->SetTextColor(oldText);
        dc->SetBkMode(oldMode);
        dc->SelectObject(oldFont);
        return;
    }
    CRect strip = rect;
    if (horizontal) {
        // The right side of a rect is exclusive, so centre - 1 to centre + 2 is three pixels. For
        // a rect 8 wide and 24 high at the origin, the centre is 4 and the strip covers x 3 to 5
        // and, after the trim, y 5 to 18.
        const int centre = rect.CenterPoint().x;
        strip.left = centre - 1;
        strip.right = centre + 2;
        strip.DeflateRect(0, 5);
    } else {
        const int centre = rect.CenterPoint().y;
        strip.top = centre - 1;
        strip.bottom = centre + 2;
        strip.DeflateRect(5, 0);
    }
    // The gaps between the stripes must match the face behind them. Menu bars are filled by the
    // base class and take the bar face here, while the others take the toolbar face.
    const COLORREF back = KTIsWindowOfClass(bar, "CKTMenuBar") ? globalData.clrBarFace : m_clrToolbarFace;
    FillPattern(dc, strip, horizontal ? m_brStripesHorz : m_brStripesVert, m_clrBarGripper, back);
}

// The flag gives the bar's direction, not the line's: a horizontal bar gets a vertical line, and a
// vertical bar or a menu a horizontal one.
void CKTVisualManagerXP::DrawSeparator(CDC* dc, CWnd* bar, CRect rect, BOOL horizontal)
{
    if (dc == nullptr) return;
    if (KTIsDialogControlBar(bar)) {
        CKTVisualManager::DrawSeparator(dc, bar, rect, horizontal);
        return;
    }
    CPoint from, to;
    // For a rect 6 wide and 22 high at the origin, the line runs from (3, 0) to (3, 21).
    if (horizontal) {
        from = CPoint((rect.left + rect.right) / 2, rect.top);
        to = CPoint(from.x, rect.bottom - 1);
    } else {
        from = CPoint(rect.left, (rect.top + rect.bottom) / 2);
        to = CPoint(rect.right, from.y);
        if (KTIsWindowOfClass(bar, "CKTPopupMenuBar")) {
            const auto* menuBar = dynamic_cast<const CKTPopupMenuBar*>(bar);
            // A menu separator starts after the image column. If the cast failed, the bar is
            // treated as having a gutter.
            if (menuBar == nullptr || menuBar->HasGutter())
                from.x = rect.left + KTMenuImageWidth() + GetSeparatorWidth() + 1;
            // A bar that is not a window yet has no client edge to keep off.
            CRect client;
            if (bar->GetSafeHwnd() != nullptr) bar->GetClientRect(&client);
            // An item ending less than 50 pixels from the client edge has its line run to 5 pixels
            // before that edge. With a client width of 200, an item ending at 180 gives 195, while
            // one ending at 140 keeps 140.
            if (bar->GetSafeHwnd() != nullptr && client.right - rect.right < 50) to.x = client.right - 5;
            // A menu whose items show a check box column before the image column.
            const auto* popup = dynamic_cast<const CKTPopupMenu*>(KTParentOf(bar));
            // Replaces the start set above, even for a bar without a gutter. With images 20 wide
            // and separators 3 wide, the line starts at 40 + 9 + 2 = 51 instead of 24.
            if (popup != nullptr && popup->GetImageColumnMode() == CKTPopupMenu::kImageColumnDouble)
                from.x = rect.left + 2 * KTMenuImageWidth() + 3 * GetSeparatorWidth() + 2;
            // COLORREF(-1) means the look has no light separator colour; the line then falls
            // through to the common pen below.
            if (m_clrSeparatorLight != COLORREF(-1)) {
                CPen light(PS_SOLID, 1, m_clrSeparatorLight);
                CPen* old = dc->SelectObject(&light);
                dc->MoveTo(from);
                dc->LineTo(to);
                // The pen is a local object and has to leave the context before its destructor
                // deletes it.
                dc->SelectObject(old);
                return;
            }
        }
    }
    KTDrawLine(dc, from, to, m_penSeparator, m_clrSeparator);
}

void CKTVisualManagerXP::FillAppBarBorder(CDC* dc, CWnd*, CRect rect, CRect widths)
{
    if (dc == nullptr) return;
    // Paints the four sides of a frame with one brush. A shorten of 1 trims both ends of each
    // strip, which leaves the four corner pixels untouched and makes the frame look slightly
    // rounded.
    auto strips = [&](CBrush& brush, const CRect& outer, int shorten) {
        CBrush* old = dc->SelectObject(&brush);
        dc->PatBlt(outer.left, outer.top + shorten, widths.left, outer.Height() - 2 * shorten, PATCOPY);
        dc->PatBlt(outer.left + shorten, outer.top, outer.Width() - 2 * shorten, widths.top, PATCOPY);
        dc->PatBlt(outer.right - widths.right, outer.top + shorten, widths.right, outer.Height() - 2 * shorten, PATCOPY);
        dc->PatBlt(outer.left + shorten, outer.bottom - widths.bottom, outer.Width() - 2 * shorten, widths.bottom,
                   PATCOPY);
        dc->SelectObject(old);
    };
    strips(m_brFloatingFrame, rect, 0);
    rect.DeflateRect(2, 2);
    widths.DeflateRect(2, 2);
    // A dark theme uses the bar face for the inner frame instead of the light brush.
    strips(IsDarkTheme() ? globalData.brBarFace : globalData.brLight, rect, 1);
}

// ---- popup menus ----

void CKTVisualManagerXP::DrawMenuBorder(CDC* dc, CWnd* menu, CRect rect)
{
    if (dc == nullptr) return;
    // The button joint has to cover the outermost line, so the rect is kept from before it is
    // deflated.
    const CRect outer = rect;
    dc->Draw3dRect(rect, m_clrMenuBorder, m_clrMenuBorder);
    rect.DeflateRect(1, 1);
    dc->Draw3dRect(rect, m_clrMenuFace, m_clrMenuFace);
    // Carries the gutter's colour over the inner frame line at the left. The x values are fixed,
    // so this relies on the menu starting at the origin of the context.
    FillWith(dc, CRect(1, 1, 2, rect.bottom), m_brToolbarFace);
    // May be null, in which case the menu gets a plain frame with no joints.
    const CKTPopupMenuLookQueries* queries = CKTPopupMenuLookQueries::Of(menu);
    CRect window, parentWindow, firstItem;
    if (queries != nullptr && queries->GetCustomizeParent(window, parentWindow, firstItem)) {
        // Open toward the customisation popup's item the menu came from.
        const int side = window.left < parentWindow.left ? rect.right : rect.left;
        // Two pixels wide, to cover both the border and the inner line. For an outer width of 120,
        // the deflated right side is 119 and the joint covers x 118 and 119. It runs beside the
        // first item from the top, or from the bottom if the menu starts above its parent.
        CRect joint(side - 1, rect.top, side + 1, firstItem.bottom);
        if (window.top < parentWindow.top) joint = CRect(side - 1, rect.bottom - firstItem.Height(), side + 1, rect.bottom);
        if (!joint.IsRectEmpty()) FillWith(dc, joint, m_brToolbarFace);
    }
    CRect button;
    int direction = 0;
    // A torn-off menu floats free of its button, so it gets no joint.
    if (queries != nullptr && !queries->IsTornOff() && queries->GetJoinedButton(button, direction)) {
        DrawMenuButtonJoint(dc, outer, button, direction);
    }
}

void CKTVisualManagerXP::DrawMenuButtonJoint(CDC* dc, CRect menu, CRect button, int direction)
{
    // High contrast keeps the full border, since the joint would erase part of an outline the user
    // depends on.
    if (dc == nullptr || !m_bConnectMenuToButton || IsHighContrast()) return;
    CRect line;
    int span = 0, extent = 0;
    switch (direction) {
    // The directions select the menu's top, bottom, left and right edge in turn. The line stays
    // one pixel inside the button at both ends, so the button's side borders remain.
    case 1: line = CRect(button.left + 1, menu.top, button.right - 1, menu.top + 1); break;
    case 2: line = CRect(button.left + 1, menu.bottom - 1, button.right - 1, menu.bottom); break;
    case 3: line = CRect(menu.left, button.top + 1, menu.left + 1, button.bottom - 1); break;
    case 4: line = CRect(menu.right - 1, button.top + 1, menu.right, button.bottom - 1); break;
    default: return;
    }
    if (direction <= 2) {
        span = line.Width();
        extent = menu.Width();
    } else {
        span = line.Height();
        extent = menu.Height();
    }
    // A menu clearly smaller than the joint gets none: for a span of 60, a menu 57 wide is skipped
    // and one 58 wide is joined.
    if (extent < span - 2) return;
    // Menu and button may only touch, which would make their intersection empty. If the button's
    // bottom and the menu's top are both 30, growing the button to 31 keeps the one-pixel line at
    // 30. A button further away still gives an empty line and no joint.
    CRect grownMenu = menu, grownButton = button;
    grownMenu.InflateRect(1, 1);
    grownButton.InflateRect(1, 1);
    line.IntersectRect(line, grownMenu);
    line.IntersectRect(line, grownButton);
    if (!line.IsRectEmpty()) FillWith(dc, line, m_brMenuConnector);
}

// The two cache bitmaps are optional; DrawPopupShadowExcluding passes null for both. The
// right-to-left flag is inverted for PaintShadow.
void CKTVisualManagerXP::DrawPopupShadow(CDC* dc, CRect rect, int depth, int minBrightness, int maxBrightness,
                                         CBitmap* bottomCache, CBitmap* sideCache, BOOL rightToLeft)
{
    if (dc == nullptr) return;
    CKTDrawManager draw(*dc);
    draw.PaintShadow(rect, depth, minBrightness, maxBrightness, bottomCache, sideCache, m_clrMenuShadow, !rightToLeft);
}

// Builds the shadow in a memory bitmap so that the excluded part keeps what is on the target, and
// so that the result appears in one copy.
void CKTVisualManagerXP::DrawPopupShadowExcluding(CDC* dc, CRect rect, CRect excluded, int depth, int minBrightness,
                                                  int maxBrightness, BOOL rightToLeft)
{
    if (dc == nullptr) return;
    if (excluded.IsRectEmpty()) {
        DrawPopupShadow(dc, rect, depth, minBrightness, maxBrightness, nullptr, nullptr, rightToLeft);
        return;
    }
    // The shadow reaches depth pixels past the right and bottom, and past the left too for
    // right-to-left. A rect from x 100 to 300 with depth 5 gives 100 to 305, or 95 to 305.
    const CRect area(rect.left - (rightToLeft ? depth : 0), rect.top, rect.right + depth, rect.bottom + depth);
    CDC memory;
    // If either the memory context or the bitmap can't be created, the shadow is skipped and the
    // target stays as it was.
    if (!memory.CreateCompatibleDC(dc)) return;
    CBitmap bitmap;
    // Made from the target context: a new memory context holds a monochrome bitmap, and one
    // compatible with it would lose the colours.
    if (!bitmap.CreateCompatibleBitmap(dc, area.Width(), area.Height())) return;
    CBitmap* old = memory.SelectObject(&bitmap);
    memory.BitBlt(0, 0, area.Width(), area.Height(), dc, area.left, area.top, SRCCOPY);
    // The bitmap starts at (0, 0), so target coordinates are shifted by the corner of the area.
    CRect local = rect;
    local.OffsetRect(-area.left, -area.top);
    {
        CKTDrawManager draw(memory);
        draw.PaintShadow(local, depth, minBrightness, maxBrightness, nullptr, nullptr, m_clrMenuShadow, !rightToLeft);
    }
    // The target hasn't been changed yet, so copying from it puts the original pixels back over
    // the shadow. This must happen before the final copy.
    memory.BitBlt(excluded.left - area.left, excluded.top - area.top, excluded.Width(), excluded.Height(), dc,
                  excluded.left, excluded.top, SRCCOPY);
    dc->BitBlt(area.left, area.top, area.Width(), area.Height(), &memory, 0, 0, SRCCOPY);
    // A bitmap can't be deleted while it is selected, and this one is destroyed before the memory
    // context.
    memory.SelectObject(old);
}

// The text colour is returned for a null context as well.
COLORREF CKTVisualManagerXP::DrawMenuGroupCaption(CDC* dc, CRect rect)
{
    if (dc != nullptr) {
        FillWith(dc, rect, m_brToolbarFace);
        // A box two pixels high has room for just its shadow and highlight edges, which together
        // look like an engraved line.
        const CRect line(rect.left, rect.bottom - 2, rect.right, rect.bottom);
        dc->Draw3dRect(line, globalData.clrBarShadow, globalData.clrBarHilite);
    }
    return globalData.clrBarText;
}

void CKTVisualManagerXP::DrawTearOffCaption(CDC* dc, CRect rect, BOOL hot)
{
    if (dc == nullptr) return;
    ::FillRect(dc->GetSafeHdc(), &rect, static_cast<HBRUSH>(m_brMenuFace.GetSafeHandle()));
    const int pixel = Scaled(1);
    rect.DeflateRect(pixel, pixel);
    FillWith(dc, rect, hot ? m_brHighlight : m_brToolbarFace);
    const int width = std::max(20, 2 * KTMenuImageWidth());
    // Centred on the rect: a width of 40 around centre 50 gives 30 to 70.
    CRect strip(rect.CenterPoint().x - width / 2, rect.top, rect.CenterPoint().x - width / 2 + width, rect.bottom);
    strip.DeflateRect(0, pixel);
    strip.bottom -= 1;
    // Leaves room for the frame that a hot caption gets at the end.
    if (hot) strip.DeflateRect(0, 1);
    CreateGripperBrushes();
    // The gap colour matches the fill chosen above in both states, so just the stripes stand out.
    FillPattern(dc, strip, m_brStripesHorz, hot ? globalData.clrBarDkShadow : globalData.clrBarShadow,
                hot ? m_clrHighlight : m_clrToolbarFace);
    if (hot) dc->Draw3dRect(rect, globalData.clrBarDkShadow, globalData.clrBarDkShadow);
}

void CKTVisualManagerXP::DrawMenuResizeBar(CDC* dc, CRect rect, int flags)
{
    if (dc == nullptr) return;
    FillWith(dc, rect, m_brToolbarFace);
    DrawMenuResizeGripper(dc, rect, flags, m_clrSeparator);
    // Drawn last, so the frame stays whole where the gripper reaches the edge.
    dc->Draw3dRect(rect, m_clrMenuFace, m_clrMenuFace);
}

void CKTVisualManagerXP::DrawMenuScrollButton(CDC* dc, CRect rect, BOOL down, BOOL highlighted, BOOL, BOOL)
{
    if (dc == nullptr) return;
    // Extends the button over the pixel row above it.
    rect.top -= 1;
    ::FillRect(dc->GetSafeHdc(), &rect, globalData.brBarFace);
    DrawMenuGlyph(dc, rect, down ? kGlyphArrowDown : kGlyphArrowUp, KTGlyphColorFor(globalData.clrBarFace));
    // Highlighting adds just an outline; the face and the arrow are the same in both states.
    if (!highlighted) return;
    CRect frame = rect;
    frame.DeflateRect(1, 1);
    CPen pen(PS_SOLID, 1, globalData.clrBarShadow);
    CPen* oldPen = dc->SelectObject(&pen);
    // The null brush keeps RoundRect from painting over the arrow.
    CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
    dc->RoundRect(frame.left, frame.top, frame.right, frame.bottom, 2, 2);
    dc->SelectObject(oldPen);
    if (oldBrush != nullptr) dc->SelectObject(oldBrush->GetSafeHandle());
}

// The rect is also a result: the caller gets the column's bounds back even with a null context.
// With left 3, images 20 wide and separators 3 wide, it runs from 2 to 2 + 20 + 6 + 2 = 30.
void CKTVisualManagerXP::FillMenuImageColumn(CDC* dc, CRect& rect)
{
    rect.left -= 1;
    rect.right = rect.left + KTMenuImageWidth() + 2 * GetSeparatorWidth() + 2;
    if (dc != nullptr) FillWith(dc, rect, m_brToolbarFaceDark);
}

void CKTVisualManagerXP::DrawCustomizeMenuArrow(CDC* dc, CRect rect, BOOL)
{
    if (dc == nullptr) return;
    const int glyph = Scaled(kGlyphSize);
    const CRect cell(rect.right - glyph, rect.top, rect.right, rect.bottom);
    DrawMenuGlyph(dc, cell, kGlyphArrowRight, KTGlyphColorFor(m_clrHighlight));
    // All three channels must reach 128 to count as light, so (200, 200, 100) counts as dark and
    // gets a white line.
    const bool light = GetRValue(m_clrHighlight) >= 128 && GetGValue(m_clrHighlight) >= 128 &&
                       GetBValue(m_clrHighlight) >= 128;
    CPen pen(PS_SOLID, 1, light ? RGB(0, 0, 0) : RGB(255, 255, 255));
    CPen* old = dc->SelectObject(&pen);
    // The divider sits just left of the arrow cell. LineTo leaves out its end point, so two pixels
    // stay free at the top and at the bottom.
    dc->MoveTo(cell.left - 1, rect.top + 2);
    dc->LineTo(cell.left - 1, rect.bottom - 2);
    dc->SelectObject(old);
}

void CKTVisualManagerXP::DrawMenuButtonFrame(CDC* dc, CWnd* button, CRect rect)
{
    if (dc == nullptr) return;
    if (IsBasicColorMode()) {
        CKTVisualManager::DrawMenuButtonFrame(dc, button, rect);
        return;
    }
    // The pen is a member shared with other drawing, so it must be taken out of the context again
    // afterwards.
    CPen* old = dc->SelectObject(&m_penSeparator);
    dc->MoveTo(rect.left, rect.top);
    dc->LineTo(rect.left, rect.bottom);
    dc->SelectObject(old);
}

// Shrinks the caller's rect by the borders it paints, so the caller can go on with what is left. A
// bar without border bits keeps its rect.
void CKTVisualManagerXP::DrawBarBorder(CDC* dc, CWnd* bar, CRect& rect)
{
    // The same bits as the CBRS_BORDER_ styles of MFC control bars.
    constexpr DWORD kBorderLeft = 0x100, kBorderTop = 0x200, kBorderRight = 0x400, kBorderBottom = 0x800;
    DWORD style = 0;
    if (dc == nullptr) return;
    if (KTIsDialogControlBar(bar)) {
        CKTVisualManager::DrawBarBorder(dc, bar, rect);
        return;
    }
    if (!KTBarStyleOf(bar, style)) return;
    if ((style & (kBorderLeft | kBorderTop | kBorderRight | kBorderBottom)) == 0) return;
    // A bar on glass keeps its borders black, as its face.
    const COLORREF face = KTIsBarOnGlass(bar) ? RGB(0, 0, 0) : globalData.clrBarFace;
    // FillSolidRect changes the context's background colour, so the old one is saved here and put
    // back after the strips.
    const COLORREF oldBack = dc->GetBkColor();
    if (style & kBorderLeft) dc->FillSolidRect(rect.left, rect.top, 1, rect.Height() - 1, face);
    if (style & kBorderTop) dc->FillSolidRect(rect.left, rect.top, rect.Width() - 1, 1, face);
    if (style & kBorderRight) dc->FillSolidRect(rect.right - 1, rect.top, 1, rect.Height(), face);
    if (style & kBorderBottom) dc->FillSolidRect(rect.left, rect.bottom - 1, rect.Width() - 1, 1, face);
    dc->SetBkColor(oldBack);
    // Shrinking waits until the strips are painted, because they are measured from the full rect.
    // With top and bottom borders, (0, 0, 100, 30) becomes (0, 1, 100, 29).
    if (style & kBorderLeft) rect.left++;
    if (style & kBorderTop) rect.top++;
    if (style & kBorderRight) rect.right--;
    if (style & kBorderBottom) rect.bottom--;
}
