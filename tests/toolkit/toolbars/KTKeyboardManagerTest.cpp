// The keyboard manager: the frame's table stored as 6-byte records and read
// back in its place, damaged or odd-sized values, unpermitted commands, the
// shortcut of a command and the characters of mnemonic keys.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/registry/RegistryStore.h"
#include "platform/testkit/MessageSpy.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "toolkit/core/KTRegistry.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/toolbars/KTKeyboardManager.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolbarButton.h"

namespace {

// The name is joined to "RUDKeyboard-0" with no separator, so the tests of this fixture read and
// write the key "KeyTestRUDKeyboard-0".
constexpr const char* kProfile = "KeyTest";
constexpr UINT kSave = 0xE103, kOpen = 0xE101;

// Called with a null buffer, CopyAcceleratorTable returns the number of entries; the second call
// then fills a vector of that size. A table with no entries gives an empty vector and skips the
// second call.
std::vector<ACCEL> Records(HACCEL table)
{
    std::vector<ACCEL> records(size_t(CopyAcceleratorTable(table, nullptr, 0)));
    if (!records.empty()) CopyAcceleratorTable(table, records.data(), int(records.size()));
    return records;
}

// ACCEL has no equality operator, so tables are compared as text, which also makes a failure
// readable. Ctrl+S for kSave becomes "9:83:57603 ": FVIRTKEY (1) with FCONTROL (8), the code of
// 'S', and 0xE103. Order counts, so the same shortcuts in another order do not compare equal.
std::string Describe(const std::vector<ACCEL>& records)
{
    std::string out;
    for (const ACCEL& r : records)
        out += std::to_string(r.fVirt) + ":" + std::to_string(r.key) + ":" + std::to_string(r.cmd) + " ";
    return out;
}

// Each test gets a frame with three shortcuts and an empty registry store. The fixture owns the
// accelerator table: a test that replaces it directly must destroy the old one and leave either a
// live handle or null in the frame.
class KTKeyboardManagerTest : public toolbartest::ToolbarResourcesTest {
protected:
    void SetUp() override
    {
        ToolbarResourcesTest::SetUp();
        CRegistryStore::Instance().Reset();
        frame = new CFrameWnd;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(nullptr, "Keys", WS_POPUP, CRect(0, 0, 100, 100)));
        // kSave has two keys on purpose, with Ctrl+S before F12; ACommandShowsItsFirstShortcut
        // depends on that order.
        ACCEL entries[] = {{FVIRTKEY | FCONTROL, 'S', WORD(kSave)},
                           {FVIRTKEY | FCONTROL, 'O', WORD(kOpen)},
                           {FVIRTKEY, VK_F12, WORD(kSave)}};
        frame->m_hAccelTable = CreateAcceleratorTable(entries, 3);
        ASSERT_NE(frame->m_hAccelTable, nullptr);
    }
    void TearDown() override
    {
        // The cache is reached through a static function and so outlives the frame. Emptying it
        // first keeps copies taken from this test's table away from the next test.
        CKTKeyboardManager::FreeAccelCache();
        if (frame->m_hAccelTable != nullptr) DestroyAcceleratorTable(frame->m_hAccelTable);
        // Cleared before the window goes, so that the frame does not hold a destroyed handle while
        // it is torn down.
        frame->m_hAccelTable = nullptr;
        frame->DestroyWindow();
        CRegistryStore::Instance().Reset();
        ToolbarResourcesTest::TearDown();
    }
    // Puts raw bytes under the key that RestoreState reads, past StoreState, so that a test can
    // store values StoreState would not produce. A failed ASSERT here leaves this helper but not
    // the calling test.
    void WriteStored(const std::vector<BYTE>& bytes)
    {
        CKTRegistry registry(FALSE, FALSE);
        ASSERT_TRUE(registry.CreateKey(CString(kProfile) + "RUDKeyboard-0"));
        ASSERT_TRUE(registry.Write("Accelerators", bytes.data(), UINT(bytes.size())));
    }

    // As a member, the desktop exists before SetUp creates the frame and goes after TearDown has
    // destroyed it.
    marlevo::testkit::HeadlessDesktop desktop{320, 240};
    CFrameWnd* frame = nullptr;
};

TEST_F(KTKeyboardManagerTest, TheWorkspaceMakesTheOneManager)
{
    {
        // The inner block ends the workspace's life, so the null check after it shows that the
        // global pointer is cleared along with the workspace.
        CKTWorkspace workspace;
        ASSERT_TRUE(workspace.InitKeyboardManager());
        EXPECT_NE(g_pKeyboardManager, nullptr);
        EXPECT_FALSE(workspace.InitKeyboardManager()) << "one manager";
    }
    EXPECT_EQ(g_pKeyboardManager, nullptr);
}

TEST_F(KTKeyboardManagerTest, TheFramesTableRoundTripsThroughTheFile)
{
    // Taken before the handle is destroyed further down, since the records cannot be read from it
    // afterwards.
    const std::vector<ACCEL> before = Records(frame->m_hAccelTable);
    toolbartest::ThroughRegistryFile([&] {
        // The manager that stores ends with the lambda and another one restores, so nothing kept
        // in the object can make the test pass.
        CKTKeyboardManager manager;
        EXPECT_TRUE(manager.StoreState(kProfile, frame));
    });

    // A table that shares no record with the stored one: if RestoreState did nothing, the
    // comparison would see F5 alone and fail.
    ACCEL other[] = {{FVIRTKEY, VK_F5, 1}};
    DestroyAcceleratorTable(frame->m_hAccelTable);
    frame->m_hAccelTable = CreateAcceleratorTable(other, 1);
    CKTKeyboardManager manager;
    EXPECT_TRUE(manager.RestoreState(kProfile, frame));
    EXPECT_EQ(Describe(Records(frame->m_hAccelTable)), Describe(before));
    {
        CKTRegistry registry(FALSE, TRUE);
        EXPECT_TRUE(registry.Open(CString(kProfile) + "RUDKeyboard-0")) << "the main frame's table is number 0";
    }
}

TEST_F(KTKeyboardManagerTest, TheWholeRecordsLoadAndDamageWritesOneDiagnosticLine)
{
    // One record in stored form: the flags, a padding byte, then key and command as words with the
    // low byte first. The last two bytes, 0x10 and 0x01, therefore read as command 0x0110.
    const std::vector<BYTE> record = {FVIRTKEY | FCONTROL, 0, 'P', 0, 0x10, 0x01};
    struct Case {
        const char* what;
        size_t bytes;
        size_t records;  // 0: the frame keeps its table
        long lines;
    };
    // A megabyte holds more records than a table can take: none is made.
    const Case cases[] = {{"two records", 12, 2, 0},   {"empty", 0, 0, 1},        {"shorter than a record", 5, 0, 1},
                          {"two and a bit", 13, 2, 1}, {"a megabyte", 1 << 20, 0, 1}};
    // Sizes are judged in steps of six: 12 bytes are two records, 13 are two with one byte left
    // over, 5 are none, and 1048576 are 174762 with four left over. The leftover of the 13 bytes
    // costs a diagnostic line but not the two whole records.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<BYTE> bytes(c.bytes);
        // Repeating the record means that the bytes themselves are valid, so what differs between
        // the cases is the length alone.
        for (size_t i = 0; i < c.bytes; ++i) bytes[i] = record[i % 6];
        WriteStored(bytes);
        // Read anew for each case because the table carries over: after "two records" the frame
        // holds the two 'P' entries, and "empty" must leave exactly those.
        const std::vector<ACCEL> before = Records(frame->m_hAccelTable);
        CKTKeyboardManager manager;
        testing::internal::CaptureStderr();
        manager.RestoreState(kProfile, frame);
        const std::string diagnostic = testing::internal::GetCapturedStderr();
        const std::vector<ACCEL> after = Records(frame->m_hAccelTable);
        EXPECT_EQ(std::count(diagnostic.begin(), diagnostic.end(), '\n'), c.lines) << diagnostic;
        if (c.lines > 0) {
            EXPECT_NE(diagnostic.find("RUDKeyboard-0"), std::string::npos) << diagnostic;
            EXPECT_NE(diagnostic.find("Accelerators"), std::string::npos) << diagnostic;
        }
        if (c.records == 0) {
            EXPECT_EQ(Describe(after), Describe(before));
        } else {
            ASSERT_EQ(after.size(), c.records);
            // The second record is the telling one: reading with a step other than six bytes would
            // get the first right and this one wrong.
            EXPECT_EQ(after[1].key, 'P');
            EXPECT_EQ(after[1].cmd, 0x110);
        }
    }
}

TEST_F(KTKeyboardManagerTest, AnUnpermittedCommandLoadsAsNothing)
{
    CKTToolBar::UnpermittedCommands().AddTail(0x110);
    // Two records, F2 for 0x110 and F3 for 0x111. The first command is on the unpermitted list, so
    // its record stays in the table with command 0, and the table still has two entries.
    WriteStored({FVIRTKEY, 0, VK_F2, 0, 0x10, 0x01, FVIRTKEY, 0, VK_F3, 0, 0x11, 0x01});
    CKTKeyboardManager manager;
    manager.RestoreState(kProfile, frame);
    const std::vector<ACCEL> after = Records(frame->m_hAccelTable);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].key, VK_F2) << "the key stays";
    EXPECT_EQ(after[0].cmd, 0) << "but does nothing";
    EXPECT_EQ(after[1].cmd, 0x111);
}

// The customisation pages remove shortcuts one by one: taking away the last
// one leaves the frame without shortcuts, and so it stays after a restart.
TEST_F(KTKeyboardManagerTest, RemovingTheLastShortcutLeavesNoneAndStaysSoThroughTheFile)
{
    // No entries still leaves the frame with a table handle. That matters when storing: a frame
    // whose handle is null writes no key, and then the next run could not tell that the user had
    // removed everything.
    ASSERT_TRUE(CKTKeyboardManager::ApplyAccelEntries(nullptr, nullptr, 0, frame));
    ASSERT_NE(frame->m_hAccelTable, nullptr);
    EXPECT_TRUE(CKTKeyboardManager::EditableEntries(frame->m_hAccelTable).empty());
    CString text;
    EXPECT_FALSE(CKTKeyboardManager::FindShortcutText(kSave, text, frame));
    EXPECT_FALSE(CKTKeyboardManager::IsKeyAssigned('S', FVIRTKEY | FCONTROL, frame));
    toolbartest::ThroughRegistryFile([&] {
        CKTKeyboardManager manager;
        EXPECT_TRUE(manager.StoreState(kProfile, frame));
    });
    ACCEL resource[] = {{FVIRTKEY | FCONTROL, 'S', WORD(kSave)}};  // what the next run starts with
    DestroyAcceleratorTable(frame->m_hAccelTable);
    frame->m_hAccelTable = CreateAcceleratorTable(resource, 1);
    CKTKeyboardManager manager;
    // The stored empty state must win over the table of the new run; were it taken for "nothing
    // stored", Ctrl+S would be back.
    EXPECT_TRUE(manager.RestoreState(kProfile, frame));
    EXPECT_TRUE(CKTKeyboardManager::EditableEntries(frame->m_hAccelTable).empty()) << "the emptied table comes back empty";
    EXPECT_FALSE(CKTKeyboardManager::FindShortcutText(kSave, text, frame));
    ACCEL one[] = {{FVIRTKEY, VK_F5, WORD(kOpen)}};
    ASSERT_TRUE(CKTKeyboardManager::ApplyAccelEntries(nullptr, one, 1, frame));
    // Exactly one entry: whatever the emptied table holds does not show up as a shortcut beside
    // the new one.
    EXPECT_EQ(CKTKeyboardManager::EditableEntries(frame->m_hAccelTable).size(), 1u) << "a key assigned again";
}

TEST_F(KTKeyboardManagerTest, AFrameWithoutATableWritesNoKey)
{
    DestroyAcceleratorTable(frame->m_hAccelTable);
    frame->m_hAccelTable = nullptr;
    CKTKeyboardManager manager;
    // Having nothing to store counts as success. SetUp emptied the store, so a key found below
    // could come from this call alone.
    EXPECT_TRUE(manager.StoreState(kProfile, frame));
    CKTRegistry registry(FALSE, TRUE);
    EXPECT_FALSE(registry.Open(CString(kProfile) + "RUDKeyboard-0"));
}

TEST_F(KTKeyboardManagerTest, ACommandShowsItsFirstShortcut)
{
    CString text;
    ACCEL found{};
    EXPECT_TRUE(CKTKeyboardManager::FindShortcutText(kSave, text, frame, FALSE, &found));
    EXPECT_EQ(text, "Ctrl+S") << "F12 comes second";
    EXPECT_EQ(found.key, 'S');
    EXPECT_FALSE(CKTKeyboardManager::FindShortcutText(0x999, text, frame));
    // The text still held "Ctrl+S" from the call before, so this shows that a failed search
    // empties it.
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_FALSE(CKTKeyboardManager::FindShortcutText(kSave, text, nullptr)) << "no frame";

    // Asked to, the text lists every shortcut in table order; the record is the first.
    CKTKeyboardManager::SetAllShortcutsShown(TRUE);
    // Cleared so that the 'S' left by the first search cannot satisfy the check below.
    found = ACCEL{};
    EXPECT_TRUE(CKTKeyboardManager::FindShortcutText(kSave, text, frame, FALSE, &found));
    // The setting is static and would otherwise change the texts that later searches and tests
    // expect.
    CKTKeyboardManager::SetAllShortcutsShown(FALSE);
    EXPECT_EQ(text, "Ctrl+S; F12");
    EXPECT_EQ(found.key, 'S');

    EXPECT_TRUE(CKTKeyboardManager::IsKeyAssigned('O', FVIRTKEY | FCONTROL, frame));
    EXPECT_FALSE(CKTKeyboardManager::IsKeyAssigned('O', FVIRTKEY, frame)) << "flags must match exactly";

    // A replaced table is asked afresh, not through the old copy.
    ACCEL other[] = {{FVIRTKEY | FCONTROL, 'W', WORD(kSave)}};
    ASSERT_TRUE(CKTKeyboardManager::ApplyAccelEntries(nullptr, other, 1, frame));
    EXPECT_TRUE(CKTKeyboardManager::FindShortcutText(kSave, text, frame));
    EXPECT_EQ(text, "Ctrl+W");
}

TEST_F(KTKeyboardManagerTest, MnemonicKeysBecomeCharacters)
{
    // VK_NUMPAD1 is 0x61, which is also the character 'a'. Taken as a character it would become
    // 'A', so the key has to be translated before it is put in upper case.
    EXPECT_EQ(CKTKeyboardManager::KeyToUpperChar(VK_NUMPAD1), UINT('1')) << "keypad 1 through the layout";
    EXPECT_EQ(CKTKeyboardManager::KeyToUpperChar(0x41), 0x41u);
    // A lower-case letter may come in as well: 0x78 gives 0x58.
    EXPECT_EQ(CKTKeyboardManager::KeyToUpperChar(UINT('x')), UINT('X'));
    EXPECT_TRUE(CKTKeyboardManager::IsPrintableKey('Q'));
    EXPECT_FALSE(CKTKeyboardManager::IsPrintableKey(VK_F5));
}

}  // namespace

namespace {

TEST_F(KTKeyboardManagerTest, ATooltipShowsTheFirstShortcutOfTheFramesTable)
{
    constexpr UINT kAddInput = 32860;  // a command the application names
    const CString tip = CKTToolbarButton::CommandTip(kAddInput);
    // With an empty tip the final comparison would no longer show that name and shortcut are
    // joined.
    ASSERT_FALSE(tip.IsEmpty());
    ACCEL entries[] = {{FVIRTKEY | FCONTROL, 'S', WORD(kAddInput)}, {FVIRTKEY, VK_F12, WORD(kAddInput)}};
    ASSERT_TRUE(CKTKeyboardManager::ApplyAccelEntries(nullptr, entries, 2, frame));
    CKTToolBar bar;
    ASSERT_TRUE(bar.CreateToolBar(frame));
    bar.InsertButtonCopy(CKTToolbarButton(kAddInput, -1, nullptr, FALSE, TRUE));
    CString text, description;
    ASSERT_TRUE(bar.GetTooltipTexts(*bar.GetButton(0), text, description));
    // F12 is bound to the same command but stays out of the tip, as the setting that lists all
    // shortcuts is off.
    EXPECT_EQ(text, tip + " (Ctrl+S)");
    // The bar's window goes before TearDown destroys the frame, which is its parent.
    bar.DestroyWindow();
}

}  // namespace
