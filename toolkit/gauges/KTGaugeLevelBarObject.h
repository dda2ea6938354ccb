// A bar filled from the start of a scale up to one value, which changes
// with an animation; every step repaints the owning gauge, which shows the
// bar at the animation's current value while it runs. Width and offset are
// stored at 96 DPI and read back at the owning gauge's DPI.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTComplexGeometry.h"
#include "toolkit/gauges/KTGaugeColorThemes.h"
#include "toolkit/gauges/KTGaugeColors.h"
#include "toolkit/graphics/KTAnimationManager.h"

class CKTGaugeImpl;

class CKTGaugeLevelBarObject : public CObject, public CKTAnimationManager {
    DECLARE_DYNCREATE(CKTGaugeLevelBarObject)

public:
    CKTGaugeLevelBarObject() = default;
    CKTGaugeLevelBarObject(const CKTGaugeLevelBarObject& other);
    CKTGaugeLevelBarObject& operator=(const CKTGaugeLevelBarObject&) = delete;
    ~CKTGaugeLevelBarObject() override = default;

    virtual CKTGaugeLevelBarObject* CreateCopy() const;
    virtual void CopyFrom(const CKTGaugeLevelBarObject& source);
    virtual void ResetShape() { m_shape.Clear(); }
    virtual BOOL SetColorTheme(int theme);
    virtual int AddColorTheme(int copyOf);
    virtual BOOL RemoveColorTheme(int theme);
    virtual void StoreColorTheme();
    virtual void SetColorThemesCount(int count);
    virtual void OnDpiChanged(UINT, UINT) { ResetShape(); }

    // The value drawn now: the animation's while it runs, else the stored one.
    double GetDrawnValue() const { return IsAnimationRunning() ? GetAnimationValue() : m_dblValue; }
    double GetWidth() const;
    void SetWidth(double width) { m_dblWidth = width; }
    double GetOffsetFromFrame() const;

    CKTGaugeImpl* GetOwner() const { return m_pOwner; }
    void SetOwner(CKTGaugeImpl* owner);
    CKTGaugeLevelBarColors GetColors() const;
    void SetColors(const CKTGaugeLevelBarColors& colors);
    const CKTGaugeColorThemes<CKTGaugeLevelBarColors>& GetColorThemes() const { return m_themes; }
    CKTGaugeColorThemes<CKTGaugeLevelBarColors>& GetColorThemes() { return m_themes; }

    int m_nScale = 0;
    double m_dblValue = 0.0;  // the target while animating
    CKTBrush m_brFill;
    CKTBrush m_brValue;
    CKTBrush m_brOutline;
    CKTComplexGeometry m_shape;  // the bar, built by the drawing gauge
    double m_dblWidth = 0.0;
    double m_dblOffsetFromFrame = 0.0;
    int m_nStyle = 0;

protected:
    void OnAnimationValueChanged(double previous, double current) override;
    void OnAnimationFinished() override {}

private:
    void CopyFields(const CKTGaugeLevelBarObject& source);

    CKTGaugeImpl* m_pOwner = nullptr;  // not owned
    CKTGaugeColorThemes<CKTGaugeLevelBarColors> m_themes;
};
