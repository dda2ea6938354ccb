// The calculator's pictures: the popup of an edit with the memory set, and
// a child calculator with three owner keys and the scientific keys, in the
// base look and in the skinned look's calculator skin, at 96 and 144 DPI,
// and in the three styles of the 2012 studio look at 96 DPI.
#include <gtest/gtest.h>

#include <afx.h>

#include <ostream>
#include <string>

#include "platform/testkit/AppSpy.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "tests/toolkit/controls/ControlsTestSupport.h"
#include "toolkit/controls/KTCalculator.h"
#include "toolkit/controls/KTCalculatorPopup.h"
#include "toolkit/controls/KTEdit.h"
#include "toolkit/themes/KTVisualManager2007.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"


namespace {

using marlevo::testkit::PumpAppUntilIdle;

// Fills, frames and the key faces are exact; antialiased text may differ by
// a few levels per channel between font rasterisers.
constexpr int kCalculatorTolerance = 8;

struct Look {
    const char* name;
    bool skinned;
    bool studio = false;  // the 2012 studio look in `style`
    CKTVisualManagerVS2012::VS2012Style style = CKTVisualManagerVS2012::VS2012_Light;
};

// A case's look by its name in test listings.
void PrintTo(const Look& look, std::ostream* out) { *out << look.name; }

// The look of a case for the test's length; the base look after.
class LookScope {
public:
    explicit LookScope(const Look& look) : m_skinned(look.skinned)
    {
        if (!look.studio) return;
        CKTVisualManagerVS2012::m_Style = look.style;
        CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManagerVS2012));
        EXPECT_NE(dynamic_cast<CKTVisualManagerVS2012*>(CKTVisualManager::Current()), nullptr);
    }
    ~LookScope() { CKTVisualManagerVS2012::m_Style = CKTVisualManagerVS2012::VS2012_Light; }
    LookScope(const LookScope&) = delete;
    LookScope& operator=(const LookScope&) = delete;

private:
    controls_test::SkinnedLookScope m_skinned;
};

class CalculatorPictureTest : public ::testing::TestWithParam<std::tuple<Look, int>> {
protected:
    const Look& TheLook() const { return std::get<0>(GetParam()); }
    int Dpi() const { return std::get<1>(GetParam()); }
    std::string Name(const char* picture) const
    {
        return std::string(picture) + "_" + TheLook().name + "_" + std::to_string(Dpi());
    }
};

TEST_P(CalculatorPictureTest, ThePopupOfAnEditWithTheMemorySet)
{
    controls_test::Stage stage(Dpi(), 420, 360);
    LookScope look(TheLook());
    CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
    CKTEdit edit;
    ASSERT_TRUE(edit.CreateEx(WS_EX_CLIENTEDGE, "EDIT", "12.5", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL,
                              stage.ScaledRect(20, 20, 200, 44), &stage.Parent(), 100));
    edit.EnableCalculatorButton();
    PumpAppUntilIdle();
    CRect button = edit.GetButtonRect();
    edit.ClientToScreen(button);
    marlevo::testkit::ClickAt(button.CenterPoint());
    PumpAppUntilIdle();
    auto* popup = dynamic_cast<CKTCalculatorPopup*>(edit.GetCalculatorPopup());
    ASSERT_NE(popup, nullptr);
    marlevo::testkit::PressChord(marlevo::testkit::kChordControl, 'P');  // M+
    marlevo::testkit::TypeText("*4");
    PumpAppUntilIdle();
    marlevo::testkit::HeadlessDesktop::AdvanceTime(150);  // the typed key is released
    PumpAppUntilIdle();
    ASSERT_EQ(popup->GetCalculator().GetMemory(), 12.5);
    popup->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    auto screen = controls_test::ScreenOf(*popup);
    const std::string name = Name("calculator_popup_memory");
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(*screen, controls_test::Golden(name), kCalculatorTolerance, name));
    popup->SendMessage(WM_CLOSE);
    PumpAppUntilIdle();
    edit.DestroyWindow();
    CKTPopupMenu::SetAnimationType(CKTPopupMenu::kSystemAnimation);
}

TEST_P(CalculatorPictureTest, AChildWithOwnerKeysAndTheScientificKeys)
{
    controls_test::Stage stage(Dpi(), 420, 420);
    LookScope look(TheLook());
    CKTCalculator calculator(3, 0, static_cast<CKTEdit*>(nullptr));
    ASSERT_TRUE(calculator.Create(&stage.Parent(), stage.ScaledRect(10, 10, 220, 300), 500));
    CStringList labels;
    labels.AddTail("&Net");
    labels.AddTail("Tax");
    labels.AddTail("VAT");
    calculator.SetExtraCommandTexts(labels);
    CList<UINT, UINT> commands;
    for (UINT id = CKTCalculator::kSin; id <= CKTCalculator::kPi; ++id) commands.AddTail(id);
    calculator.SetExtraCommands(commands);
    PumpAppUntilIdle();  // the stage paints first: the calculator over it
    calculator.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
    auto screen = controls_test::ScreenOf(calculator);
    const std::string name = Name("calculator_child_keys");
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(*screen, controls_test::Golden(name), kCalculatorTolerance, name));
    calculator.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(LooksAndDpis, CalculatorPictureTest,
                         ::testing::Combine(::testing::Values(Look{"base", false}, Look{"2007", true}),
                                            ::testing::Values(96, 144)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(std::get<1>(info.param));
                         });

INSTANTIATE_TEST_SUITE_P(
    StudioStyles, CalculatorPictureTest,
    ::testing::Combine(::testing::Values(Look{"vs2012_light", false, true, CKTVisualManagerVS2012::VS2012_Light},
                                         Look{"vs2012_dark", false, true, CKTVisualManagerVS2012::VS2012_Dark},
                                         Look{"vs2012_blue", false, true, CKTVisualManagerVS2012::VS2012_Blue}),
                       ::testing::Values(96)),
    [](const auto& info) { return std::string(std::get<0>(info.param).name); });

}  // namespace
