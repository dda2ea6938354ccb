// The ribbon bar's painting and mouse: the paint pass, the hit test, the
// highlight that follows the mouse, presses and clicks, the caption drag and
// double click, the auto-repeat timer and the frame's system menu.
#include <algorithm>
#include <optional>

#include "platform/afxframe/CFrameWnd.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTMemDC.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionMDITabs.h"
#include "toolkit/ribbon/KTRibbonBackstageCloseButton.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonContextCaption.h"
#include "toolkit/ribbon/KTRibbonKeyTip.h"
#include "toolkit/ribbon/KTRibbonTab.h"
#include "toolkit/ribbon/elements/KTRibbonEdit.h"
#include "toolkit/ribbon/elements/KTRibbonEditCtrl.h"
#include "toolkit/themes/KTVisualManager.h"
#include "platform/afxwin/CToolTipCtrl.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/toolbars/KTContextMenuManager.h"
#include "toolkit/toolbars/KTPopupMenu.h"

namespace {

// Paints the bar through a memory DC and turns mouse, wheel and timer messages into calls on the
// ribbon's elements. HitTest decides which element a point belongs to; moves, presses and releases
// go through it and share m_pHighlighted, m_pPressed and m_bElementDestroyed. An element's handler
// may destroy elements or the window itself, so the press and release code tests the saved window
// handle first and then the flag that NoteElementDestroyed sets. Presses on the free caption are
// passed to the frame or open its system menu. CancelModes drops the highlight, the press and the
// auto-repeat together.
constexpr UINT_PTR kAutoRepeatTimer = 1, kKeyTipTimer = 2;

// The rectangle grows by one pixel on each side, so (10,10)-(30,30) is redrawn as (9,9)-(31,31),
// and RDW_UPDATENOW has it painted before the call returns.
void RedrawInflated(CWnd* host, const CRect& rect)
{
    CRect inflated = rect;
    inflated.InflateRect(1, 1);
    host->RedrawWindow(inflated, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

}  // namespace

// ---- painting ---------------------------------------------------------------------------------------------------

void CKTRibbonBar::OnPaint()
{
    // A layout requested since the last one runs before the bar is drawn.
    if (m_bRecalcLayout) RecalcLayout();
    CKTPaintDC paint(this);
    // Declared after the paint DC and so destroyed before it; the memory DC must not outlive the
    // DC it was made from.
    CKTMemDC memory(paint, GetSafeHwnd());
    CDC& dc = memory.GetDC();
    CRect clip;
    paint.GetClipBox(clip);
    CRgn region;
    if (!clip.IsRectEmpty()) {
        region.CreateRectRgnIndirect(clip);
        dc.SelectClipRgn(&region);
    }
    DrawContent(&dc);
    dc.SelectClipRgn(nullptr);
}

void CKTRibbonBar::DrawContent(CDC* dc)
{
    CKTVisualManager* look = CKTVisualManager::Current();
    dc->SetBkMode(TRANSPARENT);
    CRect client;
    GetClientRectOfHost(client);
    FillBackground(dc, client);
    CFont* oldFont = dc->SelectObject(BarFont());
    CRect tabRow;
    if (m_nTabsHeight > 0) {
        // The row starts under the caption, or at the client's top without one: a caption bottom
        // of 30 and a tab height of 24 give 30 to 54. At height 0 the rectangle stays empty, which
        // the code below tests.
        tabRow = client;
        tabRow.top = m_rectCaption.IsRectEmpty() ? client.top : m_rectCaption.bottom;
        tabRow.bottom = tabRow.top + m_nTabsHeight;
    }
    const BOOL autoHideCaption = IsAutoHideCaption();
    if (autoHideCaption) {
        // Only the auto-hide button stands for the caption.
        m_AutoHideButton.OnDraw(dc);
        for (CKTRibbonCaptionButton& button : m_CaptionButtons)
            if (!button.GetRect().IsRectEmpty()) button.OnDraw(dc);
        // An early return has to put the old font back too, or the DC would keep the bar's font
        // selected.
        dc->SelectObject(oldFont);
        return;
    }

    if (!m_rectCaption.IsRectEmpty()) {
        // Under the composed caption the caption (and the tab row in glass)
        // is black, which the system shows as its glass, and drawn on glass.
        std::optional<CKTDrawOnGlass> glass;
        if (m_bDwmCaption) {
            // The black area starts at y 0 and ends at the caption's bottom, or one pixel past the
            // tab row when that is in glass: a caption bottom of 30 and a tab height of 24 give
            // 55.
            CRect glassArea = m_rectCaption;
            glassArea.top = 0;
            if (m_bTabRowInGlass) glassArea.bottom += m_nTabsHeight + 1;
            dc->FillSolidRect(glassArea, RGB(0, 0, 0));
            glass.emplace(TRUE);
        }
        if (!m_bStartBackstage) {
            // The right end is clamped so that it does not pass the row's left: for a row from 40
            // to 800, a limit of 500 ends the title at 500, and a limit of 20 ends it at 40.
            CRect text = m_rectCaptionRow;
            // The title ends where the caption's pieces on the right (or the first context) begin.
            text.right = std::max<int>(text.left, std::min<int>(text.right, m_nCaptionRowLimit));
            // Over a backstage that takes the whole frame it starts right of the command column.
            if (IsFullWindowBackstageShown())
                text.left = globalUtils.ScaleIntForWindow(2, GetSafeHwnd()) +
                            std::max(0, GetBackstageCommandsWidth() - m_nBackstageScrollOffset);
            look->DrawRibbonCaptionText(dc, this, text);
        }
        if (!tabRow.IsRectEmpty()) {
            look->DrawRibbonTabRowInCaption(dc, this, tabRow);
            look->DrawRibbonTabsAreaBackground(dc, this, tabRow);
        }
        for (CKTRibbonCaptionButton& button : m_CaptionButtons)
            if (!button.GetRect().IsRectEmpty()) button.OnDraw(dc);
        if (!m_bStartBackstage) DrawCaptionElements(dc, look);
    }
    if (m_bBackstageShown && (m_bStartBackstage || IsFullWindowBackstageShown())) {
        // The backstage covers the ribbon's body: only its strip and close button show below the caption.
        DrawBackstageStrip(dc);
        dc->SelectObject(oldFont);
        return;
    }
    DrawBody(dc, look, tabRow);
    dc->SelectObject(oldFont);
}

void CKTRibbonBar::DrawCaptionElements(CDC* dc, CKTVisualManager* look)
{
    // COLORREF(-1) means the look names no colour, so the DC keeps its own. In both cases oldText
    // holds the colour from before, ready to be put back.
    const COLORREF captionText = look->GetRibbonCaptionTextColor(this, m_bFrameActive, FALSE);
    const COLORREF oldText = captionText != COLORREF(-1) ? dc->SetTextColor(captionText) : dc->GetTextColor();
    for (CKTBaseRibbonElement* element : m_captionElements) {
        if (element->GetRect().IsRectEmpty()) continue;
        // A disabled element is drawn without its highlight, but the flag is put back afterwards,
        // since the mouse code goes on reading it.
        const BOOL highlighted = element->m_bIsHighlighted;
        if (element->IsDisabled()) element->m_bIsHighlighted = FALSE;
        element->OnDraw(dc);
        element->m_bIsHighlighted = highlighted;
    }
    if (m_pCaptionMDITabs != nullptr && (!m_pCaptionMDITabs->GetRect().IsRectEmpty() || m_nCaptionTabsLineY > 0)) {
        // A line under the document tabs across the caption.
        const COLORREF line = look->GetRibbonMDITabsLineColor(nullptr);
        // The line's position is remembered while the tabs have a rectangle; once they have none,
        // the line is still drawn at its last place. A tab bottom of 30 gives the one-pixel row at
        // 29.
        if (!m_pCaptionMDITabs->GetRect().IsRectEmpty()) m_nCaptionTabsLineY = m_pCaptionMDITabs->GetRect().bottom - 1;
        if (line != COLORREF(-1))
            dc->FillSolidRect(CRect(m_rectCaption.left, m_nCaptionTabsLineY, m_rectCaption.right,
                                    m_nCaptionTabsLineY + 1), line);
        if (!m_pCaptionMDITabs->GetRect().IsRectEmpty()) m_pCaptionMDITabs->OnDraw(dc);
    }
    dc->SetTextColor(oldText);
    if (m_pSearchBox != nullptr && GetSearchPlacement() != 0) m_pSearchBox->OnDraw(dc);
    else for (CKTRibbonContextCaption* caption : m_contextCaptions) caption->OnDraw(dc);
}

void CKTRibbonBar::DrawBody(CDC* dc, CKTVisualManager* look, const CRect& tabRow)
{
    if (m_pActiveCategory != nullptr && m_dwHideFlags == 0) m_pActiveCategory->OnDraw(dc);
    if (m_bQATVisible && !IsCaptionBarMode()) {
        const CKTDrawOnGlass glass(m_bDwmCaption && IsQuickAccessToolbarInCaption());
        const COLORREF text = look->GetRibbonButtonTextColor(FALSE, nullptr);
        const COLORREF oldText = text != COLORREF(-1) ? dc->SetTextColor(text) : dc->GetTextColor();
        look->FillRibbonQATBackground(dc, m_QAToolbar.GetRect());
        m_QAToolbar.OnDraw(dc);
        dc->SetTextColor(oldText);
    }
    if (!IsCaptionBarMode()) {
        std::optional<CKTDrawOnGlass> glass;
        if (m_bDwmCaption && m_bTabRowInGlass) glass.emplace(TRUE);
        // The returned colour is meant for the tab elements and the search box; it is set after
        // the category tabs are drawn, so they do not find it in the DC.
        const COLORREF tabText = look->DrawRibbonCaptionBorder(dc, this, tabRow);
        for (CKTRibbonCategory* category : m_categories)
            if (IsCategoryShown(category)) category->GetTab()->OnDraw(dc);
        if (m_bBackstageShown && !m_bStartBackstage && IsScenicLook() && !tabRow.IsRectEmpty())
            look->DrawRibbonQATSeparator(dc, CRect(tabRow.left, tabRow.bottom, tabRow.right,
                                                   tabRow.bottom + look->GetRibbonQATSeparatorHeight()));
        const COLORREF oldText = tabText != COLORREF(-1) ? dc->SetTextColor(tabText) : dc->GetTextColor();
        m_TabElements.OnDraw(dc);
        if (m_pSearchBox != nullptr && GetSearchPlacement() == 0) m_pSearchBox->OnDraw(dc);
        dc->SetTextColor(oldText);
        // Glass drawing for the tab row ends here: the main button's background is drawn outside
        // it, and the button itself gets its own glass scope below.
        glass.reset();
        if (m_pMainButton != nullptr && !m_pMainButton->GetRect().IsRectEmpty()) {
            // In the scenic look the button stands in the tab row as its first tab.
            if (IsScenicLook()) look->FillRibbonApplicationTab(dc, m_pMainButton->GetRect());
            look->DrawRibbonMainButtonBackground(dc, dynamic_cast<CKTRibbonButton*>(m_pMainButton));
            const CKTDrawOnGlass mainOnGlass(m_bDwmCaption);
            m_pMainButton->OnDraw(dc);
        }
    }
}

// ---- hit testing ------------------------------------------------------------------------------------------------

CKTBaseRibbonElement* CKTRibbonBar::HitTest(CPoint point, BOOL checkCategoryElements, BOOL passThrough)
{
    // The tests run by priority and the first match wins, so where rectangles overlap their order
    // decides which element gets the mouse.
    if (IsAutoHideCaption() && m_AutoHideButton.GetRect().PtInRect(point)) return &m_AutoHideButton;
    if (m_pMainButton != nullptr && !m_pMainButton->GetRect().IsRectEmpty()) {
        // Outside the scenic look the rectangle is stretched to the bar's origin, so a button at
        // (4,4) also takes a click at (0,0). A disabled button answers with null and does not let
        // something beneath it be hit.
        CRect rect = m_pMainButton->GetRect();
        // Outside the scenic look the bar's corner belongs to the button.
        if (!IsScenicLook()) rect.left = rect.top = 0;
        if (rect.PtInRect(point)) return m_pMainButton->IsDisabled() ? nullptr : m_pMainButton;
    }
    if (m_pCaptionMDITabs != nullptr && m_pCaptionMDITabs->GetRect().PtInRect(point))
        return m_pCaptionMDITabs->HitTest(point);
    if (CKTBaseRibbonElement* hit = HitTestTabRow(point)) return hit;
    for (CKTRibbonCaptionButton& button : m_CaptionButtons)
        if (button.GetRect().PtInRect(point)) return &button;
    for (CKTBaseRibbonElement* element : m_captionElements)
        if (element->GetRect().PtInRect(point)) return element->HitTest(point);
    // Without an active category, or under a backstage over the whole frame, the search ends here
    // and no context caption, tab or panel element is hit.
    if (m_pActiveCategory == nullptr || IsFullWindowBackstageShown()) return nullptr;
    // With the search box in the caption row the context captions give way to it.
    if (m_pSearchBox == nullptr || GetSearchPlacement() == 0)
        for (CKTRibbonContextCaption* caption : m_contextCaptions)
            if (caption->GetRect().PtInRect(point)) return caption;
    for (CKTRibbonCategory* category : m_categories)
        if (IsCategoryShown(category) && category->GetTab()->GetRect().PtInRect(point)) return category->GetTab();
    if (checkCategoryElements && !IsMinimized() && !m_bBackstageShown)
        return m_pActiveCategory->HitTest(point, passThrough);
    return nullptr;
}

CKTBaseRibbonElement* CKTRibbonBar::HitTestTabRow(CPoint point)
{
    // A shown backstage leaves one target here, its close button, which must exist by then. A miss
    // gives null, and HitTest goes on to the caption's buttons and elements.
    if (m_bBackstageShown)
        return m_pBackstageCloseButton->GetRect().PtInRect(point) ? m_pBackstageCloseButton.get() : nullptr;
    if (m_QAToolbar.GetRect().PtInRect(point))
        if (CKTBaseRibbonElement* hit = m_QAToolbar.HitTest(point)) return hit;
    if (m_TabElements.GetRect().PtInRect(point))
        if (CKTBaseRibbonElement* hit = m_TabElements.HitTest(point)) return hit;
    if (m_pSearchBox != nullptr && m_pSearchBox->GetRect().PtInRect(point)) return m_pSearchBox->HitTest(point);
    return nullptr;
}

// ---- the mouse --------------------------------------------------------------------------------------------------

void CKTRibbonBar::OnMouseMove(UINT flags, CPoint point) { HandleMouseMove(flags, point); }
void CKTRibbonBar::OnLButtonDown(UINT flags, CPoint point) { HandleLButtonDown(flags, point); }
void CKTRibbonBar::OnLButtonUp(UINT flags, CPoint point) { HandleLButtonUp(flags, point); }

void CKTRibbonBar::HandleMouseMove(UINT flags, CPoint point)
{
    CKTBaseRibbonElement* hit = HitTest(point);
    // OnMouseLeaveMessage passes the point (-1, -1) once the mouse has left the bar; with no
    // element under it, the code below takes the highlight away.
    if (point == CPoint(-1, -1)) {
        m_bTracked = FALSE;
    } else if (!m_bTracked && m_pRibbonPopup == nullptr) {
        // One TME_LEAVE request yields one leave message, so m_bTracked keeps the bar from asking
        // again on further moves until that message has come.
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, GetSafeHwnd(), 0};
        m_bTracked = ::TrackMouseEvent(&track);
        // If the left button is up when the mouse comes back, an element still marked as pressed
        // loses its pressed look.
        if ((flags & MK_LBUTTON) == 0 && m_pPressed != nullptr) m_pPressed->m_bIsPressed = FALSE;
    }
    if (hit != m_pHighlighted) {
        // The tip of the element left goes; the one entered shows after the delay
        // (the whole bar is one tool, which a plain pop would keep silent).
        PopToolTip();
        if (m_pToolTip != nullptr && m_pToolTip->GetSafeHwnd() != nullptr) {
            m_pToolTip->Activate(FALSE);
            m_pToolTip->Activate(TRUE);
        }
        if (m_pHighlighted != nullptr) {
            m_pHighlighted->m_bIsHighlighted = FALSE;
            m_pHighlighted->OnHighlight(FALSE);
            InvalidateRectOfHost(m_pHighlighted->GetRect());
            m_pHighlighted = nullptr;
        }
        // While the left button is held, just the pressed element can gain the highlight; others
        // passed on the way stay plain.
        if (hit != nullptr && ((flags & MK_LBUTTON) == 0 || hit == m_pPressed)) {
            m_pHighlighted = hit;
            hit->m_bIsHighlighted = TRUE;
            hit->OnHighlight(TRUE);
            InvalidateRectOfHost(hit->GetRect());
            hit->OnMouseMove(point);
        }
        UpdateHost();
    } else if (hit != nullptr) {
        // The element is still the highlighted one but its flag was cleared elsewhere, so the flag
        // is set again and the element redrawn.
        if (!hit->m_bIsHighlighted) {
            hit->m_bIsHighlighted = TRUE;
            hit->Redraw();
        }
        hit->OnMouseMove(point);
    }
    if (m_pActiveCategory != nullptr && !IsMinimized() && ::IsWindow(GetSafeHwnd()))
        m_pActiveCategory->OnMouseMove(point);
}

LRESULT CKTRibbonBar::OnMouseLeaveMessage(WPARAM, LPARAM)
{
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    CRect client;
    GetClientRect(client);
    // The message may be handled when the cursor is back in the client area; the highlight then
    // stays, but clearing m_bTracked makes the next move ask for tracking again.
    if (!client.PtInRect(cursor)) HandleMouseMove(0, CPoint(-1, -1));
    m_bTracked = FALSE;
    return 0;
}

void CKTRibbonBar::HandleLButtonDown(UINT flags, CPoint point)
{
    CKTControlBar::OnLButtonDown(flags, point);
    // A press anywhere on the bar ends the keyboard's modes and an open element's popup.
    ExitKeyTipMode(TRUE);
    if (CKTBaseRibbonElement* open = GetDroppedDownElement()) open->ClosePopupMenu();
    if (!m_rectCaptionIcon.IsRectEmpty() && m_rectCaptionIcon.PtInRect(point)) {
        CPoint corner(m_rectCaptionIcon.left, m_rectCaptionIcon.bottom);
        ClientToScreen(&corner);
        TrackSystemMenu(corner);
        return;
    }
    // A click beside an edit box being edited ends the edit.
    if (auto* edit = dynamic_cast<CKTRibbonEditCtrl*>(CWnd::FromHandlePermanent(::GetFocus()));
        edit != nullptr && edit->GetParent() == this)
        edit->GetOwnerRibbonEdit().EndEditOnOutsideClick(point);
    // Running the move first brings the highlight to the pressed point, even when no move message
    // came before the press.
    HandleMouseMove(flags, point);
    const HWND window = GetSafeHwnd();
    CKTBaseRibbonElement* hit = HitTest(point);
    if (hit != nullptr) {
        // The flag is cleared just before the handler and read right after it. If it is set, an
        // element died during the call and hit may point to it, so the saved pointers are dropped
        // and hit is not touched again. The window test comes first, because the bar itself may
        // have gone with its window.
        m_bElementDestroyed = FALSE;
        hit->OnLButtonDown(point);
        if (!::IsWindow(window)) return;
        if (m_bElementDestroyed) {
            m_pHighlighted = m_pPressed = nullptr;
            m_bElementDestroyed = FALSE;
            return;
        }
        hit->m_bIsPressed = TRUE;
        RedrawInflated(GetHostWnd(), hit->GetRect());
        m_pPressed = hit;
    } else if (GetCaptionDragArea().PtInRect(point)) {
        CWnd* frame = GetParent();
        // The caption's right end and the caption under the ribbon's popup take no press.
        if (frame == nullptr || m_rectCaptionRight.PtInRect(point) || m_pRibbonPopup != nullptr) return;
        // With no icon, a square at the caption's left end, as wide as the caption is high, opens
        // the system menu: at height 30 that is the first 30 pixels.
        if (m_rectCaptionIcon.IsRectEmpty() && point.x - m_rectCaption.left < m_rectCaption.Height()) {
            CPoint corner(m_rectCaption.left, m_rectCaption.bottom);
            ClientToScreen(&corner);
            TrackSystemMenu(corner);
            return;
        }
        CPoint screen = point;
        ClientToScreen(&screen);
        // The frame gets a caption press in screen coordinates, as non-client mouse messages carry
        // them, and by default the system then moves the window.
        frame->SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
        return;
    } else if (m_pActiveCategory != nullptr && !IsMinimized()) {
        m_bElementDestroyed = FALSE;
        CKTBaseRibbonElement* pressed = m_pActiveCategory->OnLButtonDown(point);
        if (!::IsWindow(window)) return;
        if (m_bElementDestroyed) {
            m_pHighlighted = m_pPressed = nullptr;
            m_bElementDestroyed = FALSE;
            return;
        }
        m_pPressed = pressed;
    }
    if (::IsWindow(window) && m_pPressed != nullptr) {
        // The timer starts for a pressed element that wants repeats. HandleLButtonUp, CancelModes
        // or an OnAutoRepeat that returns FALSE stops it.
        int delay = m_nAutoRepeatDelay;
        if (m_pPressed->QueryAutoRepeat(delay)) {
            SetTimer(kAutoRepeatTimer, UINT(delay), nullptr);
            m_bAutoRepeatTimer = TRUE;
        }
    }
}

void CKTRibbonBar::HandleLButtonUp(UINT flags, CPoint point)
{
    CKTControlBar::OnLButtonUp(flags, point);
    // The timer is stopped before the element's handler runs, so a handler with its own message
    // loop gets no more repeats from this press.
    if (m_bAutoRepeatTimer) {
        KillTimer(kAutoRepeatTimer);
        m_bAutoRepeatTimer = FALSE;
    }
    const HWND window = GetSafeHwnd();
    // The release goes first to the element under the mouse, which need not be the one pressed,
    // then to the active category; last, the pressed element is let go.
    CKTBaseRibbonElement* hit = HitTest(point);
    if (hit != nullptr) {
        m_bElementDestroyed = FALSE;
        hit->OnLButtonUp(point);
        if (!::IsWindow(window)) return;
        if (m_bElementDestroyed) {
            m_pHighlighted = m_pPressed = nullptr;
            m_bElementDestroyed = FALSE;
            return;
        }
        hit->m_bIsPressed = FALSE;
        RedrawInflated(GetHostWnd(), hit->GetRect());
    }
    if (m_pActiveCategory != nullptr && !IsMinimized()) {
        m_bElementDestroyed = FALSE;
        m_pActiveCategory->OnLButtonUp(point);
        if (!::IsWindow(window)) return;
        if (m_bElementDestroyed) {
            m_pHighlighted = m_pPressed = nullptr;
            m_bElementDestroyed = FALSE;
            return;
        }
    }
    if (m_pPressed != nullptr) {
        // m_pPressed is cleared before the redraw and the move, so the move finds no press. Other
        // elements could not light up while the button was down, so this move gives the highlight
        // to the one now under the cursor.
        CKTBaseRibbonElement* pressed = m_pPressed;
        m_pPressed = nullptr;
        pressed->m_bIsPressed = FALSE;
        RedrawInflated(GetHostWnd(), pressed->GetRect());
        CPoint cursor;
        ::GetCursorPos(&cursor);
        ScreenToClient(&cursor);
        HandleMouseMove(flags, cursor);
    }
}

void CKTRibbonBar::OnLButtonDblClk(UINT, CPoint point)
{
    CKTBaseRibbonElement* hit = HitTest(point);
    // A context caption counts as part of the caption here, so its double click goes on to the
    // frame's handling below.
    if (hit != nullptr && dynamic_cast<CKTRibbonContextCaption*>(hit) == nullptr) {
        hit->OnDoubleClick(point);
        return;
    }
    if (!GetCaptionDragArea().PtInRect(point) || m_rectCaptionRight.PtInRect(point)) return;
    if (IsAutoHideCaption()) return;
    CWnd* frame = GetParent();
    if (frame == nullptr) return;
    // The icon's double click closes the frame as its system menu's does
    // (not over a backstage that takes the whole frame).
    const BOOL onIcon = (IsTooSmall() || IsScenicLook() || IsCaptionBarMode()) && !IsFullWindowBackstageShown() &&
                        m_rectCaptionIcon.PtInRect(point);
    if (CKTBaseRibbonElement* open = GetDroppedDownElement()) open->ClosePopupMenu();
    CPoint screen = point;
    ClientToScreen(&screen);
    frame->SendMessage(WM_NCLBUTTONDBLCLK, onIcon ? HTSYSMENU : HTCAPTION, MAKELPARAM(screen.x, screen.y));
}

BOOL CKTRibbonBar::OnMouseWheel(UINT, short delta, CPoint point)
{
    if (CKTPopupMenu::GetActiveMenu() != nullptr || m_pActiveCategory == nullptr || IsMinimized() ||
        m_bBackstageShown)
        return FALSE;
    // With the focus in a child window of the bar, such as an edit box, the wheel does not switch
    // categories.
    const HWND focus = ::GetFocus();
    if (focus != nullptr && ::IsChild(GetSafeHwnd(), focus)) return FALSE;
    CRect client;
    GetClientRect(client);
    ScreenToClient(&point);
    if (!client.PtInRect(point)) return FALSE;
    if (m_pActiveCategory->m_bVertical) {
        m_pActiveCategory->ScrollVertical(delta > 0);
        return TRUE;
    }
    const int count = GetCategoryCount();
    const int current = GetCategoryIndex(m_pActiveCategory);
    const int steps = CKTGlobalUtils::NormalizeWheelDelta(-delta, TRUE);
    // The search goes on in the wheel's direction: with five categories, index 1 active and two
    // steps, it starts at index 3 and, if that one has no tab, tries 4. If none is found, the
    // active category stays. Zero steps count as forward.
    const int direction = steps < 0 ? -1 : 1;
    // Categories without a tab (hidden, masked) are passed over; the ends stop the search.
    for (int index = std::clamp(current + steps, 0, count - 1); index >= 0 && index < count; index += direction) {
        CKTRibbonCategory* category = m_categories[size_t(index)];
        if (category->GetTabRect().IsRectEmpty()) continue;
        if (category != m_pActiveCategory) {
            PopToolTip();
            SetActiveCategory(category, FALSE);
        }
        break;
    }
    return TRUE;
}

void CKTRibbonBar::OnTimer(UINT_PTR id)
{
    if (id == kAutoRepeatTimer) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        ScreenToClient(&cursor);
        // While the cursor is off the pressed element the timer runs on without repeating, so the
        // repeat resumes when the cursor returns. An OnAutoRepeat that returns FALSE ends it.
        if (m_pPressed != nullptr && m_pPressed->GetRect().PtInRect(cursor) && !m_pPressed->OnAutoRepeat()) {
            KillTimer(kAutoRepeatTimer);
            m_bAutoRepeatTimer = FALSE;
        }
        return;
    }
    if (id == kKeyTipTimer) {
        OnKeyTipTimer();
        return;
    }
    CKTControlBar::OnTimer(id);
}

void CKTRibbonBar::CancelModes()
{
    ExitKeyTipMode(FALSE);
    if (m_bAutoRepeatTimer && GetSafeHwnd() != nullptr) KillTimer(kAutoRepeatTimer);
    m_bAutoRepeatTimer = FALSE;
    m_bTracked = FALSE;
    PopToolTip();
    if (m_pActiveCategory != nullptr) m_pActiveCategory->CancelMouseTracking();
    // Both pointers may name the same element, which is then handled twice; the second pass finds
    // its flags already clear.
    for (CKTBaseRibbonElement* element : {m_pHighlighted, m_pPressed}) {
        if (element == nullptr) continue;
        element->m_bIsPressed = FALSE;
        element->m_bIsHighlighted = FALSE;
        element->OnHighlight(FALSE);
        if (GetSafeHwnd() != nullptr) InvalidateRectOfHost(element->GetRect());
    }
    m_pHighlighted = m_pPressed = nullptr;
    // The delay of an Alt still held goes on: the frame cancels the modes of
    // the window under the pointer as that same Alt goes down.
    if (m_bKeyTipTimer && (::GetKeyState(VK_MENU) & 0x8000) == 0) {
        if (GetSafeHwnd() != nullptr) KillTimer(kKeyTipTimer);
        m_bKeyTipTimer = FALSE;
    }
}

void CKTRibbonBar::PopToolTip()
{
    if (m_pToolTip != nullptr && m_pToolTip->GetSafeHwnd() != nullptr) m_pToolTip->SendMessage(TTM_POP);
}

void CKTRibbonBar::NoteElementDestroyed(CKTBaseRibbonElement* element)
{
    // The press and release code reads this flag after its handlers. The pointers below are
    // cleared as well, so that none of them outlives the element.
    m_bElementDestroyed = TRUE;
    if (m_pToolTipElement == element) m_pToolTipElement = nullptr;
    // A tip of the element goes with it.
    for (auto at = m_keyTips.begin(); at != m_keyTips.end();) {
        if ((*at)->GetElement() != element) {
            ++at;
            continue;
        }
        // The tip leaves the list before its window is destroyed and the object deleted, so the
        // list does not hold a dead pointer meanwhile.
        CKTRibbonKeyTip* tip = *at;
        at = m_keyTips.erase(at);
        if (tip->GetSafeHwnd() != nullptr) tip->DestroyWindow();
        delete tip;
    }
    if (m_pHighlighted == element) m_pHighlighted = nullptr;
    if (m_pPressed == element) m_pPressed = nullptr;
    if (m_pContextMenuElement == element) m_pContextMenuElement = nullptr;
}

// ---- the frame's system menu ------------------------------------------------------------------------------------

void CKTRibbonBar::PrepareSystemMenu(CMenu* menu, CWnd* frame)
{
    if (menu == nullptr || frame == nullptr) return;
    const DWORD style = frame->GetStyle();
    const BOOL maximized = frame->IsZoomed();
    ::SetMenuDefaultItem(menu->GetSafeHmenu(), SC_CLOSE, FALSE);
    // For a maximised frame Size, Move and Maximize are greyed and Restore is enabled; for a
    // normal one it is the reverse, except that Size also needs a thick frame.
    const UINT onWhenNormal = maximized ? MF_GRAYED : MF_ENABLED;
    menu->EnableMenuItem(SC_SIZE, MF_BYCOMMAND | ((style & WS_THICKFRAME) != 0 ? onWhenNormal : MF_GRAYED));
    menu->EnableMenuItem(SC_MOVE, MF_BYCOMMAND | onWhenNormal);
    menu->EnableMenuItem(SC_MAXIMIZE, MF_BYCOMMAND | onWhenNormal);
    menu->EnableMenuItem(SC_RESTORE, MF_BYCOMMAND | (maximized ? MF_ENABLED : MF_GRAYED));
    // Without a maximise box Restore and Maximize are taken out, not greyed. The change lasts,
    // because GetSystemMenu(FALSE) hands out the menu the frame itself uses.
    if ((style & WS_MAXIMIZEBOX) == 0) {
        menu->DeleteMenu(SC_RESTORE, MF_BYCOMMAND);
        menu->DeleteMenu(SC_MAXIMIZE, MF_BYCOMMAND);
    }
    if ((style & WS_MINIMIZEBOX) == 0) menu->DeleteMenu(SC_MINIMIZE, MF_BYCOMMAND);
}

int CKTRibbonBar::TrackSystemMenu(CPoint screen)
{
    CWnd* frame = GetParent();
    CMenu* menu = frame != nullptr ? frame->GetSystemMenu(FALSE) : nullptr;
    if (menu == nullptr) return 0;
    PrepareSystemMenu(menu, frame);
    // The handle is saved because the menu runs a message loop in which the frame may be
    // destroyed; the command is sent on only if that window still exists.
    const HWND frameWindow = frame->GetSafeHwnd();
    UINT command = 0;
    if (g_pContextMenuManager != nullptr)
        command = g_pContextMenuManager->TrackPopupMenu(menu->GetSafeHmenu(), screen.x, screen.y, frame);
    else
        command = UINT(::TrackPopupMenu(menu->GetSafeHmenu(), TPM_RETURNCMD, screen.x, screen.y, 0, GetSafeHwnd(),
                                        nullptr));
    // The chosen command comes back as a value and is sent to the frame here. A result of 0 stands
    // for no frame, no menu or nothing chosen.
    if (command != 0 && ::IsWindow(frameWindow)) ::SendMessageA(frameWindow, WM_SYSCOMMAND, command, 0);
    return int(command);
}
