// A diagram item drawn as one of ten figures (rounded rectangle, ellipse,
// star, capsule, diamond, rectangle, parallelogram, trapezoid, cloud, or
// none: only the texts) with a fill, an outline and, when the graphics
// manager asks for shadows (its drawing flag bit 0), a drop shadow. Figures
// that are not primitives are built as geometries and kept until the shape
// becomes dirty or its rectangle moves; the texts are drawn inside.
// Thread contract: user-interface thread only.
#pragma once

#include <memory>

#include "toolkit/diagrams/KTDiagramVisualObject.h"

class CKTGeometry;

class CKTDiagramShape : public CKTDiagramVisualObject {
    DECLARE_DYNCREATE(CKTDiagramShape)

public:
    enum ShapeType {
        kRoundedRectangle = 0,
        kEllipse = 1,
        kStar = 2,
        kCapsule = 3,
        kDiamond = 4,
        kRectangle = 5,
        kParallelogram = 6,
        kTrapezoid = 7,
        kCloud = 8,
        kTextOnly = 9,
    };
    static constexpr int kMaxShapeType = kTextOnly;
    // The manager's drawing flag that asks for shadows, and their offset.
    static constexpr DWORD kShadowDrawFlag = 1;
    static constexpr double kShadowOffset = 3.0;

    explicit CKTDiagramShape(CKTVisualContainer* container = nullptr);
    ~CKTDiagramShape() override;

    void OnDraw(CKTGraphicsManager* gm, const CKTRect& clip, DWORD flags) override;
    void CopyFrom(const CKTBaseVisualObject& source) override;
    void UpdateConnectionPorts() override;

    virtual void DrawTextData(CKTGraphicsManager* gm, const CKTRect& clip);
    virtual std::unique_ptr<CKTGeometry> CreateShapeGeometry(CKTGraphicsManager* gm, BOOL shadow);
    virtual BOOL IsShadowEnabled() const { return TRUE; }

    int GetShapeType() const { return m_nShapeType; }
    void SetShapeType(int type);
    const CKTGeometry* GetGeometry() const { return m_pGeometry.get(); }
    const CKTGeometry* GetShadowGeometry() const { return m_pShadowGeometry.get(); }

protected:
    // The shadow's offset before scaling: 3 with the manager's shadow flag, else 0.
    double GetShadowDistance(const CKTGraphicsManager* gm) const;

    int m_nShapeType = kRoundedRectangle;
    std::unique_ptr<CKTGeometry> m_pGeometry;
    std::unique_ptr<CKTGeometry> m_pShadowGeometry;

private:
    CKTRect m_rectGeometry;  // the rectangle the geometries were built for
};
