// A container with its own viewport: a view box maps user units onto the
// viewport's width and height.
#pragma once

#include "toolkit/graphics/svg/KTSVGGroup.h"

class CKTSVGViewBox : public CKTSVGGroup {
    DECLARE_DYNCREATE(CKTSVGViewBox)

public:
    CKTSVGViewBox() = default;
    CKTSVGViewBox(CKTSVGBase* parent, CKTXmlNode& node);

    // The viewport ("viewBox", "x", "y", "width", "height", the scales),
    // the attributes and the children, read once; with applyCss the rule
    // pass runs over the tree afterwards. Returns 1.
    int ReadViewBox(CKTXmlNode& node, BOOL applyCss);
    // Whether view boxes keep their own XML text while read.
    static BOOL s_keepSource;

    int IsPreserveAspectRatio() override { return m_preserveAspect; }
    CKTRect GetViewBox() override { return m_viewBox; }
    // The view box when it is not degenerate, else the children's union.
    CKTRect GetBounds() override;
    // The children in the viewport: positioned, scaled by the view box and
    // the document's drawing scale, mirrored when asked; the root also
    // applies its own transforms inside the viewport.
    int Draw(CKTGraphicsManager& manager) override;
    BOOL ResolvePercent(double& value, BOOL horizontal, BOOL size) override;
    void CopyFrom(const CKTSVGBase& other) override;
    virtual double GetScaleX() { return 1.0; }
    virtual double GetScaleY() { return 1.0; }

    CKTRect m_viewBox;  // left = min-x, right = min-x + width, ...; all zero when absent
    int m_preserveAspect = 0;
    double m_width = 0;
    double m_height = 0;
    double m_scaleX = 1.0;
    double m_scaleY = 1.0;
    CString m_sourceText;
    int m_mirror = 0;

protected:
    bool HasViewBox() const { return m_viewBox.left != m_viewBox.right && m_viewBox.top != m_viewBox.bottom; }
};
