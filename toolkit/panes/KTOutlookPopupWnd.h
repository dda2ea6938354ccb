// The popup that shows a collapsed Outlook bar's active page beside its
// strip. It borrows the page window and gives it back when it closes,
// which it does as soon as it loses activation, on Esc or on cancel mode.
// The object deletes itself when its window is gone.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxwin/CWnd.h"

class CKTOutlookWnd;
class CKTShadowWnd;

class CKTOutlookPopupWnd : public CWnd {
public:
    static constexpr int kShadowDepth = 5;

    // The owner is the tab window that lends the page.
    CKTOutlookPopupWnd(CKTOutlookWnd* owner, CWnd* page) : m_pOwner(owner), m_pPage(page) {}
    ~CKTOutlookPopupWnd() override;

    virtual BOOL Create(const CRect& rect);
    // Gives the page back and closes; nothing while a toolkit popup menu is open.
    void Close();
    // Gives the page back at once (its tab window is going away) and closes.
    void ReturnPage();
    CWnd* GetPage() const { return m_pPage; }
    CWnd* GetPreviousParent() const { return m_pPreviousParent; }

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnSize(UINT type, int cx, int cy);
    void OnNcPaint();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnCancelMode();
    void OnNcDestroy();
    void OnActivate(UINT state, CWnd* other, BOOL minimized);
    void OnActivateApp(BOOL active, DWORD thread);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

    CKTOutlookWnd* m_pOwner;             // not owned; null once the page went back
    CWnd* m_pPage;                       // not owned
    CWnd* m_pPreviousParent = nullptr;   // not owned; null once the page went back
    CKTShadowWnd* m_pShadow = nullptr;
};
