// The print preview in the toolkit's look: toolkit-drawn scroll bars, the
// look's background around the pages, and the preview commands either on
// the frame's ribbon (its print-preview category, while a real ribbon is
// shown) or on a toolkit toolbar that covers the class library's preview
// bar. The page description goes to the frame's status bar.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxframe/CPreviewView.h"
#include "toolkit/controls/KTInternalScrollBarWrapper.h"
#include "toolkit/frames/KTPrintPreviewToolBar.h"

class CKTRibbonBar;
class CKTRibbonButton;
class CKTStatusBar;

class CKTPrintPreviewView : public TKTInternalScrollBarWrapperWnd<CPreviewView> {
    DECLARE_DYNCREATE(CKTPrintPreviewView)
public:
    // The toolbar resource, its hot images and the two-page button.
    static constexpr UINT kToolbarId = 16960;
    static constexpr UINT kToolbarHotImagesId = 16957;
    static constexpr UINT kTwoPagesCommand = 16959;

    CKTPrintPreviewView();
    ~CKTPrintPreviewView() override;

    // The preview being shown; null when none is.
    static CKTPrintPreviewView* GetActivePreview() { return s_pActive; }

    void OnDisplayPageNumber(UINT page, UINT pagesDisplayed) override;
    BOOL IsThemedScrollBarsEnabled() const override;
    BOOL FillSizeBox(CDC* dc, CRect rect) override;

    CKTPrintPreviewToolBar& GetToolBar() { return m_wndToolBar; }
    CKTStatusBar* GetStatusBar() const { return m_pWndStatusBar; }
    BOOL IsRibbonPreviewMode() const { return m_bIsRibbonPreviewMode; }
    int GetOnePageImage() const { return m_iOnePageImageIndex; }
    int GetTwoPageImage() const { return m_iTwoPageImageIndex; }
    int GetPagesButtonIndex() const { return m_iPagesBtnIndex; }

    // The frame the preview belongs to: the parent frame, or the top-level
    // frame of an MDI child.
    CFrameWnd* PreviewFrame() const;
    // Places the preview bar and the toolbar across the frame's client width.
    void RepositionToolbar();

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnSize(UINT type, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnUpdateNumPage(CCmdUI* cmdUI);
    DECLARE_MESSAGE_MAP()

private:
    static CKTRibbonBar* RibbonOf(CFrameWnd* frame);
    // The toolbar on the preview bar; FALSE when it cannot be made or loaded.
    BOOL CreatePreviewToolbar(CFrameWnd* frame);
    void TakePageCountImages();
    void DockPreviewToolbar();
    void UpdateRibbonPagesButton(BOOL onePage);

    static CKTPrintPreviewView* s_pActive;

    CKTPrintPreviewToolBar m_wndToolBar;
    int m_iOnePageImageIndex = -1;
    int m_iTwoPageImageIndex = -1;
    int m_iPagesBtnIndex = -1;
    CKTStatusBar* m_pWndStatusBar = nullptr;
    HWND m_hStatusBar = nullptr;
    CSize m_recentToolbarSize{-1, -1};
    CKTRibbonBar* m_pWndRibbonBar = nullptr;
    HWND m_hRibbonBar = nullptr;
    int m_bIsRibbonPreviewMode = 0;
    CKTRibbonButton* m_pNumPageButton = nullptr;
};
