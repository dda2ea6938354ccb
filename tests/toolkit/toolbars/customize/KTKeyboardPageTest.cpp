// The "Keyboard" page in the customisation sheet over a frame with its own
// accelerator table and a keyboard manager: keys captured from injected
// input and assigned (free, another command's, a nameless command's, the
// command's own, Ctrl+K with the no-invert bit), read back from the
// installed table; Remove and Reset All; the targets with per-template
// tables (templates of one id listed once, their icons); 200 assign and
// remove cycles; and a table that cannot be installed putting the page back
// to the installed one.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>
#include <vector>

#include "platform/afxframe/CMultiDocTemplate.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageBoxAnswerer.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/Inject.h"
#include "tests/toolkit/toolbars/MenuBarFixtures.h"
#include "tests/toolkit/toolbars/customize/CustomizeFixtures.h"
#include "toolkit/controls/customize/KTKeyboardPage.h"
#include "toolkit/toolbars/KTKeyboardManager.h"
#include "toolkit/toolbars/KTToolbarButton.h"

namespace keyboardpagetest {
namespace {

namespace tk = marlevo::testkit;
using customizetest::Beeps;
using customizetest::Entries;
constexpr MessageBoxAnswer kYes{IDYES, 0}, kNo{IDNO, 0};
constexpr WORD kOpen = ID_CUSTOMIZE_OPEN, kNameless = ID_CUSTOMIZE_NAMELESS, kFirst = ID_CUSTOMIZE_FIRST,
               kUnnamed = ID_KEYS_UNNAMED;

// Two calls are needed: the first learns the count, the second fills a buffer of that size. The
// result is a copy, so it stays valid after the frame's table has been replaced.
std::vector<ACCEL> Records(HACCEL table)
{
    // With a null buffer CopyAcceleratorTable copies nothing and returns the number of entries.
    std::vector<ACCEL> records(size_t(CopyAcceleratorTable(table, nullptr, 0)));
    if (!records.empty()) CopyAcceleratorTable(table, records.data(), int(records.size()));
    return records;
}

// The command of the key in the table, 0 when it has none.
WORD CommandOf(HACCEL table, BYTE flags, WORD key)
{
    // The flags must match exactly, so a key stored with FNOINVERT is not found without that bit:
    // Ctrl+K in kFrameKeys needs FVIRTKEY | FNOINVERT | FCONTROL. If a key occurs twice, the first
    // record decides.
    for (const ACCEL& record : Records(table))
        if (record.key == key && record.fVirt == flags) return record.cmd;
    return 0;
}

// Counts the frame's reset-keyboard messages.
class KeysFrame : public CFrameWnd {
public:
    int resets = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // RegisterWindowMessage gives the same number for the same string, so the text must match
        // the sender's letter for letter; with another spelling the counter would stay at 0. The
        // message still goes on to the base class.
        if (message == ::RegisterWindowMessageA("REVODUVEVE_RESETKEYBAORD")) ++resets;
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
};

// Four keys of four different commands, which the expected sizes below build on. The Ctrl+K entry
// carries FNOINVERT, a bit that a captured key has to be matched without.
const std::vector<ACCEL> kFrameKeys = {{FVIRTKEY | FCONTROL, 'O', kOpen},
                                       {FVIRTKEY, VK_F7, kNameless},
                                       {FVIRTKEY | FCONTROL | FSHIFT, 'Q', kUnnamed},
                                       {FVIRTKEY | FNOINVERT | FCONTROL, 'K', kFirst}};

class KeyboardPageTest : public customizetest::CustomizeSheetTest {
protected:
    void SetUp() override
    {
        CustomizeSheetTest::SetUp();
        ::ClearRecordedSounds();
        // The pointer is kept with its own type as well, because the resets counter is read
        // through it.
        CreateFrame(keysFrame = new KeysFrame);
    }
    // The keys go into the frame before the sheet exists, so the page starts from them. A test
    // that opens a second sheet destroys the first one before calling this again.
    void Open(const std::vector<ACCEL>& keys = kFrameKeys, BOOL perTemplateTables = TRUE)
    {
        SetFrameKeys(keys);
        sheet = new CKTToolbarCustomize(frame, perTemplateTables);  // deletes itself with its window
        ASSERT_TRUE(sheet->Create());
        page = sheet->KeyboardPage();
        ASSERT_TRUE(sheet->SetActivePage(page));
        tk::PumpAppUntilIdle();
    }
    // Replaces the frame's table without telling the page. While a sheet is open, the caller must
    // send CBN_SELCHANGE for kTargets afterwards, or the page goes on with its old working copy.
    // The vector is taken by value because CreateAcceleratorTable wants a pointer to non-const
    // entries.
    void SetFrameKeys(std::vector<ACCEL> keys)
    {
        if (frame->m_hAccelTable != nullptr) DestroyAcceleratorTable(frame->m_hAccelTable);
        frame->m_hAccelTable = CreateAcceleratorTable(keys.data(), int(keys.size()));
        ASSERT_NE(frame->m_hAccelTable, nullptr);
    }
    void TearDown() override
    {
        // A test may already have closed its sheet, which then deleted itself and left the sheet
        // member dangling, so the sheet is looked up through Active(). It goes before the table
        // and the frame it works on.
        if (CKTToolbarCustomize::Active() != nullptr) CKTToolbarCustomize::Active()->DestroyWindow();
        if (frame->m_hAccelTable != nullptr) DestroyAcceleratorTable(frame->m_hAccelTable);
        // The handle is cleared so that nothing in the base class's TearDown meets a destroyed
        // table.
        frame->m_hAccelTable = nullptr;
        CKTKeyboardManager::FreeAccelCache();
        CustomizeSheetTest::TearDown();
        // Key and button state from injected input would otherwise carry over into the next test.
        marlevo::user::ResetInputState();
    }
    // The command picked in "All Commands".
    void SelectCommand(UINT command)
    {
        // "All Commands" is the last category. SetCurSel sends no notification to the parent, so
        // the CBN_SELCHANGE a user's choice would cause is sent by hand; the list and key
        // selections below do the same.
        CKTComboBox& categories = page->CategoryCombo();
        categories.SetCurSel(categories.GetCount() - 1);
        page->SendMessage(WM_COMMAND, MAKEWPARAM(CKTKeyboardPage::kCategories, CBN_SELCHANGE), 0);
        CKTListBox& list = page->CommandsList();
        // The item data points to the command's button, so the search goes by command id and does
        // not depend on the text shown.
        for (int index = 0; index < list.GetCount(); ++index)
            if (static_cast<CKTToolbarButton*>(list.GetItemDataPtr(index))->m_nID == command) {
                list.SetCurSel(index);
                page->SendMessage(WM_COMMAND, MAKEWPARAM(CKTKeyboardPage::kCommands, LBN_SELCHANGE), 0);
                return;
            }
        // FAIL leaves just this helper; the calling test records the failure and runs on.
        FAIL() << "not listed: " << command;
    }
    void SelectKey(const char* text)
    {
        CKTListBox& keys = page->CurrentKeysList();
        // A text that is not listed gives -1, and SetCurSel(-1) clears the selection, so the
        // assertion below catches a missing key as well.
        keys.SetCurSel(keys.FindStringExact(-1, text));
        ASSERT_GE(keys.GetCurSel(), 0) << text;
        page->SendMessage(WM_COMMAND, MAKEWPARAM(CKTKeyboardPage::kCurrentKeys, LBN_SELCHANGE), 0);
    }
    // The combination pressed in the new key field, as the user does.
    void Capture(UINT modifiers, BYTE key)
    {
        CRect rect;
        page->NewKeyField().GetWindowRect(rect);
        // The click puts the focus into the field, and the queue is emptied before the chord is
        // pressed, so that the keys arrive at the field and not at the control that had the focus
        // before.
        tk::ClickAt(rect.CenterPoint());
        tk::PumpAppUntilIdle();
        tk::PressChord(modifiers, key);
        tk::PumpAppUntilIdle();
    }
    // The notification goes straight to the page and does not pass through the button, so a greyed
    // button would not stop it. Tests that care about availability check Enabled first.
    void Click(UINT button)
    {
        page->SendMessage(WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
        tk::PumpAppUntilIdle();
    }
    BOOL Enabled(UINT id) { return page->GetDlgItem(int(id))->IsWindowEnabled(); }
    // IsWindowVisible also looks at the parents, so TRUE means that the page and its sheet are
    // showing too.
    BOOL Visible(UINT id) { return page->GetDlgItem(int(id))->IsWindowVisible(); }
    // Every current-keys item stands for a working-copy entry with its text.
    void ExpectItemDataRight()
    {
        // Assign and Remove change the working copy under the list, so this is called after them
        // to catch an item left pointing at the wrong entry.
        CKTListBox& keys = page->CurrentKeysList();
        for (int index = 0; index < keys.GetCount(); ++index) {
            const ACCEL* entry = page->KeyEntryAt(index);
            ASSERT_NE(entry, nullptr);
            // The helper takes a pointer to a non-const ACCEL, so it works on a copy and the
            // page's entry stays untouched.
            ACCEL copy = *entry;
            CString text, shown;
            CKTKeyHelper(&copy).FormatKeyText(text);
            keys.GetText(index, shown);
            EXPECT_EQ(text, shown);
        }
    }

    KeysFrame* keysFrame = nullptr;
    // As a member the desktop exists before SetUp creates the frame on it.
    tk::HeadlessDesktop desktop{800, 600};
    CKTKeyboardManager manager;
    CKTToolbarCustomize* sheet = nullptr;
    CKTKeyboardPage* page = nullptr;
};

TEST_F(KeyboardPageTest, AssignmentTable)
{
    Open();
    const std::string openName = sheet->CommandText(kOpen), namelessName = sheet->CommandText(kNameless),
                      firstName = sheet->CommandText(kFirst);
    ASSERT_EQ(namelessName, "Nameless Command");
    struct Row {
        const char* why;
        UINT modifiers;
        BYTE key;
        std::string assignedTo;
        BOOL assignable;
        BYTE storedFlags;                // the entry that holds the key afterwards
        std::vector<std::string> keys;   // Open's keys after Assign
        size_t entries;                  // the installed table's size after Assign
    };
    // The sizes follow from the four frame keys. F2 is free and adds an entry, 4 + 1 = 5; F7,
    // Ctrl+Shift+Q and Ctrl+K change hands, so the size stays 4. Ctrl+K is listed before Ctrl+O
    // although its entry comes later in kFrameKeys, so the list does not follow the table's order.
    const Row rows[] = {
        {"a free key", 0, VK_F2, "[Unassigned]", TRUE, FVIRTKEY, {"Ctrl+O", "F2"}, 5},
        {"another command's key", 0, VK_F7, namelessName, TRUE, FVIRTKEY, {"Ctrl+O", "F7"}, 4},
        {"a command without a name", tk::kChordControl | tk::kChordShift, 'Q', "????", TRUE,
         FVIRTKEY | FCONTROL | FSHIFT, {"Ctrl+O", "Ctrl+Shift+Q"}, 4},
        {"Ctrl+K: the no-invert entry is the same key", tk::kChordControl, 'K', firstName, TRUE,
         FVIRTKEY | FNOINVERT | FCONTROL, {"Ctrl+K", "Ctrl+O"}, 4},
        {"its own key", tk::kChordControl, 'O', openName, FALSE, FVIRTKEY | FCONTROL, {"Ctrl+O"}, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // The previous row installed its own assignment, so the four keys are put back and the
        // page is made to read them again.
        SetFrameKeys(kFrameKeys);
        page->SendMessage(WM_COMMAND, MAKEWPARAM(CKTKeyboardPage::kTargets, CBN_SELCHANGE), 0);
        SelectCommand(kOpen);
        EXPECT_FALSE(Visible(CKTKeyboardPage::kAssignedLabel));
        Capture(row.modifiers, row.key);
        ASSERT_TRUE(page->NewKeyField().IsKeyDefined());
        EXPECT_TRUE(Visible(CKTKeyboardPage::kAssignedLabel));
        EXPECT_EQ(std::string(page->AssignedToText()), row.assignedTo);
        EXPECT_EQ(Enabled(CKTKeyboardPage::kAssign), row.assignable);
        // The command's own key cannot be assigned again, so nothing is left to click. The
        // captured key stays in the field, which does no harm as this is the last row.
        if (!row.assignable) continue;
        Click(CKTKeyboardPage::kAssign);
        EXPECT_EQ(Entries(page->CurrentKeysList()), row.keys);
        EXPECT_EQ(CommandOf(frame->m_hAccelTable, row.storedFlags, row.key), kOpen) << "installed at once";
        EXPECT_EQ(Records(frame->m_hAccelTable).size(), row.entries);
        EXPECT_FALSE(page->NewKeyField().IsKeyDefined()) << "the field is cleared";
        EXPECT_FALSE(Visible(CKTKeyboardPage::kAssignedLabel));
        EXPECT_EQ(::GetFocus(), page->CommandsList().GetSafeHwnd());
        ExpectItemDataRight();
    }
}

// A captured key is offered for assignment only while a command is
// selected to take it: once the command list has no selection, Assign goes
// grey, whether the key was free or another command's.
TEST_F(KeyboardPageTest, AssignIsOfferedOnlyWhileACommandIsSelected)
{
    Open();
    for (const BYTE key : {BYTE(VK_F2), BYTE(VK_F7)}) {
        SCOPED_TRACE(int(key));
        SelectCommand(kOpen);
        Capture(0, key);
        ASSERT_TRUE(Enabled(CKTKeyboardPage::kAssign));
        // Clearing the selection is the only change here; the captured key is still in the field,
        // so a grey Assign must come from the missing command.
        page->CommandsList().SetCurSel(-1);
        page->SendMessage(WM_COMMAND, MAKEWPARAM(CKTKeyboardPage::kCommands, LBN_SELCHANGE), 0);
        EXPECT_FALSE(Enabled(CKTKeyboardPage::kAssign)) << "no command to give the key to";
        EXPECT_FALSE(Enabled(CKTKeyboardPage::kNewKey));
    }
}

TEST_F(KeyboardPageTest, RemoveAndResetAll)
{
    toolbartest::TemplateApp app;
    app.m_pMainWnd = frame;
    frame->m_nIDHelp = IDR_KEYS_GRID;  // Reset All reloads the frame's table from this resource
    Open();
    SelectCommand(kOpen);
    EXPECT_FALSE(Enabled(CKTKeyboardPage::kRemove));
    SelectKey("Ctrl+O");
    EXPECT_TRUE(Enabled(CKTKeyboardPage::kRemove));
    Click(CKTKeyboardPage::kRemove);
    EXPECT_TRUE(Entries(page->CurrentKeysList()).empty());
    EXPECT_EQ(CommandOf(frame->m_hAccelTable, FVIRTKEY | FCONTROL, 'O'), 0);
    EXPECT_EQ(Records(frame->m_hAccelTable).size(), 3u);
    EXPECT_FALSE(Enabled(CKTKeyboardPage::kRemove));
    {
        // The answers are used in order, No for the first click and Yes for the second. None
        // remaining at the end proves that both clicks asked.
        tk::ScriptedMessageBoxAnswerer answers({{"reset the keyboard assignments", kNo},
                                                {"reset the keyboard assignments", kYes}});
        Click(CKTKeyboardPage::kResetAll);
        EXPECT_EQ(keysFrame->resets, 0);
        EXPECT_EQ(Records(frame->m_hAccelTable).size(), 3u) << "No keeps the table";
        Click(CKTKeyboardPage::kResetAll);
        EXPECT_EQ(answers.Remaining(), 0u);
    }
    EXPECT_EQ(keysFrame->resets, 1) << "the frame is told, by the message's own spelling";
    // F9 is not among kFrameKeys, so finding it shows that the table came from the resource.
    EXPECT_EQ(CommandOf(frame->m_hAccelTable, FVIRTKEY, VK_F9), ID_CUSTOMIZE_SECOND) << "the resource's table";
    EXPECT_EQ(page->WorkingCopy().size(), 2u);
    // The app ends with this test while the frame lives until TearDown, so the link between them
    // is cut first.
    app.m_pMainWnd = nullptr;
}

// Per-template tables offer each multi-document template once per resource
// id, with its icon, then "Default"; without them only "Default".
TEST_F(KeyboardPageTest, Targets)
{
    toolbartest::TemplateApp app;
    auto* chart = new CMultiDocTemplate(IDR_KEYS_CHART, nullptr, nullptr, nullptr);
    auto* grid = new CMultiDocTemplate(IDR_KEYS_GRID, nullptr, nullptr, nullptr);
    auto* chartAgain = new CMultiDocTemplate(IDR_KEYS_CHART, nullptr, nullptr, nullptr);
    for (CMultiDocTemplate* docTemplate : {chart, grid, chartAgain}) app.AddDocTemplate(docTemplate);
    ASSERT_NE(chart->m_hAccelTable, nullptr);
    for (BOOL perTemplate : {TRUE, FALSE}) {
        SCOPED_TRACE(perTemplate);
        Open(kFrameKeys, perTemplate);
        CKTComboBox& targets = page->TargetCombo();
        std::vector<std::string> texts;
        for (int index = 0; index < targets.GetCount(); ++index) {
            CString text;
            targets.GetLBText(index, text);
            texts.emplace_back(text.GetString());
        }
        // Three templates give two lines, because the third has the chart's resource id again.
        const std::vector<std::string> expected =
            perTemplate ? std::vector<std::string>{"Chart", "Grid", "Default"} : std::vector<std::string>{"Default"};
        EXPECT_EQ(texts, expected);
        EXPECT_EQ(targets.GetCurSel(), targets.GetCount() - 1) << "Default is chosen";
        // A null target stands for the frame's own table, hence the working copy of four keys.
        EXPECT_EQ(page->Target(), nullptr);
        EXPECT_EQ(page->WorkingCopy().size(), kFrameKeys.size());
        EXPECT_NE(page->SendDlgItemMessage(CKTKeyboardPage::kTargetIcon, STM_GETICON), 0);
        CKTToolbarCustomize::Active()->DestroyWindow();
    }
    Open();
    page->TargetCombo().SetCurSel(0);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(CKTKeyboardPage::kTargets, CBN_SELCHANGE), 0);
    EXPECT_EQ(page->Target(), chart);
    ASSERT_EQ(page->WorkingCopy().size(), 1u);
    EXPECT_EQ(page->WorkingCopy()[0].cmd, kFirst);
    const auto chartIcon = page->SendDlgItemMessage(CKTKeyboardPage::kTargetIcon, STM_GETICON);
    EXPECT_NE(chartIcon, 0);
    ICONINFO info = {};
    // This proves that the handle is a real icon. GetIconInfo creates both bitmaps for the caller,
    // who has to delete them.
    ASSERT_TRUE(::GetIconInfo(HICON(chartIcon), &info));
    BITMAP colour = {};
    ::GetObject(info.hbmColor, sizeof colour, &colour);
    EXPECT_GT(colour.bmWidth, 0) << "the template's own icon";
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    // An assignment goes to the template's table, the frame's stays.
    SelectCommand(kOpen);
    Capture(0, VK_F4);
    Click(CKTKeyboardPage::kAssign);
    EXPECT_EQ(CommandOf(chart->m_hAccelTable, FVIRTKEY, VK_F4), kOpen);
    EXPECT_EQ(CommandOf(frame->m_hAccelTable, FVIRTKEY, VK_F4), 0);
    // The page still has the chart template as its target, so the sheet is closed before the local
    // app goes away.
    CKTToolbarCustomize::Active()->DestroyWindow();
}

TEST_F(KeyboardPageTest, TwoHundredAssignAndRemoveCycles)
{
    Open();
    SelectCommand(kOpen);
    for (int cycle = 0; cycle < 200; ++cycle) {
        SCOPED_TRACE(cycle);
        // The key runs from F2 to F7 and odd cycles add Shift. As 6 is even, a key keeps its
        // modifier: cycle 0 is F2, cycle 1 Shift+F3, cycle 5 Shift+F7, cycle 6 F2 again. Plain F7
        // never comes up, so the nameless command keeps its key and the table ends with its four
        // entries.
        Capture(cycle % 2 == 0 ? 0 : tk::kChordShift, BYTE(VK_F2 + cycle % 6));
        Click(CKTKeyboardPage::kAssign);
        ASSERT_EQ(page->CurrentKeysList().GetCount(), 2);
        ExpectItemDataRight();
        // The new key is whichever of the two items is not Ctrl+O: with Ctrl+O at 0 it is item 1,
        // otherwise item 0.
        const int added = page->CurrentKeysList().FindStringExact(-1, "Ctrl+O") == 0 ? 1 : 0;
        page->CurrentKeysList().SetCurSel(added);
        page->SendMessage(WM_COMMAND, MAKEWPARAM(CKTKeyboardPage::kCurrentKeys, LBN_SELCHANGE), 0);
        Click(CKTKeyboardPage::kRemove);
        ASSERT_EQ(Entries(page->CurrentKeysList()), std::vector<std::string>{"Ctrl+O"});
        ExpectItemDataRight();
    }
    EXPECT_EQ(Records(frame->m_hAccelTable).size(), kFrameKeys.size());
    EXPECT_EQ(page->WorkingCopy().size(), kFrameKeys.size());
}

// The last key of a table can be removed: the frame keeps a table without
// shortcuts, and a key assigned afterwards is the only one.
TEST_F(KeyboardPageTest, TheLastKeyCanBeRemoved)
{
    Open({{FVIRTKEY, VK_F7, kNameless}});
    SelectCommand(kNameless);
    SelectKey("F7");
    Click(CKTKeyboardPage::kRemove);
    EXPECT_EQ(Beeps(), 0);
    EXPECT_TRUE(Entries(page->CurrentKeysList()).empty());
    EXPECT_TRUE(page->WorkingCopy().empty());
    // The installed table is checked by lookup and not by size: CreateAcceleratorTable needs at
    // least one entry, so a table without shortcuts may still hold a record.
    EXPECT_EQ(CommandOf(frame->m_hAccelTable, FVIRTKEY, VK_F7), 0) << "F7 does nothing now";
    Capture(0, VK_F2);
    Click(CKTKeyboardPage::kAssign);
    EXPECT_EQ(Entries(page->CurrentKeysList()), std::vector<std::string>{"F2"});
    EXPECT_EQ(page->WorkingCopy().size(), 1u);
    EXPECT_EQ(CommandOf(frame->m_hAccelTable, FVIRTKEY, VK_F2), kNameless);
    ExpectItemDataRight();
}

// A table the manager cannot build (more than a table holds) installs
// nothing: the page shows the installed table again and beeps.
TEST_F(KeyboardPageTest, ATableThatCannotBeInstalledIsRolledBack)
{
    Open({{FVIRTKEY, VK_F7, kNameless}});
    // 0x7FFF, or 32767, is the most entries CreateAcceleratorTable accepts. The copies of F11
    // belong to another command and merely fill the table; the last entry gives the nameless
    // command its F7. Assigning F2 would make 32768.
    std::vector<ACCEL> full(0x7FFF, ACCEL{FVIRTKEY, VK_F11, kUnnamed});
    full.back() = {FVIRTKEY, VK_F7, kNameless};
    SetFrameKeys(full);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(CKTKeyboardPage::kTargets, CBN_SELCHANGE), 0);
    SelectCommand(kNameless);
    Capture(0, VK_F2);
    // Assign must be on offer, so that the failure comes from installing the table and not from a
    // refused key.
    ASSERT_TRUE(Enabled(CKTKeyboardPage::kAssign));
    Click(CKTKeyboardPage::kAssign);
    EXPECT_EQ(Beeps(), 1);
    EXPECT_EQ(Entries(page->CurrentKeysList()), std::vector<std::string>{"F7"}) << "F2 was never installed";
    // The size is back at 32767, so the entry for F2 has left the working copy as well as the
    // list.
    EXPECT_EQ(page->WorkingCopy().size(), full.size());
    EXPECT_EQ(CommandOf(frame->m_hAccelTable, FVIRTKEY, VK_F2), 0);
}

}  // namespace
}  // namespace keyboardpagetest
