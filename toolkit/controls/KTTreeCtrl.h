// The themed tree control: the system tree view (all behaviour stays its
// own) coloured by the current look: background, text and line colours,
// item colours for the selected, focused and disabled states through
// custom draw, check boxes drawn by the look, the themed border and the
// toolkit's scroll bars. With styling off it is the plain system tree.
// Optionally it shows a label's whole text in an in-place tooltip.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxgdi/CImageList.h"
#include "toolkit/controls/KTInplaceToolTipCtrl.h"
#include "toolkit/controls/KTInternalScrollBarWrapper.h"

class CKTTreeCtrl : public TKTInternalScrollBarWrapperWnd<CTreeCtrl> {
    DECLARE_DYNAMIC(CKTTreeCtrl)

public:
    CKTTreeCtrl();
    ~CKTTreeCtrl() override;

    // Refills the look's check boxes (indeterminate, unchecked, checked)
    // while the tree shows them.
    virtual void RebuildStateImages();
    // Replaces the tree's own tooltips with the in-place one; FALSE without it.
    BOOL EnableInplaceToolTips();
    // The look's colours (or the system's with styling off) for the tree.
    void ApplyColors();

    BOOL IsThemedScrollBarsEnabled() const override;
    // Themed, the corner between the bars takes the look's tree background.
    BOOL FillSizeBox(CDC* dc, CRect rect) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    BOOL HasCustomStateImages() const { return m_bCustomStateImages; }
    HIMAGELIST GetLookStateImages() const { return m_StateImages.GetSafeHandle(); }
    CKTInplaceToolTipCtrl& GetToolTip() { return m_ToolTip; }

    BOOL m_bVisualManagerStyle;
    BOOL m_bInplaceToolTips = FALSE;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PreSubclassWindow() override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    void OnCreated();
    LRESULT OnCustomDraw(NMHDR* header);
    void EnsureStateImages();
    void UpdateToolTip(CPoint point);
    // Fills the client area with the look's tree background; FALSE when the
    // system's erasing applies.
    BOOL EraseWithLookColor(CDC* dc);

    CImageList m_StateImages;
    BOOL m_bCustomStateImages = FALSE;
    CKTInplaceToolTipCtrl m_ToolTip;
    CPoint m_ptLastToolTip{-1, -1};
};
