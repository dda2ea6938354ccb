// A gradient paint server: its stops, units, spread method and the brush
// built from them. Linear and radial gradients derive from it.
#pragma once

#include <vector>

#include "toolkit/graphics/svg/KTSVGBase.h"

class CKTXmlNodeList;

// One coordinate pair of a gradient as read: the point with its absolute
// units mask, and whether each attribute was absent.
struct KTSvgGradientCoordinate {
    CKTBrushGradientPoint point;
    int xMissing = 1;
    int yMissing = 1;
};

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
    // A reference left open while reading: found now, inherited along.
    void ResolveReferences() override;

    // Reads one pair in fraction mode 1 with the defaults; see the source.
    void ReadGradientPoint(CKTXmlNode& node, LPCSTR xName, LPCSTR yName, double defaultX, double defaultY,
                           KTSvgGradientCoordinate& coordinate);
    // Fills a missing x or y of coordinate index from the first gradient
    // of this kind along the chain that has it, else from the fallback.
    void InheritGradientPoint(int index, double fallbackX, double fallbackY);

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
    CString m_hrefReference;  // the id its href names, as written; empty without one
    int m_kind = kLinear;
    // Linear: start, end; radial: centre, focus, radius.
    KTSvgGradientCoordinate m_coordinates[3];

protected:
    explicit CKTSVGGradient(int kind, int rotationCentreMode);
    // The common reading: attributes, reference, transform, units, spread
    // and stops, then what the chain gives.
    void ReadGradient(CKTSVGBase* parent, CKTXmlNode& node);
    // The gradients along the reference chain, each once, this one excluded.
    std::vector<CKTSVGGradient*> GetChain() const;
    // Transforms, stops and spread from the chain where this one has none.
    void InheritFromChain();
    int GetExtendMode() const;
};
