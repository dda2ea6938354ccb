// The toolbar button that hosts a combo box: its items without a window,
// the buttons of one command in step, the edit part, and its archive.
#include <gtest/gtest.h>

#include <afx.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/afxole/COleDataObject.h"
#include "platform/afxole/COleDataSource.h"
#include "platform/afxwin/CToolTipCtrl.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/base/DebugOutput.h"
#include "platform/controls/CommCtrl.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/user/Inject.h"
#include "tests/toolkit/WorkspaceLoadSpy.h"
#include "tests/toolkit/toolbars/ArchiveBytes.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTRegistry.h"
#include "toolkit/core/KTAccessibility.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTComboEdit.h"
#include "toolkit/toolbars/KTToolbarComboBoxButton.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

namespace kt_toolbar_combo_box_button_test {

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PumpUntilIdle;
using toolbartest::Bytes;

namespace {

// Both bars' buttons carry this one id, and that is what makes them buttons of one command.
// CommandFrame filters on it too, so a button with another id leaves no record.
constexpr UINT kCommand = 0x8300;
constexpr DWORD kEditable = 0x2;  // CBS_DROPDOWN
constexpr DWORD kList = 0x3;      // CBS_DROPDOWNLIST

class TestApp : public CWinApp {
public:
    // SetRegistryKey moves the application's profile from an INI file to the registry. The version
    // test makes this object before it asks the workspace for its section path.
    TestApp() : CWinApp("Marlevo") { SetRegistryKey("Korvadel"); }
};

// Records the commands its toolbars post.
class CommandFrame : public CFrameWnd {
public:
    // Whole wParam values are kept, so a test can compare the notification code in the high word
    // as well as the id in the low word: id 0x8300 with code 9 is 0x00098300.
    std::vector<WPARAM> commands;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The id alone decides, so a command is recorded whatever its notification code. The
        // message still goes on to the base class, and recording does not change how the frame
        // handles it.
        if (message == WM_COMMAND && LOWORD(wParam) == kCommand) commands.push_back(wParam);
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
};

// Pumps as an application's message loop does: each message is offered to the PreTranslateMessage
// chain before it is dispatched. The Enter test needs this route for its key.
void PumpTranslated()
{
    MSG message;
    // The count bounds the loop at 10,000 messages, so windows that keep posting to themselves
    // cannot hang the test.
    for (int count = 0; count < 10000 && ::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++count) {
        // A message taken here must not be translated and dispatched as well, or it would be
        // handled twice.
        if (AfxPreTranslateMessage(&message)) continue;
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
    }
}

// The width and drop-down height as the button holds them.
class ExtentsCombo : public CKTToolbarComboBoxButton {
public:
    using CKTToolbarComboBoxButton::CKTToolbarComboBoxButton;
    // Writes both fields directly and without a range check, so a test can archive values such as
    // -5 or INT_MAX.
    void SetExtents(int width, int dropHeight)
    {
        m_iWidth = width;
        m_nDropDownHeight = dropHeight;
    }
    // Reads the stored field, not the laid-out rectangle, so that a test can compare the two.
    int Width() const { return m_iWidth; }
};

// The debug output's lines while it lives.
class DebugOutputCapture {
public:
    DebugOutputCapture()
    {
        // The buffer is static and outlives each capture, so the lines of an earlier one are
        // dropped before the listener starts to add new ones.
        Lines().clear();
        // The lambda captures nothing and reaches the buffer through the static function, so the
        // listener holds no pointer to this object. Pieces are joined as they come, which is
        // enough for a search in the text.
        SetDebugOutputListener([](const char* text) { Lines() += text; });
    }
    // The listener is set to null, not back to a previous one, so two captures must not overlap in
    // time.
    ~DebugOutputCapture() { SetDebugOutputListener(nullptr); }
    const std::string& Text() const { return Lines(); }

private:
    static std::string& Lines()
    {
        static std::string lines;
        return lines;
    }
};

std::vector<std::string> Items(const CKTToolbarComboBoxButton& button)
{
    // Texts are copied in index order, so one comparison with a list checks the count, the order
    // and the spelling of the items.
    std::vector<std::string> items;
    for (int i = 0; i < button.GetCount(); ++i) items.emplace_back(button.GetItem(i));
    return items;
}

// The fixture starts without a frame or bar windows. A test calls MakeBars with the combo kind it
// wants, or works with windowless buttons alone, and TearDown has to cope with both.
class KTToolbarComboBoxButtonTest : public toolbartest::ToolbarResourcesTest {
protected:
    void SetUp() override { toolbartest::ToolbarResourcesTest::SetUp(); }
    void TearDown() override
    {
        // The bars go before the frame that is their parent, and only if they have a window, since
        // some tests never make one.
        for (CKTToolBar* bar : {&first, &second})
            if (bar->GetSafeHwnd() != nullptr) bar->DestroyWindow();
        // The frame came from new but is not deleted here: a CFrameWnd deletes itself once its
        // window is destroyed. The pointer must not be used after this call.
        if (frame != nullptr) frame->DestroyWindow();
        toolbartest::ToolbarResourcesTest::TearDown();
    }
    // Two toolbars, each with a combo button of the command and three items.
    void MakeBars(DWORD kind)
    {
        frame = new CommandFrame;
        // A failed ASSERT_TRUE returns from this function alone; the test that called it goes on.
        // The macro also requires the function to return void.
        ASSERT_TRUE(frame->Create(nullptr, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 300)));
        for (CKTToolBar* bar : {&first, &second}) {
            ASSERT_TRUE(bar->CreateToolBar(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, bar == &first ? 101 : 102));
            // Both bars have the same owner, so one list shows what either of them posts, and a
            // command posted twice appears as a second entry.
            bar->SetOwner(frame);
            // Made with new and not deleted by the fixture: InsertButtonObject hands it to the
            // bar, and Combo() gets the same object back from there.
            auto* button = new CKTToolbarComboBoxButton(kCommand, -1, kind, 120);
            // The items are added before the button joins a bar, so the button holds them itself
            // and the combo window made later is filled from it.
            for (const char* item : {"Alpha", "Beta", "Gamma"}) button->AddItem(item, 0);
            bar->InsertButtonObject(button);
            // The first bar covers rows 0 to 30 and the second 40 to 70, so neither hides the
            // other. The layout runs after the move and so sees the final size.
            bar->MoveWindow(0, bar == &first ? 0 : 40, 300, 30);
            bar->RecalcLayout();
        }
    }
    static CKTToolbarComboBoxButton& Combo(CKTToolBar& bar)
    {
        // The cast is unchecked and holds because the bars of this fixture get a combo button at
        // index 0. The reference is good only while the bar keeps that button.
        return *static_cast<CKTToolbarComboBoxButton*>(bar.GetButton(0));
    }

    // Declared before the bars, so it is made before them and destroyed after them; the bars'
    // windows need a desktop for their whole life.
    HeadlessDesktop desktop{640, 480};
    CommandFrame* frame = nullptr;
    CKTToolBar first, second;
};

}  // namespace

TEST_F(KTToolbarComboBoxButtonTest, WindowlessItemTables)
{
    CKTToolbarComboBoxButton button(kCommand, -1, kList);
    // The rows share one button, so each starts from the list the row before it left. A text
    // already present returns the last index, not the place of the match: "delta" matches item 1,
    // yet the result is 3, the count of 4 less one. A sorted insertion does not sort the rest:
    // "Beta" goes before "Delta", while "Alpha" stays behind both.
    const struct Add {
        const char* text;
        bool sorted;
        INT_PTR index;
        std::vector<std::string> items;
    } adds[] = {
        {"Delta", false, 0, {"Delta"}},
        {"Alpha", false, 1, {"Delta", "Alpha"}},
        {"ALPHA", false, 1, {"Delta", "Alpha"}},          // present, case ignored: nothing added
        {"Beta", true, 0, {"Beta", "Delta", "Alpha"}},    // before the first item that sorts after it
        {"Zulu", true, 3, {"Beta", "Delta", "Alpha", "Zulu"}},
        {"delta", true, 3, {"Beta", "Delta", "Alpha", "Zulu"}},
    };
    for (const Add& a : adds) {
        SCOPED_TRACE(a.text);
        // All items get the data 7, so the check of the selected item's data below does not depend
        // on which item is selected.
        EXPECT_EQ(a.sorted ? button.AddSortedItem(a.text, 7) : button.AddItem(a.text, 7), a.index);
        EXPECT_EQ(Items(button), a.items);
    }
    EXPECT_STREQ(button.GetText(), "Delta") << "the first item added became the text";
    EXPECT_EQ(button.FindItem("zULU"), 3);
    EXPECT_EQ(button.FindItem("Omega"), -1);

    // The selection carries over from row to row. A negative index such as -5 succeeds and stores
    // -1, while an index at or past the count of 4 fails and leaves the selection alone: 9 after 3
    // keeps 3.
    const struct Select {
        int index;
        BOOL result;
        int selected;
    } selects[] = {{2, TRUE, 2}, {-5, TRUE, -1}, {4, FALSE, -1}, {3, TRUE, 3}, {9, FALSE, 3}};
    for (const Select& s : selects) {
        SCOPED_TRACE(s.index);
        EXPECT_EQ(button.SelectItem(s.index), s.result);
        EXPECT_EQ(button.GetCurSel(), s.selected);
    }
    // Without an index GetItem and GetItemData answer for the selected item, here 3.
    EXPECT_STREQ(button.GetItem(), "Zulu");
    EXPECT_EQ(button.GetItemData(), DWORD_PTR(7));

    CKTToolbarComboBoxButton copy;
    // Set before the copy, so that an overwritten text would show. Items and selection are taken
    // over, but this text stays.
    copy.SetText("mine");
    copy.CopyFrom(button);
    EXPECT_EQ(Items(copy), Items(button));
    EXPECT_EQ(copy.GetCurSel(), 3);
    EXPECT_STREQ(copy.GetText(), "mine") << "the text is not copied";
}

TEST_F(KTToolbarComboBoxButtonTest, ASelectionReachesEveryButtonOfTheCommandInOnePass)
{
    MakeBars(kList);
    ASSERT_NE(Combo(first).GetComboBox(), nullptr);
    EXPECT_FALSE(Combo(first).GetComboBox()->IsWindowVisible()) << "the flat look paints the field itself";
    marlevo::testkit::MessageSpy spy;
    // Drops whatever was recorded while the bars were made, so that the count below belongs to the
    // selection alone.
    frame->commands.clear();
    // CB_SETCURSEL sends no notification to the parent, so the notice that a user's choice would
    // cause has to be sent by hand.
    Combo(first).GetComboBox()->SetCurSel(2);
    // The combo reports the choice to its bar as the platform's combo does.
    first.SendMessage(WM_COMMAND, MAKEWPARAM(kCommand, 9), reinterpret_cast<LPARAM>(Combo(first).GetHwnd()));
    PumpUntilIdle();
    EXPECT_EQ(Combo(first).GetCurSel(), 2);
    EXPECT_STREQ(Combo(first).GetText(), "Gamma");
    EXPECT_EQ(Combo(second).GetCurSel(), 2);
    EXPECT_STREQ(Combo(second).GetText(), "Gamma");
    // The combo window of the other bar must have moved too, not just the index its button keeps.
    EXPECT_EQ(Combo(second).GetComboBox()->GetCurSel(), 2);
    // A single entry also shows that bringing the second button in step posted nothing of its own.
    // The code 9 from the notice is passed on in the high word.
    EXPECT_EQ(frame->commands, std::vector<WPARAM>{MAKEWPARAM(kCommand, 9)}) << "one pass, one command";

    // -5 stores -1 and empties the text of a button with a window.
    EXPECT_TRUE(Combo(second).SelectItem(-5, FALSE));
    EXPECT_EQ(Combo(second).GetCurSel(), -1);
    EXPECT_STREQ(Combo(second).GetText(), "");
    EXPECT_FALSE(Combo(second).SelectItem(3, FALSE)) << "an index at the count fails";
}

TEST_F(KTToolbarComboBoxButtonTest, TypingShowsTheTextInEveryButtonAndEnterPostsTheCommand)
{
    MakeBars(kEditable);
    CKTComboEdit* edit = Combo(first).GetEditCtrl();
    ASSERT_NE(edit, nullptr);
    // Typed input goes to the window with the focus, so the focus is set and its messages are
    // handled before the text is typed.
    edit->SetFocus();
    PumpUntilIdle();
    // The first item added, "Alpha", became the button's text, so the edit is emptied before
    // typing; otherwise the letters would mix with it.
    edit->SetWindowText("");
    frame->commands.clear();
    marlevo::testkit::TypeText("Ga");
    PumpUntilIdle();
    EXPECT_STREQ(Combo(first).GetText(), "Ga");
    EXPECT_STREQ(Combo(second).GetText(), "Ga") << "the typed text is shown everywhere";
    // Of the three items only "Gamma" starts with "Ga", so index 2 is the one possible match.
    EXPECT_EQ(Combo(first).GetComboBox()->GetCurSel(), 2) << "the item starting with it is selected";
    EXPECT_TRUE(frame->commands.empty()) << "typing sends no command";

    marlevo::user::InjectKey(VK_RETURN, true);
    marlevo::user::InjectKey(VK_RETURN, false);
    // The key has to pass the pre-translate step on its way to the edit. The second pump then
    // delivers the command that was posted in answer.
    PumpTranslated();
    PumpUntilIdle();
    // Enter posts the bare id with a zero high word, unlike a choice from the list, which carries
    // a notification code.
    EXPECT_EQ(frame->commands, std::vector<WPARAM>{kCommand});
}

TEST_F(KTToolbarComboBoxButtonTest, ThePromptShowsOnlyWhileTheEmptyEditHasNoFocus)
{
    MakeBars(kEditable);
    CKTToolbarComboBoxButton& combo = Combo(first);
    combo.SetPrompt("Find...");
    CKTComboEdit* edit = combo.GetEditCtrl();
    ASSERT_NE(edit, nullptr);
    edit->SetWindowText("");
    // The three checks change one condition at a time: empty without focus, empty with focus, then
    // filled without focus. The prompt shows in the first alone.
    frame->SetFocus();
    EXPECT_TRUE(edit->ShowsPrompt());
    edit->SetFocus();
    EXPECT_FALSE(edit->ShowsPrompt()) << "focused";
    frame->SetFocus();
    edit->SetWindowText("x");
    EXPECT_FALSE(edit->ShowsPrompt()) << "not empty";
}

// A look whose light text is a colour nothing else paints in.
class LightTextLook : public CKTVisualManager {
public:
    // With the tolerance in PixelsNear this accepts red 181 to 255, green 0 to 59 and blue 0 to
    // 69. No grey, black or white falls into all three ranges.
    static constexpr COLORREF kLight = RGB(220, 20, 30);
    COLORREF GetLightTextColor() override { return kLight; }
};

int PixelsNear(const marlevo::testkit::PixelCanvas& canvas, COLORREF colour)
{
    int count = 0;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            // The canvas gives red in the high byte, while a COLORREF keeps it in the low byte, so
            // the channels are compared one by one and not as whole numbers.
            const DWORD pixel = canvas.rgb(x, y);
            const int r = int((pixel >> 16) & 0xFF), g = int((pixel >> 8) & 0xFF), b = int(pixel & 0xFF);
            // The tolerance lets smoothed glyph edges count, where the text colour is blended with
            // the background.
            if (std::abs(r - GetRValue(colour)) < 40 && std::abs(g - GetGValue(colour)) < 40 &&
                std::abs(b - GetBValue(colour)) < 40)
                ++count;
        }
    return count;
}

// Without a colour of its own the prompt takes the look's light text colour,
// in the flat field and in the edit alike.
TEST_F(KTToolbarComboBoxButtonTest, APromptWithoutItsOwnColourTakesTheLooksLightText)
{
    CKTVisualManager::DestroyCurrent();
    // The pointer is not kept, because the new look becomes the current one by being made.
    // DestroyCurrent at the end of the test removes it again, so that later tests do not paint
    // with it.
    new LightTextLook;
    MakeBars(kList);
    CKTToolbarComboBoxButton& combo = Combo(first);
    // With no selection the field has no text, which is the state in which the prompt is painted.
    ASSERT_TRUE(combo.SelectItem(-1, FALSE));
    combo.SetPrompt("Pick one");
    EXPECT_EQ(combo.PromptTextColor(), LightTextLook::kLight);
    const CRect rect = combo.Rect();
    // Sized from the right and bottom edges, not from width and height, because the button is
    // painted at its own place in the bar.
    marlevo::testkit::PixelCanvas canvas(rect.right + 2, -(rect.bottom + 2), 0xFFFFFFFFu);
    CDC dc;
    dc.Attach(canvas.dc());
    combo.Paint(&dc, rect, nullptr);
    // A CDC deletes the device context it still holds when it is destroyed, and this one belongs
    // to the canvas, so it must be detached first.
    dc.Detach();
    EXPECT_GT(PixelsNear(canvas, LightTextLook::kLight), 0) << "the prompt in the look's light text";
    combo.SetPrompt("Pick one", RGB(0, 0, 200));
    EXPECT_EQ(combo.PromptTextColor(), RGB(0, 0, 200)) << "its own colour wins";
    CKTVisualManager::DestroyCurrent();
}

TEST_F(KTToolbarComboBoxButtonTest, ItemDataKeepAllBitsThroughDragDataAndTheLowHalfThroughAnArchive)
{
    // The halves differ and the low one has its top bit set, so each kind of loss gives its own
    // value. The archive keeps 32 bits, and 0x9ABCDEF0 comes back as 0xFFFFFFFF'9ABCDEF0.
    const DWORD_PTR data = DWORD_PTR(0x12345678'9ABCDEF0ull);
    CKTToolbarComboBoxButton button(kCommand, -1, kList);
    button.AddItem("Wide", data);

    COleDataSource source;
    ASSERT_TRUE(button.ExportToOleData(source));
    COleDataObject object;
    // GetInterface adds no reference, so the object is attached with automatic release off; a
    // release here would take one that was never added.
    object.Attach(reinterpret_cast<LPDATAOBJECT>(source.GetInterface(&IID_IDataObject)), FALSE);
    std::unique_ptr<CKTToolbarButton> dropped(CKTToolbarButton::CreateFromOleData(object));
    // The dynamic cast checks that the drag data brought back a combo button and not just a plain
    // toolbar button.
    auto* dragged = dynamic_cast<CKTToolbarComboBoxButton*>(dropped.get());
    ASSERT_NE(dragged, nullptr);
    EXPECT_EQ(dragged->GetItemData(0), data) << "all 64 bits";

    const Bytes bytes = toolbartest::Store([&](CArchive& archive) { button.SerializeButton(archive); });
    CKTToolbarComboBoxButton read;
    ASSERT_TRUE(toolbartest::Load(bytes, [&](CArchive& archive) { read.SerializeButton(archive); }));
    EXPECT_EQ(read.GetItemData(0), DWORD_PTR(LONG_PTR(LONG(0x9ABCDEF0u)))) << "the low half, sign-extended";
    EXPECT_EQ(Items(read), std::vector<std::string>{"Wide"});
}

TEST_F(KTToolbarComboBoxButtonTest, ADamagedWidthOrDropHeightKeepsTheButtonsOwn)
{
    // Width and drop height are judged apart: in the row -5 by 260 the width is refused and the
    // height taken. Zero and negative values are refused, 0x7FFF is the largest value accepted and
    // 0x8000 the first one too large.
    const struct Row {
        int width, dropHeight;
        bool widthKept, heightKept;
    } rows[] = {
        {180, 260, false, false},     {-5, 260, true, false},         {0, 260, true, false},
        {INT_MAX, 260, true, false},  {INT_MIN, 260, true, false},    {180, -1, false, true},
        {180, 0, false, true},        {180, INT_MAX, false, true},    {0x8000, 0x8000, true, true},
        {0x7FFF, 0x7FFF, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.width << " by " << row.dropHeight);
        ExtentsCombo saved(kCommand, -1, kList, 140);
        saved.AddItem("Alpha", 7);
        saved.AddItem("Beta", 8);
        saved.SelectItem(1, FALSE);
        saved.SetExtents(row.width, row.dropHeight);
        const Bytes bytes = toolbartest::Store([&](CArchive& archive) { saved.SerializeButton(archive); });
        // The button's own width of 95 and height of 210 occur in no row, so a kept value cannot
        // be mistaken for a loaded one.
        ExtentsCombo loaded(kCommand, -1, kList, 95);
        loaded.m_nDropDownHeight = 210;
        // Made after the store, so the text searched below comes from the load alone.
        DebugOutputCapture debug;
        ASSERT_TRUE(toolbartest::Load(bytes, [&](CArchive& archive) { loaded.SerializeButton(archive); }));
        EXPECT_EQ(loaded.Width(), row.widthKept ? 95 : row.width);
        // The rectangle has to follow the width whether that was loaded or kept.
        EXPECT_EQ(loaded.Rect().Width(), loaded.Width());
        EXPECT_EQ(loaded.m_nDropDownHeight, row.heightKept ? 210 : row.dropHeight);
        EXPECT_EQ(debug.Text().find("is damaged") != std::string::npos, row.widthKept || row.heightKept);
        EXPECT_EQ(Items(loaded), (std::vector<std::string>{"Alpha", "Beta"})) << "the rest of the button loads";
        EXPECT_EQ(loaded.GetCurSel(), 1);
    }
}

TEST_F(KTToolbarComboBoxButtonTest, TheArchiveFollowsTheStoredVersion)
{
    TestApp app;
    CKTWorkspace workspace;
    workspace.SetRegistryBase("ComboTest");
    const CString path = workspace.GetSectionPath();
    CKTToolbarComboBoxButton base(kCommand, -1, kList);
    // The qualified call bypasses the override, so these bytes hold the plain button's fields
    // alone. The combo's own fields are written by hand for each case.
    const Bytes head = toolbartest::Store([&](CArchive& archive) { base.CKTToolbarButton::SerializeButton(archive); });
    const struct Case {
        const char* why;
        int major, minor;
        bool menu, prompt;
    } cases[] = {
        {"below 6.41: no context menu, no prompt", 6, 3, false, false},
        {"6.41 to major 20: the context menu, no prompt", 20, 0, true, false},
        {"major above 20: both", 21, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        {
            // The block ends the registry object before the workspace reads the version written
            // here.
            CKTRegistry registry(FALSE, FALSE);
            ASSERT_TRUE(registry.CreateKey(path + "RUDControlBarVersion"));
            registry.Write("Major", c.major);
            registry.Write("Minor", c.minor);
        }
        const Bytes tail = toolbartest::Store([&](CArchive& archive) {
            archive << int(90) << DWORD(CKTToolbarComboBoxButton::kDefaultStyle) << int(1) << CString("Two") << int(120);
            if (c.menu) archive << DWORD(910);
            archive.WriteCount(2);
            // All texts come first and then all data, not in pairs, so -3 belongs to "One" and 4
            // to "Two". The data are 32-bit values and -3 is sign-extended on loading.
            archive << CString("One") << CString("Two") << LONG(-3) << LONG(4);
            if (c.prompt) archive << CString("Pick") << DWORD(RGB(1, 2, 3));
            archive << int(0x5A5A);
        });
        Bytes bytes = head;
        // The visible flag is the last four bytes of the plain button's fields, so cutting four
        // bytes removes just that field.
        if (c.major == 6 && c.minor < 41) bytes.resize(bytes.size() - 4);  // no visible field either
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        // Static, so that the inner lambda can use them without capturing anything. They keep
        // their values between cases and are therefore set again before each load.
        static CKTToolbarComboBoxButton* read;
        static int marker;
        static BOOL complete;
        CKTToolbarComboBoxButton button;
        read = &button;
        marker = 0;
        complete = FALSE;
        {
            // The spy runs its callback during LoadState, so the button is read while the stored
            // version is in force. Should the callback not run, complete stays FALSE and the case
            // fails.
            workspacespy::LoadStepSpy spy([bytes] {
                complete = toolbartest::Load(bytes, [](CArchive& archive) {
                    read->SerializeButton(archive);
                    archive >> marker;
                });
            });
            workspace.LoadState();
        }
        EXPECT_TRUE(complete);
        EXPECT_EQ(marker, 0x5A5A) << "exactly the fields of the version were read";
        EXPECT_EQ(Items(button), (std::vector<std::string>{"One", "Two"}));
        EXPECT_EQ(button.GetItemData(0), DWORD_PTR(LONG_PTR(-3)));
        EXPECT_EQ(button.GetCurSel(), 1);
        EXPECT_EQ(button.m_uiMenuResID, c.menu ? 910u : 0u);
        EXPECT_STREQ(button.GetPrompt(), c.prompt ? "Pick" : "");
    }
}

// What assistive clients learn of a combo button: drop list or combo box,
// collapsed or expanded, focused, unavailable, and its text as the value.
TEST_F(KTToolbarComboBoxButtonTest, AccessibleRoleStateAndValue)
{
    MakeBars(kList);
    CKTToolbarComboBoxButton& combo = Combo(first);
    combo.SelectItem(1, FALSE);
    frame->SetFocus();
    CKTAccessibilityData data;
    ASSERT_TRUE(combo.FillAccData(&first, data));
    EXPECT_EQ(data.m_nAccRole, 47) << "a drop list";
    EXPECT_EQ(data.m_bAccState, 0x100000 | 0x400) << "focusable, collapsed";
    EXPECT_EQ(std::string(data.m_strAccValue), "Beta");
    EXPECT_EQ(std::string(data.m_strAccDefAction), "Open");
    EXPECT_EQ(std::string(data.m_strAccName), "ComboBox") << "no name of its own, no description";
    combo.GetComboBox()->ShowDropDown(TRUE);
    // The same data object is used again, so the state must be replaced and not added to: 0x100400
    // becomes 0x100204, without the collapsed bit.
    combo.FillAccData(&first, data);
    EXPECT_EQ(data.m_bAccState, 0x100000 | 0x200 | 0x4) << "expanded; a dropped list has the focus";
    combo.GetComboBox()->ShowDropDown(FALSE);
    combo.SetStyle(combo.GetStyle() | CKTToolbarButton::kDisabled);
    combo.FillAccData(&first, data);
    EXPECT_EQ(data.m_bAccState, 0x1) << "unavailable";
    combo.m_bHiddenByLayout = TRUE;
    combo.FillAccData(&first, data);
    // The button is still disabled at this point, so the hidden state takes precedence and the
    // unavailable bit is not reported beside it.
    EXPECT_EQ(data.m_bAccState, 0x8000) << "no room: invisible";
    combo.m_bHiddenByLayout = FALSE;

    CKTToolbarComboBoxButton editable(kCommand, -1, kEditable, 120);
    editable.FillAccData(nullptr, data);
    EXPECT_EQ(data.m_nAccRole, 46) << "a combo box";
}

// In a customisation list the row ends in a small closed combo; a menu row
// that stands for the button shows the command's short text.
TEST_F(KTToolbarComboBoxButtonTest, ListRowAndMenuExport)
{
    marlevo::testkit::PixelCanvas canvas(200, -24, 0xFFFFFFFFu);
    CDC dc;
    dc.Attach(canvas.dc());
    CKTToolbarComboBoxButton combo(kCommand, -1, kList, 120);
    combo.m_strText = "Go";
    combo.m_bText = TRUE;
    EXPECT_EQ(combo.PaintInList(&dc, CRect(0, 0, 200, 24), FALSE), 200) << "the whole row";
    dc.Detach();
    const DWORD hilite = marlevo::testkit::PixelOf(KTGetGlobalData().clrBarHilite) & 0xFFFFFF;
    const DWORD shadow = marlevo::testkit::PixelOf(KTGetGlobalData().clrBarShadow) & 0xFFFFFF;
    // In a row 24 pixels high, y 1 lies on the box's top edge and y 12 at half height, inside the
    // field.
    EXPECT_EQ(canvas.rgb(190, 1), shadow) << "the box's frame";
    EXPECT_EQ(canvas.rgb(150, 12), hilite) << "the box's field";

    constexpr UINT kMoveUp = 32911;  // "Move Input Up\nInput Up"
    CKTToolbarComboBoxButton exported(kMoveUp, -1, kList, 120);
    // The old text makes the change visible: the export must replace it with the part of the
    // command string after the line break.
    CKTToolbarMenuButton row(kMoveUp, nullptr, -1, "Old");
    EXPECT_TRUE(exported.ExportToMenuButton(row));
    EXPECT_EQ(std::string(row.m_strText), "Input Up");
    CKTToolbarComboBoxButton unnamed(0x8301, -1, kList, 120);
    // A failed export leaves the row as it was, so the text from the export before is still there.
    EXPECT_FALSE(unnamed.ExportToMenuButton(row)) << "no string for the command";
    EXPECT_EQ(std::string(row.m_strText), "Input Up");
}

// A change of DPI makes the windows again in place; items, selection and
// text stay. A button without a parent window has nothing to make.
TEST_F(KTToolbarComboBoxButtonTest, ADpiChangeMakesTheWindowsAgain)
{
    MakeBars(kEditable);
    CKTToolbarComboBoxButton& combo = Combo(first);
    // Selects the last item, because "Alpha" is the text a freshly filled button has anyway and
    // would not prove that the selection survived.
    combo.SelectItem(2, FALSE);
    // The raw handles are kept because the window objects are made again; afterwards IsWindow can
    // tell that the old windows are gone.
    const HWND oldCombo = combo.GetComboBox()->GetSafeHwnd();
    const HWND oldEdit = combo.GetEditCtrl()->GetSafeHwnd();
    EXPECT_TRUE(combo.OnDpiChanged(96, 144));
    ASSERT_NE(combo.GetComboBox(), nullptr);
    ASSERT_NE(combo.GetEditCtrl(), nullptr);
    EXPECT_FALSE(::IsWindow(oldCombo));
    EXPECT_FALSE(::IsWindow(oldEdit));
    EXPECT_EQ(combo.GetComboBox()->GetParent(), &first);
    EXPECT_EQ(combo.GetComboBox()->GetCount(), 3);
    EXPECT_EQ(combo.GetComboBox()->GetCurSel(), 2);
    EXPECT_EQ(Items(combo), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    CString shown;
    // Read from the new edit window, which shows that the text was put into it and not merely kept
    // by the button.
    combo.GetEditCtrl()->GetWindowText(shown);
    EXPECT_EQ(std::string(shown), "Gamma");
    CKTToolbarComboBoxButton windowless(kCommand, -1, kList, 120);
    EXPECT_FALSE(windowless.OnDpiChanged(96, 144));
}

namespace {

// The tools of a tooltip control: id, flags and text of each.
struct ToolEntry {
    UINT_PTR id;
    UINT flags;
    std::string text;
};

std::vector<ToolEntry> ToolsOf(CToolTipCtrl& tooltip)
{
    std::vector<ToolEntry> tools;
    const int count = int(tooltip.SendMessage(TTM_GETTOOLCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // A fresh, zeroed structure for each tool. The size must be filled in, since the control
        // uses it to tell which layout it was given.
        TOOLINFOA tool{};
        tool.cbSize = sizeof tool;
        // A tool that cannot be enumerated is skipped, so the list may be shorter than the count.
        if (tooltip.SendMessage(TTM_ENUMTOOLSA, WPARAM(i), reinterpret_cast<LPARAM>(&tool)) == 0) continue;
        char text[256] = {};
        // The buffer is attached after the enumeration, which filled in the window and id that
        // TTM_GETTEXT uses to find the tool. The buffer's size goes along in wParam.
        tool.lpszText = text;
        tooltip.SendMessage(TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
        tools.push_back({tool.uId, tool.uFlags, text});
    }
    return tools;
}

}  // namespace

// In the flat look an editable combo's edit is a tool of its own with the
// command's short text; a list combo's field is the bar's tool for its index.
TEST_F(KTToolbarComboBoxButtonTest, TooltipsOfTheEditAndOfTheListField)
{
    constexpr UINT kMoveUp = 32911;  // "Move Input Up\nInput Up"
    // Built by hand and not by MakeBars, because this test needs both kinds of combo on one bar
    // under a command that has a string.
    frame = new CommandFrame;
    ASSERT_TRUE(frame->Create(nullptr, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 300)));
    ASSERT_TRUE(first.CreateToolBar(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 101));
    first.InsertButtonObject(new CKTToolbarComboBoxButton(kMoveUp, -1, kEditable, 100));
    first.InsertButtonObject(new CKTToolbarComboBoxButton(kMoveUp, -1, kList, 100));
    first.MoveWindow(0, 0, 300, 30);
    first.RecalcLayout();
    first.RebuildTooltips(TRUE);
    ASSERT_NE(first.GetToolTip(), nullptr);
    const std::vector<ToolEntry> tools = ToolsOf(*first.GetToolTip());
    const HWND edit = Combo(first).GetEditCtrl()->GetSafeHwnd();
    ASSERT_EQ(tools.size(), 2u);
    EXPECT_EQ(tools[0].id, reinterpret_cast<UINT_PTR>(edit));
    EXPECT_NE(tools[0].flags & TTF_IDISHWND, 0u);
    EXPECT_EQ(tools[0].text, "Input Up");
    // The bar numbers its tools from 1, so the button at index 1 has the id 2.
    EXPECT_EQ(tools[1].id, UINT_PTR(2)) << "the bar's tool for index 1";
    EXPECT_EQ(tools[1].text, "Input Up");
    EXPECT_EQ(first.GetToolTipCount(), 2);
    CKTToolBar::SetShowTooltips(FALSE);
    first.RebuildTooltips(TRUE);
    EXPECT_EQ(ToolsOf(*first.GetToolTip()).size(), 2u) << "tooltips off: the bar's own callback tools stay";
    // With tooltips off the edit's own tool is gone and index 0 is served by the bar's tool with
    // id 1, so the count stays at 2 while the tools differ.
    EXPECT_EQ(ToolsOf(*first.GetToolTip())[0].id, UINT_PTR(1));
    // The switch belongs to the class and not to one bar, so it has to be turned on again for the
    // tests that follow.
    CKTToolBar::SetShowTooltips(TRUE);
}

}  // namespace kt_toolbar_combo_box_button_test
