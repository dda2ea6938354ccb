// Caption buttons drawn with glyph -1 show the button's own glyph (close,
// pin, menu) in every look and state, and the docking bar's scroll button
// shows its arrow. Probes count pixels of the glyph colour (tolerance 0).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/afxgdi/Dc.h"

#include "ThemeTestSupport.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/themes/KTLookButtonState.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTVisualManager2003.h"
#include "toolkit/themes/KTWinXPVisualManager.h"

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;
using themetest::DcOf;

namespace {

constexpr int kButtonSize = 17;
// The glyphs the docking pane's close, pin and menu buttons give for their normal state.
constexpr int kCloseGlyph = 5, kPinGlyph = 16, kMenuGlyph = 7, kScrollUpGlyph = 24;

enum class ButtonState { Normal, Hot, Pushed, Disabled };

const char* StateName(ButtonState state)
{
    switch (state) {
    case ButtonState::Normal: return "normal";
    case ButtonState::Hot: return "hot";
    case ButtonState::Pushed: return "pushed";
    case ButtonState::Disabled: return "disabled";
    }
    return "";
}

// Disabled sets neither flag, so its button equals the Normal one; the disabled state reaches the
// look only as an argument of DrawCaptionButton in GlyphPixels. Hot sets highlighted alone, while
// Pushed sets both highlighted and pushed.
CKTLookCaptionButtonState ButtonIn(ButtonState state, int glyph)
{
    CKTLookCaptionButtonState button;
    button.rect = CRect(0, 0, kButtonSize, kButtonSize);
    button.highlighted = state == ButtonState::Hot || state == ButtonState::Pushed;
    button.pushed = state == ButtonState::Pushed;
    button.glyph = glyph;
    return button;
}

// Draws one button on a canvas of its own and counts the pixels that match glyphColor exactly, so
// nothing left from another state or look is counted. The canvas starts as 0x123456, which is
// neither the black nor the grey the flat looks are probed for.
int GlyphPixels(CKTVisualManager& look, ButtonState state, int ownGlyph, COLORREF glyphColor)
{
    PixelCanvas canvas(kButtonSize, kButtonSize, 0xFF123456u);
    DcOf dc(canvas.dc());
    // The trailing -1 names no glyph, so the look has to fall back on button.glyph, which holds
    // ownGlyph. With ownGlyph -1 as well there is nothing to draw.
    look.DrawCaptionButton(dc.get(), ButtonIn(state, ownGlyph), FALSE, state == ButtonState::Disabled, -1);
    return canvas.count(PixelOf(glyphColor));
}

class KTLookCaptionButtonGlyphTest : public themetest::DistinctColorsTest {};

}  // namespace

TEST_F(KTLookCaptionButtonGlyphTest, GlyphMinusOneDrawsTheButtonsOwnGlyph)
{
    const ButtonState states[] = {ButtonState::Normal, ButtonState::Hot, ButtonState::Pushed, ButtonState::Disabled};
    // The base look: the glyph in the variant for the bar face, grey when disabled.
    CKTVisualManager base(TRUE);
    const COLORREF baseGlyph = CMenuGlyphs::VariantColor(CMenuGlyphs::VariantForBackground(globalData.clrBarFace, TRUE));
    const COLORREF grey = CMenuGlyphs::VariantColor(CMenuGlyphs::kGray);
    // The flat looks: black on an inactive caption, the highlight's glyph colour when hot or pushed.
    CKTVisualManagerXP flat(TRUE);
    CKTVisualManager2003 gradient(TRUE);
    CKTWinXPVisualManager native(TRUE);  // no visual styles: the flat drawing
    struct LookCase {
        const char* name;
        CKTVisualManager* look;
        std::function<COLORREF(ButtonState)> color;
    };
    // Makes the expected-colour function for one flat look. The inner lambda holds a reference and
    // reads the highlight colours when it is called, so the look must outlive the table; here both
    // are locals of the test. Normal takes the default branch and gives black.
    auto flatColors = [](CKTVisualManagerXP& look) {
        return [&look](ButtonState state) {
            switch (state) {
            case ButtonState::Hot: return KTGlyphColorFor(look.m_clrHighlight);
            case ButtonState::Pushed: return KTGlyphColorFor(look.m_clrHighlightPressed);
            case ButtonState::Disabled: return RGB(128, 128, 128);
            default: return RGB(0, 0, 0);
            }
        };
    };
    const LookCase looks[] = {
        {"base", &base, [&](ButtonState state) { return state == ButtonState::Disabled ? grey : baseGlyph; }},
        {"flat", &flat, flatColors(flat)},
        {"gradient", &gradient, flatColors(gradient)},
        {"native", &native, flatColors(native)},
    };
    for (const LookCase& l : looks) {
        for (ButtonState state : states) {
            const COLORREF color = l.color(state);
            const std::string where = std::string(l.name) + ", " + StateName(state);
            // The zero count is the control for the loop below: it shows that face and frame hold
            // no pixel of the probed colour, so a count above 0 there comes from the glyph. A look
            // that framed the button in its glyph colour would fail here.
            EXPECT_EQ(GlyphPixels(*l.look, state, -1, color), 0) << where << ": a button without a glyph shows none";
            for (int glyph : {kCloseGlyph, kPinGlyph, kMenuGlyph}) {
                EXPECT_GT(GlyphPixels(*l.look, state, glyph, color), 0) << where << ", glyph " << glyph;
            }
        }
    }
}

TEST_F(KTLookCaptionButtonGlyphTest, ScrollButtonShowsItsArrow)
{
    CKTVisualManager base(TRUE);
    CKTVisualManagerXP flat(TRUE);
    // The expected arrow colour follows the face under it: the bar face in the base look, the
    // scroll button's own face in the flat look.
    const struct {
        const char* name;
        CKTVisualManager* look;
        COLORREF glyph;
    } cases[] = {
        {"base", &base, CMenuGlyphs::VariantColor(CMenuGlyphs::VariantForBackground(globalData.clrBarFace, TRUE))},
        {"flat", &flat,
         CMenuGlyphs::VariantColor(CMenuGlyphs::VariantForBackground(flat.m_clrDockScrollButtonFace, TRUE))},
    };
    for (const auto& c : cases) {
        for (int glyph : {-1, kScrollUpGlyph}) {
            PixelCanvas canvas(kButtonSize, kButtonSize, 0xFF123456u);
            DcOf dc(canvas.dc());
            c.look->DrawDockingBarScrollButton(dc.get(), ButtonIn(ButtonState::Normal, glyph));
            // One comparison covers both rounds: glyph -1 must leave no pixel of the arrow colour
            // (false equals false), glyph 24 at least one (true equals true).
            EXPECT_EQ(canvas.count(PixelOf(c.glyph)) > 0, glyph != -1) << c.name << ", glyph " << glyph;
        }
    }
}
