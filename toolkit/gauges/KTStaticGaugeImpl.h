// The base of indicators without a scale to drag (the frame, the colour,
// text and image indicators, the switch): a fill (the visual object's) and
// outline pair with colour themes, an opacity, the draw passes it draws in,
// a click for interactive indicators, and two animations of its one data
// object that the derived indicators show: flashing (m_bFlashOn toggles on
// the periodic timer) and scrolling (m_dblScrollOffset runs over the part
// of the content that does not fit, once or back and forth).
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/gauges/KTGaugeColorThemes.h"
#include "toolkit/gauges/KTGaugeColors.h"
#include "toolkit/gauges/KTGaugeImpl.h"

class CKTStaticGaugeImpl : public CKTGaugeImpl {
    DECLARE_DYNAMIC(CKTStaticGaugeImpl)
    // The description's collector and constructor read and set the stored values.
    friend class CKTVisualCollector;
    friend class CKTVisualConstructor;

public:
    enum AnimationState { kIdle = 0, kFlashing = 1, kScrolling = 2 };
    enum ScrollFlags : DWORD { kScrollLoop = 0x1, kScrollPauseOnHover = 0x2 };

    CKTStaticGaugeImpl();

    // ---- overrides ----
    BOOL SelectColorTheme(int index, BOOL redraw = FALSE) override;
    int AddColorTheme(int baseTheme) override;
    BOOL RemoveColorTheme(int index) override;
    void UpdateColorTheme() override;
    void SetColorThemeCount(int count) override;
    int GetColorThemesCount() const override { return m_themes.GetCount(); }
    void CopyFrom(const CKTBaseVisualObject& source) override;
    BOOL OnMouseDown(int button, const CKTPoint& point) override;
    void OnMouseUp(int button, const CKTPoint& point) override;
    void OnMouseMove(const CKTPoint& point) override;
    void OnMouseLeave() override;
    BOOL SetCursorForHit(const CKTPoint& point) override;
    void OnCancelMode() override;
    void OnAnimationValueChanged(CKTVisualDataObject* data) override;
    void OnAnimationFinished(CKTVisualDataObject* data) override;

    // ---- added ----
    // A NaN opacity is refused.
    virtual void SetOpacity(double opacity, BOOL redraw = FALSE);
    // The size of the content scrolling moves through; (0, 0) here.
    virtual CKTSize GetContentSize(CKTGraphicsManager*) { return CKTSize(); }

    double GetOpacity() const { return m_dblOpacity; }
    void SetOutlineBrush(const CKTBrush& brush);
    const CKTBrush& GetOutlineBrush() const { return m_brOutline; }
    void SetDrawFlags(DWORD flags, BOOL redraw = FALSE);
    DWORD GetDrawFlags() const { return m_dwDrawFlags; }
    void StartFlashing(int periodMs, int count);
    void StopFlashing();
    // FALSE when a scroll runs, the owner is no visual control, or the content fits.
    BOOL StartScrolling(double seconds, double delaySeconds, BOOL horizontal, DWORD flags, int transition = 1,
                        const double* parameters = nullptr);
    void StopScrolling(BOOL resetOffset);
    int GetAnimationState() const { return m_nAnimationState; }
    BOOL IsFlashOn() const { return m_bFlashOn; }
    BOOL IsPressed() const { return m_bPressed; }
    double GetScrollOffset() const { return m_dblScrollOffset; }
    BOOL IsScrollPaused() const { return m_bScrollPaused; }
    CKTGaugeColors GetColors() const;
    void SetColors(const CKTGaugeColors& colors);

protected:
    // Whether a draw pass is one this indicator draws in.
    BOOL DrawsInPass(DWORD flags) const { return (flags & m_dwDrawFlags) != 0; }
    BOOL RestartScrolling();
    void PostScrollFinished();

    int m_nAnimationState = kIdle;
    int m_nFlashTime = 0;
    int m_nFlashCount = 0;
    BOOL m_bFlashOn = FALSE;
    BOOL m_bPressed = FALSE;
    double m_dblOpacity = 1.0;
    CKTBrush m_brOutline;
    BOOL m_bScrollHorizontal = TRUE;
    DWORD m_dwScrollFlags = 0;
    double m_dblScrollOffset = 0.0;
    double m_dblScrollTime = 0.0;
    double m_dblScrollDelay = 0.0;
    BOOL m_bScrollRepeat = FALSE;
    BOOL m_bScrollStopped = FALSE;
    BOOL m_bScrollPaused = FALSE;
    int m_nScrollAnimationType = 1;
    double m_ScrollAnimationParams[4] = {0.3, 0.7, 0.0, 0.0};
    DWORD m_dwDrawFlags = 1;
    CKTGaugeColorThemes<CKTGaugeColors> m_themes;
};
