/*
 * Sizes the explorer bar's own buttons and hands their drawing to the bar. The bar is looked up
 * afresh through the parent window, and its look decides between glyph and classic image measures.
 * Command 0 stands for the spacer, which has a size but draws nothing.
 */
#include "toolkit/controls/shell/KTExplorerNavigationButton.h"

#include <algorithm>

#include "toolkit/controls/shell/KTExplorerToolBar.h"
#include "toolkit/core/KTGlobalUtils.h"

IMPLEMENT_DYNCREATE(CKTExplorerNavigationButton, CKTToolbarButton)

namespace {

constexpr int kSpacerHeight = 4;
constexpr int kGlyphPadding = 10;   // around a glyph, scaled for the bar's DPI
constexpr int kBackExtraWidth = 2;  // the classic back image sits 2 pixels in
constexpr int kOtherExtraWidth = 3;

}  // namespace

CKTExplorerNavigationButton::CKTExplorerNavigationButton(UINT command, int width)
    : CKTToolbarButton(command, -1, nullptr, FALSE, TRUE), m_nSpacerWidth(width)
{
}

CKTExplorerToolBar* CKTExplorerNavigationButton::ToolBarOf(const CKTToolbarButton& button)
{
    // The cast gives null both without a parent and on another kind of bar, so callers must test
    // the result.
    return dynamic_cast<CKTExplorerToolBar*>(button.m_pWndParent);
}

void CKTExplorerNavigationButton::CopyFrom(const CKTToolbarButton& other)
{
    CKTToolbarButton::CopyFrom(other);
    if (const auto* navigation = dynamic_cast<const CKTExplorerNavigationButton*>(&other))
        m_nSpacerWidth = navigation->m_nSpacerWidth;
}

BOOL CKTExplorerNavigationButton::UsesGlyphLook() const
{
    const CKTExplorerToolBar* bar = ToolBarOf(*this);
    return bar != nullptr && bar->IsGlyphLook();
}

SIZE CKTExplorerNavigationButton::CalcSize(CDC* dc, const CSize& defaultSize, BOOL horizontal)
{
    if (m_nID == 0) return CSize(m_nSpacerWidth, kSpacerHeight);
    const CKTExplorerToolBar* bar = ToolBarOf(*this);
    // On another bar the button is measured like an ordinary one.
    if (bar == nullptr) return CKTToolbarButton::CalcSize(dc, defaultSize, horizontal);
    if (bar->IsGlyphLook()) {
        const CSize glyph = bar->GlyphImages().GetImageSize();
        const int padding = globalUtils.ScaleIntForWindow(kGlyphPadding, bar->GetSafeHwnd());
        // With the padding at 10, a 16 by 16 glyph asks for at least 28 by 26; a larger default
        // size wins.
        return CSize(std::max<int>(defaultSize.cx, glyph.cx + padding + 2),
                     std::max<int>(defaultSize.cy, glyph.cy + padding));
    }
    CSize size = bar->NavigationImages().GetImageSize();
    // An image 30 wide makes a back button of 32 and other buttons of 33.
    size.cx += m_nID == bar->GetBackId() ? kBackExtraWidth : kOtherExtraWidth;
    return size;
}

void CKTExplorerNavigationButton::Paint(CDC* dc, const CRect& rect, CKTToolBarImages*, BOOL, BOOL, BOOL highlighted,
                                        BOOL, BOOL)
{
    CKTExplorerToolBar* bar = ToolBarOf(*this);
    if (m_nID == 0 || bar == nullptr || dc == nullptr) return;
    bar->DrawNavigationButton(dc, *this, m_nID == bar->GetForwardId(), rect, highlighted);
}
