#include "toolkit/docking/KTDragFrameImpl.h"

#include <cstdlib>

#include "toolkit/docking/KTControlBar.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/docking/KTSDPlaceMarkerWnd.h"

namespace {

constexpr int kOutlineOpacity = 255;
constexpr int kCursorBelowTop = 5;

}  // namespace

CKTDragFrameImpl::~CKTDragFrameImpl()
{
    DestroyOutline();
    if (m_bLocked && m_pDockManager != nullptr) m_pDockManager->LockUpdate(FALSE);
}

CSize CKTDragFrameImpl::DragSize()
{
    static const CSize size(::GetSystemMetrics(SM_CXDRAG), ::GetSystemMetrics(SM_CYDRAG));
    return size;
}

void CKTDragFrameImpl::Init(CWnd* dragged, CKTDockManager* manager)
{
    m_pDragged = dragged;
    m_pDockManager = manager;
}

void CKTDragFrameImpl::ResetState()
{
    m_ptHot = CPoint(-1, -1);
    m_rectDrag.SetRectEmpty();
    m_rectExpectedDocked.SetRectEmpty();
    m_pTargetBar = nullptr;
    m_pOldTargetBar = nullptr;
}

void CKTDragFrameImpl::MoveDragFrame(BOOL force)
{
    m_pOldTargetBar = nullptr;
    if (m_pDragged == nullptr || m_pDockManager == nullptr) return;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    const CSize delta = cursor - m_ptHot;
    const CSize threshold = DragSize();
    if (std::abs(delta.cx) < threshold.cx && std::abs(delta.cy) < threshold.cy && m_rectDrag.IsRectEmpty() && !force)
        return;
    m_bDragStarted = TRUE;
    if (!m_bLocked) {
        m_pDockManager->LockUpdate(TRUE);
        m_bLocked = TRUE;
    }
    if (m_rectDrag.IsRectEmpty()) {
        m_pDragged->GetWindowRect(m_rectDrag);
        auto* bar = dynamic_cast<CKTControlBar*>(m_pDragged);
        if (bar != nullptr && bar->IsDocked()) {
            const CRect& recent = bar->RecentDockInfo().m_rectRecentFloatingRect;
            m_rectDrag.right = m_rectDrag.left + recent.Width();
            m_rectDrag.bottom = m_rectDrag.top + recent.Height();
            if (!m_rectDrag.PtInRect(m_ptHot)) m_rectDrag.OffsetRect(m_ptHot.x - m_rectDrag.left - kCursorBelowTop, 0);
        }
    }
    BOOL asTab = FALSE;
    CRect expected;
    m_pDockManager->CalcExpectedDockedRect(m_pDragged, cursor, expected, asTab, m_pTargetBar);
    m_rectDrag.OffsetRect(delta);
    m_ptHot = cursor;
    m_rectExpectedDocked = expected;
    CRect outline = m_rectExpectedDocked;
    if (outline.IsRectEmpty()) {
        if (!m_rectDrag.PtInRect(cursor))
            m_rectDrag.OffsetRect(cursor.x - m_rectDrag.CenterPoint().x, cursor.y - m_rectDrag.top - kCursorBelowTop);
        outline = m_rectDrag;
    }
    DrawDragFrame(outline, CKTSDPlaceMarkerWnd::kFrame);
}

void CKTDragFrameImpl::DrawDragFrame(const CRect& rect, int kind)
{
    if (m_pOutline != nullptr) {
        if (rect.IsRectEmpty())
            DestroyOutline();
        else
            m_pOutline->SetMarkerRect(rect, kind);
        return;
    }
    if (rect.IsRectEmpty()) return;
    m_pOutline = new CKTSDPlaceMarkerWnd(kind, CKTSDPlaceMarkerWnd::kDefaultColour, kOutlineOpacity);
    CWnd* owner = m_pDragged != nullptr ? m_pDragged : AfxGetMainWnd();
    if (!m_pOutline->CreateMarker(rect, owner, FALSE)) {
        delete m_pOutline;
        m_pOutline = nullptr;
    }
}

void CKTDragFrameImpl::DestroyOutline()
{
    if (m_pOutline == nullptr) return;
    if (m_pOutline->GetSafeHwnd() != nullptr) m_pOutline->DestroyWindow();
    delete m_pOutline;
    m_pOutline = nullptr;
}

void CKTDragFrameImpl::EndDrawDragFrame(BOOL clear)
{
    if (m_pDockManager == nullptr) return;
    if (clear) {
        m_rectDrag.SetRectEmpty();
        m_rectExpectedDocked.SetRectEmpty();
        m_pOldTargetBar = m_pTargetBar;
        m_pTargetBar = nullptr;
    }
    DestroyOutline();
    m_bDragStarted = FALSE;
    if (m_bLocked) {
        m_bLocked = FALSE;
        m_pDockManager->LockUpdate(FALSE);
    }
}
