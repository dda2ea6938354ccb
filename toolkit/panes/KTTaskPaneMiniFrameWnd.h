// The floating frame of a tasks pane: besides the frame's own buttons its
// caption carries Back, Forward and the pages menu (23, 24, 25), shown
// while the pane has several pages and no toolbar or tab strip of its own.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/docking/KTMiniFrameWnd.h"

class CKTTasksPane;

class CKTTaskPaneMiniFrameWnd : public CKTMiniFrameWnd {
    DECLARE_SERIAL(CKTTaskPaneMiniFrameWnd)
public:
    static constexpr UINT kBackButton = 23;
    static constexpr UINT kForwardButton = 24;
    static constexpr UINT kPagesButton = 25;

    CKTTaskPaneMiniFrameWnd() = default;

    void SetCaptionButtons(DWORD bits) override;
    void GetBorderSize(CRect& rect) const override;
    void DrawCaptionButtons(CDC* dc) override;
    void TrackCaptionButtons(CPoint screenPoint) override;
    void ResetCaptionButtons() override;
    CString GetButtonTooltip(const CKTCaptionButton& button) const override;
    BOOL IsPagesMenuOpen() const { return m_bMenuOpen; }

protected:
    void RunCaptionButton(UINT hit) override;
    CKTTasksPane* HeldPane() const;
    // Buttons 23-25 follow the pane's pages, navigation controls and history.
    void UpdatePaneButtons();
    void OnNcPaint();
    DECLARE_MESSAGE_MAP()

    BOOL m_bMenuOpen = FALSE;  // the pages menu is open
};
