// The base of every gauge: a visual object with an ordered list of scales,
// pointers (its data objects, each a CKTGaugeDataObject bound to a scale by
// index), coloured ranges and level bars, a frame size and corner radius,
// a tooltip, the value model (values checked against the pointer's scale,
// animations lasting in proportion to the scale's range) and the tracking
// of pointers with mouse and keyboard, reported to the owner window through
// the registered messages of KTGaugeMessages.h. The derived gauges draw and
// answer the geometry: which scale and pointer lie under a point and which
// value a point stands for.
//
// Values that are not finite are refused wherever a gauge takes one, so a
// pointer never stores a NaN. Removing a scale re-indexes what refers to
// the scales: parts of the removed scale get -1, those of later scales move
// down by one.
// Thread contract: user-interface thread only; owner handlers run inside the
// gauge's input handling and must not destroy it.
#pragma once

#include <afx.h>

#include "platform/mfc/Array.h"
#include "toolkit/core/KTImage.h"
#include "toolkit/gauges/KTGaugeColorThemes.h"
#include "toolkit/gauges/KTGaugeColoredRangeObject.h"
#include "toolkit/gauges/KTGaugeDataObject.h"
#include "toolkit/gauges/KTGaugeLevelBarObject.h"
#include "toolkit/gauges/KTGaugeScaleObject.h"
#include "toolkit/visual/KTBaseVisualObject.h"

class CKTTextFormat;

class CKTGaugeImpl : public CKTBaseVisualObject, public IKTGaugeColorThemeOwner {
    DECLARE_DYNAMIC(CKTGaugeImpl)
    // The description's collector and constructor read and set the stored values.
    friend class CKTVisualCollector;
    friend class CKTVisualConstructor;

public:
    // Distances in x and y: a press on the pointer becomes a drag from this
    // far, and a release this near the press takes its value without asking
    // whether the change is allowed.
    static constexpr double kDragThreshold = 4.0;
    static constexpr double kClickThreshold = 10.0;
    // FindColoredRange: only ranges with a text brush / with a tick brush.
    enum FindFlags { kFindWithText = 1, kFindWithTickMarks = 2 };

    CKTGaugeImpl();
    ~CKTGaugeImpl() override;

    // ---- accessibility ----
    HRESULT get_accName(VARIANT child, BSTR* name) override;
    HRESULT get_accValue(VARIANT child, BSTR* value) override;
    HRESULT get_accSelection(VARIANT* children) override;

    // ---- the visual object's operations ----
    // FALSE for a bad pointer or scale, a value outside the scale or not finite.
    BOOL SetValue(double value, int index = 0, UINT animationTime = 0, BOOL redraw = FALSE) override;
    CKTBaseVisualObject* CreateCopy() const override;
    void CopyFrom(const CKTBaseVisualObject& source) override;
    BOOL OnMouseDown(int button, const CKTPoint& point) override;
    void OnMouseUp(int button, const CKTPoint& point) override;
    void OnMouseMove(const CKTPoint& point) override;
    void OnCancelMode() override;
    BOOL GetToolTip(const CKTPoint& point, CString& text, CString& description) override;
    BOOL OnKeyboardDown(UINT key, UINT repeat, UINT flags) override;
    BOOL IsCaptured() const override;
    void OnDpiChanged(UINT dpi) override;
    double GetAnimationRange(int index) override;

    // ---- what every gauge may override ----
    virtual void SetRange(double start, double finish, int scale = 0);
    // FALSE for a bad bar or scale, a value outside the scale or not finite.
    virtual BOOL SetLevelBarValue(double value, int levelBar = 0, UINT animationTime = 0, BOOL redraw = FALSE);
    virtual BOOL RemoveScale(int scale, BOOL redraw = FALSE);
    virtual CKTSize GetDefaultSize() = 0;
    virtual BOOL RecalcLayout(CKTGraphicsManager*) { return FALSE; }
    virtual int GetColorThemesCount() const { return 0; }
    virtual void FormatTickMarkLabel(CString& text, const CString& format, double value);
    virtual CKTSize GetTickMarkLabelSize(CKTGraphicsManager* gm, const CString& text, const CKTTextFormat& format);
    virtual void OnDrawTickMarkTextLabel(CKTGraphicsManager* gm, const CKTTextFormat& format, const CKTRect& rect,
                                         const CString& text, double value, int scale, const CKTBrush& brush);
    // The scale value under a point (it may lie outside the scale); with
    // checkInside a point outside the scale's area fails.
    virtual BOOL ValueFromPoint(const CKTPoint&, double&, int, BOOL) { return FALSE; }
    // The pointer nearest to the point (-1 none); onPointer says whether the
    // point lies on its shape.
    virtual int HitTestPointer(const CKTPoint&, int, BOOL&) { return 0; }
    virtual int HitTestScale(const CKTPoint&) { return 0; }
    virtual void NotifyOwner(const CKTPoint& point);
    // Whether a dragged pointer may jump to the value.
    virtual BOOL IsValueChangeAllowed(double, int) { return TRUE; }
    virtual CString GetClassDisplayName() const { return "GaugeCtrl"; }
    // A host releases a sub-gauge from its list (the sub-gauge is going).
    virtual BOOL RemoveSubGauge(CKTGaugeImpl*) { return FALSE; }

    // ---- colour-theme owner of the parts ----
    BOOL IsContainerInEditMode() const override { return CKTBaseVisualObject::IsContainerInEditMode(); }
    int GetColorTheme() const override { return GetColorThemeIndex(); }

    // ---- scales ----
    int GetScalesCount() const { return static_cast<int>(m_arScales.GetSize()); }
    CKTGaugeScaleObject* GetScale(int index) const;
    void RemoveAllScales(BOOL redraw = FALSE);
    // The numeric setters keep the scale as it is for a value that is not
    // a finite number.
    void SetStep(double step, int scale = 0);
    void SetTextLabelFormat(const CString& format, int scale = 0);
    void SetTickMarkSize(double size, BOOL major, int scale = 0);
    void SetTickMarkStyle(int style, BOOL major, double size = -1.0, int scale = 0);
    void SetMinorTickMarkPosition(int position, int scale = 0);
    void SetMajorTickMarkStep(double step, int scale = 0);
    void SetScaleOffsetFromFrame(double offset, int scale = 0);
    void SetScaleFillBrush(const CKTBrush& brush, int scale = 0);
    void SetScaleOutlineBrush(const CKTBrush& brush, int scale = 0);
    void SetScaleTextBrush(const CKTBrush& brush, int scale = 0);
    void SetScaleTickMarkBrush(const CKTBrush& brush, BOOL major, int scale = 0);
    void SetScaleTickMarkOutlineBrush(const CKTBrush& brush, BOOL major, int scale = 0);
    double GetScaleStart(int scale = 0) const;
    double GetScaleFinish(int scale = 0) const;
    double GetStep(int scale = 0) const;
    double GetScaleOffsetFromFrame(int scale = 0) const;
    double GetMajorTickMarkStep(int scale = 0) const;
    double GetTickMarkSize(BOOL major, int scale = 0) const;
    int GetTickMarkStyle(BOOL major, int scale = 0) const;
    int GetMinorTickMarkPosition(int scale = 0) const;
    CString GetTextLabelFormat(int scale = 0) const;
    CKTBrush GetScaleFillBrush(int scale = 0) const;
    CKTBrush GetScaleOutlineBrush(int scale = 0) const;
    CKTBrush GetScaleTextBrush(int scale = 0) const;
    CKTBrush GetScaleTickMarkBrush(BOOL major, int scale = 0) const;
    CKTBrush GetScaleTickMarkOutlineBrush(BOOL major, int scale = 0) const;
    // Into [min(start, finish), max(start, finish)]; nothing for a bad scale.
    void ClampValue(double& value, int scale = 0) const;
    // Whether the value lies within the scale (and is finite).
    BOOL IsValueOnScale(double value, int scale) const;

    // ---- coloured ranges and level bars ----
    int AddColoredRange(double startValue, double finishValue, const CKTBrush& fill, const CKTBrush& outline,
                        int scale = 0, double startWidth = 0.0, double finishWidth = 0.0,
                        double offsetFromFrame = 0.0, const CKTBrush& text = CKTBrush(),
                        const CKTBrush& tickMarkOutline = CKTBrush(), const CKTBrush& tickMarkFill = CKTBrush(),
                        BOOL redraw = FALSE);
    // The gauge takes ownership.
    int AddColoredRange(CKTGaugeColoredRangeObject* range, BOOL redraw = FALSE);
    int AddLevelBar(const CKTBrush& fill, const CKTBrush& outline, const CKTBrush& value, int scale = 0,
                    double width = 0.0, double offsetFromFrame = 0.0, int style = 0, BOOL redraw = FALSE);
    int AddLevelBar(CKTGaugeLevelBarObject* levelBar, BOOL redraw = FALSE);
    void RemoveAllColoredRanges(BOOL redraw = FALSE);
    void RemoveAllLevelBars(BOOL redraw = FALSE);
    int GetColoredRangesCount() const { return static_cast<int>(m_arRanges.GetSize()); }
    int GetLevelBarsCount() const { return static_cast<int>(m_arLevelBars.GetSize()); }
    CKTGaugeColoredRangeObject* GetColoredRange(int index) const;
    CKTGaugeLevelBarObject* GetLevelBar(int index) const;
    // The first range of the scale that holds the value (FindFlags narrow it).
    CKTGaugeColoredRangeObject* FindColoredRange(double value, int scale, UINT flags = 0) const;

    // ---- pointers ----
    int GetPointersCount() const { return GetDataCount(); }
    CKTGaugeDataObject* GetPointer(int index) const;

    // ---- the rest ----
    int GetFrameSize() const { return ScaleForDpi(m_nFrameSize); }
    void SetFrameSize(int size);
    double GetCornerRadius() const { return ScaleForDpi(m_dblCornerRadius); }
    void SetCornerRadius(double radius, BOOL redraw = FALSE);
    void SetToolTip(LPCTSTR text, LPCTSTR description);
    const CString& GetToolTipText() const { return m_strToolTip; }
    const CString& GetToolTipDescription() const { return m_strDescription; }
    const CKTBrush& GetShadowBrush() const { return m_brShadow; }
    void SetShadowBrush(const CKTBrush& brush) { m_brShadow = brush; }
    int GetSubGaugePosition() const { return m_nSubGaugePosition; }
    void SetSubGaugePosition(int position) { m_nSubGaugePosition = position; }
    BOOL IsSubGauge() const { return m_bIsSubGauge; }
    void SetSubGauge(BOOL on) { m_bIsSubGauge = on; }
    // The gauge that hosts this one, if any; a sub-gauge leaves its host's
    // list when it is deleted.
    CKTGaugeImpl* GetSubGaugeHost() const { return m_pSubGaugeHost; }
    void SetSubGaugeHost(CKTGaugeImpl* host) { m_pSubGaugeHost = host; }
    const CKTPoint& GetSubGaugeOffset() const { return m_ptSubGaugeOffset; }
    const CKTPoint& GetSubGaugeOffsetScaled() const { return m_ptSubGaugeOffsetScaled; }
    void SetSubGaugeOffset(const CKTPoint& offset);
    void SetSkipNextClick(BOOL skip) { m_bSkipNextClick = skip; }
    int GetTrackedScale() const { return m_nTrackedScale; }
    int GetTrackedPointer() const { return m_nTrackedPointer; }
    // Interactive and enabled.
    BOOL IsInteractiveGauge() const { return m_bIsInteractive && m_bIsEnabled; }
    // Sends a tracking message to the owner, else the owner's owner; FALSE
    // when no window handled it. The handler's value replaces the value
    // (not for CANCEL; a value that is not finite is ignored).
    BOOL FireTrackEvent(UINT message, double& value, const CKTPoint& point);
    // Whether the static layer is cached as the back end's picture.
    BOOL HasCacheImage() const { return m_CacheImage.GetNativeObject() != nullptr; }

protected:
    // A draw through the picture cache of the static layer: Begin draws a
    // clean cached picture (the static pass is then done) or, when the
    // static layer must be drawn, aims it at the picture's offscreen
    // manager with the rectangle moved to its origin; End puts the new
    // picture in place and answers whether one was made.
    struct XCachedDraw {
        DWORD phase = 0;                          // the passes still to draw
        CKTGraphicsManager* offscreen = nullptr;  // owned between Begin and End
        CKTRect saved;
        CKTGraphicsManager* Target(CKTGraphicsManager* gm) const { return offscreen != nullptr ? offscreen : gm; }
    };
    BOOL IsCachingOn(CKTGraphicsManager* gm) const;
    // FALSE when nothing is left to draw.
    BOOL BeginCachedDraw(CKTGraphicsManager* gm, DWORD flags, XCachedDraw& draw);
    BOOL EndCachedDraw(CKTGraphicsManager* gm, XCachedDraw& draw);
    // Parts take this gauge as owner and its theme count.
    void AdoptScale(CKTGaugeScaleObject* scale);
    void RaiseValueChanged();
    // Posts a notification to the owner window and then to that window's
    // own owner (explicit owner, else parent) when there is one.
    void PostToOwnerWindows(UINT message, LPARAM lParam) const;
    void ResetTracking();
    // Sets the tracked pointer to a value (no animation, redraw).
    void MoveTrackedPointer(double value);

    int m_nFrameSize = 6;
    int m_nSubGaugePosition = 0;
    BOOL m_bIsSubGauge = FALSE;
    CKTPoint m_ptSubGaugeOffset;
    CKTPoint m_ptSubGaugeOffsetScaled;
    int m_nTrackedScale = -1;
    int m_nTrackedPointer = -1;
    CKTPoint m_ptPressedOnPointer{-1.0, -1.0, 0.0};
    CKTPoint m_ptMouseDown{-1.0, -1.0, 0.0};
    CKTBrush m_brShadow;
    CString m_strToolTip;
    CString m_strDescription;
    int m_nKeyboardPointer = 0;
    int m_nKeyboardScale = 0;
    BOOL m_bSkipNextClick = FALSE;
    double m_dblCornerRadius = 0.0;
    CKTGaugeImpl* m_pSubGaugeHost = nullptr;  // not owned
    CKTImage m_CacheImage;
    CArray<CKTGaugeScaleObject*, CKTGaugeScaleObject*> m_arScales;             // owned
    CArray<CKTGaugeColoredRangeObject*, CKTGaugeColoredRangeObject*> m_arRanges;  // owned
    CArray<CKTGaugeLevelBarObject*, CKTGaugeLevelBarObject*> m_arLevelBars;       // owned

private:
    void ShiftScaleIndexes(int removed);
};
