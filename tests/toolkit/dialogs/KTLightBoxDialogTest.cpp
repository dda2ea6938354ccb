// The light box over a toolkit frame: where the dialog lies on the layer,
// what the layer does to the frame's windows and how it blends, the show and
// hide animations on a stepped clock, the caption band and its close button,
// scrolling, and the message box in its light-box form.
#include <gtest/gtest.h>

#include <afx.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/afxframe/AfxFrameRes.h"
#include "platform/afxwin/AfxMsg.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/afxwin/CWinThread.h"
#include "platform/base/SystemProfile.h"
#include "platform/dialog/MessageBoxPresentation.h"
#include "platform/registry/RegistryStore.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/ColouredWindows.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/user/Layered.h"
#include "platform/user/ScrollBar.h"
#include "tests/platform/dialog/TemplateBuilder.h"
#include "tests/toolkit/dialogs/dialog/DialogTestKit.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/KTLightBoxDialog.h"
#include "toolkit/dialogs/KTLightBoxShadow.h"
#include "toolkit/dialogs/KTMessageLightBox.h"
#include "toolkit/dialogs/KTThemedMessageBox.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/graphics/KTAnimationStepper.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonCaptionButton.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonTab.h"

// Gives the module that holds the resources of these tests; SetUp installs it as the resource
// handle for the length of a test.
HINSTANCE MarlevoResources_dialogtests();

namespace {

using dialogtest::ItemSpec;
using dialogtest::TemplateBuilder;
using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PumpAppUntilIdle;

// The colour of the windows under the layer. The blend expectations start from this white, and a
// pixel that has it again shows that no layer lies over it.
constexpr COLORREF kBackground = RGB(255, 255, 255);

// A light box the test can look into and act on at each idle of its loops.
class ProbeLightBox : public CKTLightBoxDialog {
public:
    // With no arguments the box gets neither parameters nor a template id. The tests then hand it
    // a template in memory through InitModalIndirect, which has to come before CreateLightBox or
    // RunModal.
    explicit ProbeLightBox(const DAVI_LIGHTBOXPARAMS* params = nullptr, UINT templateId = 0)
        : CKTLightBoxDialog(templateId, nullptr, params)
    {
    }
    // Counts destructions, so a test can show that a modeless box deleted itself without touching
    // its pointer. Boxes on the stack count as well when they go out of scope.
    ~ProbeLightBox() override { ++deletedCount; }

    // Sets the offset an animation would have set, so that CalcDialogRect can be tried in
    // mid-course without a window or a clock.
    void SetOffset(CPoint offset) { m_ptAnimationOffset = offset; }
    // Derived from the two queries of the base class: an animation is running and it is not the
    // show animation.
    BOOL IsHiding() const { return IsAnimationRunning() && !IsShowAnimationRunning(); }
    // Runs at each idle of the modal loop and of the hide animation; true asks for more idle time.
    std::function<bool(ProbeLightBox&)> onIdle;
    static int deletedCount;

    // With a step installed the idle message ends here and the base class does not see it; without
    // one it goes the usual way. No member is read after the step returns, which is what lets a
    // step destroy the box.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_KICKIDLE && onIdle) {
            const auto idle = onIdle;  // the step may delete this object
            return idle(*this) ? TRUE : FALSE;
        }
        return CKTLightBoxDialog::WindowProc(message, wParam, lParam);
    }
};

int ProbeLightBox::deletedCount = 0;

// Parameters for a box that appears and goes at once. As the placement table below shows, position
// 0 is centred, 1 the left edge, 2 the right, 3 the top and 4 the bottom.
DAVI_LIGHTBOXPARAMS Still(int position = 0)
{
    DAVI_LIGHTBOXPARAMS params;
    params.nPosition = position;
    params.nShowAnimation = 0;
    params.nHideAnimation = 0;
    return params;
}

// Adds WS_CHILD | WS_VISIBLE itself, so callers pass just the styles that differ. The rectangle
// goes into a dialog template and is therefore in dialog units, not pixels.
ItemSpec Control(const char* className, DWORD id, DWORD style, RECT rect, const char* title = "")
{
    ItemSpec item;
    item.className = className;
    item.title = title;
    item.id = id;
    item.style = WS_CHILD | WS_VISIBLE | style;
    item.rect = rect;
    return item;
}

// A popup with a single default OK button. Callers keep the returned vector in a local for as long
// as the box may need it, because InitModalIndirect is given a pointer into its bytes.
std::vector<BYTE> SmallTemplate(DWORD extraStyle = 0, std::string caption = {})
{
    return TemplateBuilder(false, WS_POPUP | extraStyle, RECT{0, 0, 100, 50}, std::move(caption))
        .Item(Control("BUTTON", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, RECT{10, 20, 60, 34}, "OK"))
        .Bytes();
}

// One channel of a layer laid over a colour, in whole numbers. The layer's 50 over white at alpha
// 100 is (5000 + 39525) / 255 = 174; at alpha 1 it is 254, hardly different from white.
int Blend(int layer, int below, int alpha)
{
    return (layer * alpha + below * (255 - alpha)) / 255;
}

// A themed message box record shown as a light box over the owner, without animations.
DAVI_MSGBOXPARAMS LightBoxMessage(HWND owner, const char* text, DWORD style)
{
    DAVI_MSGBOXPARAMS params;
    // Comes first, since the assignments after it replace some of the values it sets.
    InitMessageBoxParams(&params);
    params.hwndOwner = owner;
    params.lpszText = text;
    params.lpszCaption = "Outputs";
    params.dwStyle = style;
    // Chooses the class of the box that is made. The answerers below rely on it when they cast the
    // window they are given to CKTMessageLightBox.
    params.pBoxClass = RUNTIME_CLASS(CKTMessageLightBox);
    params.lightBoxParams.nShowAnimation = 0;
    params.lightBoxParams.nHideAnimation = 0;
    return params;
}

// A real frame with three children that stand for the cases the layer must tell apart: fill is
// visible and enabled, greyed is already disabled, hidden is not visible. While a box is up fill
// is disabled; afterwards it is enabled again, and greyed must still be disabled.
class LightBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The store is emptied here and again in TearDown, so that no setting passes from one test
        // to another.
        CRegistryStore::Instance().Reset();
        // Animations are available; the stepper moves them.
        SetProfileAnimationManager(true);
        // Follows the change of the profile, so that the availability of animations is worked out
        // anew from it.
        CKTAnimationManager::ResetWindowsAnimationAvailability();
        previousResources = AfxGetResourceHandle();
        AfxSetResourceHandle(MarlevoResources_dialogtests());
        ProbeLightBox::deletedCount = 0;
        app.m_nCmdShow = SW_SHOWNORMAL;
        frame = new CKTFrameWnd;  // deletes itself with its window
        // If the frame cannot be made, the test body is skipped but TearDown still runs;
        // frameWindow is then null and its IsWindow check fails harmlessly.
        ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 400)));
        frameWindow = frame->GetSafeHwnd();
        app.m_pMainWnd = frame;
        CRect client;
        frame->GetClientRect(client);
        // Installed before the three windows are created, so that their first painting already
        // uses their own colours.
        spy.SetHandler(marlevo::testkit::PaintInWindowColour());
        // Covers the whole client area, so the colour below any point of the layer is known.
        fill = marlevo::testkit::CreateColouredWindow(spy, "fill", WS_CHILD | WS_VISIBLE, 0, 0, client.Width(),
                                                      client.Height(), frameWindow, kBackground);
        greyed = marlevo::testkit::CreateColouredWindow(spy, "greyed", WS_CHILD | WS_VISIBLE | WS_DISABLED, 0, 0, 5,
                                                        5, frameWindow, kBackground);
        hidden = marlevo::testkit::CreateColouredWindow(spy, "hidden", WS_CHILD, 0, 0, 5, 5, frameWindow, kBackground);
        PumpAppUntilIdle();
    }
    void TearDown() override
    {
        // Cleared before the frame is destroyed: the frame object deletes itself with its window,
        // and the application must not keep a pointer to it.
        app.m_pMainWnd = nullptr;
        if (::IsWindow(frameWindow)) ::DestroyWindow(frameWindow);
        // A test that destroyed the main frame left a quit request behind.
        int exitCode = 0;
        // A quit request can wait in two places, in the thread and in the message queue. Both are
        // emptied, or the next test's message loop would end at once.
        CWinThread::TakePendingQuit(&exitCode);
        MSG quit;
        while (::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        AfxSetResourceHandle(previousResources);
        CRegistryStore::Instance().Reset();
        CKTAnimationManager::ResetWindowsAnimationAvailability();
    }
    CRect FrameClientOnScreen() const
    {
        // TopLeft and BottomRight return references into the rectangle, so the two conversions
        // change it in place.
        CRect client;
        ::GetClientRect(frameWindow, &client);
        ::ClientToScreen(frameWindow, &client.TopLeft());
        ::ClientToScreen(frameWindow, &client.BottomRight());
        return client;
    }
    static CRect WindowRect(CWnd& window)
    {
        CRect rect;
        window.GetWindowRect(rect);
        return rect;
    }
    static BYTE LayerAlpha(CKTLightBoxDialog& box)
    {
        // Stays 0 if the attributes cannot be read. That never passes for a real value, as the
        // lowest alpha expected in these tests is 1.
        BYTE alpha = 0;
        ::GetLayeredWindowAttributes(box.GetLayer()->GetSafeHwnd(), nullptr, &alpha, nullptr);
        return alpha;
    }

    // The desktop is declared first and so destroyed last, after the application, the spy and the
    // stepper that work on it.
    HeadlessDesktop desktop{800, 600};
    CWinApp app{"LightBoxTests"};
    marlevo::testkit::MessageSpy spy;
    CKTAnimationStepper stepper;  // animations move only when a test steps them
    CKTFrameWnd* frame = nullptr;
    HWND frameWindow = nullptr;
    HWND fill = nullptr;
    HWND greyed = nullptr;
    HWND hidden = nullptr;
    HINSTANCE previousResources = nullptr;
};

// ---- placement ------------------------------------------------------------------------------------

TEST_F(LightBoxTest, TheDialogRectangleNeverLeavesTheLayer)
{
    const CRect layer(0, 0, 600, 400);
    const CSize small(200, 100);
    const CSize large(900, 700);
    // A centred box of 200 by 100 starts at ((600 - 200) / 2, (400 - 100) / 2) = (200, 150), and
    // an offset moves it whole. A docked box keeps the edge it is docked to, and the offset moves
    // just the opposite one: at the left, -40 turns a width of 200 into 160; at the bottom, +40
    // moves the top from 300 to 340. A size larger than the layer is cut to it.
    const struct {
        int position;
        CSize size;
        CPoint offset;
        CRect expected;
    } cases[] = {
        {0, small, {0, 0}, {200, 150, 400, 250}},
        {0, small, {40, 0}, {240, 150, 440, 250}},
        {0, large, {0, 0}, {0, 0, 600, 400}},
        {0, large, {40, 0}, {40, 0, 600, 400}},
        {1, small, {0, 0}, {0, 0, 200, 400}},
        {1, small, {-40, 0}, {0, 0, 160, 400}},
        {1, large, {0, 0}, {0, 0, 600, 400}},
        {2, small, {0, 0}, {400, 0, 600, 400}},
        {2, small, {40, 0}, {440, 0, 600, 400}},
        {2, large, {0, 0}, {0, 0, 600, 400}},
        {3, small, {0, 0}, {0, 0, 600, 100}},
        {3, small, {0, -40}, {0, 0, 600, 60}},
        {3, large, {0, 0}, {0, 0, 600, 400}},
        {4, small, {0, 0}, {0, 300, 600, 400}},
        {4, small, {0, 40}, {0, 340, 600, 400}},
        {4, large, {0, 0}, {0, 0, 600, 400}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "position " << c.position << " size " << c.size.cx << " offset "
                                        << c.offset.x << "," << c.offset.y);
        DAVI_LIGHTBOXPARAMS params = Still(c.position);
        // The box never gets a window here: the calculation needs only the position, the offset
        // and the two sizes.
        ProbeLightBox box(&params);
        box.SetOffset(c.offset);
        CRect result;
        box.CalcDialogRect(result, layer, c.size);
        EXPECT_EQ(result, c.expected);
        // A rectangle equal to its own intersection with the layer lies inside it. This holds the
        // rule apart from the expected numbers, for rows added later.
        CRect inside;
        inside.IntersectRect(result, layer);
        EXPECT_EQ(inside, result);
    }
}

// ---- the layer and the frame's windows ------------------------------------------------------------

TEST_F(LightBoxTest, WithoutAMainFrameTheModalRunAnswersCancelAtOnce)
{
    // The frame itself still exists; the application merely no longer names it. TearDown works
    // with frameWindow and still destroys it.
    app.m_pMainWnd = nullptr;
    DAVI_LIGHTBOXPARAMS params = Still();
    ProbeLightBox modal(&params);
    EXPECT_EQ(modal.RunModal(), IDCANCEL);
    EXPECT_EQ(modal.GetSafeHwnd(), nullptr);
    // A refused CreateLightBox does not delete the object, so this box may live on the stack. One
    // that was created and then destroyed deletes itself and must come from new.
    ProbeLightBox modeless(&params);
    EXPECT_FALSE(modeless.CreateLightBox());
    EXPECT_TRUE(::IsWindowEnabled(fill));
}

TEST_F(LightBoxTest, TheLayerCoversTheFrameAndDisablesItsChildrenUntilItGoes)
{
    const std::vector<BYTE> bytes = SmallTemplate();
    // While the box is up: the layer over the client area, the frame's
    // enabled children disabled, a child gone meanwhile never touched.
    auto whileUp = [&](CKTLightBoxDialog& box, HWND doomed) {
        // A fatal assertion leaves this lambda only; the case that called it carries on and still
        // ends its box.
        ASSERT_NE(box.GetLayer(), nullptr);
        CWnd* layer = box.GetLayer();
        EXPECT_EQ(WindowRect(*layer), FrameClientOnScreen());
        EXPECT_EQ(layer->GetExStyle() & (WS_EX_LAYERED | WS_EX_TOOLWINDOW), DWORD(WS_EX_LAYERED | WS_EX_TOOLWINDOW));
        // Owned by the frame, the layer stays above it and goes away with it.
        EXPECT_EQ(::GetWindow(layer->GetSafeHwnd(), GW_OWNER), frameWindow);
        EXPECT_TRUE(layer->IsWindowVisible());
        EXPECT_FALSE(::IsWindowEnabled(fill));
        // While it is up, the box is the one the frame asks before closing. The loop below checks
        // that the frame has forgotten it afterwards, as the pointer would otherwise outlive the
        // box.
        EXPECT_EQ(frame->Impl().GetCloseHandler(), &box);
        // A child that is not visible is left as it was.
        EXPECT_TRUE(::IsWindowEnabled(hidden));
        ::DestroyWindow(doomed);
        // The dialog lies centred on the layer.
        const CRect dialog = WindowRect(box);
        const CRect client = FrameClientOnScreen();
        // One pixel of tolerance, because halving an odd difference rounds.
        EXPECT_NEAR(dialog.CenterPoint().x, client.CenterPoint().x, 1);
        EXPECT_NEAR(dialog.CenterPoint().y, client.CenterPoint().y, 1);
    };
    // Each way a box can end. run gets a child window that it has to see destroyed, either through
    // whileUp or, where no box ever comes up, by itself.
    struct Case {
        const char* how;
        std::function<void(HWND doomed)> run;
    } cases[] = {
        {"a modeless box destroyed",
         [&](HWND doomed) {
             DAVI_LIGHTBOXPARAMS params = Still();
             auto* box = new ProbeLightBox(&params);
             box->InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()));
             ASSERT_TRUE(box->CreateLightBox());
             whileUp(*box, doomed);
             // Destroying the window also deletes the object, so box must not be used after this
             // line.
             box->DestroyWindow();
             EXPECT_EQ(ProbeLightBox::deletedCount, 1);
         }},
        {"a modal box ended by OK",
         [&](HWND doomed) {
             DAVI_LIGHTBOXPARAMS params = Still();
             ProbeLightBox box(&params);
             box.InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()));
             box.onIdle = [&](ProbeLightBox& self) {
                 whileUp(self, doomed);
                 // Ends the modal loop from inside one of its own idle steps, as a press of OK
                 // would.
                 self.SendMessage(WM_COMMAND, IDOK);
                 return false;
             };
             EXPECT_EQ(box.RunModal(), IDOK);
         }},
        {"a dialog that cannot be made after the layer",
         [&](HWND doomed) {
             DAVI_LIGHTBOXPARAMS params = Still();
             ProbeLightBox box(&params, 999);  // no such template
             EXPECT_EQ(box.RunModal(), IDCANCEL);
             ::DestroyWindow(doomed);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // A new child for each case, made before the box so that the layer finds it when it
        // disables the frame's children.
        const HWND doomed = marlevo::testkit::CreateColouredWindow(spy, "doomed", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5,
                                                                   frameWindow, kBackground);
        c.run(doomed);
        // The three together show a full return: what the layer disabled is enabled, what was
        // disabled before stays so, and the frame holds no box.
        EXPECT_TRUE(::IsWindowEnabled(fill));
        EXPECT_FALSE(::IsWindowEnabled(greyed));
        EXPECT_EQ(frame->Impl().GetCloseHandler(), nullptr);
        PumpAppUntilIdle();
        // No layer is left over the frame.
        const CRect client = FrameClientOnScreen();
        // Near the corner, away from where the centred dialog lay. Had the layer stayed, its blend
        // over white would show here instead.
        EXPECT_EQ(HeadlessDesktop::Pixel(client.left + 3, client.top + 3), kBackground);
    }
}

TEST_F(LightBoxTest, AnMDIFrameHoldsTheBoxAsItsCloseHandlerAndAsksItBeforeClosing)
{
    auto* mdi = new CKTMDIFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(mdi->Create(nullptr, "Outputs", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(20, 20, 520, 380)));
    const HWND mdiWindow = mdi->GetSafeHwnd();
    // The light box takes its frame from the application's main window, so the MDI frame is put
    // there. The fixture's frame stays alive beside it.
    app.m_pMainWnd = mdi;
    auto mdiClientOnScreen = [&] {
        CRect client;
        ::GetClientRect(mdiWindow, &client);
        ::ClientToScreen(mdiWindow, &client.TopLeft());
        ::ClientToScreen(mdiWindow, &client.BottomRight());
        return client;
    };
    const std::vector<BYTE> bytes = SmallTemplate();
    // While the box slides in the frame neither closes nor takes another box.
    DAVI_LIGHTBOXPARAMS params;
    // The show animation keeps its default and runs on the stepper, which leaves the box in
    // mid-show until Finish. The hide animation is off, so the close at the end is done within one
    // message.
    params.nHideAnimation = 0;
    auto* box = new ProbeLightBox(&params);
    box->InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()));
    ASSERT_TRUE(box->CreateLightBox());
    EXPECT_EQ(mdi->Impl().GetCloseHandler(), box);
    EXPECT_EQ(::GetWindow(box->GetLayer()->GetSafeHwnd(), GW_OWNER), mdiWindow);
    ::SendMessageA(mdiWindow, WM_CLOSE, 0, 0);
    // The close was refused, since a box that is still being shown cannot be closed, and the frame
    // goes on holding the same box.
    ASSERT_TRUE(::IsWindow(mdiWindow));
    EXPECT_EQ(mdi->Impl().GetCloseHandler(), box);
    DAVI_LIGHTBOXPARAMS still = Still();
    // Has a template of its own, so it is refused because the frame already has a box. It lives on
    // the stack: deletedCount does not include it until the test ends.
    ProbeLightBox refused(&still);
    refused.InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()));
    EXPECT_FALSE(refused.CreateLightBox());
    stepper.Finish();
    // The frame moves: the layer and the box follow it.
    ::SetWindowPos(mdiWindow, nullptr, 120, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Read after the move, so the layer and the box are compared with the frame's new place.
    const CRect client = mdiClientOnScreen();
    EXPECT_EQ(WindowRect(*box->GetLayer()), client);
    EXPECT_NEAR(WindowRect(*box).CenterPoint().x, client.CenterPoint().x, 1);
    EXPECT_NEAR(WindowRect(*box).CenterPoint().y, client.CenterPoint().y, 1);
    // Shown, the box is asked first and goes (deleting itself), then the frame closes.
    const HWND boxWindow = box->GetSafeHwnd();
    ::SendMessageA(mdiWindow, WM_CLOSE, 0, 0);
    EXPECT_FALSE(::IsWindow(boxWindow));
    EXPECT_EQ(ProbeLightBox::deletedCount, 1);
    EXPECT_FALSE(::IsWindow(mdiWindow));
    // The MDI frame deleted itself with its window, so the application is pointed back at a frame
    // that still exists.
    app.m_pMainWnd = frame;
}

// A ribbon that shows the frame's caption stays enabled under the light box
// for its caption buttons; the rest of its elements take no clicks then.
TEST_F(LightBoxTest, OverARibbonFrameOnlyTheRibbonsCaptionButtonsStayUsable)
{
    ::DestroyWindow(fill);  // the ribbon takes the top of the client area
    // Lives on the stack, so its window is destroyed at the end of the test, before the object
    // goes.
    CKTRibbonBar ribbon(TRUE);
    CKTRibbonCategory* first = ribbon.AddCategory("Outputs", 157, 158);
    CKTRibbonCategory* second = ribbon.AddCategory("Inputs", 157, 158);
    ASSERT_TRUE(ribbon.CreateBar(frame, 0x50002800, 59398));
    // Gives the ribbon its place in the frame. Without it the rectangles of the tab and the
    // caption button read below would not be settled.
    frame->RecalcLayout();
    PumpAppUntilIdle();
    ASSERT_TRUE(ribbon.IsReplaceFrameCaption());
    ASSERT_EQ(ribbon.GetActiveCategory(), first);
    // The ribbon reports its elements in its own client coordinates, while clicks and
    // WindowFromPoint work in screen coordinates.
    auto onScreen = [&](const CRect& rect) {
        CPoint point = rect.CenterPoint();
        ribbon.ClientToScreen(&point);
        return point;
    };
    const CPoint tab = onScreen(second->GetTab()->GetRect());
    const CPoint minimise = onScreen(ribbon.GetCaptionButton(0).GetRect());
    // Makes sure that both points really hit the ribbon, so that a click that changes nothing
    // later is the light box's doing and not a miss.
    ASSERT_EQ(::WindowFromPoint(tab), ribbon.GetSafeHwnd());
    ASSERT_EQ(::WindowFromPoint(minimise), ribbon.GetSafeHwnd());
    const CRect ribbonRect = WindowRect(ribbon);
    const std::vector<BYTE> bytes = SmallTemplate();
    DAVI_LIGHTBOXPARAMS params = Still();
    auto* box = new ProbeLightBox(&params);
    box->InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()));
    ASSERT_TRUE(box->CreateLightBox());
    // The layer starts below the ribbon, which stays enabled.
    EXPECT_EQ(WindowRect(*box->GetLayer()).top, ribbonRect.bottom);
    EXPECT_TRUE(ribbon.IsWindowEnabled());
    struct Case {
        const char* what;
        CWnd* window;
        CPoint point;
        // TRUE for a point whose clicks the box keeps away from the ribbon. The caption button
        // gives FALSE although it lies on the ribbon, because it must go on working.
        BOOL over;
    } cases[] = {
        {"a category tab", &ribbon, tab, TRUE},
        {"the minimise caption button", &ribbon, minimise, FALSE},
        {"a point outside the ribbon", &ribbon, CPoint(ribbonRect.left + 5, ribbonRect.bottom + 20), FALSE},
        {"a window that is no ribbon", frame, tab, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(box->IsOverRibbonElement(c.window, c.point), c.over);
    }
    // A click on the other tab changes nothing; the minimise button still works.
    marlevo::testkit::ClickAt(tab);
    PumpAppUntilIdle();
    // Still the first category: the click reached an enabled ribbon but was not acted on.
    EXPECT_EQ(ribbon.GetActiveCategory(), first);
    ASSERT_TRUE(::IsWindow(box->GetSafeHwnd()));
    marlevo::testkit::ClickAt(minimise);
    PumpAppUntilIdle();
    EXPECT_TRUE(::IsIconic(frameWindow));
    // Undoes the minimising, so that the remaining checks work on a frame of normal size.
    frame->ShowWindow(SW_RESTORE);
    PumpAppUntilIdle();
    // Hidden, the ribbon is no element to block.
    ribbon.ShowWindow(SW_HIDE);
    EXPECT_FALSE(box->IsOverRibbonElement(&ribbon, tab));
    ribbon.ShowWindow(SW_SHOW);
    box->DestroyWindow();
    // Without the box the tab takes the click again.
    marlevo::testkit::ClickAt(onScreen(second->GetTab()->GetRect()));
    // The tab's place was worked out afresh for this click, since the frame was minimised and
    // restored and the ribbon hidden and shown since the first time.
    PumpAppUntilIdle();
    EXPECT_EQ(ribbon.GetActiveCategory(), second);
    ribbon.DestroyWindow();
}

TEST_F(LightBoxTest, FloatingWindowsHideWhileTheBoxIsUpAndOnlyThoseStillThereComeBack)
{
    // Both lie to the right of the main frame, which ends at x = 600, so they are hidden for
    // belonging to the frame and not for being covered by the layer.
    auto* kept = new CKTMiniFrameWnd;  // each deletes itself with its window
    ASSERT_TRUE(kept->CreateFrame("Kept", WS_POPUP | WS_VISIBLE | WS_CAPTION, CRect(620, 20, 760, 120), frame));
    auto* gone = new CKTMiniFrameWnd;
    ASSERT_TRUE(gone->CreateFrame("Gone", WS_POPUP | WS_VISIBLE | WS_CAPTION, CRect(620, 140, 760, 240), frame));
    const HWND keptWindow = kept->GetSafeHwnd();
    const HWND goneWindow = gone->GetSafeHwnd();
    const std::vector<BYTE> bytes = SmallTemplate();
    DAVI_LIGHTBOXPARAMS params = Still();
    auto* box = new ProbeLightBox(&params);
    box->InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()));
    ASSERT_TRUE(box->CreateLightBox());
    EXPECT_FALSE(::IsWindowVisible(keptWindow));
    EXPECT_FALSE(::IsWindowVisible(goneWindow));
    // The exact list, in the order of creation. It is what the layer goes by when it shows the
    // windows again.
    EXPECT_EQ(box->GetLayer()->GetHiddenWindows(), (std::vector<HWND>{keptWindow, goneWindow}));
    ::DestroyWindow(goneWindow);
    // The list still holds the handle of the window destroyed just before. That one has to be
    // passed over while the other is shown.
    box->DestroyWindow();
    EXPECT_TRUE(::IsWindowVisible(keptWindow));
    EXPECT_FALSE(::IsWindow(goneWindow));
    ::DestroyWindow(keptWindow);
}

TEST_F(LightBoxTest, ADpiChangeRescalesTheBoxFromItsSizeAtCreation)
{
    const std::vector<BYTE> bytes = SmallTemplate();
    DAVI_LIGHTBOXPARAMS params = Still();
    auto* box = new ProbeLightBox(&params);
    box->InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()));
    ASSERT_TRUE(box->CreateLightBox());
    // The size at 96 DPI, from which both expectations are worked out.
    const CSize created = box->GetNaturalSize();
    const CRect first = WindowRect(*box);
    // Half as large again, rounded up: 100 becomes 150 and 101 becomes (303 + 1) / 2 = 152. Back
    // at 96 the size must be exactly the first one, which holds because each step starts from the
    // size at creation and not from the rounded size before it.
    for (const auto& [dpi, expected] : {std::pair{144, CSize((created.cx * 3 + 1) / 2, (created.cy * 3 + 1) / 2)},
                                        std::pair{96, created}}) {
        SCOPED_TRACE(dpi);
        // The suggestion is merely the present rectangle. The size expected at 144 differs from
        // it, so the box must work out its own and not take this one over.
        CRect suggested = WindowRect(*box);
        box->SendMessage(WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        EXPECT_EQ(box->GetNaturalSize(), expected);
        // Laid out again on the layer, centred.
        EXPECT_EQ(WindowRect(*box).Size(), expected);
    }
    EXPECT_EQ(WindowRect(*box), first);
    box->DestroyWindow();
}

TEST_F(LightBoxTest, TheLayerBlendsItsColourOverTheFrameAndShadesTheSideFacingTheCentre)
{
    const std::vector<BYTE> bytes = SmallTemplate();
    const struct {
        int position;
        int opacity;
        int alpha;            // the layer's alpha
        CPoint shadowOffset;  // from the dialog's edge, on the side facing the frame's centre
    } cases[] = {
        {0, 100, 100, {1, 0}},  // below, past the right edge
        {0, 0, 1, {1, 0}},      // opacity 0 stays (nearly) transparent
        {1, 100, 100, {1, 0}},
        {2, 100, 100, {-2, 0}},
        {3, 100, 100, {0, 1}},
        {4, 100, 100, {0, -2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "position " << c.position << " opacity " << c.opacity);
        // The position picks the edge, and the opacity set below is used as the layer's alpha as
        // it stands, except that 0 becomes 1.
        DAVI_LIGHTBOXPARAMS params = Still(c.position);
        params.nLayerOpacity = static_cast<BYTE>(c.opacity);
        auto* box = new ProbeLightBox(&params);
        box->InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()));
        ASSERT_TRUE(box->CreateLightBox());
        PumpAppUntilIdle();
        EXPECT_EQ(LayerAlpha(*box), c.alpha);
        // Far from the dialog: the platform's blend of 0x323232 over white (one step of rounding).
        const CRect client = FrameClientOnScreen();
        const CRect dialog = WindowRect(*box);
        // Picks the corner away from the dialog. A box docked at the left or the top is measured
        // from the bottom right; a centred one and those docked at the right or bottom from the
        // top left, clear of their shadow.
        const bool dockedAtTheStart = c.position == 1 || c.position == 3;
        const CPoint far = dockedAtTheStart ? CPoint(client.right - 3, client.bottom - 3)
                                            : CPoint(client.left + 3, client.top + 3);
        const COLORREF plain = HeadlessDesktop::Pixel(far.x, far.y);
        // 174 for alpha 100 and 254 for alpha 1. The three channels share it, because both the
        // layer's colour and the background are grey tones.
        const int expected = Blend(0x32, 255, c.alpha);
        EXPECT_NEAR(GetRValue(plain), expected, 1);
        EXPECT_NEAR(GetGValue(plain), expected, 1);
        EXPECT_NEAR(GetBValue(plain), expected, 1);
        // At alpha 1 the layer changes a channel by a single step at most, too little to tell a
        // shadow from the plain layer.
        if (c.alpha > 1) {
            CPoint near = dialog.CenterPoint();
            // Both signs lead to the first pixel outside the dialog. Right and bottom are
            // exclusive, so +1 gives right - 1 + 1 = right; on the other side -2 gives left - 2 +
            // 1 = left - 1.
            if (c.shadowOffset.x > 0) near.x = dialog.right - 1 + c.shadowOffset.x;
            if (c.shadowOffset.x < 0) near.x = dialog.left + c.shadowOffset.x + 1;
            if (c.shadowOffset.y > 0) near.y = dialog.bottom - 1 + c.shadowOffset.y;
            if (c.shadowOffset.y < 0) near.y = dialog.top + c.shadowOffset.y + 1;
            // The shadow makes the layer darker, so a lower value than that of the plain layer is
            // enough; its exact course is not fixed here.
            EXPECT_LT(GetRValue(HeadlessDesktop::Pixel(near.x, near.y)), GetRValue(plain));
        }
        box->DestroyWindow();
    }
}

// ---- animations ------------------------------------------------------------------------------------

TEST_F(LightBoxTest, ACentredBoxSlidesInAndADockedOneGrows)
{
    const std::vector<BYTE> bytes = SmallTemplate();
    // The distance of the slide in the frame's pixels, scaled as the box does it for its DPI.
    const int slide = globalUtils.ScaleIntForWindow(CKTLightBoxDialog::kSlideDistance, frameWindow);
    for (int position : {0, 1}) {
        SCOPED_TRACE(position);
        DAVI_LIGHTBOXPARAMS params;
        params.nPosition = position;
        params.nHideAnimation = 0;
        auto* box = new ProbeLightBox(&params);
        box->InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()));
        ASSERT_TRUE(box->CreateLightBox());
        ASSERT_TRUE(box->IsShowAnimationRunning());
        // A box that is still being shown answers that it cannot close, which is what makes the
        // frame refuse to close too.
        EXPECT_FALSE(box->CanCloseNow());
        const CSize natural = box->GetNaturalSize();
        const CRect client = FrameClientOnScreen();
        // Where the centred box comes to rest. At the start it lies the slide distance to the
        // right of this.
        const int centredLeft = client.left + (client.Width() - natural.cx) / 2;
        // The fade starts at 1, the same lowest value that an opacity of 0 gives.
        EXPECT_EQ(LayerAlpha(*box), 1);
        if (position == 0) {
            // Kind 3 moves a box of full size, while kind 2, used for the docked box, starts at
            // width 0 and lets it grow.
            EXPECT_EQ(box->GetAnimationKind(), 3);
            EXPECT_EQ(WindowRect(*box).left, centredLeft + slide);
        } else {
            EXPECT_EQ(box->GetAnimationKind(), 2);
            EXPECT_EQ(WindowRect(*box).Width(), 0);
        }
        stepper.Step(0.5);
        // The layer fades in faster than the box moves: at half the time it has 75 of its 100,
        // while the centred box has half its way left and the docked one half its width, rounded
        // up, so 101 would give 51.
        EXPECT_EQ(LayerAlpha(*box), 75);
        if (position == 0)
            EXPECT_EQ(WindowRect(*box).left, centredLeft + slide / 2);
        else
            EXPECT_EQ(WindowRect(*box).Width(), (natural.cx + 1) / 2);
        stepper.Finish();
        EXPECT_FALSE(box->IsShowAnimationRunning());
        EXPECT_EQ(LayerAlpha(*box), 100);
        // The full width at the end, so no rounding from the steps in between is left in the
        // result.
        EXPECT_EQ(WindowRect(*box).Width(), natural.cx);
        if (position == 0) EXPECT_EQ(WindowRect(*box).left, centredLeft);
        box->DestroyWindow();
    }
}

TEST_F(LightBoxTest, WhileShowingInputIsSwallowedAndTheLayerOnlyFocusesAfterwardsItCancels)
{
    const std::vector<BYTE> bytes = SmallTemplate();
    DAVI_LIGHTBOXPARAMS params;
    params.nHideAnimation = 0;
    auto* box = new ProbeLightBox(&params);
    box->InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()));
    ASSERT_TRUE(box->CreateLightBox());
    const HWND window = box->GetSafeHwnd();
    // Near the end but not at it: the box is almost in place and its button can be hit, yet the
    // show animation still counts as running.
    stepper.Step(0.9);
    // A click on the OK button and Escape do nothing while the box slides in.
    CRect button;
    ::GetWindowRect(::GetDlgItem(window, IDOK), &button);
    // Aimed at the button's present place, read just before, because the box has not reached its
    // final position.
    marlevo::testkit::ClickAt(button.CenterPoint());
    marlevo::testkit::PressKey(VK_ESCAPE);
    PumpAppUntilIdle();
    ASSERT_TRUE(::IsWindow(window));
    // A click on the layer only gives the dialog the focus.
    ::SetFocus(frameWindow);
    const CRect client = FrameClientOnScreen();
    marlevo::testkit::ClickAt(CPoint(client.left + 3, client.top + 3));
    PumpAppUntilIdle();
    ASSERT_TRUE(::IsWindow(window));
    // The focus was put on the frame before the click, so finding it in the dialog now is the work
    // of that click.
    EXPECT_TRUE(::GetFocus() == window || ::IsChild(window, ::GetFocus()));
    stepper.Finish();
    // Shown, a click on the layer cancels the box (modeless: destroyed and deleted).
    marlevo::testkit::ClickAt(CPoint(client.left + 3, client.top + 3));
    PumpAppUntilIdle();
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(ProbeLightBox::deletedCount, 1);
    // The layer went with the box and enabled the frame's child again.
    EXPECT_TRUE(::IsWindowEnabled(fill));
}

TEST_F(LightBoxTest, TheFrameDestroyingTheBoxDuringItsHideAnimationLeavesNothingTouched)
{
    const std::vector<BYTE> bytes = SmallTemplate();
    // Modeless: the frame goes while the box slides out; the box deletes itself.
    auto* box = new ProbeLightBox;
    box->InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()));
    ASSERT_TRUE(box->CreateLightBox());
    // Ends the show animation, since a cancel is ignored while it runs.
    stepper.Finish();
    // The object will be gone after the cancel, so the checks use the handle.
    const HWND window = box->GetSafeHwnd();
    int hidingIdles = 0;
    // Idle steps before the hide animation do nothing. In the first one during it the frame is
    // destroyed, and the box with it, while its own animation loop is still on the stack.
    box->onIdle = [&](ProbeLightBox& self) {
        if (!self.IsHiding()) return false;
        ++hidingIdles;
        ::DestroyWindow(frameWindow);
        // self may already be deleted here. The step itself survives because WindowProc runs a
        // local copy of it, and it touches nothing but locals of the test.
        return false;
    };
    ::SendMessageA(window, WM_COMMAND, IDCANCEL, 0);
    // Exactly one: the loop of the hide animation has to notice that its window is gone and stop,
    // not ask for another step.
    EXPECT_EQ(hidingIdles, 1);
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_FALSE(::IsWindow(frameWindow));
    EXPECT_EQ(ProbeLightBox::deletedCount, 1);
}

TEST_F(LightBoxTest, AModalBoxRunsItsHideAnimationToTheEndBeforeItsLoopEnds)
{
    const std::vector<BYTE> bytes = SmallTemplate();
    ProbeLightBox modal;
    modal.InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()));
    bool sawHide = false;
    // Acts on the state the box is in, not on a count of idles. The first branch ends the show
    // animation before it cancels, as a cancel during it is ignored. The second may be entered
    // while that SendMessage has not yet returned; the two cannot apply at once, because IsHiding
    // excludes the show animation.
    modal.onIdle = [&](ProbeLightBox& self) {
        if (self.IsShowAnimationRunning()) {
            stepper.Finish();
            self.SendMessage(WM_COMMAND, IDCANCEL);
        } else if (self.IsHiding()) {
            sawHide = true;
            EXPECT_FALSE(self.CanCloseNow());
            stepper.Finish();
        }
        return false;
    };
    EXPECT_EQ(modal.RunModal(), IDCANCEL);
    // Without this the test would also pass if the box went without any hide animation.
    EXPECT_TRUE(sawHide);
    EXPECT_TRUE(::IsWindowEnabled(fill));
}

// ---- caption band and close button -------------------------------------------------------------------

TEST_F(LightBoxTest, TheCaptionBandShowsTheTitleAndItsCloseButtonCancels)
{
    const std::vector<BYTE> bytes = SmallTemplate(WS_CAPTION | WS_SYSMENU, "Settings");
    DAVI_LIGHTBOXPARAMS params = Still();
    ProbeLightBox box(&params);
    box.InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()));
    int steps = 0;
    box.onIdle = [&](ProbeLightBox& self) {
        // The checks run in the first idle alone. Later ones find the count raised and return, so
        // the box is not clicked twice.
        if (steps++ > 0) return false;
        EXPECT_EQ(self.GetCaptionBandText(), "Settings");
        // The template asked for a caption and a system menu, but the window has neither style:
        // the box keeps the title and draws the band and the button itself.
        EXPECT_EQ(self.GetStyle() & (WS_CAPTION | WS_SYSMENU), 0u);
        // The height of the band: a line of text in the box's window plus 4.
        const int height = globalUtils.GetTextHeight(self.GetSafeHwnd()) + 4;
        const CRect window = WindowRect(self);
        EXPECT_TRUE(self.HasCloseButton());
        if (!self.HasCloseButton()) return false;
        // A square of the caption's height at the right end of the top edge, below the border.
        EXPECT_EQ(self.GetCloseButtonRect(), CRect(window.right - height, window.top + 1, window.right,
                                                   window.top + 1 + height));
        CRect client;
        self.GetClientRect(client);
        self.ClientToScreen(client);
        // The client area proper begins under the band. The hit test below nevertheless answers
        // HTCLIENT for the band.
        EXPECT_EQ(client.top, window.top + 1 + height);
        const CPoint close = self.GetCloseButtonRect().CenterPoint();
        const CPoint band(window.left + 20, window.top + 1 + height / 2);
        // A code of the box's own, not the system's HTCLOSE. The mouse messages that follow carry
        // it back to the box.
        EXPECT_EQ(self.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(close.x, close.y)), CKTLightBoxDialog::kHitClose);
        // The band is client area: the box cannot be dragged by it.
        EXPECT_EQ(self.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(band.x, band.y)), HTCLIENT);
        // Hovering captures the mouse; a cancelled mode lets it go.
        self.SendMessage(WM_NCMOUSEMOVE, CKTLightBoxDialog::kHitClose, MAKELPARAM(close.x, close.y));
        EXPECT_TRUE(self.IsCloseButtonHot());
        EXPECT_EQ(::GetCapture(), self.GetSafeHwnd());
        self.SendMessage(WM_CANCELMODE);
        EXPECT_FALSE(self.IsCloseButtonHot());
        EXPECT_EQ(::GetCapture(), nullptr);
        // Pressed and released on it: the box is cancelled.
        marlevo::testkit::ClickAt(close);
        return false;
    };
    EXPECT_EQ(box.RunModal(), IDCANCEL);
    EXPECT_GE(steps, 1);
}

TEST_F(LightBoxTest, TheBoxFollowsItsFramesFloatStatusAsAMiniFrameDoes)
{
    const std::vector<BYTE> bytes = SmallTemplate();
    DAVI_LIGHTBOXPARAMS params = Still();
    auto* box = new ProbeLightBox(&params);
    box->InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()));
    ASSERT_TRUE(box->CreateLightBox());
    // The style that marks a window whose activation is kept in step with its frame's.
    EXPECT_NE(box->GetStyle() & MFS_SYNCACTIVE, 0u);
    // The steps run in this order on one box, so each expectation includes what the earlier steps
    // left: FS_HIDE takes only the visibility away, FS_SHOW brings it back before FS_DISABLE, and
    // the last step changes neither.
    const struct {
        WPARAM status;
        bool visible;
        bool enabled;
    } steps[] = {
        {FS_HIDE, false, true},
        {FS_SHOW, true, true},
        {FS_DISABLE, true, false},
        {FS_ENABLE | FS_ACTIVATE, true, true},
        {FS_DEACTIVATE, true, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.status);
        // It answers that it keeps its activation in step with the frame.
        EXPECT_NE(box->SendMessage(WM_FLOATSTATUS, step.status), 0);
        EXPECT_EQ(box->IsWindowVisible() != FALSE, step.visible);
        EXPECT_EQ(box->IsWindowEnabled() != FALSE, step.enabled);
    }
    box->DestroyWindow();
}

// ---- scrolling ------------------------------------------------------------------------------------

TEST_F(LightBoxTest, ABoxLargerThanTheFrameScrollsByBarsWheelAndFocus)
{
    // Larger than the frame in both directions, with the second edit so near the bottom that it is
    // out of sight until the box scrolls.
    const std::vector<BYTE> bytes =
        TemplateBuilder(false, WS_POPUP | WS_VSCROLL | WS_HSCROLL, RECT{0, 0, 600, 500})
            .Item(Control("EDIT", 101, WS_TABSTOP | WS_BORDER, RECT{5, 5, 60, 17}))
            .Item(Control("EDIT", 102, WS_TABSTOP | WS_BORDER, RECT{5, 470, 60, 482}))
            .Bytes();
    DAVI_LIGHTBOXPARAMS params = Still();
    auto* box = new ProbeLightBox(&params);
    box->InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()));
    ASSERT_TRUE(box->CreateLightBox());
    PumpAppUntilIdle();
    const CRect client = FrameClientOnScreen();
    const CRect window = WindowRect(*box);
    const CSize natural = box->GetNaturalSize();
    // It stays inside the frame; page = what is available, range = its natural size.
    EXPECT_EQ(window, client);
    // The page is the size of the window and the range the full natural size, so the thumb shows
    // which part of the dialog is in view. Both bars start at 0.
    for (const auto& [bar, page, range] : {std::tuple{SB_VERT, window.Height(), natural.cy},
                                           std::tuple{SB_HORZ, window.Width(), natural.cx}}) {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        ASSERT_TRUE(::GetScrollInfo(box->GetSafeHwnd(), bar, &info));
        EXPECT_EQ(int(info.nPage), page);
        EXPECT_EQ(info.nMax, range);
        EXPECT_EQ(info.nPos, 0);
    }
    const int line = globalUtils.ScaleIntForWindow(10, box->GetSafeHwnd());
    // The furthest position: what does not fit into the window. Scrolling on from there must not
    // pass it.
    const int limit = natural.cy - window.Height();
    // Each step starts where the one before ended. OnScroll takes the vertical code in the high
    // byte and the horizontal one in the low byte, where 0xFF means no horizontal movement. From
    // limit, one notch up gives limit - 3 * line, and the last step has to leave the 0 of "top"
    // alone.
    const struct {
        const char* what;
        std::function<void()> act;
        int expected;
    } steps[] = {
        {"line down", [&] { box->OnScroll((SB_LINEDOWN << 8) | 0xFF, 0); }, line},
        {"bottom", [&] { box->OnScroll((SB_BOTTOM << 8) | 0xFF, 0); }, limit},
        {"page down at the end", [&] { box->OnScroll((SB_PAGEDOWN << 8) | 0xFF, 0); }, limit},
        {"wheel up a notch: three lines", [&] { box->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120)); },
         limit - 3 * line},
        {"top", [&] { box->OnScroll((SB_TOP << 8) | 0xFF, 0); }, 0},
        {"wheel with Ctrl: nothing", [&] { box->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, -120)); }, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(::GetScrollPos(box->GetSafeHwnd(), SB_VERT), step.expected);
    }
    // Tab from the first edit to the last scrolls the last into view.
    box->GetDlgItem(101)->SetFocus();
    // The box stands at the top after the last step, so any position above 0 afterwards comes from
    // the change of focus.
    marlevo::testkit::PressKey(VK_TAB);
    PumpAppUntilIdle();
    ASSERT_EQ(::GetFocus(), box->GetDlgItem(102)->GetSafeHwnd());
    EXPECT_GT(::GetScrollPos(box->GetSafeHwnd(), SB_VERT), 0);
    CRect edit;
    box->GetDlgItem(102)->GetWindowRect(edit);
    CRect view;
    box->GetClientRect(view);
    box->ClientToScreen(view);
    CRect visible;
    // IntersectRect returns FALSE when nothing overlaps, and an empty rectangle is compared then.
    // Equality with the whole edit means that it is fully in view, not just its edge.
    EXPECT_EQ(visible.IntersectRect(edit, view) ? visible : CRect(), edit);
    box->DestroyWindow();
}

TEST_F(LightBoxTest, TheScrollBarsBackgroundFollowsTheLookAndTheBackstagePage)
{
    const std::vector<BYTE> bytes = SmallTemplate();
    const struct {
        const char* what;
        BOOL themed;
        BOOL backstage;
        BOOL ownBackground;
        // Whether the box painted the area itself. FALSE leaves it to the scroll bar wrapper, and
        // the thumb colour then keeps the value the caller passed in.
        BOOL painted;
        COLORREF fill;   // what the area shows when painted
        COLORREF thumb;  // the colour handed back (-1: left alone)
    } cases[] = {
        {"plain look: the wrapper's own", FALSE, FALSE, FALSE, FALSE, 0, COLORREF(-1)},
        {"themed: the look's dialog background", TRUE, FALSE, FALSE, TRUE, ::GetSysColor(COLOR_BTNFACE),
         COLORREF(-1)},
        {"themed backstage page: white with a grey thumb", TRUE, TRUE, FALSE, TRUE, RGB(255, 255, 255), 0xC6C6C6},
        {"themed with its own background: the wrapper's own", TRUE, FALSE, TRUE, FALSE, 0, COLORREF(-1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DAVI_LIGHTBOXPARAMS params = Still();
        ProbeLightBox box(&params);
        // Created as a plain dialog on the frame, without a layer, since only the background
        // routine is called.
        ASSERT_TRUE(box.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), frame));
        box.EnableThemedLook(c.themed);
        if (c.backstage) box.SetBackstageMode();
        if (c.ownBackground) box.SetBackgroundColor(RGB(0, 128, 0), FALSE);
        // Starts black, so the white or the dialog colour found at (10, 10) must have been painted
        // by the call.
        marlevo::testkit::PixelCanvas canvas(20, 20, 0xFF000000u);
        CDC* dc = CDC::FromHandle(canvas.dc());
        // A value that no RGB colour has, so an untouched thumb can be told from one that was set.
        COLORREF thumb = COLORREF(-1);
        EXPECT_EQ(box.EraseCompactScrollBarBackground(dc, CRect(0, 0, 20, 20), FALSE, thumb), c.painted);
        EXPECT_EQ(thumb, c.thumb);
        // A COLORREF keeps red in its lowest byte, whereas the canvas gives red in the highest of
        // the three, so the channels are put in the other order before comparing: RGB(1, 2, 3)
        // becomes 0x010203.
        if (c.painted) EXPECT_EQ(canvas.rgb(10, 10), (GetRValue(c.fill) << 16) | (GetGValue(c.fill) << 8) | GetBValue(c.fill));
        box.DestroyWindow();
    }
}

// ---- the message box as a light box ------------------------------------------------------------------

// Answers the light box with a button after looking at the frame under it.
class LightBoxAnswerer : public MessageBoxAnswerer {
public:
    // m_look is set before the body registers the object, so no box can reach an answerer without
    // its function. The destructor takes the registration back, which limits it to the scope of
    // one test.
    explicit LightBoxAnswerer(std::function<int(HWND)> look) : m_look(std::move(look)) { SetMessageBoxAnswerer(this); }
    ~LightBoxAnswerer() override { SetMessageBoxAnswerer(nullptr); }
    // Not copyable: the destructor of a copy would remove the registration while the first object
    // still needs it.
    LightBoxAnswerer(const LightBoxAnswerer&) = delete;
    LightBoxAnswerer& operator=(const LightBoxAnswerer&) = delete;
    // Called while the box is up, so the function can inspect it and the frame; the button id it
    // returns becomes the box's answer.
    MessageBoxAnswer Answer(HWND box, const PresentedMessageBox&) override { return MessageBoxAnswer{m_look(box)}; }

private:
    std::function<int(HWND)> m_look;
};

TEST_F(LightBoxTest, TheMessageBoxAsALightBoxDimsTheFrameAndAnswersWithItsButtons)
{
    // The checks sit in the callback and would be skipped without a word if it were never called,
    // so the test asks for this flag at the end.
    bool lookedAt = false;
    LightBoxAnswerer answerer([&](HWND window) {
        lookedAt = true;
        // Looks among the objects that own their window and does not make a temporary one, so the
        // cast sees the real class of the box.
        auto* box = dynamic_cast<CKTMessageLightBox*>(CWnd::FromHandlePermanent(window));
        EXPECT_NE(box, nullptr);
        // A button is still returned after a failed check, so that the box closes and the test can
        // end.
        if (box == nullptr) return IDNO;
        EXPECT_FALSE(::IsWindowEnabled(fill));
        const CRect client = FrameClientOnScreen();
        CRect inside;
        EXPECT_EQ(inside.IntersectRect(WindowRect(*box), client) ? inside : CRect(), WindowRect(*box));
        // The button area ends at the client's bottom, 10 pixels higher than the plain box's.
        CRect boxClient;
        box->GetClientRect(boxClient);
        EXPECT_EQ(box->GetButtonArea().bottom, boxClient.bottom);
        // What the operator sees: the dimmed frame with the box on it.
        PumpAppUntilIdle();
        CRect frameRect;
        ::GetWindowRect(frameWindow, &frameRect);
        // Copied from the screen and not drawn by the frame, because the dimming and the box come
        // from other windows that are put together only there.
        marlevo::testkit::PixelCanvas canvas(frameRect.Width(), frameRect.Height());
        for (int y = 0; y < frameRect.Height(); ++y)
            for (int x = 0; x < frameRect.Width(); ++x)
                ::SetPixel(canvas.dc(), x, y, HeadlessDesktop::Pixel(frameRect.left + x, frameRect.top + y));
        // Tolerance 16 per channel, for the anti-aliased text of the message and the buttons.
        EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(
            canvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/dialogs/golden/light_box_message_96.png", 16,
            "light_box_message_96"));
        return IDNO;
    });
    DAVI_MSGBOXPARAMS params = LightBoxMessage(frameWindow, "Stop the output \"Channel 1\"?", MB_YESNO | MB_ICONQUESTION);
    // The answer of the callback has to come back as the result of the call, here the No button.
    EXPECT_EQ(DoThemedMessageBox(&params), IDNO);
    EXPECT_TRUE(lookedAt);
    EXPECT_TRUE(::IsWindowEnabled(fill));
    EXPECT_EQ(frame->Impl().GetCloseHandler(), nullptr);
}

// Moved with its frame onto a 144-DPI monitor, the message light box scales
// its icon, button area and fonts from the values kept at creation, the
// button area keeping the light-box frame's margin; back at 96 every
// rectangle is as first laid out.
TEST_F(LightBoxTest, TheMessageLightBoxRescalesFromItsCreationValuesWhenTheDpiChanges)
{
    // Replaces the single screen the fixture set up; the frame is still at 96 DPI when the box
    // opens.
    dlgtest::UseTwoMonitorsAt96And144();
    // What the box reports about its layout at one moment. The icon and the button area are in its
    // client coordinates and the window in screen ones, so the last comparison also covers the
    // box's place.
    struct Snapshot {
        CRect window, icon, area;
        LONG fontHeight = 0;
    };
    auto snap = [](CKTMessageLightBox& box) {
        Snapshot shot;
        box.GetWindowRect(shot.window);
        shot.icon = box.GetIconRect();
        shot.area = box.GetButtonArea();
        LOGFONT font{};
        box.GetMessageFont().GetLogFont(&font);
        shot.fontHeight = font.lfHeight;
        return shot;
    };
    bool lookedAt = false;
    LightBoxAnswerer answerer([&](HWND window) {
        lookedAt = true;
        auto* box = dynamic_cast<CKTMessageLightBox*>(CWnd::FromHandlePermanent(window));
        EXPECT_NE(box, nullptr);
        if (box == nullptr) return IDOK;
        const Snapshot first = snap(*box);
        EXPECT_FALSE(first.icon.IsRectEmpty());
        EXPECT_FALSE(first.area.IsRectEmpty());
        // Taken before the move, so it is the margin at 96. After the move the same call gives the
        // margin at 144.
        const int frameMargin = globalUtils.ScaleIntForWindow(10, window);
        CRect frameRect;
        ::GetWindowRect(frameWindow, &frameRect);
        // Moves the frame without resizing it and lets the messages caused by the move run; the
        // box is never moved by the test and has to follow.
        auto moveFrameTo = [&](CPoint at) {
            ::SetWindowPos(frameWindow, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            PumpAppUntilIdle();
        };
        // Far enough to the right to lie on the second monitor, as the check of the DPI that
        // follows confirms.
        moveFrameTo(CPoint(1100, 100));
        EXPECT_EQ(globalData.GetWindowDpi(window), 144);
        const Snapshot scaled = snap(*box);
        // MulDiv rounds to the nearest whole number: a coordinate of 11 gives 1584 / 96 = 16.5 and
        // so 17.
        EXPECT_EQ(scaled.icon.TopLeft(), CPoint(::MulDiv(first.icon.left, 144, 96), ::MulDiv(first.icon.top, 144, 96)));
        EXPECT_EQ(scaled.icon.Width(), first.icon.Width() * 3 / 2);
        // The margin is not scaled together with the rest: it is taken off, the remainder is
        // scaled, and the margin for the new DPI is added. An area of 50 with a margin of 10
        // becomes 60 + 15 = 75.
        EXPECT_EQ(scaled.area.Height(), ::MulDiv(first.area.Height() - frameMargin, 144, 96) +
                                            globalUtils.ScaleIntForWindow(10, window));
        CRect client;
        box->GetClientRect(client);
        EXPECT_EQ(scaled.area.bottom, client.bottom);
        EXPECT_EQ(scaled.area.right, client.right);
        // A font height may be negative, which means the height of the characters, so the sizes
        // are compared without their sign.
        EXPECT_EQ(std::abs(scaled.fontHeight), ::MulDiv(std::abs(first.fontHeight), 144, 96));
        // The box keeps its own border: the system's does not come back with the new DPI.
        EXPECT_EQ(box->GetStyle() & WS_BORDER, 0u);
        // Still on the frame's layer.
        CRect inside;
        const CRect onLayer = WindowRect(*box->GetLayer());
        EXPECT_EQ(inside.IntersectRect(scaled.window, onLayer) ? inside : CRect(), scaled.window);
        moveFrameTo(frameRect.TopLeft());
        EXPECT_EQ(globalData.GetWindowDpi(window), 96);
        const Snapshot back = snap(*box);
        // Equal to the pixel, not just close: working back from the values rounded at 144 could
        // leave the layout a pixel off.
        EXPECT_EQ(back.window, first.window);
        EXPECT_EQ(back.icon, first.icon);
        EXPECT_EQ(back.area, first.area);
        EXPECT_EQ(back.fontHeight, first.fontHeight);
        return IDOK;
    });
    DAVI_MSGBOXPARAMS params = LightBoxMessage(frameWindow, "The output \"Channel 1\" stopped.", MB_OK | MB_ICONWARNING);
    EXPECT_EQ(DoThemedMessageBox(&params), IDOK);
    EXPECT_TRUE(lookedAt);
    // Undoes the two monitors for the tests that follow. The test uses no fatal assertions, so
    // this line is reached even after a failed check.
    dlgtest::RestoreDefaultScreen();
}

}  // namespace
