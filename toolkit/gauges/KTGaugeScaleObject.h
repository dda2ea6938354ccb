// One value axis of a gauge: start and finish (the finish may lie below the
// start), the step between tick marks, every how many steps a major tick
// falls, tick sizes, styles and position, the distance from the frame, the
// label format and seven brushes, with their colour themes. Lengths are
// stored at 96 DPI and read back at the owning gauge's DPI. The drawing
// gauge caches the band's outline in m_shape.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTComplexGeometry.h"
#include "toolkit/gauges/KTGaugeColorThemes.h"
#include "toolkit/gauges/KTGaugeColors.h"

class CKTGaugeImpl;

class CKTGaugeScaleObject : public CObject {
    DECLARE_DYNCREATE(CKTGaugeScaleObject)

public:
    // Tick-mark shapes and the place of a shorter minor tick along a major one.
    enum TickMarkStyle { kTickLine = 0, kTickTriangle = 1, kTickBox = 2, kTickCircle = 3, kTickTriangleInv = 4 };
    enum MinorTickPosition { kMinorAtStart = 0, kMinorCentred = 1, kMinorAtEnd = 2 };

    CKTGaugeScaleObject();
    // Every field but the cached shape.
    CKTGaugeScaleObject(const CKTGaugeScaleObject& other);
    CKTGaugeScaleObject& operator=(const CKTGaugeScaleObject&) = delete;
    ~CKTGaugeScaleObject() override = default;

    virtual CKTGaugeScaleObject* CreateCopy() const;
    virtual void CopyFrom(const CKTGaugeScaleObject& source);
    virtual void ResetShape();
    virtual BOOL SetColorTheme(int theme);
    virtual int AddColorTheme(int copyOf);
    virtual BOOL RemoveColorTheme(int theme);
    virtual void StoreColorTheme();
    virtual void SetColorThemesCount(int count);
    virtual void OnDpiChanged(UINT oldDpi, UINT newDpi);

    // At the owning gauge's DPI (stored values without an owner).
    double GetOffsetFromFrame() const;
    double GetMinorTickMarkSize() const;
    double GetMajorTickMarkSize() const;

    // Whether tick number index (0 at the start) is major: the first tick,
    // every major-step-th tick (the step rounded; a step that rounds to 0 or
    // is not a number marks none), and the last tick before a finish above
    // the start (last says whether this is that tick).
    BOOL IsMajorTickMark(int index, BOOL last) const;
    CKTGaugeImpl* GetOwner() const { return m_pOwner; }
    void SetOwner(CKTGaugeImpl* owner);
    CKTGaugeScaleColors GetColors() const;
    void SetColors(const CKTGaugeScaleColors& colors);
    CKTGaugeColorThemes<CKTGaugeScaleColors>& GetColorThemes() { return m_themes; }
    const CKTGaugeColorThemes<CKTGaugeScaleColors>& GetColorThemes() const { return m_themes; }

    double m_dblStart = 0.0;
    double m_dblFinish = 100.0;
    double m_dblStep = 5.0;
    double m_dblOffsetFromFrame = 5.0;
    CString m_strLabelFormat;
    double m_dblMinorTickMarkSize = 5.0;
    double m_dblMajorTickMarkSize = 10.0;
    double m_dblMajorTickMarkStep = 2.0;
    CKTBrush m_brFill;
    CKTBrush m_brOutline;
    CKTBrush m_brText;
    CKTBrush m_brTickMarkMajor;
    CKTBrush m_brTickMarkMinor;
    CKTBrush m_brTickMarkMajorOutline;
    CKTBrush m_brTickMarkMinorOutline;
    CKTComplexGeometry m_shape;  // the band's outline, built by the drawing gauge
    int m_nMinorTickMarkStyle = kTickLine;
    int m_nMajorTickMarkStyle = kTickLine;
    int m_nMinorTickMarkPosition = kMinorAtStart;

protected:
    CKTGaugeImpl* m_pOwner = nullptr;  // not owned
    CKTGaugeColorThemes<CKTGaugeScaleColors> m_themes;

private:
    void CopyFields(const CKTGaugeScaleObject& source);
};
