// The 2012 studio look's toolbar button texts and button colours as
// tables: the text of a toolbar button by kind, state, style bits,
// customisation, rebar and accent; hyperlink buttons; the accent on a
// highlight; check glyphs; the code editor's colours; and the base look's
// answers outside normal colour mode.
#include <gtest/gtest.h>

#include <string>

#include "LookTestBars.h"
#include "Studio2012LookTest.h"
#include "ThemeTestSupport.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/dialogs/KTButton.h"
#include "toolkit/docking/KTControlBar.h"
#include "toolkit/docking/KTReBar.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace kt_visual_manager_vs2012_buttons_test {

using Look = CKTVisualManagerVS2012;
using Button = CKTLookButtonState;

namespace {

// Text drawn on this accent comes out white in all three styles, as the last test checks.
constexpr COLORREF kDefaultAccent = themetest::kStudio2012Accent;
// Yellow is bright enough to switch the look to near-black text, RGB(10, 10, 10), on the accent.
// Rows with it reach the branches for light accents that the default accent leaves untested.
constexpr COLORREF kLightAccent = RGB(255, 255, 0);

// The fixture supplies Choose, which sets the style and accent. Each test calls it before
// constructing a Look, and builds a new Look after every further Choose, so that the colours read
// from the object belong to the chosen style.
class KTVisualManagerVS2012ButtonsTest : public themetest::Studio2012LookTest {};

// A push button drawn as a hyperlink, in the state the mouse would leave it.
class LinkButton : public CKTButton {
public:
    // Writes the inherited pushed flag directly, so a test needs no mouse messages or capture to
    // get a pressed button.
    void Set(BOOL pushed) { m_bPushed = pushed; }
};

// Names the source of an expected colour instead of its value, because the look's own colours are
// known only once a Look exists for the row's style and accent. Base stands for whatever the 2010
// look answers for the same button and state.
enum class Role { BarText, BarHilite, TextDisabled, AccentText, AccentHilite, AccentLight, Dark10, GrayText, BtnText,
                  Base };

}  // namespace

// The text of a toolbar button.
TEST_F(KTVisualManagerVS2012ButtonsTest, ToolbarButtonTexts)
{
    // Constructed without a window: the rows need only an object of this type for the button to
    // point at. It is declared outside the loop so that it outlives every button.
    CKTReBar rebar;
    struct Case {
        const char* name;
        Look::VS2012Style style;
        COLORREF accent;
        Button::Kind kind;
        // The button's style bits; the trailing underscore keeps them apart from the look's style
        // above.
        UINT style_;
        // 0 is resting, 1 pressed and 2 hot. The state is passed separately from the style bits,
        // so a row can be in state 1 without the pressed bit, as the own-drawn rows are.
        int state;
        // While customising, visible decides the greying instead of the disabled bit: a disabled
        // but visible button keeps the bar text, and a hidden one without the bit is grey.
        BOOL dropped, ownDrawn, customizing, visible, onRebar;
        Role role;
    };
    const UINT checked = Button::kChecked, pressed = Button::kPressed, disabled = Button::kDisabled;
    // Neighbouring rows mostly differ in one input, so a failure points at one branch. A pressed
    // button, for instance, gives BarHilite in the light style, BarText in the dark style, and
    // RGB(10, 10, 10) in the light style with the yellow accent.
    const Case cases[] = {
        {"plain", Look::VS2012_Light, kDefaultAccent, Button::kToolbarButton, 0, 2, FALSE, FALSE, FALSE, TRUE, FALSE,
         Role::BarText},
        {"disabled", Look::VS2012_Dark, kDefaultAccent, Button::kToolbarButton, disabled, 0, FALSE, FALSE, FALSE, TRUE,
         FALSE, Role::TextDisabled},
        {"disabled in customisation counts as shown", Look::VS2012_Light, kDefaultAccent, Button::kToolbarButton,
         disabled, 0, FALSE, FALSE, TRUE, TRUE, FALSE, Role::BarText},
        {"hidden in customisation", Look::VS2012_Light, kDefaultAccent, Button::kToolbarButton, 0, 0, FALSE, FALSE,
         TRUE, FALSE, FALSE, Role::TextDisabled},
        {"pressed and checked", Look::VS2012_Light, kDefaultAccent, Button::kToolbarButton, pressed | checked, 1,
         FALSE, FALSE, FALSE, TRUE, FALSE, Role::AccentText},
        {"pressed", Look::VS2012_Light, kDefaultAccent, Button::kToolbarButton, pressed, 1, FALSE, FALSE, FALSE, TRUE,
         FALSE, Role::BarHilite},
        {"pressed, dark", Look::VS2012_Dark, kDefaultAccent, Button::kToolbarButton, pressed, 1, FALSE, FALSE, FALSE,
         TRUE, FALSE, Role::BarText},
        {"pressed, light accent", Look::VS2012_Light, kLightAccent, Button::kToolbarButton, pressed, 1, FALSE, FALSE,
         FALSE, TRUE, FALSE, Role::Dark10},
        {"dropped menu button", Look::VS2012_Light, kDefaultAccent, Button::kToolbarMenuButton, 0, 1, TRUE, FALSE,
         FALSE, TRUE, FALSE, Role::BarHilite},
        {"own-drawn pressed", Look::VS2012_Light, kDefaultAccent, Button::kToolbarButton, 0, 1, FALSE, TRUE, FALSE,
         TRUE, FALSE, Role::AccentText},
        {"own-drawn pressed, dark", Look::VS2012_Dark, kDefaultAccent, Button::kToolbarButton, 0, 1, FALSE, TRUE, FALSE,
         TRUE, FALSE, Role::AccentHilite},
        {"own-drawn hot", Look::VS2012_Light, kDefaultAccent, Button::kToolbarButton, 0, 2, FALSE, TRUE, FALSE, TRUE,
         FALSE, Role::AccentLight},
        {"own-drawn hot, blue", Look::VS2012_Blue, kDefaultAccent, Button::kToolbarButton, 0, 2, FALSE, TRUE, FALSE,
         TRUE, FALSE, Role::AccentLight},
        {"blue: the 2010 look's", Look::VS2012_Blue, kDefaultAccent, Button::kToolbarButton, pressed, 1, FALSE, FALSE,
         FALSE, TRUE, FALSE, Role::Base},
        {"checked Outlook button, dark", Look::VS2012_Dark, kDefaultAccent, Button::kOutlookButton, checked, 0, FALSE,
         FALSE, FALSE, TRUE, FALSE, Role::AccentText},
        {"checked Outlook button, dark, light accent", Look::VS2012_Dark, kLightAccent, Button::kOutlookButton,
         checked, 0, FALSE, FALSE, FALSE, TRUE, FALSE, Role::AccentHilite},
        {"Outlook button, light", Look::VS2012_Light, kDefaultAccent, Button::kOutlookButton, checked, 0, FALSE, FALSE,
         FALSE, TRUE, FALSE, Role::Base},
        {"resting on a plain rebar", Look::VS2012_Dark, kDefaultAccent, Button::kToolbarButton, 0, 0, FALSE, FALSE,
         FALSE, TRUE, TRUE, Role::Base},
        {"hot on a plain rebar", Look::VS2012_Dark, kDefaultAccent, Button::kToolbarButton, 0, 2, FALSE, FALSE, FALSE,
         TRUE, TRUE, Role::BarText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(c.style, c.accent);
        Look look(TRUE);
        Button button;
        button.kind = c.kind;
        button.style = c.style_;
        button.dropped = c.dropped;
        button.ownDrawn = c.ownDrawn;
        button.customizing = c.customizing;
        button.visible = c.visible;
        // Other rows leave the bar at its default, so the rebar branch is reached only where a row
        // asks for it.
        if (c.onRebar) button.bar = &rebar;
        COLORREF expected = 0;
        // Resolved after Choose and the constructor have run, since most roles read this Look's
        // members or globalData for the current row.
        switch (c.role) {
        case Role::BarText: expected = globalData.clrBarText; break;
        case Role::BarHilite: expected = globalData.clrBarHilite; break;
        case Role::TextDisabled: expected = look.m_clrTextDisabled; break;
        case Role::AccentText: expected = look.m_clrAccentText; break;
        case Role::AccentHilite: expected = look.m_clrAccentHilight; break;
        case Role::AccentLight: expected = look.m_clrAccentLight; break;
        case Role::Dark10: expected = RGB(10, 10, 10); break;
        case Role::GrayText: expected = globalData.clrGrayText; break;
        case Role::BtnText: expected = globalData.clrBtnText; break;
        // The qualified name bypasses virtual dispatch and asks the 2010 look on the same object.
        // These rows therefore check that the call is passed on, not a fixed colour.
        case Role::Base: expected = look.CKTVisualManagerVS2010::GetToolbarButtonTextColor(button, c.state); break;
        }
        EXPECT_EQ(look.GetToolbarButtonTextColor(button, c.state), expected);
    }
}

// A button of a bar placed in a dialog that keeps the system's colours
// takes the system's button text, grey when disabled, in every state.
TEST_F(KTVisualManagerVS2012ButtonsTest, PlainDialogBarTexts)
{
    // One bar serves all rows; the buttons keep a plain pointer to it, so it has to outlive them.
    themetest::FlaggedBar<CKTControlBar> dialogBar(FALSE, TRUE);
    struct Case {
        Look::VS2012Style style;
        UINT style_;
        int state;
        BOOL customizing, visible;
        Role role;
    };
    // The second row would give the accent text on an ordinary bar, as "pressed and checked" does
    // in the table above; here the bar overrides that. The last row is grey without the disabled
    // bit, because the button is hidden while customising.
    const Case cases[] = {
        {Look::VS2012_Dark, 0, 0, FALSE, TRUE, Role::BtnText},
        {Look::VS2012_Light, Button::kPressed | Button::kChecked, 1, FALSE, TRUE, Role::BtnText},
        {Look::VS2012_Dark, Button::kDisabled, 2, FALSE, TRUE, Role::GrayText},
        {Look::VS2012_Light, 0, 0, TRUE, FALSE, Role::GrayText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.style << " " << c.style_ << " " << c.state);
        Choose(c.style);
        Look look(TRUE);
        Button button;
        button.bar = &dialogBar;
        button.style = c.style_;
        button.customizing = c.customizing;
        button.visible = c.visible;
        // Any role other than BtnText is compared with the system grey, so a new row should use
        // just BtnText or GrayText.
        EXPECT_EQ(look.GetToolbarButtonTextColor(button, c.state),
                  c.role == Role::BtnText ? globalData.clrBtnText : globalData.clrGrayText);
    }
}

// Hyperlink buttons in the look's style: the accent, its text shade when
// hot, the highlight text while pressed, disabled grey; the 2010 look's
// colours for a button outside the look's style.
TEST_F(KTVisualManagerVS2012ButtonsTest, HyperlinkButtonColours)
{
    // Real windows are used because the disabled case below goes through EnableWindow, and a
    // WS_CHILD button cannot be created without a parent window.
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 120, 60),
                                nullptr, 0));
    LinkButton link;
    ASSERT_TRUE(link.Create("Link", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 80, 24),
                            &parent, 1));
    // Opts the button into the look's own colours; the end of the test clears it to reach the 2010
    // look's answer.
    link.m_bVisualManagerStyle = TRUE;
    Choose(Look::VS2012_Light);
    Look look(TRUE);
    EXPECT_EQ(look.GetButtonTextColor(&link, FALSE), kDefaultAccent);
    EXPECT_EQ(look.GetButtonTextColor(&link, TRUE), look.m_clrAccentText);
    link.Set(TRUE);
    // The hot argument is still TRUE, as in the previous check, so this shows that the pushed
    // state wins over hot.
    EXPECT_EQ(look.GetButtonTextColor(&link, TRUE), look.m_clrHighlightText);
    link.Set(FALSE);
    Choose(Look::VS2012_Light, kLightAccent);
    Look light(TRUE);
    // With the yellow accent a resting link no longer takes the accent itself but the accent's
    // text shade, darkened by 0.1.
    EXPECT_EQ(light.GetButtonTextColor(&link, FALSE), CKTDrawManager::DarkenColor(light.m_clrAccentText, 0.1, FALSE));
    link.EnableWindow(FALSE);
    EXPECT_EQ(light.GetButtonTextColor(&link, FALSE), light.m_clrTextDisabled);
    link.EnableWindow(TRUE);
    // The button is enabled again first, so that the flag is the one thing that differs from the
    // resting case above.
    link.m_bVisualManagerStyle = FALSE;
    EXPECT_EQ(light.GetButtonTextColor(&link, FALSE), light.CKTVisualManagerVS2010::GetButtonTextColor(&link, FALSE));
    // The child goes before its parent, while both C++ objects are still alive to handle their
    // windows' last messages.
    link.DestroyWindow();
    parent.DestroyWindow();
}

// Small colour answers by style.
TEST_F(KTVisualManagerVS2012ButtonsTest, CodeEditorCheckGlyphAndAccentColours)
{
    struct Case {
        Look::VS2012Style style;
        // The expected answers of GetCodeEditorColor for FALSE and TRUE, in that order.
        COLORREF editor, editorFlag;
        int checkGlyph;
    };
    const Case cases[] = {
        {Look::VS2012_Light, RGB(0, 37, 128), RGB(208, 247, 255), CMenuGlyphs::kLightGray},
        {Look::VS2012_Dark, RGB(30, 30, 30), RGB(254, 252, 200), CMenuGlyphs::kDarkGray},
        {Look::VS2012_Blue, RGB(0, 0, 0), RGB(255, 215, 0), CMenuGlyphs::kLightGray},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        Choose(c.style);
        Look look(TRUE);
        EXPECT_EQ(look.GetCodeEditorColor(FALSE), c.editor);
        EXPECT_EQ(look.GetCodeEditorColor(TRUE), c.editorFlag);
        // Despite its name the method returns a glyph colour from CMenuGlyphs when the second
        // argument is TRUE; with FALSE the answer is the 2010 look's.
        EXPECT_EQ(look.IsButtonCheckFlat(nullptr, TRUE), c.checkGlyph);
        EXPECT_EQ(look.IsButtonCheckFlat(nullptr, FALSE), look.CKTVisualManagerVS2010::IsButtonCheckFlat(nullptr, FALSE));
        EXPECT_EQ(look.GetDisabledTextColor(), look.m_clrTextDisabled);
        EXPECT_EQ(look.GetLightTextColor(), look.m_clrGrayText);
        EXPECT_EQ(look.TextOnAccent(), RGB(255, 255, 255));
        // The accent on a highlight: as it is on a light background, lightened on a dark one or,
        // without a background, in the dark style.
        EXPECT_EQ(look.GetAccentHighlightColor(RGB(255, 255, 255)), kDefaultAccent);
        EXPECT_EQ(look.GetAccentHighlightColor(RGB(0, 0, 0)), CKTDrawManager::LightenColor(kDefaultAccent, 0.5, FALSE));
        // This value means no background, yet its low 24 bits are black. Treated as an ordinary
        // colour it would count as dark and lighten the accent in every style; the light and blue
        // rows show that it is recognised first and leaves the accent as it is.
        EXPECT_EQ(look.GetAccentHighlightColor(0xFF000000),
                  c.style == Look::VS2012_Dark ? CKTDrawManager::LightenColor(kDefaultAccent, 0.5, FALSE)
                                               : kDefaultAccent);
    }
    // Repeats two checks with yellow, where both answers change: text on the accent turns from
    // white to near-black, and on a white background the accent gives way to its text shade.
    Choose(Look::VS2012_Light, kLightAccent);
    Look light(TRUE);
    EXPECT_EQ(light.TextOnAccent(), RGB(10, 10, 10));
    EXPECT_EQ(light.GetAccentHighlightColor(RGB(255, 255, 255)), light.m_clrAccentText);
}

}  // namespace kt_visual_manager_vs2012_buttons_test
