// The shell list over a real scratch folder: cell texts and sorting in two
// locales and two time zones, the display switch, a failed bind keeping
// the items, records freed once on every path, items told apart by their
// lists (not their names), opening and the Enter key, renaming, new
// folders mirrored into a tree, deleting to the trash or for good, change
// events (an outside rename of the shown folder included) and thumbnails
// from one worker per process.
#include <gtest/gtest.h>

#include <afx.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <new>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ShellControlsTestSupport.h"
#include "platform/base/Locale.h"
#include "platform/shell/ShellExecute.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageBoxAnswerer.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/ScopedTimeZone.h"
#include "platform/testkit/UnprivilegedChild.h"
#include "toolkit/controls/KTControlMessages.h"
#include "toolkit/controls/shell/KTShellItemInfo.h"
#include "toolkit/controls/shell/KTShellList.h"
#include "toolkit/controls/shell/KTShellTree.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/dialogs/shell/KTShellItemHelper.h"

namespace shelllisttest {
namespace {

namespace fs = std::filesystem;
using marlevo::testkit::PumpUntilIdle;
using shell_test::OwnedList;
using marlevo::testkit::ScopedTimeZone;

// 2026-03-29 00:30 UTC: an hour before Central Europe moves to summer time.
constexpr time_t kBeforeChange = 1774744200;
// 2026-03-29 01:30 UTC: half an hour after it.
constexpr time_t kAfterChange = 1774747800;

// Shared base of the tests here. One list at a time lives in the member below, and the helpers
// read whichever list is current. Tests mostly build files first, then call MakeList and
// DisplayFolder, then compare what the rows show.
class ShellListTest : public shell_test::ShellFixture {
protected:
    void TearDown() override
    {
        // A test may already have destroyed the window, in which case GetSafeHwnd gives null and
        // only the object is left to delete. Where the window is still there it goes first, while
        // the C++ object that handles its messages is alive.
        if (list && list->GetSafeHwnd() != nullptr) list->DestroyWindow();
        list.reset();
        // Recording of launches and the locale overrides outlast a test unless undone here. The
        // tests that switch them on never switch them off themselves, so a failed ASSERT halfway
        // through cannot carry them into the next test.
        marlevo::shell::RecordShellLaunches(false);
        ResetLocaleOverrides();
        ShellFixture::TearDown();
    }
    // Builds a new list window and makes it the current one. Assigning the pointer deletes the
    // earlier CKTShellList, so a reference from a previous call is dead afterwards; loops that
    // call this repeatedly therefore destroy the old window first. The creation check is an EXPECT
    // because a function returning a value cannot use ASSERT.
    CKTShellList& MakeList(DWORD style = LVS_REPORT | LVS_SHOWSELALWAYS)
    {
        list = std::make_unique<CKTShellList>();
        EXPECT_TRUE(list->Create(WS_CHILD | WS_VISIBLE | style, CRect(0, 0, 600, 400), &Stage().Parent(), 31));
        return *list;
    }
    // Matches the text of column 0 exactly, case included, and gives -1 when no row has it. Rows
    // move on sorting, deleting and refreshing, so tests ask again by name instead of keeping an
    // index.
    int IndexOf(const std::string& name) const
    {
        for (int i = 0; i < list->GetItemCount(); ++i)
            if (std::string(list->GetItemText(i, 0)) == name) return i;
        return -1;
    }
    // An absent row answers "<missing>" so that it cannot be mistaken for an empty cell, which is
    // the correct size text of a folder.
    std::string Cell(const std::string& name, int column) const
    {
        const int index = IndexOf(name);
        return index < 0 ? "<missing>" : std::string(list->GetItemText(index, column));
    }
    // Names come back in display order, so one comparison checks both which items are present and
    // how they are sorted.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < list->GetItemCount(); ++i) names.push_back(std::string(list->GetItemText(i, 0)));
        return names;
    }
    // Held by base class pointer so that derived lists can be moved in here and still be found by
    // the helpers and destroyed by TearDown.
    std::unique_ptr<CKTShellList> list;
};

// Sizes are divided by 1024 and rounded up: 1 byte and 1024 bytes both give 1 KB, 1025 gives 2 KB,
// and 2000000 / 1024 = 1953.125 becomes 1954, the one value long enough to need a thousands
// separator. An empty file stays at 0 and a folder shows nothing.
TEST_F(ShellListTest, SizesRoundUpToKilobytesWithTheLocalesSeparators)
{
    MakeFolder("sizes");
    MakeFile("sizes/empty.ts", 0);
    MakeFile("sizes/one.ts", 1);
    MakeFile("sizes/kilo.ts", 1024);
    MakeFile("sizes/kiloplus.ts", 1025);
    MakeFile("sizes/large.ts", 2000000);
    MakeFolder("sizes/folder");
    struct Case {
        const char* name;
        const char* english;
        const char* german;
    };
    const Case cases[] = {
        {"empty.ts", "0 KB", "0 KB"},   {"one.ts", "1 KB", "1 KB"},   {"kilo.ts", "1 KB", "1 KB"},
        {"kiloplus.ts", "2 KB", "2 KB"}, {"large.ts", "1,954 KB", "1.954 KB"}, {"folder", "", ""},
    };
    // English has to run first. The German overrides are not undone inside the loop and last until
    // TearDown, so the other order would give both rounds German separators.
    for (bool german : {false, true}) {
        SCOPED_TRACE(german ? "German separators" : "English separators");
        if (german) {
            SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, ".");
            SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, ",");
        }
        CKTShellList& made = MakeList();
        ASSERT_EQ(made.DisplayFolder(Path("sizes").c_str()), S_OK);
        for (const Case& c : cases) EXPECT_EQ(Cell(c.name, 1), german ? c.german : c.english) << c.name;
        // The next round's MakeList deletes this object, so its window is closed before that
        // happens.
        made.DestroyWindow();
    }
}

// The two files are one hour apart in UTC but two hours apart on a Central European clock. 00:30
// UTC plus one hour is 1:30, while 01:30 UTC plus two hours is 3:30, because the clock jumps at
// 01:00 UTC. The offset must therefore be the one valid at the file's own time, not the one valid
// now.
TEST_F(ShellListTest, DatesFollowTheZoneAcrossTheSummerTimeChange)
{
    MakeFolder("dates");
    MakeFile("dates/before.ts", 10, kBeforeChange);
    MakeFile("dates/after.ts", 10, kAfterChange);
    struct Case {
        const char* zone;
        const char* before;
        const char* after;
    };
    // The second zone is a POSIX rule: one hour east of UTC, summer time from the last Sunday of
    // March to the last Sunday of October. 29 March 2026 is that Sunday in March.
    const Case cases[] = {
        {"UTC0", "3/29/2026 12:30:00 AM", "3/29/2026 1:30:00 AM"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", "3/29/2026 1:30:00 AM", "3/29/2026 3:30:00 AM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        // Set before the list is filled and limited to this round, so that each list formats its
        // dates under the zone named in its case.
        ScopedTimeZone zone(c.zone);
        CKTShellList& made = MakeList();
        made.DisplayFolder(Path("dates").c_str());
        EXPECT_EQ(Cell("before.ts", 3), c.before);
        EXPECT_EQ(Cell("after.ts", 3), c.after);
        made.DestroyWindow();
    }
    // The same moment once more with another date and time pattern: day first, two-digit month and
    // a 24-hour clock. The overrides come after the loop because the texts expected there are in
    // the default English form.
    SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, "dd.MM.yyyy");
    SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, "HH:mm:ss");
    ScopedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    MakeList().DisplayFolder(Path("dates").c_str());
    EXPECT_EQ(Cell("after.ts", 3), "29.03.2026 03:30:00");
}

// A folder whose path is longer than 260 bytes is shown like any other:
// its path is answered whole, its files have their sizes, types and dates.
TEST_F(ShellListTest, AFolderWithALongPathShowsSizesAndDates)
{
    // Three nested names of 100 letters with two slashes make 302 characters even before the
    // scratch root is added, while each single name stays well within the usual limit of 255
    // bytes. MakeFolder runs at each level so that the parent exists before its child.
    std::string folder;
    for (char part : {'p', 'q', 'r'}) {
        folder += (folder.empty() ? "" : "/") + std::string(100, part);
        MakeFolder(folder);
    }
    // An ASSERT, because with a shorter path the rest would pass without testing anything about
    // length.
    ASSERT_GE(Path(folder).size(), 300u);
    MakeFile(folder + "/large.ts", 2000000, kBeforeChange);
    MakeFolder(folder + "/inner");
    ScopedTimeZone zone("UTC0");
    CKTShellList& made = MakeList();
    ASSERT_EQ(made.DisplayFolder(Path(folder).c_str()), S_OK);
    CString shown;
    ASSERT_TRUE(made.GetCurrentFolderPath(shown));
    EXPECT_EQ(std::string(shown), Path(folder));
    EXPECT_EQ(Names(), (std::vector<std::string>{"inner", "large.ts"}));
    EXPECT_EQ(Cell("large.ts", 1), "1,954 KB");
    EXPECT_EQ(Cell("large.ts", 3), "3/29/2026 12:30:00 AM");
    // Type texts come from the shell and the folder's date from the clock, so neither has a fixed
    // expected value; being filled in is what counts.
    EXPECT_NE(Cell("large.ts", 2), "");
    EXPECT_NE(Cell("inner", 3), "");
    CString item;
    ASSERT_TRUE(made.GetItemPath(item, IndexOf("large.ts")));
    EXPECT_EQ(std::string(item), Path(folder + "/large.ts"));
}

// The three files are dated 100 seconds apart in the order small, middle, big, and each check
// reads the whole order back through Names. Sort takes the column number and TRUE for ascending;
// columns 1, 2 and 3 are size, type and date.
TEST_F(ShellListTest, SortingBySizeDateAndTypeFollowsTheRules)
{
    ScopedTimeZone zone("UTC0");
    MakeFolder("sort");
    MakeFile("sort/big.ts", 5000, 1700000300);
    MakeFile("sort/small.ts", 10, 1700000100);
    MakeFile("sort/middle.TXT", 2000, 1700000200);
    MakeFolder("sort/older folder");
    // A link to a target that does not exist is still a directory entry, but following it for size
    // and date fails. It is listed all the same, which the count of five below confirms, and gives
    // the sort an item without a readable status.
    ASSERT_EQ(::symlink("nowhere", Path("sort/dangling").c_str()), 0);
    CKTShellList& made = MakeList();
    made.DisplayFolder(Path("sort").c_str());
    ASSERT_EQ(made.GetItemCount(), 5);

    made.Sort(1, TRUE);
    EXPECT_EQ(Names().front(), "dangling") << "an unreadable status sorts first by size";
    made.Sort(3, TRUE);
    auto names = Names();
    EXPECT_EQ(names[0], "dangling");
    EXPECT_EQ((std::vector<std::string>(names.begin() + 1, names.end())),
              (std::vector<std::string>{"small.ts", "middle.TXT", "big.ts", "older folder"}))
        << "files before folders by date, ascending";
    // Descending turns the folder rule round as well: the folder that came last now leads.
    made.Sort(3, FALSE);
    EXPECT_EQ(Names()[0], "older folder");
    // type names compare without case
    LPARAM ts = made.GetItemData(IndexOf("big.ts"));
    // The item data of a row is a pointer to its ShellItemInfo, and CompareItems takes two such
    // values. They stay good here because nothing refreshes or deletes rows between reading and
    // using them.
    LPARAM txt = made.GetItemData(IndexOf("middle.TXT"));
    CString typeTs, typeTxt;
    // The expected result is worked out from the shell's own type names, so the test does not
    // depend on what the system calls a .ts or .TXT file.
    KTShellTypeOfList(reinterpret_cast<ShellItemInfo*>(ts)->pidlFQ, typeTs);
    KTShellTypeOfList(reinterpret_cast<ShellItemInfo*>(txt)->pidlFQ, typeTxt);
    EXPECT_EQ(made.CompareItems(ts, txt, 2), lstrcmpiA(typeTs, typeTxt));
    EXPECT_EQ(made.CompareItems(ts, ts, 2), 0);
}

// KTShellEnumerate is called directly, with a callback standing in for the insertion. The callback
// raises at the second of three files, and the exception must come back as E_FAIL without leaving
// the function.
TEST_F(ShellListTest, AnItemThatCannotBeInsertedEndsTheFillWithAFailure)
{
    MakeFolder("a");
    for (const char* name : {"a/one.ts", "a/two.ts", "a/three.ts"}) MakeFile(name);
    IShellFolder* desktop = nullptr;
    ASSERT_TRUE(SUCCEEDED(::SHGetDesktopFolder(&desktop)));
    // This local hides the fixture's member of the same name; no list window takes part in this
    // test.
    OwnedList list(ListOf(Path("a")));
    IShellFolder* folder = nullptr;
    ASSERT_TRUE(SUCCEEDED(desktop->BindToObject(list, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&folder))));
    // The bound folder holds its own reference, so the desktop can go as soon as the bind is done.
    // The folder itself is released at the end of the test.
    desktop->Release();
    struct Case {
        const char* why;
        // Two kinds are needed because they are caught differently: the class library throws a
        // pointer to its exception object, while std::bad_alloc is thrown as an object.
        std::function<void()> fail;
    } const cases[] = {
        {"the class library's memory exception", [] { AfxThrowMemoryException(); }},
        {"a standard exception", [] { throw std::bad_alloc(); }},
    };
    for (const Case& c : cases) {
        int inserted = 0;
        const HRESULT result = KTShellEnumerate(folder, nullptr, SHCONTF_NONFOLDERS, [&](LPCITEMIDLIST) {
            if (++inserted == 2) c.fail();
        });
        EXPECT_EQ(result, E_FAIL) << c.why;
        EXPECT_EQ(inserted, 2) << c.why << ": the fill ends at the failing item";
    }
    int all = 0;
    // The same folder object enumerates in full after both failures. Finding three files also
    // shows that stopping at two was an early end and not simply the end of the folder.
    EXPECT_EQ(KTShellEnumerate(folder, nullptr, SHCONTF_NONFOLDERS, [&](LPCITEMIDLIST) { ++all; }), S_OK);
    EXPECT_EQ(all, 3);
    folder->Release();
}

TEST_F(ShellListTest, DisplayDisabledAnswersZeroAndAFailedBindKeepsTheItems)
{
    MakeFolder("a");
    MakeFile("a/one.ts");
    MakeFile("a/two.ts");
    CKTShellList& made = MakeList();
    ASSERT_EQ(made.DisplayFolder(Path("a").c_str()), S_OK);
    // While the switch is off, DisplayFolder reports success but does nothing: the scratch root is
    // asked for, yet the two files of the earlier folder remain.
    made.m_bDisplayEnabled = FALSE;
    EXPECT_EQ(made.DisplayFolder(Path().c_str()), S_OK);
    EXPECT_EQ(made.GetItemCount(), 2);
    made.m_bDisplayEnabled = TRUE;
    // a file cannot be bound as a folder
    ShellItemInfo* file = made.GetItemInfo(IndexOf("one.ts"));
    // A display may free the records of the rows it replaces, so the call is given a record that
    // does not belong to a row of the list.
    ShellItemInfo copy = *file;
    EXPECT_TRUE(FAILED(made.DisplayFolder(&copy)));
    EXPECT_EQ(made.GetItemCount(), 2) << "the items stay until the next display";
    // The failed display still has an effect later: this refresh answers S_OK but leaves the list
    // empty and does not load the earlier folder again.
    EXPECT_EQ(made.Refresh(), S_OK);
    EXPECT_EQ(made.GetItemCount(), 0);
}

// Counts live records through each way a row can vanish. The folder gives six, one subfolder and
// five files. A count too high afterwards means a leaked record, one too low a record freed twice.
TEST_F(ShellListTest, EveryRecordIsFreedOnceOnEveryPath)
{
    MakeFolder("r");
    MakeFolder("r/sub");
    for (int i = 0; i < 5; ++i) MakeFile("r/file" + std::to_string(i) + ".ts");
    // The counter is not tied to one list, so the checks are relative to its value at the start.
    const int before = KTLiveShellItemInfoCount();
    {
        CKTShellList& made = MakeList();
        made.RegisterShellNotify();
        made.DisplayFolder(Path("r").c_str());
        EXPECT_EQ(KTLiveShellItemInfoCount(), before + 6);
        // A refresh replaces the records: the old six must go as the new six come, or the count
        // would reach twelve.
        made.Refresh();
        EXPECT_EQ(KTLiveShellItemInfoCount(), before + 6);
        ::unlink(Path("r/file0.ts").c_str());
        DeliverChanges();
        EXPECT_EQ(KTLiveShellItemInfoCount(), before + 5);
        // Removes the row and its record but not the file on disk, and the drop by one shows that
        // deleting a row is enough to free what it points to.
        made.DeleteItem(0);
        EXPECT_EQ(KTLiveShellItemInfoCount(), before + 4);
        made.DestroyWindow();
        EXPECT_EQ(KTLiveShellItemInfoCount(), before);
    }
}

// A list whose filter raises an exception for one name, as an override may.
class ThrowingFilterList : public CKTShellList {
protected:
    // By the time the filter is asked, the record already exists but belongs to no row yet. An
    // exception at this point is the moment when nobody but the code making the item can free it.
    BOOL IncludeItem(ShellItemInfo* info) override
    {
        CString name;
        if (KTShellNameOfList(info->pidlFQ, name) && name == "two.ts") throw std::bad_alloc();
        return CKTShellList::IncludeItem(info);
    }
};

TEST_F(ShellListTest, AnExceptionWhileAnItemIsMadeFreesItsRecord)
{
    MakeFolder("x");
    for (const char* name : {"x/one.ts", "x/two.ts"}) MakeFile(name);
    const int before = KTLiveShellItemInfoCount();
    auto made = std::make_unique<ThrowingFilterList>();
    ASSERT_TRUE(made->Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 400, 300), &Stage().Parent(), 35));
    made->SetEnumFlags(SHCONTF_NONFOLDERS);
    made->DisplayFolder(Path("x").c_str());
    // Compared with the row count and not with a fixed number, because whether one.ts was listed
    // before the exception depends on the order in which the folder gives its files.
    EXPECT_EQ(KTLiveShellItemInfoCount(), before + made->GetItemCount()) << "only the listed items hold records";
    made->DestroyWindow();
    EXPECT_EQ(KTLiveShellItemInfoCount(), before);
}

// Needs a file system that tells case apart. The sizes differ on purpose: 3000 bytes show as 3 KB
// and 1 byte as 1 KB, so the size cell proves which of the two rows was found.
TEST_F(ShellListTest, ItemsDifferingOnlyInCaseStayTwoItems)
{
    MakeFolder("case");
    MakeFile("case/Readme", 1);
    MakeFile("case/README", 3000);
    CKTShellList& made = MakeList();
    made.RegisterShellNotify();
    made.DisplayFolder(Path("case").c_str());
    ASSERT_EQ(made.GetItemCount(), 2);
    OwnedList upper(ListOf(Path("case/README")));
    const int found = made.FindItemByIdList(upper);
    ASSERT_GE(found, 0);
    EXPECT_EQ(std::string(made.GetItemText(found, 0)), "README");
    EXPECT_EQ(std::string(made.GetItemText(found, 1)), "3 KB");
    ::unlink(Path("case/README").c_str());
    DeliverChanges();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Readme"})) << "the deleted one goes, not the first by name";
}

TEST_F(ShellListTest, DoubleClickEntersAFolderAndLaunchesAFileOnce)
{
    MakeFolder("open");
    MakeFolder("open/inner");
    MakeFile("open/inner/deep.ts");
    MakeFile("open/clip.ts");
    marlevo::shell::RecordShellLaunches(true);
    // Taking the launches also empties the record, so anything left from before cannot be counted
    // as this test's own.
    marlevo::shell::TakeShellLaunches();
    CKTShellList& made = MakeList();
    made.DisplayFolder(Path("open").c_str());
    // Aims at the middle of the label, which is certain to belong to the item, and converts it to
    // screen coordinates for the simulated mouse. Pumping afterwards lets the clicks be handled
    // before the caller looks at the result.
    auto doubleClick = [&](const std::string& name) {
        CRect label;
        made.GetItemRect(IndexOf(name), label, LVIR_LABEL);
        CPoint point = label.CenterPoint();
        made.ClientToScreen(&point);
        marlevo::testkit::DoubleClickAt(point);
        PumpUntilIdle();
    };
    doubleClick("clip.ts");
    const auto launches = marlevo::shell::TakeShellLaunches();
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_NE(launches[0].arguments.back().find("clip.ts"), std::string::npos);
    doubleClick("inner");
    CString shown;
    made.GetCurrentFolderPath(shown);
    EXPECT_EQ(std::string(shown), Path("open/inner"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"deep.ts"}));
    // The launch of clip.ts was taken out earlier, so an entry here could only come from entering
    // the folder.
    EXPECT_TRUE(marlevo::shell::TakeShellLaunches().empty());
}

TEST_F(ShellListTest, EnterActsOnTheFocusedItemNotTheSelection)
{
    MakeFolder("enter");
    MakeFolder("enter/chosen");
    MakeFolder("enter/focused");
    CKTShellList& made = MakeList();
    made.DisplayFolder(Path("enter").c_str());
    // Selection and focus are put on different folders, so the folder entered tells which of the
    // two the key follows. The list needs the keyboard focus before the key is pressed, or the key
    // would go elsewhere.
    made.SetItemState(IndexOf("chosen"), LVIS_SELECTED, LVIS_SELECTED);
    made.SetItemState(IndexOf("focused"), LVIS_FOCUSED, LVIS_FOCUSED);
    made.SetFocus();
    marlevo::testkit::PressKey(VK_RETURN);
    PumpUntilIdle();
    CString shown;
    made.GetCurrentFolderPath(shown);
    EXPECT_EQ(std::string(shown), Path("enter/focused"));
}

TEST_F(ShellListTest, RenameTrimsRefusesTheSameNameAndBadNames)
{
    MakeFolder("ren");
    MakeFile("ren/old.ts");
    CKTShellList& made = MakeList();
    made.DisplayFolder(Path("ren").c_str());
    struct Case {
        const char* why;
        const char* name;
        bool result;
        const char* shown;
    };
    // The cases share one file and run in this order for a reason: the two refusals leave old.ts
    // in place, and the last one renames it. Placed earlier, the successful case would make the
    // others start from the wrong name.
    const Case cases[] = {
        {"the same name", "old.ts", false, "old.ts"},
        {"a question mark", "what?.ts", false, "old.ts"},
        {"blanks trimmed", "  new name.ts  ", true, "new name.ts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // BOOL is an integer type, so it is reduced to true or false before being compared.
        EXPECT_EQ(made.RenameItem(0, c.name) != FALSE, c.result);
        EXPECT_EQ(std::string(made.GetItemText(0, 0)), c.shown);
        EXPECT_TRUE(fs::exists(Path("ren/") + c.shown));
    }
}

// In a folder the user may read but not write (as a user sees it: the
// thread without its file-access overrides), a rename and a new folder fail
// quietly: the answer is false, the item keeps its name, nothing is made.
TEST_F(ShellListTest, RenameAndNewFolderFailQuietlyWhereTheUserMayNotWrite)
{
    MakeFolder("kept");
    MakeFile("kept/old.ts");
    // Mode 0555 lets everyone read and enter the folder but not change its entries, which is what
    // renaming or creating something in it requires.
    ASSERT_EQ(::chmod(Path("kept").c_str(), 0555), 0);
    CKTShellList& made = MakeList();
    made.DisplayFolder(Path("kept").c_str());
    ASSERT_EQ(made.GetItemCount(), 1);
    {
        // Created without a script, just to note any message box; its empty record is the proof
        // that both failures were quiet. The block limits the missing access rights to the two
        // calls, so the checks after it run normally.
        marlevo::testkit::ScriptedMessageBoxAnswerer nothingShown;
        marlevo::testkit::NoAccessOverride asAUser;
        EXPECT_FALSE(made.RenameItem(0, "new.ts"));
        EXPECT_FALSE(made.CreateFolder("fresh"));
        EXPECT_TRUE(nothingShown.Presented().empty());
    }
    EXPECT_EQ(std::string(made.GetItemText(0, 0)), "old.ts");
    EXPECT_EQ(made.GetItemCount(), 1);
    EXPECT_TRUE(fs::exists(Path("kept/old.ts")));
    EXPECT_FALSE(fs::exists(Path("kept/new.ts")));
    EXPECT_FALSE(fs::exists(Path("kept/fresh")));
    ::chmod(Path("kept").c_str(), 0755);
}

TEST_F(ShellListTest, ANewFolderIsSelectedAndMirroredIntoAnUnregisteredTreeOnlyUnderAFilledItem)
{
    MakeFolder("nf");
    MakeFolder("nf/existing");
    CKTShellTree tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, CRect(0, 0, 200, 300), &Stage().Parent(), 40));
    CKTShellList& made = MakeList();
    tree.SetRelatedList(&made);
    ASSERT_TRUE(tree.SelectPath(Path("nf").c_str(), TRUE));
    made.DisplayFolder(Path("nf").c_str());
    OwnedList folderList(ListOf(Path("nf")));
    const HTREEITEM folderItem = tree.FindItemByIdList(folderList);
    ASSERT_NE(folderItem, nullptr);
    // Neither control is registered for change events and no changes are delivered in this test,
    // so the tree can learn of the folder only from the list it is related to.
    ASSERT_TRUE(made.CreateFolder("fresh"));
    const int index = IndexOf("fresh");
    ASSERT_GE(index, 0);
    EXPECT_NE(made.GetItemState(index, LVIS_SELECTED) & LVIS_SELECTED, 0u);
    OwnedList fresh(ListOf(Path("nf/fresh")));
    EXPECT_NE(tree.FindItemByIdList(fresh), nullptr) << "the tree item had children: the folder shows at once";
    // a folder without children in the tree gets nothing
    made.DisplayFolder(Path("nf/existing").c_str());
    // The list creates the folder on disk as before, but the tree's item for "existing" has no
    // children yet, and adding one would make it look filled while the rest of its content was
    // absent.
    ASSERT_TRUE(made.CreateFolder("below"));
    OwnedList below(ListOf(Path("nf/existing/below")));
    EXPECT_EQ(tree.FindItemByIdList(below), nullptr);
    EXPECT_FALSE(made.CreateFolder("below")) << "the name is taken";
    tree.DestroyWindow();
}

// A new folder is an item of the shown folder: a name that would reach another
// folder makes nothing anywhere.
TEST_F(ShellListTest, ANewFolderNameThatLeadsOutOfTheShownFolderIsRefused)
{
    MakeFolder("out");
    MakeFolder("out/inner");
    CKTShellList& made = MakeList();
    made.DisplayFolder(Path("out/inner").c_str());
    // Covers both slash directions, the two special names for the folder itself and its parent,
    // and the empty name. "../escaped" from out/inner would end up as out/escaped, which is why
    // that path is checked below.
    for (const char* name : {"../escaped", "sub/deeper", "sub\\deeper", "..", ".", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(made.CreateFolder(name));
    }
    EXPECT_FALSE(fs::exists(Path("out/escaped")));
    EXPECT_FALSE(fs::exists(Path("out/inner/sub")));
    EXPECT_EQ(made.GetItemCount(), 0);
    EXPECT_TRUE(made.CreateFolder("...")) << "dots with more to them are a name";
}

// The second argument of DeleteItemFile chooses the way: FALSE moves to the trash without a
// question, TRUE deletes for good after one. Rows are looked up by name for each call because a
// deletion shifts those below.
TEST_F(ShellListTest, DeleteGoesToTheTrashSilentlyOrAsksBeforeDeletingForGood)
{
    MakeFolder("del");
    MakeFile("del/trash.ts");
    MakeFile("del/keep.ts");
    MakeFile("del/gone.ts");
    CKTShellList& made = MakeList();
    made.DisplayFolder(Path("del").c_str());
    {
        marlevo::testkit::ScriptedMessageBoxAnswerer answerer;
        EXPECT_TRUE(made.DeleteItemFile(IndexOf("trash.ts"), FALSE));
        EXPECT_TRUE(answerer.Presented().empty()) << "no question for the trash";
    }
    EXPECT_FALSE(fs::exists(Path("del/trash.ts")));
    // The trash keeps the file under its own name in Trash/files, the layout of the freedesktop
    // trash standard.
    EXPECT_TRUE(fs::exists(m_root + "/data/Trash/files/trash.ts"));
    {
        marlevo::testkit::ScriptedMessageBoxAnswerer answerer({{"keep.ts", {IDNO, 0}}});
        EXPECT_FALSE(made.DeleteItemFile(IndexOf("keep.ts"), TRUE));
        // An answer used up proves that the question was really asked; without this, a deletion
        // that failed for another reason would look like a No.
        EXPECT_EQ(answerer.Remaining(), 0u);
    }
    EXPECT_TRUE(fs::exists(Path("del/keep.ts")));
    {
        marlevo::testkit::ScriptedMessageBoxAnswerer answerer({{"gone.ts", {IDYES, 0}}});
        EXPECT_TRUE(made.DeleteItemFile(IndexOf("gone.ts"), TRUE));
    }
    EXPECT_FALSE(fs::exists(Path("del/gone.ts")));
    // a trash that cannot be made: the file stays and the call says so
    MakeFile("blocker");
    // "blocker" is a plain file, so no directory can be created beneath it and the trash cannot be
    // set up. This comes last because the first deletion needs a working trash.
    setenv("XDG_DATA_HOME", Path("blocker/data").c_str(), 1);
    EXPECT_FALSE(made.DeleteItemFile(IndexOf("keep.ts"), FALSE));
    EXPECT_TRUE(fs::exists(Path("del/keep.ts")));
}

TEST_F(ShellListTest, ChangeEventsRefreshDeleteRenameAndFollowTheShownFolder)
{
    MakeFolder("watch");
    MakeFolder("watch/shown");
    MakeFile("watch/shown/a.ts");
    CKTShellList& made = MakeList();
    ASSERT_EQ(made.DisplayFolder(Path("watch/shown").c_str()), S_OK);
    // Here the list registers after its folder is shown, while other tests register before; events
    // have to arrive with either order.
    ASSERT_TRUE(made.RegisterShellNotify());
    MakeFile("watch/shown/b.ts");
    DeliverChanges();
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.ts", "b.ts"}));
    ASSERT_EQ(::rename(Path("watch/shown/a.ts").c_str(), Path("watch/shown/c.ts").c_str()), 0);
    DeliverChanges();
    EXPECT_GE(IndexOf("c.ts"), 0);
    EXPECT_LT(IndexOf("a.ts"), 0);
}

TEST_F(ShellListTest, AnOutsideRenameOfTheShownFolderReentersItUnderItsNewName)
{
    MakeFolder("up");
    MakeFolder("up/old");
    MakeFile("up/old/inside.ts");
    CKTShellList& made = MakeList();
    made.DisplayFolder(Path("up/old").c_str());
    OwnedList before(ListOf(Path("up/old")));
    ASSERT_EQ(::rename(Path("up/old").c_str(), Path("up/new").c_str()), 0);
    // Each list is taken while its path exists: the old one before the rename, the new one after
    // it.
    OwnedList after(ListOf(Path("up/new")));
    // the event as the shell gives it (a watch on a folder does not see the
    // folder itself renamed): the old list and the new one
    CKTShellNotifier& notifier = made;
    // Called directly, so neither registration nor delivery of changes plays a part. The list must
    // notice that the old list names its own folder and then display the new one.
    notifier.OnShellChange(before, after, SHCNE_RENAMEFOLDER);
    CString shown;
    made.GetCurrentFolderPath(shown);
    EXPECT_EQ(std::string(shown), Path("up/new"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"inside.ts"}));
}

// ---------------------------------------------------------------- the selection's context menu

// A list that answers its context menu by choosing an item by its text (empty: Esc).
class MenuList : public CKTShellList {
public:
    std::string choose;
    int opened = 0;
    int throwsLeft = 0;  // menus whose opening raises an exception in this window

protected:
    // WM_INITMENUPOPUP arrives as the menu is about to show, from inside the call that tracks it.
    // The keys pressed here wait in the queue until the menu reads them, which is how a test can
    // answer a menu that blocks its caller.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_INITMENUPOPUP) {
            ++opened;
            if (throwsLeft > 0) {
                --throwsLeft;
                // The Escape is queued before the throw, so the menu still gets a key that closes
                // it.
                marlevo::testkit::PressKey(VK_ESCAPE);
                throw std::runtime_error("a window answering the menu failed");
            }
            Answer(reinterpret_cast<HMENU>(wParam));
        }
        return CKTShellList::WindowProc(message, wParam, lParam);
    }
    // Compares each item's text with the ampersands taken out, since those only mark the access
    // key. The match is reached by one Down for each position up to its own, so position 0 takes
    // one press and position 2 three, then Enter. With no match, or an empty choice, Escape closes
    // the menu so that the test cannot hang in it.
    void Answer(HMENU menu)
    {
        for (int i = 0; !choose.empty() && i < ::GetMenuItemCount(menu); ++i) {
            char text[64] = {};
            ::GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof(text), MF_BYPOSITION);
            std::string plain;
            for (const char* c = text; *c != '\0'; ++c)
                if (*c != '&') plain += *c;
            if (plain != choose) continue;
            for (int down = 0; down <= i; ++down) marlevo::testkit::PressKey(VK_DOWN);
            marlevo::testkit::PressKey(VK_RETURN);
            return;
        }
        marlevo::testkit::PressKey(VK_ESCAPE);
    }
};

class ShellListMenuTest : public ShellListTest {
protected:
    MenuList& MakeMenuList()
    {
        auto made = std::make_unique<MenuList>();
        MenuList& menu = *made;
        EXPECT_TRUE(menu.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, CRect(0, 0, 600, 400),
                                &Stage().Parent(), 33));
        // Moving the pointer hands over ownership without moving the object, so the reference
        // returned stays good and IndexOf and TearDown work on this list.
        list = std::move(made);
        return menu;
    }
    // A point five pixels inside the label and halfway down it, in screen coordinates because that
    // is what WM_CONTEXTMENU carries.
    CPoint LabelPoint(const std::string& name)
    {
        CRect label;
        list->GetItemRect(IndexOf(name), label, LVIR_LABEL);
        CPoint point(label.left + 5, label.CenterPoint().y);
        list->ClientToScreen(&point);
        return point;
    }
    // SendMessage returns only when the message has been handled, the menu and its command
    // included. Whatever the menu should answer must therefore be set before this call.
    void RightClickMessage(CPoint screen)
    {
        list->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list->GetSafeHwnd()), MAKELPARAM(screen.x, screen.y));
    }
};

TEST_F(ShellListMenuTest, TheClickedItemGoesFirstAndEmptySpaceShowsNoMenu)
{
    MakeFolder("sel");
    for (const char* name : {"a.ts", "b.ts", "c.ts"}) MakeFile(std::string("sel/") + name);
    MenuList& made = MakeMenuList();
    made.DisplayFolder(Path("sel").c_str());
    // With three files selected and the middle one clicked, the launches should be b, a, c: the
    // clicked item first and the others in list order.
    for (int i = 0; i < 3; ++i) made.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
    marlevo::shell::RecordShellLaunches(true);
    marlevo::shell::TakeShellLaunches();
    made.choose = "Open";
    RightClickMessage(LabelPoint("b.ts"));
    const auto launches = marlevo::shell::TakeShellLaunches();
    ASSERT_EQ(launches.size(), 3u);
    const std::vector<std::string> order{launches[0].arguments.back(), launches[1].arguments.back(),
                                         launches[2].arguments.back()};
    EXPECT_EQ(order, (std::vector<std::string>{Path("sel/b.ts"), Path("sel/a.ts"), Path("sel/c.ts")}));
    CRect client;
    made.GetClientRect(client);
    // Ten pixels in from the lower right corner, far below the three short rows of a list 400
    // pixels high.
    CPoint empty(client.right - 10, client.bottom - 10);
    made.ClientToScreen(&empty);
    RightClickMessage(empty);
    EXPECT_EQ(made.opened, 1) << "no menu over empty space";
}

// An exception raised while the menu tracks ends that menu quietly; the class's
// menu slot is given back, so the next request opens a menu and runs its command.
TEST_F(ShellListMenuTest, AnExceptionWhileTheMenuTracksEndsThatMenuAndTheNextOneWorks)
{
    MakeFolder("thr");
    MakeFile("thr/a.ts");
    MenuList& made = MakeMenuList();
    made.DisplayFolder(Path("thr").c_str());
    made.SetItemState(IndexOf("a.ts"), LVIS_SELECTED, LVIS_SELECTED);
    marlevo::shell::RecordShellLaunches(true);
    marlevo::shell::TakeShellLaunches();
    made.choose = "Open";
    made.throwsLeft = 1;
    EXPECT_NO_THROW(RightClickMessage(LabelPoint("a.ts")));
    // Uses up input still waiting, so that the Escape meant for the failed menu cannot close the
    // next one.
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(made.opened, 1);
    EXPECT_TRUE(marlevo::shell::TakeShellLaunches().empty()) << "the failed menu runs nothing";
    RightClickMessage(LabelPoint("a.ts"));
    EXPECT_EQ(made.opened, 2) << "the next request opens a menu";
    const auto launches = marlevo::shell::TakeShellLaunches();
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].arguments.back(), Path("thr/a.ts"));
}

TEST_F(ShellListMenuTest, TheDefaultItemOfASingleFolderEntersItInTheList)
{
    MakeFolder("def");
    MakeFolder("def/inside");
    MakeFile("def/inside/deep.ts");
    MenuList& made = MakeMenuList();
    made.DisplayFolder(Path("def").c_str());
    made.SetItemState(IndexOf("inside"), LVIS_SELECTED, LVIS_SELECTED);
    marlevo::shell::RecordShellLaunches(true);
    marlevo::shell::TakeShellLaunches();
    made.choose = "Open";
    RightClickMessage(LabelPoint("inside"));
    CString shown;
    made.GetCurrentFolderPath(shown);
    EXPECT_EQ(std::string(shown), Path("def/inside"));
    EXPECT_TRUE(marlevo::shell::TakeShellLaunches().empty()) << "entered in the list, not opened in a window";
}

// ---------------------------------------------------------------- thumbnails

class ShellThumbnailTest : public ShellListTest {
protected:
    // Two visible pictures, one whose leading dot makes it hidden, and a file that is no picture:
    // four items in total, one of which must fail.
    void MakePictures()
    {
        MakeFolder("pics");
        CopyPicture("pics/red.png", "red_wide.png");
        CopyPicture("pics/blue.png", "blue_tall.png");
        CopyPicture("pics/.hidden.png", "red_wide.png");
        MakeFile("pics/plain.ts", 100);
    }
    // The options are set before the folder is displayed so that they hold for this fill. Without
    // the hidden flag the dotted picture would be left out and the counts of four below would not
    // be reached.
    CKTShellList& MakeIconList()
    {
        CKTShellList& made = MakeList(LVS_ICON | LVS_AUTOARRANGE);
        made.SetDisplayOption(TRUE);
        made.SetEnumFlags(SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN);
        made.DisplayFolder(Path("pics").c_str());
        return made;
    }
    // Painting is what asks for thumbnails, so the list is drawn at once and the worker's results
    // are then let in. Tests that need the worker still busy call RedrawWindow alone.
    void Redraw(CKTShellList& made)
    {
        made.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        PumpThumbnailWorker();
    }
};

TEST_F(ShellThumbnailTest, PicturesArriveFromOneWorkerAndFailuresAreRemembered)
{
    MakePictures();
    CKTShellList& made = MakeIconList();
    Redraw(made);
    // The second drawing meets a full cache. The remembered failure for plain.ts keeps the worker
    // from starting again for it.
    Redraw(made);
    EXPECT_FALSE(CKTShellList::IsAnyThumbnailWorkerRunning());
    EXPECT_EQ(made.GetThumbnailCount(), 4) << "three pictures and one remembered failure";
    EXPECT_TRUE(made.HasItemThumbnail(IndexOf("red.png")));
    EXPECT_FALSE(made.HasItemThumbnail(IndexOf("plain.ts")));
    EXPECT_FALSE(CKTShellList::IsAnyThumbnailWorkerRunning()) << "a failure is not asked for again";
}

// The shell's item maker in use while a test runs, and the picture whose
// making raises an exception (as a decoder out of memory would).
CShellItemHelper::CreateItemFromIdListFn g_realCreateItem = nullptr;

// Raises for the one name and passes the rest on to the real function. The slash in the comparison
// makes it the whole file name, so .hidden.png, a copy of the same picture, is still made.
HRESULT CreateItemFailingOnRed(LPCITEMIDLIST list, REFIID iid, void** object)
{
    char path[MAX_PATH * 4] = {};
    if (::SHGetPathFromIDListA(list, path) && std::string(path).ends_with("/red.png"))
        throw std::bad_alloc();
    return g_realCreateItem(list, iid, object);
}

TEST_F(ShellThumbnailTest, AnExceptionWhileAPictureIsMadeCountsAsNoPicture)
{
    MakePictures();
    g_realCreateItem = g_pShellItemHelper->m_pfnSHCreateItemFromIDList;
    g_pShellItemHelper->m_pfnSHCreateItemFromIDList = &CreateItemFailingOnRed;
    CKTShellList& made = MakeIconList();
    Redraw(made);
    Redraw(made);
    // Put back after the worker has been pumped and before the checks. The pointer is shared by
    // the whole process, so leaving it changed would affect later tests.
    g_pShellItemHelper->m_pfnSHCreateItemFromIDList = g_realCreateItem;
    EXPECT_FALSE(CKTShellList::IsAnyThumbnailWorkerRunning()) << "the worker ended as it always does";
    EXPECT_EQ(made.GetThumbnailCount(), 4) << "two pictures and two remembered failures";
    EXPECT_FALSE(made.HasItemThumbnail(IndexOf("red.png")));
    EXPECT_TRUE(made.HasItemThumbnail(IndexOf("blue.png"))) << "the pictures after it still come";
}

TEST_F(ShellThumbnailTest, ASecondListWaitsForTheFirstListsWorker)
{
    MakePictures();
    CKTShellList& first = MakeIconList();
    // Drawn without pumping, so the first list's worker is still running when the second list
    // asks.
    first.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    ASSERT_TRUE(CKTShellList::IsAnyThumbnailWorkerRunning());
    CKTShellList second;
    ASSERT_TRUE(second.Create(WS_CHILD | WS_VISIBLE | LVS_ICON | LVS_AUTOARRANGE, CRect(0, 0, 300, 300),
                              &Stage().Parent(), 32));
    second.SetDisplayOption(TRUE);
    second.DisplayFolder(Path("pics").c_str());
    second.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_EQ(second.GetThumbnailCount(), 0);
    EXPECT_EQ(second.GetPendingThumbnailCount(), 0) << "another list's worker runs: plain icons for now";
    PumpThumbnailWorker();
    // The second list kept no request from its first drawing, so it has to be drawn again, now
    // that the worker is free, before any picture can come.
    second.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    PumpThumbnailWorker();
    EXPECT_GT(second.GetThumbnailCount(), 0);
    second.DestroyWindow();
}

TEST_F(ShellThumbnailTest, AFolderChangeWhileAJobRunsStoresNothingFromTheOldFolder)
{
    MakePictures();
    MakeFolder("other");
    MakeFile("other/a.ts");
    MakeFile("other/b.ts");
    CKTShellList& made = MakeIconList();
    made.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    ASSERT_TRUE(made.IsThumbnailWorkerRunning());
    made.SetDisplayOption(FALSE);  // no new requests from the next folder
    made.DisplayFolder(Path("other").c_str());
    // Lets the job begun for the old folder finish and report. Its result arrives when the list
    // already has other items at the same positions.
    PumpThumbnailWorker();
    EXPECT_EQ(made.GetThumbnailCount(), 0) << "pictures of the old folder are dropped, not stored under new items";
    EXPECT_FALSE(made.IsThumbnailWorkerRunning());
}

TEST_F(ShellThumbnailTest, AViewSwitchDropsTheCache)
{
    MakePictures();
    CKTShellList& made = MakeIconList();
    Redraw(made);
    ASSERT_GT(made.GetThumbnailCount(), 0);
    // The cache is gone as soon as the style changes; no redraw or pumping comes between this and
    // the check.
    made.ModifyStyle(LVS_TYPEMASK, LVS_REPORT);
    EXPECT_EQ(made.GetThumbnailCount(), 0);
}

TEST_F(ShellListTest, TheKeyboardMenuOpensUnderTheLastSelectedItem)
{
    MakeFolder("keys");
    for (const char* name : {"a.ts", "b.ts", "c.ts", "d.ts"}) MakeFile(std::string("keys/") + name);
    auto made = std::make_unique<shell_test::MenuPlaceProbe<CKTShellList>>();
    ASSERT_TRUE(made->Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, CRect(0, 0, 600, 400),
                             &Stage().Parent(), 34));
    // Taken before the move below, because made is empty after it; the object itself stays where
    // it is.
    auto& probe = *made;
    list = std::move(made);
    probe.DisplayFolder(Path("keys").c_str());
    // The focus stays on b.ts while d.ts is selected as well, so a menu under d.ts shows that the
    // selection decides the place and not the focus.
    probe.SetItemState(IndexOf("b.ts"), LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    probe.SetItemState(IndexOf("d.ts"), LVIS_SELECTED, LVIS_SELECTED);
    CRect bounds;
    probe.GetItemRect(IndexOf("d.ts"), bounds, LVIR_BOUNDS);
    // The expected corner is the left edge of the row, one pixel below its bottom, converted to
    // screen coordinates like the menu's own position.
    CPoint expected(bounds.left, bounds.bottom + 1);
    probe.ClientToScreen(&expected);
    shell_test::ExpectKeyboardMenusAt(probe, expected);
}

}  // namespace
}  // namespace shelllisttest
