// A resizable themed dialog: the layout class it is given, the resizable
// popup its window becomes, the layout records of its template's layout
// resource (also as raw bytes, cut anywhere), its children and size grip
// following a resize, and its minimum size across DPI changes.
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/afxwin/CWinApp.h"
#include "platform/base/SystemProfile.h"
#include "platform/dialog/TemplateWriter.h"
#include "platform/display/Screen.h"
#include "platform/testkit/MessageSpy.h"
#include "tests/toolkit/dialogs/dialog/DialogFrameLook.h"
#include "tests/toolkit/dialogs/dialog/DialogTestKit.h"
#include "toolkit/controls/KTStaticLayout.h"
#include "toolkit/core/KTGlobalData.h"

// Builds real dialog windows on a headless desktop, changes them, and compares their styles,
// rectangles and layout items with what is expected. ThreeChildren writes a template, LayoutDialog
// creates a window from its bytes, and Words packs layout records that are fed straight to
// LoadLayoutFromBytes. Where a test wants a window with a layout, it calls EnableLayout before the
// window is created. DialogFrameLook keeps its flag and its list of drawing calls in statics
// shared by the tests, so the fixture resets it before each one. The DPI fixture adds a second
// monitor at 144 DPI and undoes this afterwards.
HINSTANCE MarlevoResources_dialogtests();

using namespace dlgtest;
using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PumpUntilIdle;

// A layout of the static kind with a name of its own.
class CTestDerivedLayout : public CKTStaticLayout {
    // EnableLayout is handed just a CRuntimeClass, so the class must be creatable through it. The
    // macro pair also gives the class its own m_lpszClassName, which the test compares.
    DECLARE_DYNCREATE(CTestDerivedLayout)
};
IMPLEMENT_DYNCREATE(CTestDerivedLayout, CKTStaticLayout)

// A layout of another kind: dialogs take none of it.
class CTestOtherLayout : public CKTControlsLayout {
    DECLARE_DYNCREATE(CTestOtherLayout)

public:
    BOOL Create(CWnd* host) override
    {
        // Succeeds, so that a missing layout in the test comes from the refusal of the class and
        // not from a failed Create.
        m_pHostWnd = host;
        return TRUE;
    }
    void AdjustLayout() override {}
};
IMPLEMENT_DYNCREATE(CTestOtherLayout, CKTControlsLayout)

namespace {

constexpr UINT kLayoutEdit = 1001;

// A dialog made from a template of its own, or from a template of the test
// resources by id or name.
class LayoutDialog : public CKTDialog {
public:
    LayoutDialog() = default;
    explicit LayoutDialog(UINT id) : CKTDialog(id) {}
    explicit LayoutDialog(LPCSTR name) : CKTDialog(name) {}
    BOOL MakeFrom(const std::vector<BYTE>& bytes, CWnd* parent = nullptr)
    {
        // The copy keeps the template bytes alive as long as the dialog object, whatever happens
        // to the caller's vector. It must come before the cast, which points into it.
        m_bytes = bytes;
        return CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(m_bytes.data()), parent);
    }

private:
    std::vector<BYTE> m_bytes;
};

// Three children: an edit, a button and a static, in this z-order.
std::vector<BYTE> ThreeChildren(DWORD style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU)
{
    marlevo::dialog::TemplateWriter writer(style, 0, RECT{0, 0, 160, 100}, "Layout", 8, "MS Shell Dlg");
    // The order of the AddItem calls is the z-order in which layout records are handed out: record
    // 0 goes to the edit, 1 to the button, 2 to the static.
    writer.AddItem("Edit", "", kLayoutEdit, WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{7, 7, 107, 21});
    writer.AddItem("Button", "OK", IDOK, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, RECT{110, 80, 150, 94});
    writer.AddItem("Static", "Note", 1002, WS_CHILD | WS_VISIBLE, RECT{7, 80, 60, 88});
    return writer.Bytes();
}

// Packs each number as a 16-bit word, low byte first, as resources store them: 150 becomes the
// bytes 96 00 in hex. A layout resource is one version word followed by four words per record
// (move x, move y, size x, size y, in percent), so n records take 2 + 8n bytes.
std::vector<BYTE> Words(const std::vector<int>& words)
{
    std::vector<BYTE> bytes;
    for (int word : words) {
        bytes.push_back(BYTE(word & 0xFF));
        bytes.push_back(BYTE((word >> 8) & 0xFF));
    }
    return bytes;
}

// Client coordinates keep the result independent of where the dialog stands on the screen, so
// rectangles from before and after a resize can be compared directly.
CRect ChildRect(CWnd& dialog, HWND child)
{
    CRect rect;
    ::GetWindowRect(child, &rect);
    dialog.ScreenToClient(&rect);
    return rect;
}

// Gives "left,top,right,bottom", the form in which DialogFrameLook notes rectangles. The search
// for a "grip ..." entry in s_calls depends on the two matching exactly.
std::string Text(const CRect& rect)
{
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) + "," +
           std::to_string(rect.bottom);
}

class DialogLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DialogFrameLook::Reset();
        DialogFrameLook::s_bDrawsFrames = FALSE;
        CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(DialogFrameLook));
        // Saved for TearDown, because the handle is global to the process: left changed, later
        // tests would look up their own resources in this module.
        m_previousResources = AfxGetResourceHandle();
        AfxSetResourceHandle(MarlevoResources_dialogtests());
    }
    void TearDown() override
    {
        AfxSetResourceHandle(m_previousResources);
        CKTVisualManager::SetDefaultManager(nullptr);
        CKTVisualManager::DestroyCurrent(FALSE);
    }
    // A dialog with a layout (no size grip, records from bytes), made.
    std::unique_ptr<LayoutDialog> MakeWithLayout(BOOL sizeGrip = FALSE)
    {
        auto dialog = std::make_unique<LayoutDialog>();
        // Comes before MakeFrom so that the window is created with the layout already in place.
        // The caller gets a live window and destroys it itself. A failed creation is reported here
        // but does not stop the calling test.
        dialog->EnableLayout(TRUE, nullptr, sizeGrip, TRUE);
        EXPECT_TRUE(dialog->MakeFrom(ThreeChildren()));
        return dialog;
    }

    // As a member, the desktop exists before SetUp runs and outlives TearDown, so the look and the
    // dialogs have it the whole time.
    HeadlessDesktop desktop{1024, 768};
    HINSTANCE m_previousResources = nullptr;
};

TEST_F(DialogLayoutTest, OnlyLayoutsOfTheStaticKindAreTaken)
{
    struct Row {
        const char* name;
        BOOL enable;
        CRuntimeClass* given;
        const char* made;  // null: no layout
    } rows[] = {
        {"the dialogs' default", TRUE, nullptr, "CKTStaticLayout"},
        {"the static layout", TRUE, RUNTIME_CLASS(CKTStaticLayout), "CKTStaticLayout"},
        {"a class derived from it", TRUE, RUNTIME_CLASS(CTestDerivedLayout), "CTestDerivedLayout"},
        {"another kind of layout", TRUE, RUNTIME_CLASS(CTestOtherLayout), nullptr},
        {"switched off", FALSE, RUNTIME_CLASS(CKTStaticLayout), nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LayoutDialog dialog;
        dialog.EnableLayout(TRUE);  // a layout already there goes either way
        // The layout made just above must not survive a refusal: for CTestOtherLayout and for
        // FALSE the result is no layout at all, not the earlier CKTStaticLayout. No window is
        // needed for this.
        dialog.EnableLayout(row.enable, row.given);
        CKTControlsLayout* layout = dialog.Impl().GetLayout();
        if (row.made == nullptr) {
            EXPECT_EQ(layout, nullptr);
        } else {
            ASSERT_NE(layout, nullptr);
            // Compares the exact class name, since a check with IsKindOf would also accept the
            // base class where the derived one was asked for.
            EXPECT_STREQ(layout->GetRuntimeClass()->m_lpszClassName, row.made);
        }
    }
}

TEST_F(DialogLayoutTest, ALayoutMakesATopLevelDialogAResizablePopupAroundTheSameClientArea)
{
    // The same template without a layout gives the client size to compare with. The sizing frame
    // is thicker than the modal one, so equal client areas mean that the window itself was
    // enlarged.
    LayoutDialog plain;
    ASSERT_TRUE(plain.MakeFrom(ThreeChildren()));
    CRect plainClient;
    plain.GetClientRect(plainClient);
    plain.DestroyWindow();

    std::unique_ptr<LayoutDialog> dialog = MakeWithLayout();
    const DWORD style = dialog->GetStyle();
    EXPECT_TRUE(style & WS_THICKFRAME);
    EXPECT_FALSE(style & DS_MODALFRAME);
    CRect client;
    dialog->GetClientRect(client);
    EXPECT_EQ(client.Size(), plainClient.Size()) << "the window grew by the sizing border";
    CRect window;
    dialog->GetWindowRect(window);
    MINMAXINFO info{};
    // Sent by hand with a zeroed structure, so the minimum read back is what the dialog filled in
    // and not a default of the system.
    dialog->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(CSize(info.ptMinTrackSize.x, info.ptMinTrackSize.y), window.Size())
        << "it is never made smaller than it was made";
    EXPECT_EQ(dialog->Impl().GetLayout()->GetHost(), dialog.get());
    dialog->DestroyWindow();

    // A child dialog keeps its frame and shows no size grip.
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "Parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 400),
                                nullptr, 0));
    LayoutDialog child;
    child.EnableLayout(TRUE, nullptr, TRUE, FALSE);
    ASSERT_TRUE(child.MakeFrom(ThreeChildren(WS_CHILD | WS_VISIBLE), &parent));
    EXPECT_FALSE(child.GetStyle() & WS_THICKFRAME);
    // A grip was asked for in EnableLayout, and the resize gives the layout an occasion to place
    // one. The rectangle has to stay empty even so.
    child.SetWindowPos(nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_TRUE(child.Impl().m_rectSizeGrip.IsRectEmpty());
    child.DestroyWindow();
    parent.DestroyWindow();
}

TEST_F(DialogLayoutTest, LayoutRecordsAnchorTheChildrenInZOrder)
{
    struct Row {
        const char* name;
        // The version word first, then four words per record. Record i belongs to the i-th child,
        // and an all-zero record still uses up its child: in the third row the 60 therefore lands
        // on child 1. Surplus records are dropped.
        std::vector<int> words;
        BOOL anchored;
        std::vector<int> children;  // z-order positions anchored, in order
        int firstMoveRatioX;
    } rows[] = {
        {"fewer records than children", {0, 100, 0, 0, 0}, TRUE, {0}, 100},
        {"more records than children",
         {0, 10, 0, 0, 0, 20, 0, 0, 0, 30, 0, 0, 0, 40, 0, 0, 0, 50, 0, 0, 0},
         TRUE,
         {0, 1, 2},
         10},
        {"an all-zero record anchors nothing", {0, 0, 0, 0, 0, 60, 0, 0, 0}, TRUE, {1}, 60},
        {"150 acts as 100", {0, 150, 0, 0, 0}, TRUE, {0}, 100},
        {"version 1", {1, 0, 0, 100, 0}, FALSE, {}, 0},
        {"no records", {0}, FALSE, {}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<LayoutDialog> dialog = MakeWithLayout();
        const std::vector<BYTE> bytes = Words(row.words);
        // A FALSE result goes with an empty item list: nothing is anchored for version 1 or when
        // no record follows the version word.
        EXPECT_EQ(dialog->Impl().LoadLayoutFromBytes(bytes.data(), DWORD(bytes.size())), row.anchored);
        auto* layout = static_cast<CKTStaticLayout*>(dialog->Impl().GetLayout());
        std::vector<HWND> children;
        for (HWND child = ::GetWindow(dialog->GetSafeHwnd(), GW_CHILD); child != nullptr;
             child = ::GetWindow(child, GW_HWNDNEXT))
            children.push_back(child);
        // An ASSERT, because the loop below indexes the items by the expected count.
        ASSERT_EQ(layout->GetItems().size(), row.children.size());
        for (size_t i = 0; i < row.children.size(); ++i)
            EXPECT_EQ(layout->GetItems()[i].hWnd, children[size_t(row.children[i])]) << "record " << i;
        if (!row.children.empty()) {
            EXPECT_EQ(layout->GetItems()[0].moveRatioX, row.firstMoveRatioX);
        }
        dialog->DestroyWindow();
    }
}

TEST_F(DialogLayoutTest, EachCombinationOfPercentagesGivesItsAnchorTypes)
{
    struct Row {
        int moveX, moveY, sizeX, sizeY;
        // Each type is 1 for a nonzero x percentage plus 2 for a nonzero y percentage. {0, 40, 70,
        // 0} moves in y alone (2) and sizes in x alone (1). The -1 is a marker of this table for
        // "no item", used when all four are zero.
        int moveType, sizeType;
    } rows[] = {
        {0, 0, 0, 0, -1, -1},  {40, 0, 0, 0, 1, 0},  {0, 40, 0, 0, 2, 0},   {40, 60, 0, 0, 3, 0},
        {0, 0, 40, 0, 0, 1},   {0, 0, 0, 40, 0, 2},  {0, 0, 40, 60, 0, 3},  {40, 60, 70, 80, 3, 3},
        {0, 40, 70, 0, 2, 1},  {40, 0, 0, 70, 1, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.moveX) + " " + std::to_string(row.moveY) + " " + std::to_string(row.sizeX) +
                     " " + std::to_string(row.sizeY));
        std::unique_ptr<LayoutDialog> dialog = MakeWithLayout();
        const std::vector<BYTE> bytes = Words({0, row.moveX, row.moveY, row.sizeX, row.sizeY});
        dialog->Impl().LoadLayoutFromBytes(bytes.data(), DWORD(bytes.size()));
        const auto& items = static_cast<CKTStaticLayout*>(dialog->Impl().GetLayout())->GetItems();
        if (row.moveType < 0) {
            EXPECT_TRUE(items.empty());
        } else {
            ASSERT_EQ(items.size(), 1u);
            EXPECT_EQ(items[0].moveType, row.moveType);
            EXPECT_EQ(items[0].sizeType, row.sizeType);
            EXPECT_EQ(items[0].moveRatioX, row.moveX);
            EXPECT_EQ(items[0].moveRatioY, row.moveY);
            EXPECT_EQ(items[0].sizeRatioX, row.sizeX);
            EXPECT_EQ(items[0].sizeRatioY, row.sizeY);
        }
        dialog->DestroyWindow();
    }
}

TEST_F(DialogLayoutTest, ALayoutResourceCutAnywhereReadsOnlyWholeRecords)
{
    // Every record has a nonzero move, so each whole one yields exactly one item and the item
    // count equals the number of records read.
    const std::vector<BYTE> whole = Words({0, 10, 0, 0, 0, 20, 0, 0, 0, 30, 0, 0, 0});
    for (size_t length = 0; length <= whole.size(); ++length) {
        SCOPED_TRACE("cut at " + std::to_string(length));
        std::unique_ptr<LayoutDialog> dialog = MakeWithLayout();
        // Exactly the bytes kept, so that a read past them is caught.
        std::unique_ptr<BYTE[]> cut(new BYTE[length == 0 ? 1 : length]);
        std::copy(whole.begin(), whole.begin() + std::ptrdiff_t(length), cut.get());
        // Two bytes of version, then eight per record, with a partial record ignored: 17 bytes
        // give 15 / 8 = 1 record, 18 give 2, and all 26 give 3. Lengths under 2 are handled apart
        // because the unsigned subtraction would wrap round to a huge count.
        const size_t records = length >= 2 ? (length - 2) / 8 : 0;
        EXPECT_EQ(dialog->Impl().LoadLayoutFromBytes(cut.get(), DWORD(length)), records > 0 ? TRUE : FALSE);
        EXPECT_EQ(static_cast<CKTStaticLayout*>(dialog->Impl().GetLayout())->GetItems().size(), records);
        dialog->DestroyWindow();
    }
}

TEST_F(DialogLayoutTest, TheTemplatesLayoutResourceMovesTheChildrenAndTheGripWithTheDialog)
{
    struct Row {
        const char* name;
        // May hold a resource id packed into the pointer by MAKEINTRESOURCEA, so it must not be
        // read as a string. The trace prints the name field instead.
        LPCSTR templateName;
        // How much of the added width the OK button moves by: of 60 pixels, 100 percent is 60 and
        // 50 percent is 30.
        int okMovePercentX;
        bool editGrowsDown;
    } rows[] = {
        {"by id", MAKEINTRESOURCEA(9101), 100, false},
        {"by name", "LAYOUTBYNAME", 50, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LayoutDialog dialog(row.templateName);
        dialog.EnableLayout(TRUE, nullptr, TRUE, TRUE);
        ASSERT_TRUE(dialog.Create(row.templateName));
        dialog.ShowWindow(SW_SHOW);
        PumpUntilIdle();
        const HWND edit = ::GetDlgItem(dialog.GetSafeHwnd(), kLayoutEdit);
        const HWND ok = ::GetDlgItem(dialog.GetSafeHwnd(), IDOK);
        const CRect editBefore = ChildRect(dialog, edit);
        const CRect okBefore = ChildRect(dialog, ok);
        CRect client;
        dialog.GetClientRect(client);
        // The grip is as wide as a vertical scroll bar and as high as a horizontal one, and sits
        // in the bottom right corner of the client area.
        const CSize grip(::GetSystemMetrics(SM_CXVSCROLL), ::GetSystemMetrics(SM_CYHSCROLL));
        EXPECT_EQ(dialog.Impl().m_rectSizeGrip,
                  CRect(client.right - grip.cx, client.bottom - grip.cy, client.right, client.bottom));

        // Emptied after the first painting, so a grip entry found later must come from the resize.
        DialogFrameLook::s_calls.clear();
        CRect window;
        dialog.GetWindowRect(window);
        dialog.SetWindowPos(nullptr, 0, 0, window.Width() + 60, window.Height() + 40, SWP_NOMOVE | SWP_NOZORDER);
        PumpUntilIdle();
        CRect clientAfter;
        dialog.GetClientRect(clientAfter);
        // The frame does not change, so the client area grows by the same 60 by 40 as the window.
        // The checks below take those two numbers for granted, hence the ASSERT.
        ASSERT_EQ(clientAfter.Size(), client.Size() + CSize(60, 40));
        // The layout truncates its sums of percentages: a pixel may be lost.
        const CRect editAfter = ChildRect(dialog, edit);
        EXPECT_NEAR(editAfter.Width(), editBefore.Width() + 60, 1) << "the edit grows with the width";
        EXPECT_NEAR(editAfter.Height(), editBefore.Height() + (row.editGrowsDown ? 40 : 0), 1);
        EXPECT_EQ(editAfter.TopLeft(), editBefore.TopLeft());
        const CRect okAfter = ChildRect(dialog, ok);
        EXPECT_NEAR(okAfter.left - okBefore.left, 60 * row.okMovePercentX / 100, 1);
        EXPECT_NEAR(okAfter.top - okBefore.top, 40, 1);
        EXPECT_NEAR(okAfter.Width(), okBefore.Width(), 1);
        EXPECT_NEAR(okAfter.Height(), okBefore.Height(), 1);

        dialog.GetClientRect(client);
        const CRect moved(client.right - grip.cx, client.bottom - grip.cy, client.right, client.bottom);
        EXPECT_EQ(dialog.Impl().m_rectSizeGrip, moved);
        EXPECT_NE(std::find(DialogFrameLook::s_calls.begin(), DialogFrameLook::s_calls.end(), "grip " + Text(moved)),
                  DialogFrameLook::s_calls.end())
            << "the grip is drawn at its new place";

        CPoint centre = moved.CenterPoint();
        // HitTestNonClient takes screen coordinates, whereas m_rectSizeGrip is in client
        // coordinates.
        dialog.ClientToScreen(&centre);
        EXPECT_EQ(dialog.Impl().HitTestNonClient(centre), UINT(HTBOTTOMRIGHT));
        // Only the style changes: the same point now answers with the left corner, as a mirrored
        // window is sized from there. The style is taken off again before maximising, so that
        // HTBOTTOMRIGHT is the code to rule out.
        dialog.ModifyStyleEx(0, WS_EX_LAYOUTRTL);
        EXPECT_EQ(dialog.Impl().HitTestNonClient(centre), UINT(HTBOTTOMLEFT));
        dialog.ModifyStyleEx(WS_EX_LAYOUTRTL, 0);
        dialog.ShowWindow(SW_MAXIMIZE);
        PumpUntilIdle();
        // Read again, since maximising changes the client area and the old centre no longer marks
        // its corner.
        centre = dialog.Impl().m_rectSizeGrip.CenterPoint();
        dialog.ClientToScreen(&centre);
        EXPECT_NE(dialog.Impl().HitTestNonClient(centre), UINT(HTBOTTOMRIGHT)) << "no grip when maximised";
        dialog.DestroyWindow();
    }
}

TEST_F(DialogLayoutTest, UnderALookThatDrawsFramesTheResizableDialogKeepsItsClientArea)
{
    // The look's caption takes the place of the system's: the same client
    // area in the same window.
    CSize client[2], window[2];
    // The BOOL doubles as the array index: 0 holds the sizes under the system frame, 1 those under
    // the look.
    for (const BOOL drawsFrames : {FALSE, TRUE}) {
        SCOPED_TRACE(drawsFrames ? "frame look" : "system frame");
        DialogFrameLook::s_bDrawsFrames = drawsFrames;
        LayoutDialog dialog;
        dialog.EnableLayout(TRUE, nullptr, FALSE, FALSE);
        dialog.EnableThemedLook(TRUE, TRUE);
        ASSERT_TRUE(dialog.MakeFrom(ThreeChildren()));
        EXPECT_EQ(dialog.Impl().IsThemedFrameActive(), drawsFrames);
        CRect rect;
        dialog.GetClientRect(rect);
        client[drawsFrames] = rect.Size();
        dialog.GetWindowRect(rect);
        window[drawsFrames] = rect.Size();
        // The remembered initial size is that of the whole window, frame included, whichever side
        // draws the caption.
        EXPECT_EQ(dialog.Impl().m_sizeInitialWindow, rect.Size());
        dialog.DestroyWindow();
    }
    // The flag is static and outlives the dialogs, so it is put back for whatever runs next.
    DialogFrameLook::s_bDrawsFrames = FALSE;
    EXPECT_EQ(client[1], client[0]);
    EXPECT_EQ(window[1], window[0]);
}

TEST_F(DialogLayoutTest, AdjustingWithoutALayoutChangesNothing)
{
    LayoutDialog dialog;
    ASSERT_TRUE(dialog.MakeFrom(ThreeChildren()));
    const HWND edit = ::GetDlgItem(dialog.GetSafeHwnd(), kLayoutEdit);
    const CRect before = ChildRect(dialog, edit);
    dialog.SetWindowPos(nullptr, 0, 0, 500, 400, SWP_NOMOVE | SWP_NOZORDER);
    // Called directly as well, to show that a null layout is tolerated: the edit keeps its place
    // and no grip rectangle appears.
    dialog.Impl().AdjustLayout();
    EXPECT_EQ(ChildRect(dialog, edit), before);
    EXPECT_TRUE(dialog.Impl().m_rectSizeGrip.IsRectEmpty());
    dialog.DestroyWindow();
}

// ---------------------------------------------------------------- minimum size across DPI changes

class DialogLayoutDpiTest : public DialogLayoutTest {
protected:
    void SetUp() override
    {
        // The base goes first, since it selects the look and resources. The monitors and the DPI
        // awareness follow, and the global data is rebuilt last so that it is measured under both.
        // If the ASSERT fails, the test body is skipped but TearDown still runs.
        DialogLayoutTest::SetUp();
        marlevo::display::ScreenConfig config;
        config.monitors = {{RECT{0, 0, 1024, 768}, RECT{0, 0, 1024, 740}, 96, true},
                           {RECT{1024, 0, 2048, 768}, RECT{1024, 0, 2048, 740}, 144, false}};
        marlevo::display::Screen::instance().configure(config);
        ASSERT_TRUE(SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2));
        KTRebuildGlobalDataForTest();
    }
    void TearDown() override
    {
        ResetSystemProfile();
        marlevo::display::Screen::instance().configure(marlevo::display::ScreenConfig());
        // Rebuilt only after the screen is back to its default, or the global data would keep
        // values of the two-monitor setup.
        KTRebuildGlobalDataForTest();
        DialogLayoutTest::TearDown();
    }
    void MoveTo(CWnd& dialog, int dpi, const RECT& suggested)
    {
        dialog.SetWindowPos(nullptr, suggested.left, suggested.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        // Plays the system's part: the DPI in both halves of wParam and the suggested window
        // rectangle in lParam. SendMessage returns after the message is handled, so the pointer to
        // the caller's rectangle stays valid throughout.
        dialog.SendMessage(WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    }
};

TEST_F(DialogLayoutDpiTest, TheMinimumSizeInDialogUnitsComesBackExactly)
{
    std::unique_ptr<LayoutDialog> dialog = MakeWithLayout();
    CKTDlgImpl& impl = dialog->Impl();
    ASSERT_GT(impl.m_sizeDialogBaseUnits.cx, 0) << "measured from the dialog's font";
    const CSize at96 = impl.GetMinTrackSize();
    CRect client;
    dialog->GetClientRect(client);
    // Near and not equal, because the size goes through whole dialog units and back, and the
    // rounding can cost a few pixels.
    EXPECT_NEAR(at96.cx, client.Width(), 2) << "about the client area it was made with";
    EXPECT_NEAR(at96.cy, client.Height(), 4);
    const CSize stored = impl.m_sizeMinTrack;

    // An x of 1100 lies on the second monitor, which starts at 1024.
    MoveTo(*dialog, 144, RECT{1100, 10, 1500, 400});
    const CSize at144 = impl.GetMinTrackSize();
    EXPECT_EQ(impl.m_sizeMinTrack, stored) << "kept in dialog units";
    MoveTo(*dialog, 96, RECT{100, 10, 400, 300});
    // Exact equality holds because the pixels are worked out afresh from the unchanged dialog
    // units. Scaling a pixel size up and down again could gather rounding errors.
    EXPECT_EQ(impl.GetMinTrackSize(), at96) << "96 -> 144 -> 96 without drift (144: " << at144.cx << "x" << at144.cy
                                            << ")";
    dialog->DestroyWindow();
}

TEST_F(DialogLayoutDpiTest, ADpiChangeUnderTheFrameLookMakesRoomForTheNewCaption)
{
    int height[2] = {};
    for (const BOOL drawsFrames : {FALSE, TRUE}) {
        SCOPED_TRACE(drawsFrames ? "frame look" : "system frame");
        DialogFrameLook::s_bDrawsFrames = drawsFrames;
        LayoutDialog dialog;
        // No layout is enabled here, so the change in height comes from the themed frame alone.
        dialog.EnableThemedLook(TRUE, TRUE);
        ASSERT_TRUE(dialog.MakeFrom(ThreeChildren()));
        // Onto the 144-DPI screen: the system tells the dialog of the new DPI.
        dialog.SetWindowPos(nullptr, 1100, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        PumpUntilIdle();
        ASSERT_EQ(globalData.GetWindowDpi(dialog.GetSafeHwnd()), 144);
        CRect window;
        dialog.GetWindowRect(window);
        height[drawsFrames] = window.Height();
        dialog.DestroyWindow();
    }
    DialogFrameLook::s_bDrawsFrames = FALSE;
    // Both windows come from one template and make the same move, so the difference isolates the
    // look's own caption. It has to be the caption height at 144 DPI, not the one at 96.
    EXPECT_EQ(height[1] - height[0], globalData.GetSystemMetricsForDpi(SM_CYCAPTION, 144));
}

TEST_F(DialogLayoutDpiTest, TheDialogsOwnMinimumIsItsFirstSizeScaledByTheLayout)
{
    std::unique_ptr<LayoutDialog> dialog = MakeWithLayout();
    CRect window;
    dialog->GetWindowRect(window);
    // Taken before the move, because the scaled minimum is worked out from this size and not from
    // the one the window has after the DPI change.
    const CSize first = window.Size();
    MINMAXINFO info{};
    dialog->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(CSize(info.ptMinTrackSize.x, info.ptMinTrackSize.y), first);

    MoveTo(*dialog, 144, RECT{1100, 10, 1500, 400});
    // 144 / 96 = 1.5. The expected size below relies on this factor, with 0.5 added to round to
    // the nearest pixel: 321 would give 481.5 and so 482.
    ASSERT_DOUBLE_EQ(dialog->Impl().GetLayout()->GetScale(144), 1.5);
    dialog->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(CSize(info.ptMinTrackSize.x, info.ptMinTrackSize.y),
              CSize(int(first.cx * 1.5 + 0.5), int(first.cy * 1.5 + 0.5)));
    dialog->DestroyWindow();
}

}  // namespace
