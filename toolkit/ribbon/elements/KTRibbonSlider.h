// A ribbon slider: an integer in a range picked by dragging a thumb along a
// channel, clicking the channel, keys, or the minus and plus zoom buttons at
// the channel's ends. A text may stand before the channel and an extra text
// after it. Every change the user makes is sent to the frame as the
// slider's command; copies with the same command id move together.
#pragma once

#include "toolkit/ribbon/KTBaseRibbonElement.h"
#include "toolkit/ribbon/elements/KTRibbonSliderZoomButton.h"

class CKTRibbonSlider : public CKTBaseRibbonElement {
    DECLARE_DYNCREATE(CKTRibbonSlider)
public:
    // The automatic colour: the look's own fill.
    static constexpr COLORREF kAutoColor = 0xFF000000;
    // The style bit of a vertical slider.
    static constexpr DWORD kVerticalStyle = 2;
    // Parts under a point.
    enum Part { kNoPart = -1, kThumbPart = 0, kChannelPart = 1, kPlusPart = 2, kMinusPart = 3 };

    CKTRibbonSlider();
    CKTRibbonSlider(UINT id, int width = 100, DWORD style = 0, int simplifiedStyle = 1,
                    BOOL hiddenInNormalMode = FALSE);

    // ---- value ----
    // Stores both; nothing else is recomputed.
    void SetRange(int minimum, int maximum)
    {
        m_nMin = minimum;
        m_nMax = maximum;
    }
    // Clamped to the range; the copies with the same id follow. Code's
    // changes are not sent as commands.
    void SetPos(int position, BOOL redraw = TRUE);
    int GetPos() const { return m_nPos; }
    int GetRangeMin() const { return m_nMin; }
    int GetRangeMax() const { return m_nMax; }
    int GetPageSize() const { return m_nPageSize; }
    // The value under a client point (not clamped); the position itself for a channel of no size.
    int GetValueFromPoint(CPoint point) const;
    virtual void OnPosChanged(int) {}

    // ---- options ----
    // The tooltips go to the plus (zoom in) and minus (zoom out) buttons when shown.
    void SetZoomButtons(BOOL show, LPCSTR zoomInTip = nullptr, LPCSTR zoomOutTip = nullptr);
    BOOL HasZoomButtons() const { return m_bZoomButtons; }
    // With fixed, the text also becomes the template whose width the room keeps.
    void SetExtraText(LPCSTR text, BOOL fixed = FALSE);
    const CString& GetExtraText() const { return m_strExtraText; }
    void SetProgressColor(BOOL on, COLORREF color = kAutoColor) { m_clrOwn = on ? color : COLORREF(-1); }
    void SetWidthUnscaled(BOOL on) { m_bWidthUnscaled = on; }

    // ---- what the looks read ----
    COLORREF GetColor() const { return m_clrOwn; }
    BOOL IsVertical() const;
    BOOL IsFullHeight() const override { return IsVertical(); }
    // The channel's drawn bar from its start to the thumb centre; empty without a progress colour.
    virtual CRect GetFilledChannelRect() const;
    // The channel's drawn bar: 2 (4 with a progress colour) scaled pixels across.
    CRect GetChannelDrawRect() const;
    // Where the thumb points: marks below (right of) the channel unless a
    // themed slider control drawing through the slider says otherwise.
    BOOL HasTicksOnLeftTop() const { return m_bTicksLeftTop; }
    BOOL HasTicksOnRightBottom() const { return m_bTicksRightBottom; }
    BOOL IsStatusBarStyle() const { return m_bOnStatusBar; }
    BOOL UsesLookColors() const { return m_bLookColors; }

    // ---- geometry ----
    const CRect& GetChannelRect() const { return m_rectChannel; }
    const CRect& GetThumbRect() const { return m_rectThumb; }
    const CRect& GetMinusRect() const { return m_rectMinus; }
    const CRect& GetPlusRect() const { return m_rectPlus; }
    const CRect& GetLabelRect() const { return m_rectLabel; }
    const CRect& GetExtraLabelRect() const { return m_rectExtraLabel; }
    int HitTestPart(CPoint point) const;
    int GetHotPart() const { return m_nHotPart; }
    int GetPressedPart() const { return m_nPressedPart; }
    CKTRibbonSliderZoomButton& GetZoomButton(BOOL minus) { return minus ? m_btnMinus : m_btnPlus; }
    // Places the thumb for the position.
    void UpdateThumbRect();

    // ---- element operations ----
    CSize GetRegularSize(CDC* dc) override;
    // Cuts the labels, zoom buttons and channel from the rectangle.
    void UpdateAfterLayout(CDC* dc) override;
    CKTBaseRibbonElement* HitTest(CPoint point) override;
    BOOL QueryAutoRepeat(int& delay) override;
    BOOL OnAutoRepeat() override;
    void CopyFrom(const CKTBaseRibbonElement& other) override;
    void OnDraw(CDC* dc) override;
    void OnFontChanged() override;
    void OnLButtonDown(CPoint point) override;
    void OnLButtonUp(CPoint point) override;
    void OnMouseMove(CPoint point) override;
    BOOL OnProcessKey(UINT key) override;
    void SetParentWnd(CWnd* window) override;
    void FillAccessibilityData(CWnd* host, CKTAccessibilityData& data) override;
    // The slider in a command list: the text, then a small slider in the last strip.
    void OnDrawOnList(CDC* dc, const CString& text, int textOffset, CRect rect);
    // 0 the plus, 1 the minus button.
    virtual void DrawZoomButton(CDC* dc, int which);

    int m_nMin = 0, m_nMax = 100, m_nPos = 0;
    int m_nPageSize = 10;
    BOOL m_bZoomButtons = FALSE;
    int m_nWidth = 100;
    DWORD m_dwSliderStyle = 0;
    COLORREF m_clrOwn = COLORREF(-1);  // the progress colour; -1 none
    BOOL m_bWidthUnscaled = FALSE;
    BOOL m_bLookColors = TRUE;
    CString m_strExtraText, m_strTemplateText;
    int m_nExtraWidth = 0;  // 0 follows the text, -1 measure the template, else the room in pixels
    BOOL m_bTicksLeftTop = FALSE, m_bTicksRightBottom = TRUE;

private:
    void InitButtons();
    // The width (cx) and height of label 0 (the text) or 1 (the extra text); 0 x 0 when not shown.
    CSize MeasureLabel(CDC* dc, int which);
    // Clamps the value; when it differs from the position it is set, redrawn
    // and sent as the command. TRUE when it changed.
    BOOL ChangeByUser(int value);
    void NotifyCommand();
    BOOL IsMenuCopy() const { return IsOnPopup(); }
    int ThumbLength() const;

    CRect m_rectMinus, m_rectPlus, m_rectChannel, m_rectThumb, m_rectLabel, m_rectExtraLabel;
    CSize m_szLabels[2] = {CSize(0, 0), CSize(0, 0)};
    int m_nHotPart = kNoPart, m_nPressedPart = kNoPart;
    CKTRibbonSliderZoomButton m_btnMinus, m_btnPlus;
    BOOL m_bSynchronizing = FALSE;
};
