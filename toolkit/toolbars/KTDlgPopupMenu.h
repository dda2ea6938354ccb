// A whole dialog shown as a drop-down: a popup menu whose bar stays empty
// and hidden and whose body is a modeless dialog made from a run-time class
// and a template. An edit, a menu button or a ribbon button (through the
// window that hosts it) opens it under itself; it closes
// like a menu and tells its opener when it goes, while the opener's window
// still exists. The bottom side strip is as tall as the dialog, which lies
// over the popup's client area.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/toolbars/KTDlgPopupMenuBar.h"
#include "toolkit/toolbars/KTPopupMenu.h"

class CKTClosePopupDialogImpl;
class CKTDialog;
class CKTEdit;
class CKTMenuButton;
class CKTRibbonButton;

class CKTDlgPopupMenu : public CKTPopupMenu {
    DECLARE_DYNAMIC(CKTDlgPopupMenu)
public:
    // A dialog class that makes no CKTDialog leaves the popup without a
    // dialog (the object made is deleted) and its creation fails.
    CKTDlgPopupMenu(CKTEdit* edit, CRuntimeClass* dialogClass, UINT templateId);
    CKTDlgPopupMenu(CKTMenuButton* button, CRuntimeClass* dialogClass, UINT templateId);
    // Opened under a ribbon button's menu part (the whole button without
    // one) in the window that hosts the button.
    CKTDlgPopupMenu(CKTRibbonButton* button, CRuntimeClass* dialogClass, UINT templateId);
    ~CKTDlgPopupMenu() override;

    CKTPopupMenuBar* GetMenuBar() override { return &m_wndDlgBar; }
    // The popup's own layout, the bar hidden and the dialog over the client area.
    void LayoutAndPosition() override;
    // The opener's rectangle while its window exists, else the popup's rule.
    CWnd* GetParentArea(CRect& rect) const override;
    // The dropped list of a combo box of the dialog lies beyond the popup's
    // window and is the popup's: a click in it is no click outside.
    BOOL IsPointInCustomArea(CPoint screen) const override;
    // The dialog hosts itself: its start does not close the popup.
    BOOL IsClosedByDialogInit() const override { return FALSE; }
    // The focus is in a combo box of the dialog whose list is dropped.
    BOOL IsDroppedListOpen() const;
    CKTDialog* GetDialog() const { return m_pDialog; }
    // The ribbon button that opened the popup (null for other openers); the
    // button closes the popup before it goes.
    CKTRibbonButton* GetRibbonButton() const { return m_pRibbonButton; }
    int GetContentWidth() const { return m_wndDlgBar.m_nContentWidth; }
    // The opener is going: the popup no longer tells it anything.
    void ForgetOpener();

    // The opener's popup option, kept for the dialog as it stands.
    int m_nOption = 0;

protected:
    int OnCreate(LPCREATESTRUCT create);
    void OnDestroy();
    void OnWindowPosChanging(WINDOWPOS* position);
    DECLARE_MESSAGE_MAP()

private:
    void Init(CRuntimeClass* dialogClass, UINT templateId);
    // The opener's window still exists and is the opener's.
    BOOL IsOpenerAlive() const;

    CKTDlgPopupMenuBar m_wndDlgBar;
    CKTClosePopupDialogImpl* m_pParentLink = nullptr;  // owned
    CWnd* m_pOpener = nullptr;                          // not owned
    CKTRibbonButton* m_pRibbonButton = nullptr;         // not owned
    HWND m_hwndOpener = nullptr;
    CKTDialog* m_pDialog = nullptr;                     // owned
    UINT m_nTemplateId = 0;
};
