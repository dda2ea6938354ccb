// The toolkit's property page: a platform page with the dialog
// implementation (themed controls, layout, info tips, popup menus) that
// works with its toolkit sheet: it tells the sheet when it becomes active,
// moves its controls below the sheet's page header and lets the sheet draw
// that header, takes the sheet's layout class and clipping option, and tells
// a wizard sheet of its moves. In a plain platform sheet it is a themed
// dialog page that moves nothing and draws no header.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxdlg/CPropertyPage.h"
#include "platform/mfc/List.h"
#include "toolkit/core/KTGesture.h"
#include "toolkit/dialogs/dialog/KTDlgImpl.h"

class CKTPopupMenu;
class CKTPropertySheet;
class CKTToolBarImages;

class CKTPropertyPage : public CPropertyPage, public CKTGestureBase {
    DECLARE_DYNAMIC(CKTPropertyPage)
    friend class CKTPropertySheet;

public:
    CKTPropertyPage();
    explicit CKTPropertyPage(UINT templateId, UINT captionId = 0);
    explicit CKTPropertyPage(LPCSTR templateName, UINT captionId = 0);
    ~CKTPropertyPage() override;
    CKTPropertyPage(const CKTPropertyPage&) = delete;
    CKTPropertyPage& operator=(const CKTPropertyPage&) = delete;

    void EnableThemedLook(BOOL enable = TRUE, const CList<UINT, UINT>* excludedIds = nullptr);
    void EnableLayout(BOOL enable = TRUE, CRuntimeClass* layoutClass = nullptr, BOOL fromResource = TRUE);
    void SetActivePopupMenu(CKTPopupMenu* menu) { m_impl.SetActivePopupMenu(menu); }
    // The group-background option, only while the page has no window.
    void StoreOptionBeforeCreate(BOOL value);

    // ---- overridable behaviour, in slot order ----
    virtual BOOL IsThemed() const { return m_impl.m_bThemedControls; }
    virtual void AdjustControlsLayout() { m_impl.AdjustLayout(); }
    virtual BOOL UsesOwnerDrawnListControls() const;
    virtual BOOL GetClipChildrenOption() const;

    // ---- steps, by the names the toolkit gives them ----
    BOOL HandleInitDialog();
    BOOL HandleCommand(WPARAM wParam, LPARAM lParam);
    BOOL HandleKillActive();
    BOOL FilterMessage(MSG* msg);

    // ---- platform steps ----
    BOOL OnInitDialog() override { return HandleInitDialog(); }
    BOOL OnSetActive() override;
    BOOL OnKillActive() override { return HandleKillActive(); }
    BOOL OnApply() override;
    BOOL PreTranslateMessage(MSG* msg) override { return FilterMessage(msg); }
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    CKTDlgImpl& Impl() { return m_impl; }
    // The page's controls scroll when the sheet gives it less room than they
    // take (a sheet fitted onto a small screen).
    void EnableContentScroll();
    // The room the controls take unscrolled, header included.
    CSize GetContentSize() const { return m_sizeContent; }
    // The toolkit sheet the page lives in; null in a plain sheet or alone.
    CKTPropertySheet* GetParentSheet() const;
    CRect GetHeaderRect() const { return m_rectHeader; }
    HTREEITEM GetTreeItem() const { return m_hTreeItem; }
    BOOL IsUnderHeaderBand() const { return m_bHeaderBand; }
    // The page's sheet has the wizard look (look 5).
    BOOL IsInWizardLook() const { return m_bLook5; }
    // A corner kept free of the page's own drawing in the backstage view (page coordinates).
    CRect m_rectBackstageReserved{0, 0, 0, 0};
    // The image drawn in that corner (not owned; none: the corner stays plain).
    CKTToolBarImages* m_pBackstageImage = nullptr;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override { return HandleCommand(wParam, lParam); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The header strip for the page's current size; empty without a header.
    CRect ComputeHeaderRect() const;

    CKTDlgImpl m_impl;
    HTREEITEM m_hTreeItem = nullptr;
    BOOL m_bLook5 = FALSE;
    BOOL m_bHeaderBand = FALSE;
    CRect m_rectHeader{0, 0, 0, 0};
    CSize m_sizeContent{0, 0};

private:
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
    LRESULT OnSize(WPARAM wParam, LPARAM lParam);
    BOOL OnEraseBackground(CDC* dc);
    void EraseTail(CDC* dc, const CRect& client);
};

// The page's own private message: repaint the header strip.
constexpr UINT UM_PAGE_REPAINT_HEADER = WM_USER + 1003;
