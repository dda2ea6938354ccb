// "clipPath": a clip region, drawn only by reference; the geometries of its
// children are collected on first use and kept.
#pragma once

#include "toolkit/graphics/svg/KTSVGGroup.h"

class CKTSVGClipPath : public CKTSVGGroup {
    DECLARE_DYNCREATE(CKTSVGClipPath)

public:
    CKTSVGClipPath() = default;
    CKTSVGClipPath(CKTSVGBase* parent, CKTXmlNode& node);
    ~CKTSVGClipPath() override;

    // A new group over the kept child geometries, or null when there are none.
    CKTGeometry* CreateGeometry() override;
    // Drawn only through the elements it clips.
    int Draw(CKTGraphicsManager&) override { return 1; }
    void CopyFrom(const CKTSVGBase& other) override;

    std::vector<std::unique_ptr<CKTGeometry>> m_childGeometries;
    int m_userSpaceUnits = 1;
};
