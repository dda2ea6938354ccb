/*
 * Fills a gauge's brushes from a constant table of five styles or, for the style that follows the
 * look, through KTGaugeLook. The constructor uses the same loader. Table columns and the loader's
 * pointer array are joined only by position, so both must change together. The two scale brushes
 * have no column, and a built-in style leaves them as they were.
 */
#include "toolkit/gauges/KTLinearGaugeColors.h"

#include "toolkit/gauges/KTGaugeLook.h"
#include "toolkit/gauges/KTGaugeStyleTable.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// Per style: pointer, pointer outline, text, frame, frame outline, fill,
// tick mark, tick mark outline.
constexpr KTGaugeBrushSpec kStyles[5][8] = {
    {KTSolid(0, 191, 255), KTSolid(112, 128, 144), KTSolid(112, 128, 144), KTSolid(228, 234, 243),
     KTSolid(187, 202, 224), KTGradient(3, RGB(201, 214, 232), RGB(228, 234, 243)),
     KTGradient(12, RGB(201, 214, 232), kWhite), KTSolid(112, 128, 144)},
    {KTSolid(128, 128, 128), KTSolid(169, 169, 169), KTSolid(128, 128, 128),
     KTGradient(3, RGB(211, 211, 211), kWhite), KTSolid(192, 192, 192), KTGradient(3, RGB(220, 220, 220), kWhite),
     KTGradient(12, RGB(211, 211, 211), kWhite), KTSolid(128, 128, 128)},
    {KTSolid(139, 69, 19), KTSolid(128, 0, 0), KTSolid(139, 0, 0),
     KTGradient(3, RGB(238, 232, 170), RGB(250, 250, 210)), KTSolid(218, 165, 32),
     KTGradient(3, RGB(245, 222, 179), kWhite), KTGradient(12, RGB(218, 165, 32), RGB(245, 222, 179)),
     KTSolid(218, 165, 32)},
    {KTSolid(250, 235, 215), KTSolid(169, 169, 169), KTSolid(250, 235, 215),
     KTGradient(3, RGB(0, 0, 0), RGB(211, 211, 211)), KTSolid(169, 169, 169), KTSolid(47, 79, 79),
     KTSolid(169, 169, 169), KTSolid(250, 235, 215)},
    {KTSolid(205, 92, 92), KTSolid(139, 0, 0), KTSolid(128, 128, 128), KTGradient(3, RGB(230, 230, 250), kWhite),
     KTSolid(211, 211, 211), KTSolid(255, 250, 240), KTGradient(12, RGB(211, 211, 211), kWhite),
     KTSolid(128, 128, 128)},
};

}  // namespace

CKTLinearGaugeColors::CKTLinearGaugeColors(int style)
{
    LoadStyle(style);
}

void CKTLinearGaugeColors::LoadStyle(int style)
{
    // Cleared ahead of the early returns, so even an unknown style stops the gauge from following
    // the look.
    m_bIsVisualManagerTheme = 0;
    if (style == VisualManager) {
        KTGaugeLook::FillLinear(*this);
        m_bIsVisualManagerTheme = 1;
        return;
    }
    // Style 5 has returned above; anything else outside 0-4 would index past the rows.
    if (style < Default || style > White)
        return;
    // Same order as the columns of kStyles: style 2 with i = 2 puts RGB(139, 0, 0) into m_brText.
    CKTBrush* brushes[] = {&m_brPointerFill, &m_brPointerOutline, &m_brText,           &m_brFrame,
                           &m_brFrameOutline, &m_brFill,          &m_brTickMarkFill, &m_brTickMarkOutline};
    for (int i = 0; i < 8; ++i)
        KTApplyBrushSpec(*brushes[i], kStyles[style][i]);
}
