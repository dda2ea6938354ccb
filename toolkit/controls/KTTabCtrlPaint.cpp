// What the themed tab control draws: the parent's background, the body
// with its frame, and every tab (button-style or with a frame) with its
// image, text, owner drawing and focus.
#include <algorithm>
#include <cmath>

#include "toolkit/controls/KTTabCtrl.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

constexpr int kTabTextIndent = 6;
constexpr int kTabImageGap = 6;
constexpr int kTabImageMinLeft = 3;
constexpr int kTabFocusInset = 2;
// DT_NOPREFIX shows an ampersand in a label as it is, and text too long for the tab ends in an
// ellipsis.
constexpr UINT kTabTextFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
constexpr int kTabTextLength = 256;

}  // namespace

// Paints in layers: the parent's background, the body, then each tab. Along the way it stores
// m_rectStrip, which the strip repaint relies on. OnPaint passes a memory DC, while WM_PRINTCLIENT
// passes the caller's DC with printing set.
void CKTTabCtrl::DrawTabs(CDC* dc, CRect rect, BOOL printing)
{
    if (dc == nullptr) return;
    const DWORD style = GetStyle();
    const BOOL vertical = (style & TCS_VERTICAL) != 0;
    const BOOL buttons = (style & TCS_BUTTONS) != 0;
    const BOOL multiline = (style & TCS_MULTILINE) != 0;
    const BOOL ownerDraw = (style & TCS_OWNERDRAWFIXED) != 0;
    const BOOL farSide = (style & TCS_BOTTOM) != 0;
    const BOOL flat = !vertical && buttons && (style & TCS_FLATBUTTONS) != 0 &&
                      (GetExtendedStyle() & TCS_EX_FLATSEPARATORS) != 0;

    globalData.DrawParentBackground(GetSafeHwnd(), dc, rect);

    const int count = GetItemCount();
    CRect body = rect;
    m_rectStrip = rect;
    if (count > 0) {
        // Finds the tabs' innermost edge, the line between strip and body. It starts at an
        // impossible value, which remains if no tab rectangle can be read; strip and body then
        // both keep the full area. Two rows of top tabs with bottoms at 20 and 40 give 40, so the
        // strip ends and the body begins there.
        int edge = farSide ? INT_MAX : INT_MIN;
        for (int i = 0; i < count; ++i) {
            CRect tab;
            if (!GetItemRect(i, tab)) continue;
            const int side = vertical ? (farSide ? tab.left : tab.right) : (farSide ? tab.top : tab.bottom);
            edge = farSide ? std::min(edge, side) : std::max(edge, side);
        }
        if (edge != INT_MAX && edge != INT_MIN) {
            if (vertical) {
                if (farSide) m_rectStrip.left = body.right = edge;
                else m_rectStrip.right = body.left = edge;
                body.top += 2;
                body.bottom -= 1;
            } else {
                if (farSide) m_rectStrip.top = body.bottom = edge;
                else m_rectStrip.bottom = body.top = edge;
                body.left += 2;
                if (!multiline) body.right -= 1;
            }
        }
    }

    CKTVisualManager* look = CKTVisualManager::Current();
    const COLORREF border = look->GetTabCtrlBackgroundColor(this);
    const COLORREF fill = look->GetTabCtrlBackColor(this);
    const COLORREF text = look->GetTabCtrlTabColor(this, FALSE, FALSE, FALSE, FALSE);
    // Button-style tabs have no body, so the parent's background stays visible around them.
    if (!buttons) {
        dc->FillSolidRect(body, fill);
        dc->Draw3dRect(body, border, border);
    }
    // Saves the pen, font, colours and clip region together. RestoreDC at the end also takes the
    // local pen out of the DC before its destructor deletes it.
    const int saved = dc->SaveDC();
    CPen pen(PS_SOLID, 1, border);
    dc->SelectObject(&pen);
    const auto font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    if (font != nullptr) ::SelectObject(dc->GetSafeHdc(), font);
    dc->SetTextColor(text);
    dc->SetBkMode(TRANSPARENT);
    if (!vertical && !multiline) {
        CRect clip = rect;
        clip.bottom += rect.Height();
        // Keeps a partly scrolled tab from being painted beneath the arrows; the clip ends a
        // scaled 4 pixels before them.
        if (!m_rectSpin.IsRectEmpty()) clip.right = m_rectSpin.left - Scaled(4);
        dc->IntersectClipRect(clip);
    }

    const int selection = GetCurSel();
    for (int i = 0; i < count; ++i) {
        CRect tab;
        if (!GetItemRect(i, tab)) continue;
        // In print, a tab that would be cut off at the right ends the loop, so only whole tabs
        // appear.
        if (printing && tab.right > rect.right) break;
        // Tabs that start outside the area are skipped. One that starts inside but runs past the
        // right edge is still drawn on screen, cut by the clip region.
        if (tab.left < rect.left || tab.left > rect.right || tab.top < rect.top || tab.bottom > rect.bottom) continue;
        char label[kTabTextLength] = {};
        TCITEMA item{};
        item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_STATE;
        item.dwStateMask = TCIS_BUTTONPRESSED | TCIS_HIGHLIGHTED;
        item.pszText = label;
        // One less than the buffer, so the zeroed last character always ends the label.
        item.cchTextMax = kTabTextLength - 1;
        GetItem(i, &item);
        const BOOL selected = i == selection;
        const BOOL hot = i == m_nHotTab;
        const BOOL pressed = buttons && (item.dwState & TCIS_BUTTONPRESSED) != 0;
        const BOOL highlighted = (item.dwState & TCIS_HIGHLIGHTED) != 0;
        // Only a resting tab of a flat-button control counts as a separator tab; selection, hover
        // or pressing turns it off.
        const BOOL separator = flat && !selected && !hot && !pressed;
        if (buttons) {
            look->DrawTabCtrlTab(dc, this, tab, selected, hot, pressed, separator);
            DrawTab(dc, i, tab, label, item.iImage, ownerDraw, selected, hot, pressed, highlighted, separator);
            continue;
        }
        // The selected tab reaches one pixel into the body, the others lose one outside.
        LONG& inner = vertical ? (farSide ? tab.left : tab.right) : (farSide ? tab.top : tab.bottom);
        // Both names are references into tab, so the changes below move the rectangle that the
        // fill, the content and the frame all use. For a top tab from 2 to 22, selection moves the
        // bottom to 23, while an unselected tab has its top moved to 3. At the far side the signs
        // are reversed.
        LONG& outer = vertical ? (farSide ? tab.right : tab.left) : (farSide ? tab.bottom : tab.top);
        if (selected) inner += farSide ? -1 : 1;
        else outer += farSide ? -1 : 1;
        look->FillTabCtrlTab(dc, this, tab, i, selected, hot, pressed);
        DrawTab(dc, i, tab, label, item.iImage, ownerDraw, selected, hot, pressed, highlighted, separator);
        // Comes after the content, so the frame lies over the fill and anything the tab's drawing
        // put at its edges.
        look->DrawTabCtrlFrame(dc, this, tab, i, selected, hot, pressed, multiline);
    }
    dc->RestoreDC(saved);
}

// An owner-drawn tab is handed to DrawItem and nothing else is drawn for it here. Otherwise the
// image is placed first, because its position decides where the text starts, and the text and
// focus rectangle follow. The font and default text colour must already be selected in the DC, as
// DrawTabs does.
void CKTTabCtrl::DrawTab(CDC* dc, int index, CRect rect, const CString& text, int image, BOOL ownerDraw,
                         BOOL selected, BOOL hot, BOOL pressed, BOOL highlighted, BOOL separator)
{
    if (index < 0 || dc == nullptr) return;
    if (ownerDraw) {
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_TAB;
        item.CtlID = static_cast<UINT>(GetDlgCtrlID());
        item.itemID = static_cast<UINT>(index);
        item.itemAction = ODA_DRAWENTIRE;
        if (!IsWindowEnabled()) item.itemState |= ODS_DISABLED;
        if (hot) item.itemState |= ODS_HOTLIGHT;
        // Tells the owner to leave out the focus rectangle while m_bShowFocus is off.
        if (!m_bShowFocus) item.itemState |= ODS_NOFOCUSRECT;
        item.hwndItem = GetSafeHwnd();
        item.hDC = dc->GetSafeHdc();
        item.rcItem = rect;
        DrawItem(&item);
        return;
    }
    const DWORD style = GetStyle();
    const BOOL vertical = (style & TCS_VERTICAL) != 0;
    const CSize textSize = dc->GetTextExtent(text);
    CRect textRect = rect;
    const auto images = reinterpret_cast<HIMAGELIST>(SendMessage(TCM_GETIMAGELIST));
    int imageWidth = 0, imageHeight = 0;
    const UINT drawStyle = ILD_TRANSPARENT | (highlighted ? ILD_SELECTED : 0u);
    // An image needs an image list, an index that is not negative and a readable icon size;
    // otherwise the tab is laid out as text only.
    const BOOL hasImage = images != nullptr && image >= 0 && ::ImageList_GetIconSize(images, &imageWidth, &imageHeight);
    if (hasImage && !vertical) {
        // Image, gap and text are centred as one group. In a tab 100 wide, a 16-pixel image and
        // 40-pixel text make 62, so the image starts at 19 and the text at 41. When the group is
        // too wide, the image stays 3 pixels from the left and the text is shortened.
        const int group = imageWidth + (text.IsEmpty() ? 0 : textSize.cx + kTabImageGap);
        const int x = rect.left + std::max(kTabImageMinLeft, static_cast<int>(std::lround((rect.Width() - group) / 2.0)));
        const int y = rect.top + std::max(0, static_cast<int>(std::lround((rect.Height() - imageHeight) / 2.0)));
        ::ImageList_Draw(images, image, dc->GetSafeHdc(), x, y, drawStyle);
        textRect.left = x + imageWidth + kTabImageGap;
    } else if (hasImage) {
        const int x = rect.left + std::max(0, (rect.Width() - imageWidth) / 2);
        // On vertical tabs the image sits at the top of the tab at the far side and at the bottom
        // otherwise.
        const int y = (style & TCS_BOTTOM) != 0 ? rect.top + kTabImageGap : rect.bottom - imageHeight - kTabImageGap;
        ::ImageList_Draw(images, image, dc->GetSafeHdc(), x, y, drawStyle);
        // The text keeps the gap from the image: below it at the far side, above it at the near side.
        textRect.top = (style & TCS_BOTTOM) != 0 ? y + imageHeight + kTabImageGap : y - kTabImageGap - textSize.cy;
    } else if (!vertical) {
        textRect.left += kTabTextIndent;
    } else {
        // Without an image the text is centred over the height; the maximum with 0 keeps text
        // taller than the tab from starting above it.
        textRect.top = rect.top + std::max(0, (rect.Height() - textSize.cy) / 2);
    }
    // COLORREF(-1) marks that the colour was not changed. A resting tab, or a look that returns
    // this value, keeps the colour set by DrawTabs, and nothing is restored afterwards.
    COLORREF previous = COLORREF(-1);
    if (selected || hot || pressed || separator) {
        const COLORREF color = CKTVisualManager::Current()->GetTabCtrlTabColor(this, selected, hot, pressed, separator);
        if (color != COLORREF(-1)) previous = dc->SetTextColor(color);
    }
    if (vertical) {
        // Text on vertical tabs still runs horizontally. It is centred over the width, or starts
        // at the left edge when too wide, and is cut at the tab's rectangle without an ellipsis.
        dc->ExtTextOut(rect.left + std::max(0, (rect.Width() - textSize.cx) / 2), textRect.top, ETO_CLIPPED, rect, text,
                       nullptr);
    } else {
        dc->DrawText(text, textRect, kTabTextFormat);
    }
    if (previous != COLORREF(-1)) dc->SetTextColor(previous);
    if (m_bShowFocus && selected && GetFocus() == this) {
        CRect focus = rect;
        const int inset = Scaled(kTabFocusInset);
        // The bottom edge is not moved in, unlike the other three.
        focus.DeflateRect(inset, inset, inset, 0);
        dc->DrawFocusRect(focus);
    }
}
