// The calculator's grid: the display row with the backspace key, then the
// keys in cells of equal size, and the size the bar asks for.
#include <algorithm>

#include "toolkit/controls/KTCalculator.h"
#include "toolkit/controls/KTCalculatorButton.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"

namespace {

// Lower limit for both sides of a key cell. LayoutButtons takes the margins out of it, while
// CalcSize adds them on top.
constexpr int kSmallestCell = 25;
constexpr int kRoomyCalculator = 150;
constexpr int kLabelPadding = 8;

}  // namespace

void CKTCalculator::LayoutButtons()
{
    if (GetSafeHwnd() == nullptr || GetCount() == 0) return;
    CRect client;
    GetClientRect(client);
    // Both sides must reach 150 for the wide margin: a client of 200 by 140 gets 1, not 3.
    // CalcSize later reads the margins stored here.
    const int m = client.Width() >= kRoomyCalculator && client.Height() >= kRoomyCalculator ? 3 : 1;
    horzMargin = vertMargin = m;
    client.DeflateRect(m, m);
    // Whole-number division leaves a remainder unused at the right. When the client has less than
    // 25 per column, the cells keep 25 and run past its edge.
    const int cellWidth = std::max(kSmallestCell, client.Width() / columnCount);

    CClientDC dc(this);
    CFont* oldFont = dc.SelectObject(&KTGetGlobalData().fontRegular);
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    dc.SelectObject(oldFont);

    CRect display(client.left, client.top, client.right, client.top + metrics.tmHeight + 4 * vertMargin + 2);
    display.DeflateRect(horzMargin, vertMargin);
    CRect backspace(display.right - cellWidth, display.top, display.right, display.bottom);
    backspace.DeflateRect(horzMargin, 0);
    display.right = backspace.left - horzMargin;

    const int gridTop = display.bottom + vertMargin;
    // The inner max keeps a row count of 0 from dividing by zero.
    const int cellHeight = std::max(kSmallestCell, (client.bottom - gridTop) / std::max(1, rowCount));
    int x = client.left, y = gridTop, column = 0;
    // Index 0 is the display and index 1 the backspace key, so the grid starts at 2.
    for (int index = 2; index < GetCount(); ++index) {
        if (column == columnCount) {
            // A row is complete and another key follows: backspace lines up with the last column.
            backspace.left = x - cellWidth + m;
            // Here x is just past the finished row: with cells 40 wide, m = 3 and x = 200,
            // backspace spans 163 to 197, exactly like the last key of that row.
            backspace.right = x - m;
            display.right = backspace.left - 2 * m;
            column = 0;
            x = client.left;
            y += cellHeight;
        }
        CRect cell(x, y, x + cellWidth, y + cellHeight);
        cell.DeflateRect(horzMargin, vertMargin);
        GetButton(index)->SetRect(cell);
        x += cellWidth;
        ++column;
    }
    // These two are placed after the loop because a finished row may have changed both rectangles.
    GetButton(0)->SetRect(display);
    if (GetCount() > 1) GetButton(1)->SetRect(backspace);
    displayRect = display;
    RebuildTooltips(TRUE);
}

CSize CKTCalculator::CalcSize()
{
    if (GetCount() == 0) return CSize(0, 0);
    CWindowDC dc(nullptr);
    CFont* oldFont = dc.SelectObject(&KTGetGlobalData().fontRegular);
    CSize label(0, 0);
    // Starts at 1 so that the display's text does not widen the cells.
    for (int index = 1; index < GetCount(); ++index) {
        const CSize extent = dc.GetTextExtent(GetButton(index)->m_strText);
        label.cx = std::max(label.cx, extent.cx);
        label.cy = std::max(label.cy, extent.cy);
    }
    dc.SelectObject(oldFont);
    // With a margin of 3, a label 30 wide gives max(31, 44) = 44 and a label 10 wide gives max(31,
    // 24) = 31.
    const CSize cell(std::max(2 * horzMargin + kSmallestCell, label.cx + 2 * horzMargin + kLabelPadding),
                     std::max(2 * vertMargin + kSmallestCell, label.cy + 2 * vertMargin + kLabelPadding));
    const int textHeight = KTGetGlobalUtils().GetTextHeight(GetSafeHwnd());
    return CSize(cell.cx * columnCount + 2 * horzMargin, cell.cy * rowCount + textHeight + 6 * vertMargin);
}
