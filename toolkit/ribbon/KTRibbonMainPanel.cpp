/*
 * Lays out, draws and searches the application menu's panel, which is either a popup with a
 * command column, an optional right element and a bottom row, or a single scrolling backstage
 * column. The elements share one array in which position decides the role: commands, then the
 * right element, the bottom elements and the search results, with counters marking the borders.
 * RecalcWidths measures with a trial layout, and Reposition gives the elements the rectangles that
 * drawing uses. Typing in the search box exchanges the results at the array's end and runs
 * Reposition again within the popup's existing size.
 */
#include "toolkit/ribbon/KTRibbonMainPanel.h"

#include <algorithm>

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTMemDC.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonMainButton.h"
#include "toolkit/ribbon/KTRibbonPanelMenuBar.h"
#include "toolkit/ribbon/KTRibbonRecentFilesList.h"
#include "toolkit/ribbon/KTRibbonSeparator.h"
#include "toolkit/ribbon/elements/KTRibbonSearchBox.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTMenuOptions.h"

IMPLEMENT_DYNCREATE(CKTRibbonMainPanel, CKTRibbonPanel)

namespace {

// Small-toolbar commands: their menu indent, and the extra width of those without sub-items.
constexpr int kMainPanelMenuIndent = 6, kMainPanelToolbarExtra = 12;
// Separators start this far right of the commands' image column.
constexpr int kMainPanelSeparatorGap = 4;
// The bottom row: extra width of each button, the gap between two, the least edge margin.
constexpr int kBottomExtraWidth = 3, kBottomGap = 4, kBottomEdge = 2;
// The sub-menu area keeps this far from the right element's frame.
constexpr int kSubMenuAreaInset = 3;
constexpr int kMeasureSize = 32767;

BOOL MainPanelMeetsClip(CDC* dc, const CRect& rect)
{
    if (rect.IsRectEmpty()) return FALSE;
    CRect clip;
    // With an empty clip region the box would meet nothing; TRUE lets the drawing go on instead.
    if (dc->GetClipBox(&clip) == NULLREGION) return TRUE;
    CRect both;
    return both.IntersectRect(clip, rect);
}

}  // namespace

CKTRibbonMainPanel::CKTRibbonMainPanel() { m_bMenuLook = TRUE; }

// ---- elements ---------------------------------------------------------------------------------------------------

void CKTRibbonMainPanel::Add(CKTBaseRibbonElement* element)
{
    if (element == nullptr) return;
    // This index is just behind the last command and in front of the right element, if there is
    // one, so commands may be added after it.
    Insert(element, GetCommandCount());
}

void CKTRibbonMainPanel::AddBottomElement(CKTBaseRibbonElement* element)
{
    if (element == nullptr) return;
    // Counted only when the element went in: GetCommandCount subtracts this number, and one too
    // many would drop the last command from the column.
    if (Insert(element, GetElementCount())) ++m_nBottomCount;
}

void CKTRibbonMainPanel::AddToRight(CKTBaseRibbonElement* element, int width)
{
    if (element == nullptr || IsBackstageView()) return;
    // The panel holds one right element at a time. The pointer is cleared before the removal, so
    // it does not refer to an element on its way out.
    if (m_pRightElement != nullptr) {
        const int index = IndexOf(m_pRightElement);
        m_pRightElement = nullptr;
        if (index >= 0) RemoveElement(index, TRUE);
    }
    // The pointer must still be null here. With 5 commands and 2 bottom elements the index is 7 -
    // 2 = 5, behind the commands; set earlier, it would lower the index to 4 and put the element
    // before the last command.
    Insert(element, GetCommandCount());
    m_pRightElement = element;
    m_nRightWidth = width;
}

void CKTRibbonMainPanel::AddRecentFilesList(LPCSTR label, int width, BOOL showPins)
{
    // Tested here although AddToRight tests it too, because AddToRight would return without taking
    // or deleting the new list.
    if (IsBackstageView()) return;
    AddToRight(new CKTRibbonRecentFilesList(label, showPins), width);
}

int CKTRibbonMainPanel::GetCommandCount() const
{
    // Ten elements with 2 bottom ones, a right element and 3 results leave 10 - 2 - 1 - 3 = 4
    // commands, at indexes 0 to 3.
    return std::max(0, GetElementCount() - m_nBottomCount - (m_pRightElement != nullptr ? 1 : 0) -
                           m_nSearchResultCount);
}

void CKTRibbonMainPanel::RemoveAll()
{
    // These pointers and counters describe elements that the base call removes, so they are reset
    // first and nothing refers to a removed element.
    m_pRightElement = nullptr;
    m_pSearchBox = nullptr;
    m_nBottomCount = 0;
    m_nSearchResultCount = 0;
    m_bSearchMode = FALSE;
    CKTRibbonPanel::RemoveAll();
}

// ---- the command search -----------------------------------------------------------------------------------------

void CKTRibbonMainPanel::EnableCommandSearch(BOOL enable, LPCSTR prompt, LPCSTR keys, int width, int options)
{
    // Stored even when the box already exists; a value other than 0 makes AddSearchResults pass
    // over disabled elements.
    m_nSearchOptions = options;
    m_navigationOrder.clear();
    if (enable) {
        if (m_pSearchBox == nullptr) {
            auto* box = new CKTRibbonSearchBox;
            box->SetKeys(keys);
            box->SetParentCategory(m_pParentCategory);
            // Goes in ahead of any results, so they stay last in the array and the box becomes the
            // end of the bottom group.
            if (!Insert(box, GetElementCount() - m_nSearchResultCount)) {
                delete box;
                return;
            }
            m_pSearchBox = box;
            ++m_nBottomCount;
            m_nSearchWidth = width;
        }
        // A box that already exists only gets the new prompt here; it keeps its first keys and
        // width.
        m_pSearchBox->EnableSearchMode(TRUE, prompt);
        return;
    }
    m_nSearchWidth = 0;
    if (m_pSearchBox == nullptr) return;
    const int index = IndexOf(m_pSearchBox);
    m_pSearchBox = nullptr;
    if (index >= 0) RemoveElement(index, TRUE);
    // The box was counted as a bottom element when it was inserted, so the count goes down with
    // it.
    --m_nBottomCount;
}

void CKTRibbonMainPanel::DeleteSearchResults()
{
    // Results are the last elements of the array, so removing from the back touches nothing else.
    // The count falls after each removal and keeps matching what is left.
    for (; m_nSearchResultCount > 0; --m_nSearchResultCount) {
        const int index = GetElementCount() - 1;
        // The highlight usually rests on a result; it is let go before the removal so that it does
        // not point to a removed element.
        if (m_pTrackedElement == m_elements[size_t(index)]) m_pTrackedElement = nullptr;
        RemoveElement(index, TRUE);
    }
}

void CKTRibbonMainPanel::AddSearchResults(const CString& text)
{
    CKTRibbonBar* ribbon = m_pMainButton != nullptr ? m_pMainButton->GetOwnerRibbonBar() : nullptr;
    CKTRibbonPanelMenuBar* bar = m_pPanelMenuBar;
    if (ribbon == nullptr) return;
    CKTRibbonElementArray found;
    ribbon->SearchElementsByText(text, found);
    for (CKTBaseRibbonElement* element : found) {
        if (element->IsHidden() || !ribbon->IsSearchResultAllowed(element)) continue;
        if (m_nSearchOptions != 0 && element->IsDisabled()) continue;
        // A hit is listed as a copy, because the found element stays in its own place on the
        // ribbon; SetOriginal ties the copy to it. A class that cannot be created dynamically
        // gives null and is left out.
        auto* copy = dynamic_cast<CKTBaseRibbonElement*>(element->GetRuntimeClass()->CreateObject());
        if (copy == nullptr) continue;
        copy->m_nPlacement = 1;
        copy->CopyFrom(*element);
        copy->SetOriginal(element);
        // An element without a text would make a blank row, so its description stands in.
        if (copy->m_strText.IsEmpty()) copy->m_strText = copy->GetDescription();
        if (!Insert(copy, GetElementCount())) {
            delete copy;
            continue;
        }
        copy->SetParentMenuBar(bar);
        // Counted only after a successful insertion, since this number tells where in the array
        // the results begin.
        ++m_nSearchResultCount;
    }
}

void CKTRibbonMainPanel::OnSearchTextChanged(const CString& text)
{
    CKTRibbonPanelMenuBar* bar = m_pPanelMenuBar;
    if (m_pMainButton == nullptr || bar == nullptr) return;
    m_navigationOrder.clear();
    DeleteSearchResults();
    // A search needs two characters; with fewer the old results are gone and the next layout shows
    // the commands again.
    m_bSearchMode = text.GetLength() >= 2;
    if (m_bSearchMode) AddSearchResults(text);
    CKTRibbonBar* ribbon = m_pMainButton->GetOwnerRibbonBar();
    if (ribbon != nullptr && ribbon->GetSafeHwnd() != nullptr) {
        CClientDC dc(ribbon);
        CFont* old = dc.SelectObject(ribbon->GetFont());
        // While this is set Reposition starts from the rectangles of the last full layout and
        // returns before it resizes m_rect, so the open popup keeps its size as the user types.
        m_bSearchLayoutRunning = TRUE;
        Reposition(&dc, m_rect);
        m_bSearchLayoutRunning = FALSE;
        dc.SelectObject(old);
    }
    // The first result takes the highlight; the box keeps the keyboard focus.
    if (m_nSearchResultCount > 0) {
        if (m_pTrackedElement != nullptr) m_pTrackedElement->m_bIsHighlighted = m_pTrackedElement->m_bIsFocused = FALSE;
        // Results close the array: with 12 elements of which 3 are results, the first one has
        // index 9.
        m_pTrackedElement = m_elements[size_t(GetElementCount() - m_nSearchResultCount)];
        m_pTrackedElement->m_bIsHighlighted = m_pTrackedElement->m_bIsFocused = TRUE;
    }
    if (bar->GetSafeHwnd() != nullptr) bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

BOOL CKTRibbonMainPanel::ForwardSearchKey(UINT key)
{
    // Only Enter, Up and Down act on the results; FALSE tells the caller that the key was not used
    // here.
    if (!m_bSearchMode || (key != VK_RETURN && key != VK_UP && key != VK_DOWN)) return FALSE;
    return OnKey(key);
}

BOOL CKTRibbonMainPanel::GetSubMenuArea(CRect& rect) const
{
    if (m_pRightElement == nullptr) return FALSE;
    rect = m_pRightElement->GetRect();
    rect.DeflateRect(1, 1);
    int inset = kSubMenuAreaInset;
    // A menu shadow needs room as well: with a depth of 5 the inset grows from 3 to 8 pixels on
    // the right and at the bottom.
    if (KTMenuOptions::MenuShadows() && globalData.nBitsPerPixel > 8) inset += CKTVisualManager::Current()->m_nMenuShadowDepth;
    rect.right -= inset;
    rect.bottom -= inset;
    return TRUE;
}

// ---- layout -----------------------------------------------------------------------------------------------------

void CKTRibbonMainPanel::RecalcWidths(CDC* dc, int)
{
    if (m_pSearchBox != nullptr) m_pSearchBox->SetEditText("");
    m_stepWidths.clear();
    m_stepWrapWidths.clear();
    m_nCurrentStep = 0;
    // The next call is a trial layout in an oversized rectangle. Elements must not act on those
    // positions, so UpdateAfterLayout is held back until a real layout.
    m_bNoAfterLayout = TRUE;
    Reposition(dc, CRect(0, 0, kMeasureSize, kMeasureSize));
    m_bNoAfterLayout = FALSE;
    // The panel has a single width step, the full width the trial layout has just worked out.
    m_stepWidths.push_back(m_nFullWidth);
    m_bSearchLayoutRunning = FALSE;
}

// In the backstage view the bottom elements close the command column with
// room for the horizontal scroll bar under them: their heights, 2 pixels apart.
int CKTRibbonMainPanel::MeasureBackstageBottom(CDC* dc, int first, int last)
{
    CWnd* host = GetHostWindow();
    int height = globalUtils.GetSystemMetricsForWindow(host != nullptr ? host->GetSafeHwnd() : nullptr, SM_CYHSCROLL);
    for (int i = first; i < last; ++i) {
        CKTBaseRibbonElement* element = m_elements[size_t(i)];
        element->OnCalcTextSize(dc);
        element->SetStyle(1);
        // With a scroll bar 17 high, two elements of 30 give 17 + 32 + 32 = 81.
        height += element->GetSize(dc).cy + 2;
    }
    return height;
}

void CKTRibbonMainPanel::LayoutColumn(CDC* dc, int first, int last, int& y, int& columnWidth)
{
    const BOOL backstage = IsBackstageView();
    // Unscrolled, the backstage column's bottom elements end at its bottom.
    const int bottomFirst = backstage && !m_bSearchMode && m_nBottomCount > 0 ? last - m_nBottomCount : -1;
    const int bottomHeight = bottomFirst >= first ? MeasureBackstageBottom(dc, bottomFirst, last) : 0;
    for (int i = first; i < last; ++i) {
        CKTBaseRibbonElement* element = m_elements[size_t(i)];
        const BOOL toolbar = element->IsSmallToolbarMode();
        element->m_nToolbarMarginExtra = toolbar && element->HasSubItems() ? kMainPanelMenuIndent : 0;
        element->OnCalcTextSize(dc);
        element->SetStyle(1);
        CSize size = element->GetSize(dc);
        if (size.cx == 0 && size.cy == 0) {
            // An element without a size takes no room in the column; the empty rectangle also
            // keeps OnDraw from painting it at an old position.
            element->SetRect(CRect());
            continue;
        }
        if (toolbar && !element->HasSubItems()) size.cx += kMainPanelToolbarExtra;
        const int scrollX = backstage ? m_nHorzScrollPos : 0;
        // Moves y down for the first bottom element only. With the column ending at 600, a bottom
        // height of 81, a panel top of 0 and a margin of 2, y becomes 517 and the element starts
        // at 519, which is 600 - 81. If the commands already reach lower, the larger y wins and
        // the bottom elements simply follow them.
        if (i == bottomFirst && m_nScrollPos == 0 && m_nHorzScrollPos == 0)
            y = std::max(y, m_rectCommands.bottom - bottomHeight - m_rect.top - m_nMarginY);
        CRect placed(CPoint(m_rect.left + m_nMarginX - scrollX, m_rect.top + m_nMarginY + y), size);
        // Takes 6 pixels off each side. That is why 12 were added to the width of a command
        // without sub-items: 100 + 12 - 12 keeps its measured 100.
        if (toolbar) placed.DeflateRect(kMainPanelMenuIndent, 0);
        element->SetRect(placed);
        columnWidth = std::max(columnWidth, int(size.cx));
        y += size.cy + (backstage ? 2 : 0);
    }
}

void CKTRibbonMainPanel::LayoutRightElement(CDC* dc)
{
    auto* recent = dynamic_cast<CKTRibbonRecentFilesList*>(m_pRightElement);
    // Filled on demand at layout time, so a list that CopyFrom has emptied gets its entries here.
    if (recent != nullptr && recent->GetCount() == 0) recent->FillList();
    m_pRightElement->ResetDisplayMode(FALSE);
    m_pRightElement->OnCalcTextSize(dc);
    const CSize size = m_pRightElement->GetSize(dc);
    // The width handed to AddToRight is a minimum; an element that measures wider keeps its own
    // width.
    const int width = std::max(int(size.cx), ScaleForHost(m_nRightWidth));
    // A right element taller than the commands stretches the command area, so that both end at the
    // same height.
    if (m_rectCommands.Height() < size.cy) m_rectCommands.bottom = m_rectCommands.top + size.cy;
    m_rectCommands.bottom += GetBottomExtraHeight();
    CRect placed(m_rectCommands.right, m_rectCommands.top, m_rectCommands.right + width, m_rectCommands.bottom);
    if (recent == nullptr) placed.DeflateRect(0, 1);
    m_pRightElement->SetRect(placed);
    // Until now this held the command column alone. The bottom row and the panel's right edge are
    // worked out from it afterwards and so span both parts.
    m_nFullWidth += width;
}

int CKTRibbonMainPanel::LayoutSearchBox(CDC* dc, int y, int& rowHeight)
{
    // Tops the caption height up to 4 pixels, the same height PrepareMainPanel uses as the side
    // margin: 1 gives an inset of 3, and 4 or more gives 0.
    const int inset = std::max(0, 4 - CKTVisualManager::Current()->GetRibbonPanelCaptionHeight(m_pMainButton));
    m_pSearchBox->SetWidth(m_rectCommands.Width() - inset);
    m_pSearchBox->OnCalcTextSize(dc);
    const CSize size = m_pSearchBox->GetSize(dc);
    m_pSearchBox->SetRect(CRect(m_rectCommands.left + inset, y, m_rectCommands.right, y + size.cy));
    rowHeight = size.cy;
    // The result is the left limit for buttons that share the first row with the box.
    return m_rectCommands.right - inset;
}

void CKTRibbonMainPanel::LayoutBottomRow(CDC* dc, int& y)
{
    y = m_rectCommands.bottom + m_nMarginY;
    const int edge = std::max(m_nMarginX, kBottomEdge);
    const int rowRight = m_rect.left + m_nFullWidth - edge;
    int rowLeft = m_rect.left + edge;
    int right = rowRight, rowHeight = 0;
    if (m_pSearchBox != nullptr) rowLeft = LayoutSearchBox(dc, y, rowHeight);
    const int end = GetElementCount() - m_nSearchResultCount;
    // Runs from the last element to the first while placing from right to left, so within a row
    // the buttons read in the order they have in the array.
    for (int i = end - 1; i >= end - m_nBottomCount; --i) {
        CKTBaseRibbonElement* element = m_elements[size_t(i)];
        if (element == m_pSearchBox) continue;
        element->OnCalcTextSize(dc);
        CSize size = element->GetSize(dc);
        if (size.cx == 0 && size.cy == 0) {
            element->SetRect(CRect());
            continue;
        }
        size.cx += kBottomExtraWidth;
        // A button that does not fit moves to a new row below the tallest element of the current
        // one. The second half of the test passes over an empty row of full width, where wrapping
        // would gain nothing. Later rows have no search box, so their left limit returns to the
        // panel's edge.
        if (right - size.cx < rowLeft && (right != rowRight || rowLeft != m_rect.left + edge)) {
            y += rowHeight;
            rowHeight = 0;
            right = rowRight;
            rowLeft = m_rect.left + edge;
        }
        element->SetRect(CRect(right - size.cx, y, right, y + size.cy));
        // With the right limit at 400, a button measuring 77 becomes 80 wide and takes 320 to 400;
        // the next one ends at 316.
        right -= size.cx + kBottomGap;
        rowHeight = std::max(rowHeight, int(size.cy));
    }
    y += rowHeight;
}

void CKTRibbonMainPanel::Reposition(CDC* dc, const CRect& rect)
{
    CWnd* host = GetHostWindow();
    CKTWindowDpiState dpi(host != nullptr ? host->GetSafeHwnd() : nullptr);
    EnsureMargins();
    m_rectCaption.SetRectEmpty();
    m_navigationOrder.clear();
    const int previousContent = m_nContentHeight;
    m_nContentHeight = 0;
    // A backstage panel lays out every element in one column that scrolls in both directions.
    const BOOL backstage = IsBackstageView();
    const int scrollX = backstage ? m_nHorzScrollPos : 0, scrollY = backstage ? m_nScrollPos : 0;
    // Starting above the panel's top by the scroll position moves the whole backstage column up; a
    // popup starts at its plain offset.
    int y = m_nTopOffset - scrollY;
    if (!m_bSearchLayoutRunning) {
        m_rect = rect;
        m_rectCommands = rect;
        m_rectCommands.OffsetRect(-scrollX, 0);
        if (!backstage) {
            m_rectCommands.DeflateRect(m_nMarginX, m_nMarginY);
            m_rectCommands.top += m_nTopOffset;
        }
    }
    const int imageWidth =
        m_pParentCategory != nullptr ? int(m_pParentCategory->GetImageSize(backstage ? 0 : 1).cx) : 0;
    const int commands = backstage ? GetElementCount() - m_nSearchResultCount : GetCommandCount();
    // Showing results, the commands give their place to them.
    int first = 0, last = commands;
    if (m_bSearchMode) {
        // The commands stay in the array, so ending the search only needs another layout; empty
        // rectangles keep them from being drawn meanwhile.
        for (int i = 0; i < commands; ++i) m_elements[size_t(i)]->SetRect(CRect());
        first = GetElementCount() - m_nSearchResultCount;
        last = GetElementCount();
    }
    // The search width is the starting value, so the column is at least that wide even when the
    // commands are narrower.
    int columnWidth = m_nSearchWidth;
    LayoutColumn(dc, first, last, y, columnWidth);
    const int fullColumn = columnWidth + 2 * m_nMarginX;
    if (!m_bSearchLayoutRunning) {
        m_rectCommands.right = m_rectCommands.left + fullColumn + (backstage ? 2 * m_nMarginX : 0);
        if (!backstage) {
            m_rectCommands.bottom = y + m_nMarginY;
            m_rectCommands.InflateRect(1, 1);
        }
        // For a column of 200 and a margin of 5, fullColumn is 210 and this is 220. A popup
        // without a right element then ends at 225 from its left edge, as one more margin is added
        // below.
        m_nFullWidth = fullColumn + 2 * m_nMarginX;
    }
    for (int i = first; i < last; ++i) {
        CKTBaseRibbonElement* element = m_elements[size_t(i)];
        CRect placed = element->GetRect();
        if (placed.IsRectEmpty()) continue;
        // The panel does not grow during a search, so results that would pass the bottom of the
        // command area are hidden.
        if (m_bSearchMode && placed.bottom > m_rectCommands.bottom) {
            element->SetRect(CRect());
            continue;
        }
        placed.right = m_bSearchMode ? m_rectCommands.right : placed.left + fullColumn;
        // The left edge was already moved in by 6, so taking 12 off makes the command end 6 pixels
        // before its neighbours, as far in as it begins.
        if (element->IsSmallToolbarMode() && !element->HasSubItems()) placed.right -= kMainPanelToolbarExtra;
        if (imageWidth > 0 && dynamic_cast<CKTRibbonSeparator*>(element) != nullptr)
            placed.left += imageWidth + kMainPanelSeparatorGap;
        element->SetRect(placed);
    }
    if (m_bSearchMode) {
        y = previousContent;
    } else {
        // Must run before the bottom row: it may lower m_rectCommands.bottom, under which the row
        // is placed, and it widens m_nFullWidth, from which the row's right limit comes.
        if (m_pRightElement != nullptr) LayoutRightElement(dc);
        if (m_nBottomCount > 0 && !backstage)
            LayoutBottomRow(dc, y);
        else
            y += globalUtils.GetTextHeight(host != nullptr ? host->GetSafeHwnd() : nullptr);
    }
    if (!m_bNoAfterLayout)
        for (CKTBaseRibbonElement* element : m_elements) element->UpdateAfterLayout(dc);
    // Adding the scroll position back removes it from the height: content that ends at 460 while
    // scrolled by 40 is 500 high.
    m_nContentHeight = y + scrollY;
    // A layout for the search ends here with only the frame renewed; the code below would resize
    // the panel in its open popup.
    if (m_bSearchLayoutRunning) {
        m_rectMenuModeFrame = m_rectCommands;
        if (m_pRightElement != nullptr && !m_pRightElement->GetRect().IsRectEmpty())
            m_rectMenuModeFrame.right = m_pRightElement->GetRect().right;
        return;
    }
    if (backstage) {
        m_nFullWidth = rect.Width();
        m_rectCommands.bottom = rect.bottom + 3;
    } else {
        m_rect.bottom = m_rect.top + m_nMarginY + y;
        m_rect.right = m_rect.left + m_nFullWidth + m_nMarginX;
    }
    m_rectMenuModeFrame = m_rectCommands;
    if (m_pRightElement != nullptr && !m_pRightElement->GetRect().IsRectEmpty())
        m_rectMenuModeFrame.right = m_pRightElement->GetRect().right;
}

// ---- drawing and input ------------------------------------------------------------------------------------------

CRect CKTRibbonMainPanel::MainButtonRectOnWindow(CWnd* window) const
{
    if (m_pMainButton == nullptr || m_pMainButton->GetRect().IsRectEmpty() || window == nullptr ||
        window->GetSafeHwnd() == nullptr)
        return CRect();
    CWnd* bar = m_pMainButton->GetParentWnd();
    if (bar == nullptr || bar->GetSafeHwnd() == nullptr) return CRect();
    CRect rect = m_pMainButton->GetRect();
    // Button and popup live in different windows, so the rectangle travels through screen
    // coordinates. With the bar at y 100 and the popup at y 130, a button from 0 to 60 becomes -30
    // to 30: its lower half lies in the popup.
    bar->ClientToScreen(&rect);
    window->ScreenToClient(&rect);
    return rect;
}

void CKTRibbonMainPanel::DrawMainButton(CDC* dc, CWnd* window)
{
    const CRect onWindow = MainButtonRectOnWindow(window);
    if (dc == nullptr || onWindow.IsRectEmpty() || m_rectCommands.bottom < onWindow.top) return;
    const CRect saved = m_pMainButton->m_rect;
    // The button draws itself into its own rectangle, so it is lent the popup's coordinates for
    // these two calls. The saved value must go back, or the bar would later draw the button in the
    // wrong place.
    m_pMainButton->m_rect = onWindow;
    CKTVisualManager::Current()->DrawRibbonMainButtonBackground(dc, m_pMainButton);
    m_pMainButton->OnDraw(dc);
    m_pMainButton->m_rect = saved;
}

void CKTRibbonMainPanel::OnDraw(CDC* dc)
{
    if (dc == nullptr || !MainPanelMeetsClip(dc, m_rect)) return;
    CKTVisualManager* look = CKTVisualManager::Current();
    const COLORREF savedText = dc->GetTextColor();
    CRect panel = m_rect;
    const COLORREF text = look->DrawRibbonPanel(dc, this, panel);
    if (IsBackstageView()) {
        // The page area right of the command column.
        CRect pages = m_rect;
        pages.left = m_rectCommands.right;
        CWnd* host = GetHostWindow();
        if (!pages.IsRectEmpty()) {
            if (host != nullptr)
                look->FillBackstagePageBackground(dc, host, pages);
            else
                look->FillRibbonMainPanelArea(dc, this, pages);
        }
    } else {
        // Drawn before the command area is filled, so the area covers whatever part of the button
        // reaches into it.
        DrawMainButton(dc, GetParentMenuBar());
        CRect frame = m_rectCommands;
        if (m_pRightElement != nullptr && !m_pRightElement->GetRect().IsRectEmpty()) {
            look->FillRibbonMainPanelBackground(dc, this, m_pRightElement->GetRect());
            frame.right = m_pRightElement->GetRect().right;
        }
        look->FillRibbonMainPanelArea(dc, this, m_rectCommands);
        look->DrawRibbonMainPanelFrame(dc, this, frame);
    }
    for (CKTBaseRibbonElement* element : m_elements) {
        // With the part an element shows of its own (a toolbar-mode button's default sub-item).
        for (CKTBaseRibbonElement* part : {element, element->GetDefaultSubItem()}) {
            if (part == nullptr || !MainPanelMeetsClip(dc, part->GetRect())) continue;
            // Set anew for each part, because the one drawn before may have left another colour;
            // COLORREF(-1) means the look gave none.
            if (text != COLORREF(-1)) dc->SetTextColor(text);
            part->OnDraw(dc);
        }
    }
    if (!m_rectCorner.IsRectEmpty())
        ::FillRect(dc->GetSafeHdc(), &m_rectCorner, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    dc->SetTextColor(savedText);
}

CKTBaseRibbonElement* CKTRibbonMainPanel::OnLButtonDown(CPoint point)
{
    // The popup can lie over part of the button, so a press on that part arrives here. It closes
    // the menu, as a second press on the bar's side does, and null reports that no element was
    // pressed.
    const CRect button = MainButtonRectOnWindow(GetParentMenuBar());
    if (!button.IsRectEmpty() && button.PtInRect(point)) {
        m_pMainButton->ClosePopupMenu();
        return nullptr;
    }
    return CKTRibbonPanel::OnLButtonDown(point);
}

// ---- copies -----------------------------------------------------------------------------------------------------

void CKTRibbonMainPanel::CopyFrom(const CKTRibbonPanel& other)
{
    CKTRibbonPanel::CopyFrom(other);
    const auto* main = dynamic_cast<const CKTRibbonMainPanel*>(&other);
    if (main == nullptr) return;
    m_nBottomCount = main->m_nBottomCount;
    m_nTopOffset = main->m_nTopOffset;
    // The main button is shared with the source panel, unlike the search box and the right
    // element, which must be this panel's own.
    m_pMainButton = main->m_pMainButton;
    m_nSearchWidth = main->m_nSearchWidth;
    m_nSearchOptions = main->m_nSearchOptions;
    m_nRightWidth = main->m_nRightWidth;
    m_pSearchBox = nullptr;
    // The source's pointer would lead into the other panel, so its index is looked up there and
    // used on this panel's elements. This relies on the base copy keeping the order; an index out
    // of range leaves the pointer null.
    const int box = main->m_pSearchBox != nullptr ? main->IndexOf(main->m_pSearchBox) : -1;
    if (box >= 0 && box < GetElementCount()) m_pSearchBox = dynamic_cast<CKTRibbonEdit*>(m_elements[size_t(box)]);
    m_pRightElement = nullptr;
    const int index = main->m_pRightElement != nullptr ? main->IndexOf(main->m_pRightElement) : -1;
    if (index < 0 || index >= GetElementCount()) return;
    m_pRightElement = m_elements[size_t(index)];
    // The copy's list fills itself anew at its first layout.
    if (auto* recent = dynamic_cast<CKTRibbonRecentFilesList*>(m_pRightElement)) recent->RemoveAll();
}
