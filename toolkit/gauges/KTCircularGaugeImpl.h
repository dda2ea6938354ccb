// The dial gauge: circular scales laid out as arcs around one centre,
// needles and markers, coloured ranges and level bars as ring sectors, a
// central cap, a frame (a circle, or the fan the scales sweep), labels and
// other gauges hosted inside the dial (sub-gauges, placed around the cap).
// Angles are degrees counter-clockwise from 3 o'clock with y down.
//
// Drawing is split into a static layer (frame, face, ranges, scales, level
// bar rings, the sub-gauges' static layers), cached as an image, and a
// dynamic layer (level bar values, pointers, cap) drawn on every paint; a
// value change keeps the cache. A scale's tick walk is bounded
// (kMaxTicks); a scale of zero extent maps every value to its start angle.
// Thread contract: user-interface thread only.
#pragma once

#include "platform/mfc/Array.h"
#include "toolkit/core/KTComplexGeometry.h"
#include "toolkit/core/KTImage.h"
#include "toolkit/core/KTPointsArray.h"
#include "toolkit/core/KTTextFormat.h"
#include "toolkit/gauges/KTCircularGaugeColors.h"
#include "toolkit/gauges/KTCircularGaugePointer.h"
#include "toolkit/gauges/KTCircularGaugeScale.h"
#include "toolkit/gauges/KTGaugeImpl.h"

class CKTCircularGaugeImpl : public CKTGaugeImpl {
    DECLARE_DYNCREATE(CKTCircularGaugeImpl)
    // The description's collector and constructor read and set the stored values.
    friend class CKTVisualCollector;
    friend class CKTVisualConstructor;

public:
    // A scale with more steps than this draws no ticks and no labels.
    static constexpr double kMaxTicks = 10000.0;
    // Sub-gauge positions around the cap.
    enum SubGaugePosition { kSubCentre = 0, kSubTop = 1, kSubBottom = 2, kSubLeft = 3, kSubRight = 4 };

    CKTCircularGaugeImpl();
    ~CKTCircularGaugeImpl() override;

    // ---- accessibility: a dial whose children are the sub-gauges ----
    HRESULT get_accChildCount(long* count) override;
    HRESULT get_accChild(VARIANT child, IDispatch** object) override;
    HRESULT get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT accHitTest(long left, long top, VARIANT* child) override;

    // ---- overrides ----
    CWnd* SetOwnerWnd(CWnd* wnd, BOOL redraw = FALSE) override;
    void SetRect(const CKTRect& rect, BOOL redraw = FALSE) override;
    BOOL SetValue(double value, int index = 0, UINT animationTime = 0, BOOL redraw = FALSE) override;
    void SetDirty(BOOL dirty = TRUE, BOOL redraw = FALSE) override;
    BOOL SelectColorTheme(int index, BOOL redraw = FALSE) override;
    int AddColorTheme(int baseTheme) override;
    BOOL RemoveColorTheme(int index) override;
    void UpdateColorTheme() override;
    void SetColorThemeCount(int count) override;
    void OnDraw(CKTGraphicsManager* gm, const CKTRect& clip, DWORD flags) override;
    CKTSize GetMinSize() const override { return CKTSize(150, 150); }
    void CopyFrom(const CKTBaseVisualObject& source) override;
    BOOL OnMouseDown(int button, const CKTPoint& point) override;
    void OnMouseUp(int button, const CKTPoint& point) override;
    void OnMouseMove(const CKTPoint& point) override;
    BOOL SetCursorForHit(const CKTPoint& point) override;
    void OnCancelMode() override;
    void OnScaleRatioChanged(const CKTSize& oldRatio) override;
    void SetScrollOffset(const CKTPoint& offset) override;
    void OnChangeVisualManager() override;
    void OnDpiChanged(UINT dpi) override;
    void OnSettingChange(UINT flags, LPCTSTR section) override;
    void SetRange(double start, double finish, int scale = 0) override;
    CKTSize GetDefaultSize() override;
    BOOL RecalcLayout(CKTGraphicsManager* gm) override;
    int GetColorThemesCount() const override { return static_cast<int>(m_arColorThemes.GetSize()); }
    BOOL ValueFromPoint(const CKTPoint& point, double& value, int scale, BOOL checkInside) override;
    int HitTestPointer(const CKTPoint& point, int scale, BOOL& onPointer) override;
    int HitTestScale(const CKTPoint& point) override;
    BOOL IsValueChangeAllowed(double value, int scale) override;
    CString GetClassDisplayName() const override { return "CircularGauge"; }

    // ---- configuration ----
    int AddScale();
    // A copy of the pointer on the scale, at the scale's start; -1 for a bad scale.
    int AddPointer(const CKTCircularGaugePointer& pointer, int scale = 0, BOOL redraw = FALSE);
    BOOL RemovePointer(int index, BOOL redraw = FALSE);
    BOOL ModifyPointer(int index, const CKTCircularGaugePointer& pointer, BOOL redraw = FALSE);
    CKTCircularGaugeScale* GetScale(int index) const;
    CKTCircularGaugePointer* GetCircularPointer(int index) const;
    void SetScaleAngles(double start, double finish, int scale = 0);
    double GetScaleStartAngle(int scale = 0) const;
    double GetScaleFinishAngle(int scale = 0) const;
    void SetLabelsRotated(BOOL on, int scale = 0);
    void SetLabelsEquidistant(BOOL on, int scale = 0);
    BOOL AreLabelsRotated(int scale = 0) const;
    BOOL AreLabelsEquidistant(int scale = 0) const;
    BOOL IsScaleClosed(int scale = 0) const;
    BOOL IsLastTickMarkDrawn(int scale = 0) const;
    BOOL IsAnimationThroughStart(int scale = 0) const;
    void SetCapSize(double size);
    double GetCapSize() const { return ScaleForDpi(m_dblCapSize); }
    double GetStoredCapSize() const { return m_dblCapSize; }
    void SetTextFormat(const CKTTextFormat& format);
    const CKTTextFormat& GetTextFormat() const { return m_textFormat; }
    void SetShapeArea(BOOL on);
    BOOL IsShapeArea() const { return m_bShapeArea; }
    void SetLabelsOutside(BOOL on);
    void SetOuterScaleLayout(BOOL on);
    // Loads a built-in colour style (0-4) or the look's (5).
    void SetColors(int style);
    CKTCircularGaugeColors& GetColors() { return m_Colors; }
    BOOL ValueToAngle(double value, double& angle, int scale = 0) const;
    BOOL AngleToValue(double angle, double& value, int scale = 0) const;
    double GetScaleRadius() const { return m_dblScaleRadius; }

    // ---- sub-gauges ----
    // FALSE for null, this gauge, one of its hosts or a gauge hosted already.
    BOOL AddSubGauge(CKTGaugeImpl* gauge, int position, const CKTSize& size, const CKTPoint& offset = CKTPoint(),
                     BOOL autoDestroy = TRUE);
    void RemoveAllSubGauges();
    // Releases a sub-gauge from the list without deleting it.
    BOOL RemoveSubGauge(CKTGaugeImpl* gauge) override;
    int GetSubGaugesCount() const { return static_cast<int>(m_arSubGauges.GetSize()); }
    CKTGaugeImpl* GetSubGauge(int index) const;
    void LayoutSubGauge(CKTGraphicsManager* gm, CKTGaugeImpl* gauge, const CKTSize& size);

    // ---- drawing hooks ----
    virtual void DrawScale(CKTGraphicsManager* gm, int scale, const CKTPoint& centre, double radius);
    virtual void DrawPointer(CKTGraphicsManager* gm, const CKTPointsArray& points, const CKTPointsArray& shadow,
                             int index);
    virtual void DrawCap(CKTGraphicsManager* gm, const CKTRect& rect, double lineWidth);
    virtual void DrawTickMark(CKTGraphicsManager* gm, const CKTPoint& outer, const CKTPoint& inner, int style,
                              BOOL major, double value, double angle, int scale, const CKTBrush& fill,
                              const CKTBrush& outline);
    virtual void DrawLevelBarGeometry(CKTGraphicsManager* gm, const CKTGeometry& geometry, const CKTBrush& fill,
                                      const CKTBrush& outline, double lineWidth, BOOL fillOnly);
    virtual void SetClosedScale(double start, double finish, double startAngle, BOOL drawLastTickMark = TRUE,
                                BOOL animationThroughStart = TRUE, int scale = 0);
    virtual void CreatePointerPoints(double radius, CKTPointsArray& points, int index, BOOL shadow);
    virtual BOOL CreateLevelBarGeometry(const CKTPoint& centre, double radius, BOOL valuePart,
                                        CKTComplexGeometry& geometry, double width, double offset, int scale,
                                        double value);
    virtual double GetMaxLabelExtent(CKTGraphicsManager* gm, int scale);
    virtual void RebuildLevelBarGeometries();
    virtual void ResetGeometry();

    BOOL CreateRangeGeometry(const CKTPoint& centre, double radius, CKTComplexGeometry& geometry, double startValue,
                             double finishValue, double startWidth, double finishWidth, double offset, int scale);
    BOOL CreateShapeAreaGeometry(const CKTPoint& centre, double radius, CKTComplexGeometry& geometry, BOOL inner);
    double GetAverageRatio() const;
    // The gauge rectangle reduced to the centred square of its smaller side.
    CKTRect GetDialSquare() const;

protected:
    // Calls visit with every pointer, coloured range, scale and level bar.
    template <class Visit>
    void ForEachThemedPart(Visit visit);
    void CopyTextFormatScaled(double factor);
    // The sub-gauge that is tracking, if any.
    CKTGaugeImpl* GetTrackingSubGauge() const;
    void DrawStaticLayer(CKTGraphicsManager* gm, CKTRect square, const CKTPoint& topLeft, BOOL offscreen);
    void DrawDynamicLayer(CKTGraphicsManager* gm, const CKTRect& square, BOOL staticDrawn);
    void DrawFrame(CKTGraphicsManager* gm, CKTRect& square, double radius);
    CKTRect LabelRect(CKTGraphicsManager* gm, const CKTCircularGaugeScale& scale, const CString& text,
                      const CKTTextFormat& format, const CKTPoint& centre, const CKTPoint& outer,
                      const CKTPoint& inner, double angle, double labelBand);
    CKTBrush InRangeTickBrush(double value, int scale, BOOL outline, const CKTBrush& given) const;

    BOOL m_bShapeArea = FALSE;
    BOOL m_bLabelsOutside = FALSE;
    BOOL m_bOuterScaleLayout = FALSE;
    double m_dblCapSize = 15.0;
    double m_dblOuterScaleInset = 0.0;
    double m_dblScaleRadius = 0.0;
    CKTCircularGaugeColors m_Colors;
    CKTTextFormat m_textFormat;
    int m_nLabelCounter = 0;
    CKTComplexGeometry m_FrameShape;
    CKTComplexGeometry m_FrameShapeInner;
    CArray<CKTGaugeImpl*, CKTGaugeImpl*> m_arSubGauges;
    BOOL m_bValueChangeInProgress = FALSE;
    CArray<CKTCircularGaugeColors, const CKTCircularGaugeColors&> m_arColorThemes;
};
