// A pointer of a gauge: the animated value of the visual object, the index
// of the scale it belongs to (not validated when stored; every reader tests
// it), its fill and outline and their colour themes.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/core/KTBrush.h"
#include "toolkit/gauges/KTGaugeColorThemes.h"
#include "toolkit/gauges/KTGaugeColors.h"
#include "toolkit/visual/KTVisualDataObject.h"

class CKTGaugeImpl;

class CKTGaugeDataObject : public CKTVisualDataObject {
    DECLARE_DYNCREATE(CKTGaugeDataObject)
    // The description's constructor restores the stored themes.
    friend class CKTVisualConstructor;

public:
    CKTGaugeDataObject() = default;
    CKTGaugeDataObject(const CKTGaugeDataObject& other);
    CKTGaugeDataObject& operator=(const CKTGaugeDataObject&) = delete;
    ~CKTGaugeDataObject() override = default;

    CKTVisualDataObject* CreateCopy() const override;
    void CopyFrom(const CKTVisualDataObject& source) override;
    // Pointers drawn as an ellipse answer TRUE.
    virtual BOOL IsCircle() const { return FALSE; }
    virtual BOOL SetColorTheme(int theme);
    virtual int AddColorTheme(int copyOf);
    virtual BOOL RemoveColorTheme(int theme);
    virtual void StoreColorTheme();
    virtual void SetColorThemesCount(int count);

    // The value drawn now: the animation's while it runs, else the stored one.
    double GetDrawnValue() const { return IsAnimationRunning() ? GetAnimationValue() : GetValue(); }
    // Owner of the value and of the colour themes.
    void AttachTo(CKTGaugeImpl* gauge);
    CKTGaugeColors GetColors() const;
    void SetColors(const CKTGaugeColors& colors);
    const CKTGaugeColorThemes<CKTGaugeColors>& GetColorThemes() const { return m_themes; }

    int m_nScale = 0;
    CKTBrush m_brFill;
    CKTBrush m_brOutline;

private:
    CKTGaugeColorThemes<CKTGaugeColors> m_themes;
};
