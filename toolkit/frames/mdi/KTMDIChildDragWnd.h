// The picture that follows the cursor while MDI children are dragged out
// of their tab group: the dragged tabs side by side over a snapshot of the
// active child. It looks for another toolkit MDI frame under the cursor
// and has that frame's client area show it as the drop target. The object
// deletes itself with its window; one lives at a time.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <vector>

#include "platform/afxgdi/GdiObject.h"

class CKTMDIChildWnd;
class CKTTabWnd;

class CKTMDIChildDragWnd : public CWnd {
public:
    explicit CKTMDIChildDragWnd(HWND ownerClient);
    ~CKTMDIChildDragWnd() override;

    // Non-zero when the window was made: the children must include the
    // source's active tab window.
    BOOL Create(const std::vector<CKTMDIChildWnd*>& children, CKTTabWnd* source);
    // Under the cursor, with the first dragged tab where the cursor took it.
    void MoveToCursor();

    const std::vector<CKTMDIChildWnd*>& Children() const { return m_children; }
    HWND GetTargetFrame() const { return m_hTargetFrame; }
    // The live drag window (null without one).
    static HWND LiveWindow() { return s_hLive; }

protected:
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnPaint();
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    void DrawTabs(CDC& dc, const CRect& client);

    std::vector<CKTMDIChildWnd*> m_children;
    HWND m_hOwnerClient;
    HWND m_hTargetFrame = nullptr;
    CBitmap m_snapshot;
    CKTTabWnd* m_pSource = nullptr;

    static HWND s_hLive;
};
