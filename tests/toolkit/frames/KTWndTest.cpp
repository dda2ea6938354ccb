// The toolkit window base: right-to-left notice, WM_GETOBJECT, the two
// registered switches, the stored font, control substitution, the owner's
// visual style, and the accessibility answers of the window.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>
#include <vector>

#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/com/Variant.h"
#include "platform/dialog/TemplateWriter.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/controls/KTCalculator.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/dialogs/dialog/KTDialog.h"
#include "toolkit/dialogs/sheet/KTPropertyPage.h"
#include "toolkit/docking/KTDialogBar.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/toolbars/KTColorBar.h"
#include "tests/toolkit/AccessibleVariants.h"

namespace {

using accessibletest::Child;
using accessibletest::Text;

// Element 1 is "Play", element 2 has no name; hit tests find element 1 in
// the left half of the window.
class ElementWnd : public CKTWnd {
public:
    int rtlCalls = 0;
    bool lastRtl = false;
    int defaultGetObjects = 0;

    // Each id is either an element number or, in a hit test, a packed point. Ids 0 and 2 write
    // nothing, so the S_FALSE expected for the name of element 2, asked right after element 1,
    // also shows that "Play" does not linger in m_AccData between calls.
    BOOL FillAccessibleData(LPARAM id) override
    {
        if (id == 1) {
            m_AccData.m_strAccName = "Play";
            m_AccData.m_strAccValue = "on";
            m_AccData.m_strDescription = "Starts";
            m_AccData.m_nAccRole = ROLE_SYSTEM_PUSHBUTTON;
            m_AccData.m_bAccState = 0x10;
            m_AccData.m_strAccHelp = "help";
            m_AccData.m_strAccKeys = "Ctrl+P";
            m_AccData.m_strAccDefAction = "Press";
            // Given as edges, while accLocation answers left, top, width and height: 25 - 5 and 36
            // - 6 make the 20 by 30 that LocationAndHitTests expects.
            m_AccData.m_rectAccLocation = CRect(5, 6, 25, 36);
        } else if (id > 2) {
            // The low word holds x, and the cast to short keeps a negative x negative. In
            // LocationAndHitTests x 30 falls below 50 and x 80 does not.
            const int x = static_cast<short>(LOWORD(id));
            m_AccData.m_bAccFound = x < 50 ? 1 : 0;
        }
        return TRUE;
    }
    void OnRTLChanged(bool rtl) override
    {
        ++rtlCalls;
        lastRtl = rtl;
    }
    // Without a parent the window is a popup and the rectangle is in screen coordinates; with one
    // it is a child placed in the parent's client area. The title and the 100 by 40 size are what
    // the accessibility tests expect for child 0, so change them together.
    BOOL Make(CWnd* parent = nullptr)
    {
        const DWORD style = parent != nullptr ? WS_CHILD | WS_VISIBLE : WS_POPUP | WS_VISIBLE;
        return CreateEx(0, AfxRegisterWndClass(0), "Transport", style, CRect(10, 20, 110, 60), parent, 7);
    }
};

// The desktop is declared before the window, so it is built first and outlives it.
class KTWndTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(window.Make()); }
    // The window is destroyed here, while the derived object is still whole. The accessibility
    // switch is global and would otherwise stay on for later tests, as
    // GetObjectIsAnsweredOnlyWithAccessibilitySupportOn leaves it TRUE.
    void TearDown() override
    {
        window.DestroyWindow();
        globalData.bAccessibility = FALSE;
    }
    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    ElementWnd window;
};

// Each step changes a single extended style bit, so the count runs 0, 1, 1, 2. Taking
// WS_EX_TOOLWINDOW away while the right-to-left bit is set must stay silent, which a handler
// looking at the new style alone, without the old one, would get wrong.
TEST_F(KTWndTest, OnlyTheRightToLeftBitIsReported)
{
    window.ModifyStyleEx(0, WS_EX_TOOLWINDOW);
    EXPECT_EQ(window.rtlCalls, 0);
    window.ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    EXPECT_EQ(window.rtlCalls, 1);
    EXPECT_TRUE(window.lastRtl);
    window.ModifyStyleEx(WS_EX_TOOLWINDOW, 0);
    EXPECT_EQ(window.rtlCalls, 1);
    window.ModifyStyleEx(WS_EX_LAYOUTRTL, 0);
    EXPECT_EQ(window.rtlCalls, 2);
    EXPECT_FALSE(window.lastRtl);
}

TEST_F(KTWndTest, GetObjectIsAnsweredOnlyWithAccessibilitySupportOn)
{
    globalData.bAccessibility = FALSE;
    EXPECT_EQ(window.SendMessage(WM_GETOBJECT, 0, OBJID_CLIENT), 0) << "default handling";
    globalData.bAccessibility = TRUE;
    // WM_GETOBJECT does not return a pointer but a cookie, which ObjectFromLresult turns into an
    // interface with a reference of its own; that reference is released at the end.
    const LRESULT cookie = window.SendMessage(WM_GETOBJECT, 0, OBJID_CLIENT);
    ASSERT_NE(cookie, 0);
    IAccessible* object = nullptr;
    ASSERT_EQ(ObjectFromLresult(cookie, IID_IAccessible, 0, reinterpret_cast<void**>(&object)), S_OK);
    VARIANT role{};
    // Child 0 is the window itself, so the toolbar role comes from the window and not from
    // FillAccessibleData, which knows only a push button.
    EXPECT_EQ(object->get_accRole(Child(0), &role), S_OK);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_TOOLBAR);
    object->Release();
}

// Both switches start from TRUE messages, and only the first is turned off again, so a handler
// that ignores its WPARAM fails.
TEST_F(KTWndTest, TheSwitchesAndTheFontAreStored)
{
    EXPECT_EQ(window.SendMessage(VIVI_ONSETCONTROLVMMODE, TRUE), 0);
    EXPECT_EQ(window.SendMessage(VIVI_ONSETCONTROLAERO, TRUE), 0);
    EXPECT_TRUE(window.IsVisualManagerStyle());
    EXPECT_TRUE(window.IsOnGlass());
    window.SendMessage(VIVI_ONSETCONTROLVMMODE, FALSE);
    EXPECT_FALSE(window.IsVisualManagerStyle());
    EXPECT_NE(VIVI_ONSETCONTROLVMMODE, VIVI_ONSETCONTROLAERO);
    // Registered message numbers are given out at run time, and the same name yields the same
    // number within a session. Registering the name again therefore proves which string the
    // constant was made from.
    EXPECT_EQ(VIVI_ONSETCONTROLAERO, RegisterWindowMessageA("VIVI_ONSETCONTROLAERO"));

    // A stock font belongs to the system, so it needs no DeleteObject, and the window has to hand
    // back the very same handle.
    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    window.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    EXPECT_EQ(reinterpret_cast<HFONT>(window.SendMessage(WM_GETFONT)), font);
    EXPECT_EQ(window.SendMessage(0x02CC), 0) << "press and hold stays on";
}

// Popup controls made in a dialog, a property page or a dialog bar take
// their owner's visual-manager mode, on or off; a plain window's changes
// nothing. Each control starts with the opposite of what it should take.
TEST_F(KTWndTest, PopupControlsTakeTheirOwnersVisualStyle)
{
    // The default mode is a static shared by the toolkit's windows, and the loop overwrites it, so
    // it is put back at the end.
    const BOOL savedDefault = CKTWnd::s_defaultVisualManagerMode;
    marlevo::dialog::TemplateWriter writer(WS_POPUP | WS_CAPTION, 0, RECT{0, 0, 200, 120}, "Owner", 8, "MS Shell Dlg");
    for (const BOOL themed : {TRUE, FALSE}) {
        SCOPED_TRACE(themed ? "themed owner" : "plain owner");
        // New controls start from this default. In the first pass the owner is themed and the
        // default is FALSE, so a calculator that reports TRUE can only have taken it from the
        // dialog.
        CKTWnd::s_defaultVisualManagerMode = !themed;
        CKTDialog dialog;
        // The look is set before the controls are made, because they are expected to have it as
        // soon as their creation returns.
        dialog.EnableThemedLook(themed, FALSE);
        ASSERT_TRUE(dialog.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(writer.Bytes().data()), nullptr));
        CKTCalculator calculator;
        ASSERT_TRUE(calculator.Create(&dialog, CRect(4, 4, 160, 120), 1001));
        EXPECT_EQ(calculator.IsVisualManagerStyle(), themed) << "calculator in a dialog";
        CKTColorBar colours;
        ASSERT_TRUE(colours.CreateControl(&dialog, CRect(4, 130, 160, 200), 1002, -1, nullptr));
        EXPECT_EQ(colours.IsVisualManagerStyle(), themed) << "colour bar in a dialog";

        // The page and the bar are never given a window here: the owner's mode is read from the
        // C++ object, so TakeOwnerVisualStyle is called directly rather than through a control's
        // creation.
        CKTPropertyPage page;
        page.EnableThemedLook(themed);
        CKTDialogBar bar;
        bar.EnableVisualManagerStyle(themed);
        // The casts give the two unrelated classes one element type, which the braced list needs.
        for (CWnd* owner : {static_cast<CWnd*>(&page), static_cast<CWnd*>(&bar)}) {
            ElementWnd control;
            control.SetVisualManagerStyle(!themed);
            TakeOwnerVisualStyle(&control, owner);
            EXPECT_EQ(control.IsVisualManagerStyle(), themed) << (owner == &page ? "property page" : "dialog bar");
        }
        // The two controls go before the dialog that is their parent, while their C++ objects
        // still exist.
        calculator.DestroyWindow();
        colours.DestroyWindow();
        dialog.DestroyWindow();
    }
    ElementWnd control;
    control.SetVisualManagerStyle(TRUE);
    TakeOwnerVisualStyle(&control, &window);
    EXPECT_TRUE(control.IsVisualManagerStyle()) << "a plain owner changes nothing";
    CKTWnd::s_defaultVisualManagerMode = savedDefault;
}

// The factory that SubstituteDlgControl calls for the new control. The window is a member, so the
// returned pointer is good only as long as the creator lives, and the test destroys the window
// itself.
class ButtonCreator : public CKTControlCreator {
public:
    CWnd* Create(CWnd* parent, UINT id, DWORD style, const CRect& rect, LPVOID) override
    {
        // Fails before anything is created, so a refused substitution leaves no stray window
        // behind.
        if (fail) return nullptr;
        // WS_CHILD is added here because the caller may pass a style of 0, as the second
        // substitution does.
        made.CreateEx(0, AfxRegisterWndClass(0), "new", style | WS_CHILD, rect, parent, id);
        return &made;
    }
    bool fail = false;
    CWnd made;
};

// Three outcomes are covered: the old control kept but hidden, the old control destroyed, and a
// substitution that fails. The second sibling, "after", is there so that the place in the window
// order means something: appending the new control at the end would put it behind "after" instead
// of right behind "old".
TEST_F(KTWndTest, ASubstitutedControlTakesThePlaceOfTheOldOne)
{
    CWnd old, after;
    ASSERT_TRUE(old.CreateEx(0, AfxRegisterWndClass(0), "old", WS_CHILD | WS_VISIBLE, CRect(4, 5, 54, 25), &window, 100));
    ASSERT_TRUE(
        after.CreateEx(0, AfxRegisterWndClass(0), "after", WS_CHILD | WS_VISIBLE, CRect(0, 30, 10, 40), &window, 101));
    ButtonCreator creator;
    CWnd* made = SubstituteDlgControl(&window, 100, 200, WS_TABSTOP | WS_VISIBLE, FALSE, nullptr, creator);
    ASSERT_EQ(made, &creator.made);
    CRect rect;
    made->GetWindowRect(&rect);
    // GetWindowRect answers in screen coordinates, while the old control was placed in client
    // ones.
    window.ScreenToClient(&rect);
    EXPECT_EQ(rect, CRect(4, 5, 54, 25));
    EXPECT_EQ(::GetWindow(old.m_hWnd, GW_HWNDNEXT), made->m_hWnd) << "right after the old one";
    // The fifth argument was FALSE, so the old control still exists. It must be neither visible
    // nor enabled, or it would compete with its replacement for the same spot.
    EXPECT_FALSE(old.IsWindowVisible());
    EXPECT_FALSE(old.IsWindowEnabled());
    EXPECT_EQ(made->GetDlgCtrlID(), 200);

    ButtonCreator destroying;
    // A new id of 0 means the old one is kept, here 101, and TRUE asks for the old control to be
    // destroyed.
    ASSERT_NE(SubstituteDlgControl(&window, 101, 0, 0, TRUE, nullptr, destroying), nullptr);
    // IsWindow is false for a destroyed handle as well as for a null one, so it does not matter
    // whether the CWnd has let go of its handle.
    EXPECT_FALSE(::IsWindow(after.m_hWnd));
    EXPECT_EQ(destroying.made.GetDlgCtrlID(), 101);

    ButtonCreator failing;
    failing.fail = true;
    // Three ways to fail: no parent, no control with the id 999, and a creator that returns null.
    // Only the last one gets as far as an existing control, the one with id 200 made above, which
    // has to stay visible.
    EXPECT_EQ(SubstituteDlgControl(nullptr, 100, 0, 0, FALSE, nullptr, failing), nullptr);
    EXPECT_EQ(SubstituteDlgControl(&window, 999, 0, 0, FALSE, nullptr, failing), nullptr);
    EXPECT_EQ(SubstituteDlgControl(&window, 200, 0, 0, FALSE, nullptr, failing), nullptr);
    EXPECT_TRUE(made->IsWindowVisible()) << "a failed substitution leaves the old control alone";
    creator.made.DestroyWindow();
    destroying.made.DestroyWindow();
    old.DestroyWindow();
}

// ---- Accessibility answers ---------------------------------------------------------------------

struct TextRow {
    const char* op;
    VARIANT child;
    HRESULT result;
    const char* text;
};

// The table tells an empty text from none: the window's shortcut is S_OK with an empty string,
// while its missing value is S_FALSE with a null pointer, shown as "<null>".
TEST_F(KTWndTest, TextAnswersOfTheWindowAndItsElements)
{
    using Getter = HRESULT (CKTWnd::*)(VARIANT, BSTR*);
    const struct {
        const char* op;
        Getter get;
        LONG id;
        HRESULT result;
        const char* text;
    } rows[] = {
        {"name", &CKTWnd::get_accName, 0, S_OK, "Transport"},
        {"name", &CKTWnd::get_accName, 1, S_OK, "Play"},
        {"name", &CKTWnd::get_accName, 2, S_FALSE, "<null>"},
        {"value", &CKTWnd::get_accValue, 0, S_FALSE, "<null>"},
        {"value", &CKTWnd::get_accValue, 1, S_OK, "on"},
        {"description", &CKTWnd::get_accDescription, 0, S_OK, "Transport"},
        {"description", &CKTWnd::get_accDescription, 1, S_OK, "Starts"},
        {"help", &CKTWnd::get_accHelp, 0, S_OK, "ControlPane"},
        {"help", &CKTWnd::get_accHelp, 1, S_OK, "help"},
        {"shortcut", &CKTWnd::get_accKeyboardShortcut, 0, S_OK, ""},
        {"shortcut", &CKTWnd::get_accKeyboardShortcut, 1, S_OK, "Ctrl+P"},
        {"default action", &CKTWnd::get_accDefaultAction, 0, S_FALSE, "<null>"},
        {"default action", &CKTWnd::get_accDefaultAction, 1, S_OK, "Press"},
    };
    for (const auto& row : rows) {
        BSTR text = nullptr;
        EXPECT_EQ((window.*row.get)(Child(row.id), &text), row.result) << row.op << " " << row.id;
        EXPECT_EQ(Text(text), row.text) << row.op << " " << row.id;
        // A null out pointer is refused for every row, even for those whose normal answer is
        // S_FALSE, so the pointer check comes before the question of whether there is a text.
        EXPECT_EQ((window.*row.get)(Child(row.id), nullptr), E_INVALIDARG) << row.op;
    }
}

// Child 0 means the window only when the variant is a VT_I4: the same 0 under VT_EMPTY gets the
// push-button role. The role accepts a negative id, while the state refuses it.
TEST_F(KTWndTest, NumberAnswersOfTheWindowAndItsElements)
{
    const struct {
        const char* op;
        VARIANT child;
        HRESULT result;
        LONG value;
    } rows[] = {
        {"role", Child(0), S_OK, ROLE_SYSTEM_TOOLBAR},
        {"role", Child(1), S_OK, ROLE_SYSTEM_PUSHBUTTON},
        {"role", Child(-3), S_OK, ROLE_SYSTEM_PUSHBUTTON},
        {"role", Child(0, VT_EMPTY), S_OK, ROLE_SYSTEM_PUSHBUTTON},
        {"role", Child(5, VT_BSTR), E_INVALIDARG, -1},
        {"state", Child(0), S_OK, 256},
        {"state", Child(1), S_OK, 0x10},
        {"state", Child(-1), E_INVALIDARG, -1},
    };
    for (const auto& row : rows) {
        VARIANT out{};
        // The preset -1 shows that a refused call leaves the value alone, and that a successful
        // one has really written it.
        out.lVal = -1;
        const HRESULT result = std::string(row.op) == "role" ? window.get_accRole(row.child, &out)
                                                             : window.get_accState(row.child, &out);
        EXPECT_EQ(result, row.result) << row.op << " " << row.child.lVal;
        EXPECT_EQ(out.lVal, row.value) << row.op << " " << row.child.lVal;
    }
    long count = -1;
    // The elements are not counted as children, although they answer when asked by number.
    EXPECT_EQ(window.get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(window.accSelect(0, Child(0)), E_FAIL);
    // These five answer S_FALSE, and the null out pointers passed to some of them are not treated
    // as invalid arguments, unlike in the text getters.
    for (HRESULT result : {window.accDoDefaultAction(Child(1)), window.put_accName(Child(1), nullptr),
                           window.put_accValue(Child(1), nullptr), window.accNavigate(0, Child(0), nullptr),
                           window.get_accHelpTopic(nullptr, Child(0), nullptr)})
        EXPECT_EQ(result, S_FALSE);
}

// The element's rectangle is returned as it was filled in, without adding the window's origin of
// 10, 20.
TEST_F(KTWndTest, LocationAndHitTests)
{
    long l = 0, t = 0, w = 0, h = 0;
    EXPECT_EQ(window.accLocation(&l, &t, &w, &h, Child(0)), S_OK);
    EXPECT_EQ((std::vector<long>{l, t, w, h}), (std::vector<long>{10, 20, 100, 40}));
    EXPECT_EQ(window.accLocation(&l, &t, &w, &h, Child(1)), S_OK);
    EXPECT_EQ((std::vector<long>{l, t, w, h}), (std::vector<long>{5, 6, 20, 30}));
    EXPECT_EQ(window.accLocation(nullptr, &t, &w, &h, Child(0)), E_INVALIDARG);

    VARIANT hit{};
    EXPECT_EQ(window.accHitTest(30, 25, &hit), S_OK);
    // A hit is answered with the packed point, not with element number 1: 25 * 65536 + 30 =
    // 1638430.
    EXPECT_EQ(hit.lVal, static_cast<LONG>(MAKELPARAM(30, 25))) << "an element lies there";
    // The variant still holds the first hit, so the 0 expected next must have been written by this
    // call.
    EXPECT_EQ(window.accHitTest(80, 25, &hit), S_OK);
    EXPECT_EQ(hit.lVal, 0) << "no element: the window itself";
}

TEST_F(KTWndTest, TheParentIsTheStandardObjectOfTheParentWindow)
{
    // A marker that is not null and not an object. It must be overwritten before Release is called
    // on it, so the order of the two get_accParent calls and the assertions matters.
    IDispatch* parent = reinterpret_cast<IDispatch*>(1);
    EXPECT_EQ(window.get_accParent(&parent), E_INVALIDARG) << "a top-level window has no parent";
    ElementWnd child;
    ASSERT_TRUE(child.Make(&window));
    EXPECT_EQ(child.get_accParent(&parent), S_OK);
    ASSERT_NE(parent, nullptr);
    // The caller receives a reference and has to give it back.
    parent->Release();
    EXPECT_EQ(child.get_accParent(nullptr), E_INVALIDARG);
    // Destroyed before its parent, which the fixture destroys only in TearDown.
    child.DestroyWindow();
}

}  // namespace
