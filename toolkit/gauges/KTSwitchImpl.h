// An on/off switch drawn as a visual object: a track in one of six shapes
// with a thumb that slides to the "on" end (right, or bottom when the
// switch is higher than wide) and, optionally, the state's label beside it.
// A click or a key toggles it; the thumb slides over the animation time on
// the smooth-stop transition and the click reaches the owner when the
// slide ends (at once when nothing slides). The colours come from the look
// or are the built-in ones, with one colour set per visual state of the
// static gauge. The label fades in during a slide on a copy of its brush,
// so the brush itself keeps its opacity.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/core/KTImage.h"
#include "toolkit/core/KTStrokeStyle.h"
#include "toolkit/core/KTTextFormat.h"
#include "toolkit/gauges/KTGaugeColorThemes.h"
#include "toolkit/gauges/KTStaticGaugeImpl.h"
#include "toolkit/graphics/KTAnimationManager.h"
#include "toolkit/visual/KTSwitchColors.h"

class CKTSwitchImpl : public CKTStaticGaugeImpl, public CKTAnimationManager {
    DECLARE_DYNCREATE(CKTSwitchImpl)
    // The description's collector and constructor read and set the stored values.
    friend class CKTVisualCollector;
    friend class CKTVisualConstructor;

public:
    static constexpr int kMaxAnimationTime = 3000;
    static constexpr int kStyleCount = 6;
    static constexpr double kDisabledOpacity = 0.4;

    // Where the parts of the switch lie in its rectangle for the present
    // state and animation.
    struct Layout {
        CKTRect track;
        CKTRect thumb;
        CKTRect label;
        double margin = 0.0;
        double thumbSize = 0.0;
        BOOL vertical = FALSE;
    };

    CKTSwitchImpl();
    ~CKTSwitchImpl() override;

    // ---- accessibility ----
    HRESULT get_accValue(VARIANT child, BSTR* value) override;
    HRESULT get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT get_accState(VARIANT child, VARIANT* state) override;
    HRESULT get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT accDoDefaultAction(VARIANT child) override;

    // ---- overrides ----
    BOOL SelectColorTheme(int index, BOOL redraw = FALSE) override;
    int AddColorTheme(int baseTheme) override;
    BOOL RemoveColorTheme(int index) override;
    void UpdateColorTheme() override;
    void SetColorThemeCount(int count) override;
    int GetColorThemesCount() const override { return m_colorStates.GetCount(); }
    void OnDraw(CKTGraphicsManager* gm, const CKTRect& clip, DWORD flags) override;
    void CopyFrom(const CKTBaseVisualObject& source) override;
    BOOL OnKeyboardDown(UINT key, UINT repeat, UINT flags) override;
    void OnScaleRatioChanged(const CKTSize& oldRatio) override;
    void OnDpiChanged(UINT dpi) override;
    void OnChangeVisualManager() override;
    CKTSize GetDefaultSize() override;
    // A click: toggles an interactive, enabled switch; reported when the
    // slide ends, or at once.
    void NotifyOwner(const CKTPoint& point) override;
    CString GetClassDisplayName() const override { return "Switch"; }

    // ---- the parts, drawn in this order ----
    virtual void DrawTrack(CKTGraphicsManager* gm, const CKTRect& rect, double margin, double thumbSize);
    virtual void DrawLabel(CKTGraphicsManager* gm, const CKTRect& rect);
    virtual void DrawThumb(CKTGraphicsManager* gm, const CKTRect& rect, double radius);

    // ---- state ----
    // Animation is dropped when the state stays, or the switch is narrower
    // than 1, disabled or hidden.
    void SetState(BOOL on, BOOL redraw = TRUE, BOOL animate = FALSE);
    BOOL GetState() const { return m_isOn; }
    // Capped at 3000 ms; 0 switches at once.
    void SetAnimationTime(int milliseconds);
    int GetAnimationTime() const { return m_animationTime; }
    // How far the thumb still is from its end: 1 at the start of a slide, 0 at rest.
    double GetSlide() const { return IsAnimationRunning() ? GetAnimationValue() : 0.0; }
    // Without a manager, an unstretched track picture is measured through its own.
    Layout GetLayout(CKTGraphicsManager* gm = nullptr) const;

    // ---- looks ----
    // A set made from the look (highlight style off), or the built-in one.
    static CKTSwitchColors MakeColors(BOOL fromLook);
    void SetSwitchColors(const CKTSwitchColors& colors, BOOL redraw = FALSE);
    const CKTSwitchColors& GetSwitchColors() const { return m_switchColors; }
    // Outside 0..5 the style is kept.
    void SetStyle(int style, BOOL redraw = FALSE);
    int GetStyle() const { return m_styleKind; }
    void SetDrawLabels(BOOL on, BOOL redraw = FALSE);
    BOOL IsDrawLabels() const { return m_drawLabels; }
    void SetDrawFocus(BOOL on, BOOL redraw = FALSE);
    BOOL IsDrawFocus() const { return m_drawFocus; }
    void SetLabels(LPCSTR off, LPCSTR on, BOOL redraw = FALSE);
    const CString& GetLabelOn() const { return m_labelOn; }
    const CString& GetLabelOff() const { return m_labelOff; }
    void SetTextFormat(const CKTTextFormat& format, BOOL redraw = FALSE);
    const CKTTextFormat& GetTextFormat() const { return m_textFormat; }
    // Track pictures for either state, drawn instead of the shapes.
    void SetTrackImages(const CKTImage& off, const CKTImage& on, BOOL redraw = FALSE);
    void SetThumbImage(const CKTImage& image, BOOL redraw = FALSE);
    void SetStretchImages(BOOL on, BOOL redraw = FALSE);
    BOOL IsStretchImages() const { return m_stretchImages; }
    void SetHideThumb(BOOL whenOff, BOOL whenOn, BOOL redraw = FALSE);
    // The colour set of a state (FALSE outside the list).
    BOOL GetStateColors(int state, CKTSwitchColors& colors) const;

protected:
    // The animation manager's callbacks: every step redraws, the end
    // redraws and reports the held click.
    void OnAnimationValueChanged(double previous, double current) override;
    void OnAnimationFinished() override;
    using CKTStaticGaugeImpl::OnAnimationFinished;
    using CKTStaticGaugeImpl::OnAnimationValueChanged;

    BOOL IsActive() const { return m_bIsInteractive && m_bIsEnabled; }
    // The state inverted, slid when possible; the click is held until the
    // slide ends, else reported now.
    void Toggle(const CKTPoint& click);
    void ReportClick(const CKTPoint& click);
    // The rectangle the switch draws in (shrunk for the focus, fitted to an
    // unstretched track picture).
    CKTRect DrawingRect(CKTGraphicsManager* gm) const;
    Layout LayoutIn(const CKTRect& rect) const;
    const CKTImage& TrackImage() const { return m_isOn ? m_onImage : m_offImage; }
    // An image at its size centred in the rectangle, or stretched over it.
    void DrawPicture(CKTGraphicsManager* gm, const CKTImage& image, const CKTRect& rect, double opacity) const;
    double PartOpacity() const { return m_bIsEnabled ? 1.0 : kDisabledOpacity; }
    BOOL HostHasFocus() const;
    void ScaleTextFormat(double factor);

    CKTSwitchColors m_switchColors;
    BOOL m_isOn = FALSE;
    int m_styleKind = 0;
    BOOL m_drawLabels = FALSE;
    BOOL m_drawFocus = FALSE;
    CString m_labelOn;
    CString m_labelOff;
    CKTTextFormat m_textFormat;
    CKTStrokeStyle m_focusStroke;
    BOOL m_stretchImages = TRUE;
    CKTImage m_onImage;
    CKTImage m_offImage;
    BOOL m_hideThumbOn = FALSE;
    BOOL m_hideThumbOff = FALSE;
    CKTImage m_thumbImage;
    int m_animationTime = 200;
    // The click to report when the slide ends.
    struct PendingNotify {
        CKTPoint point{-1.0, -1.0};
        BOOL pending = FALSE;
    };
    PendingNotify m_pendingNotify;
    CKTGaugeColorThemes<CKTSwitchColors> m_colorStates;
};
