// A small look that draws dialog frames, for the themed frame's tests: it
// answers the frame queries (its own answers switchable), gives caption
// buttons a fixed size, sets a plain rectangular region, paints the frame
// in flat colours and notes what it is asked.
#pragma once

#include <afx.h>

#include <string>
#include <vector>

#include "toolkit/docking/KTCaptionButton.h"
#include "toolkit/themes/KTFrameCaptionPainter.h"
#include "toolkit/themes/KTVisualManager.h"

namespace dlgtest {

class DialogFrameLook : public CKTVisualManager, public CKTFrameCaptionPainter {
    DECLARE_DYNCREATE(DialogFrameLook)

public:
    static constexpr int kButtonWidth = 20;
    static constexpr int kButtonHeight = 16;
    static constexpr COLORREF kFrame = RGB(60, 80, 140);
    static constexpr COLORREF kControlArea = RGB(0, 160, 0);
    static constexpr COLORREF kFooter = RGB(0, 0, 200);

    // The switches, back to their defaults by Reset.
    static BOOL s_bDrawsFrames;
    static BOOL s_bShadows;
    static BOOL s_bThinFrame;
    static BOOL s_bPlacesButtons;  // lays the caption buttons out itself, left to right from the caption's left
    static CSize s_extent;
    static std::vector<std::string> s_calls;
    static void Reset();

    BOOL IsFrameCaptionOwnerDrawn(CWnd*) override { return s_bDrawsFrames; }
    BOOL IsOwnerDrawnFrame() override { return s_bThinFrame; }
    BOOL IsFrameShadowAllowed() override { return s_bShadows; }
    // It draws the whole frame itself, with no help from the composition.
    BOOL IsDwmCompositionUsed() override { return FALSE; }
    CSize GetFrameCaptionButtonSize(CWnd*) override { return CSize(kButtonWidth, kButtonHeight); }
    CSize GetFrameBorderExtra(CWnd*) override { return s_extent; }
    BOOL UpdateFrameRegion(CWnd* frame, CSize size, BOOL redraw) override;
    BOOL OnNcActivate(CWnd* frame, BOOL active) override;
    void FillMessageBoxButtonArea(CDC* dc, CWnd* dialog, CRect rect) override;
    void FillDialogBottomArea(CDC* dc, CWnd* dialog, CRect rect) override;
    // Notes "info glyph".
    void DrawControlInfoTip(CDC* dc, CRect rect, CWnd* control) override;
    // Notes "grip l,t,r,b".
    void DrawDialogSizeGrip(CDC* dc, CWnd* dialog, CRect rect) override;
    BOOL DrawFrameCaption(CWnd* frame, const std::vector<CKTFrameCaptionButton*>& buttons,
                          const CRect& repaint) override;
    BOOL LayoutFrameCaptionButtons(CWnd* frame, const std::vector<CKTFrameCaptionButton*>& buttons,
                                   const CRect& caption) override;
};

}  // namespace dlgtest
