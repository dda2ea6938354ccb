/*
 * Follows a running drag and shows the cursor that fits the current drop effect, leaving the rest
 * to the base class. Empty also serves as the destructor's cleanup.
 */
#include "toolkit/planner/KTPlannerDropSource.h"

CKTPlannerDropSource::~CKTPlannerDropSource() { Empty(); }

SCODE CKTPlannerDropSource::QueryContinueDrag(BOOL escapePressed, DWORD keyState)
{
    m_bEscapePressed = escapePressed;
    return COleDropSource::QueryContinueDrag(escapePressed, keyState);
}

SCODE CKTPlannerDropSource::GiveFeedback(DROPEFFECT effect)
{
    const HCURSOR cursor = effect == DROPEFFECT_COPY ? m_hcurCopy : effect == DROPEFFECT_MOVE ? m_hcurMove : nullptr;
    if (cursor == nullptr) return COleDropSource::GiveFeedback(effect);
    ::SetCursor(cursor);
    // S_OK tells OLE to keep the cursor just set and not to show its default one.
    return S_OK;
}

BOOL CKTPlannerDropSource::OnBeginDrag(CWnd* window)
{
    m_bDragStarted = COleDropSource::OnBeginDrag(window);
    return m_bDragStarted;
}

void CKTPlannerDropSource::Empty()
{
    m_bEscapePressed = FALSE;
    m_bDragStarted = FALSE;
    if (m_hcurMove != nullptr) ::DestroyCursor(m_hcurMove);
    if (m_hcurCopy != nullptr) ::DestroyCursor(m_hcurCopy);
    // Cleared handles let Empty run again without destroying a cursor twice.
    m_hcurMove = m_hcurCopy = nullptr;
}
