// The frame's automatic caption bar: made on request (now or when the
// frame's window comes), refused for a class that is no caption bar, given
// the options, removed with the frame's caption styles put back, and
// replaced by a real ribbon that registers with the frame.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>

#include "FrameFixture.h"
#include "toolkit/frames/KTFrameImpl.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonFrameCaptionBar.h"

namespace {

// The tests look the bar's window up by this child id, which shows whether the window itself is
// there and not merely what the frame's pointer says.
constexpr UINT kCaptionBarId = 0xE807;

// A caption bar of the application's own class.
class OwnCaptionBar : public CKTRibbonFrameCaptionBar {
    // Gives the class the runtime information that RUNTIME_CLASS names in the options, and lets
    // the frame create an object of it.
    DECLARE_DYNCREATE(OwnCaptionBar)
};
IMPLEMENT_DYNCREATE(OwnCaptionBar, CKTRibbonFrameCaptionBar)

class FrameCaptionBarTest : public FrameHooksTest {
protected:
    void TearDown() override
    {
        // Destroying the window also deletes the frame, so only the handle is kept and no test
        // deletes a frame.
        if (::IsWindow(frameWindow)) ::DestroyWindow(frameWindow);
        FrameHooksTest::TearDown();
    }
    // The frame deletes itself with its window.
    CKTFrameWnd* MakeFrame(CKTFrameWnd* frame = new CKTFrameWnd)
    {
        // The default argument makes a new frame for each call. A test can pass its own frame
        // instead, to set it up before the window exists.
        EXPECT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(20, 20, 420, 320)));
        frameWindow = frame->GetSafeHwnd();
        return frame;
    }
    static CWnd* BarWindow(CKTFrameWnd* frame) { return frame->GetDlgItem(kCaptionBarId); }

    HWND frameWindow = nullptr;
};

TEST_F(FrameCaptionBarTest, TheBarTakesTheCaptionAndGivesItBack)
{
    CKTFrameWnd* frame = MakeFrame();
    ASSERT_TRUE(frame->Impl().EnableCaptionBar(TRUE));
    CKTRibbonFrameCaptionBar* bar = frame->Impl().GetCaptionBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(BarWindow(frame), bar);
    EXPECT_EQ(frame->GetRibbonBar(), bar);
    EXPECT_EQ(frame->Impl().GetRibbonBar(), bar);
    EXPECT_TRUE(bar->IsCaptionBarMode());
    // WS_CAPTION is two bits, 0x00C00000, so the whole mask is compared: a frame that keeps only
    // the border bit, 0x00800000, has no caption, though a plain non-zero test would say it has.
    EXPECT_NE(frame->GetStyle() & WS_CAPTION, static_cast<DWORD>(WS_CAPTION)) << "the bar draws the caption";
    EXPECT_FALSE(frame->Impl().EnableCaptionBar(TRUE)) << "one bar at a time";
    // Starts as zeros, so the smallest tracking size can only match if the handler fills it in.
    MINMAXINFO info{};
    frame->Impl().OnGetMinMaxInfo(&info);
    EXPECT_EQ(info.ptMinTrackSize.x, GetSystemMetrics(SM_CXMINTRACK)) << "the bar keeps the smallest tracking size";
    EXPECT_EQ(info.ptMinTrackSize.y, GetSystemMetrics(SM_CYMINTRACK));

    ASSERT_TRUE(frame->Impl().EnableCaptionBar(FALSE));
    EXPECT_EQ(frame->Impl().GetCaptionBar(), nullptr);
    EXPECT_EQ(BarWindow(frame), nullptr);
    EXPECT_EQ(frame->GetRibbonBar(), nullptr);
    EXPECT_EQ(frame->GetStyle() & WS_CAPTION, static_cast<DWORD>(WS_CAPTION));
    EXPECT_FALSE(frame->Impl().EnableCaptionBar(FALSE)) << "nothing left to remove";
}

TEST_F(FrameCaptionBarTest, ABarAskedForBeforeTheWindowComesWithIt)
{
    auto* frame = new CKTFrameWnd;
    CKTCaptionBarOptions options;
    options.barClass = RUNTIME_CLASS(OwnCaptionBar);
    options.showCaptionIcon = 0;
    ASSERT_TRUE(frame->Impl().EnableCaptionBar(TRUE, &options));
    // The request already made the bar object, but it has no window until the frame's own window
    // is created.
    EXPECT_EQ(frame->Impl().GetCaptionBar()->GetSafeHwnd(), nullptr);
    MakeFrame(frame);
    CKTRibbonFrameCaptionBar* bar = frame->Impl().GetCaptionBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(dynamic_cast<OwnCaptionBar*>(bar), nullptr);
    EXPECT_EQ(BarWindow(frame), bar);
    EXPECT_EQ(frame->GetRibbonBar(), bar);
    EXPECT_FALSE(bar->IsCaptionIconVisible()) << "the options reach the bar";
}

TEST_F(FrameCaptionBarTest, AClassThatIsNoCaptionBarIsRefused)
{
    CKTFrameWnd* frame = MakeFrame();
    CKTCaptionBarOptions options;
    // A ribbon bar class, but not a caption bar. The refusal must leave neither a pointer nor a
    // child window behind, hence both checks below.
    options.barClass = RUNTIME_CLASS(CKTRibbonBar);
    EXPECT_FALSE(frame->Impl().EnableCaptionBar(TRUE, &options));
    EXPECT_EQ(frame->Impl().GetCaptionBar(), nullptr);
    EXPECT_EQ(BarWindow(frame), nullptr);
}

TEST_F(FrameCaptionBarTest, ARealRibbonReplacesTheCaptionBar)
{
    CKTFrameWnd* frame = MakeFrame();
    ASSERT_TRUE(frame->Impl().EnableCaptionBar(TRUE));
    CKTRibbonBar ribbon;
    // Creating the ribbon on the frame is all it takes: it registers itself and the caption bar is
    // removed, without a call to EnableCaptionBar(FALSE).
    ASSERT_TRUE(ribbon.CreateBar(frame));
    EXPECT_EQ(frame->Impl().GetCaptionBar(), nullptr);
    EXPECT_EQ(BarWindow(frame), nullptr) << "the caption bar's window went";
    EXPECT_EQ(frame->GetRibbonBar(), &ribbon);
    EXPECT_EQ(frame->Impl().GetRibbonBar(), &ribbon);
    EXPECT_FALSE(frame->Impl().EnableCaptionBar(TRUE)) << "not beside a ribbon";
    // The ribbon is a local, so its window goes while the object still exists and before TearDown
    // destroys the frame.
    ribbon.DestroyWindow();
}

TEST_F(FrameCaptionBarTest, TheCaptionBarIsNamedAsItsFrameIsNow)
{
    CKTFrameWnd* frame = MakeFrame();
    ASSERT_TRUE(frame->Impl().EnableCaptionBar(TRUE));
    CKTRibbonFrameCaptionBar* bar = frame->Impl().GetCaptionBar();
    ASSERT_NE(bar, nullptr);
    // Renamed after the bar was made, so a name copied at creation would still read "Frame" and
    // fail.
    frame->SetWindowText("Renamed");
    VARIANT self{};
    self.vt = VT_I4;
    // Child id 0 asks for the name of the bar itself and not of one of its elements.
    self.lVal = 0;
    BSTR name = nullptr;
    // The string returned belongs to the caller, who frees it at the end.
    ASSERT_EQ(bar->get_accName(self, &name), S_OK);
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(std::u16string(name) == u"Renamed");
    ::SysFreeString(name);
}

}  // namespace
