/*
 * Checks how a text gauge measures, places and colours its text and the small label beside it,
 * without a window. A fixture draws the gauge on a recording graphics manager that keeps the text,
 * rectangle, opacity and size of each DrawText call; a test sets up the gauge, calls Draw and
 * inspects that list. The label is drawn before the text, so with both present index 0 is the
 * label. The last tests leave drawing aside and check colour states, copying, accessibility
 * answers and, together with a lamp indicator, how a container's edit mode affects a change of
 * state.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RecordingGraphicsManager.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/gauges/KTColorIndicatorImpl.h"
#include "toolkit/gauges/KTTextGaugeImpl.h"
#include "toolkit/visual/KTVisualContainer.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PumpUntilIdle;

namespace {

// A recording manager that measures like a proportional font: '1' is half
// as wide as the other characters (each half the font size wide).
struct ProportionalManager : RecordingGraphicsManager {
    // What one DrawText call received. The opacity comes from the brush and the size from the
    // format, so blinking and label scaling can be checked without parsing the log.
    struct Text {
        std::string text;
        CKTRect rect;
        double opacity;
        float size;
    };
    ProportionalManager()
    {
        // The manager's own address serves as a non-null CDC pointer, since no real device context
        // is involved.
        BindDC(reinterpret_cast<CDC*>(this));
        BeginDraw();
    }
    CKTSize GetTextSize(const CString& text, const CKTTextFormat& format, double wrapWidth = 0.0,
                        BOOL ignoreRotation = FALSE) override
    {
        CKTSize size = RecordingGraphicsManager::GetTextSize(text, format, wrapWidth, ignoreRotation);
        // Only wrapping formats are noted, so an entry proves that a wrapped measurement took
        // place, and at which width.
        if (format.IsWordWrap()) wraps.push_back(wrapWidth);
        // At 20 points a '1' loses 5 of its 10 units: "888" measures 30 and "111" measures 15. The
        // difference shows whether the gauge measures the digits on display or a fixed wide digit.
        const double narrow = format.GetSize() / 4.0;
        for (int i = 0; i < text.GetLength(); ++i)
            if (text[i] == '1') size.cx -= narrow;
        return size;
    }
    void DrawText(const CString& text, const CKTRect& rect, const CKTTextFormat& format,
                  const CKTBrush& brush) override
    {
        texts.push_back(Text{std::string(text), rect, brush.GetOpacity(), format.GetSize()});
        RecordingGraphicsManager::DrawText(text, rect, format, brush);
    }
    std::vector<Text> texts;
    std::vector<double> wraps;
};

// A 200 x 60 indicator with a 20-point text and a half-size "mV" label.
struct TextGaugeFixture {
    ProportionalManager gm;
    CKTTextGaugeImpl gauge{"888", CKTColor(0, 0, 0.5, 1)};

    TextGaugeFixture()
    {
        // CKTRect takes left, right, top, bottom, so this is x from 0 to 200 and y from 0 to 60.
        gauge.SetRect(CKTRect(0, 200, 0, 60));
        gauge.SetTextFormat(CKTTextFormat("Sans", 20.0f));
    }
    void Draw()
    {
        // Both records are emptied first, so each Draw is judged by itself and not by what the
        // set-up or an earlier Draw left behind.
        gm.texts.clear();
        gm.TakeLog();
        gauge.OnDraw(&gm, gauge.GetRect(), CKTBaseVisualObject::kDrawAll);
    }
};

}  // namespace

TEST(KTTextGauge, EmptyTextDrawsNothing)
{
    TextGaugeFixture f;
    f.gauge.SetText("", CKTColor(0, 0, 0, 1));
    f.Draw();
    EXPECT_TRUE(f.gm.TakeLog().empty()) << "not even the background";
    // The same gauge draws again once it has text, so the empty log above is due to the empty
    // text. Without a label there is one entry.
    f.gauge.SetText("12", CKTColor(0, 0, 0, 1));
    f.Draw();
    EXPECT_EQ(f.gm.texts.size(), 1u);
}

TEST(KTTextGauge, LabelRatioIsKeptWithinRange)
{
    const struct {
        double set;
        double kept;
    } cases[] = {{0.05, 0.1}, {3.0, 1.0}, {0.4, 0.4}};
    for (const auto& c : cases) {
        CKTTextGaugeImpl gauge("1");
        gauge.SetLabel("V", c.set, TRUE, CKTBrush());
        EXPECT_DOUBLE_EQ(gauge.GetLabelSizeRatio(), c.kept) << c.set;
    }
}

TEST(KTTextGauge, LabelPlacementOverTheNineAlignments)
{
    using F = CKTTextFormat;
    // Text 888 is 30 wide, the label "mV" 10 wide at half size, the gap 2.
    const struct {
        int horz;
        int vert;
        BOOL baseline;
        // Leading text starts at 0, so the label starts at 30 + 2 = 32. Trailing puts the label at
        // 190 to 200 and ends the text at 188, before the gap. Centring moves the text rectangle
        // left by 5, half the label's width: the text then spans 80 to 110 and the label starts at
        // 112.
        CKTRect text;
        // In each row the label shares the text's top and bottom; only the horizontal span
        // differs.
        CKTRect label;
    } cases[] = {
        {F::kLeading, F::kTop, TRUE, CKTRect(0, 200, 0, 15), CKTRect(32, 200, 0, 15)},
        {F::kLeading, F::kCentreParagraph, TRUE, CKTRect(0, 200, 15, 35), CKTRect(32, 200, 15, 35)},
        {F::kLeading, F::kBottom, TRUE, CKTRect(0, 200, 0, 60), CKTRect(32, 200, 0, 60)},
        {F::kTrailing, F::kTop, TRUE, CKTRect(0, 188, 0, 15), CKTRect(190, 200, 0, 15)},
        {F::kTrailing, F::kCentreParagraph, TRUE, CKTRect(0, 188, 15, 35), CKTRect(190, 200, 15, 35)},
        {F::kTrailing, F::kBottom, TRUE, CKTRect(0, 188, 0, 60), CKTRect(190, 200, 0, 60)},
        {F::kCentreText, F::kTop, TRUE, CKTRect(-5, 195, 0, 15), CKTRect(112, 200, 0, 15)},
        {F::kCentreText, F::kCentreParagraph, TRUE, CKTRect(-5, 195, 15, 35), CKTRect(112, 200, 15, 35)},
        {F::kCentreText, F::kBottom, TRUE, CKTRect(-5, 195, 0, 60), CKTRect(112, 200, 0, 60)},
        // Off the baseline the text keeps the whole height, whatever its alignment.
        {F::kLeading, F::kTop, FALSE, CKTRect(0, 200, 0, 60), CKTRect(32, 200, 0, 60)},
        {F::kLeading, F::kCentreParagraph, FALSE, CKTRect(0, 200, 0, 60), CKTRect(32, 200, 0, 60)},
        {F::kLeading, F::kBottom, FALSE, CKTRect(0, 200, 0, 60), CKTRect(32, 200, 0, 60)},
        {F::kTrailing, F::kTop, FALSE, CKTRect(0, 188, 0, 60), CKTRect(190, 200, 0, 60)},
        {F::kTrailing, F::kCentreParagraph, FALSE, CKTRect(0, 188, 0, 60), CKTRect(190, 200, 0, 60)},
        {F::kTrailing, F::kBottom, FALSE, CKTRect(0, 188, 0, 60), CKTRect(190, 200, 0, 60)},
        {F::kCentreText, F::kTop, FALSE, CKTRect(-5, 195, 0, 60), CKTRect(112, 200, 0, 60)},
        {F::kCentreText, F::kCentreParagraph, FALSE, CKTRect(-5, 195, 0, 60), CKTRect(112, 200, 0, 60)},
        {F::kCentreText, F::kBottom, FALSE, CKTRect(-5, 195, 0, 60), CKTRect(112, 200, 0, 60)},
    };
    for (const auto& c : cases) {
        // "111" is 15 wide instead of 30 but must give the same rectangles. A label placed after
        // the real digits would start at 17 instead of 32 with leading text, and would jump about
        // as the value changes.
        for (const char* text : {"888", "111"}) {
            SCOPED_TRACE(std::string(text) + " h" + std::to_string(c.horz) + " v" + std::to_string(c.vert) +
                         (c.baseline ? " baseline" : ""));
            TextGaugeFixture f;
            CKTTextFormat format("Sans", 20.0f);
            format.SetTextAlignment(c.horz);
            format.SetParagraphAlignment(c.vert);
            f.gauge.SetTextFormat(format);
            f.gauge.SetText(text, CKTColor(0, 0, 0.5, 1));
            f.gauge.SetLabel("mV", 0.5, c.baseline, CKTBrush(CKTColor(0.5, 0, 0)));
            f.Draw();
            // The entries are indexed below, so a missing one has to end the test here.
            ASSERT_EQ(f.gm.texts.size(), 2u);
            const ProportionalManager::Text& label = f.gm.texts[0];
            const ProportionalManager::Text& shown = f.gm.texts[1];
            EXPECT_EQ(label.text, "mV");
            EXPECT_FLOAT_EQ(label.size, 10.0f);
            EXPECT_EQ(label.rect, c.label) << "the label sits as after 888, whatever the digits";
            EXPECT_EQ(shown.rect, c.text);
        }
    }
}

TEST(KTTextGauge, LabelLeftOfTheTextEndIsDrawnOnly)
{
    TextGaugeFixture f;
    // The rectangle is exactly as wide as "888". The label would have to start at 32, beyond the
    // right edge at 30, so it is left out while the text is still drawn.
    f.gauge.SetRect(CKTRect(0, 30, 0, 60));
    CKTTextFormat format("Sans", 20.0f);
    format.SetTextAlignment(CKTTextFormat::kLeading);
    f.gauge.SetTextFormat(format);
    f.gauge.SetLabel("mV", 0.5, TRUE, CKTBrush(CKTColor(0.5, 0, 0)));
    f.Draw();
    ASSERT_EQ(f.gm.texts.size(), 1u) << "no room after the text";
    EXPECT_EQ(f.gm.texts[0].text, "888");
}

TEST(KTTextGauge, FormatChangeRebuildsTheLabelAtItsRatio)
{
    TextGaugeFixture f;
    f.gauge.SetLabel("mV", 0.5, TRUE, CKTBrush(CKTColor(0.5, 0, 0)));
    // Drawing builds the label's format from the text's: 20 × 0.5 = 10.
    f.Draw();
    EXPECT_FLOAT_EQ(f.gauge.GetLabelFormat().GetSize(), 10.0f);
    // A new text format empties the label's format, which reads as size 0 until the next draw
    // rebuilds it at 32 × 0.5 = 16. Code that reads it between the two must expect the 0.
    f.gauge.SetTextFormat(CKTTextFormat("Sans", 32.0f));
    EXPECT_EQ(f.gauge.GetLabelFormat().GetSize(), 0.0f) << "emptied";
    f.Draw();
    EXPECT_FLOAT_EQ(f.gauge.GetLabelFormat().GetSize(), 16.0f);
}

TEST(KTTextGauge, DefaultSizeOfAWrappingTextUsesWidth50)
{
    TextGaugeFixture f;
    CKTTextFormat format("Sans", 20.0f);
    format.SetWordWrap(TRUE);
    f.gauge.SetTextFormat(format);
    // Twenty characters of 10 units each, 200 in all, which is also the width of the rectangle.
    f.gauge.SetText("a long wrapping text", CKTColor(0, 0, 0, 1));
    EXPECT_EQ(f.gauge.GetContentSize(&f.gm).cx, 200.0) << "content wraps at the rectangle's width";
    f.gauge.SetRect(CKTRect(0, 0, 0, 60));
    EXPECT_EQ(f.gauge.GetContentSize(&f.gm), CKTSize()) << "no width to wrap in";
    // One entry for two queries: the first measured at the rectangle's width of 200, the second
    // returned an empty size without measuring.
    EXPECT_EQ(f.gm.wraps, std::vector<double>{200.0});
}

TEST(KTTextGauge, BlinkOnPhaseHalvesTextAndLabel)
{
    // Declared before the fixture, so it is destroyed after the gauge that flashes on it.
    HeadlessDesktop desktop;
    TextGaugeFixture f;
    f.gauge.SetLabel("mV", 0.5, TRUE, CKTBrush(CKTColor(0.5, 0, 0)));
    f.gauge.StartFlashing(200, 0);
    // Runs until the first on phase. The limit of 10 steps makes a gauge that does not light up
    // fail at the assertion below instead of looping for ever.
    for (int i = 0; i < 10 && !f.gauge.IsFlashOn(); ++i) {
        HeadlessDesktop::AdvanceTime(100);
        PumpUntilIdle();
    }
    ASSERT_TRUE(f.gauge.IsFlashOn());
    f.Draw();
    ASSERT_EQ(f.gm.texts.size(), 2u);
    EXPECT_DOUBLE_EQ(f.gm.texts[0].opacity, 0.5);
    EXPECT_DOUBLE_EQ(f.gm.texts[1].opacity, 0.5);
    // Stopping restores full opacity at the next draw, so the halving belongs to the phase and is
    // not written into the brush.
    f.gauge.StopFlashing();
    f.Draw();
    EXPECT_DOUBLE_EQ(f.gm.texts[1].opacity, 1.0);
}

TEST(KTTextGauge, StatesCopyAndAccessibility)
{
    CKTTextGaugeImpl gauge("42", CKTColor(0, 0, 1, 1));
    // The new states are filled from the brush in use, so state 2 starts out with the
    // constructor's blue.
    gauge.SetColorThemeCount(3);
    CKTTextGaugeColors state;
    ASSERT_TRUE(gauge.GetStateColors(2, state));
    EXPECT_EQ(state.m_brText.GetColor(), CKTColor(0, 0, 1, 1)) << "from the current brush";
    ASSERT_TRUE(gauge.SelectColorTheme(2));
    gauge.SetTextBrush(CKTBrush(CKTColor(1, 0, 0)));
    // Stores the red brush in state 2, the selected one. State 0 keeps its blue, as the selection
    // below shows.
    gauge.UpdateColorTheme();
    EXPECT_FALSE(gauge.RemoveColorTheme(2)) << "the current state stays";
    ASSERT_TRUE(gauge.SelectColorTheme(0));
    EXPECT_EQ(gauge.GetTextBrush().GetColor(), CKTColor(0, 0, 1, 1));

    CKTTextGaugeImpl copy;
    // The source is showing state 0 by now, so the red found below can only come from the copied
    // state 2, not from the brush in use.
    copy.CopyFrom(gauge);
    ASSERT_TRUE(copy.SelectColorTheme(2));
    EXPECT_EQ(copy.GetTextBrush().GetColor(), CKTColor(1, 0, 0)) << "a copy selects the copied state";
    EXPECT_EQ(copy.GetText(), CString("42"));

    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    ASSERT_EQ(gauge.get_accName(self, &name), S_OK);
    EXPECT_EQ(std::u16string(name), u"42") << "the text when the object has no name";
    // The caller owns the returned BSTR and frees it before the variable is used again.
    SysFreeString(name);
    gauge.SetName("Voltage");
    ASSERT_EQ(gauge.get_accName(self, &name), S_OK);
    EXPECT_EQ(std::u16string(name), u"Voltage");
    SysFreeString(name);
    VARIANT role{};
    ASSERT_EQ(gauge.get_accRole(self, &role), S_OK);
    EXPECT_EQ(role.lVal, 41);
}

// In a container in edit mode, selecting another state first writes the
// edited colours back into the state being left.
TEST(KTIndicatorStates, EditModeWritesBackIntoTheStateLeft)
{
    CKTVisualContainer container;
    auto* text = new CKTTextGaugeImpl("1", CKTColor(0, 0, 1, 1));
    auto* lamp = new CKTColorIndicatorImpl;
    container.Add(text);
    container.Add(lamp);
    // Run mode goes first and must leave state 0 as it was; the same steps in edit mode must store
    // the green there.
    for (BOOL edit : {FALSE, TRUE}) {
        SCOPED_TRACE(edit ? "edit mode" : "run mode");
        container.SetEditMode(edit);
        text->SetColorThemeCount(2);
        lamp->SetColorThemeCount(2);
        ASSERT_TRUE(text->SelectColorTheme(0));
        ASSERT_TRUE(lamp->SelectColorTheme(0));
        // The green goes into the current colours alone; UpdateColorTheme is not called, so only
        // the change of state can store it.
        text->SetTextBrush(CKTBrush(CKTColor(0, 1, 0)));
        lamp->GetLampColors().m_brFill = CKTBrush(CKTColor(0, 1, 0));
        ASSERT_TRUE(text->SelectColorTheme(1));
        ASSERT_TRUE(lamp->SelectColorTheme(1));
        CKTTextGaugeColors textState;
        CKTColorIndicatorColors lampState;
        ASSERT_TRUE(text->GetStateColors(0, textState));
        ASSERT_TRUE(lamp->GetStateColors(0, lampState));
        EXPECT_EQ(textState.m_brText.GetColor() == CKTColor(0, 1, 0), static_cast<bool>(edit));
        EXPECT_EQ(lampState.m_brFill.GetColor() == CKTColor(0, 1, 0), static_cast<bool>(edit));
        // Back to the stored colours for the next round.
        ASSERT_TRUE(text->SelectColorTheme(0));
        // Edit mode is switched off before the blue is put back, so the explicit UpdateColorTheme
        // does the storing.
        container.SetEditMode(FALSE);
        text->SetTextBrush(CKTBrush(CKTColor(0, 0, 1, 1)));
        text->UpdateColorTheme();
        lamp->GetLampColors().m_brFill = CKTBrush(CKTColor(0, 0, 1, 1));
        lamp->UpdateColorTheme();
    }
}
