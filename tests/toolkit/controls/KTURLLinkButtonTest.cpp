// The hyperlink button: what a click or a key opens (read back from the
// launch recorder) or passes on, sizing to the text around the old centre,
// when it is underlined and in which colour, and its pictures normal and hot.
#include <gtest/gtest.h>

#include <afx.h>

#include <functional>
#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "platform/shell/ShellExecute.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "platform/user/Inject.h"
#include "toolkit/controls/KTURLLinkButton.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/themes/KTVisualManager.h"

namespace linktest {
namespace {

using marlevo::testkit::PumpAppUntilIdle;

// Given to Create and checked by ClickParent, so a command from elsewhere is not counted as a
// click on the link.
constexpr UINT kLinkId = 420;
constexpr int kLinkTolerance = 2;  // antialiased text

// Counts the clicks that reach it: those the link's own handling did not take.
class ClickParent : public CWnd {
public:
    int clicks = 0;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The base class goes first because it reflects the notification to the link. TRUE means
        // the link took the click, and only a click it left alone gets as far as the count.
        if (CWnd::OnCommand(wParam, lParam)) return TRUE;
        if (LOWORD(wParam) == kLinkId && HIWORD(wParam) == BN_CLICKED) ++clicks;
        return FALSE;
    }
};

class URLLinkButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Recording is on before the link exists, so no open can escape the recorder.
        marlevo::shell::RecordShellLaunches(true);
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, nullptr, HBRUSH(COLOR_BTNFACE + 1)), "stage",
                                    WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 120), nullptr, 0));
        ASSERT_TRUE(link.Create("example.org", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                                CRect(20, 20, 220, 44), &parent, kLinkId));
        link.SendMessage(WM_SETFONT, WPARAM(globalUtils.GetDefaultGuiFont(parent.GetSafeHwnd()).GetSafeHandle()));
        PumpAppUntilIdle();
        // Throws away anything recorded while setting up, so the first Opened() of a test reports
        // that test's own launches.
        marlevo::shell::TakeShellLaunches();
    }
    void TearDown() override
    {
        // The child goes before its parent. The recorder and the injected input are shared by the
        // whole process, so both are put back for the next test.
        link.DestroyWindow();
        parent.DestroyWindow();
        marlevo::shell::RecordShellLaunches(false);
        marlevo::user::ResetInputState();
    }
public:
    // In screen coordinates, as the injected mouse input needs them. It is public because the
    // lambdas in OpenTable call it through a reference to this base fixture, where a test class
    // derived from it has no protected access.
    CPoint Centre()
    {
        CRect window;
        link.GetWindowRect(window);
        return window.CenterPoint();
    }
protected:
    // Reading takes the launches out of the recorder, so two calls in a row do not report the same
    // open twice. What was opened is the last argument of a launch, which must therefore have at
    // least one.
    std::vector<std::string> Opened()
    {
        std::vector<std::string> opened;
        for (const auto& launch : marlevo::shell::TakeShellLaunches()) opened.push_back(launch.arguments.back());
        return opened;
    }

    // Declared first, so the desktop is there before the two windows and is destroyed after them.
    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    ClickParent parent;
    CKTURLLinkButton link;
};

}  // namespace

TEST_F(URLLinkButtonTest, OpenTable)
{
    const struct Row {
        const char* why;
        const char* address;
        const char* prefix;
        BOOL enabled;
        BOOL passOn;
        std::function<void(URLLinkButtonTest&)> act;
        std::vector<std::string> opened;
        int clicks;
    } rows[] = {
        {"an empty address opens the window text", "", "", TRUE, FALSE,
         [](URLLinkButtonTest& t) { marlevo::testkit::ClickAt(t.Centre()); }, {"https://example.org"}, 0},
        {"the prefix goes before the address", "team@example.org", "mailto:", TRUE, FALSE,
         [](URLLinkButtonTest& t) { marlevo::testkit::ClickAt(t.Centre()); }, {"mailto:team@example.org"}, 0},
        {"a disabled link does nothing", "", "", FALSE, FALSE,
         [](URLLinkButtonTest& t) { marlevo::testkit::ClickAt(t.Centre()); }, {}, 0},
        {"pass-click-on: the parent sees a click, nothing opens", "", "", TRUE, TRUE,
         [](URLLinkButtonTest& t) { marlevo::testkit::ClickAt(t.Centre()); }, {}, 1},
        {"Enter opens at its release", "", "", TRUE, FALSE,
         [](URLLinkButtonTest&) { marlevo::testkit::PressKey(VK_RETURN); }, {"https://example.org"}, 0},
        {"Space opens nothing", "", "", TRUE, FALSE, [](URLLinkButtonTest&) { marlevo::testkit::PressKey(VK_SPACE); },
         {}, 0},
        {"pass-click-on: Space is an ordinary button's click", "", "", TRUE, TRUE,
         [](URLLinkButtonTest&) { marlevo::testkit::PressKey(VK_SPACE); }, {}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // With no address the text itself has to be a target. With one, the text is something
        // quite different, so opening the text by mistake would show in the comparison.
        link.SetWindowText(row.address[0] == '\0' ? "https://example.org" : "Write to us");
        link.m_strURL = row.address;
        link.m_strURLPrefix = row.prefix;
        link.m_bDefaultClickProcess = row.passOn;
        link.EnableWindow(row.enabled);
        // The key rows need the focus on the link, and a disabled window cannot take it.
        if (row.enabled) link.SetFocus();
        PumpAppUntilIdle();
        // Reset only after the new settings have settled, so the count covers the row's own input
        // alone.
        parent.clicks = 0;
        row.act(*this);
        PumpAppUntilIdle();
        EXPECT_EQ(Opened(), row.opened);
        EXPECT_EQ(parent.clicks, row.clicks);
        marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);  // no double click with the next row
    }
}

TEST_F(URLLinkButtonTest, SizeToContentKeepsTheCentre)
{
    // Taken once, before the first sizing, so a drift that builds up over both texts is measured
    // against the same point.
    const CPoint centre = Centre();
    for (const char* text : {"a", "a much longer link text than before"}) {
        SCOPED_TRACE(text);
        link.SetWindowText(text);
        const CSize size = link.SizeToContent(TRUE, TRUE);
        CRect window;
        link.GetWindowRect(window);
        EXPECT_EQ(window.Size(), size);
        // One pixel is allowed because an odd change in size cannot be split evenly: a width going
        // from 200 to 33 leaves 167 pixels, or 83 on one side and 84 on the other.
        EXPECT_LE(std::abs(window.CenterPoint().x - centre.x), 1);
        EXPECT_LE(std::abs(window.CenterPoint().y - centre.y), 1);
    }
    // Without centring the position stays.
    CRect before;
    // Read again here, since the loop has left the link sized and placed for the long text.
    link.GetWindowRect(before);
    link.SetWindowText("short");
    link.SizeToContent(FALSE, FALSE);
    CRect after;
    link.GetWindowRect(after);
    EXPECT_EQ(after.TopLeft(), before.TopLeft());
}

TEST_F(URLLinkButtonTest, UnderlineAndColourRules)
{
    // Asks for the font the link would use at this moment, so the rule is tested without looking
    // at pixels.
    auto underlined = [this]() {
        LOGFONT logFont{};
        ::GetObject(link.TextFont(), sizeof(logFont), &logFont);
        return logFont.lfUnderline != 0;
    };
    CKTVisualManager* look = CKTVisualManager::Current();
    EXPECT_TRUE(underlined()) << "always underlined by default";
    EXPECT_EQ(link.TextColor(), look->GetURLLinkColor(&link, FALSE)) << "-1 asks the look";

    link.m_bAlwaysUnderlineText = FALSE;
    // Takes the focus off the link while the pointer has not yet been moved onto it, so neither
    // reason for an underline holds.
    parent.SetFocus();
    PumpAppUntilIdle();
    EXPECT_FALSE(underlined()) << "only when hot or focused";
    link.SetFocus();
    PumpAppUntilIdle();
    EXPECT_TRUE(underlined()) << "focused";
    // The focus leaves before the pointer arrives; otherwise the underline could still be the one
    // for focus and the hot case would prove nothing.
    parent.SetFocus();
    marlevo::user::InjectMouseMove(Centre());
    PumpAppUntilIdle();
    EXPECT_TRUE(link.IsHighlighted());
    EXPECT_TRUE(underlined()) << "hot";
    EXPECT_EQ(link.TextColor(), look->GetURLLinkColor(&link, TRUE));

    // Set while the link is still hot, so the hot colour has to change without another mouse move.
    link.SetColors(RGB(0x10, 0x20, 0x30), RGB(0xC0, 0x10, 0x10));
    EXPECT_EQ(link.TextColor(), RGB(0xC0, 0x10, 0x10)) << "own hot colour";
    // Inside the 300 x 120 parent but right of the link, which ends at x = 220, so the link stops
    // being hot.
    marlevo::user::InjectMouseMove(CPoint(280, 100));
    PumpAppUntilIdle();
    EXPECT_EQ(link.TextColor(), RGB(0x10, 0x20, 0x30)) << "own normal colour";
}

TEST_F(URLLinkButtonTest, GoldenNormalAndHot)
{
    link.SetWindowText("https://example.org");
    link.SizeToContent(FALSE, FALSE);
    // Keeps the focus off the link, so the two pictures differ by the hot state alone.
    parent.SetFocus();
    PumpAppUntilIdle();
    // The normal picture has to come first, because the second pass leaves the pointer on the
    // link.
    for (const char* name : {"link_normal", "link_hot"}) {
        SCOPED_TRACE(name);
        if (std::string(name) == "link_hot") {
            marlevo::user::InjectMouseMove(Centre());
            PumpAppUntilIdle();
            ASSERT_TRUE(link.IsHighlighted());
        }
        // Paints at once, so the screen copy below shows the current state and not an earlier one.
        link.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
        auto screen = controls_test::ScreenOf(link);
        EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(*screen, controls_test::Golden(name), kLinkTolerance, name));
    }
}

}  // namespace linktest
