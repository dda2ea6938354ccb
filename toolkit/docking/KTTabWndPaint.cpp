// Painting of a tab window through the look: the tab row's background, the
// frame and bands around the windows area, and the tabs, the active one
// last. The windows area is excluded from every drawing.
#include <algorithm>

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTMemDC.h"
#include "toolkit/docking/KTTabButton.h"
#include "toolkit/docking/KTTabWnd.h"
#include "platform/gdi/ImageList.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

// Both width and height must exceed this, so an area 5 pixels high shows no tabs and one of 6
// does.
constexpr int kMinimumPaintedArea = 5;  // a smaller tab area gets no tabs drawn

}  // namespace

// Paints from back to front, as later steps cover earlier ones: background, indicator line or
// frame, inactive tabs, active tab, divider marker, splitter and resize strip. OnPaint and
// OnPrintClient both call it with a memory DC.
void CKTTabWnd::DrawTabsArea(CDC* dc)
{
    CKTVisualManager* look = CKTVisualManager::Current();
    COLORREF face = 0, dark = 0, black = 0, highlight = 0, darkShadow = 0, light = 0;
    CBrush* faceBrush = nullptr;
    CBrush* flatBrush = nullptr;
    look->GetTabColors(this, TRUE, face, dark, black, highlight, darkShadow, light, faceBrush, flatBrush);
    CPen darkPen(PS_SOLID, 1, dark), blackPen(PS_SOLID, 1, black), highlightPen(PS_SOLID, 1, highlight);

    CRect client;
    GetClientRect(&client);
    // The group's resize strip is drawn on its own, last.
    if (!m_resizeStrip.IsRectEmpty()) {
        // Edge 1 means the resize strip lies at the right, any other value at the bottom. Cutting
        // it off the client here keeps the fills and frames below out of it.
        if (m_groupResizeEdge == 1)
            client.right = m_resizeStrip.left;
        else
            client.bottom = m_resizeStrip.top;
    }
    // The matching RestoreDC at the end brings back the clip region, text colour and background
    // mode changed on the way.
    const int saved = dc->SaveDC();
    const int strip = GetTabStripHeight();
    CRect row = client;
    // The row runs from the client's outer edge across the tab area and the strip beside it. With
    // tabs on top, an area ending at 24 and a strip of 4 give a row down to 28.
    if (IsTabsOnTop()) row.bottom = m_tabArea.bottom + strip;
    else row.top = m_tabArea.top - strip;
    dc->ExcludeClipRect(&m_windowsArea);

    const BOOL filledByLook = look->FillTabAreaFlat(dc, this, client);
    // Strip, divider and buttons styles never reach DrawWindowsFrame, so its bands cannot cover
    // their background and the fill has to happen here even when m_bandFill is set.
    if (!filledByLook && (!m_bandFill || IsStripStyle() || IsButtonsStyle() || IsDividerStyle())) {
        const COLORREF area = look->GetTabAreaColor(this);
        // COLORREF(-1) from the look means that it names no solid area colour; the face brush is
        // used then.
        if (area != COLORREF(-1)) dc->FillSolidRect(client, area);
        else ::FillRect(dc->GetSafeHdc(), &client, static_cast<HBRUSH>(faceBrush->GetSafeHandle()));
    }
    look->FillTabsBackground(dc, this, row);

    const int border = GetTabBorderSize();
    if (IsStripStyle() && strip > 0) {
        // While the marker animation runs, MarkerRect gives a rectangle between the old tab and
        // the active one, so each repaint shows the next step. An empty rectangle is passed on as
        // null.
        const CRect activeRect = IsValidTab(m_active) ? MarkerRect(m_tabs[m_active]->m_rect) : CRect();
        look->DrawTabsIndicatorLine(dc, this, row, strip, activeRect.IsRectEmpty() ? nullptr : &activeRect);
    } else if (IsDividerStyle() && strip > 0) {
        // No active rectangle goes to the look here, because the divider style paints its marker
        // separately after the tabs.
        look->DrawTabsIndicatorLine(dc, this, row, strip, nullptr);
    }
    if (!IsStripStyle() && !IsDividerStyle() && !IsButtonsStyle())
        DrawWindowsFrame(dc, client, filledByLook, TabPens{&darkPen, &blackPen, &highlightPen},
                         TabColours{face, dark, highlight, darkShadow, light, faceBrush, flatBrush});
    // The outline of a top row: up the left side, across the top, down the right.
    if (m_tabRowOutline && IsTabsOnTop() && (!IsMDITabs() || look->IsTopEdgeInMDITabs())) {
        CPen* before = dc->SelectObject(&darkPen);
        dc->MoveTo(client.left, m_tabArea.bottom);
        dc->LineTo(client.left, client.top);
        dc->LineTo(client.right - 1, client.top);
        dc->LineTo(client.right - 1, m_tabArea.bottom);
        dc->SelectObject(before);
    }

    HGDIOBJ oldFont = ::SelectObject(dc->GetSafeHdc(), GetTabFont());
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(globalData.clrBtnText);
    if (m_tabArea.Width() > kMinimumPaintedArea && m_tabArea.Height() > kMinimumPaintedArea) {
        CRect clip = m_tabArea;
        clip.InflateRect(1, border);
        CRgn region;
        region.CreateRectRgnIndirect(&clip);
        // A nested save for the tabs' clip. Its RestoreDC also takes back the bold fonts that are
        // selected for an active tab and not deselected by hand.
        const int beforeTabs = dc->SaveDC();
        dc->SelectClipRgn(&region, RGN_AND);
        const int count = GetTabsNum();
        // A display order whose length differs from the tab count is ignored in favour of index
        // order, which keeps the lookup below inside the vector.
        const BOOL ordered = static_cast<int>(m_displayOrder.size()) == count;
        CBrush tabsBrush(GetTabsBkColor());
        // Running from last to first lets earlier tabs cover later ones where they overlap. The
        // active tab is skipped and drawn after the loop, on top of its neighbours; in the buttons
        // style it is drawn in turn like the others.
        for (int position = count - 1; position >= 0; --position) {
            const int tab = ordered ? m_displayOrder[position] : position;
            if (tab == m_active && !IsButtonsStyle()) continue;
            if (!IsFlatTab() || IsButtonsStyle()) {
                DrawTab(dc, tab, FALSE);
                continue;
            }
            if (!IsTabVisible(tab)) continue;
            if (!IsTabSelected(tab)) {
                DrawTabBackground(dc, tab, FALSE);
                continue;
            }
            // A selected flat tab takes the tabs' own background and text.
            CBrush* before = dc->SelectObject(&tabsBrush);
            const COLORREF text = dc->SetTextColor(GetTabsTextColor());
            DrawTabBackground(dc, tab, TRUE);
            dc->SetTextColor(text);
            dc->SelectObject(before);
        }
        if (IsValidTab(m_active) && !IsButtonsStyle()) {
            if (IsFlatTab()) {
                if (IsTabVisible(m_active)) DrawActiveFlatTab(dc, tabsBrush);
            } else {
                if (IsActiveTabDrawnBold()) dc->SelectObject(&globalUtils.GetBoldFont(GetSafeHwnd()));
                DrawTab(dc, m_active, TRUE);
            }
        }
        dc->RestoreDC(beforeTabs);
    }
    // Drawn once the tabs' clip is lifted, since the marker lies in the strip beside the tab area.
    // The checks on m_active are also what DividerMarkerRect relies on when it indexes m_tabs.
    if (IsDividerStyle() && strip > 0 && IsValidTab(m_active) && IsTabVisible(m_active)) {
        look->FillTabsArea(dc, this, DividerMarkerRect(strip));
    }
    DrawSharedScrollSplitter(dc);
    // Flat tabs scrolled to the left: a line where the row begins.
    if (IsFlatTab() && m_scrollOffset > 0) {
        CPen* before = dc->SelectObject(&darkPen);
        dc->MoveTo(m_tabArea.left - 1, m_tabArea.top);
        dc->LineTo(m_tabArea.left - 1, m_tabArea.bottom);
        dc->SelectObject(before);
    }
    if (!m_resizeStrip.IsRectEmpty())
        look->DrawTabsAreaFrame(dc, this, m_resizeStrip, faceBrush, &darkPen, m_groupResizeEdge == 1);
    ::SelectObject(dc->GetSafeHdc(), oldFont);
    dc->RestoreDC(saved);
}

// Draws one of three frames: a flat one when m_drawFrame is set, a raised 3D one when only
// m_bandFill is, and a single face-coloured line for a border of 0. The caller keeps strip,
// divider and buttons styles out.
void CKTTabWnd::DrawWindowsFrame(CDC* dc, const CRect& client, BOOL erasedByLook, const TabPens& pens,
                                 const TabColours& colours)
{
    CKTVisualManager* look = CKTVisualManager::Current();
    const int border = GetTabBorderSize();
    // Outside the flat styles the frame ends where the tab row begins; the
    // flat styles frame the whole client.
    CRect frame = client;
    if (!IsFlatTab()) {
        if (IsTabsOnTop()) frame.top = m_tabArea.bottom;
        else frame.bottom = m_tabArea.top;
    }
    const HBRUSH faceBrush = static_cast<HBRUSH>(colours.faceBrush->GetSafeHandle());
    // Fills the four sides at border width, plus the whole stretch between the frame and the
    // windows area on the tab side. rightExtra widens the right band only: right edge 200, border
    // 4 and extra 1 fill 195 to 200.
    auto fillBands = [&](const CRect& around, int rightExtra) {
        const CRect bands[] = {
            CRect(around.left, around.top, around.left + border, around.bottom),
            CRect(around.right - border - rightExtra, around.top, around.right, around.bottom),
            CRect(around.left, around.top, around.right, around.top + border),
            CRect(around.left, around.bottom - border, around.right, around.bottom),
            IsTabsOnTop() ? CRect(around.left, around.top, around.right, m_windowsArea.top)
                          : CRect(around.left, m_windowsArea.bottom, around.right, around.bottom),
        };
        for (const CRect& band : bands) ::FillRect(dc->GetSafeHdc(), &band, faceBrush);
    };
    // The flat styles underline their row where it meets the windows.
    auto flatEdgeLine = [&](const CRect& around) {
        if (!IsFlatTab()) return;
        const int y = IsTabsOnTop() ? m_tabArea.bottom - 1 : m_tabArea.top;
        CPen* before = dc->SelectObject(pens.black);
        dc->MoveTo(around.left + border, y);
        dc->LineTo(around.right - border, y);
        dc->SelectObject(before);
    };
    if (border > 0 && m_drawFrame) {
        frame.DeflateRect(1, 1);
        if (m_bandFill && !erasedByLook) fillBands(frame, 1);
        flatEdgeLine(frame);
        // Without any tab height there is no row for the look to join the frame to, so a plain
        // rectangle in the face colour is enough.
        if (GetTabsHeight() > 0) {
            look->DrawTabFrame(dc, this, frame, m_bandFill ? colours.dark : colours.face,
                               IsTabsOnTop() ? pens.highlight : pens.black);
        } else {
            dc->Draw3dRect(frame, colours.face, colours.face);
        }
    } else if (border > 0 && m_bandFill) {
        // Two one-pixel edges make the outer rim. With a border of 4 the frame then shrinks by the
        // remaining 2, and the inner edge is drawn with dark and light swapped, so the windows
        // area looks sunken. The bands come before that inner edge because they would paint over
        // it.
        dc->Draw3dRect(frame, colours.highlight, colours.darkShadow);
        frame.DeflateRect(1, 1);
        dc->Draw3dRect(frame, colours.light, colours.dark);
        frame.DeflateRect(1, 1);
        if (erasedByLook || frame.IsRectEmpty()) {
            frame.DeflateRect(2, 2);
            return;
        }
        fillBands(frame, 0);
        flatEdgeLine(frame);
        if (border > 2) frame.DeflateRect(border - 2, border - 2);
        if (!frame.IsRectEmpty()) dc->Draw3dRect(frame, colours.darkShadow, colours.highlight);
    } else if (border == 0) {
        // Moves the frame one pixel into the tab area, so its line falls on the last pixel row of
        // the tabs instead of on the windows.
        if (IsTabsOnTop()) frame.top = m_tabArea.bottom - 1;
        else frame.bottom = m_tabArea.top + 1;
        // In the face colour: the looks' flat-tab brush is a two-colour pattern
        // drawn in the row's own colours, which a frame here does not have.
        dc->Draw3dRect(frame, colours.face, colours.face);
    }
}

CRect CKTTabWnd::DividerMarkerRect(int strip) const
{
    // Under the active tab's label, three quarters of the strip towards the
    // windows area, cut where a navigation button begins.
    const CRect tabRect = m_tabs[m_active]->m_rect;
    // Passing the label's rectangle through MarkerRect makes the marker slide during the
    // animation; only left and right are taken from it.
    const CRect text = MarkerRect(GetTabRectTextCentered(m_active));
    // A strip of 12 gives a thickness of 3 and a shift of 9. With tabs on top and a tab ending at
    // 30, the marker covers 36 to 39; with tabs at the bottom and a tab starting at 100, it covers
    // 91 to 94. Thin strips still get 2 pixels.
    const int thickness = std::max(2, strip / 4);
    const int shift = strip * 3 / 4;
    CRect marker(text.left, 0, text.right, 0);
    if (IsTabsOnTop()) {
        marker.top = tabRect.bottom + shift - thickness;
    } else {
        marker.top = tabRect.top - shift;
    }
    marker.bottom = marker.top + thickness;
    for (CKTTabButton* button : m_buttons) {
        if (button->GetSafeHwnd() == nullptr || !button->IsWindowVisible()) continue;
        CRect buttonRect;
        button->GetWindowRect(&buttonRect);
        ScreenToClient(&buttonRect);
        // Only the right end is cut: a marker from 40 to 100 that meets a button at 80 ends at 80.
        // Hidden buttons and those without a window do not count.
        if (buttonRect.left < marker.right && buttonRect.right > marker.left) marker.right = buttonRect.left;
    }
    // A button that starts left of the marker would turn the rectangle inside out; this makes it
    // empty instead.
    if (marker.right < marker.left) marker.right = marker.left;
    return marker;
}

void CKTTabWnd::DrawTab(CDC* dc, int tab, BOOL active)
{
    if (!IsTabVisible(tab)) return;
    CRect rect = m_tabs[tab]->m_rect;
    if (rect.IsRectEmpty()) return;
    if (IsButtonsStyle()) {
        // Tests m_active itself, because DrawTabsArea passes FALSE as active for all tabs in the
        // buttons style.
        DrawTabImageCentered(dc, tab, tab == m_active || IsTabSelected(tab));
        DrawBlinkHighlight(dc, tab);
        return;
    }
    // In these styles a tab that begins left of the tab area is left out entirely, not cut, unless
    // m_drawLeftOfArea allows it.
    if ((IsSlantedStyle() || IsSlantedCompactStyle() || IsOverlappedStyle()) && rect.left < m_tabArea.left &&
        !m_drawLeftOfArea)
        return;
    // An empty m_tabsClip sets no limit; otherwise a tab that does not touch it is skipped.
    if (CRect meet; !m_tabsClip.IsRectEmpty() && !meet.IntersectRect(&m_tabsClip, &rect)) return;
    // A selected tab looks active, unless colours tell the tabs apart already.
    const BOOL selected = !IsAutoColor() && !HasColouredTabs() && IsTabSelected(tab);
    CKTVisualManager::Current()->DrawTab(dc, rect, tab, active || selected, this);
    DrawBlinkHighlight(dc, tab);
}

// The flat styles' counterpart of DrawTab. It does not test visibility, so callers do that first,
// and they select the brush and text colour for a selected tab beforehand.
void CKTTabWnd::DrawTabBackground(CDC* dc, int tab, BOOL selected)
{
    CRect rect = m_tabs[tab]->m_rect;
    if (rect.IsRectEmpty()) return;  // scrolled out of the row
    CKTVisualManager::Current()->DrawTab(dc, rect, tab, selected, this);
    DrawBlinkHighlight(dc, tab);
}

// The first colour found wins: the one set for all tabs, the active tab's own, the look's
// override, and last the system's button face. m_active must be valid.
COLORREF CKTTabWnd::ActiveFlatTabColour() const
{
    if (m_tabsBack != CKTTabInfo::kNoColour) return m_tabsBack;
    if (const COLORREF own = GetTabBkColor(m_active); own != CKTTabInfo::kNoColour) return own;
    if (const COLORREF look = CKTVisualManager::Current()->GetActiveTabColorOverride(const_cast<CKTTabWnd*>(this));
        look != COLORREF(-1))
        return look;
    return globalData.clrBtnFace;
}

void CKTTabWnd::DrawActiveFlatTab(CDC* dc, CBrush& tabsBrush)
{
    CBrush* brushBefore = dc->SelectObject(&tabsBrush);
    // The bold font stays selected on return; the RestoreDC after the tabs in DrawTabsArea puts
    // the earlier one back.
    if (HFONT flatBold = GetFlatBoldFont()) ::SelectObject(dc->GetSafeHdc(), flatBold);
    const COLORREF text = dc->SetTextColor(GetTabsTextColor());
    DrawTabBackground(dc, m_active, TRUE);
    dc->SetTextColor(text);
    dc->SelectObject(brushBefore);
    // The active tab opens onto the windows area: its edge on that side is
    // drawn over in its own colour.
    const CRect rect = m_tabs[m_active]->m_rect;
    // A tab scrolled out past the left end of the area has no edge left to draw over.
    if (rect.right <= m_tabArea.left + 1) return;
    int right = rect.right;
    if (!m_splitterRect.IsRectEmpty()) right = std::min(right, m_splitterRect.left);
    const int y = IsTabsOnTop() ? m_tabArea.bottom - 1 : m_tabArea.top;
    CPen pen(PS_SOLID, 1, ActiveFlatTabColour());
    CPen* penBefore = dc->SelectObject(&pen);
    // The line starts inside the tab's left edge, leaving that edge intact: with area and tab both
    // at 10 it begins at 12. LineTo leaves out its end point, so a right of 90 colours up to 89.
    dc->MoveTo(std::max<int>(m_tabArea.left, rect.left + 1) + 1, y);
    dc->LineTo(right, y);
    dc->SelectObject(penBefore);
}

void CKTTabWnd::DrawTabImageCentered(CDC* dc, int tab, BOOL selected)
{
    // A centred square inside the tab, drawn by the look as a button (pushed
    // when selected, hot under the cursor), with the tab's image in its middle.
    CRect rect = m_tabs[tab]->m_rect;
    // Only a tab wider than it is high is cut to a square: one of 60 by 20 starting at 100 becomes
    // 120 to 140. A narrower tab keeps its shape.
    if (rect.Width() > rect.Height()) {
        const int left = rect.left + (rect.Width() - rect.Height()) / 2;
        rect = CRect(left, rect.top, left + rect.Height(), rect.bottom);
    }
    const int inset = Scaled(2);
    rect.DeflateRect(inset, inset);
    if (rect.IsRectEmpty()) return;
    CKTVisualManager::Current()->DrawTabCtrlTab(dc, this, rect, selected, tab == m_hotTab, FALSE, FALSE);
    const HICON icon = GetTabIcon(tab);
    const int index = GetTabImageIndex(tab);
    // An icon takes precedence over the image list and is drawn at 16 by 16; list images use the
    // list's own size. A tab with neither shows just the button.
    const CSize size = icon != nullptr ? CSize(16, 16) : GetImageSize();
    const CPoint at(rect.left + (rect.Width() - size.cx) / 2, rect.top + (rect.Height() - size.cy) / 2);
    if (icon != nullptr) {
        ::DrawIconEx(dc->GetSafeHdc(), at.x, at.y, icon, size.cx, size.cy, 0, nullptr, DI_NORMAL);
    } else if (index >= 0 && GetImageList() != nullptr) {
        ::ImageList_Draw(GetImageList(), index, dc->GetSafeHdc(), at.x, at.y, ILD_TRANSPARENT);
    }
}

void CKTTabWnd::OnPaint()
{
    CPaintDC paint(this);
    // The windows area belongs to the tabs' windows: the buffer is never
    // copied over it.
    paint.ExcludeClipRect(&m_windowsArea);
    // Declared after the paint DC and the clip, so it is destroyed before the paint DC is.
    CKTMemDC memory(paint, GetSafeHwnd());
    DrawTabsArea(&memory.GetDC());
}

LRESULT CKTTabWnd::OnPrintClient(WPARAM wParam, LPARAM lParam)
{
    CRect client;
    GetClientRect(&client);
    // Only requests for the client area are served, and an empty client needs no buffer.
    if ((lParam & PRF_CLIENT) == 0 || client.IsRectEmpty()) return 0;
    CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
    const int saved = dc->SaveDC();
    dc->ExcludeClipRect(&m_windowsArea);
    {
        // The inner block ends the buffer's life before RestoreDC, while the windows area is still
        // excluded on the target DC.
        CKTMemDC memory(*dc, client);
        DrawTabsArea(&memory.GetDC());
    }
    dc->RestoreDC(saved);
    return 0;
}

// Returns TRUE on every path, so Windows does not erase again. The background is filled only when
// no active tab window exists to cover it and m_noErase is off; a null brush from the look leaves
// it as it is.
BOOL CKTTabWnd::OnEraseBkgnd(CDC* dc)
{
    CWnd* active = GetActiveTabWnd();
    if (m_noErase || (active != nullptr && active->GetSafeHwnd() != nullptr)) return TRUE;
    CRect client;
    GetClientRect(&client);
    CKTVisualManager* look = CKTVisualManager::Current();
    HBRUSH brush = look->GetControlBackgroundBrush(this);
    if (brush != nullptr) ::FillRect(dc->GetSafeHdc(), &client, brush);
    return TRUE;
}
