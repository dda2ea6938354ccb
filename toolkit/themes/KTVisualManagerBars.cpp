// The base look's bars, menus and captions: fills and 3-D frames in the bar colours.
#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CComboBox.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/afxwin/CWnd.h"
#include "platform/afxwin/WindowDc.h"

#include "platform/afxdlg/CDialog.h"
#include "platform/afxframe/CReBar.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/themes/KTBarLookQueries.h"
#include "toolkit/themes/KTCaptionBarLookQueries.h"
#include "toolkit/themes/KTLookWindowKinds.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

namespace {

// Paints the classic look with solid fills and one-pixel 3-D frames, taking the colours from
// globalData. Thicker borders are built by drawing a frame, shrinking the rect by a pixel and
// drawing the next one inside. Bars use the bar colours, while bars in dialogs switch to the
// button colours in the background fill and the gripper. A null dc draws nothing, but the methods
// that return a text colour still return it, so callers can ask for the colour alone. High
// contrast and glass are tested where they change the result.
constexpr int kBarGlyphArrowDown = 0, kBarGlyphArrowUp = 7;
constexpr int kGlyphSize = 9;  // the menu glyphs' cell at 96 DPI
// Bits of the style argument of DrawMenuSystemButton, which turns them into DrawFrameControl
// states.
constexpr UINT kStyleDisabled = 0x40000, kStylePressed = 0x20000;

void FillBarWith(CDC* dc, const CRect& rect, CBrush& brush)
{
    ::FillRect(dc->GetSafeHdc(), &rect, static_cast<HBRUSH>(brush.GetSafeHandle()));
}

void Shrink(CRect& rect) { rect.DeflateRect(1, 1); }

// A dialog-control bar, or a window placed in a dialog: drawn in the button-face colours.
bool IsInDialog(CWnd* bar)
{
    // The bar's own kind is tested first; a bar without a parent counts as not being in a dialog.
    if (KTIsDialogControlBar(bar)) return true;
    CWnd* parent = KTParentOf(bar);
    return parent != nullptr && parent->IsKindOf(RUNTIME_CLASS(CDialog));
}

bool IsWindowColoredMenu(CWnd* bar)
{
    const CKTBarLookQueries* queries = CKTBarLookQueries::Of(bar);
    // Both tests are needed: the class check limits this to popup menu bars, and a bar that offers
    // no queries keeps the normal bar face.
    return KTIsWindowOfClass(bar, "CKTPopupMenuBar") && queries != nullptr && queries->IsFilledWithWindowColor();
}

// A caption bar: the bar face when flat or in high contrast, else its own colour (the bar shadow for none).
void FillCaptionBarFace(CDC* dc, CWnd* bar, const CRect& fill, bool highContrast)
{
    const CKTCaptionBarLookQueries* queries = CKTCaptionBarLookQueries::Of(bar);
    // Missing queries count as not flat and without an own colour, so such a bar ends up in the
    // bar shadow colour.
    if (highContrast || (queries != nullptr && queries->IsFlatMode())) {
        FillBarWith(dc, fill, globalData.brBarFace);
        return;
    }
    const COLORREF own = queries != nullptr ? queries->GetBackgroundColor() : static_cast<COLORREF>(-1);
    dc->FillSolidRect(fill, own == static_cast<COLORREF>(-1) ? globalData.clrBarShadow : own);
}

int Scaled(int value) { return globalUtils.ScaleIntForWindow(value, KTPaintingWindow()); }

}  // namespace

// The first matching case wins. Glass, rebars and Outlook panes paint the whole client rect and
// ignore the fill rect; the later cases paint only the fill rect.
void CKTVisualManager::FillBarBackground(CDC* dc, CWnd* bar, CRect client, CRect fill)
{
    if (dc == nullptr) return;
    if (KTIsBarOnGlass(bar)) {
        // GDI writes black with a zero alpha byte, which the desktop compositor shows as clear
        // glass.
        dc->FillSolidRect(client, RGB(0, 0, 0));
        return;
    }
    auto isRebar = [](CWnd* window) { return window != nullptr && window->IsKindOf(RUNTIME_CLASS(CReBar)); };
    // A bar sitting in a rebar is treated like the rebar itself, so that its background matches
    // the band around it.
    if (isRebar(bar) || isRebar(KTParentOf(bar))) {
        FillThemedRebarBackground(dc, bar, client);
        return;
    }
    // In high contrast the pane falls through to the ordinary fills below.
    if (KTIsWindowOfClass(bar, "CKTOutlookBarPane") && !IsHighContrast()) {
        dc->FillSolidRect(client, globalData.clrBtnShadow);
        return;
    }
    // An empty fill rect stands for the whole client area; this has to be settled before the fills
    // below use it.
    if (fill.IsRectEmpty()) fill = client;
    if (KTIsWindowOfClass(bar, "CKTCaptionBar")) {
        FillCaptionBarFace(dc, bar, fill, IsHighContrast());
        return;
    }
    if (IsWindowColoredMenu(bar)) {
        FillBarWith(dc, fill, globalData.brWindow);
        return;
    }
    FillBarWith(dc, fill, IsInDialog(bar) ? globalData.brBtnFace : globalData.brBarFace);
}

void CKTVisualManager::DrawMenuBorder(CDC* dc, CWnd*, CRect rect)
{
    if (dc == nullptr) return;
    // Two nested frames make a raised border two pixels thick: light and dark shadow outside,
    // highlight and shadow inside.
    dc->Draw3dRect(rect, globalData.clrBarLight, globalData.clrBarDkShadow);
    Shrink(rect);
    dc->Draw3dRect(rect, globalData.clrBarHilite, globalData.clrBarShadow);
}

void CKTVisualManager::DrawPopupShadow(CDC* dc, CRect rect, int depth, int minBrightness, int maxBrightness,
                                       CBitmap* bottomCache, CBitmap* sideCache, BOOL rightToLeft)
{
    if (dc == nullptr) return;
    // The two cache bitmaps are handed straight on. The look itself adds only its shadow colour,
    // and the direction flag goes in reversed.
    CKTDrawManager draw(*dc);
    draw.PaintShadow(rect, depth, minBrightness, maxBrightness, bottomCache, sideCache, m_clrMenuShadow, !rightToLeft);
}

void CKTVisualManager::DrawBarGripper(CDC* dc, CRect rect, BOOL horizontal, CWnd* bar)
{
    if (dc == nullptr) return;
    const bool dialog = IsInDialog(bar);
    const COLORREF light = dialog ? globalData.clrBtnHilite : globalData.clrBarHilite;
    const COLORREF dark = dialog ? globalData.clrBtnShadow : globalData.clrBarShadow;
    // The 2000 look has a single bar with 3 pixels trimmed from each end; otherwise there are two
    // bars with 2 pixels trimmed.
    const bool twoBars = !m_bLook2000;
    const int bars = twoBars ? 2 : 1;
    if (horizontal) {
        rect.DeflateRect(0, twoBars ? 2 : 3);
        // With the centre at x = 10 the two bars cover 8 to 11 and 12 to 15. The right edge is a
        // placeholder that the loop sets.
        CRect line(rect.CenterPoint().x - (twoBars ? 2 : 1), rect.top, 0, rect.bottom);
        for (int i = 0; i < bars; ++i) {
            line.right = line.left + 3;
            dc->Draw3dRect(line, light, dark);
            // Draw3dRect gives the bottom row, its left corner included, the dark colour; this
            // pixel carries the light edge down to the end.
            if (twoBars) dc->SetPixel(line.left, line.bottom - 1, light);
            // Three pixels of bar and one of gap.
            line.OffsetRect(4, 0);
        }
    } else {
        rect.DeflateRect(twoBars ? 2 : 3, 0);
        if (twoBars) rect.top += 1;
        // The same layout turned by a quarter: the bars lie one above the other, and the loop sets
        // the bottom edge.
        CRect line(rect.left, rect.CenterPoint().y - (twoBars ? 2 : 1), rect.right, 0);
        for (int i = 0; i < bars; ++i) {
            line.bottom = line.top + 3;
            dc->Draw3dRect(line, light, dark);
            if (twoBars) dc->SetPixel(line.left, line.bottom - 1, light);
            line.OffsetRect(0, 4);
        }
    }
}

COLORREF CKTVisualManager::DrawMenuGroupCaption(CDC* dc, CRect rect)
{
    if (dc == nullptr) return globalData.clrBtnText;
    FillBarWith(dc, rect, globalData.brBtnFace);
    // Shadow at the top left and highlight at the bottom right make the caption look sunken.
    dc->Draw3dRect(rect, globalData.clrBtnShadow, globalData.clrBtnHilite);
    return globalData.clrBtnText;
}

COLORREF CKTVisualManager::FillDockingCaption(CDC* dc, CWnd*, BOOL active, CRect rect)
{
    if (dc != nullptr) dc->FillSolidRect(rect, active ? globalData.clrActiveCaption : globalData.clrInactiveCaption);
    // DrawDockingCaptionText sets no colour of its own, so the caller has to put this one into the
    // dc before the text is drawn.
    return active ? globalData.clrCaptionText : globalData.clrInactiveCaptionText;
}

void CKTVisualManager::DrawDockingCaptionText(CDC* dc, CWnd*, const CString& text, CRect rect)
{
    if (dc != nullptr) dc->DrawText(text, &rect, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
}

void CKTVisualManager::DrawMenuSystemButton(CDC* dc, CRect rect, UINT command, UINT style)
{
    UINT state = 0;
    switch (command) {
    case SC_MINIMIZE: state = DFCS_CAPTIONMIN; break;
    case SC_CLOSE: state = DFCS_CAPTIONCLOSE; break;
    case SC_RESTORE: state = DFCS_CAPTIONRESTORE; break;
    // Other commands, SC_MAXIMIZE among them, draw nothing.
    default: return;
    }
    // The two bits are independent, so a button can be drawn both greyed and pushed.
    if (style & kStyleDisabled) state |= DFCS_INACTIVE;
    if (style & kStylePressed) state |= DFCS_PUSHED;
    if (dc != nullptr) ::DrawFrameControl(dc->GetSafeHdc(), &rect, DFC_CAPTION, state);
}

void CKTVisualManager::DrawComboDropButton(CDC* dc, CRect rect, BOOL disabled, BOOL pressed, BOOL hot, CWnd*)
{
    if (dc == nullptr) return;
    // Saved here and put back at the end, so that drawing the arrow leaves the caller's text
    // colour unchanged.
    const COLORREF oldText = dc->GetTextColor();
    if (CKTDrawOnGlass::IsDrawOnGlass()) {
        CKTDrawManager draw(*dc);
        COLORREF frame = globalData.clrBarHilite;
        if (pressed) {
            // The arrow is drawn later in this same rect, so it moves down and right together with
            // the pressed frame.
            rect.OffsetRect(1, 1);
            frame = globalData.clrBarShadow;
        } else if (hot) {
            frame = globalData.clrBarShadow;
        }
        draw.PaintFrameRect(rect, globalData.clrBarFace, frame);
    } else {
        FillBarWith(dc, rect, globalData.brBarFace);
        dc->Draw3dRect(rect, globalData.clrBarHilite, globalData.clrBarHilite);
        // Pressed wins over hot. In high contrast an idle button gets the raised frame too, as if
        // it were hot.
        if (pressed) {
            rect.OffsetRect(1, 1);
            dc->Draw3dRect(rect, globalData.clrBarShadow, globalData.clrBarHilite);
        } else if (hot || IsHighContrast()) {
            dc->Draw3dRect(rect, globalData.clrBarHilite, globalData.clrBarShadow);
        }
    }
    DrawMenuGlyph(dc, rect, kBarGlyphArrowDown, disabled ? globalData.clrGrayText : globalData.clrBtnText);
    dc->SetTextColor(oldText);
}

void CKTVisualManager::DrawComboBoxBorder(CDC* dc, CRect rect, BOOL, BOOL hot, BOOL pressed)
{
    const bool onGlass = CKTDrawOnGlass::IsDrawOnGlass();
    // An idle box gets no border, except in high contrast and on glass, where one is drawn in any
    // state.
    if (dc == nullptr || !(hot || pressed || IsHighContrast() || onGlass)) return;
    if (m_bFlatLook) {
        Shrink(rect);
        dc->Draw3dRect(rect, globalData.clrBarDkShadow, globalData.clrBarDkShadow);
    } else if (onGlass) {
        CKTDrawManager draw(*dc);
        draw.PaintFrameRect(rect, COLORREF(-1), globalData.clrBarDkShadow);
    } else {
        dc->Draw3dRect(rect, globalData.clrBarShadow, globalData.clrBarHilite);
    }
}

void CKTVisualManager::DrawEditBoxBorder(CDC* dc, CRect rect, BOOL, BOOL sunken)
{
    if (dc == nullptr) return;
    // The sunken edge is two pixels thick, the plain frame one.
    if (sunken) ::DrawEdge(dc->GetSafeHdc(), &rect, EDGE_SUNKEN, BF_RECT);
    else dc->Draw3dRect(rect, globalData.clrBarShadow, globalData.clrBarShadow);
}

void CKTVisualManager::DrawMenuResizeBar(CDC* dc, CRect rect, int flags)
{
    if (dc == nullptr) return;
    dc->FillSolidRect(rect, globalData.clrInactiveCaption);
    DrawMenuResizeGripper(dc, rect, flags, globalData.clrInactiveCaptionText);
}

// Marks the part of a menu that resizes it. If the width resizes too, three marks form a triangle
// in the right-hand corner; otherwise a row of seven marks is centred in the bar. The work is done
// in square cells, with one small mark in the middle of each.
void CKTVisualManager::DrawMenuResizeGripper(CDC* dc, CRect rect, int flags, COLORREF color)
{
    constexpr int kWidthResizes = 1, kBarAtTop = 2;
    if (dc == nullptr) return;
    const int inset = Scaled(2);
    rect.DeflateRect(inset, inset);
    const int height = rect.Height();
    // The inset can use up a thin bar completely, and the cell sizes below are derived from the
    // height.
    if (height <= 0) return;
    // A mark is never taller than the room left, even when two scaled pixels would be more.
    const int mark = std::min(Scaled(2), height);
    CKTDrawManager draw(*dc);
    auto paintCell = [&](const CRect& cell) {
        const CRect square(CPoint(cell.CenterPoint().x - mark / 2, cell.CenterPoint().y - mark / 2), CSize(mark, mark));
        draw.PaintFrameRect(square, color, color);
    };
    if ((flags & kWidthResizes) == 0) {
        const int centre = rect.CenterPoint().x;
        for (int i = -3; i <= 3; ++i) {
            // With height 6 and centre 50 the cells start at 29, 35 and so on up to 65, which puts
            // the middle one at 47 to 53.
            const int left = centre + i * height - height / 2;
            paintCell(CRect(left, rect.top, left + height, rect.bottom));
        }
        return;
    }
    rect.left = rect.right - height;
    // Half the height, with odd heights rounded up: 5 and 6 both give 3.
    const int cell = static_cast<int>(height / 2.0 + 0.5);
    // The left cell of one row stays empty, so the triangle points to the outer corner: the upper
    // right with the bar at the top, the lower right otherwise.
    const int skipped = (flags & kBarAtTop) ? 1 : 0;
    for (int column = 0; column < 2; ++column) {
        for (int row = 0; row < 2; ++row) {
            if (column == 0 && row == skipped) continue;
            const CRect box(rect.left + column * cell, rect.top + row * cell, rect.left + (column + 1) * cell,
                            rect.top + (row + 1) * cell);
            paintCell(box);
        }
    }
}

void CKTVisualManager::DrawMenuScrollButton(CDC* dc, CRect rect, BOOL down, BOOL highlighted, BOOL, BOOL)
{
    if (dc == nullptr) return;
    CRect fill = rect;
    // The fill stops two rows short of the bottom, while the arrow and the highlight frame use the
    // full rect.
    fill.bottom -= 2;
    FillBarWith(dc, fill, globalData.brBarFace);
    DrawMenuGlyph(dc, rect, down ? kBarGlyphArrowDown : kBarGlyphArrowUp, globalData.clrBarText);
    if (highlighted) dc->Draw3dRect(rect, globalData.clrBarHilite, globalData.clrBarShadow);
}

void CKTVisualManager::DrawButtonBorder(CDC* dc, CRect rect, int state, BOOL outlookButton)
{
    constexpr int kPressed = 1, kHighlighted = 2;
    // States other than pressed and highlighted have no border, so callers may pass any state
    // without testing it first.
    if (dc == nullptr || (state != kPressed && state != kHighlighted)) return;
    if (IsHighContrast()) {
        dc->Draw3dRect(rect, globalData.clrBarDkShadow, globalData.clrBarDkShadow);
        return;
    }
    // Outlook buttons take the darker shadow for the dark side. On glass that colour makes the
    // whole frame, and pressed and highlighted look alike.
    const COLORREF dark = outlookButton ? globalData.clrBarDkShadow : globalData.clrBarShadow;
    if (CKTDrawOnGlass::IsDrawOnGlass()) {
        CKTDrawManager draw(*dc);
        draw.PaintFrameRect(rect, COLORREF(-1), dark);
    } else if (state == kPressed) {
        dc->Draw3dRect(rect, dark, globalData.clrBarHilite);
    } else {
        dc->Draw3dRect(rect, globalData.clrBarHilite, dark);
    }
}

void CKTVisualManager::DrawMenuItemSeparatorMark(CDC* dc, CRect rect, BOOL flag)
{
    if (dc == nullptr) return;
    // Two pixels wide and straddling the left edge, so the frame shrinks to a shadow column next
    // to a highlight column, an etched line.
    CRect mark(rect.left - 1, rect.top, rect.left + 1, rect.bottom);
    mark.DeflateRect(0, flag ? 1 : 4);
    dc->Draw3dRect(mark, globalData.clrBarShadow, globalData.clrBarHilite);
}

// The rect is the caller's own and comes back as the area inside the border: two pixels smaller on
// each side after a double frame, one after the single idle frame.
void CKTVisualManager::DrawOutlookScrollButtonBorder(CDC* dc, CRect& rect, BOOL hot, BOOL pressed)
{
    if (dc == nullptr) return;
    // Hot and pressed together look sunken. Just one of them, such as a held button the pointer
    // has left, gives the thick raised frame.
    if (hot && pressed) {
        dc->Draw3dRect(rect, globalData.clrBarDkShadow, globalData.clrBarFace);
        Shrink(rect);
        dc->Draw3dRect(rect, globalData.clrBarShadow, globalData.clrBarHilite);
    } else if (!hot && !pressed) {
        dc->Draw3dRect(rect, globalData.clrBarHilite, globalData.clrBarShadow);
    } else {
        dc->Draw3dRect(rect, globalData.clrBarFace, globalData.clrBarDkShadow);
        Shrink(rect);
        dc->Draw3dRect(rect, globalData.clrBarHilite, globalData.clrBarShadow);
    }
    Shrink(rect);
}

void CKTVisualManager::FillOutlookPageButton(CDC* dc, CRect rect)
{
    if (dc == nullptr) return;
    FillBarWith(dc, rect, globalData.brBarFace);
    dc->Draw3dRect(rect, globalData.clrBarHilite, globalData.clrBarShadow);
}

void CKTVisualManager::DrawOutlookPageButtonBorder(CDC* dc, CRect rect)
{
    if (dc != nullptr) dc->Draw3dRect(rect, globalData.clrBarShadow, globalData.clrBarShadow);
}

COLORREF CKTVisualManager::DrawOutlookCaptionButton(CDC* dc, CRect rect, BOOL, BOOL pressed, BOOL)
{
    if (dc != nullptr) {
        FillBarWith(dc, rect, globalData.brBarFace);
        if (pressed) dc->Draw3dRect(rect, globalData.clrBarShadow, globalData.clrBarHilite);
        else dc->Draw3dRect(rect, globalData.clrBarHilite, globalData.clrBarShadow);
    }
    return globalData.clrBarText;
}

// A fixed pixel count, not scaled for DPI as the menu margins are.
int CKTVisualManager::GetOutlookSplitterHeight() { return 8; }

void CKTVisualManager::DrawMiniFrameCaptionBorder(CDC* dc, CWnd*, CRect rect)
{
    if (dc == nullptr) return;
    // Three nested frames, three pixels in all: a raised edge of two, then a ring in the plain
    // face colour.
    dc->Draw3dRect(rect, globalData.clrBarFace, globalData.clrBarDkShadow);
    Shrink(rect);
    dc->Draw3dRect(rect, globalData.clrBarHilite, globalData.clrBarShadow);
    Shrink(rect);
    dc->Draw3dRect(rect, globalData.clrBarFace, globalData.clrBarFace);
}

void CKTVisualManager::DrawAutoHideButtonBorder(CDC* dc, CRect rect, CRect widths, CWnd* button)
{
    if (dc == nullptr) return;
    const COLORREF color = GetAutoHideButtonBorderColor(button);
    // FillSolidRect leaves its colour behind as the dc's background colour, so the old one is kept
    // and put back at the end.
    const COLORREF oldBack = dc->GetBkColor();
    // A width of zero leaves that side open. The strips overlap at the corners, which does no harm
    // in a single colour.
    if (widths.left > 0) dc->FillSolidRect(rect.left, rect.top, widths.left, rect.Height(), color);
    if (widths.top > 0) dc->FillSolidRect(rect.left, rect.top, rect.Width(), widths.top, color);
    if (widths.right > 0) dc->FillSolidRect(rect.right - widths.right, rect.top, widths.right, rect.Height(), color);
    if (widths.bottom > 0) dc->FillSolidRect(rect.left, rect.bottom - widths.bottom, rect.Width(), widths.bottom, color);
    dc->SetBkColor(oldBack);
}

void CKTVisualManager::DrawTasksPaneFocus(CDC* dc, CRect rect)
{
    // The focus rectangle is drawn by inversion, so a second call with the same rect removes it.
    if (dc != nullptr) dc->DrawFocusRect(rect);
}

void CKTVisualManager::FillAppBarBorder(CDC* dc, CWnd*, CRect rect, CRect widths)
{
    if (dc == nullptr) return;
    // Paints four strips along the inside of a rect with the given widths, each cut by "shorten"
    // pixels at both ends. The old brush goes back into the dc, so no shared globalData brush
    // stays selected.
    auto strips = [&](CBrush& brush, const CRect& outer, const CRect& width, int shorten) {
        CBrush* old = dc->SelectObject(&brush);
        dc->PatBlt(outer.left, outer.top + shorten, width.left, outer.Height() - 2 * shorten, PATCOPY);
        dc->PatBlt(outer.left + shorten, outer.top, outer.Width() - 2 * shorten, width.top, PATCOPY);
        dc->PatBlt(outer.right - width.right, outer.top + shorten, width.right, outer.Height() - 2 * shorten, PATCOPY);
        dc->PatBlt(outer.left + shorten, outer.bottom - width.bottom, outer.Width() - 2 * shorten, width.bottom, PATCOPY);
        dc->SelectObject(old);
    };
    strips(globalData.brBtnFace, rect, widths, 0);
    rect.DeflateRect(2, 2);
    // For a rect from 0,0 to 100,50 and widths of 4, the light left strip covers x 2 to 6 and y 3
    // to 47. Two pixels of button face stay visible outside it, and the light frame's corner
    // pixels stay in the face colour.
    strips(globalData.brLight, rect, widths, 1);
}

void CKTVisualManager::GetMenuItemMargins(CRect& margins)
{
    margins = CRect(Scaled(2), Scaled(1), 0, Scaled(2));
}

void CKTVisualManager::GetMenuImageAreaMargins(CRect& margins) { GetMenuItemMargins(margins); }

void CKTVisualManager::FillHighlightedMenuItem(CDC* dc, CKTToolbarMenuButton* button, CRect rect, COLORREF&)
{
    if (dc == nullptr) return;
    // A null button counts as enabled. The colour reference is left untouched; the text colour
    // comes from GetHighlightedMenuItemTextColor.
    FillMenuButtonInterior(dc, rect, button != nullptr && (button->GetStyle() & CKTToolbarButton::kDisabled) != 0);
}

COLORREF CKTVisualManager::GetHighlightedMenuItemTextColor(CKTToolbarMenuButton* button)
{
    const BOOL disabled = button != nullptr && (button->GetStyle() & CKTToolbarButton::kDisabled) != 0;
    return disabled ? globalData.clrGrayText : globalData.clrTextHilite;
}

int CKTVisualManager::GetShowAllButtonHeight(int)
{
    // Unscaled this is 2 * 3 + 9 = 15 pixels: the glyph cell with a margin above and below.
    return 2 * Scaled(3) + Scaled(kGlyphSize);
}

CSize CKTVisualManager::GetToolbarControlMargin(CWnd* /*window*/) { return CSize(0, 0); }
BOOL CKTVisualManager::PaintsControlColors() { return FALSE; }
BOOL CKTVisualManager::ShiftsPressedImage() { return TRUE; }
