// The toolbar button's data: images through the command register, texts
// and mnemonics, the archive in every version case, copies, edit rights and
// the drag data.
#include <gtest/gtest.h>

#include <afx.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/afxole/COleDataObject.h"
#include "platform/afxole/COleDataSource.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/mfc/CSharedFile.h"
#include "platform/registry/RegistryStore.h"
#include "platform/testkit/MessageSpy.h"
#include "tests/toolkit/toolbars/ArchiveBytes.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTRegistry.h"
#include "toolkit/core/KTAccessibility.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "tests/toolkit/WorkspaceLoadSpy.h"
#include "toolkit/toolbars/KTCommandManager.h"
#include "toolkit/toolbars/KTToolbarButton.h"

namespace kt_toolbar_button_test {

// A derived button kind, to see drag data re-create the same kind.
class CWideTestButton : public CKTToolbarButton {
    // Drag data stores the class by name, and the serial macros let the reader build an object of
    // that class again. They need the default constructor declared below.
    DECLARE_SERIAL(CWideTestButton)
public:
    CWideTestButton() = default;
    using CKTToolbarButton::CKTToolbarButton;
};
IMPLEMENT_SERIAL(CWideTestButton, CKTToolbarButton, 1)

// A button that hosts a window.
class CHostingTestButton : public CKTToolbarButton {
public:
    // Null stands for a button without a control; the test fills in a real window later.
    HWND control = nullptr;
    HWND GetHwnd() const override { return control; }
};

// A serialisable class that is no button.
class CNotAButton : public CObject {
    DECLARE_SERIAL(CNotAButton)
public:
    void Serialize(CArchive& archive) override
    {
        // Writes one DWORD so that the class record is followed by some data, as it would be for a
        // button.
        if (archive.IsStoring()) archive << static_cast<DWORD>(7);
    }
};
IMPLEMENT_SERIAL(CNotAButton, CObject, 1)

namespace {

using toolbartest::Bytes;

// A toolkit string made of a prompt and a tooltip: "Fill Tool\nFill".
constexpr UINT kFillToolString = 16901;

// The workspace tests create this application object before their workspace, so that the
// application and its registry key exist for as long as the workspace does.
class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("Marlevo") { SetRegistryKey("Korvadel"); }
};

Bytes Archived(CKTToolbarButton& button)
{
    return toolbartest::Store([&button](CArchive& archive) { button.SerializeButton(archive); });
}

// Returns FALSE when the bytes end before the fields do, which is how the tests detect that a
// longer layout was expected.
BOOL ReadInto(const Bytes& bytes, CKTToolbarButton& button)
{
    return toolbartest::Load(bytes, [&button](CArchive& archive) { button.SerializeButton(archive); });
}

// Command 0x101, style 0x10000 (checked), image 2, "Ab", user image 0,
// created-from-collection 0, show text 1, show image 1.
const Bytes kEightFields = {0x01, 0x01, 0, 0, 0, 0, 1, 0, 2, 0, 0, 0, 2, 'A', 'b', 0, 0, 0, 0,
                            0,    0,    0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

// Appends the visible flag as a little-endian DWORD, which takes the record from 31 to 35 bytes.
Bytes NineFields(BYTE visible)
{
    Bytes bytes = kEightFields;
    bytes.insert(bytes.end(), {visible, 0, 0, 0});
    return bytes;
}

class KTToolbarButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The registry store and the command manager are shared by the whole test process, so they
        // are emptied before as well as after each test.
        CRegistryStore::Instance().Reset();
        CommandManagerCleanup(TheCommandManager());
    }
    void TearDown() override
    {
        CommandManagerCleanup(TheCommandManager());
        // The recording switch and the list of protected commands are static members of the
        // button; a test that changes them relies on this reset.
        CKTToolbarButton::SetRecordStandardImages(TRUE);
        CKTToolbarButton::ProtectedCommands().RemoveAll();
        CRegistryStore::Instance().Reset();
    }

    // The button of kEightFields as it is before archiving.
    static std::unique_ptr<CKTToolbarButton> Sample()
    {
        // Locked, so building the sample does not record image 2 for command 0x101. A later entry
        // in the register must therefore come from reading the archive.
        auto button = std::make_unique<CKTToolbarButton>(0x101, 2, "Ab", FALSE, TRUE);
        button->m_nStyle = CKTToolbarButton::kChecked;
        button->m_bText = TRUE;
        // Differs from the value a new button has, so a reader that leaves the field alone can be
        // told from one that takes it from the archive.
        button->m_bVisible = FALSE;
        return button;
    }
};

// A doubled ampersand is a literal character and is skipped as a pair: in "Fish && &Chips" the
// search goes on to C. The result is upper case, and 0 when nothing follows the ampersand.
TEST_F(KTToolbarButtonTest, MnemonicIsTheCharacterAfterTheFirstSingleAmpersand)
{
    const struct {
        const char* text;
        char mnemonic;
    } rows[] = {
        {"Save &As", 'A'}, {"R&&D", 0}, {"Fish && &Chips", 'C'}, {"Last&", 0}, {"", 0}, {"&open", 'O'}, {"None", 0},
    };
    for (const auto& row : rows) EXPECT_EQ(CKTToolbarButton::GetMnemonicChar(row.text), row.mnemonic) << row.text;
}

// Everything from the tab on is cut, a single ampersand disappears and a doubled one becomes one
// character, so "R&&D" gives "R&D".
TEST_F(KTToolbarButtonTest, PlainTextDropsMnemonicsAndTheShortcut)
{
    const struct {
        const char* text;
        const char* plain;
    } rows[] = {
        {"&Open...\tCtrl+O", "Open..."},
        {"R&&D", "R&D"},
        {"Plain", "Plain"},
    };
    for (const auto& row : rows) {
        CKTToolbarButton button(0, 0, row.text, FALSE, TRUE);
        CString plain;
        button.GetPlainText(plain);
        EXPECT_STREQ(plain.GetString(), row.plain) << row.text;
    }
}

TEST_F(KTToolbarButtonTest, AnEmptyLabelTakesTheCommandsTooltip)
{
    // With no label the text comes from the string resource of the command ID, "Fill Tool\nFill",
    // of which the tooltip half is used.
    CKTToolbarButton button(kFillToolString, 0, nullptr, FALSE, TRUE);
    CString plain;
    button.GetPlainText(plain);
    EXPECT_STREQ(plain.GetString(), "Fill") << "the part after the newline";
    EXPECT_TRUE(CKTToolbarButton::CommandTip(0).IsEmpty());
    EXPECT_TRUE(CKTToolbarButton::CommandTip(0xFFF0).IsEmpty()) << "no such string";
}

TEST_F(KTToolbarButtonTest, ImagesFollowTheCommandRegister)
{
    CKTCommandManager& manager = *TheCommandManager();

    // A separator's image index is its width; nothing is recorded.
    CKTToolbarButton separator;
    separator.m_nID = 50;
    separator.m_nStyle = CKTToolbarButton::kSeparator;
    // Goes through the same setter as an ordinary image index, but the separator style makes 12 a
    // width, so command 50 stays without an image in the register.
    separator.SetImageIndex(12);
    EXPECT_EQ(separator.GetImage(), 12);
    EXPECT_EQ(manager.GetCmdImage(50, FALSE), -1);
    EXPECT_TRUE(separator.m_bImage);
    EXPECT_FALSE(separator.m_bText);

    // A new standard button records its image.
    CKTToolbarButton standard(60, 4);
    EXPECT_EQ(manager.GetCmdImage(60, FALSE), 4);

    // -1 on a standard button whose command has only a user image.
    manager.SetCmdImage(70, 9, TRUE);
    // Asked for -1, the unlocked button looks up its command. Command 70 has no standard image, so
    // it changes to a user image and takes index 9.
    CKTToolbarButton userOnly(70, -1);
    EXPECT_TRUE(userOnly.IsUserImage());
    EXPECT_EQ(userOnly.GetImage(), 9);
    EXPECT_TRUE(userOnly.m_bImage);

    // No image at all: the flag flips as well and the button shows text.
    CKTToolbarButton none(80, -1);
    EXPECT_TRUE(none.IsUserImage());
    EXPECT_EQ(none.GetImage(), -1);
    EXPECT_TRUE(none.m_bText);
    EXPECT_FALSE(none.m_bImage);

    // A locked button neither reads nor records.
    CKTToolbarButton locked(60, 7, nullptr, FALSE, TRUE);
    // The register holds 4 for command 60 from the standard button above; the locked one keeps 7,
    // and the entry stays at 4.
    EXPECT_EQ(locked.GetImage(), 7);
    EXPECT_EQ(manager.GetCmdImage(60, FALSE), 4);

    // With recording switched off, a later standard index is not recorded.
    CKTToolbarButton::SetRecordStandardImages(FALSE);
    CKTToolbarButton unlocked;
    // The ID has to be set before the index, because an image is recorded under the button's
    // current command. Only then does the -1 below show that recording was off.
    unlocked.m_nID = 90;
    unlocked.SetImageIndex(5);
    EXPECT_EQ(manager.GetCmdImage(90, FALSE), -1);
    EXPECT_EQ(unlocked.GetImage(), 5);
}

TEST_F(KTToolbarButtonTest, WithoutAWorkspaceTheArchiveHasEightFields)
{
    // The archive layout depends on whether a workspace exists, so one left over from elsewhere
    // would make the eight-field comparison meaningless.
    ASSERT_EQ(CurrentWorkspace(), nullptr);
    auto button = Sample();
    EXPECT_EQ(Archived(*button), kEightFields);

    CKTToolbarButton read;
    // An unlocked button, so setting the image read from the archive also enters it in the command
    // register, which the last check looks for.
    ASSERT_TRUE(ReadInto(kEightFields, read));
    EXPECT_EQ(read.m_nID, 0x101u);
    EXPECT_EQ(read.m_nStyle, CKTToolbarButton::kChecked);
    EXPECT_EQ(read.GetImage(), 2);
    EXPECT_STREQ(read.m_strText.GetString(), "Ab");
    EXPECT_TRUE(read.m_bText);
    EXPECT_TRUE(read.m_bVisible) << "not in the archive: unchanged";
    EXPECT_EQ(TheCommandManager()->GetCmdImage(0x101, FALSE), 2) << "the read image is set as usual";
}

TEST_F(KTToolbarButtonTest, WithAWorkspaceEverySaveWritesNineFields)
{
    TestApp app;
    CKTWorkspace workspace;
    // A version of -1 means that no stored state has been loaded. Saving still writes the newest
    // layout, with the visible flag as ninth field.
    ASSERT_EQ(workspace.StoredStateVersion(), -1) << "no state loaded yet";
    auto button = Sample();
    EXPECT_EQ(Archived(*button), NineFields(0));

    CKTToolbarButton read;
    ASSERT_TRUE(ReadInto(NineFields(0), read)) << "outside a load the current layout is read";
    EXPECT_FALSE(read.m_bVisible);
    CKTToolbarButton shortRead;
    // Reading expects nine fields here, so the eight-field record runs out of bytes and the load
    // fails.
    EXPECT_FALSE(ReadInto(kEightFields, shortRead)) << "the visible field is missing";
}

// The stored version affects reading just while LoadState runs. The test therefore puts a version
// in the registry and lets a spy read a button from inside the load.
TEST_F(KTToolbarButtonTest, AWorkspaceLoadReadsTheLayoutOfTheStoredVersion)
{
    TestApp app;
    CKTWorkspace workspace;
    workspace.SetRegistryBase("ButtonTest");
    const CString path = workspace.GetSectionPath();
    {
        // The inner scope ends the registry object before the workspace opens the same section.
        CKTRegistry registry(FALSE, FALSE);
        ASSERT_TRUE(registry.CreateKey(path + "RUDControlBarVersion"));
        // Major and minor combine to 6 * 0x10000 + 3 * 0x100 = 0x60300.
        registry.Write("Major", 6);
        registry.Write("Minor", 3);  // 0x60300, before the visible field
    }
    // Static, so that the callback can reach the vectors without capturing anything. They outlive
    // a run of the test and are cleared before use for that reason.
    static std::vector<BOOL> results;
    static std::vector<BOOL> visible;
    results.clear();
    visible.clear();
    {
        // The spy must be alive while LoadState runs, since its callback is the code that does the
        // reading.
        workspacespy::LoadStepSpy spy([] {
            CKTToolbarButton read;
            // Set to FALSE first because a new button is visible; the value surviving the read
            // shows that the field was not touched.
            read.m_bVisible = FALSE;
            results.push_back(ReadInto(kEightFields, read));
            visible.push_back(read.m_bVisible);
        });
        workspace.LoadState();
    }
    // An assertion, because the checks below index the first element; it also shows that the
    // callback ran exactly once.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0]) << "eight fields under 6.3";
    EXPECT_FALSE(visible[0]) << "no visible field read";
}

TEST_F(KTToolbarButtonTest, CopiesTakeTheDataButNotThePlace)
{
    CKTToolbarButton source(0x200, 3, "Copy &me", FALSE, TRUE);
    source.m_nStyle = CKTToolbarButton::kDisabled;
    source.m_bWrap = TRUE;
    source.m_strTextCustom = "custom";
    source.m_bVisible = FALSE;
    source.m_dwdItemData = 0x1122334455ull;
    source.m_bIsProtected = TRUE;
    source.m_bDragFromCollection = TRUE;
    source.SetAccName("Copy");
    source.SetRect(CRect(1, 2, 3, 4));

    CKTToolbarButton copy;
    // Both buttons have the flag set before the copy, so the FALSE expected below shows that
    // CopyFrom clears it and does not merely skip it.
    copy.m_bDragFromCollection = TRUE;
    copy.CopyFrom(source);
    EXPECT_EQ(copy.m_nID, 0x200u);
    EXPECT_TRUE(copy.IsLocked());
    EXPECT_EQ(copy.m_nStyle, CKTToolbarButton::kDisabled);
    EXPECT_EQ(copy.GetImage(), 3);
    EXPECT_STREQ(copy.m_strText.GetString(), "Copy &me");
    EXPECT_TRUE(copy.m_bWrap);
    EXPECT_STREQ(copy.m_strTextCustom.GetString(), "custom");
    EXPECT_FALSE(copy.m_bVisible);
    EXPECT_EQ(copy.m_dwdItemData, 0x1122334455ull);
    EXPECT_TRUE(copy.m_bIsProtected);
    EXPECT_STREQ(copy.m_strAccName.GetString(), "Copy");
    EXPECT_FALSE(copy.m_bDragFromCollection);
    // The source had the rectangle (1, 2, 3, 4); the position belongs to the button's place in a
    // bar and is not carried over.
    EXPECT_TRUE(copy.Rect().IsRectNull());
    // The two still compare as equal although rectangle and drag flag differ, so CompareWith
    // ignores these.
    EXPECT_TRUE(copy.CompareWith(source));
}

TEST_F(KTToolbarButtonTest, EditRights)
{
    // Protection comes from two places: this static list, which covers a command wherever it
    // appears, and the flag of a single button, tested in the last row.
    CKTToolbarButton::ProtectedCommands().AddTail(300);
    const struct {
        UINT command;
        BOOL protectedButton;
        bool editable;
        const char* why;
    } rows[] = {
        {100, FALSE, true, "an ordinary command"},
        {0xE110, FALSE, false, "a recent file"},
        {0xF060, FALSE, false, "a system command"},
        {300, FALSE, false, "a protected command"},
        {100, TRUE, false, "a protected button"},
    };
    for (const auto& row : rows) {
        CKTToolbarButton button(row.command, 0, "x", FALSE, TRUE);
        button.m_bIsProtected = row.protectedButton;
        EXPECT_EQ(button.IsEditable() != FALSE, row.editable) << row.why;
    }
}

// The states are sums of the system's accessibility bits: focusable 0x100000, hot-tracked 0x80,
// checked 0x10, focused 0x4, unavailable 0x1 and invisible 0x8000. A checked button gives 0x100000
// + 0x80 + 0x10 = 0x100090. A disabled one loses the hot-tracked bit, and an invisible one reports
// nothing else.
TEST_F(KTToolbarButtonTest, AccessibilityRecord)
{
    const struct {
        UINT style;
        BOOL hidden;
        BOOL visible;
        int state;
        const char* why;
    } rows[] = {
        {0, FALSE, TRUE, 0x100080, "focusable and hot-tracked"},
        {CKTToolbarButton::kChecked, FALSE, TRUE, 0x100090, "checked"},
        {CKTToolbarButton::kDisabled | CKTToolbarButton::kPressed, FALSE, TRUE, 0x100005, "unavailable, focused"},
        {CKTToolbarButton::kChecked, TRUE, TRUE, 0x8000, "hidden by layout: invisible alone"},
        {0, FALSE, FALSE, 0x8000, "not visible"},
    };
    for (const auto& row : rows) {
        CKTToolbarButton button(0x400, 0, "&Save && go", FALSE, TRUE);
        button.m_nStyle = row.style;
        button.m_bHiddenByLayout = row.hidden;
        button.m_bVisible = row.visible;
        button.SetRect(CRect(2, 3, 20, 21));
        CKTAccessibilityData data;
        // A leftover value, to see that filling the record clears what it does not set.
        data.m_strAccValue = "stale";
        ASSERT_TRUE(button.FillAccData(nullptr, data)) << row.why;
        EXPECT_EQ(data.m_bAccState, row.state) << row.why;
        // 43 is the system's role for a push button.
        EXPECT_EQ(data.m_nAccRole, 43) << row.why;
        // Here every ampersand is removed, the doubled ones too, which leaves two spaces in a row.
        // GetPlainText would keep one ampersand.
        EXPECT_STREQ(data.m_strAccName.GetString(), "Save  go") << row.why;
        EXPECT_STREQ(data.m_strAccDefAction.GetString(), "Press") << row.why;
        EXPECT_TRUE(data.m_strAccValue.IsEmpty()) << "cleared first";
        EXPECT_EQ(data.m_rectAccLocation, CRect(2, 3, 20, 21)) << "no window: client coordinates";
    }

    CKTToolbarButton named(0x400, 0, "&Text", FALSE, TRUE);
    named.SetAccName("Explicit & name");
    // The flag is global to the toolkit, so its value is remembered and restored after both
    // settings have been tried.
    const BOOL accessibility = globalData.bAccessibility;
    CKTAccessibilityData data;
    globalData.bAccessibility = FALSE;
    named.FillAccData(nullptr, data);
    EXPECT_STREQ(data.m_strAccName.GetString(), "Text") << "the name needs accessibility support";
    globalData.bAccessibility = TRUE;
    named.FillAccData(nullptr, data);
    EXPECT_STREQ(data.m_strAccName.GetString(), "Explicit & name") << "an explicit name stays as it is";
    globalData.bAccessibility = accessibility;

    CKTToolbarButton separator;
    separator.m_nStyle = CKTToolbarButton::kSeparator;
    // Given a real area, so that the refusal comes from the separator style and not from an empty
    // rectangle.
    separator.SetRect(CRect(0, 0, 8, 8));
    EXPECT_FALSE(separator.IsAccessible());
    named.SetRect(CRect(0, 0, 8, 8));
    EXPECT_TRUE(named.IsAccessible());
}

TEST_F(KTToolbarButtonTest, HostedControlOperationsActOnTheControl)
{
    CKTToolbarButton plain;
    // Without a hosted window the value is just stored, and the questions about visibility,
    // ownership and focus are answered with FALSE.
    plain.SetControlAero(1);
    EXPECT_EQ(plain.m_nAeroValue, 1);
    EXPECT_FALSE(plain.IsWindowVisible());
    EXPECT_FALSE(plain.IsOwnerOf(nullptr));
    EXPECT_FALSE(plain.HasFocus());

    marlevo::testkit::HeadlessDesktop desktop;
    marlevo::testkit::MessageSpy spy;
    HWND top = spy.Create("top", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 100);
    HWND control = spy.Create("control", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, top);
    // A grandchild of the top window: ownership and focus have to reach past the control itself to
    // the windows inside it, as with the edit field of a combo box.
    HWND inner = spy.Create("inner", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, control);
    CHostingTestButton button;
    button.control = control;
    EXPECT_TRUE(button.IsOwnerOf(control));
    EXPECT_TRUE(button.IsOwnerOf(inner));
    EXPECT_FALSE(button.IsOwnerOf(top));
    EXPECT_TRUE(button.IsWindowVisible());
    ::SetFocus(inner);
    EXPECT_TRUE(button.HasFocus());
    // Creating the windows and moving the focus may have added messages; the count below should
    // cover SetControlAero alone.
    spy.Clear();
    button.SetControlAero(1);
    EXPECT_EQ(button.m_nAeroValue, 1);
    EXPECT_EQ(spy.Count("control", VIVI_ONSETCONTROLAERO), 1);
    button.EnableWindow(FALSE);
    EXPECT_FALSE(::IsWindowEnabled(control));
    // Destroying the top window takes its child windows with it, so the control and the inner
    // window need no calls of their own.
    DestroyWindow(top);
}

TEST_F(KTToolbarButtonTest, FrameQuestionsGoToTheToolkitFrameOfTheBar)
{
    CKTToolbarButton button(0x500, 0, "Go", FALSE, TRUE);
    CString keys = "stale";
    // With no parent bar there is no frame to ask, so both questions fail instead of using the
    // null pointer.
    EXPECT_FALSE(button.GetShortcutText(keys)) << "no frame";
    EXPECT_FALSE(button.OnToolHitTest(nullptr, nullptr));

    marlevo::testkit::HeadlessDesktop desktop{320, 240};
    auto* frame = new toolbartest::AnsweringFrame;  // deletes itself with its window
    ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
    frame->hitCommand = 0x500;
    // The shortcut belongs to the frame and is matched by command: Ctrl with G for 0x500, the
    // button's ID, becomes "Ctrl+G" in the record.
    frame->SetShortcuts({{FVIRTKEY | FCONTROL, 'G', 0x500}});
    CKTToolBar bar;
    ASSERT_TRUE(bar.CreateToolBar(frame));
    // The link from button to bar to frame is all that changes between the failing calls above and
    // the successful ones below.
    button.m_pWndParent = &bar;
    EXPECT_EQ(button.GetOwningFrame(), frame);
    EXPECT_TRUE(button.OnToolHitTest(nullptr, nullptr));
    CKTAccessibilityData data;
    button.FillAccData(nullptr, data);
    EXPECT_STREQ(data.m_strAccKeys.GetString(), "Ctrl+G") << "the record carries the frame's shortcut";
    frame->hitCommand = 0;
    EXPECT_FALSE(button.OnToolHitTest(nullptr, nullptr)) << "the frame gives no tip of its own";
    // The bar is declared after the button and is destroyed first, so the button must let go of it
    // here.
    button.m_pWndParent = nullptr;
    bar.DestroyWindow();
    frame->DestroyWindow();
}

TEST_F(KTToolbarButtonTest, ClipboardFormatIsRegisteredOnce)
{
    const CLIPFORMAT format = CKTToolbarButton::GetClipboardFormat();
    EXPECT_NE(format, 0);
    EXPECT_EQ(CKTToolbarButton::GetClipboardFormat(), format);
    char name[64] = {};
    ASSERT_GT(GetClipboardFormatNameA(format, name, sizeof name), 0);
    // Searching backwards from position 0 can match at the very start alone, so this tests the
    // prefix and leaves the rest of the name open.
    EXPECT_EQ(std::string(name).rfind("RUDToolbarButton", 0), 0u) << name;
}

TEST_F(KTToolbarButtonTest, DragDataRecreatesTheSameKind)
{
    CWideTestButton button(0x300, 1, "&Wide", FALSE, TRUE);
    button.m_bText = TRUE;
    COleDataSource source;
    ASSERT_TRUE(button.ExportToOleData(source));

    COleDataObject data;
    // The interface pointer is borrowed from the data source without an added reference. FALSE
    // tells the data object not to release it, or the count would drop once too often.
    data.Attach(reinterpret_cast<LPDATAOBJECT>(source.GetInterface(&IID_IDataObject)), FALSE);
    // The caller owns the button created from the data, hence the unique_ptr.
    std::unique_ptr<CKTToolbarButton> dropped(CKTToolbarButton::CreateFromOleData(data));
    ASSERT_NE(dropped, nullptr);
    // The button comes back as the derived class, not as the base whose static function read it.
    EXPECT_TRUE(dropped->IsKindOf(RUNTIME_CLASS(CWideTestButton)));
    EXPECT_EQ(dropped->m_nID, 0x300u);
    EXPECT_STREQ(dropped->m_strText.GetString(), "&Wide");
    EXPECT_EQ(dropped->GetImage(), 1);
}

TEST_F(KTToolbarButtonTest, DragDataOfAnotherClassOrDamagedIsRefused)
{
    // Puts arbitrary archive content on offer under the button's clipboard format, so that the
    // reader gets past the format check and has to judge the content.
    auto offer = [](const std::function<void(CArchive&)>& write, COleDataSource& source) {
        CSharedFile file(GMEM_MOVEABLE, 4096);
        {
            CArchive archive(&file, CArchive::store);
            write(archive);
            // Closing flushes the archive's buffer into the file. This has to happen before Detach
            // hands the memory to the data source, or the block would lack the data.
            archive.Close();
        }
        source.CacheGlobalData(CKTToolbarButton::GetClipboardFormat(), file.Detach());
    };
    auto take = [](COleDataSource& source) {
        COleDataObject data;
        data.Attach(reinterpret_cast<LPDATAOBJECT>(source.GetInterface(&IID_IDataObject)), FALSE);
        return std::unique_ptr<CKTToolbarButton>(CKTToolbarButton::CreateFromOleData(data));
    };

    COleDataSource foreign;
    offer(
        [](CArchive& archive) {
            CNotAButton other;
            // A well-formed record of a class that can be created but is not derived from the
            // button; the reader must notice this from the class.
            archive.WriteClass(RUNTIME_CLASS(CNotAButton));
            other.Serialize(archive);
        },
        foreign);
    // The refusal also writes a message, which is captured so that the test can check that it
    // names the class found.
    testing::internal::CaptureStderr();
    EXPECT_EQ(take(foreign), nullptr);
    const std::string diagnostic = testing::internal::GetCapturedStderr();
    EXPECT_NE(diagnostic.find("CNotAButton"), std::string::npos) << diagnostic;

    COleDataSource truncated;
    offer(
        [](CArchive& archive) {
            archive.WriteClass(RUNTIME_CLASS(CKTToolbarButton));
            // The class is right but the data stops after the command ID, the first field, so the
            // read fails partway and no half-filled button is returned.
            archive << static_cast<DWORD>(0x300);
        },
        truncated);
    EXPECT_EQ(take(truncated), nullptr);

    // Nothing was cached in this source, so the button's format is not on offer at all.
    COleDataSource empty;
    EXPECT_EQ(take(empty), nullptr);
}

}  // namespace

}  // namespace kt_toolbar_button_test
