// What the themed list box paints: the background, every visible entry with
// its marker, indent, badge, check box, image, caption line or texts, the
// pins, the focus and the text of an empty list.
#include <algorithm>

#include "toolkit/controls/KTListBox.h"
#include "toolkit/controls/KTStatic.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

// Paints a list box from back to front in one pass. PaintItems clears the client area, walks from
// the top entry to the last visible one, fills each row where needed, sets the text colour in the
// device context and calls DrawItem. DrawItem cuts strips off the row's rectangle for marker,
// indent, badge, check box and image, and leaves the rest to the text. Backgrounds come first
// because the methods that fill them return the text colour to use on top. With
// m_bVisualManagerStyle set, the current look fills the backgrounds; otherwise system colours do.
// Painting also records tooltip texts for the next pass.
bool IsDarkText(COLORREF color)
{
    // One channel below 193 is enough to count as dark, so pure yellow (255, 255, 0) is dark
    // because of its blue, and light grey (200, 200, 200) is not. The value -1, which stands for
    // no colour, counts as dark too.
    return color == COLORREF(-1) || GetRValue(color) < 193 || GetGValue(color) < 193 || GetBValue(color) < 193;
}

}  // namespace

// The returned colour is the default text colour for this background; PaintItems uses it for the
// rows that get no fill of their own.
COLORREF CKTListBox::FillBackground(CDC* dc, CRect rect)
{
    if (m_bVisualManagerStyle) return CKTVisualManager::Current()->FillListBoxBackground(dc, this, rect);
    dc->FillRect(rect, &globalData.brWindow);
    return globalData.clrWindowText;
}

// Fills the bar's area just like the list, so the two blend. The thumb colour is set to -1, the
// value used here for no colour; with a null device context it is left untouched.
BOOL CKTListBox::EraseCompactScrollBarBackground(CDC* dc, CRect rect, BOOL, COLORREF& thumb)
{
    if (dc == nullptr) return FALSE;
    FillBackground(dc, rect);
    thumb = COLORREF(-1);
    return TRUE;
}

// Returns the text colour that suits the fill. The look may answer -1, which PaintItems replaces
// with the default colour. The system branch fills with the highlight colour whatever hot and
// selected say, so call it only for a row or pin area that must stand out.
COLORREF CKTListBox::FillItemBackground(CDC* dc, int index, CRect rect, BOOL hot, BOOL selected)
{
    if (m_bVisualManagerStyle) {
        return CKTVisualManager::Current()->DrawListBoxItem(dc, this, rect, IsItemEnabled(index), hot, selected);
    }
    dc->FillRect(rect, &globalData.brHilite);
    if (hot) dc->DrawFocusRect(rect);
    return globalData.clrTextHilite;
}

// Banding restarts after each caption, so that every group begins with a plain row. With a caption
// at 3, entry 4 has position 0 and stays plain, and entry 5 has position 1 and is banded. The walk
// back to the caption costs time in proportion to the group's length, so lists without captions
// use the index itself. High contrast modes get no bands.
BOOL CKTListBox::IsAlternateRow(int index) const
{
    if (!m_bAlternateRows || (globalData.bIsBlackHighContrast || globalData.bIsWhiteHighContrast) || IsCaptionItem(index)) return FALSE;
    if (m_nCaptionCount == 0) return index % 2 == 1;
    int position = 0;
    for (int i = index - 1; i >= 0 && !IsCaptionItem(i); --i) ++position;
    return position % 2 == 1;
}

// The band is derived from the list's own background and so follows the look. The window colour
// remains the base when the look is off or its brush cannot be read.
void CKTListBox::FillAlternateRow(CDC* dc, int, CRect rect)
{
    COLORREF base = globalData.clrWindow;
    LOGBRUSH brush{};
    if (m_bVisualManagerStyle && CKTVisualManager::Current()->GetListBackgroundBrush(this).GetLogBrush(&brush)) {
        base = brush.lbColor;
    }
    dc->FillSolidRect(rect, CKTDrawManager::SmartLightenColor(base, FALSE));
}

void CKTListBox::FillMarker(CDC* dc, CRect rect, COLORREF color) { dc->FillSolidRect(rect, color); }

// The width grows with the text height and the scaled margin, while the height is that of the
// whole row. DrawItem limits the height again to the rectangle it paints in.
CSize CKTListBox::GetBadgeSize(int index) const
{
    CRect rect;
    GetItemRect(index, rect);
    return CSize(Scaled(8) + GetTextHeight(), rect.Height());
}

void CKTListBox::DrawBadge(CDC* dc, CRect rect, int, int number, COLORREF color)
{
    CKTVisualManager::Current()->DrawListBoxBadge(dc, rect, color, number);
}

COLORREF CKTListBox::GetCaptionTextColor(int index)
{
    return CKTVisualManager::Current()->GetListBoxCaptionTextColor(this, index);
}

// Builds the bold variant of the list's font on first use and keeps it in m_fontBold. While that
// handle exists it is returned as it is, so a change of list font must release it first. Null
// means that no source font could be read, and DrawItem then goes on with the font already
// selected.
CFont* CKTListBox::BoldFont()
{
    if (m_fontBold.GetSafeHandle() != nullptr) return &m_fontBold;
    LOGFONT font{};
    HFONT source = m_hListFont != nullptr ? m_hListFont
                                          : static_cast<HFONT>(globalUtils.GetRegularFont(GetSafeHwnd()).GetSafeHandle());
    if (source == nullptr || !::GetObject(source, sizeof(font), &font)) return nullptr;
    font.lfWeight = FW_BOLD;
    m_fontBold.CreateFontIndirect(&font);
    return &m_fontBold;
}

// Without a list font this returns the shared large font, which the list does not own. Otherwise
// it builds an enlarged copy once and measures it into m_nCaptionTextHeight, which DrawCaption
// compares with the row height.
CFont* CKTListBox::CaptionFont()
{
    if (m_fontCaption.GetSafeHandle() != nullptr) return &m_fontCaption;
    if (m_hListFont == nullptr) return &globalUtils.GetLargeFont(GetSafeHwnd());
    LOGFONT font{};
    if (!::GetObject(m_hListFont, sizeof(font), &font)) return nullptr;
    // Works on the size without its sign, since a negative lfHeight means character height and a
    // positive one cell height. A height of -12 gives (12 + 2) * 3 / 2 = 21 and is stored as -21.
    const int magnitude = (std::abs(int(font.lfHeight)) + 2) * 3 / 2;
    font.lfHeight = font.lfHeight < 0 ? -magnitude : magnitude;
    m_fontCaption.CreateFontIndirect(&font);
    m_nCaptionTextHeight = MeasureFontHeight(static_cast<HFONT>(m_fontCaption.GetSafeHandle()));
    return &m_fontCaption;
}

// Draws the icon or image and moves the left edge of rect past it, so the caller can put the text
// straight into what is left. Returns the image height, which DrawCaption needs to place its line,
// or 0 when no room was taken.
int CKTListBox::DrawItemImage(CDC* dc, CRect& rect, int index)
{
    const int image = (m_hImageList != nullptr || m_images.GetCount() > 0) ? GetItemImage(index) : -1;
    HICON icon = GetItemIcon(index);
    const int spacing = GetItemSpacing();
    // As soon as one entry has an icon, entries without one go on below and leave the same kind of
    // gap, which keeps the texts aligned. Only when there is neither an icon in the list nor an
    // image here does the text get plain side margins, and a caption not even those.
    if (m_nIconCount == 0 && image < 0) {
        if (!IsCaptionItem(index)) rect.DeflateRect(spacing, 0);
        return 0;
    }
    const CSize size = GetItemIconSize(index);
    CRect area(CPoint(rect.left + spacing, rect.top + (rect.Height() - size.cy) / 2), size);
    // A small image belongs beside the title and not in the middle of the row. With a row of 60,
    // two description lines and a 16 pixel image, the title part is 60 / 3 = 20 high and the image
    // starts 2 below the top.
    if (m_bTwoLine && size.cy < rect.Height() / 2) {
        const int upper = rect.Height() / (m_nDescriptionLines + 1);
        area.MoveToY(rect.top + (upper - size.cy) / 2);
    }
    const bool enabled = IsItemEnabled(index) && IsWindowEnabled();
    if (icon != nullptr) {
        CKTListBoxItemData* record = RecordAt(index);
        HICON drawn = icon;
        if (!enabled && record != nullptr) {
            // The grey icon is made once and kept in the entry's record, so later paints reuse it.
            // If it cannot be made, the normal icon is drawn.
            if (record->disabledIcon == nullptr) record->disabledIcon = CKTGlobalUtils::CreateGrayscaleIcon(icon);
            if (record->disabledIcon != nullptr) drawn = record->disabledIcon;
        }
        ::DrawIconEx(dc->GetSafeHdc(), area.left, area.top, drawn, size.cx, size.cy, 0, nullptr, DI_NORMAL);
    } else if (image >= 0) {
        // The disabled set replaces the normal one only if it has images; otherwise a disabled
        // entry shows its usual image. An icon takes precedence over both.
        if (!enabled && m_disabledImages.GetCount() > 0) {
            m_disabledImages.DrawInRect(dc->GetSafeHdc(), area, image, CKTToolBarImages::kCentre,
                                        CKTToolBarImages::kCentre);
        } else if (m_hImageList != nullptr) {
            ImageList_Draw(m_hImageList, image, dc->GetSafeHdc(), area.left, area.top, ILD_TRANSPARENT);
        } else {
            m_images.DrawInRect(dc->GetSafeHdc(), area, image, CKTToolBarImages::kCentre, CKTToolBarImages::kCentre);
        }
    }
    // The gap grows with the image but has a lower limit. With a spacing of 3, a 16 pixel image
    // gets max(5, 6) = 6 and a 48 pixel image gets max(16, 6) = 16.
    rect.left = area.right + std::max(int(area.Width() / 3), 2 * spacing);
    rect.right -= 2 * spacing;
    return size.cy;
}

// Draws one line of text and notes whether it was cut off. The measuring uses the font selected in
// dc, so the caller must leave the drawing font in place until this returns.
void CKTListBox::DrawItemText(CDC* dc, CRect rect, int index, const CString& text, UINT format)
{
    if ((GetStyle() & LBS_USETABSTOPS) && !m_tabStops.empty()) {
        // TabbedTextOut takes a point and no format flags, so the vertical centring is worked out
        // here. The alignment and ellipsis asked for in format do not apply to this branch. Tab
        // stops count from the left edge of the text.
        const int y = rect.top + (rect.Height() - dc->GetTextExtent("X").cy) / 2;
        ::TabbedTextOut(dc->GetSafeHdc(), rect.left, y, text.GetString(), text.GetLength(), int(m_tabStops.size()),
                        m_tabStops.data(), rect.left);
    } else {
        dc->DrawText(text, rect, format);
    }
    if (!m_bNavigationMode && !m_bTruncatedTooltips) return;
    CKTListBoxItemData* record = QueryItemData(index, TRUE);
    if (record == nullptr) return;
    CRect client;
    GetClientRect(client);
    // Text counts as cut when it is wider than its own rectangle or than the client area. The
    // second test matters with a horizontal extent, where a row may be wider than the window.
    const bool cut = dc->GetTextExtent(text).cx > std::min(rect.Width(), client.Width());
    const CString wanted = cut ? text : CString();
    // Only a real change marks the tooltips as dirty; otherwise each paint would cause them to be
    // rebuilt. PaintItems looks at the flag at its start, so a change found here takes effect with
    // the next paint.
    if (record->tooltipText != wanted) {
        record->tooltipText = wanted;
        m_bTooltipsDirty = TRUE;
    }
}

// The look's description colour is used only on enabled, unselected rows; a selected or disabled
// row keeps the colour PaintItems chose for it. m_bPaintingSelected must therefore be set for the
// row before this runs. The previous colour is put back at the end.
void CKTListBox::DrawItemDescription(CDC* dc, CRect rect, int index, const CString& description)
{
    const COLORREF saved = dc->GetTextColor();
    if (m_bVisualManagerStyle && IsItemEnabled(index) && !m_bPaintingSelected) {
        const COLORREF color = CKTVisualManager::Current()->GetListBoxDescriptionColor(this);
        if (color != COLORREF(0xFF000000)) dc->SetTextColor(color);
    }
    dc->DrawText(description, rect, DT_WORDBREAK | DT_END_ELLIPSIS | DT_NOPREFIX);
    dc->SetTextColor(saved);
}

// Moves the left edge of rect past the box, so this must run before the image and text are placed.
// The box is centred in the row, except in two-line mode, where it sits half a text height below
// the top, near the title.
void CKTListBox::DrawCheck(CDC* dc, CRect& rect, int index, BOOL hot)
{
    CKTVisualManager* look = CKTVisualManager::Current();
    CSize size;
    look->GetCheckBoxSize(size);
    int top = rect.top + (rect.Height() - size.cy) / 2;
    if (m_bTwoLine) top = rect.top + GetTextHeight() / 2;
    const CRect box(CPoint(rect.left + GetItemSpacing() / 2, top), size);
    const BOOL enabled = IsWindowEnabled() && IsItemEnabled(index) && IsCheckEnabled(index);
    const BOOL highlighted = hot && m_bCheckHot && m_bThemedLook;
    // A radio button knows only on and off, so any nonzero check state becomes on, while a check
    // box receives the state itself. The two calls take the highlight in different positions,
    // fourth here and fifth for the check box.
    if (IsRadioCheck(index)) look->DrawRadioButton(dc, box, GetCheck(index) != 0, highlighted, FALSE, enabled);
    else look->DrawCheckBox(dc, box, GetCheck(index), FALSE, highlighted, enabled);
    rect.left = box.right + GetItemSpacing() / 2;
}

void CKTListBox::DrawCaption(CDC* dc, CRect rect, int index, const CString& text)
{
    int imageHeight = 0;
    int textHeight = 0;
    if (!text.IsEmpty()) {
        // DrawItemImage narrows the rectangle it is given. Working on a copy keeps rect at full
        // width for the separator below.
        CRect textRect = rect;
        imageHeight = DrawItemImage(dc, textRect, index);
        const COLORREF color = GetCaptionTextColor(index);
        const COLORREF saved = dc->GetTextColor();
        if (color != COLORREF(-1)) dc->SetTextColor(color);
        CFont* old = nullptr;
        // The large font is used only if the row can hold it. A negative height means it is not
        // known yet; CaptionFont then measures it when it builds the font from the list font.
        if (m_bLargeCaptionFont && (m_nCaptionTextHeight < 0 || rect.Height() >= m_nCaptionTextHeight)) {
            if (CFont* caption = CaptionFont()) old = dc->SelectObject(caption);
        }
        textHeight = dc->GetTextExtent(text).cy;
        dc->DrawText(text, textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        if (old != nullptr) dc->SelectObject(old);
        dc->SetTextColor(saved);
    }
    CKTVisualManager* look = CKTVisualManager::Current();
    if (!look->HasListBoxCaptionSeparator(this)) return;
    // An empty caption is just a line through the middle. Otherwise the line goes below the taller
    // of image and text: for a row from 0 to 30 with a text height of 20 and an image of 16, y is
    // 15 + 10 = 25.
    const int y = rect.CenterPoint().y + (text.IsEmpty() ? 0 : std::max(imageHeight, textHeight) / 2);
    CRect line(rect.left, y, rect.right - GetItemSpacing() - 1, y + 1);
    // High contrast modes bypass the look, so that the line keeps a system colour.
    if ((globalData.bIsBlackHighContrast || globalData.bIsWhiteHighContrast) || !look->IsOwnerDrawDlgSeparator(this)) {
        dc->FillSolidRect(line, globalData.clrBarShadow);
        return;
    }
    // The line is handed over as a static that carries the list's backstage
    // flag and whether the list takes the look's colours.
    CKTStatic separator;
    separator.m_bBackstageMode = m_bBackstageMode;
    separator.m_bVisualManagerStyle = m_bVisualManagerStyle;
    look->OnDrawDlgSeparator(dc, &separator, line, TRUE);
}

// Each step takes its share of rect and leaves the remainder to the next, so the order of the
// steps is the layout from the edge inwards. The text colour and font must already be selected in
// dc. Captions get marker and indent but no badge, check box or description.
void CKTListBox::DrawItem(CDC* dc, CRect rect, int index)
{
    CKTVisualManager* look = CKTVisualManager::Current();
    const bool rightToLeft = (GetExStyle() & WS_EX_RIGHT) != 0;
    rect.left += look->GetListMarkerWidth(this);
    CKTListBoxItemData* record = RecordAt(index);
    if (m_bMarkersEnabled) {
        CRect strip(rect.left, rect.top, rect.left + GetMarkerWidth(), rect.bottom);
        strip.DeflateRect(Scaled(1), Scaled(1));
        if (record != nullptr && record->markerColor != COLORREF(-1)) FillMarker(dc, strip, record->markerColor);
        rect.left += GetMarkerWidth();
    }
    const int indent = GetItemIndent(index);
    // In a right-aligned list the indent comes off the right side and the badge moves to the left.
    if (rightToLeft) rect.right -= indent;
    else rect.left += indent;
    const bool caption = record != nullptr && record->isCaption;
    CRect badge;
    const int number = caption ? 0 : GetBadgeNumber(index);
    // The badge's room is reserved now, before the text is measured, but the badge itself is
    // painted last. A number of 0 or less takes no room.
    if (number > 0) {
        CSize size = GetBadgeSize(index);
        size.cy = std::min(int(size.cy), rect.Height());
        badge = rightToLeft ? CRect(CPoint(rect.left, rect.top), size) : CRect(CPoint(rect.right - size.cx, rect.top), size);
        if (rightToLeft) rect.left += size.cx;
        else rect.right -= size.cx;
    }
    CString text;
    // A list without LBS_HASSTRINGS stores no text to ask for, so text stays empty there.
    if (GetStyle() & LBS_HASSTRINGS) GetText(index, text);
    if (caption) {
        DrawCaption(dc, rect, index, text);
        return;
    }
    const BOOL hot = index == m_nHotItem;
    if (m_bCheckBoxes) DrawCheck(dc, rect, index, hot);
    DrawItemImage(dc, rect, index);
    if (m_bTwoLine && m_nDescriptionLines > 0) {
        CRect inner = rect;
        inner.DeflateRect(0, GetTextHeight() / 3);
        // The title gets one share and the description the rest, including what the division
        // leaves over. With an inner height of 50 and two description lines, the title is 50 / 3 =
        // 16 high and the description 34.
        const int upper = inner.Height() / (m_nDescriptionLines + 1);
        CRect top(inner.left, inner.top, inner.right, inner.top + upper);
        CFont* old = nullptr;
        if (CFont* bold = BoldFont()) old = dc->SelectObject(bold);
        DrawItemText(dc, top, index, text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        // The bold font is for the title only, so it is taken out again before the description is
        // drawn.
        if (old != nullptr) dc->SelectObject(old);
        const CString description = record != nullptr ? record->description : CString();
        DrawItemDescription(dc, CRect(inner.left, top.bottom, inner.right, inner.bottom), index, description);
    } else {
        DrawItemText(dc, rect, index, text,
                     DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | (rightToLeft ? DT_RIGHT : 0));
    }
    if (number > 0) DrawBadge(dc, badge, index, number, GetBadgeColor(index));
}

// Centres the pin in its area. The text colour of the row tells which pin suits the background:
// light text means a dark background and passes TRUE.
void CKTListBox::DrawPin(CDC* dc, const CRect& pinRect, int index, BOOL hot, COLORREF text)
{
    const BOOL pinned = IsItemPinned(index);
    const CSize size = PinSize();
    const CRect image(CPoint(pinRect.left + (pinRect.Width() - size.cx) / 2, pinRect.top + (pinRect.Height() - size.cy) / 2),
                      size);
    CKTVisualManager::Current()->DrawListBoxItemPin(dc, image, pinned, hot, IsDarkText(text) ? FALSE : TRUE);
}

// Returns the indexes to be painted as selected, which may differ from the list box's own
// selection while a range is being tracked.
std::vector<int> CKTListBox::SelectedItems() const
{
    std::vector<int> selected;
    if (GetStyle() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) {
        const int count = GetSelCount();
        // GetSelCount may report an error as a negative number, so the vector is sized only for a
        // positive count.
        if (count > 0) {
            selected.resize(size_t(count));
            GetSelItems(count, selected.data());
        }
    } else if (GetCurSel() >= 0) {
        selected.push_back(GetCurSel());
    }
    // A tracked range replaces the real selection as long as neither Ctrl nor Shift is down. Both
    // ends are included whatever the direction: anchor 7 and end 4 give 4, 5, 6 and 7.
    if (m_nRangeAnchor >= 0 && m_nRangeEnd >= 0 && !(::GetKeyState(VK_CONTROL) & 0x8000) &&
        !(::GetKeyState(VK_SHIFT) & 0x8000)) {
        selected.clear();
        for (int i = std::min(m_nRangeAnchor, m_nRangeEnd); i <= std::max(m_nRangeAnchor, m_nRangeEnd); ++i) {
            selected.push_back(i);
        }
    }
    return selected;
}

void CKTListBox::DrawEmptyText(CDC* dc, const CRect& client)
{
    if (m_strEmptyText.IsEmpty()) return;
    CRect rect = client;
    rect.DeflateRect(Scaled(10), 0);
    // The text starts a third of the way down, but no lower than three rows. With a client height
    // of 300 and rows of 20 that is min(100, 60) = 60.
    rect.top += std::min(client.Height() / 3, 3 * GetItemHeight());
    dc->DrawText(m_strEmptyText, rect, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
}

void CKTListBox::DrawBackstageSeparator(CDC* dc, const CRect& client)
{
    CKTStatic separator;
    separator.m_bBackstageMode = TRUE;
    separator.m_bVisualManagerStyle = m_bVisualManagerStyle;
    // A strip one pixel wide near the right edge. The last argument of the call below is FALSE for
    // this vertical line, where DrawCaption passes TRUE for its horizontal one.
    const CRect line(client.right - 3, client.top, client.right - 2, client.bottom);
    CKTVisualManager::Current()->OnDrawDlgSeparator(dc, &separator, line, FALSE);
}

void CKTListBox::PrintBorder(HDC dc)
{
    if (dc == nullptr || CKTGlobalUtils::GetWindowBorderKind(GetSafeHwnd()) <= 0) return;
    if (!m_bVisualManagerStyle && !m_bOnGlass) return;
    CRect window;
    GetWindowRect(window);
    // The window rectangle comes in screen coordinates; moved to the origin, it fits a device
    // context that starts at the window's corner.
    window.OffsetRect(-window.TopLeft());
    CKTVisualManager::Current()->DrawControlBorder(CDC::FromHandle(dc), window, this, m_bOnGlass);
}

// Paints the client area and all visible entries. m_bPaintingSelected is valid only during the
// loop and is cleared at the end, and the device context gets its old font back on both ways out.
void CKTListBox::PaintItems(CDC* dc)
{
    const bool hotShown = m_bThemedLook && m_bVisualManagerStyle && GetDragInsertIndex() < 0;
    const int vertPos = ::GetScrollPos(GetSafeHwnd(), SB_VERT);
    // Tooltips are tied to row positions, so scrolling makes them outdated just as changed texts
    // do. The flag is cleared before the rows are drawn, because DrawItemText may set it again.
    if (m_bTooltipsDirty || vertPos != m_nLastVertScroll) {
        m_bTooltipsDirty = FALSE;
        m_nLastVertScroll = vertPos;
        if (m_pToolTip != nullptr) UpdateTooltips();
    }
    // The list keeps only a handle, and its font may have been deleted meanwhile. The test has to
    // come before the handle is selected below.
    if (m_hListFont != nullptr && ::GetObjectType(m_hListFont) != OBJ_FONT) SetListFont(nullptr);
    CRect client;
    GetClientRect(client);
    const COLORREF defaultText = FillBackground(dc, client);
    if (IsNavigationBackstage()) DrawBackstageSeparator(dc, client);
    dc->SetBkMode(TRANSPARENT);
    const HGDIOBJ listFont = m_hListFont != nullptr ? HGDIOBJ(m_hListFont) : globalUtils.GetRegularFont(GetSafeHwnd()).GetSafeHandle();
    const HGDIOBJ oldFont = ::SelectObject(dc->GetSafeHdc(), listFont);
    dc->SetTextColor(defaultText);
    const int count = GetCount();
    if (count == 0) {
        DrawEmptyText(dc, client);
        ::SelectObject(dc->GetSafeHdc(), oldFont);
        return;
    }
    const std::vector<int> selected = SelectedItems();
    const bool focused = ::GetFocus() == GetSafeHwnd();
    const bool noSel = (GetStyle() & LBS_NOSEL) != 0;
    const int extent = GetHorizontalExtent();
    const int scrollX = (GetStyle() & WS_HSCROLL) ? ::GetScrollPos(GetSafeHwnd(), SB_HORZ) : 0;
    bool focusDrawn = false;
    int firstVisibleRegular = -1;
    for (int index = GetTopIndex(); index < count; ++index) {
        CRect rect;
        if (GetItemRect(index, rect) == LB_ERR) break;
        // Columns run from left to right, so there the left edge tells when the visible part ends;
        // in a single column it is the top edge.
        if (m_bMultiColumn ? rect.left >= client.right : rect.top >= client.bottom) break;
        // The row is widened to the full extent before it is shifted. A row of 0 to 200 with an
        // extent of 300 and a scroll position of 50 becomes -50 to 250, and -48 to 248 after the
        // margin.
        if (extent > rect.Width()) rect.right = rect.left + extent;
        rect.OffsetRect(-scrollX, 0);
        rect.DeflateRect(2, 0);
        const bool caption = IsCaptionItem(index) != FALSE;
        if (!caption && firstVisibleRegular < 0) firstVisibleRegular = index;
        CRect pinRect;
        // The pin area is cut off the right side, so the row's fill, text and focus stay clear of
        // it. An empty pinRect later means that this row has no pin.
        if (!caption && m_bPinsEnabled) {
            pinRect = rect;
            pinRect.left = rect.right - PinAreaWidth();
            rect.right = pinRect.left;
        }
        const bool isSelected = std::find(selected.begin(), selected.end(), index) != selected.end();
        m_bPaintingSelected = isSelected;
        const BOOL hot = index == m_nHotItem || (isSelected && focused);
        COLORREF text = defaultText;
        bool backgroundDrewFocus = false;
        // Only selected rows, and the row under the pointer where hot tracking shows, get a fill.
        // A pointer on the pin highlights the pin instead of the row.
        if (!caption && !noSel && (isSelected || (index == m_nHotItem && hotShown && !m_bPinHot))) {
            const BOOL hotArg = hot && hotShown;
            text = FillItemBackground(dc, index, rect, hotArg, isSelected);
            backgroundDrewFocus = !m_bVisualManagerStyle && hotArg;
            // The fill ends where the pin area starts, so a banded row needs its band there
            // separately.
            if (IsAlternateRow(index) && !pinRect.IsRectEmpty()) FillAlternateRow(dc, index, pinRect);
        } else if (IsAlternateRow(index)) {
            FillAlternateRow(dc, index, rect | pinRect);
        }
        if (text == COLORREF(-1)) text = defaultText;
        // Disabled comes last and overrides the colour the fill asked for, even on a selected row.
        if (!IsWindowEnabled() || !IsItemEnabled(index)) text = CKTVisualManager::Current()->GetDisabledTextColor();
        dc->SetTextColor(text);
        DrawItem(dc, rect, index);
        // At most one row gets the focus rectangle. With LBS_MULTIPLESEL it follows the caret;
        // otherwise it mainly serves a list without a selection, where the first visible entry
        // that is no caption shows that the list has the focus.
        if (focused && !focusDrawn && !caption && !noSel && !backgroundDrewFocus) {
            bool wantFocus = false;
            if (GetStyle() & LBS_MULTIPLESEL) wantFocus = index == GetCaretIndex();
            else if (GetStyle() & LBS_EXTENDEDSEL)
                wantFocus = (selected.empty() && index == firstVisibleRegular) ||
                            (!hotShown && (::GetKeyState(VK_LBUTTON) & 0x8000) && index == m_nHotItem);
            else wantFocus = selected.empty() && index == firstVisibleRegular;
            if (wantFocus) {
                dc->DrawFocusRect(rect);
                focusDrawn = true;
            }
        }
        // Pins are hidden while an entry is being dragged. A hot pin gets its own highlight first,
        // since the row's fill did not reach this area.
        if (!pinRect.IsRectEmpty() && GetDragInsertIndex() < 0) {
            const bool pinHot = (index == m_nHotItem && m_bPinHot) || (isSelected && m_bPinFocused && IsSingleSelection());
            if (pinHot) FillItemBackground(dc, index, pinRect, TRUE, FALSE);
            DrawPin(dc, pinRect, index, pinHot, text);
        }
        // The insertion mark is an inverted strip along the top of the target row, drawn last so
        // that it lies over everything else.
        if (index == GetDragInsertIndex()) dc->InvertRect(CRect(rect.left, rect.top, rect.right, rect.top + Scaled(2)));
    }
    m_bPaintingSelected = FALSE;
    ::SelectObject(dc->GetSafeHdc(), oldFont);
}

void CKTListBox::DrawItem(LPDRAWITEMSTRUCT drawItem)
{
    // The list paints its entries itself; a direct request repaints the entry.
    if (drawItem != nullptr && GetSafeHwnd() != nullptr) InvalidateRect(&drawItem->rcItem, FALSE);
}
