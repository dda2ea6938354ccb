// The file dialog's navigation strip: an explorer toolbar painted on the
// dialog's background with a grey text that contrasts with it, its state
// and tooltips asked of the pane that owns it, the pane's shortcut keys in
// its tooltips, and its own images for the view-style button. It never
// keeps the keyboard focus.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/controls/shell/KTExplorerToolBar.h"

class CKTFilePane;

class CKTFileDialogExplorerToolBar : public CKTExplorerToolBar {
    DECLARE_DYNCREATE(CKTFileDialogExplorerToolBar)

public:
    static constexpr int kViewImageSize = 16;

    CKTFileDialogExplorerToolBar();
    ~CKTFileDialogExplorerToolBar() override;

    // The view-style images (indexed by the list view's mode), loaded on first use.
    CKTToolBarImages& GetViewStyleImages();
    BOOL HasViewStyleImages() const { return m_viewImages.GetCount() > 0; }
    // The pane that owns the bar; null when it lies elsewhere.
    CKTFilePane* GetPane() const;
    // The shortcut of one of the file dialog's commands; empty for others.
    static CString ShortcutOf(UINT command);

    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    void OnFillBackground(CDC* dc) override;
    COLORREF GetNavigationTextColor() const override;
    BOOL GetButtonTooltipText(const CKTToolbarButton& button, CString& text) const override;
    BOOL DelegateToButton(const CKTToolbarButton& button, CString& shortcut) const override;
    CKTToolBarImages* OverrideButtonImages(const CKTToolbarButton& button, CKTToolBarImages* chosen) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    CWnd* OwnerOrParent() const;

    CKTToolBarImages m_viewImages;
};
