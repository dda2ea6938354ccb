// The tasks pane's navigation toolbar: Back, Forward (with drop-downs of the
// history when asked for), Home, the pages drop-down and Close. Its commands
// go to the pane; the drop-down spans to the bar's end, so Close never fits.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/toolbars/KTToolBar.h"

class CKTTasksPane;
class CKTTasksPaneMenuButton;

class CKTTasksPaneToolBar : public CKTToolBar {
    DECLARE_DYNCREATE(CKTTasksPaneToolBar)
public:
    // The buttons' images in the strip, in this order.
    enum Image { kBackImage, kForwardImage, kHomeImage, kCloseImage };
    static constexpr UINT kBitmap16 = 17052;
    static constexpr UINT kBitmap12 = 17019;

    CKTTasksPaneToolBar();

    // The strip (a custom one when id is not 0) and the sizes the buttons take.
    BOOL LoadStrip(UINT id, CSize image, CSize button);
    // The buttons of the table in order; with history, Back and Forward drop their lists down.
    void SetButtons(CKTTasksPane* pane, BOOL history);
    CKTTasksPaneMenuButton* GetMenuButton() const;
    // Back and Forward list the pane's pages that lie their way.
    void UpdateHistoryButtons(CKTTasksPane* pane);

    CSize CurrentButtonSize(BOOL large = TRUE) const override;
    CSize CurrentImageSize() const override;
    // After the base layout the pages drop-down reaches one pixel short of the
    // bar's end (never narrower than three times its height) and Close is hidden.
    void LayoutButtons() override;
    // Inside the pane the bar only lays its buttons out; the pane places it.
    void RecalcLayout() override;
    void AdjustDockingLayout(HDWP batch = nullptr) override;
    BOOL GetButtonTooltipText(const CKTToolbarButton& button, CString& text) const override;
    BOOL IsLocked() const override { return TRUE; }
    CWnd* GetCommandTarget() const override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    CSize m_sizeImage{16, 16};
    CSize m_sizeButton{24, 24};
};
