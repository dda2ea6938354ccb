/*
 * Fills a set of brushes from a constant table with one row per built-in style and one column per
 * brush, or hands the whole set to KTGaugeLook for the current look. The constructor uses the same
 * loading call as later style changes. A table column reaches its brush by position alone, so the
 * column order and the list of brush addresses in LoadStyle have to match.
 */
#include "toolkit/gauges/KTCircularGaugeColors.h"

#include "toolkit/gauges/KTGaugeLook.h"
#include "toolkit/gauges/KTGaugeStyleTable.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// Per style: pointer, pointer outline, text, frame, frame outline, fill,
// cap, cap outline, tick mark, tick mark outline.
constexpr KTGaugeBrushSpec kStyles[5][10] = {
    {KTSolid(0, 191, 255), KTSolid(112, 128, 144), KTSolid(112, 128, 144),
     KTGradient(3, RGB(112, 128, 144), kWhite), KTSolid(176, 196, 222), KTGradient(3, RGB(176, 196, 222), kWhite),
     KTGradient(7, RGB(176, 196, 222), kWhite), KTSolid(176, 196, 222), KTGradient(12, RGB(112, 128, 144), kWhite),
     KTSolid(112, 128, 144)},
    {KTSolid(128, 128, 128), KTSolid(169, 169, 169), KTSolid(128, 128, 128),
     KTGradient(3, RGB(105, 105, 105), kWhite), KTSolid(128, 128, 128), KTGradient(3, RGB(192, 192, 192), kWhite),
     KTGradient(7, RGB(192, 192, 192), kWhite), KTSolid(192, 192, 192), KTGradient(12, RGB(211, 211, 211), kWhite),
     KTSolid(128, 128, 128)},
    {KTSolid(139, 69, 19), KTSolid(128, 0, 0), KTSolid(139, 0, 0),
     KTGradient(3, RGB(205, 133, 63), RGB(250, 250, 210)), KTSolid(184, 134, 11),
     KTGradient(3, RGB(245, 222, 179), kWhite), KTGradient(7, RGB(222, 184, 135), kWhite), KTSolid(222, 184, 135),
     KTGradient(12, RGB(184, 134, 11), RGB(245, 222, 179)), KTSolid(184, 134, 11)},
    {KTSolid(250, 235, 215), KTSolid(169, 169, 169), KTSolid(250, 235, 215),
     KTGradient(3, RGB(0, 0, 0), RGB(211, 211, 211)), KTSolid(169, 169, 169), KTSolid(47, 79, 79),
     KTGradient(7, RGB(169, 169, 169), kWhite), KTSolid(169, 169, 169), KTSolid(169, 169, 169),
     KTSolid(250, 235, 215)},
    {KTSolid(205, 92, 92), KTSolid(139, 0, 0), KTSolid(128, 128, 128), KTGradient(3, RGB(105, 105, 105), kWhite),
     KTSolid(128, 128, 128), KTSolid(255, 250, 240), KTGradient(7, RGB(211, 211, 211), kWhite),
     KTSolid(128, 128, 128), KTGradient(12, RGB(211, 211, 211), kWhite), KTSolid(128, 128, 128)},
};

}  // namespace

CKTCircularGaugeColors::CKTCircularGaugeColors(int style)
{
    LoadStyle(style);
}

void CKTCircularGaugeColors::LoadStyle(int style)
{
    // Both resets come before the style is examined, so a set that followed the look stops
    // following it even when the new style number is unknown.
    m_bIsVisualManagerTheme = 0;
    m_brFrameInv = CKTBrush();
    if (style == VisualManager) {
        KTGaugeLook::FillCircular(*this);
        m_bIsVisualManagerTheme = 1;
        return;
    }
    // Keeps the row index within 0 to 4; a style of 7 or -1 leaves the ten brushes as they were.
    if (style < Default || style > White)
        return;
    // Entry i takes column i of the style's row: for style 2, entry 0 sets the pointer fill to
    // RGB(139, 69, 19). The scale fill and outline are not in the list, so a table style leaves
    // them alone.
    CKTBrush* brushes[] = {&m_brPointerFill, &m_brPointerOutline, &m_brText,    &m_brFrame,
                           &m_brFrameOutline, &m_brFill,          &m_brCapFill, &m_brCapOutline,
                           &m_brTickMarkFill, &m_brTickMarkOutline};
    for (int i = 0; i < 10; ++i)
        KTApplyBrushSpec(*brushes[i], kStyles[style][i]);
}
