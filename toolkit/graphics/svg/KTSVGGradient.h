// A gradient paint server: its stops, units, spread method and the brush
// built from them. Linear and radial gradients derive from it.
#pragma once

#include <vector>

#include "toolkit/graphics/svg/KTSVGBase.h"

class CKTXmlNodeList;

class CKTSVGGradient : public CKTSVGBase {
    DECLARE_DYNAMIC(CKTSVGGradient)

public:
    enum Kind { kLinear = 0, kRadial = 1 };
    enum Spread { kPad = 0, kRepeat = 1, kReflect = 2 };

    CKTRect GetBounds() override { return CKTRect(); }
    void CopyFrom(const CKTSVGBase& other) override;
    // Changes the brush and every stop, whatever the id filter says.
    void VisitColorOperation(const KTSvgColorOperation& operation, std::set<CKTSVGBase*>& done,
                             bool forced) override;
    virtual void BuildBrush() {}

    // The "stop" elements among the nodes, in document order; the count.
    static int ReadStops(CKTXmlNodeList& children, std::vector<CKTBrushGradientStop>& stops);

    CKTSVGBrush m_brush;
    std::vector<CKTBrushGradientStop> m_stops;
    CKTSVGGradient* m_referencedGradient = nullptr;  // not owned
    int m_userSpace = 0;
    int m_unitsMissing = 1;
    int m_spreadMethod = kPad;
    int m_spreadMissing = 1;
    CString m_unresolvedReference;
    int m_kind = kLinear;

protected:
    explicit CKTSVGGradient(int kind, int rotationCentreMode);
};
