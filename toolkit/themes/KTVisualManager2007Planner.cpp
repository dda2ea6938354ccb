// The skinned look's planner view colours: the view's colour or the
// style's work colour, and the pastel, deep and medium-deep shades made from
// a colour in HSV.
#include <algorithm>

#include "toolkit/core/DrawManager.h"
#include "toolkit/themes/KTVisualManager2007.h"

namespace {

constexpr int kDayViewType = 0;

COLORREF ScaleSaturationAndValue(COLORREF color, double saturationFactor, double valueFactor)
{
    double hue = 0, saturation = 0, value = 0;
    CKTDrawManager::RgbToHsv(color, hue, saturation, value);
    return CKTDrawManager::HsvToRgb(hue, std::min(1.0, saturation * saturationFactor),
                                    std::min(1.0, value * valueFactor));
}

}  // namespace

COLORREF CKTVisualManager2007::GetPastelColor(COLORREF color, BOOL light, BOOL soft)
{
    if (soft) return ScaleSaturationAndValue(color, 0.77, 1.03);
    if (light) return ScaleSaturationAndValue(color, 0.2, 1.14);
    return ScaleSaturationAndValue(color, 0.34, 1.12);
}

COLORREF CKTVisualManager2007::GetDeepColor(COLORREF color) { return ScaleSaturationAndValue(color, 1.88, 0.56); }

COLORREF CKTVisualManager2007::GetMediumDeepColor(COLORREF color)
{
    return ScaleSaturationAndValue(color, 1.6, 0.85);
}

COLORREF CKTVisualManager2007::GetPlannerViewColor(COLORREF own)
{
    if (!CanDrawSkins() || own != kDefaultColor || m_clrPlannerWork == kNoColor)
        return CKTVisualManager2003::GetPlannerViewColor(own);
    return m_clrPlannerWork;
}

COLORREF CKTVisualManager2007::GetPlannerViewColorUnchanged(COLORREF own)
{
    if (!CanDrawSkins()) return CKTVisualManager2003::GetPlannerViewColorUnchanged(own);
    return RGB(255, 255, 255);
}

COLORREF CKTVisualManager2007::GetPlannerViewColorMixed(COLORREF own)
{
    if (!CanDrawSkins()) return CKTVisualManager2003::GetPlannerViewColorMixed(own);
    const BOOL dayView = m_nPlannerViewType == kDayViewType;
    return GetPastelColor(GetPlannerViewColor(own), dayView, !dayView);
}
