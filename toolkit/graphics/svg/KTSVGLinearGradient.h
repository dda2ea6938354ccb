// "linearGradient".
#pragma once

#include "toolkit/graphics/svg/KTSVGGradient.h"

class CKTSVGLinearGradient : public CKTSVGGradient {
    DECLARE_DYNCREATE(CKTSVGLinearGradient)

public:
    // Does not call BuildBrush, unlike the constructor that reads a node.
    CKTSVGLinearGradient() : CKTSVGGradient(kLinear, 1) {}
    CKTSVGLinearGradient(CKTSVGBase* parent, CKTXmlNode& node);
    void BuildBrush() override;
};
