// The workspace's smaller services: window placement on a two-monitor
// desktop, managers, pinned lists, view double clicks, help, and a state
// that goes through a .reg file and comes back.
#include <afx.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "../WorkspaceLoadSpy.h"
#include "WorkspaceFixture.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/afxframe/CRecentFileList.h"
#include "platform/base/Sound.h"
#include "platform/display/Screen.h"
#include "platform/registry/Registry.h"
#include "platform/testkit/EdgeValues.h"
#include "toolkit/core/KTRegistry.h"
#include "toolkit/frames/workspace/KTPlacementRect.h"
#include "toolkit/toolbars/KTContextMenuManager.h"
#include "toolkit/toolbars/KTKeyboardManager.h"
#include "toolkit/toolbars/KTMouseManager.h"
#include "toolkit/toolbars/CmdUsageCount.h"
#include "toolkit/toolbars/KTToolBar.h"

using namespace workspacetest;

namespace {

// The desktop is two monitors of 640 by 480 side by side, the primary one on the left. Each loses
// 20 pixels at the bottom, so the primary work area is 0, 0, 640, 460, while the whole screen is
// 1280 by 480. The expected rectangles below follow from these numbers.
class PlacementTest : public WorkspaceTest {
protected:
    void SetUp() override
    {
        // The base fixture runs first, so that the two-monitor layout is applied on top of what it
        // prepares.
        WorkspaceTest::SetUp();
        marlevo::display::ScreenConfig config;
        config.monitors = {{RECT{0, 0, 640, 480}, RECT{0, 0, 640, 460}, 96, true},
                           {RECT{640, 0, 1280, 480}, RECT{640, 0, 1280, 460}, 96, false}};
        marlevo::display::Screen::instance().configure(config);
        workspace.SetRegistryBase("Settings");
    }
    CKTWorkspace workspace;
};

// One stored rectangle and what restoring it should do. A refusal can be silent, as for a window
// on the other monitor, or told, as for a damaged rectangle; applied and diagnostic together keep
// the two apart.
struct PlacementCase {
    const char* name;
    CRect stored;
    int showCommand;
    const char* commandLine;
    // The expected return value of RestoreWindowPlacement. When it is FALSE, expected is the
    // starting rectangle.
    BOOL applied;
    CRect expected;  // the frame's rectangle afterwards
    bool diagnostic;
};

// One pixel inside the primary work area is enough for a rectangle to be used; it is then moved
// inside with its size kept, and cut only when it is larger than the area. The second monitor does
// not count, so a window stored there leaves the frame where it was.
TEST_F(PlacementTest, TheStoredRectangleIsAppliedOnlyWhereThePrimaryWorkAreaShowsIt)
{
    const CRect start(20, 20, 220, 170);
    // Two rows worked through: 390 to 690 sticks out by 50, so it moves left to 340 to 640; 459 to
    // 659 sticks out by 199, so it moves up to 260 to 460. A height of 480 fits the screen but not
    // the work area and is cut to 460, while a width of 5000 exceeds even the 1280 of both
    // monitors and counts as damage.
    const PlacementCase cases[] = {
        {"on the second monitor", CRect(700, 10, 900, 200), 1, nullptr, FALSE, start, false},
        {"50 px left of the work area", CRect(-50, 100, 250, 300), 1, nullptr, TRUE, CRect(0, 100, 300, 300), false},
        {"50 px past the right edge: pulled in", CRect(390, 100, 690, 300), 1, nullptr, TRUE, CRect(340, 100, 640, 300), false},
        {"one pixel on the screen at the right", CRect(639, 100, 939, 300), 1, nullptr, TRUE, CRect(340, 100, 640, 300), false},
        {"one pixel on the work area at the bottom", CRect(30, 459, 330, 659), 1, nullptr, TRUE, CRect(30, 260, 330, 460), false},
        {"past the left and the top corner", CRect(-299, -199, 1, 1), 1, nullptr, TRUE, CRect(0, 0, 300, 200), false},
        {"taller than the work area: cut to it", CRect(30, 0, 330, 480), 1, nullptr, TRUE, CRect(30, 0, 330, 460), false},
        {"inside", CRect(30, 40, 330, 240), 1, nullptr, TRUE, CRect(30, 40, 330, 240), false},
        {"embedding", CRect(30, 40, 330, 240), 1, "-Embedding", FALSE, start, false},
        {"automation", CRect(30, 40, 330, 240), 1, "/Automation", FALSE, start, false},
        {"empty", CRect(30, 40, 30, 240), 1, nullptr, FALSE, start, true},
        {"inverted", CRect(330, 240, 30, 40), 1, nullptr, FALSE, start, true},
        {"wider than the screen", CRect(0, 0, 5000, 300), 1, nullptr, FALSE, start, true},
        {"taller than the screen", CRect(0, -4000, 300, 300), 1, nullptr, FALSE, start, true},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new frame for each case, so that a refused rectangle is compared with the starting
        // place and not with where the previous case left the frame.
        CFrameWnd* frame = MakeFrame(start);
        // The application's field takes a writable string, but these are literals, so they may
        // only be read. For an embedding or automation start even a good rectangle is ignored,
        // without a message.
        app.m_lpCmdLine = const_cast<LPSTR>(c.commandLine);
        ASSERT_TRUE(workspace.WriteWindowPlacement(c.stored, 0, c.showCommand));
        // The capture starts after the write, so only what the restore prints is counted.
        testing::internal::CaptureStderr();
        EXPECT_EQ(workspace.RestoreWindowPlacement(frame), c.applied);
        const std::string diagnostic = testing::internal::GetCapturedStderr();
        CRect now;
        frame->GetWindowRect(&now);
        EXPECT_EQ(now, c.expected);
        // Counting line ends checks that the damage is told exactly once, and that the other
        // refusals print nothing.
        EXPECT_EQ(std::count(diagnostic.begin(), diagnostic.end(), '\n'), c.diagnostic ? 1 : 0) << diagnostic;
        if (c.diagnostic) {
            EXPECT_NE(diagnostic.find("MainWindowRect"), std::string::npos);
        }
        app.m_lpCmdLine = nullptr;
    }
}

// A damaged rectangle may span more than an int holds: its width or height
// wraps in 32 bits and would pass for a small window. It is refused, told
// once, and the frame keeps its place.
TEST_F(PlacementTest, ARectangleWiderOrTallerThanAnIntHoldsIsRefused)
{
    namespace edge = marlevo::testkit::edge;
    const CRect start(20, 20, 220, 170);
    // A span of 3000000000, for example, wraps to -1294967296 in 32 bits. That is below the screen
    // width of 1280, so a plain "larger than the screen" comparison on an int would let it
    // through.
    for (const auto& span : edge::kWideSpans) {
        for (const bool wide : {true, false}) {
            SCOPED_TRACE(std::string(wide ? "wide " : "tall ") + span.name);
            // The other side stays an ordinary 200, so the refusal can only come from the span
            // being tested.
            const CRect stored = wide ? CRect(edge::SpanStart(span.value), 100, edge::SpanEnd(span.value), 300)
                                      : CRect(100, edge::SpanStart(span.value), 300, edge::SpanEnd(span.value));
            // The check is asked directly first, then again through the stored placement, which
            // also shows that the extreme edges survive being written and read. Both must give the
            // same reason, so an inverted or empty verdict would not pass.
            EXPECT_STREQ(PlacementRectDamage(stored), "larger than the whole screen");
            CFrameWnd* frame = MakeFrame(start);
            ASSERT_TRUE(workspace.WriteWindowPlacement(stored, 0, SW_SHOWNORMAL));
            testing::internal::CaptureStderr();
            EXPECT_FALSE(workspace.RestoreWindowPlacement(frame));
            const std::string diagnostic = testing::internal::GetCapturedStderr();
            CRect now;
            frame->GetWindowRect(&now);
            EXPECT_EQ(now, start);
            EXPECT_EQ(std::count(diagnostic.begin(), diagnostic.end(), '\n'), 1) << diagnostic;
            EXPECT_NE(diagnostic.find("larger than the whole screen"), std::string::npos) << diagnostic;
        }
    }
}

// The stored show command is not followed blindly: a minimised window would come back as a mere
// icon, so it is shown normal instead. The same frame is then used for the maximised case, which
// starts from that normal state.
TEST_F(PlacementTest, AWindowStoredMinimisedComesBackNormalAndAMaximisedOneMaximised)
{
    CFrameWnd* frame = MakeFrame(CRect(20, 20, 220, 170));
    ASSERT_TRUE(workspace.WriteWindowPlacement(CRect(40, 40, 240, 200), 0, SW_SHOWMINIMIZED));
    ASSERT_TRUE(workspace.RestoreWindowPlacement(frame));
    EXPECT_FALSE(frame->IsIconic());
    EXPECT_FALSE(frame->IsZoomed());
    ASSERT_TRUE(workspace.WriteWindowPlacement(CRect(40, 40, 240, 200), 0, SW_SHOWMAXIMIZED));
    ASSERT_TRUE(workspace.RestoreWindowPlacement(frame));
    EXPECT_TRUE(frame->IsZoomed());
}

TEST_F(PlacementTest, ReadingStopsAtTheFirstMissingValue)
{
    // The starting values all differ from the ones stored below, so the final comparison cannot
    // succeed on leftovers.
    CRect rect(1, 2, 3, 4);
    int flags = 5, show = 6;
    EXPECT_FALSE(workspace.ReadWindowPlacement(rect, flags, show));
    ASSERT_TRUE(workspace.WriteWindowPlacement(CRect(10, 20, 30, 40), 2, 3));
    // The whole section is removed and only the show command is written back, so the section
    // exists but its rectangle does not. One value that can be read must not be enough for
    // success.
    ASSERT_TRUE(CKTRegistry(FALSE, FALSE).DeleteKeyTree(workspace.GetSectionPath("WindowPlacement"), FALSE));
    ASSERT_TRUE(workspace.WriteSectionInt("WindowPlacement", "ShowCmd", 3));
    EXPECT_FALSE(workspace.ReadWindowPlacement(rect, flags, show));
    ASSERT_TRUE(workspace.WriteWindowPlacement(CRect(10, 20, 30, 40), 2, 3));
    EXPECT_TRUE(workspace.ReadWindowPlacement(rect, flags, show));
    EXPECT_EQ(rect, CRect(10, 20, 30, 40));
    EXPECT_EQ(flags, 2);
    EXPECT_EQ(show, 3);
}

// ---- Managers ------------------------------------------------------------------------------

TEST_F(WorkspaceTest, EachManagerIsCreatedOnceAndDeletedOnce)
{
    // A manager deleted twice or never shows under the address and leak checks.
    {
        CKTWorkspace workspace;
        // The first call creates the manager; the second finds it there and returns FALSE without
        // replacing it. The three share one signature, so a list of member pointers covers them.
        for (BOOL (CKTWorkspace::*init)() : {&CKTWorkspace::InitKeyboardManager, &CKTWorkspace::InitContextMenuManager,
                                             &CKTWorkspace::InitTooltipManager}) {
            EXPECT_TRUE((workspace.*init)());
            EXPECT_FALSE((workspace.*init)());
        }
        EXPECT_NE(g_pKeyboardManager, nullptr);
        EXPECT_NE(g_pContextMenuManager, nullptr);
        ASSERT_NE(g_pTooltipManager, nullptr);
        EXPECT_EQ(workspace.TheTooltipManager(), g_pTooltipManager);
    }
    // The workspace's destructor has run at the end of the block. The globals must be null by
    // then, since code that finds a manager through them would otherwise use a deleted object.
    EXPECT_EQ(g_pKeyboardManager, nullptr);
    EXPECT_EQ(g_pContextMenuManager, nullptr);
    EXPECT_EQ(g_pTooltipManager, nullptr);
}

TEST_F(WorkspaceTest, AManagerMadeElsewhereIsNotDeleted)
{
    // Constructing a manager enters it in the global pointer, so the workspace finds one already
    // there, refuses to make its own and does not become its owner. This one is on the stack, so a
    // delete from the workspace's destructor would be an error.
    CKTKeyboardManager elsewhere;
    ASSERT_EQ(g_pKeyboardManager, &elsewhere);
    {
        CKTWorkspace workspace;
        EXPECT_FALSE(workspace.InitKeyboardManager());
    }
    EXPECT_EQ(g_pKeyboardManager, &elsewhere) << "still the manager made elsewhere";
}

// The size after each step tells the story: 1, still 1 for the same path in other letters, still 1
// for an empty path, 2 for a new one, and back to 1 when the first is unpinned under a third
// spelling. The first argument selects files with TRUE and folders with FALSE.
TEST_F(WorkspaceTest, PinningIgnoresLetterCase)
{
    CKTWorkspace workspace;
    const struct {
        BOOL pin;
        const char* path;
        INT_PTR size;
    } steps[] = {
        {TRUE, "C:\\Media\\Clip.ts", 1}, {TRUE, "c:\\media\\CLIP.TS", 1}, {TRUE, "", 1},
        {TRUE, "C:\\Other.ts", 2},      {FALSE, "C:\\MEDIA\\clip.ts", 1},
    };
    for (const auto& step : steps) {
        workspace.SetPinned(TRUE, step.path, step.pin);
        EXPECT_EQ(workspace.GetPinnedList(TRUE).GetSize(), step.size) << step.path;
    }
    EXPECT_TRUE(workspace.IsPinned(TRUE, "c:\\other.TS"));
    EXPECT_FALSE(workspace.IsPinned(FALSE, "C:\\Other.ts")) << "folders are a list of their own";
}

// ---- Commands and help -----------------------------------------------------------------------


class CommandFrame : public CFrameWnd {
public:
    std::vector<UINT> commands;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The low word is the command id; the high word can hold a notification code. Returning
        // TRUE ends the routing here, so the command is recorded and nothing else acts on it.
        commands.push_back(LOWORD(wParam));
        return TRUE;
    }
};

TEST_F(WorkspaceTest, ADoubleClickRunsTheViewsCommandInItsTopLevelFrame)
{
    // An MFC frame deletes itself once its window is destroyed, so it has to come from new, unlike
    // the view, which the test destroys itself.
    auto* frame = new CommandFrame;
    ASSERT_TRUE(frame->Create(nullptr, "main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
    frames.push_back(frame);
    CWnd view;
    ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), "view", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), frame, 1));
    CKTWorkspace workspace;
    // Has to be asked before the mouse manager below is constructed, as from then on there is one
    // to find.
    EXPECT_FALSE(workspace.OnViewDoubleClick(&view, 1)) << "no mouse manager";

    CKTMouseManager mouse;
    // Both 0 and UINT(-1) mean that the view has no command: the double click beeps once and sends
    // nothing. A real id such as 32771 reaches the frame once, without a beep.
    const struct {
        UINT command;
        BOOL ran;
        size_t beeps;
        size_t commands;
    } rows[] = {{UINT(-1), FALSE, 1, 0}, {0, FALSE, 1, 0}, {32771, TRUE, 0, 1}};
    for (const auto& row : rows) {
        mouse.SetCommandForView(1, row.command);
        // Sounds and commands are cleared for each row, so that the counts belong to this double
        // click alone.
        ClearRecordedSounds();
        frame->commands.clear();
        EXPECT_EQ(workspace.OnViewDoubleClick(&view, 1), row.ran);
        EXPECT_EQ(RecordedSounds().size(), row.beeps);
        // Fatal on purpose, because the first element is read next.
        ASSERT_EQ(frame->commands.size(), row.commands);
        if (row.commands != 0) {
            EXPECT_EQ(frame->commands[0], row.command);
        }
    }
    view.DestroyWindow();
}

// Without managers, a recent list or a help viewer, the services still answer: FALSE, 0 or an
// empty string. The path in particular is an empty string and not a null pointer.
TEST_F(WorkspaceTest, ContextHelpAsksTheHelpOfTheApplication)
{
    CKTWorkspace workspace;
    const DWORD ids[] = {100, 0};
    // The counter belongs to the application object, so only its increase is checked.
    const int before = app.m_nHelpRequests;
    EXPECT_FALSE(workspace.OnContextHelp(nullptr, ids)) << "there is no help viewer";
    EXPECT_EQ(app.m_nHelpRequests, before + 1);
    EXPECT_EQ(app.m_nLastHelpCommand, 10u);
    // The address itself is compared: the id array has to be passed on as it is, not copied.
    EXPECT_EQ(app.m_dwLastHelpData, reinterpret_cast<DWORD_PTR>(ids));
    EXPECT_FALSE(workspace.ShowPopupMenu(1, CPoint(0, 0), nullptr)) << "no context-menu manager";
    EXPECT_FALSE(workspace.OnEditContextMenu(nullptr, CPoint(0, 0)));
    EXPECT_FALSE(workspace.OnPopupMenuShowing(nullptr));
    EXPECT_EQ(workspace.GetRecentFileCount(), 0);
    EXPECT_STREQ(workspace.GetRecentFilePath(0), "");
}

TEST_F(WorkspaceTest, RecentFilesComeFromTheApplicationsList)
{
    CKTWorkspace workspace;
    CString name;
    EXPECT_FALSE(workspace.GetRecentFileDisplayName(name, 0, nullptr, 0, TRUE)) << "no list";
    app.m_pRecentFileList = new CRecentFileList(0, "Recent File List", "File%d", 4);
    app.m_pRecentFileList->Add("C:\\Other\\b.ts");
    // Added last, so it comes first: a.ts has index 0 and b.ts index 1.
    app.m_pRecentFileList->Add("C:\\Media\\a.ts");
    // The count is the capacity of the list, not the number of entries in use, so a caller looping
    // over it meets empty entries.
    EXPECT_EQ(workspace.GetRecentFileCount(), 4);
    EXPECT_STREQ(workspace.GetRecentFilePath(1), "C:\\Other\\b.ts");
    EXPECT_STREQ(workspace.GetRecentFilePath(4), "") << "outside the list";
    EXPECT_STREQ(workspace.GetRecentFilePath(-1), "");
    const char* folder = "C:\\Media";
    // 8 is the length of "C:\Media" without a closing backslash.
    ASSERT_TRUE(workspace.GetRecentFileDisplayName(name, 0, folder, 8, TRUE));
    EXPECT_STREQ(name, "a.ts") << "inside the current folder the name alone";
    ASSERT_TRUE(workspace.GetRecentFileDisplayName(name, 1, folder, 8, TRUE));
    EXPECT_STREQ(name, "C:\\Other\\b.ts");
    EXPECT_FALSE(workspace.GetRecentFileDisplayName(name, 3, folder, 8, TRUE)) << "an empty entry";
    // The application object still holds the pointer, so it is cleared together with the delete,
    // or the list could be reached again.
    delete app.m_pRecentFileList;
    app.m_pRecentFileList = nullptr;
}

CPoint g_menuPoint;

// A context-menu manager that notes what it is asked to show.
class NotingMenuManager : public CKTContextMenuManager {
public:
    // Records the request instead of opening a menu. The result depends on the resource id, TRUE
    // for 130 alone, so the test can see whether the workspace passes the manager's own answer on.
    BOOL ShowPopupMenu(UINT resourceId, int x, int y, CWnd* owner, BOOL ownMessage, BOOL rightAlign) override
    {
        g_menuPoint = CPoint(x, y);
        flags = {ownMessage, rightAlign};
        return resourceId == 130 ? TRUE : FALSE;
    }
    // -1 is neither TRUE nor FALSE, so a manager that was never called cannot pass for one called
    // with both flags off.
    std::pair<BOOL, BOOL> flags{-1, -1};
};

TEST_F(WorkspaceTest, APopupMenuGoesThroughTheContextMenuManager)
{
    // Made before the request, as the workspace does not get the manager as an argument but has to
    // find the current one.
    NotingMenuManager manager;
    CKTWorkspace workspace;
    EXPECT_TRUE(workspace.ShowPopupMenu(130, CPoint(40, 50), nullptr));
    EXPECT_EQ(g_menuPoint, CPoint(40, 50));
    EXPECT_EQ(manager.flags, std::make_pair(FALSE, FALSE)) << "both of the manager's option flags off";
    EXPECT_FALSE(workspace.ShowPopupMenu(131, CPoint(0, 0), nullptr));
}

// ---- Through a .reg file ---------------------------------------------------------------------

std::string ReadFile(const std::string& path)
{
    // A file that cannot be opened gives an empty string rather than an error.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines of the file from the section's first key on (keys of the
// section only).
std::string SectionText(const std::string& file, const std::string& sectionKey)
{
    std::istringstream in(file);
    std::string line, out;
    bool inside = false;
    while (std::getline(in, line)) {
        // Each key header decides afresh whether the lines after it are kept. The search at
        // position 0 is a prefix test, and the closing bracket is left out of the pattern so that
        // the subkeys of the section match too.
        if (!line.empty() && line[0] == '[') inside = line.rfind("[" + sectionKey, 0) == 0;
        if (!line.empty() && line[0] == ';') inside = false;  // the file's end line
        if (inside) out += line + "\n";
    }
    while (out.size() > 1 && out.compare(out.size() - 2, 2, "\n\n") == 0) out.pop_back();
    // Blank lines at the end have been cut down to a single line end, so the spacing before
    // whatever follows the section does not affect the comparison.
    return out;
}

TEST_F(WorkspaceTest, TheStateComesBackFromItsRegFile)
{
    const std::string path = std::string(MARLEVO_BINARY_DIR) + "/test-output/workspace-roundtrip.reg";
    // A file left by an earlier run would be loaded on attaching, and its values could hide one
    // that was not saved.
    std::remove(path.c_str());
    ASSERT_TRUE(CRegistryStore::Instance().AttachFile(path));
    // The toolbars' shared command counts are saved with the state; commands an
    // earlier test of this process sent would be among them.
    CKTToolBar::UsageCounter().Reset();
    {
        // The first workspace lives only in this block, so nothing read later can come from its
        // members.
        CKTWorkspace workspace;
        workspace.SetRegistryBase("Settings");
        workspace.SetPinned(TRUE, "C:\\Media\\Clip.ts", TRUE);
        workspace.SetPinned(FALSE, "C:\\Media", TRUE);
        workspace.m_fileDialogRecentFolder = "C:\\Media";
        workspace.m_fileDialogSplitterOffset = 200;
        // The look and the window placement are written directly, while the pins and the file
        // dialog's values are only members until SaveState stores them. The round trip covers both
        // ways.
        ASSERT_TRUE(workspace.WriteInt("ApplicationLook", 0x8040));
        ASSERT_TRUE(workspace.WriteWindowPlacement(CRect(10, 20, 330, 260), 0, SW_SHOWMAXIMIZED));
        ASSERT_TRUE(workspace.SaveState());
    }
    // The order matters: Flush puts the values into the file, Reset empties the store in memory,
    // and attaching again reads the file. Without the Reset, the second workspace could be served
    // from memory and the file would prove nothing.
    ASSERT_TRUE(CRegistryStore::Instance().Flush());
    CRegistryStore::Instance().Reset();
    ASSERT_TRUE(CRegistryStore::Instance().AttachFile(path));

    CKTWorkspace workspace;
    workspace.SetRegistryBase("Settings");
    workspace.LoadState();
    EXPECT_TRUE(workspace.IsPinned(TRUE, "C:\\Media\\Clip.ts"));
    EXPECT_EQ(workspace.GetPinnedList(TRUE).GetSize(), 1);
    EXPECT_TRUE(workspace.IsPinned(FALSE, "C:\\Media"));
    EXPECT_STREQ(workspace.m_fileDialogRecentFolder, "C:\\Media");
    EXPECT_EQ(workspace.m_fileDialogSplitterOffset, 200);
    EXPECT_EQ(workspace.ReadInt("ApplicationLook"), 0x8040);
    CRect rect;
    // Both start with values other than the stored 0 and SW_SHOWMAXIMIZED, so a read that skips
    // one of them shows.
    int flags = -1, show = 0;
    ASSERT_TRUE(workspace.ReadWindowPlacement(rect, flags, show));
    EXPECT_EQ(rect, CRect(10, 20, 330, 260));
    EXPECT_EQ(flags, 0);
    EXPECT_EQ(show, SW_SHOWMAXIMIZED);

    const std::string golden = ReadFile(std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/frames/golden/settings.reg");
    // Comparing the text as well catches changes of key names, value types or order, which a round
    // trip through the same code would not notice. A deliberate change of the stored format needs
    // a new golden file.
    EXPECT_EQ(SectionText(ReadFile(path), "HKEY_CURRENT_USER\\SOFTWARE\\Korvadel\\Marlevo\\Settings"), golden);
    // The store is a single instance for the whole process; left attached, it would carry this
    // file into later tests.
    CRegistryStore::Instance().DetachFile();
}

TEST_F(WorkspaceTest, ARegFileWithDamagedLinesStillLoadsTheRest)
{
    const std::string path = std::string(MARLEVO_BINARY_DIR) + "/test-output/workspace-damaged.reg";
    {
        std::ofstream out(path);
        // Two lines are bad, a number with no hex digits and one that is no value at all. Good
        // lines stand before and after them, so the test can tell skipping a line from giving up
        // on the rest of the file.
        out << "Windows Registry Editor Version 5.00\n\n"
               "[HKEY_CURRENT_USER\\SOFTWARE\\Korvadel\\Marlevo\\Settings\\FileDialog]\n"
               "\"RecentFolder\"=\"C:\\\\Media\"\n"
               "\"SplitterOffset\"=dword:zz\n"
               "garbage line\n\n"
               "[HKEY_CURRENT_USER\\SOFTWARE\\Korvadel\\Marlevo\\Settings\\RUDControlBarVersion]\n"
               "\"Major\"=dword:00000021\n"
               "\"Minor\"=dword:00000028\n";
    }
    // The complaints are expected here, so they are captured to keep them out of the test output;
    // the error list is what gets checked.
    testing::internal::CaptureStderr();
    std::vector<std::string> errors;
    CRegistryStore::Instance().AttachFile(path, &errors);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(errors.empty());
    // Static, so that the lambda can write to it without a capture.
    static int seen = 0;
    // The stored version is read while the load is under way, which is why a spy on the load step
    // takes it rather than a call after LoadState.
    workspacespy::LoadStepSpy spy([] { seen = StoredStateVersion(); });
    CKTWorkspace workspace;
    workspace.LoadState("Settings");
    EXPECT_STREQ(workspace.m_fileDialogRecentFolder, "C:\\Media");
    // The unreadable number leaves the member at -1; it is not taken as 0.
    EXPECT_EQ(workspace.m_fileDialogSplitterOffset, -1);
    // The top byte 0x21 is the Major value of the file. It stands below both bad lines, so the
    // reader did go on after them.
    EXPECT_EQ(seen, 0x210400);
    CRegistryStore::Instance().DetachFile();
}

}  // namespace
