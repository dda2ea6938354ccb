// The minus or plus button at an end of a ribbon slider's channel. The
// slider owns it; with a tooltip text it is an element of its own (hit
// tested and drawn by itself), and it hands its mouse input to the slider.
#pragma once

#include "toolkit/ribbon/KTRibbonButton.h"

class CKTRibbonSlider;

class CKTRibbonSliderZoomButton : public CKTRibbonButton {
    DECLARE_DYNCREATE(CKTRibbonSliderZoomButton)
public:
    CKTRibbonSliderZoomButton() = default;

    void Bind(CKTRibbonSlider* slider, BOOL minus)
    {
        m_pSlider = slider;
        m_bMinus = minus;
    }
    CKTRibbonSlider* GetSlider() const { return m_pSlider; }
    BOOL IsMinus() const { return m_bMinus; }

    void OnDraw(CDC* dc) override;
    BOOL QueryAutoRepeat(int& delay) override;
    BOOL OnAutoRepeat() override;
    void OnLButtonDown(CPoint point) override;
    void OnLButtonUp(CPoint point) override;
    void OnMouseMove(CPoint point) override;

private:
    CKTRibbonSlider* m_pSlider = nullptr;  // not owned
    BOOL m_bMinus = FALSE;
};
