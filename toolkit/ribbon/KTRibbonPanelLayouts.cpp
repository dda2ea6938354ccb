// The panel's layouts besides the category's: as a menu (one element per
// line, for popups and menu-look panels) and as the simplified ribbon's
// single row; and a collapsed panel shown in full in a popup.
#include <algorithm>

#include "toolkit/core/KTMemDC.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonPanelMenu.h"
#include "toolkit/ribbon/KTRibbonSeparator.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTToolBar.h"

namespace {

// The image column of an element in the simplified ribbon, at 96 DPI.
constexpr int kSimplifiedImageColumn = 20;

}  // namespace

// Stacks the elements top to bottom. An empty rect means measuring: elements keep their own width
// and are then stretched to a common one. Otherwise each row takes the width of rect, and the
// result tells whether rows remain below its bottom.
void CKTRibbonPanel::RepositionMenu(CDC* dc, const CRect& rect)
{
    CWnd* host = GetHostWindow();
    CKTWindowDpiState dpi(host != nullptr ? host->GetSafeHwnd() : nullptr);
    EnsureMargins();
    m_bCanScrollDown = FALSE;
    // Rows run from edge to edge, so the horizontal margin is cleared after EnsureMargins, which
    // could otherwise set it again.
    m_nMarginX = 0;
    const int imageW = m_pParentCategory != nullptr ? int(m_pParentCategory->GetImageSize(1).cx) : 0;
    const int menuImageW = ScaleForHost(int(CKTToolBar::MenuImageSize().cx));
    int y = 0, maxW = 0, scrollY = 0;
    for (int i = 0; i < GetElementCount(); ++i) {
        CKTBaseRibbonElement* element = m_elements[size_t(i)];
        element->OnCalcTextSize(dc);
        element->SetCompactMode(FALSE);
        element->SetStyle(1);
        CSize size = element->GetSize(dc);
        // The scroll position is an element index, not a pixel count. With rows 22 high and index
        // 2, scrollY becomes 44. It is read before the empty-size test, so an element of no size
        // at that index still gives an offset.
        if (i == m_nScrollPos) scrollY = y;
        if (size.cx == 0 && size.cy == 0) {
            element->SetRect(CRect());
            continue;
        }
        if (!rect.IsRectEmpty()) {
            size.cx = rect.Width();
            if (m_bMenuImageColumn)
                element->m_nLayoutValue2 = element->m_bSimplifiedMode ? ScaleForHost(kSimplifiedImageColumn) : menuImageW;
        }
        element->SetRect(CRect(CPoint(rect.left + m_nMarginX, rect.top + m_nMarginY + y), size));
        maxW = std::max(maxW, int(size.cx));
        y += size.cy;
    }
    // A second pass, because the pixel offset is known only once the rows above the scroll
    // position have been measured. Rows scrolled past end up above rect.top.
    for (CKTBaseRibbonElement* element : m_elements) {
        CRect placed = element->GetRect();
        if (placed.IsRectEmpty()) continue;
        if (scrollY > 0) {
            placed.OffsetRect(0, -scrollY);
            element->SetRect(placed);
        }
        // Measuring has no bottom to scroll past.
        if (!rect.IsRectEmpty() && placed.bottom > rect.bottom) m_bCanScrollDown = TRUE;
    }
    m_nContentWidth = maxW;
    if (m_bMenuImageColumn) m_nContentWidth += menuImageW + 2 * CKTVisualManager::Current()->GetMenuImageMargin();
    if (rect.IsRectEmpty()) {
        // The widest row is known only now, so when measuring the elements are stretched to it
        // here, the image column included.
        for (CKTBaseRibbonElement* element : m_elements) {
            CRect placed = element->GetRect();
            if (!placed.IsRectEmpty()) {
                placed.right = placed.left + m_nContentWidth;
                // A separator starts to the right of the image column, while the other rows keep
                // their left edge.
                if (imageW > 0 && dynamic_cast<CKTRibbonSeparator*>(element) != nullptr)
                    placed.left += m_nMarginX + imageW;
                element->SetRect(placed);
            }
            element->UpdateAfterLayout(dc);
        }
    }
    m_rect = rect;
    // The height covers the rows before scrolling and may exceed rect: three rows of 22 with a
    // vertical margin of 2 give 70. CalcSize of the menu bar compares this height with the one it
    // was given to decide on scrolling.
    m_rect.bottom = m_rect.top + 2 * m_nMarginY + y;
    m_rect.right = m_rect.left + 2 * m_nMarginX + m_nContentWidth;
}

// Lays the elements out in one row from the left. Whatever gets no room is left with an empty
// rectangle, and CollectHiddenElements relies on exactly that mark afterwards.
void CKTRibbonPanel::RepositionSimplified(CDC* dc, const CRect& rect)
{
    CWnd* host = GetHostWindow();
    CKTWindowDpiState dpi(host != nullptr ? host->GetSafeHwnd() : nullptr);
    EnsureMargins();
    m_bCanScrollDown = FALSE;
    int x = m_nMarginX;
    m_nContentWidth = 0;
    CKTRibbonElementArray shown;
    for (CKTBaseRibbonElement* element : m_elements) {
        // Comparing the count before and after finds elements that add nothing to the row. They
        // are cleared so that no rectangle survives from an earlier layout.
        const size_t before = shown.size();
        if (!element->CollectBySimplifiedClass(shown, 0) || shown.size() == before || rect.IsRectEmpty())
            element->SetRect(CRect());
    }
    if (rect.IsRectEmpty()) {
        m_rect = rect;
        m_btnLaunch.SetRect(CRect());
        return;
    }
    int placed = 0;
    for (CKTBaseRibbonElement* element : shown) {
        element->OnCalcTextSize(dc);
        // Style 0 takes the intermediate mode whenever there is text. Other styles take the
        // compact mode if there is a small image and fall back to text. The modes must be set
        // before GetSize, which measures by them.
        if (element->m_nSimplifiedStyle == 0) {
            element->m_bIntermediateMode = element->HasText();
            element->m_bCompactMode = !element->HasText();
        } else if (element->HasSmallImage()) {
            element->m_bCompactMode = TRUE;
            element->m_bIntermediateMode = FALSE;
        } else if (element->HasText()) {
            element->m_bIntermediateMode = TRUE;
            element->m_bCompactMode = FALSE;
        }
        const CSize size = element->GetSize(dc);
        // The loop goes on after an element that does not fit, so a narrower one behind it can
        // still be placed. With 100 of width and x at 60, an element 40 wide is hidden and one 39
        // wide is placed. A panel with m_bPlaced set skips this width test.
        if ((size.cx == 0 && size.cy == 0) || element->IsSeparator() ||
            (!m_bPlaced && rect.right <= rect.left + size.cx + x)) {
            element->SetRect(CRect());
            continue;
        }
        // Centred in the row: 22 high in a row of 30 starts 4 below the top. An element higher
        // than the row starts at the top instead of above it.
        const int top = rect.top + std::max(0, (rect.Height() - int(size.cy)) / 2);
        element->SetRect(CRect(CPoint(rect.left + x, top), size));
        x += size.cx;
        m_nContentWidth = x;
        ++placed;
    }
    const int gap = ScaleForHost(2);
    const CSize glyph = CMenuGlyphs::GlyphSize();
    const int launchW = glyph.cx + gap;
    // The launch button needs its whole width and at least one placed element beside it; otherwise
    // it counts as hidden.
    if (HasLaunchButton() && rect.left + x + launchW <= rect.right && placed > 0) {
        m_btnLaunch.SetRect(CRect(rect.left + x, rect.bottom - m_nMarginY - glyph.cy - gap, rect.left + x + launchW,
                                  rect.bottom - m_nMarginY));
        m_nContentWidth += launchW;
    } else {
        m_btnLaunch.SetRect(CRect());
    }
    m_rect = rect;
    // The content width already holds the left margin, since x started there, so just the right
    // one is added. A panel that placed nothing shrinks to no width.
    if (!m_bPlaced) m_rect.right = rect.left + m_nContentWidth + (m_nContentWidth > 0 ? m_nMarginX : 0);
}

// Appends to out without clearing it and returns how many were added. Call it after
// RepositionSimplified, whose empty rectangles it reads.
int CKTRibbonPanel::CollectHiddenElements(CKTRibbonElementArray& out)
{
    if (!m_bSimplifiedMode) return 0;
    const size_t before = out.size();
    for (CKTBaseRibbonElement* element : m_elements)
        if (element->GetRect().IsRectEmpty() && !element->IsSeparator()) element->CollectBySimplifiedClass(out, 2);
    // This pointer is to a member of the panel, so the receiver must not delete it or keep it
    // longer than the panel lives.
    if (HasLaunchButton() && m_btnLaunch.GetRect().IsRectEmpty()) out.push_back(&m_btnLaunch);
    return int(out.size() - before);
}

CKTRibbonPanelMenu* CKTRibbonPanel::ShowPopup(CKTRibbonDefaultPanelButton* source)
{
    if (source == nullptr) source = &m_btnDefault;
    CWnd* host = source->GetHostWindow();
    if (host == nullptr || host->GetSafeHwnd() == nullptr) return nullptr;
    CWnd* owner = source->GetOwnerWindow();
    // The widths are worked out before the popup copies the panel. The bar measures step widths
    // itself just for panels built from element lists, and without widths its CalcSize falls back
    // to 10 by 10.
    if (m_stepWidths.empty() && owner != nullptr && owner->GetSafeHwnd() != nullptr) {
        CClientDC dc(owner);
        CFont* old = dc.SelectObject(owner->GetFont());
        RecalcWidths(&dc, m_pParentCategory != nullptr ? m_pParentCategory->GetMaxHeight(&dc) : GetHeight(&dc));
        if (old != nullptr) dc.SelectObject(old);
    }
    auto* popup = new CKTRibbonPanelMenu(this);
    // The copy shows the panel in full.
    if (CKTRibbonPanel* copy = popup->GetPanelMenuBar().GetPanel()) copy->m_bCollapseRequested = FALSE;
    popup->SetParentRibbonElement(source);
    popup->GetPanelMenuBar().m_bFromQATElement = !source->IsNotOnQAT();
    CRect screen = source->GetRect();
    host->ClientToScreen(&screen);
    const BOOL rightToLeft = (host->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    CWnd* parent = host->GetTopLevelParent();
    // Until creation succeeds the popup belongs to this method, so a failure deletes it here. The
    // source learns of the popup only after success and cannot be left holding a deleted one.
    if (parent == nullptr || !popup->CreatePopup(parent, rightToLeft ? screen.right : screen.left, screen.bottom, nullptr)) {
        delete popup;
        return nullptr;
    }
    source->SetDroppedDownMenu(popup);
    return popup;
}
