// The hidden top-level window that stands for one tab-managed MDI child as
// a tab of its frame's taskbar button: it answers the composition's
// requests for the tab's thumbnail and live preview with bitmaps of the
// child's content, and hands activation and closing from the taskbar to the
// child. A member of its child, destroyed with it.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/core/KTRegisteredMessage.h"

class CKTMDIChildWnd;

// Sent to the window being rendered (wParam: the DC to draw into, lParam:
// the request record); non-zero when the window drew its own preview.
extern KTRegisteredMessage VIVI_ON_PREPARE_TASKBAR_PREVIEW;
// Posted to the MDI frame after a taskbar activation (wParam: the frame was iconic).
extern KTRegisteredMessage VIVI_ON_AFTER_TASKBAR_ACTIVATE;

// The request a window may answer with its own drawing.
struct KTTaskbarPreviewRequest {
    BOOL thumbnail;   // 1 a taskbar thumbnail, 0 a live preview
    RECT source;      // the area of the window to render, from (0, 0)
    BOOL scaled;      // set by a handler that drew at the final size
    SIZE target;      // the size of the bitmap handed to the composition
};

class CKTMDITabProxyWnd : public CWnd {
    DECLARE_DYNAMIC(CKTMDITabProxyWnd)
public:
    CKTMDITabProxyWnd() = default;
    ~CKTMDITabProxyWnd() override;

    void SetRelatedMDIChild(CKTMDIChildWnd* child) { m_pRelatedMDIChild = child; }
    CKTMDIChildWnd* GetRelatedMDIChild() const { return m_pRelatedMDIChild; }
    // The hidden window, never shown; FALSE when it cannot be made.
    BOOL CreateProxy(LPCSTR text);
    // A 32-bit bitmap of the child's preview window fitted into the size
    // (each side at least 5), every pixel opaque; the caller deletes it.
    // Null without a child or a window to render.
    HBITMAP CreatePreviewBitmap(int width, int height, BOOL thumbnail);
    // The child is the active child of a frame that is not minimised.
    BOOL IsActiveChildOfShownFrame() const;
    // The taskbar knows the proxy as a tab.
    BOOL IsRegistered() const { return m_bRegistered; }
    void SetRegistered(BOOL registered) { m_bRegistered = registered; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT OnSendThumbnail(int width, int height);
    LRESULT OnSendLivePreview();
    CPoint LivePreviewOffset(CWnd& preview) const;
    static void DrawSource(CWnd& source, CDC& dc);

    CKTMDIChildWnd* m_pRelatedMDIChild = nullptr;
    BOOL m_bRegistered = FALSE;
};
