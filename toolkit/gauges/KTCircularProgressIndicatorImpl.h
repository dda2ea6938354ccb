// Progress as a ring round a disc: a bar that grows from a start angle
// (solid, dots, radial lines, segments, a gradient ring or animated dots),
// the percentage in the centre with an optional label, and a caption under
// it; in marquee mode an endless rotation instead of a value. Built on the
// circular gauge: scale 0 (0..100) as a closed circle from the top, one
// level bar holding the progress, and two embedded text indicators.
//
// The texts are hidden when the indicator is small or when the square left
// for them inside the bar has no positive side. Stopping the marquee stops
// both of its mechanisms (the periodic timer of styles 0-4 and every dot
// of style 5) whatever the style now is; a style change while it runs
// restarts it with the new style's mechanism.
// Thread contract: user-interface thread only.
#pragma once

#include <memory>
#include <vector>

#include "platform/mfc/Array.h"
#include "toolkit/gauges/KTCircularGaugeImpl.h"
#include "toolkit/gauges/KTCircularProgressIndicatorColors.h"
#include "toolkit/gauges/KTCircularProgressIndicatorOptions.h"
#include "toolkit/gauges/KTCircularProgressMarqueeObject.h"

class CKTTextGaugeImpl;

// Gives the marquee a window to repaint at once on every tick.
class IKTCircularProgressHost {
public:
    virtual ~IKTCircularProgressHost() = default;
    virtual HWND GetHostWindow() const = 0;
    virtual CRect GetHostRect() const = 0;
};

class CKTCircularProgressIndicatorImpl : public CKTCircularGaugeImpl {
    DECLARE_DYNCREATE(CKTCircularProgressIndicatorImpl)
    // The description's collector and constructor read and set the stored values.
    friend class CKTVisualCollector;
    friend class CKTVisualConstructor;

public:
    using Options = CKTCircularProgressIndicatorOptions;
    using Colors = CKTCircularProgressIndicatorColors;
    static constexpr double kSmallSide = 24.0;

    CKTCircularProgressIndicatorImpl();
    ~CKTCircularProgressIndicatorImpl() override;

    // ---- overrides ----
    HRESULT get_accValue(VARIANT child, BSTR* value) override;
    HRESULT get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT get_accState(VARIANT child, VARIANT* state) override;
    void SetRect(const CKTRect& rect, BOOL redraw = FALSE) override;
    BOOL SelectColorTheme(int index, BOOL redraw = FALSE) override;
    int AddColorTheme(int baseTheme) override;
    BOOL RemoveColorTheme(int index) override;
    void UpdateColorTheme() override;
    void SetColorThemeCount(int count) override;
    int GetColorThemesCount() const override { return m_states.GetCount(); }
    void OnDraw(CKTGraphicsManager* gm, const CKTRect& clip, DWORD flags) override;
    CKTSize GetMinSize() const override { return CKTSize(10, 10); }
    void CopyFrom(const CKTBaseVisualObject& source) override;
    BOOL OnMouseDown(int button, const CKTPoint& point) override;
    void OnMouseUp(int button, const CKTPoint& point) override;
    void OnCancelMode() override;
    BOOL OnKeyboardDown(UINT key, UINT repeat, UINT flags) override;
    // A running marquee stops.
    void OnStopAnimations() override;
    // Colours that follow the look are made again from it, unless a visual
    // state of its own is current.
    void OnChangeVisualManager() override;
    void OnAnimationValueChanged(CKTVisualDataObject* data) override;
    void OnAnimationFinished(CKTVisualDataObject* data) override;
    BOOL RecalcLayout(CKTGraphicsManager* gm) override;
    CString GetClassDisplayName() const override { return "CircularProgressGauge"; }

    // ---- options, colours, value ----
    void SetOptions(const Options& options);
    const Options& GetOptions() const { return m_Options; }
    void SetCaption(LPCSTR text);
    const CString& GetCaption() const { return m_strCaption; }
    void SetColorTheme(int theme);
    void ApplyColors(const Colors& colors);
    const Colors& GetProgressColors() const { return m_Colors; }
    // Ignored in marquee mode (0); else the previous value.
    double SetProgressValue(double value, UINT animationTime = 0);
    double GetProgressValue() const;
    void GetRange(double& start, double& finish) const;
    // Scale 0's range, always a closed circle from the top.
    void SetRange(double start, double finish, int scale = 0) override;
    double SetStep(double step);
    double GetStep(BOOL automatic) const;
    virtual CString FormatValue(double value) const;

    // ---- marquee ----
    void StartMarquee(double speed = 0.0) { SetMarqueeRunning(TRUE, speed); }
    void StopMarquee() { SetMarqueeRunning(FALSE, 0.0); }
    void SetMarqueeRunning(BOOL run, double speed);
    BOOL IsMarqueeRunning() const { return m_bMarqueeRunning; }
    double GetMarqueePos() const { return m_dblMarqueePos; }
    void RestartMarqueeObjects();
    int GetMarqueeObjectCount() const { return static_cast<int>(m_arMarqueeObjects.size()); }
    const CKTCircularProgressMarqueeObject* GetMarqueeObject(int index) const;
    // From the dots of style 5.
    void OnMarqueeStep();
    void OnMarqueeObjectFinished();
    void SetHost(IKTCircularProgressHost* host) { m_pHost = host; }

    // ---- layout ----
    void UpdateBarWidth(const CKTRect& rect);
    double GetBarWidth() const;
    BOOL IsSmall() const { return m_bIsSmall; }
    BOOL IsPressed() const { return m_bPressed; }
    CKTTextGaugeImpl* GetValueText() const { return m_pValueText; }
    CKTTextGaugeImpl* GetCaptionText() const { return m_pCaptionText; }
    // Places the value text and the caption in the square inside the bar.
    void LayoutTexts();

    // ---- drawing ----
    // The gauge base's level bar slots. Only the value-part call draws: the
    // ring in its style, for the value or the marquee (DrawLevelBar).
    void DrawLevelBarGeometry(CKTGraphicsManager* gm, const CKTGeometry& geometry, const CKTBrush& fill,
                              const CKTBrush& outline, double lineWidth, BOOL valuePart) override;
    // Builds nothing and succeeds, except in marquee mode with the solid or
    // gradient ring: the whole ring (the value part's clip, the gradient's fill).
    BOOL CreateLevelBarGeometry(const CKTPoint& centre, double radius, BOOL valuePart, CKTComplexGeometry& geometry,
                                double width, double offset, int scale, double value) override;
    // Rebuilds the whole rings where CreateLevelBarGeometry builds them.
    void RebuildLevelBarGeometries() override;
    // The ring in its style; geometry is the level bar's (the whole ring in
    // marquee mode with the solid or gradient ring, else empty).
    virtual void DrawLevelBar(CKTGraphicsManager* gm, const CKTGeometry& geometry);

protected:
    void StopMarqueeMechanisms();
    void StartMarqueeMechanism(double speed);
    BOOL HasFocusRing() const;
    // Marquee mode with the solid or gradient ring: the level bar is a whole ring.
    BOOL HasWholeRingGeometry() const;
    // The ring's centre, radius (the middle of the bar) and width b, the
    // object rectangle shrunk by b / 2; FALSE when there is no bar.
    BOOL GetRingLayout(CKTPoint& centre, double& r, double& b) const;
    BOOL InsideDisc(const CKTPoint& point) const;
    void UpdateValueText();
    void ApplyLabel();
    // Ring geometry helpers (the drawing source).
    double DoneFraction() const;
    double SweepRadians() const;
    double StartRadians() const;
    CKTPoint OnRing(const CKTPoint& centre, double radius, double angle) const;
    void DrawArcStyle(CKTGraphicsManager* gm, const CKTPoint& centre, double r, double b, double f, BOOL empty);
    void DrawGradientStyle(CKTGraphicsManager* gm, const CKTGeometry& geometry, const CKTPoint& centre, double r,
                           double b, double f);
    void DrawSegmentStyles(CKTGraphicsManager* gm, const CKTPoint& centre, double r, double b, double f, BOOL empty);
    void AddRingSector(CKTComplexGeometry& path, const CKTPoint& centre, double inner, double outer, double from,
                       double to, BOOL clockwise, BOOL largeArc) const;
    // A whole ring to fill: the outer circle, then the inner one the other
    // way round (the hole); its outline is the two circles alone.
    static void AddFullRing(CKTComplexGeometry& path, const CKTPoint& centre, double inner, double outer);
    // Fills a ring part and outlines it; a whole ring's outline has no seam.
    void FillRingPart(CKTGraphicsManager* gm, const CKTComplexGeometry& path, BOOL whole, const CKTPoint& centre,
                      double inner, double outer, const CKTBrush& fill, const CKTBrush& outline) const;

    CString m_strCaption;
    BOOL m_bClosingRange = FALSE;
    double m_dblMarqueePos = 0.0;
    BOOL m_bMarqueeRunning = FALSE;
    double m_dblMarqueeSpeed = 0.0;
    Options m_Options;
    Colors m_Colors;
    BOOL m_bPressed = FALSE;
    CKTBrush m_brFocus;
    CKTBrush m_brPressed;
    BOOL m_bIsSmall = FALSE;
    double m_dblStep = 0.0;
    IKTCircularProgressHost* m_pHost = nullptr;  // not owned
    std::vector<std::unique_ptr<CKTCircularProgressMarqueeObject>> m_arMarqueeObjects;
    double m_dblMarqueePeriod = 0.0;
    int m_nMarqueeFinished = 0;
    CKTGaugeColorThemes<Colors> m_states;
    CKTTextGaugeImpl* m_pValueText = nullptr;    // a sub-gauge, owned through the list
    CKTTextGaugeImpl* m_pCaptionText = nullptr;  // a sub-gauge, owned through the list
};
