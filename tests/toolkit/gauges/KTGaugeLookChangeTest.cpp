// A look change passed through a container: the gauges and switches whose
// colours follow the look take the new look's, the others keep theirs; a
// progress indicator with a visual state of its own current keeps its
// colours too.
#include <gtest/gtest.h>

#include "toolkit/gauges/KTCircularGaugeImpl.h"
#include "toolkit/gauges/KTCircularProgressIndicatorImpl.h"
#include "toolkit/gauges/KTGaugeLook.h"
#include "toolkit/gauges/KTLinearGaugeImpl.h"
#include "toolkit/gauges/KTNumericIndicatorImpl.h"
#include "toolkit/gauges/KTSwitchImpl.h"
#include "toolkit/visual/KTVisualContainer.h"

namespace {

// Two looks, told apart by the pointer colours they give.
CKTColor g_lookColour;

// The base colours are filled first, so that the look's colour replaces what they set for the
// pointer; in the other order they could overwrite it.
void FillCircular(CKTCircularGaugeColors& colors)
{
    KTGaugeLook::FillCircularBase(colors);
    colors.m_brPointerFill.SetColor(g_lookColour);
    colors.m_brPointerOutline.SetColor(g_lookColour);
}

void FillLinear(CKTLinearGaugeColors& colors)
{
    KTGaugeLook::FillLinearBase(colors);
    colors.m_brPointerFill.SetColor(g_lookColour);
}

void FillNumeric(CKTNumericIndicatorColors& colors, int)
{
    colors.m_brDigit.SetColor(g_lookColour);
}

// Sets the flag together with the colour, so that a switch filled from here carries the mark of
// colours taken from the look.
void FillSwitch(CKTSwitchColors& colors)
{
    colors.fromVisualManager = 1;
    colors.fillOnBrush.SetColor(g_lookColour);
}

// Installs the test's fillers for the life of a scope and resets them to null at its end, so that
// later tests do not run with this look. It has to exist before the first gauge loads its colours.
class LookScope {
public:
    explicit LookScope(const CKTColor& colour)
    {
        g_lookColour = colour;
        KTGaugeLook::SetFillers(FillCircular, FillLinear);
        KTGaugeLook::SetNumericFiller(FillNumeric);
        KTGaugeLook::SetSwitchFiller(FillSwitch);
    }
    ~LookScope()
    {
        KTGaugeLook::SetFillers(nullptr, nullptr);
        KTGaugeLook::SetNumericFiller(nullptr);
        KTGaugeLook::SetSwitchFiller(nullptr);
    }
    // A copy's destructor would remove the fillers while the first scope still relied on them.
    LookScope(const LookScope&) = delete;
    LookScope& operator=(const LookScope&) = delete;
    // Changes just the colour the fillers will hand out. Gauges filled earlier keep their colours
    // until they are told to reload.
    void Switch(const CKTColor& colour) { g_lookColour = colour; }
};

const CKTColor kFirst(1, 0, 0);
const CKTColor kSecond(0, 0, 1);

}  // namespace

// Pairs an object that follows the look with one of the same kind that does not, so the test
// catches both a missed reload and one that goes too far.
TEST(KTGaugeLookChange, GaugesThatFollowTheLookReloadTheirColours)
{
    LookScope look(kFirst);
    CKTVisualContainer container;
    // Returns the pointer with its own type, so the class's own methods stay within reach after
    // the object has gone into the container.
    const auto add = [&container](auto* object) {
        container.Add(object);
        return object;
    };
    auto* circular = add(new CKTCircularGaugeImpl);
    circular->GetColors().LoadStyle(CKTCircularGaugeColors::VisualManager);
    auto* fixedCircular = add(new CKTCircularGaugeImpl);  // style 0 of its own
    auto* linear = add(new CKTLinearGaugeImpl);
    linear->GetColors().LoadStyle(CKTLinearGaugeColors::VisualManager);
    auto* numeric = add(new CKTNumericIndicatorImpl);
    numeric->GetColors() = CKTNumericIndicatorColors(0, TRUE);
    auto* fixedNumeric = add(new CKTNumericIndicatorImpl);
    // This indicator is used just as constructed, and the check further down finds the look's
    // colour in it without any style being loaded.
    auto* progress = add(new CKTCircularProgressIndicatorImpl);
    auto* stated = add(new CKTCircularProgressIndicatorImpl);
    auto* lookSwitch = add(new CKTSwitchImpl);
    lookSwitch->SetSwitchColors(CKTSwitchImpl::MakeColors(TRUE));
    auto* fixedSwitch = add(new CKTSwitchImpl);  // the built-in colours
    stated->AddColorTheme(0);
    // Selecting the theme makes the indicator's own visual state current. This happens under the
    // first look, which is why the last check expects kFirst.
    ASSERT_TRUE(stated->SelectColorTheme(1));

    // Make sure that the first look has arrived; otherwise finding the second one later would not
    // prove that anything was reloaded.
    ASSERT_EQ(circular->GetColors().m_brPointerFill.GetColor(), kFirst);
    ASSERT_EQ(progress->GetProgressColors().m_brProgressFill.GetColor(), kFirst);
    ASSERT_EQ(lookSwitch->GetSwitchColors().fillOnBrush.GetColor(), kFirst);
    // The fixed objects are compared with what they held before the change, so the test does not
    // depend on the built-in colours themselves.
    const CKTColor fixedOn = fixedSwitch->GetSwitchColors().fillOnBrush.GetColor();
    const CKTColor fixedPointer = fixedCircular->GetColors().m_brPointerFill.GetColor();
    const CKTColor fixedDigit = fixedNumeric->GetColors().m_brDigit.GetColor();
    // Clears the flags left by the setup, so that a dirty object after the change owes it to the
    // look change.
    for (int i = 0; i < container.GetCount(); ++i) container.GetAt(i)->SetDirty(FALSE, FALSE);

    // The colour has to change before the notification, because the fillers read it at the moment
    // the gauges reload.
    look.Switch(kSecond);
    container.OnSysColorChange();

    EXPECT_EQ(circular->GetColors().m_brPointerFill.GetColor(), kSecond);
    EXPECT_EQ(linear->GetColors().m_brPointerFill.GetColor(), kSecond);
    EXPECT_EQ(numeric->GetColors().m_brDigit.GetColor(), kSecond);
    EXPECT_EQ(progress->GetProgressColors().m_brProgressFill.GetColor(), kSecond);
    // The level bar holds its own copy of the brush, so reloading the indicator's colours alone
    // would leave the ring in the old one.
    EXPECT_EQ(progress->GetLevelBar(0)->m_brValue.GetColor(), kSecond) << "the ring is drawn in it";
    EXPECT_EQ(lookSwitch->GetSwitchColors().fillOnBrush.GetColor(), kSecond);
    EXPECT_EQ(fixedSwitch->GetSwitchColors().fillOnBrush.GetColor(), fixedOn);
    // The casts give the list a single element type; without them the braces would mix three
    // pointer types and not compile.
    for (CKTBaseVisualObject* object : {static_cast<CKTBaseVisualObject*>(circular),
                                        static_cast<CKTBaseVisualObject*>(linear),
                                        static_cast<CKTBaseVisualObject*>(progress)})
        EXPECT_TRUE(object->IsDirty()) << object->GetRuntimeClass()->m_lpszClassName << " lays out again";

    EXPECT_EQ(fixedCircular->GetColors().m_brPointerFill.GetColor(), fixedPointer);
    EXPECT_EQ(fixedNumeric->GetColors().m_brDigit.GetColor(), fixedDigit);
    EXPECT_EQ(stated->GetProgressColors().m_brProgressFill.GetColor(), kFirst)
        << "its own visual state stays current";
}
