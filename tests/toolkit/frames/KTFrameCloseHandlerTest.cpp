// The frame's close handler (a light box over the frame that may veto the
// frame's closing) and the frame's document as the windows list sees it.
#include <gtest/gtest.h>

#include <afx.h>

#include <functional>
#include <vector>

#include "FrameFixture.h"
#include "platform/afxframe/CDocument.h"
#include "platform/afxframe/CView.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "tests/platform/dialog/TemplateBuilder.h"
#include "toolkit/dialogs/KTLightBoxDialog.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/frames/KTWindowsNavigatorItem.h"
#include "toolkit/frames/workspace/KTWorkspace.h"

namespace {

using dialogtest::TemplateBuilder;

// These bytes back the raw template pointer the tests pass on. The fixture keeps its copy in a
// member, so the pointer stays valid for as long as a modal box runs its loop.
std::vector<BYTE> BoxTemplate()
{
    return TemplateBuilder(true, WS_POPUP | WS_VISIBLE, RECT{0, 0, 120, 60}, "Box").Bytes();
}

// A light box without animations whose answers the test sets; it counts
// what the frame tells it.
DAVI_LIGHTBOXPARAMS StillLightBox()
{
    DAVI_LIGHTBOXPARAMS params;
    params.nShowAnimation = 0;
    params.nHideAnimation = 0;
    return params;
}

class TestLightBox : public CKTLightBoxDialog {
public:
    TestLightBox() : CKTLightBoxDialog(0, nullptr, &kStill) {}
    // Static, so that the address given to the base constructor outlives each box.
    static inline const DAVI_LIGHTBOXPARAMS kStill = StillLightBox();
    BOOL canClose = TRUE;
    // FALSE makes OnCancel count the request and stop there, which leaves the box open as if the
    // user had refused.
    BOOL cancelEnds = TRUE;
    int repositions = 0;
    int closeButtonUpdates = 0;
    int cancels = 0;
    // Runs inside the modal loop, the one place where a test can act while DoModal has not yet
    // returned.
    std::function<void(TestLightBox&)> atFirstIdle;

    BOOL CanCloseNow() override { return canClose; }
    // The base is not called, so the box is counted as laid out but not moved by this override.
    void Reposition(BOOL) override { ++repositions; }
    void UpdateCloseButtonRect() override { ++closeButtonUpdates; }
    void OnCancel() override
    {
        // Counted before the answer is looked at, so a refused cancel shows up in the count too.
        ++cancels;
        if (cancelEnds) CKTLightBoxDialog::OnCancel();
    }

protected:
    LRESULT OnKickIdle(WPARAM, LPARAM count)
    {
        // The member is emptied before the call. The callback may send messages or enter another
        // loop, and a further first idle must not run it again. A later idle period also starts at
        // count 0 and then finds nothing to do.
        if (count == 0 && atFirstIdle) std::exchange(atFirstIdle, nullptr)(*this);
        return FALSE;
    }
    DECLARE_MESSAGE_MAP()
};

// Messages other than the idle kick go on to the light box's own map.
BEGIN_MESSAGE_MAP(TestLightBox, CKTLightBoxDialog)
    ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

class FrameCloseHandlerTest : public FrameHooksTest {
protected:
    void SetUp() override
    {
        FrameHooksTest::SetUp();
        workspace.SetRegistryBase("Settings");
        app.m_nCmdShow = SW_SHOWNORMAL;
        // A frame window object deletes itself when its window is destroyed, so no test deletes
        // it. After a close only the saved window handle may be examined, not this pointer.
        frame = new CKTFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(20, 20, 420, 320)));
        frameWindow = frame->GetSafeHwnd();
        app.m_pMainWnd = frame;  // a modal light box lies over the main frame
    }
    void TearDown() override
    {
        // Boxes go before the frame they lie over. One that the frame has already closed has no
        // window left and is merely deleted. Boxes that live on a test's stack are not in this
        // list.
        for (TestLightBox* box : boxes) {
            if (box->GetSafeHwnd() != nullptr) box->DestroyWindow();
            delete box;
        }
        app.m_pMainWnd = nullptr;
        if (::IsWindow(frameWindow)) ::DestroyWindow(frameWindow);
        // A main frame closed by a test asked the thread to quit: that ends here.
        int exitCode = 0;
        // A quit request left behind would end the next test's message loop at once, so both the
        // thread's pending request and the queued messages are taken.
        CWinThread::TakePendingQuit(&exitCode);
        MSG quit;
        while (::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        FrameHooksTest::TearDown();
    }

    // A modeless light box over the frame, registered as its close handler.
    TestLightBox* ModelessHandler()
    {
        auto* box = new TestLightBox;
        // Listed before its window is created, so TearDown frees it even when creation fails. The
        // checks below are EXPECT because ASSERT cannot be used in a function that returns a
        // value.
        boxes.push_back(box);
        EXPECT_TRUE(box->CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), frame));
        EXPECT_TRUE(frame->Impl().SetCloseHandler(box));
        return box;
    }
    // Only success matters here: the values read are dropped. It is true once a placement can be
    // read back under the workspace's registry base.
    bool PlacementSaved()
    {
        CRect rect;
        int flags = 0, show = 0;
        return workspace.ReadWindowPlacement(rect, flags, show);
    }

    CKTWorkspace workspace;
    CKTFrameWnd* frame = nullptr;
    HWND frameWindow = nullptr;
    std::vector<BYTE> bytes = BoxTemplate();
    std::vector<TestLightBox*> boxes;
};

TEST_F(FrameCloseHandlerTest, TheMDIFrameKeepsTheSameRules)
{
    // The refusing case has to run first. A placement saved by the agreeing case would still be
    // there afterwards, and the check for nothing saved would fail.
    struct Case {
        const char* why;
        BOOL canClose;
    } cases[] = {{"a handler that cannot close keeps the frame, nothing saved", FALSE},
                 {"a handler that agrees lets the frame close and save", TRUE}};
    for (const Case& c : cases) {
        auto* mdi = new CKTMDIFrameWnd;
        ASSERT_TRUE(mdi->Create(nullptr, "MDI", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(20, 20, 420, 320)));
        const HWND window = mdi->GetSafeHwnd();
        auto* box = new TestLightBox;
        boxes.push_back(box);
        ASSERT_TRUE(box->CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), mdi));
        ASSERT_TRUE(mdi->Impl().SetCloseHandler(box));
        box->canClose = c.canClose;
        mdi->SendMessage(WM_CLOSE);
        EXPECT_EQ(::IsWindow(window) != FALSE, !c.canClose) << c.why;
        EXPECT_EQ(PlacementSaved(), c.canClose != FALSE) << c.why;
        // DestroyWindow sends no WM_CLOSE, so the frame that was kept open goes away here without
        // the close path being taken again.
        if (::IsWindow(window)) {
            box->canClose = TRUE;
            ::DestroyWindow(window);
        }
    }
}

TEST_F(FrameCloseHandlerTest, AHandlerThatAgreesIsClosedAndTheFrameClosesAndSaves)
{
    TestLightBox* box = ModelessHandler();
    // SendMessage returns after the close has been handled, so the results can be checked at once.
    // The box object itself is still alive, since the fixture owns it.
    frame->SendMessage(WM_CLOSE);
    EXPECT_EQ(box->GetSafeHwnd(), nullptr);
    EXPECT_FALSE(::IsWindow(frameWindow));
    EXPECT_TRUE(PlacementSaved());
}

TEST_F(FrameCloseHandlerTest, AHandlerThatCannotCloseKeepsTheFrameOpenAndNothingSaved)
{
    TestLightBox* box = ModelessHandler();
    box->canClose = FALSE;
    frame->SendMessage(WM_CLOSE);
    EXPECT_TRUE(::IsWindow(frameWindow));
    EXPECT_NE(box->GetSafeHwnd(), nullptr);
    EXPECT_EQ(frame->Impl().GetCloseHandler(), box);
    EXPECT_FALSE(PlacementSaved());

    // While it is busy no other handler takes its place.
    auto* second = new TestLightBox;
    boxes.push_back(second);
    EXPECT_FALSE(frame->Impl().SetCloseHandler(second));
    EXPECT_EQ(frame->Impl().GetCloseHandler(), box);

    // Once it can close, the next one asks it to close first.
    box->canClose = TRUE;
    EXPECT_TRUE(frame->Impl().SetCloseHandler(second));
    EXPECT_EQ(box->GetSafeHwnd(), nullptr);
    EXPECT_EQ(frame->Impl().GetCloseHandler(), second);
}

TEST_F(FrameCloseHandlerTest, AModalHandlerWhoseCancelRefusesKeepsBothOpen)
{
    TestLightBox box;
    box.InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), frame);
    bool frameOpenAfterClose = false;
    CKTLightBoxDialog* handlerAfterClose = nullptr;
    // The results are copied to locals, since by the time DoModal returns the box has ended and
    // the state during the refusal can no longer be read.
    box.atFirstIdle = [&](TestLightBox& self) {
        ASSERT_TRUE(frame->Impl().SetCloseHandler(&self));
        self.cancelEnds = FALSE;
        frame->SendMessage(WM_CLOSE);
        frameOpenAfterClose = ::IsWindow(frameWindow);
        handlerAfterClose = frame->Impl().GetCloseHandler();
        // Ends the loop without going through OnCancel. That is why DoModal gives IDOK and the
        // cancel count stays at the one the frame caused.
        self.EndDialog(IDOK);
    };
    EXPECT_EQ(box.DoModal(), IDOK);
    EXPECT_TRUE(frameOpenAfterClose);
    EXPECT_EQ(handlerAfterClose, &box);
    EXPECT_EQ(box.cancels, 1);
    EXPECT_FALSE(PlacementSaved());
    // Ended, the dialog no longer holds the frame open.
    frame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(::IsWindow(frameWindow));
}

TEST_F(FrameCloseHandlerTest, AModalHandlerThatAcceptsEndsWithTheFramesResult)
{
    TestLightBox box;
    box.InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), frame);
    BOOL asked = FALSE;
    box.atFirstIdle = [&](TestLightBox& self) {
        ASSERT_TRUE(frame->Impl().SetCloseHandler(&self));
        // Asking is only half of a close: the box accepts through the base OnCancel, hence
        // IDCANCEL below, while the frame's window stays.
        asked = frame->Impl().AskCloseHandler(1);
    };
    EXPECT_EQ(box.DoModal(), IDCANCEL);
    EXPECT_TRUE(asked);
    EXPECT_EQ(frame->Impl().GetCloseHandler(), nullptr);
    EXPECT_TRUE(::IsWindow(frameWindow));
}

TEST_F(FrameCloseHandlerTest, TheHandlerFollowsTheFrame)
{
    TestLightBox* box = ModelessHandler();
    // Another window on top: restoring, a non-client press and a size-move
    // each bring the handler back above it.
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), "Other", WS_POPUP | WS_VISIBLE, CRect(0, 0, 50, 50), nullptr, 0));
    // The low four bits of a system command belong to the system, so SC_RESTORE | 2 must still be
    // recognised as a restore. The press at (25, 25) is in screen coordinates, five pixels inside
    // the frame's corner at (20, 20).
    struct Case {
        const char* name;
        std::function<void()> act;
    } cases[] = {
        {"restore", [&] { frame->SendMessage(WM_SYSCOMMAND, SC_RESTORE | 2); }},
        {"non-client press", [&] { frame->SendMessage(WM_NCLBUTTONDOWN, HTBORDER, MAKELPARAM(25, 25)); }},
        {"enter size-move", [&] { frame->SendMessage(WM_ENTERSIZEMOVE); }},
        {"exit size-move", [&] { frame->SendMessage(WM_EXITSIZEMOVE); }},
    };
    for (const Case& each : cases) {
        other.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        // No window above means top of the z-order. Without this check the box could already be on
        // top, and the step would pass without having done anything.
        ASSERT_EQ(::GetWindow(other.GetSafeHwnd(), GW_HWNDPREV), nullptr) << each.name;
        each.act();
        EXPECT_EQ(::GetWindow(box->GetSafeHwnd(), GW_HWNDPREV), nullptr) << each.name;
    }
    other.DestroyWindow();

    // Moving the frame lays the handler out again; a z-order change alone does not.
    box->repositions = box->closeButtonUpdates = 0;
    frame->SetWindowPos(nullptr, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(box->repositions, 1);
    EXPECT_EQ(box->closeButtonUpdates, 1);
    frame->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    EXPECT_EQ(box->repositions, 1);
    // The counts are not reset between the two calls, so 2 means that the z-order change updated
    // the close button once more.
    EXPECT_EQ(box->closeButtonUpdates, 2);
}

TEST_F(FrameCloseHandlerTest, AHandlerDeletedFirstIsForgotten)
{
    TestLightBox* box = ModelessHandler();
    box->DestroyWindow();
    // The box is taken out of the list because it is deleted here, and TearDown would otherwise
    // delete it a second time.
    boxes.pop_back();
    delete box;
    EXPECT_EQ(frame->Impl().GetCloseHandler(), nullptr);
    frame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(::IsWindow(frameWindow));
}

// ---- the frame's document -----------------------------------------------------------------------

class BlankView : public CView {
public:
    // CView leaves OnDraw pure virtual, so even a view that shows nothing has to supply it.
    void OnDraw(CDC*) override {}
};

TEST_F(FrameCloseHandlerTest, TheDocumentWindowNamesTheViewTitlePathAndIcon)
{
    auto* document = new CDocument;  // deleted with its last view
    document->SetPathName("/srv/captures/night.v1/feed.ts", FALSE);
    auto* view = new BlankView;
    CCreateContext context{};
    // The view joins the document named in the creation context, which ties the document's life to
    // the view.
    context.m_pCurrentDoc = document;
    ASSERT_TRUE(view->Create(nullptr, "View", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame, AFX_IDW_PANE_FIRST, &context));
    frame->SetActiveView(view);
    frame->SetWindowText("Feed");
    HICON icon = ::LoadIconA(nullptr, IDI_APPLICATION);
    frame->SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));

    CList<CKTWindowsNavigatorItem*, CKTWindowsNavigatorItem*> list;
    frame->GetDocumentWindows(list);
    ASSERT_EQ(list.GetCount(), 1);
    CKTWindowsNavigatorItem* item = list.GetHead();
    EXPECT_EQ(item->hWnd, view->GetSafeHwnd());
    EXPECT_STREQ(item->label, "Feed");
    // Only the last extension is cut off: "feed.ts" becomes "feed", while the dot in the directory
    // name "night.v1" stays.
    EXPECT_STREQ(item->path, "/srv/captures/night.v1/feed");
    EXPECT_EQ(item->icon, icon);
    EXPECT_EQ(item->ownsIcon, 0);
    // The caller of GetDocumentWindows frees the items. The icon is a shared system one, so
    // ownsIcon is 0 and it must outlive the item.
    delete item;
    EXPECT_EQ(frame->GetInPlaceActiveItem(), nullptr);
    // The frame lets go of the view first, because destroying the view's window also deletes the
    // view object.
    frame->SetActiveView(nullptr);
    view->DestroyWindow();
}

}  // namespace
