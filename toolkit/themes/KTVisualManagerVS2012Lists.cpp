// The 2012 studio look's headers, list boxes, edit lists, customisation
// lists, list and tree items, shell lists and the property list's colours.
#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"

#include <cmath>

#include "toolkit/controls/KTHeaderCtrl.h"
#include "toolkit/controls/KTPropertyListCtrl.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/graphics/svg/KTSVGImage.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace {

// These are glyph indexes for CMenuGlyphs::DrawCentered. DrawHeaderSortArrow takes 13 for a
// descending sort and 24 for an ascending one.
constexpr int kHeaderSortUpGlyph = 24;
constexpr int kHeaderSortDownGlyph = 13;

void Vs12ListFrame(CDC* dc, CRect rect, COLORREF color) { dc->Draw3dRect(rect, color, color); }

// The handle is checked before the comparison because ::GetFocus returns null when no window of
// this thread has the focus. Without the check, an object with no window would compare null with
// null and count as focused.
bool Vs12HasFocus(CWnd* window)
{
    return window != nullptr && window->GetSafeHwnd() != nullptr && ::GetFocus() == window->GetSafeHwnd();
}

}  // namespace

// A null header answers true, so a caller with no control at hand still gets this look. A header
// that is not a CKTHeaderCtrl answers false, as does one whose own visual manager style is off,
// and the callers then hand over to a base class.
bool CKTVisualManagerVS2012::HeaderUsesLook(CWnd* header)
{
    if (header == nullptr) return true;
    const CKTHeaderCtrl* own = dynamic_cast<const CKTHeaderCtrl*>(header);
    return own != nullptr && own->IsVisualManagerStyle();
}

COLORREF CKTVisualManagerVS2012::GetHeaderItemTextColor(CWnd* header, BOOL pressed, BOOL hot)
{
    if (!IsNormalColorMode() || !HeaderUsesLook(header))
        return CKTVisualManagerVS2010::GetHeaderItemTextColor(header, pressed, hot);
    // Only the pressed state changes the colour here; the hot state matters just to the base class
    // call above.
    return pressed ? m_clrHighlightText : globalData.clrBarText;
}

void CKTVisualManagerVS2012::DrawHeaderItem(CWnd* header, CDC* dc, CRect& rect, BOOL pressed, BOOL hot,
                                            BOOL buttonColors)
{
    // The fallback calls the 2003 look directly, while the text colour above falls back to the
    // 2010 look. A change to one fallback does not carry over to the other.
    if (dc == nullptr || !IsNormalColorMode() || !HeaderUsesLook(header)) {
        CKTVisualManager2003::DrawHeaderItem(header, dc, rect, pressed, hot, buttonColors);
        return;
    }
    // Pressed is tested before hot, so an item that is both gets the pressed brush. The frame
    // follows the fill because the fill covers the whole rectangle, edges included.
    ktlook::FillWithBrush(dc, rect, pressed ? m_brHighlightPressed : hot ? m_brHighlight : m_brDialogBkgnd);
    Vs12ListFrame(dc, rect, globalData.clrBarShadow);
}

void CKTVisualManagerVS2012::DrawHeaderSortArrow(CWnd* header, CDC* dc, CRect rect, BOOL descending)
{
    if (dc == nullptr || !IsNormalColorMode() || !HeaderUsesLook(header)) {
        CKTVisualManager2003::DrawHeaderSortArrow(header, dc, rect, descending);
        return;
    }
    CMenuGlyphs::DrawCentered(dc, descending ? kHeaderSortDownGlyph : kHeaderSortUpGlyph, rect, CMenuGlyphs::kBlack);
}

COLORREF CKTVisualManagerVS2012::FillListBoxBackground(CDC* dc, CWnd* listBox, CRect rect)
{
    if (dc == nullptr || !IsNormalColorMode()) return CKTVisualManagerVS2010::FillListBoxBackground(dc, listBox, rect);
    ktlook::FillWithBrush(dc, rect, m_brControlBkgnd);
    return globalData.clrBarText;
}

// Paints the item's background and returns the text colour, or ktlook::kNoColor where this look
// chooses none. Only an enabled, selected item gets a text colour from here. The blue variant is
// left wholly to the XP look.
COLORREF CKTVisualManagerVS2012::DrawListBoxItem(CDC* dc, CWnd* listBox, CRect rect, BOOL itemEnabled, BOOL focused,
                                                 BOOL selected)
{
    if (dc == nullptr || !IsNormalColorMode() || IsBlue())
        return CKTVisualManagerXP::DrawListBoxItem(dc, listBox, rect, itemEnabled, focused, selected);
    if (!itemEnabled) {
        if (focused || selected) {
            // FillSolidRect leaves its colour behind as the DC's background colour, so the old one
            // is saved and put back. Text the list draws later would otherwise pick up the bar
            // face behind it.
            const COLORREF old = dc->GetBkColor();
            dc->FillSolidRect(rect, globalData.clrBarFace);
            dc->SetBkColor(old);
            Vs12ListFrame(dc, rect, m_clrHighlight);
        }
        // A disabled item returns here whether or not it was painted, so it can't reach the accent
        // fill below even when selected.
        return ktlook::kNoColor;
    }
    // Selection is tested before focus: an item with both gets the accent and its matching text,
    // not the highlight.
    if (selected) {
        ktlook::FillWithBrush(dc, rect, m_brAccent);
        return TextOnAccent();
    }
    // An enabled item with neither state is not painted at all, so whatever background the list
    // has already drawn stays visible.
    if (focused) ktlook::FillWithBrush(dc, rect, m_brHighlight);
    return ktlook::kNoColor;
}

COLORREF CKTVisualManagerVS2012::FillEditListBackground(CDC* dc, CWnd* list, CRect rect)
{
    // The blue variant goes to the base class here, although FillListBoxBackground handles blue
    // itself.
    if (dc == nullptr || !IsNormalColorMode() || IsBlue())
        return CKTVisualManagerVS2010::FillEditListBackground(dc, list, rect);
    ktlook::FillWithBrush(dc, rect, m_brControlBkgnd);
    Vs12ListFrame(dc, rect, m_clrSeparatorDark);
    return globalData.clrBarText;
}

CBrush& CKTVisualManagerVS2012::GetListBackgroundBrush(CWnd* list)
{
    // The reference is to the manager's own member brush, so callers may select it but must not
    // delete it.
    if (!IsNormalColorMode()) return CKTVisualManagerVS2010::GetListBackgroundBrush(list);
    return m_brControlBkgnd;
}

COLORREF CKTVisualManagerVS2012::GetListSortColor(CWnd* list)
{
    // Only the dark variant has its own sort colour; the other variants share the 2010 look's
    // answer.
    if (IsNormalColorMode() && IsDark()) return globalData.clrBarLight;
    return CKTVisualManagerVS2010::GetListSortColor(list);
}

// The themed list control paints a selected item on the first answer with
// the second as its text.
COLORREF CKTVisualManagerVS2012::GetShellItemTextColor(CWnd* list)
{
    // Given the swapped use described above, this is the fill of a selected item: the accent while
    // the list has the focus, a bar shade otherwise. GetShellItemBackColor must test the same
    // conditions in the same order, or fill and text stop matching.
    if (!IsNormalColorMode() || IsBlue()) return CKTVisualManagerVS2010::GetShellItemTextColor(list);
    if (Vs12HasFocus(list)) return m_clrAccent;
    return IsDark() ? globalData.clrBarLight : globalData.clrBarShadow;
}

COLORREF CKTVisualManagerVS2012::GetShellItemBackColor(CWnd* list)
{
    if (!IsNormalColorMode() || IsBlue()) return CKTVisualManagerVS2010::GetShellItemBackColor(list);
    // This is the text for the accent fill, so it is derived from the accent itself. Without the
    // focus the fill is a bar shade, and the plain bar text is used instead.
    if (Vs12HasFocus(list)) return CKTDrawManager::ContrastGray(m_clrAccent, ktlook::kNoColor, 1.0);
    return globalData.clrBarText;
}

COLORREF CKTVisualManagerVS2012::GetTreeItemBackgroundColor(CWnd* tree, BOOL selected, BOOL active, BOOL disabled)
{
    if (!IsNormalColorMode() || IsBlue())
        return CKTVisualManagerVS2010::GetTreeItemBackgroundColor(tree, selected, active, disabled);
    // Unselected rows take the control background whatever their active or disabled state. A
    // selected row in an inactive tree uses the same two shades as a selected shell item without
    // the focus.
    if (!selected) return m_clrControlBkgnd;
    if (active) return m_clrAccent;
    return IsDark() ? globalData.clrBarLight : globalData.clrBarShadow;
}

COLORREF CKTVisualManagerVS2012::GetTreeItemTextColor(CWnd* tree, BOOL selected, BOOL active, BOOL disabled)
{
    if (!IsNormalColorMode() || IsBlue()) return CKTVisualManagerVS2010::GetTreeItemTextColor(tree, selected, active, disabled);
    // The accent text is used only when the item is both selected and active, which is exactly
    // when GetTreeItemBackgroundColor answers the accent. Keep the two tests in step.
    return selected && active ? TextOnAccent() : globalData.clrBarText;
}

COLORREF CKTVisualManagerVS2012::GetItemBackgroundColor(void* item, BOOL selected)
{
    if (!IsNormalColorMode() || IsBlue()) return CKTVisualManagerXP::GetItemBackgroundColor(item, selected);
    // GetItemTextColor judges its text against this same m_clrAccentHilight, so a different
    // selected fill here needs the same change there.
    return selected ? m_clrAccentHilight : m_clrControlBkgnd;
}

// Dark text only when every component of the highlight is above 128.
COLORREF CKTVisualManagerVS2012::GetItemTextColor(void* item, BOOL selected)
{
    if (!IsNormalColorMode() || IsBlue()) return CKTVisualManagerXP::GetItemTextColor(item, selected);
    if (!selected) return globalData.clrBarText;
    // The limit is strict and applies to each component: a highlight of (200, 200, 120) fails on
    // blue and gets the light text, and so would a component of exactly 128.
    const COLORREF a = m_clrAccentHilight;
    return GetRValue(a) > 128 && GetGValue(a) > 128 && GetBValue(a) > 128 ? RGB(30, 30, 30) : RGB(241, 241, 241);
}

COLORREF CKTVisualManagerVS2012::FillCustomizeListItem(CDC* dc, CRect rect, BOOL selected)
{
    // Besides the colour mode, this item depends on globalData.bDialogsThemed; with that off, the
    // 2008 look paints it.
    if (dc == nullptr || !IsNormalColorMode() || !globalData.bDialogsThemed)
        return CKTVisualManagerVS2008::FillCustomizeListItem(dc, rect, selected);
    // The fill is stretched to the left edge of the DC's coordinates. The rectangle is a copy, so
    // the caller's own is untouched.
    rect.left = 0;
    if (!selected) {
        ktlook::FillWithBrush(dc, rect, m_brControlBkgnd);
        return globalData.clrBarText;
    }
    // Blue keeps the ordinary bar text on its pressed highlight, so it must return before the
    // accent fill, which needs TextOnAccent.
    if (IsBlue()) {
        ktlook::FillWithBrush(dc, rect, m_brHighlightPressed);
        Vs12ListFrame(dc, rect, m_clrHighlightBorder);
        return globalData.clrBarText;
    }
    ktlook::FillWithBrush(dc, rect, m_brAccent);
    Vs12ListFrame(dc, rect, TextOnAccent());
    return TextOnAccent();
}

HBRUSH CKTVisualManagerVS2012::GetPropertyListBackBrush(CWnd* list)
{
    if (!IsNormalColorMode()) return CKTVisualManagerVS2010::GetPropertyListBackBrush(list);
    // The light and blue variants both get white; only dark uses the control background. The
    // handle belongs to the manager's brush, so the caller must not delete it.
    return ktlook::BrushOf(IsDark() ? m_brControlBkgnd : m_brWhite);
}

COLORREF CKTVisualManagerVS2012::GetPropertyListTextColor(CWnd* list)
{
    if (!IsNormalColorMode()) return CKTVisualManagerVS2010::GetPropertyListTextColor(list);
    return IsDark() ? RGB(200, 200, 200) : globalData.clrBarText;
}

COLORREF CKTVisualManagerVS2012::GetPropertyListGroupLineColor(CWnd* list)
{
    if (!IsNormalColorMode()) return CKTVisualManagerVS2010::GetPropertyListGroupLineColor(list);
    return globalData.clrBarDkShadow;
}

COLORREF CKTVisualManagerVS2012::GetPropertyListGroupColor()
{
    if (!IsNormalColorMode()) return CKTVisualManagerVS2010::GetPropertyListGroupColor();
    // In the dark variant, group rows have the same colour as the description pane, since both
    // answer m_clrControlBkgnd.
    return IsDark() ? m_clrControlBkgnd : globalData.clrBarFace;
}

COLORREF CKTVisualManagerVS2012::GetPropertyListDescriptionBackColor()
{
    if (!IsNormalColorMode()) return CKTVisualManagerVS2010::GetPropertyListDescriptionBackColor();
    return m_clrControlBkgnd;
}

COLORREF CKTVisualManagerVS2012::GetPropertyListCommandTextColor()
{
    if (!IsNormalColorMode() || IsBlue()) return CKTVisualManagerVS2010::GetPropertyListCommandTextColor();
    return m_clrAccentText;
}

namespace {

constexpr UINT kPropertyMarkerId = 17333;
// These are sizes in pixels at 96 dpi; PropertyMarkerSize scales them up from there.
constexpr int kPropertyMarkerWidth = 12, kPropertyMarkerHeight = 14;

}  // namespace

// Scales the marker first to the dpi and then by the list's own factor, rounding to whole pixels
// each time. At 120 dpi, 12 by 14 becomes 15 by 18, since MulDiv rounds 17.5 up; a list scale of
// 1.5 then gives 23 by 27, as 22.5 also rounds up.
CSize CKTVisualManagerVS2012::PropertyMarkerSize(int dpi, double listScale)
{
    CSize size(::MulDiv(kPropertyMarkerWidth, dpi, 96), ::MulDiv(kPropertyMarkerHeight, dpi, 96));
    if (listScale != 1.0) {
        size.cx = static_cast<int>(std::floor(size.cx * listScale + 0.5));
        size.cy = static_cast<int>(std::floor(size.cy * listScale + 0.5));
    }
    return size;
}

void CKTVisualManagerVS2012::DrawPropertyListExpandBox(CDC* dc, CWnd* list, CRect rect, BOOL state)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::DrawPropertyListExpandBox(dc, list, rect, state);
        return;
    }
    if (!m_bOwnedImageTried) {
        // One try: a glyph that cannot be read is not looked for on every paint.
        m_bOwnedImageTried = true;
        auto image = std::make_unique<CKTSVGImage>();
        const HINSTANCE module = m_hMarkerModule != nullptr ? m_hMarkerModule : KTGetResourceModule();
        // The colours are fixed into the image at this point. The image is loaded again with other
        // globalData colours only once m_bOwnedImageTried has been cleared. If loading fails,
        // m_pOwnedImage keeps its earlier value, and while that is null no marker is drawn.
        if (image->LoadFromResourceId(kPropertyMarkerId, module)) {
            // White becomes the text, black the light shade; through a shade
            // the glyph does not hold, so neither replacement meets the other's.
            const CKTColor white = CKTColor::FromColorRef(RGB(255, 255, 255));
            const CKTColor black = CKTColor::FromColorRef(RGB(0, 0, 0));
            const CKTColor held = CKTColor::FromColorRef(RGB(1, 2, 3));
            // The order of the three calls matters. If white went straight to a black text colour,
            // the next call would turn it into the light shade as well.
            image->ReplaceColor(white, held);
            image->ReplaceColor(black, CKTColor::FromColorRef(globalData.clrBarLight));
            image->ReplaceColor(held, CKTColor::FromColorRef(globalData.clrBarText));
            m_pOwnedImage = std::move(image);
        }
    }
    if (m_pOwnedImage == nullptr) return;
    // Without a list window, the dpi comes from the window being painted. The cast below gives
    // null for a null list or another kind of control, and the scale is then 1.0.
    const HWND window = list != nullptr && list->GetSafeHwnd() != nullptr ? list->GetSafeHwnd() : KTPaintingWindow();
    const auto* propertyList = dynamic_cast<const CKTPropertyListCtrl*>(list);
    const CSize size = PropertyMarkerSize(globalUtils.GetWindowDpi(window),
                                          propertyList != nullptr ? propertyList->m_dblScale : 1.0);
    const CPoint centre = rect.CenterPoint();
    // Centres the marker: a 12 by 14 marker in a box of 16 by 20 at the origin covers 2 to 14
    // across and 3 to 17 down. The intersection keeps a marker larger than its box from spilling
    // over neighbouring cells.
    CRect place(CPoint(centre.x - size.cx / 2, centre.y - size.cy / 2), size);
    place.IntersectRect(place, rect);
    if (place.IsRectEmpty()) return;
    m_pOwnedImage->DrawScaled(dc->GetSafeHdc(), place, state, 255, TRUE, FALSE, FALSE);
}
