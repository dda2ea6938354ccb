// The log list's tip: every column of the row under the mouse, written so
// that the row's texts show as they are, and nothing below the last row.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "LogPaneFixture.h"
#include "controls/html/HtmlLinkShell.h"
#include "platform/afxwin/CWinThread.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/user/Inject.h"

using logtest::LogPaneFixture;
using logtest::MakeEntry;

namespace {

// The seven places take the columns in order, with ID and input name sharing the line headed
// "Input:". The template is repeated here so that a change to the tip's markup shows up as a
// difference.
constexpr const char* kTipFormat =
    "<left><h2>Date/Time: %s</h2><br><hr color=blue></left><br><table><tr><td><right><h3><font color=green>Input:"
    "</font></h3></right></td><td><left><h3><font color=black>%s - %s</font></h3></td></left></tr><tr><td><right><h3>"
    "<font color=green>PID:</font></h3></right></td><td><left><h3><font color=black>%s</font></h3></td></left></tr>"
    "<tr><td><right><h3><font color=green>Service:</font></h3></right></td><td><left><h3><font color=black>%s</font>"
    "</h3></td></left></tr><tr><td><right><h3><font color=green>Message:</font></h3></right></td><td><left><h3>"
    "<font color=black>%s</font></h3></td></left></tr><tr><td><right><h3><font color=green>Cleared:</font></h3>"
    "</right></td><td><left><h3><font color=black>%s</font></h3></td></left></tr></table>";

// Needs seven texts, and inserts them unescaped, so it suits rows without markup characters.
std::string Expected(const std::vector<std::string>& t)
{
    std::vector<char> buffer(4096);
    std::snprintf(buffer.data(), buffer.size(), kTipFormat, t[0].c_str(), t[1].c_str(), t[2].c_str(), t[3].c_str(),
                  t[4].c_str(), t[5].c_str(), t[6].c_str());
    return buffer.data();
}

std::vector<std::string> g_opened;

INT_PTR RecordLink(HWND, const char*, const char* file, const char*, const char*, int)
{
    g_opened.push_back(file != nullptr ? file : "");
    // The function has the shape of ShellExecute, where a result above 32 means success, so a
    // caller would take the link as opened.
    return 33;
}

// Takes the queue through the class library's pre-translation, as the program's loop does.
void PumpThroughClassLibrary()
{
    MSG msg;
    // The peek leaves the message in the queue for AfxPumpMessage, which would block on an empty
    // one. The limit of 2000 ends the loop if messages keep producing more.
    for (int i = 0; i < 2000 && ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE); ++i)
        AfxPumpMessage();
}

// Links are diverted to RecordLink for the length of a test, so a click that did follow one would
// be recorded and would start nothing.
class LogTipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_opened.clear();
        SetHtmlLinkShell(&RecordLink);
    }
    void TearDown() override { SetHtmlLinkShell(nullptr); }

    CLogListCtrl& List() { return pane.Bar().List(); }
    POINT RowPoint(int row)
    {
        CRect item;
        List().GetItemRect(row, &item, LVIR_BOUNDS);
        POINT p{item.left + 40, item.CenterPoint().y};
        List().ClientToScreen(&p);
        return p;
    }
    // The first pump delivers the mouse move, so that the tip's delay is running before the clock
    // is advanced; the second lets the expired timer show the tip.
    void Hover(POINT screen)
    {
        marlevo::user::InjectMouseMove(screen);
        PumpThroughClassLibrary();
        marlevo::testkit::HeadlessDesktop::AdvanceTime(500);
        PumpThroughClassLibrary();
    }
    std::vector<std::string> RowTexts(int row)
    {
        std::vector<std::string> texts;
        for (int column = 0; column < 7; ++column)
            texts.emplace_back(static_cast<LPCSTR>(List().GetItemText(row, column)));
        return texts;
    }

    LogPaneFixture pane;
};

// The second row has mostly empty columns: their lines stay in the tip with nothing filled in.
TEST(LogTipMarkup, IsTheSevenColumnsInTheTipTemplate)
{
    const std::vector<std::vector<std::string>> rows = {
        {"05/03/2024 12:00:00", "0007", "Studio A", "0256", "Channel One", "Sync Loss Detected", "05/03/2024 12:02:05"},
        {"05/03/2024 12:00:00", "", "", "", "", "Starting Outputs...", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(CLogListCtrl::TipMarkup(row), Expected(row));
}

// A "<" is doubled, which the drawer shows as one. An "&" gets the empty tag "<>" behind it, which
// shows nothing but separates it from the name, so "&lt;" is no longer an entity. A lone ">" is
// left as it is.
TEST(LogTipMarkup, RowTextsCannotFormTagsOrEntities)
{
    struct Case {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"<", "<<"},
        {"<<", "<<<<"},
        {"&lt;", "&<>lt;"},
        {"&amp;lt;", "&<>amp;lt;"},
        {"&#60;", "&<>#60;"},
        {"<table>", "<<table>"},
        {"<a href=x>", "<<a href=x>"},
        {"<bmp srcdll=x>", "<<bmp srcdll=x>"},
        {"plain > text", "plain > text"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CLogListCtrl::EscapeMarkup(c.text), c.escaped) << c.text;
}

// What the drawer makes of an escaped text is as wide as the text itself in
// the drawer's font: it shows literally, and no tag, link, image or table forms.
TEST(LogTipMarkup, EscapedTextsShowLiterally)
{
    // The drawer's width less the text's own, for a text with nothing to escape.
    auto overhang = [](const char* text) {
        marlevo::testkit::PixelCanvas canvas(400, -100);
        CHtmlDrawer drawer;
        SIZE size{};
        drawer.PrepareOutput(canvas.dc(), CLogListCtrl::EscapeMarkup(text), &size);
        // Taken after PrepareOutput, so that the raw text is measured in the font the drawer ended
        // up with.
        HFONT font = ::CreateFontIndirectA(&drawer.currentLogFont());
        // The old font is kept to be selected back, as a font still selected into a device context
        // must not be deleted.
        HGDIOBJ old = ::SelectObject(canvas.dc(), font);
        SIZE literal{};
        ::GetTextExtentPoint32A(canvas.dc(), text, int(std::string(text).size()), &literal);
        ::SelectObject(canvas.dc(), old);
        ::DeleteObject(font);
        return size.cx - literal.cx;
    };
    const int plain = overhang("plain text");
    for (const char* text : {"<", "<<", "&lt;", "&amp;lt;", "&#60;", "<table>", "<a href=x>", "<bmp srcdll=x>",
                             "a & b &nbsp; &quot;"}) {
        SCOPED_TRACE(text);
        marlevo::testkit::PixelCanvas canvas(400, -100);
        CHtmlDrawer drawer;
        SIZE size{};
        drawer.PrepareOutput(canvas.dc(), CLogListCtrl::EscapeMarkup(text), &size);
        EXPECT_TRUE(drawer.hotAreas().empty());
        EXPECT_TRUE(drawer.tables().empty());
        EXPECT_TRUE(drawer.animations().empty());
        // If "&lt;" were decoded, the drawer would measure one character against four in the raw
        // text, and the difference would fall below that of the plain text.
        EXPECT_EQ(overhang(text), plain);
    }
}

TEST_F(LogTipTest, HoveringARowShowsItsColumnsAndBelowTheLastRowNothing)
{
    // Puts entities in the Service column, so that escaping is checked there as well as in the
    // message.
    pane.Inputs().SetService(7, 0x101, "&lt; &amp;lt; &#60;");
    pane.Post(MakeEntry(0, "Starting Outputs..."));
    pane.Post(MakeEntry(1, "Sync Loss Detected", 0x101, 7));
    pane.Post(MakeEntry(2, "<a href=x>go</a> <bmp srcdll=x> <table><tr><td>t</td></tr></table> <<", 0x100, 7));
    // The rows have to be in the list before RowPoint can ask for their rectangles.
    List().FlushNow();
    PumpThroughClassLibrary();
    CHtmlToolTip& tip = List().Tip();
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        Hover(RowPoint(row));
        EXPECT_EQ(tip.GetState(), CHtmlToolTip::kShown);
        EXPECT_TRUE(::IsWindowVisible(tip));
        EXPECT_EQ(tip.PendingTool().text, CLogListCtrl::TipMarkup(RowTexts(row)));
        // The third message holds a whole table of its own, so a second one here would mean that
        // its tags had been obeyed.
        EXPECT_EQ(tip.Drawer().tables().size(), 1u) << "only the tip's own table";
        EXPECT_TRUE(tip.Drawer().hotAreas().empty());
    }
    // A click on the tip follows no link.
    CRect shown;
    tip.GetWindowRect(&shown);
    marlevo::user::InjectClick(shown.CenterPoint());
    PumpThroughClassLibrary();
    EXPECT_TRUE(g_opened.empty());

    CRect client;
    List().GetClientRect(&client);
    // Three rows do not fill the list, so a point just above its lower edge lies below the last
    // one.
    POINT below{client.left + 40, client.bottom - 3};
    List().ClientToScreen(&below);
    Hover(below);
    // Leaving the rows clears the pending text as well as hiding the window, so no old row can
    // come back.
    EXPECT_EQ(tip.PendingTool().text, "");
    EXPECT_FALSE(::IsWindowVisible(tip));
}

TEST_F(LogTipTest, AShownTipHidesAfterThirtySeconds)
{
    pane.Post(MakeEntry(0, "Starting Outputs..."));
    List().FlushNow();
    PumpThroughClassLibrary();
    Hover(RowPoint(0));
    CHtmlToolTip& tip = List().Tip();
    ASSERT_TRUE(::IsWindowVisible(tip));
    // 29 steps of 1000 ms and one of 999 make 29999 ms with the tip still visible; the single
    // millisecond after that completes the 30 seconds. Pumping after each step gives timers their
    // turn as the clock moves.
    for (int i = 0; i < 29; ++i) {
        marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);
        PumpThroughClassLibrary();
    }
    marlevo::testkit::HeadlessDesktop::AdvanceTime(999);
    PumpThroughClassLibrary();
    EXPECT_TRUE(::IsWindowVisible(tip));
    marlevo::testkit::HeadlessDesktop::AdvanceTime(1);
    PumpThroughClassLibrary();
    EXPECT_FALSE(::IsWindowVisible(tip));
    EXPECT_EQ(tip.GetState(), CHtmlToolTip::kHidden);
}

}  // namespace

namespace {

// The tip over the log pane, its tail on each edge in turn. Tolerance 8 per
// channel: text is drawn by the bundled face, anti-aliasing may differ a little.
constexpr int kTipGoldenTolerance = 8;
class LogTipGoldenTest : public ::testing::TestWithParam<std::tuple<int, UINT>> {};

// Compares the tip as it appears on the screen with a stored picture, for one resolution and one
// side of the tail.
TEST_P(LogTipGoldenTest, TheTipOverTheLogPane)
{
    const auto [dpi, direction] = GetParam();
    // The extra room is scaled like the rest: 300 * 144 / 96 = 450 pixels at 144 DPI.
    LogPaneFixture pane(dpi, direction == 0 ? 300 * dpi / 96 : 0);  // a tail on top needs room below
    pane.Post(MakeEntry(0, "Starting Outputs..."));
    pane.Post(MakeEntry(1, "Sync Loss Detected", 0x100, 7));
    // Clears the row above without adding one, so row 1 has text in all seven columns and the tip
    // is at its fullest.
    pane.Post(MakeEntry(0, "Sync Loss Resolved", 0x100, 7));
    CLogListCtrl& list = pane.Bar().List();
    list.FlushNow();
    PumpThroughClassLibrary();
    CHtmlToolTip& tip = list.Tip();
    tip.m_defaultDirection = direction;
    CRect item;
    list.GetItemRect(1, &item, LVIR_BOUNDS);
    // Direction 48 starts further right, at 600 instead of 300 before scaling, which at 144 DPI is
    // 900 pixels into the row.
    POINT cursor{item.left + (direction == 48 ? 600 : 300) * dpi / 96, item.CenterPoint().y};
    list.ClientToScreen(&cursor);
    marlevo::user::InjectMouseMove(cursor);
    PumpThroughClassLibrary();
    marlevo::testkit::HeadlessDesktop::AdvanceTime(500);
    PumpThroughClassLibrary();
    ASSERT_TRUE(::IsWindowVisible(tip));
    // The mask keeps the two bits that tell 0, 16, 32 and 48 apart. The tip may choose another
    // side than its default, and the picture would then be of the wrong case.
    EXPECT_EQ(tip.GetFinalDirection() & 0x30u, direction);
    CRect window;
    tip.GetWindowRect(&window);
    // Takes in a margin of 8 pixels, so the picture also covers what surrounds the tip's outline.
    window.InflateRect(8, 8);
    marlevo::testkit::PixelCanvas canvas(window.Width(), window.Height());
    HDC screen = ::GetDC(nullptr);
    // Copied from the screen and not from the tip's window, so the pane behind it is part of the
    // comparison.
    ASSERT_TRUE(::BitBlt(canvas.dc(), 0, 0, window.Width(), window.Height(), screen, window.left, window.top, SRCCOPY));
    ::ReleaseDC(nullptr, screen);
    // Gives names such as log_tip_48_144, one picture for each pair of side and resolution.
    const std::string name = "log_tip_" + std::to_string(direction) + "_" + std::to_string(dpi);
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(
        canvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/ui/log/golden/" + name + ".png", kTipGoldenTolerance, name));
}

// Two resolutions by four sides make eight cases.
INSTANTIATE_TEST_SUITE_P(DpiAndTail, LogTipGoldenTest,
                         ::testing::Combine(::testing::Values(96, 144), ::testing::Values(0u, 16u, 32u, 48u)));

}  // namespace

namespace {

// A toolbar listed with the tip: its buttons are tools, with their command
// ids, rectangles and string resources. No owner lists one; the test does.
TEST_F(LogTipTest, AListedToolbarsButtonsAreTools)
{
    CHtmlToolTip& tip = List().Tip();
    CKTToolBar& bar = pane.Bar().ToolBar();
    tip.m_toolbars.push_back(bar.GetSafeHwnd());
    int checked = 0;
    for (int index = 0; index < bar.GetCount(); ++index) {
        const UINT id = bar.GetItemID(index);
        // Items without a command ID are passed over, as there is no string resource to compare
        // for them.
        if (id == 0)
            continue;
        SCOPED_TRACE(testing::Message() << "button " << id);
        CRect item;
        bar.GetItemRect(index, &item);
        POINT centre = item.CenterPoint();
        bar.ClientToScreen(&centre);
        CHtmlToolTip::ToolInfo found;
        ASSERT_EQ(tip.FindToolbarButton(centre, found), bar.GetSafeHwnd());
        EXPECT_EQ(found.id, id);
        // The point goes in as screen coordinates, but the rectangle comes back in the toolbar's
        // own client coordinates, as GetItemRect gives it.
        EXPECT_EQ(CRect(found.rect), item);
        EXPECT_EQ(found.text, tip.Drawer().GetStringResourcePart(id));
        ++checked;
    }
    // Without this, a toolbar with no commands would pass with nothing compared.
    EXPECT_GT(checked, 0);
    // Off the buttons, and with no toolbar listed, the bar gives no tool.
    CRect client;
    bar.GetClientRect(&client);
    POINT corner{client.right - 1, client.bottom - 1};
    bar.ClientToScreen(&corner);
    CHtmlToolTip::ToolInfo none;
    EXPECT_EQ(tip.FindToolbarButton(corner, none), nullptr);
    CRect first;
    bar.GetItemRect(0, &first);
    POINT onFirst = first.CenterPoint();
    bar.ClientToScreen(&onFirst);
    // The same kind of point that found a button in the loop must now find nothing, so the list of
    // toolbars, and not the window under the mouse, decides what is searched.
    tip.m_toolbars.clear();
    EXPECT_EQ(tip.FindToolbarButton(onFirst, none), nullptr);
}

}  // namespace
