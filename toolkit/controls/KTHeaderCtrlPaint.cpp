// The themed header's painting: the background, the system's own pass for
// filter fields and check boxes, then each item (face, sort mark, check
// box, image, bitmap, text) and the empty area right of the last column.
#include <algorithm>

#include "platform/afxwin/WindowDc.h"
#include "toolkit/controls/KTHeaderCtrl.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTMemDC.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

constexpr COLORREF kHeaderNoColor = COLORREF(-1);
// Must equal what GetColumnTextColor answers for a column without its own colour, because
// DrawItemText compares the two.
constexpr COLORREF kHeaderDefaultColor = 0xFF000000;
constexpr int kHeaderTextMax = 255;
constexpr double kHeaderMarkInset = 0.134;

// Narrows the content area to what the image and text need, by the alignment.
void FitHeaderContent(CRect& area, int imageWidth, int textWidth, int format, int margin)
{
    // An area of 100 with margin 4, image 16 and text 40 has 36 to spare: centred content loses 18
    // on each side, right-aligned content 36 on the left, left-aligned content 36 on the right.
    const int spare = area.Width() - 2 * margin - imageWidth - textWidth;
    // Content that fills or exceeds the area keeps all of it, and the text is shortened when
    // drawn.
    if (spare < 1) return;
    if ((format & HDF_JUSTIFYMASK) == HDF_CENTER) {
        area.left += spare / 2;
        // Takes the remainder, so an odd spare is used up completely: 37 splits into 18 and 19.
        area.right -= spare - spare / 2;
    } else if ((format & HDF_JUSTIFYMASK) == HDF_RIGHT) {
        area.left += spare;
    } else {
        area.right -= spare;
    }
}

int HeaderCentredTop(const CRect& rect, int height, BOOL topAligned)
{
    // A height of 13 in a 20 pixel rectangle starts 3 pixels down. Something taller than the
    // rectangle starts above it and relies on the item's clipping.
    return topAligned ? rect.top + 1 : rect.top + (rect.Height() - height) / 2;
}

}  // namespace

void CKTHeaderCtrl::PaintInto(CDC& target)
{
    CRect client;
    GetClientRect(client);
    // WM_PAINT and WM_PRINTCLIENT both end here, so the screen and a printed copy are built by the
    // same steps.
    CKTMemDC memory(target, client, 0, 1.0);
    DrawAll(&memory.GetDC());
}

void CKTHeaderCtrl::OnFillBackground(CDC* dc)
{
    CRect client;
    GetClientRect(client);
    CKTVisualManager::Current()->FillHeaderBackground(dc, client, FALSE, FALSE);
}

void CKTHeaderCtrl::OnDrawSortArrow(CDC* dc, CRect rect)
{
    // The signature carries no direction; DrawSortMark leaves it in m_bDrawAscending just before
    // the call, and an override has to read it there.
    CKTVisualManager::Current()->DrawHeaderSortArrow(this, dc, rect, !m_bDrawAscending);
}

void CKTHeaderCtrl::DrawAll(CDC* dc)
{
    if (dc == nullptr) return;
    // The order matters: the background lies under the system's pass, and the items are painted
    // over both.
    OnFillBackground(dc);
    if ((GetStyle() & (HDS_FILTERBAR | HDS_CHECKBOXES)) != 0) {
        // Must be set around the send, or WindowProc would answer the message with PaintInto and
        // end up here again.
        m_bPrintingClient = TRUE;
        SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc->GetSafeHdc()), PRF_CLIENT);
        m_bPrintingClient = FALSE;
    }
    const HFONT previous = SelectFont(dc);
    // This colour remains in force for an item whose look gives no text colour of its own.
    dc->SetTextColor(globalData.clrBtnText);
    dc->SetBkMode(TRANSPARENT);
    DrawItemsInto(*dc);
    dc->SelectObject(static_cast<HGDIOBJ>(previous));
}

void CKTHeaderCtrl::DrawItemsInto(CDC& dc)
{
    CRect client;
    GetClientRect(client);
    const int count = GetItemCount();
    const BOOL filterBar = (GetStyle() & HDS_FILTERBAR) != 0;
    int right = 0;
    CRect last;
    for (int item = 0; item < count; ++item) {
        CRect rect;
        GetItemRect(item, rect);
        // Kept before the filter bar halves the rectangle, so the empty area on the right gets the
        // full height.
        last = rect;
        // The lower half holds the filter field the system has already drawn. In a 40 pixel header
        // the item is painted in the upper 20 only.
        if (filterBar) rect.bottom = rect.top + rect.Height() / 2;
        // The clip keeps long content out of the neighbouring items, and RestoreDC also undoes
        // whatever an OnDrawItem override changed in the DC.
        const int saved = dc.SaveDC();
        dc.IntersectClipRect(rect);
        OnDrawItem(&dc, item, rect, IsItemPressed(item), item == m_nHotItem);
        dc.RestoreDC(saved);
        // Columns can be reordered, so the item with the highest index need not be the rightmost
        // one.
        right = std::max(right, static_cast<int>(rect.right));
    }
    // Without items the whole client area is drawn as the empty part.
    CRect rest = client;
    if (count > 0) rest = CRect(right, last.top, client.right + 1, last.bottom);
    OnDrawItem(&dc, -1, rest, FALSE, FALSE);
}

void CKTHeaderCtrl::OnDrawItem(CDC* dc, int item, CRect rect, BOOL pressed, BOOL highlighted)
{
    if (dc == nullptr) return;
    CKTVisualManager::Current()->DrawHeaderItem(this, dc, rect, pressed, highlighted, FALSE);
    // The area right of the last column gets a face but no content.
    if (item < 0) return;
    const HWND window = GetSafeHwnd();
    if ((GetStyle() & HDS_NOSIZING) != 0) rect.DeflateRect(globalUtils.ScaleIntForWindow(2, window), 0);
    CRect textArea = rect;
    // The mark takes its room on the right first; check box, images and text then share what is
    // left in textArea.
    DrawSortMark(dc, item, rect, pressed, textArea);

    char text[kHeaderTextMax + 1] = {};
    HDITEMA data{};
    data.mask = HDI_TEXT | HDI_FORMAT | HDI_BITMAP | HDI_IMAGE;
    data.pszText = text;
    // The buffer is zeroed and one character longer than this limit, so a text of 255 characters
    // still ends in a null.
    data.cchTextMax = kHeaderTextMax;
    if (!GetItem(item, &data)) return;

    DrawItemCheckBox(dc, item, data, textArea);
    int textWidth = 0;
    // Measured as a single unwrapped line in the font DrawAll selected. It stays 0 without text,
    // so an image alone is aligned by its own width.
    if ((data.fmt & HDF_STRING) != 0 && text[0] != '\0') textWidth = dc->GetTextExtent(text, lstrlenA(text)).cx;
    DrawItemImages(dc, item, data, textWidth, textArea);
    DrawItemText(dc, item, data, textArea, pressed, highlighted);
}

void CKTHeaderCtrl::DrawSortMark(CDC* dc, int item, CRect rect, BOOL pressed, CRect& textArea)
{
    const int direction = GetSortDirection(item);
    if (direction == 0) return;
    CRect mark = rect;
    if (m_nLineCount <= 1 || m_nLineHeight <= 0) {
        mark.DeflateRect(5, 5);
        // Makes the mark a square at the right edge: an item 24 high leaves 14 after deflating, so
        // the mark is 14 by 14.
        mark.left = mark.right - mark.Height();
    } else {
        mark.DeflateRect(2, 5);
        // With several lines the item's height would make the mark far too wide, so one line
        // height sets the width.
        mark.left = mark.right - m_nLineHeight;
    }
    if (pressed) {
        mark.right += 1;
        mark.bottom += 1;
    }
    textArea.right = mark.left - 1;
    // A mark 16 wide gives 2, taken off both top and bottom, so a 16 by 16 square becomes 16 wide
    // and 12 high.
    const int inset = static_cast<int>(mark.Width() * kHeaderMarkInset);
    mark.DeflateRect(0, inset);
    m_bDrawAscending = direction > 0;
    OnDrawSortArrow(dc, mark);
}

void CKTHeaderCtrl::DrawItemCheckBox(CDC* dc, int item, const HDITEMA& data, CRect& textArea)
{
    // Both the control's style and the item's own format must ask for a check box.
    if ((GetStyle() & HDS_CHECKBOXES) == 0 || (data.fmt & HDF_CHECKBOX) == 0) return;
    CKTVisualManager* look = CKTVisualManager::Current();
    CSize size;
    look->GetCheckBoxSize(size);
    const int left = textArea.left + globalUtils.ScaleIntForWindow(2, GetSafeHwnd());
    const int top = HeaderCentredTop(textArea, size.cy, IsColumnTopAligned(item));
    const CRect box(left, top, left + size.cx, top + size.cy);
    textArea.left = box.right;
    const int checked = (data.fmt & HDF_CHECKED) != 0 ? 1 : 0;
    const BOOL enabled = IsWindowEnabled();
    // The themed drawing reports whether it painted; if not, the look's plain check box is drawn
    // in the same place.
    if (!look->DrawThemedCheckBox(dc, box, FALSE, checked, enabled, FALSE))
        look->DrawCheckBox(dc, box, checked, FALSE, FALSE, enabled);
}

void CKTHeaderCtrl::DrawItemImages(CDC* dc, int item, const HDITEMA& data, int textWidth, CRect& textArea)
{
    const int margin = globalUtils.ScaleIntForWindow(4, GetSafeHwnd());
    const BOOL top = IsColumnTopAligned(item);
    const auto images = reinterpret_cast<HIMAGELIST>(const_cast<CKTHeaderCtrl*>(this)->SendMessage(HDM_GETIMAGELIST));
    int width = 0, height = 0;
    // The test for a negative index also leaves out I_IMAGECALLBACK, which is no position in the
    // image list.
    if ((data.fmt & HDF_IMAGE) != 0 && data.iImage >= 0 && images != nullptr &&
        ::ImageList_GetIconSize(images, &width, &height)) {
        // After this the left edge of textArea is where the image belongs, whatever the alignment.
        FitHeaderContent(textArea, width, textWidth, data.fmt, margin);
        ::ImageList_Draw(images, data.iImage, dc->GetSafeHdc(), textArea.left + 1, HeaderCentredTop(textArea, height, top),
                         ILD_TRANSPARENT);
        textArea.left += 1 + width;
    }
    BITMAP bitmap{};
    if ((data.fmt & (HDF_BITMAP | HDF_BITMAP_ON_RIGHT)) == 0 || data.hbm == nullptr ||
        ::GetObject(data.hbm, sizeof(bitmap), &bitmap) == 0)
        return;
    // An item may have both an image and a bitmap. The image's room is already gone from textArea,
    // so only bitmap and text are fitted here.
    FitHeaderContent(textArea, bitmap.bmWidth, textWidth, data.fmt, margin);
    int x = textArea.left + 1;
    if ((data.fmt & HDF_BITMAP_ON_RIGHT) != 0) {
        // With the right edge at 100 and a bitmap 16 wide, x is 83, and the text has to end there
        // too.
        x = textArea.right - 1 - bitmap.bmWidth;
        textArea.right = x;
    } else {
        textArea.left = x + bitmap.bmWidth;
    }
    ::DrawStateA(dc->GetSafeHdc(), nullptr, nullptr, reinterpret_cast<LPARAM>(data.hbm), 0, x,
                 HeaderCentredTop(textArea, bitmap.bmHeight, top), bitmap.bmWidth, bitmap.bmHeight, DST_BITMAP);
}

void CKTHeaderCtrl::DrawItemText(CDC* dc, int item, const HDITEMA& data, CRect textArea, BOOL pressed,
                                 BOOL highlighted)
{
    if ((data.fmt & HDF_STRING) == 0 || data.pszText == nullptr || data.pszText[0] == '\0') return;
    COLORREF color = GetColumnTextColor(item);
    // The column's own colour wins, then the look's. If the look answers kHeaderNoColor, the DC
    // keeps the colour it has, and the same value in previous says that nothing needs restoring.
    if (color == kHeaderDefaultColor) color = CKTVisualManager::Current()->GetHeaderItemTextColor(this, pressed, highlighted);
    const COLORREF previous = color != kHeaderNoColor ? dc->SetTextColor(color) : kHeaderNoColor;
    const int margin = globalUtils.ScaleIntForWindow(4, GetSafeHwnd());
    textArea.DeflateRect(margin, 0);
    const BOOL top = IsColumnTopAligned(item);
    if (top) textArea.top += 1;
    // DT_NOPREFIX shows an ampersand as it is instead of underlining the next letter.
    UINT format = DT_NOPREFIX | DT_END_ELLIPSIS;
    if (m_nLineCount <= 1) {
        // DT_VCENTER works only together with DT_SINGLELINE, which is why several lines are
        // centred by measuring below.
        format |= DT_SINGLELINE | (top ? 0 : DT_VCENTER);
    } else {
        if (m_bWordBreak) format |= DT_WORDBREAK;
        if (!top) {
            // DT_CALCRECT draws nothing but changes the rectangle it gets, so it works on a copy.
            CRect measured = textArea;
            dc->DrawText(data.pszText, -1, measured, format | DT_CALCRECT);
            // Text 32 high in an area of 60 moves down by 14. Text taller than the area starts at
            // its top, so the first line stays visible.
            textArea.top += std::max(0, (textArea.Height() - measured.Height()) / 2);
        }
    }
    if ((data.fmt & HDF_JUSTIFYMASK) == HDF_CENTER) {
        format |= DT_CENTER;
    } else if ((data.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT) {
        format |= DT_RIGHT;
    }
    dc->DrawText(data.pszText, -1, textArea, format);
    if (previous != kHeaderNoColor) dc->SetTextColor(previous);
}
