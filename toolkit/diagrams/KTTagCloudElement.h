// One tag of a tag cloud: a label with a value, its weight step, optional
// colours of its own and the rectangle the cloud laid it out in (margins
// included). The cloud owns its tags and lays them out; a tag only draws.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTColor.h"
#include "toolkit/core/KTGeometryTypes.h"

class CKTGraphicsManager;
class CKTTagCloud;
class CKTTextFormat;

class CKTTagCloudElement : public CObject {
public:
    CKTTagCloudElement(const CString& label, double value, const CKTColor& clrText = CKTColor(),
                       const CKTBrush& brBackground = CKTBrush(), const CKTColor& clrBorder = CKTColor());
    ~CKTTagCloudElement() override = default;
    CKTTagCloudElement(const CKTTagCloudElement&) = delete;
    CKTTagCloudElement& operator=(const CKTTagCloudElement&) = delete;

    // Draws the label (and background and border) in the laid-out rectangle.
    virtual void OnDraw(CKTTagCloud* cloud, CKTGraphicsManager* gm, const CKTTextFormat& format, BOOL pressed,
                        BOOL hot);

    CKTTagCloud* GetTagCloud() const { return m_pTagCloud; }
    double GetValue() const { return m_dblValue; }
    int GetWeight() const { return m_nWeight; }
    const CString& GetLabel() const { return m_strLabel; }
    const CKTColor& GetTextColor() const { return m_clrText; }
    const CKTColor& GetHighlightedTextColor() const { return m_clrTextHighlighted; }
    const CKTBrush& GetBackground() const { return m_brBackground; }
    const CKTColor& GetBorderColor() const { return m_clrBorder; }
    const CKTRect& GetRect() const { return m_rect; }
    void SetHighlightedTextColor(const CKTColor& color) { m_clrTextHighlighted = color; }
    double GetTextHeight() const { return m_dblTextHeight; }

private:
    friend class CKTTagCloud;

    CKTTagCloud* m_pTagCloud = nullptr;
    double m_dblValue = 0.0;
    int m_nWeight = -1;  // -1 until the cloud computes it
    CString m_strLabel;
    CKTColor m_clrText;             // empty: the cloud's
    CKTColor m_clrTextHighlighted;  // empty: the cloud's
    CKTBrush m_brBackground;        // empty: none
    CKTColor m_clrBorder;           // empty: no border
    CKTRect m_rect;
    double m_dblTextHeight = 0.0;
};
