// The date-time list's size, column widths and painting: the wheel-like
// columns around the centre band, the page header of mode 3 with its
// sliding underline, and the button row inside the popup.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/afxwin/WindowDc.h"
#include "toolkit/controls/datetime/KTDateTimeList.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTMemDC.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

// DT_VCENTER takes effect only together with DT_SINGLELINE, so the two flags must stay together.
constexpr UINT kListCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

int ListScaled(int value, HWND window) { return globalUtils.ScaleIntForWindow(value, window); }

}  // namespace

// Measures whatever font is selected in dc, so callers select the list font first. The row is one
// and a half text lines: a 16 pixel font without external leading gives 24.
int CKTDateTimeList::GetRowHeight(CDC* dc)
{
    TEXTMETRIC metrics{};
    dc->GetTextMetrics(&metrics);
    return (metrics.tmHeight + metrics.tmExternalLeading) * 3 / 2;
}

int CKTDateTimeList::GetRowHeightNow()
{
    // A negative height means not measured yet. Without a window the negative value is returned as
    // it is, so callers have to be ready for it.
    if (m_nRowHeight < 0 && GetSafeHwnd() != nullptr) {
        CClientDC dc(this);
        HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), GetListFont(FALSE));
        m_nRowHeight = GetRowHeight(&dc);
        ::SelectObject(dc.GetSafeHdc(), old);
    }
    return m_nRowHeight;
}

HFONT CKTDateTimeList::GetListFont(BOOL bold)
{
    // The handle is tested for null again after the validation, so a handle cleared there also
    // counts as lost. The bold copy and the row height were derived from that font and are dropped
    // with it. Because this call can reset the row height, CalcSize and DoPaint fetch the font
    // before they look at the height.
    if (m_hFont != nullptr && (!CKTGlobalUtils::ValidateFontHandle(m_hFont) || m_hFont == nullptr)) {
        m_fontBold.DeleteObject();
        m_nRowHeight = -1;
    }
    if (m_hFont == nullptr) {
        CFont& font = bold ? globalUtils.GetBoldFont(GetSafeHwnd()) : globalUtils.GetRegularFont(GetSafeHwnd());
        return static_cast<HFONT>(font.GetSafeHandle());
    }
    if (!bold) return m_hFont;
    // The bold font is made once from the list font, with only the weight changed, and then kept
    // for later calls.
    if (m_fontBold.GetSafeHandle() == nullptr) {
        LOGFONT logFont{};
        ::GetObject(m_hFont, sizeof logFont, &logFont);
        logFont.lfWeight = FW_BOLD;
        m_fontBold.CreateFontIndirect(&logFont);
    }
    return static_cast<HFONT>(m_fontBold.GetSafeHandle());
}

// The centre row takes the full text colour and its neighbours a softened one, derived from it on
// first use.
COLORREF CKTDateTimeList::GetValueTextColor(BOOL centre)
{
    if (GetSafeHwnd() != nullptr && !IsWindowEnabled()) return globalData.clrGrayText;
    COLORREF base = globalData.clrWindowText;
    if (m_bVisualManagerStyle) {
        COLORREF hot = 0, selected = 0;
        // Called with no DC and an empty rectangle, just to let the visual manager replace the
        // base colour; the other two results are ignored here.
        CKTVisualManager::Current()->FillDateTimeList(nullptr, CRect(), base, hot, selected);
    }
    if (centre) return base;
    // COLORREF(-1) marks the neighbour colour as not computed. Light text is darkened and dark
    // text lightened, so the rows beside the centre look fainter on either kind of background.
    if (m_clrValueText == COLORREF(-1)) {
        m_clrValueText = CKTDrawManager::IsLightColor(base) ? CKTDrawManager::DarkenColor(base, 0.5, FALSE)
                                                           : CKTDrawManager::LightenColor(base, 0.5, FALSE);
    }
    return m_clrValueText;
}

COLORREF CKTDateTimeList::GetLineColor() const
{
    return m_bVisualManagerStyle ? globalData.clrBarShadow : globalData.clrBtnShadow;
}

void CKTDateTimeList::CalcMonthColumnWidth(CDC& dc)
{
    // Zero means that months need no width of their own, as with format 2, which prints them as
    // numbers. It differs from a negative width, which makes DoPaint measure.
    m_nMonthColumnWidth = 0;
    if (m_nMonthFormat == 2) return;
    int widest = 0;
    for (int month = 1; month <= 12; ++month) widest = std::max<int>(widest, dc.GetTextExtent(GetMonthName(month)).cx);
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    // Four average characters of air are added: a widest name of 60 pixels with an average of 7
    // gives 88. The list font must be selected in dc.
    m_nMonthColumnWidth = widest + 4 * metrics.tmAveCharWidth;
}

// Works out the size the list asks for: a fixed number of rows high, and as wide as the most
// demanding of the columns, the button captions and the header texts.
CSize CKTDateTimeList::CalcSize()
{
    if (GetColumnCount() == 0 || GetSafeHwnd() == nullptr) return CSize(10, 10);
    CClientDC dc(this);
    HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), GetListFont(FALSE));
    if (m_nRowHeight < 0) m_nRowHeight = GetRowHeight(&dc);
    // Mode 3 gets a ninth row for its header: with rows of 24 pixels the height is 216 instead of
    // 192.
    const int height = m_nRowHeight * (m_nMode == 3 ? 9 : 8);
    if (m_nMode != 1) CalcMonthColumnWidth(dc);
    const int d = ListScaled(10, GetSafeHwnd());
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    const int n = m_nMode == 2 ? 9 : m_nMode == 1 ? 6 : 5;
    // Each unit of n is four average characters wide. In mode 2 with an average of 7 that is 7 * 4
    // * 9 = 252, plus a month width of 88, so 340. Mode 1 skips the month measurement, and the
    // maximum with 0 keeps a width that is still negative from shrinking the result.
    int width = metrics.tmAveCharWidth * 4 * n + std::max(m_nMonthColumnWidth, 0);
    int buttons = dc.GetTextExtent(m_strOk).cx + dc.GetTextExtent(m_strCancel).cx + 4 * d;
    if (m_bTodayButton) buttons += dc.GetTextExtent(m_strToday).cx + 2 * d;
    width = std::max(width, buttons);
    if (m_nMode == 3) {
        width = std::max<int>(width, dc.GetTextExtent(FormatDate(m_Date)).cx + dc.GetTextExtent(FormatTime(m_Date)).cx +
                                         4 * d);
    }
    ::SelectObject(dc.GetSafeHdc(), old);
    return CSize(width, height);
}

// Widths are computed from the current client width on each call, so painting and hit testing
// agree as long as both ask here. A bad index or a missing window gives 0.
int CKTDateTimeList::GetColumnWidth(int column)
{
    const int count = GetColumnCount();
    if (column < 0 || column >= count || GetSafeHwnd() == nullptr) return 0;
    CRect client;
    GetClientRect(client);
    const int w = client.Width();
    const int kind = m_arColumns[column];
    // With both pages side by side and one of them merged into a single column, the merged column
    // takes half and the others share the other half. At 300 pixels, a whole date beside three
    // time columns gets 150 and each of those 50. A measured month column changes this: it keeps
    // its own width and a whole time drops to a third.
    if (m_nMode == 2 && (m_bSingleDateColumn || m_bSingleTimeColumn)) {
        if (kind == kWholeTime && m_nMonthColumnWidth > 0) return w / 3;
        if (kind == kMonth && m_nMonthColumnWidth > 0) return m_nMonthColumnWidth;
        if (kind == kWholeTime || kind == kWholeDate) return w / 2;
        return count > 1 ? (w / 2) / (count - 1) : w / 2;
    }
    const int m = m_nMonthColumnWidth;
    // The month column leaves the equal split only when it needs at least an equal share. At 240
    // pixels with three columns, a month width of 100 leaves 70 for each of the others, while a
    // month width of 60 gives 80 to all three.
    if (IsDatePageShown() && count >= 2 && m >= w / count) {
        bool hasMonth = false;
        for (int i = 0; i < count; ++i) hasMonth = hasMonth || m_arColumns[i] == kMonth;
        if (hasMonth) return kind == kMonth ? m : (w - m) / (count - 1);
    }
    return w / count;
}

// Walks the columns from the left, adding up their widths. The rectangle handed back spans the
// full client height, including header and buttons.
int CKTDateTimeList::HitTestColumn(int x, CRect* rect)
{
    CRect client;
    GetClientRect(client);
    int left = client.left;
    for (int column = 0; column < GetColumnCount(); ++column) {
        const int right = left + GetColumnWidth(column);
        // Both edges count as inside, so a shared edge belongs to the left column: with columns of
        // 80 pixels, x = 80 hits column 0. Pixels left over by the integer division at the far
        // right hit nothing.
        if (x >= left && x <= right) {
            if (rect != nullptr) *rect = CRect(left, client.top, right, client.bottom);
            return column;
        }
        left = right;
    }
    if (rect != nullptr) rect->SetRectEmpty();
    return -1;
}

// The area left for the wheel: the client without the header row and one more pixel in mode 3, and
// without the button row in a popup.
CRect CKTDateTimeList::GetRowsRect()
{
    CRect rows;
    GetClientRect(rows);
    const int r = GetRowHeightNow();
    if (m_nMode == 3) rows.top += r + 1;
    if (IsInPopup()) rows.bottom -= r;
    return rows;
}

CRect CKTDateTimeList::GetButtonRect(int button)
{
    CRect row;
    GetClientRect(row);
    // Growing the row by a pixel pushes its outer edges just outside the client area.
    row.InflateRect(1, 1);
    row.top = row.bottom - GetRowHeightNow() + 1;
    const int count = m_bTodayButton ? 3 : 2;
    if (button < 0 || button >= count) return CRect();
    const int width = row.Width() / count;
    // The last button takes what the division leaves over. A client 200 pixels wide gives a row of
    // 202, so three buttons measure 67, 67 and 68.
    return CRect(row.left + button * width, row.top, button == count - 1 ? row.right : row.left + (button + 1) * width,
                 row.bottom);
}

// Gives the text rowOffset rows away from the current value, negative offsets lying above the
// centre. An empty text means there is nothing to show, and DrawCell leaves such a cell blank.
CString CKTDateTimeList::CellText(int column, int rowOffset)
{
    const int kind = GetColumnKind(column);
    switch (kind) {
    // One row is one day here and one minute for a whole time. The sum is made on the linear day
    // count because a raw date number before 1900 keeps its time fraction positive, so plain
    // addition would go wrong there.
    case kWholeDate: return FormatDate(COleDateTime::DateFromDouble(COleDateTime::DoubleFromDate(m_Date) + rowOffset));
    case kWholeTime:
        return FormatTime(COleDateTime::DateFromDouble(COleDateTime::DoubleFromDate(m_Date) + rowOffset / 1440.0));
    case kAmPm: return rowOffset == 1 ? m_strAM : m_strPM;
    default: break;
    }
    const int value = GetColumnValue(kind, rowOffset);
    if (value == -1) return CString();
    if (kind == kMonth && m_nMonthFormat != 2) return GetMonthName(value);
    char text[16];
    // At least two digits: 5 becomes "05", while 2024 stays as it is.
    std::snprintf(text, sizeof text, "%02d", value);
    return CString(text);
}

// Returns the text width only when measure is set and the cell was drawn, otherwise 0. Font and
// colour are those selected by the caller, except for the centre cell of a column being dragged.
int CKTDateTimeList::DrawCell(CDC& dc, int column, int rowOffset, const CRect& cell, const CRect& clip, BOOL measure)
{
    const int r = GetRowHeightNow();
    // A cell may stick out of the rows area by up to half a row, so rows glide in and out during a
    // drag; one further out is skipped.
    if (cell.top < clip.top - r / 2 || cell.bottom > clip.bottom + r / 2) return 0;
    const CString text = CellText(column, rowOffset);
    if (text.IsEmpty()) return 0;
    HGDIOBJ oldFont = nullptr;
    COLORREF oldColor = 0;
    // While a column is dragged no fixed cell is the centre one. The first cell whose middle lies
    // within half a row of the client's middle is drawn bold, and the flag stops a second cell at
    // the same distance from being emphasised too. DrawColumn clears the flag for each column.
    if (column == m_nDraggedColumn && !m_bCentreDrawn) {
        CRect client;
        GetClientRect(client);
        if (std::abs(cell.CenterPoint().y - client.CenterPoint().y) <= r / 2) {
            m_bCentreDrawn = TRUE;
            oldFont = ::SelectObject(dc.GetSafeHdc(), GetListFont(TRUE));
            oldColor = dc.SetTextColor(GetValueTextColor(TRUE));
        }
    }
    CRect rect = cell;
    dc.DrawText(text, rect, kListCentred);
    const int width = measure ? dc.GetTextExtent(text).cx : 0;
    if (oldFont != nullptr) {
        ::SelectObject(dc.GetSafeHdc(), oldFont);
        dc.SetTextColor(oldColor);
    }
    return width;
}

void CKTDateTimeList::DrawHeader(CDC& dc, const CRect& client)
{
    CRect header(client.left, client.top, client.right, client.top + GetRowHeightNow());
    COLORREF text = GetValueTextColor(TRUE), active = globalData.clrHotLight, underline = globalData.clrHotLight;
    if (!IsWindowEnabled()) {
        dc.FillRect(header, &globalData.brBarFace);
        text = active = underline = globalData.clrGrayText;
    } else if (m_bVisualManagerStyle) {
        // The visual manager fills the header and may replace all three colours, so the texts must
        // be drawn after this call.
        CKTVisualManager::Current()->FillDateTimeList(&dc, header, text, active, underline);
    } else {
        dc.FillRect(header, &globalData.brBtnFace);
    }
    dc.FillSolidRect(header.left, header.bottom - 1, header.Width(), 1, GetLineColor());
    CRect date(header.left, header.top, header.CenterPoint().x, header.bottom);
    CRect time(date.right, header.top, header.right, header.bottom);
    dc.SetTextColor(m_nPage == 0 ? active : text);
    dc.DrawText(FormatDate(m_Date), date, kListCentred);
    dc.SetTextColor(m_nPage == 1 ? active : text);
    dc.DrawText(FormatTime(m_Date), time, kListCentred);
    const int thickness = ListScaled(4, GetSafeHwnd());
    CRect bar = m_nPage == 0 ? date : time;
    // The underline straddles the header's lower edge: a thickness of 4 puts two pixels above it
    // and two below. DrawColumns moves its rows down by the same half.
    bar.top = header.bottom - thickness / 2;
    bar.bottom = bar.top + thickness;
    if (m_nUnderlineOffset >= 0 && IsAnimationRunning()) {
        const int half = client.Width() / 2;
        // The bar starts under the old page and slides to the new one as the offset grows to half
        // the width. At 200 pixels and offset 30, page 1 shifts it by -70, so its left edge is at
        // 30; page 0 shifts it by 70. At offset 100 it is in place.
        bar.OffsetRect((m_nPage == 1 ? -1 : 1) * (half - m_nUnderlineOffset), 0);
    }
    dc.FillSolidRect(bar, underline);
}

// Draws one column around the band, which is the centre row. Only the dragged column follows the
// drag offset; the others rest on the band.
void CKTDateTimeList::DrawColumn(CDC& dc, int column, const CRect& columnRect, const CRect& band, const CRect& rows)
{
    const int r = GetRowHeightNow();
    CRect cell(columnRect.left, band.top, columnRect.right, band.bottom);
    const bool dragged = column == m_nDraggedColumn;
    const int shift = dragged ? static_cast<int>(std::lround(m_dblDragOffset)) : 0;
    if (GetColumnKind(column) == kAmPm) {
        int amShift = shift;
        // Only two rows exist, so the drag may only bring the other one to the band. In the
        // afternoon with rows of 24 pixels, a drag of 40 is cut to 24, which puts AM exactly on
        // the band.
        if (dragged) amShift = m_bAfternoon ? std::clamp(shift, 0, r) : std::clamp(shift, -r, 0);
        CRect am = cell, pm = cell;
        if (m_bAfternoon) am.OffsetRect(0, amShift - r);
        else am.OffsetRect(0, amShift);
        pm = am;
        pm.OffsetRect(0, r);
        // The bold centre look is used only at rest; during a drag both texts stay in the normal
        // font.
        const bool amCentred = !m_bAfternoon && !dragged;
        const bool pmCentred = m_bAfternoon && !dragged;
        const auto draw = [&](const CRect& rect, const CString& text, bool centred) {
            HGDIOBJ old = centred ? ::SelectObject(dc.GetSafeHdc(), GetListFont(TRUE)) : nullptr;
            const COLORREF oldColor = centred ? dc.SetTextColor(GetValueTextColor(TRUE)) : 0;
            CRect area = rect;
            dc.DrawText(text, area, kListCentred);
            if (centred) {
                ::SelectObject(dc.GetSafeHdc(), old);
                dc.SetTextColor(oldColor);
            }
        };
        draw(am, m_strAM, amCentred);
        draw(pm, m_strPM, pmCentred);
        return;
    }
    cell.OffsetRect(0, shift);
    m_bCentreDrawn = FALSE;
    if (dragged) {
        DrawCell(dc, column, 0, cell, rows, FALSE);
    } else {
        HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), GetListFont(TRUE));
        const COLORREF oldColor = dc.SetTextColor(GetValueTextColor(TRUE));
        // The centre cell is drawn first and measured in bold, since the focus frame is fitted to
        // that width.
        const int width = DrawCell(dc, column, 0, cell, rows, TRUE);
        ::SelectObject(dc.GetSafeHdc(), old);
        dc.SetTextColor(oldColor);
        // In a popup the keys reach the list through the popup window, so the list counts as
        // focused there without holding the focus itself.
        const bool focusShown = ::GetFocus() == GetSafeHwnd() || IsInPopup();
        if (focusShown && column == m_nFocusedColumn && m_bKeyboardFocusShown && width > 0) {
            CRect focus = cell;
            focus.DeflateRect(1, 1);
            const int wanted = width + 2 * ListScaled(6, GetSafeHwnd());
            // The frame shrinks to the text plus a margin on each side: a text of 30 with margins
            // of 6 wants 42, so a frame of 78 loses 18 at either end.
            if (wanted < focus.Width()) focus.DeflateRect((focus.Width() - wanted) / 2, 0);
            // DrawFocusRect builds its dotted pattern from the DC's text and background colours,
            // so plain white and black are set for it and the old colours put back.
            const COLORREF oldText = dc.SetTextColor(RGB(255, 255, 255));
            const COLORREF oldBack = dc.SetBkColor(RGB(0, 0, 0));
            dc.DrawFocusRect(focus);
            dc.SetTextColor(oldText);
            dc.SetBkColor(oldBack);
        }
    }
    // Rows are added outwards until one lies wholly outside the rows area. With a row height of 0
    // neither loop would end, which is why DoPaint checks the height before it draws columns.
    for (int offset = -1;; --offset) {
        CRect above = cell;
        above.OffsetRect(0, offset * r);
        if (above.bottom < rows.top) break;
        DrawCell(dc, column, offset, above, rows, FALSE);
    }
    for (int offset = 1;; ++offset) {
        CRect below = cell;
        below.OffsetRect(0, offset * r);
        if (below.top > rows.bottom) break;
        DrawCell(dc, column, offset, below, rows, FALSE);
    }
}

void CKTDateTimeList::DrawColumns(CDC& dc, const CRect& client)
{
    CRect rows = GetRowsRect();
    if (m_nMode == 3) rows.top += ListScaled(4, GetSafeHwnd()) / 2;
    const int r = GetRowHeightNow();
    const int middle = rows.top + rows.Height() / 2;
    // The bottom is computed from the top, so the band is exactly one row high for odd heights
    // too: a height of 25 around 100 gives 88 to 113.
    const CRect band(client.left, middle - r / 2, client.right, middle - r / 2 + r);
    const int d = ListScaled(10, GetSafeHwnd());
    dc.IntersectClipRect(client);
    dc.FillSolidRect(client.left + d, band.top, client.Width() - 2 * d, 1, GetLineColor());
    dc.FillSolidRect(client.left + d, band.bottom, client.Width() - 2 * d, 1, GetLineColor());
    int left = client.left;
    for (int column = 0; column < GetColumnCount(); ++column) {
        const CRect columnRect(left, rows.top, left + GetColumnWidth(column), rows.bottom);
        DrawColumn(dc, column, columnRect, band, rows);
        // Separators stand only between two date columns or two time columns, centred on their
        // common edge. The border between date and time gets none.
        if (column > 0 && ((IsDateColumn(column) && IsDateColumn(column - 1)) ||
                           (IsTimeColumn(column) && IsTimeColumn(column - 1)))) {
            const CString& separator = IsDateColumn(column) ? m_strDateSeparator : m_strTimeSeparator;
            const int width = dc.GetTextExtent(separator).cx;
            CRect gap(left - width, band.top, left + width, band.bottom);
            dc.SetTextColor(GetValueTextColor(TRUE));
            dc.DrawText(separator, gap, kListCentred);
            // DrawColumn draws the neighbour rows in whatever colour is set, so the softer one
            // must be back before the next column.
            dc.SetTextColor(GetValueTextColor(FALSE));
        }
        left = columnRect.right;
    }
}

void CKTDateTimeList::DrawButtons(CDC& dc, const CRect& client)
{
    const CString* captions[] = {&m_strOk, &m_strCancel, &m_strToday};
    const int count = m_bTodayButton ? 3 : 2;
    const bool highContrast = globalData.bIsBlackHighContrast || globalData.bIsWhiteHighContrast;
    for (int button = 0; button < count; ++button) {
        const CRect rect = GetButtonRect(button);
        // A button looks pressed only while it is both the pressed and the hot one; once another
        // button is hot, neither is shown pressed.
        const BOOL pressed = m_nPressedButton == button && m_nHotButton == button;
        COLORREF text = globalData.clrBtnText;
        if (m_bVisualManagerStyle) {
            text = CKTVisualManager::Current()->DrawDateTimeListItem(&dc, rect, this, pressed);
        } else if (pressed) {
            dc.FillRect(rect, &globalData.brBtnFace);
        } else {
            dc.FillSolidRect(rect, highContrast ? globalData.clrBtnFace : globalData.clrBtnLight);
        }
        dc.SetTextColor(text);
        CRect area = rect;
        dc.DrawText(*captions[button], area, kListCentred);
    }
    const CRect row = GetButtonRect(0);
    // Drawn after the buttons, whose fills would otherwise cover the line.
    dc.FillSolidRect(client.left, row.top, client.Width(), 1, GetLineColor());
}

void CKTDateTimeList::DrawBorder(CDC* dc)
{
    if (IsInPopup()) return;
    CRect client;
    GetClientRect(client);
    CBrush brush(GetLineColor());
    dc->FrameRect(client, &brush);
}

void CKTDateTimeList::DoPaint(CDC* target)
{
    CRect client;
    GetClientRect(client);
    CKTMemDC memory(*target, client);
    CDC& dc = memory.GetDC();
    if (m_bVisualManagerStyle) {
        COLORREF text = 0, hot = 0, selected = 0;
        CKTVisualManager::Current()->FillDateTimeList(&dc, client, text, hot, selected);
    } else {
        dc.FillRect(client, &globalData.brWindow);
    }
    if (GetColumnCount() == 0) {
        DrawBorder(&dc);
        return;
    }
    const int saved = dc.SaveDC();
    // The font comes first: fetching it may discard the cached row height, and the measurements
    // below need it selected.
    HGDIOBJ oldFont = ::SelectObject(dc.GetSafeHdc(), GetListFont(FALSE));
    dc.SetTextColor(GetValueTextColor(FALSE));
    dc.SetBkMode(TRANSPARENT);
    if (m_nMonthColumnWidth < 0) CalcMonthColumnWidth(dc);
    if (GetRowHeightNow() > 0) {
        if (m_nMode == 3) DrawHeader(dc, client);
        // DrawHeader leaves its own text colour behind.
        dc.SetTextColor(GetValueTextColor(FALSE));
        DrawColumns(dc, client);
        // Lifts the clipping set by DrawColumns before the buttons are drawn, as their rectangles
        // reach one pixel beyond the client area.
        dc.SelectClipRgn(nullptr);
        if (IsInPopup()) DrawButtons(dc, client);
    }
    ::SelectObject(dc.GetSafeHdc(), oldFont);
    dc.RestoreDC(saved);
    DrawBorder(&dc);
}
