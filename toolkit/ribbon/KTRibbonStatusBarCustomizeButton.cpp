/*
 * Builds, measures and paints a menu row that stands for one status bar element, and flips that
 * element's visibility on a click. Painting reads the target's text and visible flag afresh, so
 * the row keeps no copy of its state that could go stale. The target and the bar are plain
 * pointers that this code never deletes, so both must outlive the row's use of them.
 */
#include "toolkit/ribbon/KTRibbonStatusBarCustomizeButton.h"

#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/KTRibbonStatusBar.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

IMPLEMENT_DYNCREATE(CKTRibbonStatusBarCustomizeButton, CKTRibbonButton)

CKTRibbonStatusBarCustomizeButton::CKTRibbonStatusBarCustomizeButton(LPCSTR label, CKTBaseRibbonElement* target)
    : CKTRibbonButton(0, label), m_pTarget(target)
{
}

CString CKTRibbonStatusBarCustomizeButton::ShownElementText() const
{
    if (m_pTarget == nullptr) return CString();
    CString text = m_pTarget->GetText();
    // A text that is a string id stands for the string.
    if (!text.IsEmpty() && text.SpanIncluding("0123456789") == text) {
        // The text is replaced only when a string loads; an id without one, such as "12", is shown
        // as its digits.
        char loaded[256] = {};
        if (AfxLoadString(UINT(atoi(text)), loaded, sizeof loaded) > 0) text = loaded;
    }
    // 50 characters stay whole, while 51 are cut to 49.
    if (text.GetLength() > kLongText) text = text.Left(kShownLength);
    return text;
}

CString CKTRibbonStatusBarCustomizeButton::ItemText() const { return m_strText + "\t" + ShownElementText(); }

CSize CKTRibbonStatusBarCustomizeButton::GetIntermediateSize(CDC* dc)
{
    CSize size = CKTRibbonButton::GetIntermediateSize(dc);
    // With a height of 20 and a horizontal margin of 4 this adds 40 + 16 = 56 pixels, before the
    // element text's own width.
    size.cx += 2 * size.cy + 4 * m_szMargin.cx;
    if (dc != nullptr) size.cx += dc->GetTextExtent(ShownElementText()).cx;
    return size;
}

void CKTRibbonStatusBarCustomizeButton::OnDraw(CDC* dc)
{
    if (dc == nullptr || m_rect.IsRectEmpty()) return;
    CKTToolbarMenuButton item;
    item.m_strText = ItemText();
    item.m_pWndParent = GetHostWindow();
    UINT style = 0;
    if (m_pTarget != nullptr && m_pTarget->m_bVisible) style |= CKTToolbarButton::kChecked;
    item.SetStyle(style);
    item.PaintMenuItem(dc, m_rect, nullptr, FALSE, m_bIsHighlighted, TRUE);
}

void CKTRibbonStatusBarCustomizeButton::OnClick(CPoint)
{
    if (m_pTarget == nullptr) return;
    m_pTarget->m_bVisible = !m_pTarget->m_bVisible;
    Redraw();
    if (m_pStatusBar == nullptr || m_pStatusBar->GetSafeHwnd() == nullptr) return;
    // The layout has to run before the repaint, or the bar would be drawn with the places from
    // before the flip.
    m_pStatusBar->RecalcLayout();
    m_pStatusBar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    if (CFrameWnd* frame = m_pStatusBar->GetTopLevelFrame())
        frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME);
    CRect screen;
    m_pStatusBar->GetWindowRect(screen);
    CKTPopupMenu::RedrawAllShadows(&screen);
}

void CKTRibbonStatusBarCustomizeButton::CopyFrom(const CKTBaseRibbonElement& other)
{
    CKTRibbonButton::CopyFrom(other);
    if (const auto* item = dynamic_cast<const CKTRibbonStatusBarCustomizeButton*>(&other)) {
        // Both pointers are shared, so a click on the copy flips the same element.
        m_pTarget = item->m_pTarget;
        m_pStatusBar = item->m_pStatusBar;
    }
}
