// The straight gauge: a rectangular body with a frame, straight scales side
// by side (horizontal: values grow to the right; vertical: upward), markers
// on a scale, coloured ranges as bars or wedges beside the scale and level
// bars (plain, rounded or thermometer) filled up to a value.
//
// Values are compared on a scale after multiplying by a decimal factor
// 10^n taken from the step (n at most 15), so that step-wise values compare
// exactly; a scale whose step is 0 or not finite places nothing. The static
// layer (body, ranges, scales, level bar backgrounds) is cached as an image
// and a value change keeps it; pointers and level bar values are drawn on
// every paint.
// Thread contract: user-interface thread only.
#pragma once

#include "platform/mfc/Array.h"
#include "toolkit/core/KTComplexGeometry.h"
#include "toolkit/core/KTImage.h"
#include "toolkit/core/KTPointsArray.h"
#include "toolkit/core/KTTextFormat.h"
#include "toolkit/gauges/KTGaugeImpl.h"
#include "toolkit/gauges/KTLinearGaugeColors.h"
#include "toolkit/gauges/KTLinearGaugePointer.h"

class CKTLinearGaugeImpl : public CKTGaugeImpl {
    DECLARE_DYNCREATE(CKTLinearGaugeImpl)
    // The description's collector and constructor read and set the stored values.
    friend class CKTVisualCollector;
    friend class CKTVisualConstructor;

public:
    // Level bar shapes.
    enum LevelBarStyle { kLevelBarPlain = 0, kLevelBarRounded = 1, kLevelBarThermometer = 2 };
    // The largest exponent of the decimal factor.
    static constexpr int kMaxDecimalExponent = 15;

    CKTLinearGaugeImpl();
    ~CKTLinearGaugeImpl() override;

    // ---- overrides ----
    HRESULT get_accRole(VARIANT child, VARIANT* role) override;
    BOOL SetValue(double value, int index = 0, UINT animationTime = 0, BOOL redraw = FALSE) override;
    void SetDirty(BOOL dirty = TRUE, BOOL redraw = FALSE) override;
    BOOL SelectColorTheme(int index, BOOL redraw = FALSE) override;
    int AddColorTheme(int baseTheme) override;
    BOOL RemoveColorTheme(int index) override;
    void UpdateColorTheme() override;
    void SetColorThemeCount(int count) override;
    void OnDraw(CKTGraphicsManager* gm, const CKTRect& clip, DWORD flags) override;
    void CopyFrom(const CKTBaseVisualObject& source) override;
    BOOL SetCursorForHit(const CKTPoint& point) override;
    void OnScaleRatioChanged(const CKTSize& oldRatio) override;
    void OnChangeVisualManager() override;
    void OnDpiChanged(UINT dpi) override;
    CKTSize GetDefaultSize() override;
    int GetColorThemesCount() const override { return m_themes.GetCount(); }
    BOOL ValueFromPoint(const CKTPoint& point, double& value, int scale, BOOL checkInside) override;
    int HitTestPointer(const CKTPoint& point, int scale, BOOL& onPointer) override;
    int HitTestScale(const CKTPoint& point) override;
    CString GetClassDisplayName() const override { return "LinearGauge"; }

    // ---- configuration ----
    int AddScale();
    // A copy of the pointer on the scale, at the scale's start; -1 for a bad scale.
    int AddPointer(const CKTLinearGaugePointer& pointer, int scale = 0, BOOL redraw = FALSE);
    CKTLinearGaugePointer* GetLinearPointer(int index) const;
    void SetVerticalGauge(BOOL on);
    BOOL IsVerticalGauge() const { return m_bIsVertical; }
    void SetTextFormat(const CKTTextFormat& format);
    const CKTTextFormat& GetTextFormat() const { return m_textFormat; }
    // Loads a built-in colour style (0-4) or the look's (5).
    void SetColors(int style);
    CKTLinearGaugeColors& GetColors() { return m_Colors; }

    // ---- geometry ----
    // The decimal factor of a scale: 10^n from its step (n in 0..15); 0
    // for a missing scale or a step that is 0 or not finite.
    double GetDecimalFactor(int scale) const;
    // The point of a value on the scale's axis; FALSE for a missing scale,
    // a scale of no extent or a value outside it.
    BOOL ValueToPoint(double value, CKTPoint& point, int scale, BOOL applyScrollOffset) const;
    CKTRect GetScaleRect(int scale) const;
    // The largest label width and height over all scales (at least 5 x 5).
    CKTSize GetMaxLabelSize(CKTGraphicsManager* gm);
    // Room kept at the start and the finish end of the scales for level bar ends.
    CKTSize GetLevelBarEndExtents() const;
    // What the last static pass stored.
    const CKTSize& GetLabelSize() const { return m_sizeLabel; }
    double GetAverageRatio() const;

    // ---- shapes ----
    // A rectangle (polygon left empty) or a four-point polygon (rectangle left zero).
    BOOL CreateRangeGeometry(CKTRect& rect, CKTPointsArray& polygon, double startValue, double finishValue,
                             double startWidth, double finishWidth, double offset, int scale) const;
    BOOL CreateLevelBarGeometry(CKTComplexGeometry& path, double width, double offset, int scale, int style) const;
    void CreatePointerPoints(CKTPointsArray& points, int index, BOOL shadow) const;

    // ---- drawing hooks ----
    virtual void DrawScale(CKTGraphicsManager* gm, int scale);
    virtual void DrawPointer(CKTGraphicsManager* gm, const CKTPointsArray& points, const CKTPointsArray& shadow,
                             int index);
    virtual void DrawTickMark(CKTGraphicsManager* gm, const CKTPoint& start, const CKTPoint& end, int style,
                              BOOL major, double value, int scale, const CKTBrush& fill, const CKTBrush& outline);
    virtual void RebuildLevelBarGeometries();

protected:
    template <class Visit>
    void ForEachThemedPart(Visit visit);
    void DrawBody(CKTGraphicsManager* gm, double ratio);
    void DrawStaticLayer(CKTGraphicsManager* gm);
    void DrawDynamicLayer(CKTGraphicsManager* gm);
    void DrawRangeShape(CKTGraphicsManager* gm, const CKTRect& rect, const CKTPointsArray& polygon,
                        const CKTBrush& fill, const CKTBrush& outline);
    CKTBrush InRangeTickBrush(double value, int scale, BOOL outline, const CKTBrush& given) const;
    // The gauge rectangle, moved by minus the scroll offset when asked and a sub-gauge.
    CKTRect ShiftedRect(BOOL applyScrollOffset) const;

    BOOL m_bIsVertical = FALSE;
    CKTLinearGaugeColors m_Colors;
    CKTTextFormat m_textFormat;
    BOOL m_bValueChangeInProgress = FALSE;
    CKTSize m_sizeLabel;
    double m_dblRangeExtent = 0.0;
    CKTSize m_sizeLevelBarExtents;  // cx: at the start, cy: at the finish
    CKTGaugeColorThemes<CKTLinearGaugeColors> m_themes;
};
