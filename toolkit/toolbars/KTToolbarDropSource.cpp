/*
 * Gives toolbar-button drags their cursors and records how the drag is going. OnBeginDrag loads
 * the cursors, then the drag loop calls QueryContinueDrag and GiveFeedback, which pick among them
 * and keep the last one set in m_shown. A cursor that failed to load leaves the choice to the base
 * class.
 */
#include "toolkit/toolbars/KTToolbarDropSource.h"

#include "toolkit/core/KTLocalResource.h"
#include "toolkit/core/ToolkitResources.h"

IMPLEMENT_DYNAMIC(CKTToolbarDropSource, COleDropSource)

CKTToolbarDropSource::~CKTToolbarDropSource()
{
    for (HCURSOR cursor : {m_noDrop, m_move, m_copy})
        if (cursor != nullptr) ::DestroyCursor(cursor);
}

void CKTToolbarDropSource::LoadCursors()
{
    // A loaded m_noDrop stands for the whole set, so a later drag reuses the handles.
    if (m_noDrop != nullptr) return;
    CKTLocalResource scope;
    HINSTANCE module = KTGetResourceModule();
    m_noDrop = ::LoadCursor(module, MAKEINTRESOURCE(kNoDropCursor));
    m_move = ::LoadCursor(module, MAKEINTRESOURCE(kMoveCursor));
    m_copy = ::LoadCursor(module, MAKEINTRESOURCE(kCopyCursor));
}

HCURSOR CKTToolbarDropSource::Cursor(UINT id) const
{
    switch (id) {
    case kNoDropCursor: return m_noDrop;
    case kMoveCursor: return m_move;
    case kCopyCursor: return m_copy;
    default: return nullptr;
    }
}

BOOL CKTToolbarDropSource::OnBeginDrag(CWnd* window)
{
    LoadCursors();
    m_bDragBegun = TRUE;
    return COleDropSource::OnBeginDrag(window);
}

SCODE CKTToolbarDropSource::QueryContinueDrag(BOOL escapePressed, DWORD keyState)
{
    if (m_bLeftEveryToolbar && m_noDrop != nullptr) {
        ::SetCursor(m_noDrop);
        m_shown = m_noDrop;
    }
    // Kept for code that asks, after the drag, whether Escape was down.
    m_bEscapePressed = escapePressed;
    return COleDropSource::QueryContinueDrag(escapePressed, keyState);
}

SCODE CKTToolbarDropSource::GiveFeedback(DROPEFFECT effect)
{
    HCURSOR cursor = m_noDrop;
    if (effect == DROPEFFECT_COPY) cursor = m_copy;
    else if (effect == DROPEFFECT_MOVE) cursor = m_move;
    if (cursor == nullptr) return COleDropSource::GiveFeedback(effect);
    ::SetCursor(cursor);
    m_shown = cursor;
    // S_OK tells OLE that the cursor is already set, so it doesn't put its default one over it.
    return S_OK;
}
