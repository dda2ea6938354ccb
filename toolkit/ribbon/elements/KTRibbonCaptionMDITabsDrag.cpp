// The caption tabs' drag loop: reordering by hovering another tab, the
// picture that follows the cursor outside the caption, and the drop that
// tears the document off into a frame of its own or hands it to another
// frame. Only mouse moves that stay within the drag distance are thrown
// away; every other message the loop sees is dispatched as usual, so timers,
// posted commands and closes from elsewhere arrive during a press.
#include <algorithm>

#include "platform/afxwin/CWinThread.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/frames/KTFrameImpl.h"
#include "toolkit/frames/mdi/KTMDIChildWnd.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionMDITab.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionMDITabs.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionTabDragWnd.h"

// Takes the pointer out and puts it back, so index is the tab's final place: moving A to 2 in A B
// C D gives B C A D. An unknown tab, an index out of range or the tab's present place leaves the
// order alone.
void CKTRibbonCaptionMDITabs::MoveDraggedTab(CKTRibbonCaptionMDITab* tab, int index)
{
    const int from = IndexOfTab(tab);
    if (from < 0 || index < 0 || index >= GetTabsNum() || from == index) return;
    m_items.erase(m_items.begin() + from);
    m_items.insert(m_items.begin() + index, tab);
    m_nDragHover = -1;
}

CKTMDIFrameWnd* CKTRibbonCaptionMDITabs::FrameUnderCursor(CPoint screen) const
{
    CKTMDIFrameWnd* own = GetMDIFrame();
    // The first frame in list order that contains the point is taken, whichever frame lies on top.
    // Hidden frames and the tabs' own frame are passed over.
    for (CFrameWnd* each : ToolkitFrameList()) {
        auto* frame = dynamic_cast<CKTMDIFrameWnd*>(each);
        if (frame == nullptr || frame == own || !::IsWindow(frame->GetSafeHwnd()) || !frame->IsWindowVisible())
            continue;
        CRect rect;
        frame->GetWindowRect(rect);
        if (rect.PtInRect(screen)) return frame;
    }
    return nullptr;
}

// Answers TRUE only when the document has really gone to another frame. An existing frame under
// the cursor comes first, so even the sole document of a detached frame can be handed over; only
// then is a new frame considered.
BOOL CKTRibbonCaptionMDITabs::DropOutside(CKTRibbonCaptionMDITab* tab, CPoint screen)
{
    CKTMDIFrameWnd* frame = GetMDIFrame();
    auto* child = dynamic_cast<CKTMDIChildWnd*>(CWnd::FromHandlePermanent(tab->GetChild()));
    if (frame == nullptr || child == nullptr) return FALSE;
    if (CKTMDIFrameWnd* target = FrameUnderCursor(screen)) return target->AttachChildFrom(child);
    // A detached frame's only document stays where it is.
    if (GetTabsNum() == 1 && frame->IsDetached()) return FALSE;
    CRect rect;
    child->GetWindowRect(rect);
    const HWND window = frame->GetSafeHwnd();
    const int caption = globalUtils.GetSystemMetricsForWindow(window, SM_CYCAPTION);
    const int border = globalUtils.GetSystemMetricsForWindow(window, SM_CXSIZEFRAME);
    rect.top -= caption;
    rect.InflateRect(border, border);
    // The child rectangle has grown by a caption and a border, and now goes where the cursor holds
    // its caption. With border 4, caption 24 and the cursor at (500, 300) the corner is (492,
    // 288), so the cursor sits 8 pixels in and halfway down the caption.
    rect.MoveToXY(screen.x - 2 * border, screen.y - caption / 2);
    return frame->CreateDetachedFrame(child, rect) != nullptr;
}

void CKTRibbonCaptionMDITabs::DragTab(CPoint point, CKTRibbonCaptionMDITab* tab)
{
    CWinThread* thread = AfxGetThread();
    CKTRibbonBar* bar = GetOwnerRibbonBar();
    if (thread == nullptr || bar == nullptr || tab == nullptr || bar->GetSafeHwnd() == nullptr) return;
    const HWND barWindow = bar->GetSafeHwnd();
    const HWND child = tab->GetChild();
    // The grip, meaning where inside the tab the press fell. It is used to put the cursor back on
    // the tab after a reorder.
    const CPoint offset(point.x - tab->GetRect().left, point.y - tab->GetRect().top);
    const int firstIndex = IndexOfTab(tab);
    CRect captureArea;
    bar->GetClientRect(captureArea);
    // Seven scaled pixels of tolerance around the bar. Inside this area a move reorders the tabs,
    // outside it the picture appears.
    captureArea.InflateRect(Scale(7), Scale(7));
    CKTMDIFrameWnd* frame = GetMDIFrame();
    const BOOL tearOff = frame != nullptr && frame->IsDetachingAllowed();
    CPoint start = point;
    bar->ClientToScreen(&start);

    // Also the loop's condition, so a dispatched handler that clears it ends the drag.
    m_bDragging = TRUE;
    BOOL begun = FALSE, drop = FALSE, outside = FALSE;
    CPoint last = start;
    CKTRibbonCaptionTabDragWnd* picture = nullptr;
    while (m_bDragging) {
        MSG msg{};
        // The message is only looked at here; PumpMessage below fetches and dispatches it.
        // Branches that swallow a message must remove it themselves.
        if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            ::WaitMessage();
            continue;
        }
        // Any message dispatched in the last round may have destroyed the bar or the document, so
        // both are checked before the tab is touched again.
        if (!::IsWindow(barWindow) || !::IsWindow(child)) {
            m_bDragging = FALSE;
            break;
        }
        if (msg.message == WM_CANCELMODE || msg.message == WM_LBUTTONUP) {
            if (picture != nullptr) picture->ShowWindow(SW_HIDE);
            // After a drag the release is removed here. Without one it stays in the queue and is
            // handled as an ordinary click.
            if (begun && msg.message == WM_LBUTTONUP) {
                ::PeekMessageA(&msg, nullptr, msg.message, msg.message, PM_REMOVE);
                drop = TRUE;
                last = msg.pt;
            }
            break;
        }
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
            ::PeekMessageA(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE);
            if (begun) {
                // Only this tab has moved, so putting it back at its first index restores the
                // whole order. As drop stays FALSE, nothing is torn off either.
                MoveDraggedTab(tab, firstIndex);
                RelayoutBar();
            }
            break;
        }
        if (msg.message == WM_MOUSEMOVE && !begun) {
            if (!CKTGlobalUtils::IsDragDistanceExceeded(msg.pt, start)) {
                // A tremble of the hand: no drag yet, the move is dropped.
                ::PeekMessageA(&msg, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE);
                continue;
            }
            begun = TRUE;
            // With the capture, moves outside the bar's window still arrive. The move that began
            // the drag goes on to the handling below.
            bar->SetCapture();
        }
        if (msg.message == WM_MOUSEMOVE) {
            last = msg.pt;
            CPoint at = msg.pt;
            bar->ScreenToClient(&at);
            outside = !captureArea.PtInRect(at);
            if (!outside) {
                if (picture != nullptr) picture->ShowWindow(SW_HIDE);
                for (int i = 0; i < GetTabsNum(); ++i) {
                    CKTRibbonCaptionMDITab* other = GetTab(i);
                    if (other == tab || !other->GetRect().PtInRect(at)) continue;
                    MoveDraggedTab(tab, i);
                    RelayoutBar();
                    // With tabs of unequal width the cursor may now lie on the neighbour, and the
                    // next move would swap them back. If a 60 pixel tab at 0 is dragged onto a 120
                    // pixel one beside it, the cursor at 62 is still over the wide tab; the
                    // dragged one now starts at 120, so a grip of 10 puts the cursor at 130.
                    if (!tab->GetRect().PtInRect(at) && !tab->GetRect().IsRectEmpty()) {
                        CPoint cursor(tab->GetRect().left + offset.x, tab->GetRect().top + offset.y);
                        bar->ClientToScreen(&cursor);
                        ::SetCursorPos(cursor.x, cursor.y);
                    }
                    break;
                }
            } else if (tearOff) {
                if (picture == nullptr) {
                    picture = new CKTRibbonCaptionTabDragWnd;
                    // If creation fails the pointer goes back to null, and the next move outside
                    // tries again.
                    if (!picture->Create(tab)) {
                        delete picture;
                        picture = nullptr;
                    }
                }
                if (picture != nullptr) picture->MoveToCursor();
            }
        }
        // Every message but a move within the drag distance is dispatched.
        if (!thread->PumpMessage()) {
            m_bDragging = FALSE;
            // PumpMessage has consumed the quit message, so it is posted again for the outer loop
            // to end as well.
            AfxPostQuitMessage(0);
            break;
        }
    }
    BOOL moved = FALSE;
    if (begun && ::IsWindow(barWindow)) {
        // Another window may have taken the capture meanwhile, and that one must keep it.
        if (::GetCapture() == barWindow) ::ReleaseCapture();
        if (picture != nullptr) picture->DestroyWindow();
        // The picture deletes itself with its window, so the pointer is dead from here on and must
        // not reach the check below.
        picture = nullptr;
        if (drop && outside && tearOff && ::IsWindow(child)) moved = DropOutside(tab, last);
    }
    // Reached with a picture only when the bar's window is gone and the block above was skipped.
    if (picture != nullptr && ::IsWindow(picture->GetSafeHwnd())) picture->DestroyWindow();
    if (!::IsWindow(barWindow)) return;
    if (moved && GetTabsNum() > 0) ActivateTab(0);
    // A release swallowed by the loop never reaches the tabs, so their pressed and highlighted
    // states are cleared by hand.
    for (int i = 0; i < GetTabsNum(); ++i) {
        GetTab(i)->m_bIsPressed = FALSE;
        GetTab(i)->m_bIsHighlighted = FALSE;
    }
    bar->m_bElementDestroyed = TRUE;
    m_bDragging = FALSE;
}
