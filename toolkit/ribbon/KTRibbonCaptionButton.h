// A minimise, maximise, restore or close button in a ribbon caption: it
// posts its system command to its target window (the bar's frame when it
// has none) when a click completes on it.
#pragma once

#include "toolkit/ribbon/KTRibbonButton.h"

class CKTRibbonCaptionButton : public CKTRibbonButton {
    DECLARE_DYNCREATE(CKTRibbonCaptionButton)
public:
    CKTRibbonCaptionButton() = default;
    // The command (SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE, SC_CLOSE) is the element id.
    explicit CKTRibbonCaptionButton(UINT command, HWND target = nullptr);

    // Drawn with the alternate glyph colours.
    BOOL IsAlternate() const { return m_bAlternate; }
    HWND GetTargetWnd() const { return m_hwndTarget; }
    void SetTargetWnd(HWND target) { m_hwndTarget = target; }
    // Set before each drawing: the target's or the frame's active state.
    BOOL IsFrameActive() const { return m_bFrameActive; }
    BOOL IsCaptionButton() const override { return TRUE; }

    // The system's menu-bar button size at the host's DPI, plus the padding.
    CSize GetRegularSize(CDC* dc) override;
    CSize GetCompactSize(CDC* dc) override { return GetRegularSize(dc); }
    void OnDraw(CDC* dc) override;
    // Posts WM_SYSCOMMAND only while the button is highlighted and pressed.
    void OnLButtonUp(CPoint point) override;
    void OnClick(CPoint point) override;

    BOOL m_bAlternate = FALSE;

protected:
    // The window the command goes to: the target, else the bar's frame.
    CWnd* CommandWindow() const;

    HWND m_hwndTarget = nullptr;
    BOOL m_bFrameActive = TRUE;
    ULONGLONG m_nValue = 0;
};
