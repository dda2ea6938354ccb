// An interval of values on one scale of a gauge, drawn as a band of its own
// colour and widths; tick marks and labels inside it take its tick and text
// brushes. Widths and the offset are stored at 96 DPI and read back at the
// owning gauge's DPI. The drawing gauge caches the band in m_shape.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTComplexGeometry.h"
#include "toolkit/gauges/KTGaugeColorThemes.h"
#include "toolkit/gauges/KTGaugeColors.h"

class CKTGaugeImpl;

class CKTGaugeColoredRangeObject : public CObject {
    DECLARE_DYNCREATE(CKTGaugeColoredRangeObject)

public:
    CKTGaugeColoredRangeObject() = default;
    CKTGaugeColoredRangeObject(const CKTGaugeColoredRangeObject& other);
    CKTGaugeColoredRangeObject& operator=(const CKTGaugeColoredRangeObject&) = delete;
    ~CKTGaugeColoredRangeObject() override = default;

    virtual CKTGaugeColoredRangeObject* CreateCopy() const;
    virtual void CopyFrom(const CKTGaugeColoredRangeObject& source);
    virtual void ResetShape() { m_shape.Clear(); }
    virtual BOOL SetColorTheme(int theme);
    virtual int AddColorTheme(int copyOf);
    virtual BOOL RemoveColorTheme(int theme);
    virtual void StoreColorTheme();
    virtual void SetColorThemesCount(int count);
    virtual void OnDpiChanged(UINT, UINT) { ResetShape(); }

    // Both ends included, in either order.
    BOOL Contains(double value) const;
    double GetStartWidth() const;
    double GetFinishWidth() const;
    double GetOffsetFromFrame() const;

    CKTGaugeImpl* GetOwner() const { return m_pOwner; }
    void SetOwner(CKTGaugeImpl* owner);
    CKTGaugeRangeColors GetColors() const;
    void SetColors(const CKTGaugeRangeColors& colors);
    const CKTGaugeColorThemes<CKTGaugeRangeColors>& GetColorThemes() const { return m_themes; }
    CKTGaugeColorThemes<CKTGaugeRangeColors>& GetColorThemes() { return m_themes; }

    int m_nScale = 0;
    double m_dblStartValue = 0.0;
    double m_dblFinishValue = 0.0;
    CKTBrush m_brFill;
    CKTBrush m_brOutline;
    CKTBrush m_brTickMarkFill;
    CKTBrush m_brTickMarkOutline;
    CKTBrush m_brText;
    CKTComplexGeometry m_shape;  // the band, built by the drawing gauge
    double m_dblStartWidth = 0.0;
    double m_dblFinishWidth = 0.0;
    double m_dblOffsetFromFrame = 0.0;

private:
    void CopyFields(const CKTGaugeColoredRangeObject& source);

    CKTGaugeImpl* m_pOwner = nullptr;  // not owned
    CKTGaugeColorThemes<CKTGaugeRangeColors> m_themes;
};
