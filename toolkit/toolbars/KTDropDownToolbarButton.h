// A toolbar button that stands for a whole drop-down toolbar of related
// commands. It shows its current command's image with a small triangle in
// the bottom-right corner; a short click runs the current command, holding
// the mouse button down for the drop-down delay opens a drop-down frame
// with a copy of the toolbar, and the command chosen there becomes the
// current one.
// Thread contract: user-interface thread only (the delay runs on a window
// timer of the parent bar, one button at a time).
#pragma once

#include "toolkit/toolbars/KTToolbarButton.h"

class CKTDropDownFrame;
class CKTDropDownToolBar;

class CKTDropDownToolbarButton : public CKTToolbarButton {
    DECLARE_SERIAL(CKTDropDownToolbarButton)
public:
    static constexpr UINT kDropDownDelay = 500;  // ms
    static constexpr UINT kTimerId = 1;
    static constexpr int kTriangleSize = 7;  // at 96 DPI

    CKTDropDownToolbarButton();
    // The button offers the toolbar's buttons; its first command is current.
    CKTDropDownToolbarButton(LPCSTR name, CKTDropDownToolBar* toolbar);
    ~CKTDropDownToolbarButton() override;

    // The command becomes current: its image is the command's place among
    // the drop-down toolbar's buttons that are no separators (0 when it is
    // not there), or its user image; the text comes from that button.
    void SetDefaultCommand(UINT command);
    // Opens the frame next to the button; FALSE without a drop-down toolbar
    // or while a frame is open.
    BOOL OpenDropDown(CWnd* window);
    // The anchor of the frame in screen coordinates.
    CPoint DropDownAnchor() const;
    // The parent bar redraws the button.
    void Redraw();

    CKTDropDownToolBar* GetDropDownToolBar() const { return m_pToolBar; }
    CKTDropDownFrame* GetFrame() const { return m_pFrame; }
    const CString& GetName() const { return m_strName; }
    int GetCurrentImage() const { return m_iCurrentImage; }
    const CString& GetCurrentText() const { return m_strCurrentText; }
    // The button whose drop-down delay is running, or null.
    static CKTDropDownToolbarButton* WaitingButton();
    // Every button that offers the toolbar forgets it (the toolbar is going).
    static void ForgetToolBar(const CKTDropDownToolBar* toolbar);

    // ---- button overrides ----
    void SerializeButton(CArchive& archive) override;
    // As a menu: one item per command of the drop-down toolbar (its text,
    // or the command's short name) and a separator for each separator.
    HMENU CreateMenu() const override;
    void CopyFrom(const CKTToolbarButton& other) override;
    // The look, appearance and copy-image items stay greyed: the button
    // shows its current command's image.
    BOOL OnCustomizeMenu(CMenu* menu) override;
    BOOL OnClick(CWnd* window, BOOL delayed = TRUE) override;
    BOOL OnClickUp() override;
    void OnCancelMode() override;
    BOOL IsDroppedDown() const override { return m_pFrame != nullptr; }
    void OnAttachToParent(CWnd* parent) override;
    SIZE CalcSize(CDC* dc, const CSize& defaultSize, BOOL horizontal) override;
    void Paint(CDC* dc, const CRect& rect, CKTToolBarImages* images, BOOL horizontal = TRUE, BOOL customizing = FALSE,
               BOOL highlighted = FALSE, BOOL drawBorder = TRUE, BOOL grayDisabledButtons = TRUE) override;
    int PaintInList(CDC* dc, const CRect& rect, BOOL selected) override;
    CString GetDisplayText() const override;

private:
    friend class CKTDropDownFrame;
    static void CALLBACK OnDelayTimer(HWND window, UINT message, UINT_PTR id, DWORD time);
    void StopTimer();
    int TriangleUnit() const;
    // The images the current command draws from (null without any).
    CKTToolBarImages* CurrentImages() const;
    // The frame went away (told by the frame while it is destroyed).
    void OnFrameClosing();

    CKTDropDownToolBar* m_pToolBar = nullptr;  // not owned
    CString m_strName;
    CKTDropDownFrame* m_pFrame = nullptr;  // deletes itself
    UINT_PTR m_uiTimer = 0;
    HWND m_hwndTimer = nullptr;  // the window the timer runs on
    int m_iCurrentImage = 0;
    CString m_strCurrentText;
    BOOL m_bDelayedClick = FALSE;  // the press came with the delay flag
    BOOL m_bCurrentUserImage = FALSE;
    BOOL m_bSwallowRelease = FALSE;  // the release the closing frame sends runs nothing
};
