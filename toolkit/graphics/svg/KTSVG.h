// "svg": the document root (or a nested viewport) with what belongs to the
// whole document: its font, render scales, messages, default fill,
// background and the id filter of the colour operations.
#pragma once

#include <vector>

#include "toolkit/graphics/svg/KTSVGViewBox.h"

class CKTSVG : public CKTSVGViewBox {
    DECLARE_DYNCREATE(CKTSVG)

public:
    CKTSVG() { m_elementName = "svg"; }

    CStringArray* GetMessageList() override;
    int IsAlphaPass() override;
    void SetBackgroundColor(const CKTColor& color) override { m_backgroundColor = color; }
    double GetScaleX() override { return m_renderScaleX; }
    double GetScaleY() override { return m_renderScaleY > 0 ? m_renderScaleY : m_renderScaleX; }
    // The document-level fields stay this document's own.
    void CopyFrom(const CKTSVGBase& other) override;
    void VisitColorOperation(const KTSvgColorOperation& operation, std::set<CKTSVGBase*>& done,
                             bool forced) override;

    // The document font; filled from the toolkit's regular UI font while
    // it has no family or size.
    const CKTTextFormat& GetDefaultTextFormat();

    CKTTextFormat m_defaultTextFormat;
    double m_renderScaleX = 1.0;
    double m_renderScaleY = 0;
    int m_alphaPass = 0;
    CStringArray m_messages;
    CKTColor m_defaultFillColor{0, 0, 0, 1.0};
    CKTColor m_backgroundColor;
    std::vector<CString> m_idFilter;  // ids whose subtrees alone take colour operations; empty: all
};
