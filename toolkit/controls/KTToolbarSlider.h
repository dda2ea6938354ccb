// A toolbar button that hosts a slider: a command, a length, a range and
// a position. Every button of the same command shows the same position;
// moving one moves the others and sends the command to the frame, which
// reads the position. Archived with its toolbar's buttons.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/controls/KTToolbarSliderCtrl.h"
#include "toolkit/toolbars/KTToolbarButton.h"

class CKTToolbarSlider : public CKTToolbarButton {
    DECLARE_SERIAL(CKTToolbarSlider)

public:
    static constexpr int kDefaultWidth = 150;
    static constexpr int kDefaultHeight = 27;
    static constexpr int kDefaultMin = 0;
    static constexpr int kDefaultMax = 100;
    // WS_CHILD | WS_VISIBLE | TBS_NOTICKS
    static constexpr DWORD kControlStyle = 0x50000010;

    CKTToolbarSlider();
    // A width of 0 is 150 pixels scaled for the DPI.
    CKTToolbarSlider(UINT command, int image, DWORD style = 0, int width = 0);
    ~CKTToolbarSlider() override;

    // The base button's data, then width, control style, range, position,
    // zoom buttons (shown, interval, step), fill (flag, colour), reverse
    // flags and the click-positions-thumb flag, each a 32-bit integer.
    void SerializeButton(CArchive& archive) override;
    void CopyFrom(const CKTToolbarButton& other) override;
    void Paint(CDC* dc, const CRect& rect, CKTToolBarImages* images, BOOL horizontal = TRUE, BOOL customizing = FALSE,
               BOOL highlighted = FALSE, BOOL drawBorder = TRUE, BOOL grayDisabledButtons = TRUE) override;
    SIZE CalcSize(CDC* dc, const CSize& defaultSize, BOOL horizontal) override;
    void OnAttachToParent(CWnd* parent) override;
    void OnMove() override;
    void OnSize(int width) override;
    HWND GetHwnd() const override;
    int PaintInList(CDC* dc, const CRect& rect, BOOL selected) override;
    void Show(BOOL show) override;
    void SetStyle(UINT style) override;
    BOOL OnUpdateToolTip(CWnd* bar, int index, CToolTipCtrl* tooltip, LPCSTR text) override;
    BOOL FillAccData(CWnd* window, CKTAccessibilityData& data) const override;
    BOOL OnDpiChanged(int previousDpi, int newDpi) override;
    BOOL IsHorizontal() const { return m_bHorz; }

    // Stored here and in every other slider button of the command.
    void SetRange(int minimum, int maximum);
    // With notify and a window the control's owner gets the command.
    void SetPos(int position, BOOL notify = TRUE);
    int GetPos() const { return m_nValue; }
    int GetRangeMin() const { return m_nMin; }
    int GetRangeMax() const { return m_nMax; }
    int GetWidth() const { return m_iWidth; }
    int GetHeight() const { return m_nHeight; }
    DWORD GetControlStyle() const { return m_dwStyle; }
    CKTToolbarSliderCtrl& GetSlider() { return m_wndSlider; }

private:
    // Stores the position and sets it on the control, without spreading.
    void TakePos(int position);
    void TakeRange(int minimum, int maximum);
    int ScaledForParent(int value) const;

    CKTToolbarSliderCtrl m_wndSlider;
    int m_iWidth = 0;
    DWORD m_dwStyle = kControlStyle;
    int m_nMin = kDefaultMin;
    int m_nMax = kDefaultMax;
    int m_nValue = 0;
    int m_nHeight = 0;
};
