// The face of an edit's browse button: a flat-button edit takes each look's
// flat face (base, XP, 2003) and the glyph colour the look gives back; any
// other edit keeps the base face in the XP look. Pixel probes, tolerance 0.
#include <gtest/gtest.h>

#include <string>

#include "platform/afxgdi/Dc.h"

#include "ThemeTestSupport.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/controls/KTEdit.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTVisualManager2003.h"

using marlevo::testkit::PixelCanvas;
using themetest::BrushColorOf;
using themetest::ColorAt;
using themetest::DcOf;

namespace {

constexpr COLORREF kEditGlyph = RGB(1, 2, 3);
constexpr int kNormal = 0, kPressed = 1, kHot = 2;

struct Face {
    COLORREF centre;  // the fill
    COLORREF edge;    // the left edge, halfway down
    COLORREF glyph;   // the glyph colour given back
};

// The button drawn at (2, 2, 18, 18) on a 20 x 20 canvas.
Face DrawFace(CKTVisualManager& look, CWnd* edit, int state)
{
    PixelCanvas canvas(20, 20, 0xFF123456u);
    DcOf dc(canvas.dc());
    COLORREF glyph = kEditGlyph;
    EXPECT_TRUE(look.DrawEditClearButton(dc.get(), CRect(2, 2, 18, 18), edit, state, glyph));
    return Face{ColorAt(canvas, 10, 9), ColorAt(canvas, 2, 9), glyph};
}

class KTLookEditClearButtonTest : public themetest::DistinctColorsTest {};

}  // namespace

TEST_F(KTLookEditClearButtonTest, AFlatButtonTakesTheLooksFlatFaceAndGlyphColour)
{
    CKTEdit flat;
    flat.m_bFlatButton = TRUE;
    CKTVisualManager base(TRUE);
    CKTVisualManagerXP xp(TRUE);
    CKTVisualManager2003 office(TRUE);
    const COLORREF xpPressed = BrushColorOf(xp.m_brHighlightPressed), xpHot = BrushColorOf(xp.m_brHighlight);
    const auto contrast = [](COLORREF fill) { return CKTDrawManager::ContrastGray(fill, COLORREF(-1), 0.0); };
    const struct {
        const char* look;
        CKTVisualManager* manager;
        int state;
        Face expected;
    } rows[] = {
        // The base look: a framed fill in the button colours, the glyph as the edit gave it.
        {"base", &base, kNormal, {globalData.clrBtnFace, globalData.clrBtnText, kEditGlyph}},
        {"base", &base, kPressed, {globalData.clrBtnShadow, globalData.clrBtnText, kEditGlyph}},
        {"base", &base, kHot, {globalData.clrBtnFace, globalData.clrBtnText, kEditGlyph}},
        // XP: the highlight, the glyph in the window colour when pressed.
        {"XP", &xp, kNormal, {globalData.clrBarFace, globalData.clrBarHilite, kEditGlyph}},
        {"XP", &xp, kPressed, {xpPressed, xp.m_clrHighlightBorder, globalData.clrWindow}},
        {"XP", &xp, kHot, {xpHot, xp.m_clrHighlightBorder, kEditGlyph}},
        // 2003: the bar's light face in the toolbar frame; the glyph a grey against the fill.
        {"2003", &office, kNormal,
         {globalData.clrBarHilite, office.m_clrToolbarGradientDark, contrast(globalData.clrBarHilite)}},
        {"2003", &office, kPressed,
         {office.m_clrToolbarGradientDark, office.m_clrHighlightDnGradientLight,
          contrast(office.m_clrToolbarGradientDark)}},
        {"2003", &office, kHot,
         {globalData.clrBarHilite, office.m_clrHighlightGradientLight, contrast(globalData.clrBarHilite)}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.look) + " state " + std::to_string(row.state));
        const Face face = DrawFace(*row.manager, &flat, row.state);
        EXPECT_EQ(face.centre, row.expected.centre);
        EXPECT_EQ(face.edge, row.expected.edge);
        EXPECT_EQ(face.glyph, row.expected.glyph);
    }
}

// An edit without the flat flag (or no edit at all) keeps the base face in
// the XP look: the button face, a sunken inner edge when pressed, the
// glyph colour untouched.
TEST_F(KTLookEditClearButtonTest, OnlyAFlatButtonTakesTheXPHighlight)
{
    CKTEdit plain;
    CKTVisualManagerXP xp(TRUE);
    for (CWnd* edit : {static_cast<CWnd*>(&plain), static_cast<CWnd*>(nullptr)}) {
        SCOPED_TRACE(edit != nullptr ? "plain edit" : "no edit");
        const Face pressed = DrawFace(xp, edit, kPressed);
        EXPECT_EQ(pressed.centre, globalData.clrBtnFace);
        EXPECT_EQ(pressed.glyph, kEditGlyph);
        PixelCanvas canvas(20, 20, 0xFF123456u);
        DcOf dc(canvas.dc());
        COLORREF glyph = kEditGlyph;
        xp.DrawEditClearButton(dc.get(), CRect(2, 2, 18, 18), edit, kPressed, glyph);
        // The sunken inner edge: the dark shadow on the top left inside the face.
        EXPECT_EQ(ColorAt(canvas, 3, 9), globalData.clrBtnDkShadow);
    }
}
