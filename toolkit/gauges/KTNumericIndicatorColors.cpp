/*
 * Gives a numeric indicator its starting brushes. Style 0 sets gaps and decimals apart from the
 * digits by colour, while any other style copies the digit brush to all of them. The current look,
 * when asked for, is applied last, over these defaults.
 */
#include "toolkit/gauges/KTNumericIndicatorColors.h"

#include "toolkit/gauges/KTGaugeLook.h"

namespace {

CKTColor Rgba(BYTE r, BYTE g, BYTE b, double alpha = 1.0)
{
    return CKTColor::FromColorRef(RGB(r, g, b), alpha);
}

}  // namespace

CKTNumericIndicatorColors::CKTNumericIndicatorColors(int style, BOOL visualManagerColors)
{
    m_brOutline.SetColor(Rgba(169, 169, 169));
    if (style == 0) {
        m_brFill.SetColors(Rgba(255, 255, 255), Rgba(211, 211, 211), 5);
        m_brSeparator.SetColor(Rgba(192, 192, 192));
        m_brDigit.SetColor(Rgba(70, 130, 180));
        m_brDecimal.SetColor(Rgba(139, 0, 0));
        m_brSign.SetColor(Rgba(70, 130, 180));
        m_brDot.SetColor(Rgba(70, 130, 180));
    } else {
        m_brFill.SetColors(Rgba(189, 183, 107, 0.8), Rgba(238, 232, 170), 3);
        m_brDigit.SetColor(Rgba(47, 79, 79));
        m_brSeparator = m_brDigit;
        m_brDecimal = m_brDigit;
        m_brSign = m_brDigit;
        m_brDot = m_brDigit;
    }
    // CKTNumericIndicatorImpl::OnChangeVisualManager rebuilds the colours only while this flag is
    // on.
    m_bVisualManagerColors = visualManagerColors;
    if (visualManagerColors)
        KTGaugeLook::FillNumeric(*this, style);
}
