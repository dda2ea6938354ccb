// "path": figures read from path data, with a geometry and bounds built
// on first use.
#pragma once

#include <memory>

#include "toolkit/graphics/svg/KTSVGBase.h"
#include "toolkit/graphics/svg/SvgPathData.h"

class CKTSVGPath : public CKTSVGBase {
    DECLARE_DYNCREATE(CKTSVGPath)

public:
    CKTSVGPath() = default;
    // Reads "d"; problems go to the messages.
    CKTSVGPath(CKTSVGBase* parent, CKTXmlNode& node);
    ~CKTSVGPath() override;

    // Replaces the figures with those of the attribute's path data and
    // places the markers this element references; FALSE for empty data.
    BOOL ReadPathData(CKTXmlNode& node, const CString& name, KTSvgFigures& figures, CStringArray* messages);
    // The same from the text itself.
    BOOL SetPathData(const CString& text, CStringArray* messages);

    CKTRect GetBounds() override;
    int Draw(CKTGraphicsManager& manager) override;
    // A group over the figures (which stay owned here), or null without figures.
    CKTGeometry* CreateGeometry() override;
    CKTGeometry* GetGeometry() override;
    void CopyFrom(const CKTSVGBase& other) override;

    KTSvgFigures m_figures;
    std::unique_ptr<CKTGeometry> m_cachedGeometry;
    CKTRect m_cachedBounds;

private:
    BOOL ParseWithMarkers(const CString& text, KTSvgFigures& figures, CStringArray* messages);
};
