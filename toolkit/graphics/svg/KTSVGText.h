// "text" and "tspan": a text with nested runs.
#pragma once

#include <memory>
#include <vector>

#include "toolkit/graphics/svg/KTSVGBase.h"

class CKTSVGText : public CKTSVGBase {
    DECLARE_DYNCREATE(CKTSVGText)

public:
    CKTSVGText() { m_elementName = "text"; }
    // Reads the position, "dx", "dy", the own text and the runs ("tspan"
    // children and the text pieces between them).
    CKTSVGText(CKTSVGBase* parent, CKTXmlNode& node);
    // Carriage returns dropped, each line feed with the whitespace after it
    // one space, trimmed.
    static CString NormalizeWhitespace(const CString& text);
    ~CKTSVGText() override { m_runs.clear(); }

    CKTRect GetBounds() override { return CKTRect(); }
    // Its own text at its place, then each run after its class rules.
    int Draw(CKTGraphicsManager& manager) override;
    void CopyFrom(const CKTSVGBase& other) override;

    CString m_text;
    std::vector<std::unique_ptr<CKTSVGText>> m_runs;  // owned
    int m_xSet = 1;
    int m_ySet = 1;
    double m_dy = 0;
    int m_yInEm = 0;
    int m_dyInEm = 0;
    CKTPoint m_layoutPoint;

private:
    void ReadPosition(CKTXmlNode& node);
    void ReadRuns(CKTXmlNode& node);
    void AddAnonymousRun(const CString& text);  // working state of the drawing code, not copied
};
