// The toolkit's tooltip: how it measures, places and paints itself when it
// shows for a resting mouse on the virtual clock, the delays its record
// sets, and the per-show state it forgets when it hides.
#include <gtest/gtest.h>

#include <afx.h>
#include <commctrl.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/base/SystemProfile.h"
#include "platform/afxwin/AfxMsg.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/res/ResourceIcons.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/user/Inject.h"
#include "res/app/resource.h"
#include "tests/toolkit/dialogs/dialog/DialogTestKit.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTMDIFrameHandles.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/dialogs/KTToolTipCtrl.h"
#include "toolkit/dialogs/KTTooltipManager.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/ribbon/KTBaseRibbonElement.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/themes/KTVisualManager2003.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolbarButton.h"

HINSTANCE MarlevoResources_dialogtests();

namespace {

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PumpAppUntilIdle;

constexpr COLORREF kOwnerImage = RGB(200, 30, 30);

// A window that owns a tooltip over its whole client area and, when asked
// to, supplies the tool's image.
class TipOwner : public CWnd {
public:
    CSize image{0, 0};  // answered to the image-size query unless empty
    int imagesDrawn = 0;

    BOOL Make(const CRect& rect)
    {
        return CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP | WS_VISIBLE, rect, nullptr, 0);
    }

protected:
    LRESULT OnImageSize(WPARAM, LPARAM size)
    {
        if (image == CSize(0, 0)) return 0;
        *reinterpret_cast<CSize*>(size) = image;
        return 1;
    }
    LRESULT OnDrawImage(WPARAM dc, LPARAM rect)
    {
        ++imagesDrawn;
        CDC::FromHandle(reinterpret_cast<HDC>(dc))->FillSolidRect(reinterpret_cast<LPCRECT>(rect), kOwnerImage);
        return 1;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TipOwner, CWnd)
ON_REGISTERED_MESSAGE(VIVI_GET_TOOLTIP_IMAGE_SIZE, OnImageSize)
ON_REGISTERED_MESSAGE(VIVI_ON_DRAW_TOOLTIP_IMAGE, OnDrawImage)
END_MESSAGE_MAP()

// A tooltip that notes the delay messages it receives.
class DelayRecordingTip : public CKTToolTipCtrl {
public:
    std::vector<std::pair<WPARAM, LPARAM>> delays;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == TTM_SETDELAYTIME) delays.emplace_back(wParam, lParam);
        return CKTToolTipCtrl::WindowProc(message, wParam, lParam);
    }
};

// A headless desktop at a DPI, the global data made for it and made again
// for the reference desktop when it goes.
class DesktopAtDpi {
public:
    explicit DesktopAtDpi(int dpi) : m_desktop(std::make_unique<HeadlessDesktop>(640, 480, dpi))
    {
        KTRebuildGlobalDataForTest();
    }
    ~DesktopAtDpi()
    {
        m_desktop.reset();
        KTRebuildGlobalDataForTest();
    }
    DesktopAtDpi(const DesktopAtDpi&) = delete;
    DesktopAtDpi& operator=(const DesktopAtDpi&) = delete;

private:
    std::unique_ptr<HeadlessDesktop> m_desktop;
};

// Rests the mouse at a screen point until a tip shows.
void RestAt(CPoint screen, CToolTipCtrl& tip)
{
    marlevo::user::InjectMouseMove(screen);
    PumpAppUntilIdle();
    HeadlessDesktop::AdvanceTime(DWORD(tip.GetDelayTime(TTDT_INITIAL)) + 1);
    PumpAppUntilIdle();
}

// Moves the mouse off every tool and lets the tip hide.
void LeaveTools()
{
    marlevo::user::InjectMouseMove(CPoint(1, 1));
    PumpAppUntilIdle();
    HeadlessDesktop::AdvanceTime(1000);
    PumpAppUntilIdle();
}

// A tooltip of the toolkit over an owner window, shown by a resting mouse.
class TipFixture {
public:
    explicit TipFixture(const CKTToolTipParams& params, CRect ownerRect = CRect(20, 20, 120, 60))
    {
        EXPECT_TRUE(owner.Make(ownerRect));
        manager.SetTooltipParams(KT_TOOLTIP_BUTTON, RUNTIME_CLASS(CKTToolTipCtrl), &params);
        EXPECT_TRUE(CKTTooltipManager::CreateTooltipOfType(control, &owner, KT_TOOLTIP_BUTTON));
        tip = dynamic_cast<CKTToolTipCtrl*>(control);
    }
    ~TipFixture()
    {
        LeaveTools();
        CKTTooltipManager::DeleteTooltip(control);
        owner.DestroyWindow();
    }
    TipFixture(const TipFixture&) = delete;
    TipFixture& operator=(const TipFixture&) = delete;

    // Shows the label (and description) for the mouse resting at a point of the owner.
    void Show(const char* label, const char* description = nullptr, CPoint at = CPoint(10, 10))
    {
        CRect client;
        owner.GetClientRect(client);
        control->AddTool(&owner, label, client, 1);
        if (description != nullptr) tip->SetDescription(description);
        owner.ClientToScreen(&at);
        RestAt(at, *control);
    }
    CRect Shown() const
    {
        CRect rect;
        control->GetWindowRect(rect);
        return rect;
    }
    CSize Extent(CFont& font, const CString& text)
    {
        CKTClientDC dc(tip);
        CFont* previous = dc.SelectObject(&font);
        const CSize size = dc.GetTextExtent(text);
        dc.SelectObject(previous);
        return size;
    }
    CSize Wrapped(const CString& text, int width)
    {
        CKTClientDC dc(tip);
        CFont* previous = dc.SelectObject(&globalUtils.GetStatusStyleFont(tip->GetSafeHwnd()));
        CRect rect(0, 0, width, 0);
        const int height = dc.DrawText(text, rect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        dc.SelectObject(previous);
        return CSize(rect.Width(), height);
    }
    CFont& Regular() { return globalUtils.GetStatusStyleFont(tip->GetSafeHwnd()); }
    CFont& Bold() { return globalUtils.GetBoldFont(tip->GetSafeHwnd()); }
    int Scaled(int value) { return globalUtils.ScaleIntForWindow(value, tip->GetSafeHwnd()); }

    CKTTooltipManager manager;
    TipOwner owner;
    CToolTipCtrl* control = nullptr;
    CKTToolTipCtrl* tip = nullptr;
};

TEST(KTToolTipCtrlTest, MeasuresLabelDescriptionImageAndHintAtEachDpi)
{
    struct Case {
        const char* why;
        std::function<void(CKTToolTipParams&)> setUp;
        std::function<void(TipFixture&)> before;  // after the tip is made, before it shows
        const char* label;
        const char* description;
        // The size expected, from the fixture's fonts and margins (mx, my).
        std::function<CSize(TipFixture&, int mx, int my)> expected;
    };
    const auto none = [](CKTToolTipParams&) {};
    const auto nothing = [](TipFixture&) {};
    const Case cases[] = {
        {"label only", none, nothing, "Save", nullptr,
         [](TipFixture& f, int mx, int my) { return f.Extent(f.Regular(), "Save") + CSize(2 * mx, 2 * my); }},
        {"a tab shows four blanks, && one ampersand", none, nothing, "A\tB&&C", nullptr,
         [](TipFixture& f, int mx, int my) { return f.Extent(f.Regular(), "A    B&C") + CSize(2 * mx, 2 * my); }},
        {"literal text keeps &&", none, [](TipFixture& f) { f.tip->SetLiteralText(TRUE); }, "B&&C", nullptr,
         [](TipFixture& f, int mx, int my) { return f.Extent(f.Regular(), "B&&C") + CSize(2 * mx, 2 * my); }},
        {"label and description: bold label over the description", none, nothing, "Save", "Saves the list",
         [](TipFixture& f, int mx, int my) {
             const CSize label = f.Extent(f.Bold(), "Save");
             const CSize description = f.Wrapped("Saves the list", 200);
             return CSize(std::max(label.cx, description.cx) + 2 * mx,
                          label.cy + description.cy + 2 * my + 2 * my);
         }},
        {"a description equal to the label is hidden",
         [](CKTToolTipParams& p) { p.hideDuplicateDescription = TRUE; }, nothing, "Save", "Save",
         [](TipFixture& f, int mx, int my) { return f.Extent(f.Regular(), "Save") + CSize(2 * mx, 2 * my); }},
        {"an image from the owner", none, [](TipFixture& f) { f.owner.image = CSize(24, 30); }, "Save", nullptr,
         [](TipFixture& f, int mx, int my) {
             const CSize label = f.Extent(f.Regular(), "Save");
             return CSize(label.cx + 24 + mx + 2 * mx, std::max(30, int(label.cy)) + 2 * my);
         }},
        {"fixed width for small images",
         none, [](TipFixture& f) { f.owner.image = CSize(16, 16); f.tip->SetFixedWidth(260, 300); }, "Save",
         "Saves", [](TipFixture& f, int, int my) {
             const int text = f.Extent(f.Bold(), "Save").cy + f.Wrapped("Saves", 200).cy + 2 * my;
             return CSize(260, std::max(16, text) + 2 * my);
         }},
        {"fixed width for large images",
         none, [](TipFixture& f) { f.owner.image = CSize(64, 16); f.tip->SetFixedWidth(260, 300); }, "Save",
         "Saves", [](TipFixture& f, int, int my) {
             const int text = f.Extent(f.Bold(), "Save").cy + f.Wrapped("Saves", 200).cy + 2 * my;
             return CSize(300, std::max(16, text) + 2 * my);
         }},
        {"extra margins", [](CKTToolTipParams& p) { p.marginX = 5; p.marginY = 3; }, nothing, "Save", nullptr,
         [](TipFixture& f, int mx, int my) { return f.Extent(f.Regular(), "Save") + CSize(2 * mx, 2 * my); }},
    };
    for (int dpi : {96, 144}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.why << " at " << dpi << " DPI");
            DesktopAtDpi desktop(dpi);
            CKTToolTipParams params;
            c.setUp(params);
            TipFixture f(params);
            ASSERT_NE(f.tip, nullptr);
            c.before(f);
            f.Show(c.label, c.description);
            ASSERT_TRUE(f.control->IsWindowVisible());
            ASSERT_EQ(globalUtils.GetWindowDpi(f.tip->GetSafeHwnd()), dpi);
            const int mx = f.Scaled(6) + params.marginX;
            const int my = f.Scaled(4) + params.marginY;
            EXPECT_EQ(f.Shown().Size(), c.expected(f, mx, my));
        }
    }
}

TEST(KTToolTipCtrlTest, AHintLineWithItsIconAddsARowBelowTheLabel)
{
    HeadlessDesktop desktop{640, 480};
    CKTToolTipParams params;
    params.hintIcon = ::LoadIcon(nullptr, IDI_INFORMATION);
    // The element outlives the tip, as a ribbon's elements outlive the tips
    // shown for them: the tip's hiding tells the element's ribbon.
    CKTBaseRibbonElement element;
    TipFixture f(params);
    f.tip->SetRibbonElement(&element, "Press F1 for more help.");
    f.Show("Paste");
    const int mx = f.Scaled(6), my = f.Scaled(4);
    const CSize label = f.Extent(f.Regular(), "Paste");
    const CSize hint = f.Extent(f.Regular(), "Press F1 for more help.");
    const CSize icon = globalUtils.GetSmallIconSize(f.tip->GetSafeHwnd());
    EXPECT_EQ(f.Shown().Size(), CSize(std::max(label.cx, hint.cx + icon.cx + 2 * mx) + 2 * mx,
                                      label.cy + hint.cy + my + 2 * my));
}

TEST(KTToolTipCtrlTest, PlacesItselfInsideTheWorkAreaOfItsMonitor)
{
    HeadlessDesktop desktop{640, 480};
    CRect work(40, 30, 600, 400);
    ASSERT_TRUE(::SystemParametersInfoA(SPI_SETWORKAREA, 0, &work, 0));
    {
        // The class places the label alone; the description makes the tip pass the edge.
        SCOPED_TRACE("passing the right edge: ends one pixel before it");
        TipFixture f(CKTToolTipParams{}, CRect(450, 100, 590, 140));
        f.Show("Save", "A description wide enough to pass the right edge", CPoint(120, 10));
        EXPECT_EQ(f.Shown().right, work.right - 1);
    }
    {
        SCOPED_TRACE("passing the bottom: above the cursor");
        TipFixture f(CKTToolTipParams{}, CRect(100, 370, 300, 398));
        f.Show("Save", nullptr, CPoint(20, 20));
        CPoint cursor;
        ::GetCursorPos(&cursor);
        EXPECT_EQ(f.Shown().bottom, cursor.y - 1);
    }
    {
        SCOPED_TRACE("a fixed location is kept");
        TipFixture f(CKTToolTipParams{});
        f.tip->SetFixedLocation(CPoint(300, 200));
        f.Show("Save");
        EXPECT_EQ(f.Shown().TopLeft(), CPoint(300, 200));
    }
}

// Without the monitor calls the tip keeps to the system's work area: on a
// second monitor right of the primary one, a tip that fits its own monitor
// is pulled back inside the primary's work area.
TEST(KTToolTipCtrlTest, WithoutTheMonitorQueryTheSystemsWorkAreaHoldsTheTip)
{
    HeadlessDesktop desktop{640, 480};
    const CRect systemWork(0, 0, 640, 452);
    struct Case {
        const char* why;
        const char* withheld;  // null: every call there
        LONG right;            // the tip's right edge; 0: where the class put it
    } cases[] = {
        {"the nearest monitor's work area", nullptr, 0},
        {"no monitor info: the system's work area", "GetMonitorInfoA", systemWork.right - 1},
        {"no monitor lookup: the system's work area", "MonitorFromPoint", systemWork.right - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        dlgtest::UseScreen({RECT{0, 0, 640, 480}, RECT{640, 0, 1280, 480}}, {96, 96});
        ASSERT_TRUE(::SystemParametersInfoA(SPI_SETWORKAREA, 0, const_cast<CRect*>(&systemWork), 0));
        if (c.withheld != nullptr) WithholdExport("user32.dll", c.withheld);
        {
            TipFixture f(CKTToolTipParams{}, CRect(900, 100, 1100, 140));
            f.Show("Save", "A description that makes the tip wider", CPoint(10, 10));
            ASSERT_TRUE(f.control->IsWindowVisible());
            if (c.right == 0) {
                EXPECT_GT(f.Shown().left, 640) << "on the second monitor";
                EXPECT_LT(f.Shown().right, 1280);
            } else {
                EXPECT_EQ(f.Shown().right, c.right);
            }
        }
        dlgtest::RestoreDefaultScreen();
    }
}

// A tip that notes where each z-order request puts it.
class ZOrderRecordingTip : public CKTToolTipCtrl {
public:
    std::vector<HWND> insertedAfter;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_WINDOWPOSCHANGING) {
            const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
            if ((pos->flags & SWP_NOZORDER) == 0 && (pos->flags & SWP_FRAMECHANGED) != 0)
                insertedAfter.push_back(pos->hwndInsertAfter);
        }
        return CKTToolTipCtrl::WindowProc(message, wParam, lParam);
    }
};

// The tip's z-order when it shows: behind the first recorded MDI frame that
// is a live toolkit MDI frame, else at the top while the application's main
// window is the active one, else left where it is.
TEST(KTToolTipCtrlTest, ItsZOrderFollowsALiveMDIFrameElseTheTop)
{
    HeadlessDesktop desktop{640, 480};
    auto* mdi = new CKTMDIFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(mdi->CreateEx(0, AfxRegisterWndClass(0), "mdi", WS_POPUP | WS_VISIBLE, CRect(300, 300, 400, 400),
                              nullptr, 0));
    const HWND mdiWindow = mdi->GetSafeHwnd();
    CWnd plain;
    ASSERT_TRUE(plain.CreateEx(0, AfxRegisterWndClass(0), "plain", WS_POPUP | WS_VISIBLE, CRect(400, 300, 500, 400),
                               nullptr, 0));
    CWnd gone;
    ASSERT_TRUE(gone.CreateEx(0, AfxRegisterWndClass(0), "gone", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    const HWND goneWindow = gone.GetSafeHwnd();
    gone.DestroyWindow();
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), "other", WS_POPUP | WS_VISIBLE, CRect(500, 300, 600, 400),
                               nullptr, 0));
    TipOwner owner;
    ASSERT_TRUE(owner.Make(CRect(20, 20, 120, 60)));
    const HWND none = HWND(-2);  // no z-order request at all
    struct Case {
        const char* why;
        HWND first, second;
        CWnd* main;
        HWND active;
        HWND expected;
    } cases[] = {
        {"the first recorded frame", mdiWindow, nullptr, nullptr, nullptr, mdiWindow},
        {"the second when the first is not set", nullptr, mdiWindow, nullptr, nullptr, mdiWindow},
        {"a frame that is no toolkit MDI frame: the top", plain.GetSafeHwnd(), mdiWindow, nullptr, nullptr, HWND_TOP},
        {"a window that is gone: the top", goneWindow, nullptr, nullptr, nullptr, HWND_TOP},
        {"none recorded, the main window active: the top", nullptr, nullptr, &owner, owner.GetSafeHwnd(), HWND_TOP},
        {"none recorded, another window active: left alone", nullptr, nullptr, &owner, other.GetSafeHwnd(), none},
    };
    CWinApp app("TipTests");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        KTGetMDIFrameHandles() = KTMDIFrameHandles{c.first, c.second};
        app.m_pMainWnd = c.main;
        if (c.active != nullptr) ::SetActiveWindow(c.active);
        ZOrderRecordingTip tip;
        ASSERT_TRUE(tip.Create(&owner, TTS_ALWAYSTIP | TTS_NOPREFIX));
        CRect client;
        owner.GetClientRect(client);
        tip.AddTool(&owner, "Save", client, 1);
        CPoint at(10, 10);
        owner.ClientToScreen(&at);
        RestAt(at, tip);
        ASSERT_TRUE(tip.IsWindowVisible());
        if (c.expected == none) {
            EXPECT_TRUE(tip.insertedAfter.empty());
        } else {
            EXPECT_EQ(tip.insertedAfter, std::vector<HWND>{c.expected});
        }
        LeaveTools();
        tip.DestroyWindow();
    }
    app.m_pMainWnd = nullptr;
    KTGetMDIFrameHandles() = KTMDIFrameHandles{};
    owner.DestroyWindow();
    other.DestroyWindow();
    plain.DestroyWindow();
    mdi->DestroyWindow();
}

TEST(KTToolTipCtrlTest, DelaysFollowTheRecordAndGoBackToTheSystemsWhenItHasNone)
{
    HeadlessDesktop desktop;
    TipOwner owner;
    ASSERT_TRUE(owner.Make(CRect(0, 0, 50, 50)));
    DelayRecordingTip tip;
    ASSERT_TRUE(tip.Create(&owner, TTS_ALWAYSTIP | TTS_NOPREFIX));
    using Sent = std::vector<std::pair<WPARAM, LPARAM>>;
    const struct {
        const char* why;
        int automatic, autoPop, initial, reshow;
        Sent sent;
    } cases[] = {
        {"the automatic delay alone", 700, 3000, 200, 50, {{TTDT_AUTOMATIC, 700}}},
        {"each non-zero delay", 0, 3000, 0, 50, {{TTDT_AUTOPOP, 3000}, {TTDT_RESHOW, 50}}},
        {"no delays after some: the system's again", 0, 0, 0, 0, {{TTDT_AUTOMATIC, MAKELPARAM(0xFFFF, 0)}}},
        {"no delays after none: nothing", 0, 0, 0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        CKTToolTipParams params;
        params.automaticDelay = c.automatic;
        params.autoPopDelay = c.autoPop;
        params.initialDelay = c.initial;
        params.reshowDelay = c.reshow;
        tip.delays.clear();
        tip.ApplyParams(&params);
        EXPECT_EQ(tip.delays, c.sent);
    }
    tip.DestroyWindow();
    owner.DestroyWindow();
}

// A frame with the application's inputs toolbar, its tooltips made by the manager.
class ToolbarTipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousResources = AfxGetResourceHandle();
        AfxSetResourceHandle(MarlevoResources_dialogtests());
        CKTToolBar::CleanUpGlobals();
        CKTToolBar::SetSizes(CSize(23, 22), CSize(16, 15));
        CKTToolTipParams params;
        params.useLookColors = TRUE;
        manager.SetTooltipParams(KT_TOOLTIP_ALL, RUNTIME_CLASS(CKTToolTipCtrl), &params);
        frame = new CFrameWnd;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(nullptr, "Tips", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 200)));
        ASSERT_TRUE(bar.CreateToolBar(frame));
        ASSERT_TRUE(bar.LoadFromResource(IDR_INPUTS_TOOLBAR, 0, 0, FALSE, 0, 0, IDB_PANE_TOOLBARS));
        bar.MoveWindow(0, 0, 300, 40);
        bar.ShowWindow(SW_SHOWNOACTIVATE);
        bar.LayoutButtons();
        PumpAppUntilIdle();
    }
    void TearDown() override
    {
        LeaveTools();
        if (bar.GetSafeHwnd() != nullptr) bar.DestroyWindow();
        frame->DestroyWindow();
        CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager));
        CKTToolBar::CleanUpGlobals();
        AfxSetResourceHandle(previousResources);
    }
    CKTToolTipCtrl* Tip() const { return dynamic_cast<CKTToolTipCtrl*>(bar.GetToolTip()); }
    CPoint At(int index) const
    {
        CPoint point = bar.GetButton(index)->Rect().CenterPoint();
        bar.ClientToScreen(&point);
        return point;
    }

    HeadlessDesktop desktop{640, 480};
    HINSTANCE previousResources = nullptr;
    CKTTooltipManager manager;
    CFrameWnd* frame = nullptr;
    CKTToolBar bar;
};

TEST_F(ToolbarTipTest, AHoveredButtonShowsItsImageAndCommandAndTheStateGoesWhenTheTipHides)
{
    ASSERT_NE(Tip(), nullptr) << "the bar's tooltip is the toolkit's";
    EXPECT_TRUE(Tip()->GetParams().useLookColors);
    const struct {
        int index;
        const char* description;
    } hovers[] = {{0, "Add Input"}, {1, "Delete Input"}};
    for (const auto& hover : hovers) {
        SCOPED_TRACE(hover.description);
        RestAt(At(hover.index), *bar.GetToolTip());
        CKTToolTipCtrl* tip = Tip();
        ASSERT_TRUE(tip->IsWindowVisible());
        EXPECT_EQ(tip->GetHotButton(), bar.GetButton(hover.index));
        EXPECT_EQ(std::string(tip->GetDescription()), hover.description);
        EXPECT_EQ(tip->GetImageSize(), CSize(16, 16));
        EXPECT_EQ(tip->GetOwnerToolBar(), &bar);

        LeaveTools();
        EXPECT_FALSE(tip->IsWindowVisible());
        EXPECT_EQ(tip->GetHotButton(), nullptr);
        EXPECT_TRUE(tip->GetDescription().IsEmpty());
        EXPECT_TRUE(tip->GetHint().IsEmpty());
        EXPECT_EQ(tip->GetFixedLocation(), CPoint(-1, -1));
    }
}

TEST_F(ToolbarTipTest, ALookSwitchReachesTheBarAndTheNextTipTakesTheNewLooksColours)
{
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager2003));
    ASSERT_NE(Tip(), nullptr) << "made again as the toolkit's tooltip";
    RestAt(At(0), *bar.GetToolTip());
    CKTToolTipParams look;
    CKTVisualManager::Current()->GetTooltipParams(look, UINT(-1));
    look.useLookColors = TRUE;
    EXPECT_EQ(Tip()->GetParams(), look);
    EXPECT_NE(look.fillColor, COLORREF(-1)) << "the 2003 look fills with its bar colours";
}

TEST(KTToolTipCtrlTest, ABalloonIsLeftToTheTooltipClass)
{
    HeadlessDesktop desktop{640, 480};
    CKTToolTipParams balloon;
    balloon.balloon = TRUE;
    balloon.useLookColors = TRUE;  // the look's record keeps the window a balloon
    TipFixture own(balloon);
    own.Show("A balloon", "with a body");
    const CRect ownShown = own.Shown();
    marlevo::testkit::PixelCanvas ownPixels(ownShown.Width(), ownShown.Height());
    ASSERT_TRUE(::PrintWindow(own.control->GetSafeHwnd(), ownPixels.dc(), PW_RENDERFULLCONTENT));
    LeaveTools();

    TipOwner owner;
    ASSERT_TRUE(owner.Make(CRect(20, 20, 120, 60)));
    CToolTipCtrl plain;
    ASSERT_TRUE(plain.Create(&owner, TTS_ALWAYSTIP | TTS_NOPREFIX | TTS_BALLOON));
    plain.AddTool(&owner, "A balloon", CRect(0, 0, 100, 40), 1);
    RestAt(CPoint(30, 30), plain);
    CRect plainShown;
    plain.GetWindowRect(plainShown);
    EXPECT_EQ(ownShown, plainShown);
    marlevo::testkit::PixelCanvas plainPixels(plainShown.Width(), plainShown.Height());
    ASSERT_TRUE(::PrintWindow(plain.GetSafeHwnd(), plainPixels.dc(), PW_RENDERFULLCONTENT));
    EXPECT_EQ(std::vector<uint32_t>(ownPixels.bits(), ownPixels.bits() + ownShown.Width() * ownShown.Height()),
              std::vector<uint32_t>(plainPixels.bits(), plainPixels.bits() + ownShown.Width() * ownShown.Height()));
    LeaveTools();
    plain.DestroyWindow();
    owner.DestroyWindow();
}

// ---- pictures ----
// Fills and frames are exact; antialiased text may differ by a few levels
// per channel between font rasterisers.
constexpr int kTextTolerance = 16;

// A look whose tooltips ask for corners cut by three pixels.
class RoundedTipLook : public CKTVisualManager {
    DECLARE_DYNCREATE(RoundedTipLook)

public:
    CSize GetToolTipCornerSize(CWnd*) override { return CSize(6, 6); }
};
IMPLEMENT_DYNCREATE(RoundedTipLook, CKTVisualManager)

std::string Golden(const std::string& name)
{
    return std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/dialogs/golden/" + name + ".png";
}

TEST(KTToolTipCtrlTest, PaintsItsParts)
{
    struct Case {
        const char* name;
        int dpi;
        std::function<void(CKTToolTipParams&)> setUp;
        const char* label;
        const char* description;
        const char* hint;
        CRuntimeClass* look;
        bool windows8;
    };
    const auto none = [](CKTToolTipParams&) {};
    const auto separated = [](CKTToolTipParams& p) { p.drawSeparator = TRUE; };
    const Case cases[] = {
        {"tooltip_label", 96, none, "Save", nullptr, nullptr, RUNTIME_CLASS(CKTVisualManager), true},
        {"tooltip_description", 96, separated, "Save", "Saves the list of inputs to a file.", nullptr,
         RUNTIME_CLASS(CKTVisualManager), true},
        {"tooltip_hint", 96, [](CKTToolTipParams& p) { p.hintIcon = ::LoadIcon(nullptr, IDI_INFORMATION); },
         "Paste", nullptr, "Press F1 for more help.", RUNTIME_CLASS(CKTVisualManager), true},
        {"tooltip_gradient", 96,
         [](CKTToolTipParams& p) {
             p.fillColor = RGB(255, 255, 255);
             p.fillGradientColor = RGB(120, 160, 220);
             p.borderColor = RGB(40, 60, 120);
             p.textColor = RGB(20, 20, 60);
         },
         "Save", "Saves the list.", nullptr, RUNTIME_CLASS(CKTVisualManager), true},
        {"tooltip_look_base", 96, [](CKTToolTipParams& p) { p.useLookColors = TRUE; }, "Save", "Saves the list.",
         nullptr, RUNTIME_CLASS(CKTVisualManager), true},
        {"tooltip_look_2003", 96, [](CKTToolTipParams& p) { p.useLookColors = TRUE; }, "Save", "Saves the list.",
         nullptr, RUNTIME_CLASS(CKTVisualManager2003), true},
        {"tooltip_corners_windows7", 96, [](CKTToolTipParams& p) { p.fillColor = RGB(250, 250, 210); }, "Save",
         nullptr, nullptr, RUNTIME_CLASS(RoundedTipLook), false},
        {"tooltip_corners_windows10", 96, [](CKTToolTipParams& p) { p.fillColor = RGB(250, 250, 210); }, "Save",
         nullptr, nullptr, RUNTIME_CLASS(RoundedTipLook), true},
        {"tooltip_description_144", 144, separated, "Save", "Saves the list of inputs to a file.", nullptr,
         RUNTIME_CLASS(CKTVisualManager), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesktopAtDpi desktop(c.dpi);
        CKTVisualManager::SetDefaultManager(c.look);
        const BOOL windows8 = globalData.bIsWindows8;
        globalData.bIsWindows8 = c.windows8 ? TRUE : FALSE;
        CKTToolTipParams params;
        c.setUp(params);
        CKTBaseRibbonElement element;  // outlives the tip, as a ribbon's elements do
        TipFixture f(params);
        if (c.hint != nullptr) f.tip->SetRibbonElement(&element, c.hint);
        f.Show(c.label, c.description);
        const CRect shown = f.Shown();
        marlevo::testkit::PixelCanvas canvas(shown.Width(), shown.Height());
        ASSERT_TRUE(::PrintWindow(f.control->GetSafeHwnd(), canvas.dc(), PW_RENDERFULLCONTENT));
        EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(canvas, Golden(c.name), kTextTolerance, c.name));
        globalData.bIsWindows8 = windows8;
    }
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager));
}

TEST_F(ToolbarTipTest, ATipOfAToolbarButtonShowsTheButtonsImage)
{
    RestAt(At(0), *bar.GetToolTip());
    ASSERT_TRUE(Tip()->IsWindowVisible());
    CRect shown;
    Tip()->GetWindowRect(shown);
    marlevo::testkit::PixelCanvas canvas(shown.Width(), shown.Height());
    ASSERT_TRUE(::PrintWindow(Tip()->GetSafeHwnd(), canvas.dc(), PW_RENDERFULLCONTENT));
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(canvas, Golden("tooltip_toolbar_button"), kTextTolerance,
                                                      "tooltip_toolbar_button"));
}

}  // namespace
