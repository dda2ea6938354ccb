// The swap of a themed dialog's standard children: which object each child
// gets (by window class and style, through the factory table or a class the
// application registered), who hears the look, the excluded ids and
// classes, and that destroying the dialog hands every window back.
#include <gtest/gtest.h>

#include <afx.h>

#include "platform/afxdlg/DataExchange.h"
#include "platform/controls/CommCtrl.h"
#include "platform/testkit/MessageSpy.h"
#include "tests/toolkit/dialogs/dialog/DialogTestKit.h"
#include "toolkit/controls/KTEdit.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/dialogs/KTTooltipManager.h"
#include "toolkit/frames/workspace/KTWnd.h"

using namespace dlgtest;

namespace {

// Makes dialogs from templates with many kinds of children and looks at what starting them does to
// each child. A test sets up the exclusions, factories or registered classes first and then makes
// the dialog, which runs data exchange and the swap. It reads the result in two ways: the class of
// the object attached to a child's window, and the number of look messages that window got. The
// spies are created just before the step under test, so their counts belong to that step. The
// factory table and the registered classes are shared beyond a single dialog, so a test that
// changes them puts them back.
enum : UINT {
    kStatic = 101, kPush, kGroup, kEdit, kCombo, kScroll, kProgress, kSlider, kSpin, kAddress,
    kLowerButton, kListBox, kExcludedId, kPlain, kAttached,
};

constexpr const char* kPlainClass = "DlgTestPlainControl";

// Registers a window class that matches none of the toolkit's kinds and has just the default
// procedure. It runs before each test and does not look at the result, as registering a name twice
// is refused.
void RegisterPlainClass()
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.lpszClassName = kPlainClass;
    ::RegisterClassA(&wc);
}

// One child for each kind plus the special cases: a class name in lower case, a list box, an id
// meant for exclusion, a class of no kind and a button for data exchange. The wrapper counts in
// the tests are worked out from this list, so a new entry here changes them.
std::vector<Child> EveryKind()
{
    return {
        {"Static", kStatic, SS_LEFT},
        {"Button", kPush, BS_PUSHBUTTON},
        {"Button", kGroup, BS_GROUPBOX},
        {"Edit", kEdit, ES_AUTOHSCROLL | WS_BORDER},
        {"ComboBox", kCombo, CBS_DROPDOWNLIST},
        {"ScrollBar", kScroll, SBS_HORZ},
        {"msctls_progress32", kProgress, 0},
        {"msctls_trackbar32", kSlider, 0},
        {"msctls_updown32", kSpin, 0},
        {"SysIPAddress32", kAddress, 0},
        {"button", kLowerButton, BS_PUSHBUTTON},
        {"ListBox", kListBox, 0},
        {"Button", kExcludedId, BS_PUSHBUTTON},
        {kPlainClass, kPlain, 0},
        {"Button", kAttached, BS_AUTOCHECKBOX},
    };
}

// A themed dialog with a button attached by data exchange, as the
// application's recorder dialogs have.
class AttachingDialog : public TemplateDialog {
public:
    using TemplateDialog::TemplateDialog;
    CKTButton attached;

protected:
    // Attaches the member to the child's window during data exchange. The swap then finds an
    // object already there and leaves it in place.
    void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, kAttached, attached); }
};

class SwapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The progress bar, trackbar, up-down and address classes must be registered before a
        // template that names them is made.
        InitCommonControls();
        RegisterPlainClass();
    }

    marlevo::testkit::HeadlessDesktop desktop{800, 600};
    KindStandIns standIns;
};

TEST_F(SwapTest, EachChildGetsTheObjectOfItsKindAndHearsTheLookUnlessExcluded)
{
    AttachingDialog dialog(MakeTemplate(EveryKind()));
    CList<UINT, UINT> excluded;
    excluded.AddTail(kExcludedId);
    dialog.Impl().ExcludeClass("ListBox");
    dialog.EnableThemedLook(TRUE, FALSE, &excluded);
    // Created before the dialog is made, because the children are told the look while it starts.
    SentMessages sent({VIVI_ONSETCONTROLVMMODE});
    ASSERT_TRUE(dialog.Make());

    struct Row {
        UINT id;
        const char* object;  // "" for none
        bool hearsLook;
        const char* why;
    } const rows[] = {
        {kStatic, "KindStandIn8", true, "Static"},
        {kPush, "CKTButton", true, "a push button: the table's default, the themed button"},
        {kGroup, "KindStandIn1", true, "a group box is kind 1"},
        {kEdit, "KindStandIn4", true, "Edit"},
        {kCombo, "KindStandIn5", true, "ComboBox"},
        {kScroll, "KindStandIn6", true, "ScrollBar"},
        {kProgress, "KindStandIn2", true, "progress bar"},
        {kSlider, "KindStandIn3", true, "trackbar"},
        {kSpin, "KindStandIn7", true, "up-down"},
        {kAddress, "KindStandIn9", true, "IP address"},
        {kLowerButton, "CKTButton", true, "\"button\" names the registered class, whose own name is compared"},
        {kListBox, "", false, "an excluded class is skipped entirely"},
        {kExcludedId, "", false, "an excluded id is skipped entirely"},
        {kPlain, "", true, "a class of no kind keeps its procedure but hears the look"},
        {kAttached, "CKTButton", true, "attached by data exchange: kept, not swapped, told the look"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        const HWND child = dialog.Item(row.id);
        // A child whose window class was unknown would be missing here, and the checks below would
        // have nothing to look at.
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(ObjectClassOf(child), row.object);
        EXPECT_EQ(sent.Count(child, VIVI_ONSETCONTROLVMMODE), row.hearsLook ? 1 : 0);
    }
    // The permanent map has to lead to the dialog's own member, which proves that no second object
    // took over the window.
    EXPECT_EQ(CWnd::FromHandlePermanent(dialog.Item(kAttached)), &dialog.attached);
    EXPECT_TRUE(dialog.attached.m_bVisualManagerStyle) << "the attached button takes the look";
    // Fifteen children less the list box, the excluded id, the plain control and the attached
    // button leave 11 swapped ones.
    EXPECT_EQ(dialog.Impl().m_arWrappers.GetSize(), 11);
    EXPECT_EQ(KindStandIns::Alive(), 9);
}

// Edits attached by data exchange, as a dialog holds its themed edits.
class EditsDialog : public TemplateDialog {
public:
    using TemplateDialog::TemplateDialog;
    CKTEdit first, second;

protected:
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Control(dx, kEdit, first);
        // The id kStatic is merely a free number here; the template gives it to a second edit.
        DDX_Control(dx, kStatic, second);
    }
};

TEST_F(SwapTest, EditsTakeTheAlignmentSetBeforeTheWindowExistsAndAfter)
{
    EditsDialog dialog(MakeTemplate({{"Edit", kEdit, ES_AUTOHSCROLL | WS_BORDER, {5, 5, 90, 14}, ""},
                                     {"Edit", kStatic, ES_AUTOHSCROLL | WS_BORDER, {5, 25, 90, 14}, ""}}));
    dialog.Impl().SetEditsVerticalAlignment(CKTEdit::kAlignCentre);
    dialog.Impl().SetEditsBrowseImageRecolor(TRUE);
    // There are no edits to set yet, so the wish is stored in the implementation and carried out
    // when the dialog starts.
    EXPECT_EQ(dialog.Impl().m_nPendingEditAlignment, CKTEdit::kAlignCentre) << "kept until the dialog starts";
    ASSERT_TRUE(dialog.Make());
    EXPECT_EQ(dialog.first.GetVerticalAlignment(), CKTEdit::kAlignCentre);
    EXPECT_EQ(dialog.second.GetVerticalAlignment(), CKTEdit::kAlignCentre);
    // The value -1 means that nothing is waiting. Both wishes are cleared once applied, so they
    // are not applied a second time.
    EXPECT_EQ(dialog.Impl().m_nPendingEditAlignment, -1);
    EXPECT_EQ(dialog.Impl().m_nPendingEditRecolor, -1);
    dialog.Impl().SetEditsVerticalAlignment(CKTEdit::kAlignTop);
    EXPECT_EQ(dialog.first.GetVerticalAlignment(), CKTEdit::kAlignTop) << "at once while the window exists";
    EXPECT_EQ(dialog.second.GetVerticalAlignment(), CKTEdit::kAlignTop);
}

TEST_F(SwapTest, ASecondCallKeepsTheFirstExcludedListAndSwapsNothingTwice)
{
    TemplateDialog dialog(MakeTemplate(EveryKind()));
    CList<UINT, UINT> first;
    first.AddTail(kExcludedId);
    dialog.EnableThemedLook(TRUE, FALSE, &first);
    ASSERT_TRUE(dialog.Make());
    // Noted after the first swap, so the later comparison shows that the second call neither adds
    // nor removes an object.
    const INT_PTR swapped = dialog.Impl().m_arWrappers.GetSize();

    CList<UINT, UINT> second;
    second.AddTail(kPush);
    // Created after the dialog is made, so only messages of the second call are counted.
    SentMessages sent({VIVI_ONSETCONTROLVMMODE});
    // The second list holds for this call alone and is not merged into the kept one. So kPush is
    // passed over now, yet the kept list still has just the one id from the first call.
    dialog.EnableThemedLook(FALSE, FALSE, &second);
    EXPECT_EQ(dialog.Impl().m_lstExcludedIds.GetCount(), 1);
    EXPECT_NE(dialog.Impl().m_lstExcludedIds.Find(kExcludedId), nullptr);
    EXPECT_EQ(sent.Count(dialog.Item(kPush), VIVI_ONSETCONTROLVMMODE), 0) << "excluded for this call";
    EXPECT_EQ(sent.Count(dialog.Item(kExcludedId), VIVI_ONSETCONTROLVMMODE), 0) << "the kept list";
    ASSERT_EQ(sent.Count(dialog.Item(kStatic), VIVI_ONSETCONTROLVMMODE), 1);
    // The message's wParam carries the new state of the look, here off.
    EXPECT_EQ(sent.Records().front().wParam, WPARAM(FALSE)) << "the look goes off";
    EXPECT_EQ(dialog.Impl().m_arWrappers.GetSize(), swapped) << "turning off keeps the objects attached";
    EXPECT_EQ(ObjectClassOf(dialog.Item(kStatic)), "KindStandIn8");
}

TEST_F(SwapTest, ARegisteredClassReplacesTheDefaultAndAnEmptyEntryLeavesTheChild)
{
    // The order of choice for a button: a registered class comes first, then the entry in the
    // factory table. A registered class that is no window class does not fall back to the table,
    // so that child ends up with no object.
    struct Case {
        CRuntimeClass* registered;
        bool emptyEntry;
        const char* object;
        const char* why;
    } const cases[] = {
        {KindStandIns::ClassOf(0), false, "KindStandIn0", "the application's class for buttons"},
        {nullptr, true, "", "no class and an empty table entry: no object"},
        {RUNTIME_CLASS(CObject), false, "", "a class that is no window makes nothing"},
        {nullptr, false, "CKTButton", "the table's default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Set before the dialog is made, since the swap reads the registered class and the table
        // while the dialog starts.
        KTDialogControlClasses()[KT_CONTROL_BUTTON] = c.registered;
        // Setting an entry returns the one it replaces. The other branch only reads the entry, so
        // restoring it below works the same way for both.
        const KTControlFactory previous =
            c.emptyEntry ? KTSetControlFactory(KT_CONTROL_BUTTON, nullptr) : KTGetControlFactory(KT_CONTROL_BUTTON);
        TemplateDialog dialog(MakeTemplate({{"Button", kPush, BS_PUSHBUTTON}}));
        dialog.EnableThemedLook(TRUE, FALSE);
        SentMessages sent({VIVI_ONSETCONTROLVMMODE});
        ASSERT_TRUE(dialog.Make());
        EXPECT_EQ(ObjectClassOf(dialog.Item(kPush)), c.object);
        // The child hears the look even where no object was made for it, so the message does not
        // depend on the swap.
        EXPECT_EQ(sent.Count(dialog.Item(kPush), VIVI_ONSETCONTROLVMMODE), 1);
        KTSetControlFactory(KT_CONTROL_BUTTON, previous);
        KTDialogControlClasses()[KT_CONTROL_BUTTON] = nullptr;
    }
}

TEST_F(SwapTest, TheKindOfAWindowClass)
{
    // Names are compared exactly: "BUTTON" and "Edit " with a trailing space have no kind. For
    // buttons the style decides as well, and a group box is still recognised when other bits such
    // as WS_TABSTOP are set.
    struct Case {
        const char* className;
        DWORD style;
        int kind;
    } const cases[] = {
        {"Static", 0, KT_CONTROL_STATIC},           {"Button", BS_DEFPUSHBUTTON, KT_CONTROL_BUTTON},
        {"Button", BS_GROUPBOX, KT_CONTROL_GROUP},  {"Button", BS_GROUPBOX | WS_TABSTOP, KT_CONTROL_GROUP},
        {"Button", BS_AUTORADIOBUTTON, KT_CONTROL_BUTTON}, {"Edit", 0, KT_CONTROL_EDIT},
        {"ComboBox", 0, KT_CONTROL_COMBOBOX},       {"ScrollBar", 0, KT_CONTROL_SCROLLBAR},
        {"msctls_progress32", 0, KT_CONTROL_PROGRESS}, {"msctls_trackbar32", 0, KT_CONTROL_SLIDER},
        {"msctls_updown32", 0, KT_CONTROL_SPIN},    {"SysIPAddress32", 0, KT_CONTROL_IPADDRESS},
        {"BUTTON", 0, KT_CONTROL_NONE},             {"Edit ", 0, KT_CONTROL_NONE},
        {"ListBox", 0, KT_CONTROL_NONE},            {nullptr, 0, KT_CONTROL_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className != nullptr ? c.className : "(null)");
        EXPECT_EQ(KTControlKindOf(c.className, c.style), c.kind);
    }
    // Kinds run from 0 to 9. Numbers on either side are refused with a null result by the table
    // functions, and by CreateControlWrapper below, instead of being used as an index.
    EXPECT_EQ(KTSetControlFactory(10, KTGetControlFactory(0)), nullptr) << "no kind 10";
    EXPECT_EQ(KTGetControlFactory(-1), nullptr);
    CWnd owner;
    CKTDlgImpl impl(owner);
    EXPECT_EQ(impl.CreateControlWrapper(10), nullptr);
}

TEST_F(SwapTest, DestroyingAThemedDialogHandsEveryWindowBackAndDeletesTheTooltips)
{
    // Declared before the dialog so that it is destroyed after it: the button's tooltip is given
    // back to the manager while the dialog goes down.
    CKTTooltipManager manager;
    // Held by pointer so that the test can destroy the window first, look at what is left, and
    // delete the object itself afterwards.
    auto dialog = std::make_unique<TemplateDialog>(MakeTemplate(EveryKind()));
    dialog->EnableThemedLook(TRUE, FALSE);
    ASSERT_TRUE(dialog->Make());
    // The button is the themed one made by the swap, not a member of the dialog, so the permanent
    // map is the way to reach it.
    auto* push = dynamic_cast<CKTButton*>(CWnd::FromHandlePermanent(dialog->Item(kPush)));
    ASSERT_NE(push, nullptr);
    push->SetTooltipText("Push");
    ASSERT_NE(push->GetToolTipCtrl(), nullptr);
    // The handle is copied now, because the button object is deleted along with its window and
    // cannot be asked later.
    const HWND tooltip = push->GetToolTipCtrl()->GetSafeHwnd();
    ASSERT_TRUE(::IsWindow(tooltip));
    std::vector<HWND> children;
    // The handles are collected while the dialog still stands; after DestroyWindow there is no
    // child list left to walk.
    for (HWND child = ::GetWindow(dialog->GetSafeHwnd(), GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);

    // Every message the children get from here on meets the window's own
    // procedure or a living object (the sanitiser would see any other).
    SentMessages sent({WM_DESTROY, WM_NCDESTROY, VIVI_ONSETCONTROLVMMODE});
    dialog->DestroyWindow();
    EXPECT_EQ(KindStandIns::Alive(), 0) << "every wrapper deleted";
    // The list is emptied as well, so the dialog object keeps no pointers to deleted wrappers when
    // it is deleted in its turn.
    EXPECT_EQ(dialog->Impl().m_arWrappers.GetSize(), 0);
    EXPECT_FALSE(::IsWindow(tooltip)) << "the button's tooltip went through the manager";
    for (HWND child : children) {
        EXPECT_FALSE(::IsWindow(child));
        // Exactly one, so that detaching the object neither swallows the message nor delivers it a
        // second time.
        EXPECT_EQ(sent.Count(child, WM_DESTROY), 1);
        EXPECT_EQ(CWnd::FromHandlePermanent(child), nullptr);
    }
    // Deletes the dialog object after its window and wrappers are gone, inside the test, so that a
    // second release of either would happen here.
    dialog.reset();
}

}  // namespace
