// The animated value of a visual object (a gauge pointer, a chart series,
// a diagram text). The visual object that AddData gave it owns it and
// deletes it; the animation's steps and end reach that owner, which
// repaints.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/graphics/KTAnimationManager.h"

class CKTBaseVisualObject;

class CKTVisualDataObject : public CObject, public CKTAnimationManager {
    DECLARE_DYNAMIC(CKTVisualDataObject)

public:
    CKTVisualDataObject();
    // Copies the value, the owner and the DPI; the animation is not copied.
    CKTVisualDataObject(const CKTVisualDataObject& other);
    CKTVisualDataObject& operator=(const CKTVisualDataObject&) = delete;
    ~CKTVisualDataObject() override = default;

    virtual CKTVisualDataObject* CreateCopy() const;
    virtual void CopyFrom(const CKTVisualDataObject& source);
    virtual void OnDpiChanged(UINT) {}

    double GetValue() const { return m_dblValue; }
    void SetValue(double value) { m_dblValue = value; }
    CKTBaseVisualObject* GetParentVisual() const { return m_pParentVisual; }
    void SetParentVisual(CKTBaseVisualObject* owner) { m_pParentVisual = owner; }
    int GetDPI() const { return m_nDPI; }
    void SetDPI(int dpi) { m_nDPI = dpi; }
    // A length given at 96 DPI at the owner's DPI (see the visual object).
    double ScaleForDpi(double value) const;

protected:
    void OnAnimationValueChanged(double previous, double current) override;
    void OnAnimationFinished() override;

    double m_dblValue = 0.0;
    CKTBaseVisualObject* m_pParentVisual = nullptr;
    int m_nDPI;
};
