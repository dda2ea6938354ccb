// "radialGradient"; a rotation without centre turns about the origin.
#pragma once

#include "toolkit/graphics/svg/KTSVGGradient.h"

class CKTSVGRadialGradient : public CKTSVGGradient {
    DECLARE_DYNCREATE(CKTSVGRadialGradient)

public:
    CKTSVGRadialGradient() : CKTSVGGradient(kRadial, 0) {}
    CKTSVGRadialGradient(CKTSVGBase* parent, CKTXmlNode& node);
    void BuildBrush() override;

private:
    void ReadRadius(CKTXmlNode& node);
};
