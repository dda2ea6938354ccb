// The toolkit's print preview in a toolkit frame: the toolbar across the
// frame's client width (or the ribbon's print-preview category when a
// ribbon shows, its page-count button switching images), the page text in
// the status bar's whole-bar pane or sent to the frame, a toolbar whose
// resource is missing, and a two-page preview as a golden picture.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>
#include <vector>

#include "FrameFixture.h"
#include "platform/afxframe/AfxFrameRes.h"
#include "platform/afxframe/CCreateContext.h"
#include "platform/afxframe/CDialogBar.h"
#include "platform/afxframe/CPrintInfo.h"
#include "platform/afxframe/CPrintPreviewState.h"
#include "platform/afxframe/CView.h"
#include "platform/afxframe/res/PreviewBarRes.h"
#include "platform/base/SystemProfile.h"
#include "platform/display/Png.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/docking/KTStatusBar.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/KTPrintPreviewView.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

// The outer size is 600 by 440. The first size in the toolbar test's resize loop is the same, and
// the golden picture's dimensions follow from it, so changing this rectangle means making that
// picture again.
const CRect kPreviewFrameRect(20, 20, 620, 460);

// Prints three pages: a heading and as many black squares as the page number.
class PagesView : public CView {
    DECLARE_DYNCREATE(PagesView)
public:
    // The page count has to be in the info before DoPreparePrinting receives it. With three pages
    // there is still a page after page 2, which is what lets a test reach the text "Pages 2-3".
    BOOL OnPreparePrinting(CPrintInfo* info) override
    {
        info->SetMaxPage(3);
        return DoPreparePrinting(info);
    }
    void OnPrint(CDC* dc, CPrintInfo* info) override
    {
        // The squares start 200 units apart and are 150 wide, so a gap of 50 stays between them.
        // Page 3 draws at 150, 350 and 550, and a page can be told by counting its squares.
        for (UINT i = 0; i < info->m_nCurPage; ++i) dc->FillSolidRect(150 + int(i) * 200, 300, 150, 150, RGB(0, 0, 0));
        dc->FillSolidRect(150, 150, 900, 40, RGB(40, 90, 160));
    }
    // CView leaves OnDraw pure virtual, so it needs a body. OnPrint is overridden without calling
    // it, so the preview's pages do not depend on it.
    void OnDraw(CDC*) override {}
    BOOL StartPreview()
    {
        // The preview keeps running after this call returns, so its state object is made on the
        // heap and not as a local.
        return DoPrintPreview(AFX_IDD_PREVIEW_TOOLBAR, this, RUNTIME_CLASS(CKTPrintPreviewView), new CPrintPreviewState);
    }
};
IMPLEMENT_DYNCREATE(PagesView, CView)

// A toolkit frame that records the texts sent to it as messages.
class PreviewFrame : public CKTFrameWnd {
public:
    // Holds the texts in the order they arrived. A test clears it before the part it wants to look
    // at.
    std::vector<std::string> messages;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // A null lParam means the message carries only a string id in wParam, and there is no text
        // to record. The text is copied because the sender's pointer need not outlive the call.
        // The message goes on to the base class either way, so recording does not change how the
        // frame behaves.
        if (message == WM_SETMESSAGESTRING && lParam != 0) messages.emplace_back(reinterpret_cast<LPCSTR>(lParam));
        return CKTFrameWnd::WindowProc(message, wParam, lParam);
    }
};

// Each test gets a visible frame whose active view is a PagesView. A test adds the status bar or
// the ribbon it needs first and then calls StartPreview, since the preview settles at its creation
// which of them it uses.
class PrintPreviewTest : public FrameHooksTest {
protected:
    PreviewFrame* frame = nullptr;
    PagesView* view = nullptr;
    // The object is there in every test, but it has a window only after AddStatusBar. Before that
    // its pane text reads as empty, which the page text test relies on in its first round.
    CKTStatusBar statusBar;
    // Null unless AddRibbon ran. The fixture owns the object, while the frame and the view delete
    // themselves.
    std::unique_ptr<CKTRibbonBar> ribbon;

    void SetUp() override
    {
        FrameHooksTest::SetUp();
        // The manager is set before the frame is made, so images and colours come from the base
        // look, whatever manager was the default before.
        CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager));
        frame = new PreviewFrame;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(nullptr, "Preview", WS_OVERLAPPEDWINDOW | WS_VISIBLE, kPreviewFrameRect));
        frame->EnableDockSides(0xF000);
        CCreateContext context;
        view = new PagesView;  // deletes itself with its window
        // The id AFX_IDW_PANE_FIRST marks the view as the pane that fills what the bars leave
        // free. The 10 by 10 rectangle is therefore only a start value, which RecalcLayout
        // replaces.
        ASSERT_TRUE(view->Create(nullptr, "View", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame,
                                 AFX_IDW_PANE_FIRST, &context));
        frame->SetActiveView(view);
        frame->RecalcLayout();
        marlevo::testkit::PumpUntilIdle();
    }
    void TearDown() override
    {
        // Some tests end with the preview still open. It is closed while the frame and the
        // original view still exist. After a test that closed it itself, Preview() gives null and
        // this step does nothing.
        if (CKTPrintPreviewView* preview = Preview()) preview->OnPreviewClose();
        if (::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
        // The ribbon object outlives its window, so the handle is tested again after the frame has
        // gone.
        if (ribbon != nullptr && ::IsWindow(ribbon->GetSafeHwnd())) ribbon->DestroyWindow();
        marlevo::testkit::PumpUntilIdle();
        ResetSystemProfile();
        FrameHooksTest::TearDown();
    }
    // Call this before StartPreview: a preview takes the status bar while it is being created. The
    // bar is registered before the layout runs, so that the layout counts it in.
    void AddStatusBar()
    {
        ASSERT_TRUE(statusBar.Create(frame));
        frame->RegisterBar(&statusBar);
        frame->RecalcLayout();
    }
    // Call this before StartPreview as well, because a showing ribbon is the reason the preview
    // makes no toolbar. The print preview category is switched on before the ribbon's window is
    // created.
    void AddRibbon()
    {
        ribbon = std::make_unique<CKTRibbonBar>(TRUE);
        ribbon->EnablePrintPreviewCategory(TRUE);
        ribbon->AddCategory("Home", 0, 0);
        ASSERT_TRUE(ribbon->CreateBar(frame, 0x50002800, 59398));
        frame->RecalcLayout();
    }
    // The preview is found as the frame's active view. Outside a preview that is the PagesView,
    // the cast fails and the result is null. The window test comes first, so a frame that was
    // never made gives null too.
    CKTPrintPreviewView* Preview() const
    {
        return frame != nullptr && ::IsWindow(frame->GetSafeHwnd())
                   ? dynamic_cast<CKTPrintPreviewView*>(frame->GetActiveView())
                   : nullptr;
    }
    // EXPECT is used here because the ASSERT macros cannot return from a function with a result.
    // Callers check the returned pointer with ASSERT_NE before they use it.
    CKTPrintPreviewView* StartPreview()
    {
        EXPECT_TRUE(view->StartPreview());
        marlevo::testkit::PumpUntilIdle();
        return Preview();
    }
    void UpdateCommands()
    {
        // The update that normally comes with idle time is sent by hand, so a test can read button
        // states right after a command. It goes to all levels of child windows.
        frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    }
    // Measured anew at each call, so it follows a resize. The origin is zero, which makes it
    // comparable with rectangles that went through ScreenToClient.
    CRect FrameClient() const
    {
        CRect client;
        frame->GetClientRect(client);
        return client;
    }
};

TEST_F(PrintPreviewTest, WithARibbonNoToolbarIsMadeAndThePageCountButtonSwitchesImages)
{
    AddRibbon();
    CKTPrintPreviewView* preview = StartPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(CKTPrintPreviewView::GetActivePreview(), preview);
    EXPECT_TRUE(preview->IsRibbonPreviewMode());
    EXPECT_TRUE(ribbon->IsPrintPreviewMode());
    EXPECT_EQ(preview->GetToolBar().GetSafeHwnd(), nullptr);
    CKTRibbonElementArray found;
    ribbon->GetElementsByID(AFX_ID_PREVIEW_NUMPAGE, found);
    ASSERT_FALSE(found.empty());
    auto* pages = dynamic_cast<CKTRibbonButton*>(found.front());
    ASSERT_NE(pages, nullptr);
    // The button shows what a click would bring. With one page shown it has image 5 and the text
    // "2", after one toggle image 4 and "1", and a second toggle brings the first state back.
    struct Step {
        bool toggle;
        int image;
        const char* text;
    } const steps[] = {{false, 5, "2"}, {true, 4, "1"}, {true, 5, "2"}};
    for (const Step& step : steps) {
        // The command goes to the frame, as a click would send it, and reaches the preview through
        // the frame's command routing. The first step skips it to check the state at the start.
        if (step.toggle) frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NUMPAGE);
        UpdateCommands();
        EXPECT_EQ(pages->m_nLargeImageIndex, step.image);
        EXPECT_STREQ(pages->GetText(), step.text);
    }
    frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(CKTPrintPreviewView::GetActivePreview(), nullptr);
    EXPECT_FALSE(ribbon->IsPrintPreviewMode()) << "the ribbon leaves the preview with the view";
}

TEST_F(PrintPreviewTest, TheToolbarSpansTheFrameAndItsPageCountButtonTakesTheOtherImage)
{
    CKTPrintPreviewView* preview = StartPreview();
    ASSERT_NE(preview, nullptr);
    CKTPrintPreviewToolBar& toolbar = preview->GetToolBar();
    ASSERT_NE(toolbar.GetSafeHwnd(), nullptr);
    EXPECT_EQ(toolbar.CommandToIndex(CKTPrintPreviewView::kTwoPagesCommand), -1) << "the two-page button goes";
    // If the two images were equal, the checks below would pass even on a button that never
    // changes.
    EXPECT_NE(preview->GetOnePageImage(), preview->GetTwoPageImage());
    CKTToolbarButton* pages = toolbar.GetButton(preview->GetPagesButtonIndex());
    ASSERT_NE(pages, nullptr);
    // The id confirms that the index still names the page-count button, although the two-page
    // button is no longer in the toolbar.
    ASSERT_EQ(pages->m_nID, UINT(AFX_ID_PREVIEW_NUMPAGE));
    UpdateCommands();
    EXPECT_EQ(pages->GetImage(), preview->GetTwoPageImage()) << "one page shown: the button offers two";
    frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NUMPAGE);
    UpdateCommands();
    EXPECT_EQ(pages->GetImage(), preview->GetOnePageImage());
    EXPECT_EQ(toolbar.GetOwner(), preview);

    // These are outer window sizes: first the size the frame already has, then a narrower one,
    // then the widest. The toolbar must follow both shrinking and growing, and it is compared with
    // the client width, which is smaller than the outer width.
    for (const CSize size : {CSize(600, 440), CSize(420, 360), CSize(640, 400)}) {
        frame->SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOMOVE);
        marlevo::testkit::PumpUntilIdle();
        CRect bar;
        toolbar.GetWindowRect(bar);
        // GetWindowRect answers in screen coordinates. Converted to the frame's client area, a top
        // of 0 means the toolbar touches the upper edge.
        frame->ScreenToClient(bar);
        EXPECT_EQ(bar.Width(), FrameClient().Width()) << size.cx;
        EXPECT_EQ(bar.top, 0);
        CRect pane;
        preview->GetWindowRect(pane);
        frame->ScreenToClient(pane);
        EXPECT_EQ(pane.top, bar.bottom) << "the pages start under the toolbar";
    }
}

TEST_F(PrintPreviewTest, ThePageTextGoesToTheStatusBarPaneOrToTheFrame)
{
    // The round without a status bar has to come first, because a bar that was added stays for the
    // rest of the test.
    for (const bool withStatusBar : {false, true}) {
        if (withStatusBar) AddStatusBar();
        // Texts from the layout or from the round before are dropped, so the list compared below
        // starts with this preview's "Page 1".
        frame->messages.clear();
        CKTPrintPreviewView* preview = StartPreview();
        ASSERT_NE(preview, nullptr);
        // The preview opens on page 1, Next moves it to page 2, and the page-count button then
        // shows two pages from there on, which gives "Pages 2-3".
        frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NEXT);
        frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NUMPAGE);
        if (withStatusBar) {
            EXPECT_EQ(preview->GetStatusBar(), &statusBar);
            EXPECT_STREQ(statusBar.GetPaneText(CKTStatusBar::kWholeBarPane), "Pages 2-3");
            EXPECT_TRUE(frame->messages.empty());
        } else {
            EXPECT_EQ(frame->messages, std::vector<std::string>({"Page 1", "Page 2", "Pages 2-3"}));
        }
        // The preview is closed inside the loop, so the second round creates a new one that looks
        // for the status bar again.
        frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
        marlevo::testkit::PumpUntilIdle();
        EXPECT_STREQ(statusBar.GetPaneText(CKTStatusBar::kWholeBarPane), "") << "cleared with the view";
    }
}

TEST_F(PrintPreviewTest, AToolbarResourceThatFailsToLoadLeavesAPreviewWithoutButtons)
{
    AddStatusBar();
    statusBar.SetPaneText(CKTStatusBar::kWholeBarPane, "before");
    // The resource is withheld before the preview starts, because the toolbar is loaded during the
    // preview's creation.
    WithholdResource(WORD(CKTPrintPreviewView::kToolbarId));
    CKTPrintPreviewView* preview = StartPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetToolBar().GetSafeHwnd(), nullptr);
    EXPECT_EQ(preview->GetStatusBar(), nullptr) << "creation ended before the status bar was taken";
    // Page commands do not need the toolbar: they come through the frame. With no status bar of
    // its own, the preview sends the text to the frame, which shows it in pane 0.
    frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NEXT);
    EXPECT_STREQ(statusBar.GetPaneText(0), "Page 2") << "the page text still reaches the frame";
    EXPECT_TRUE(preview->IsWindowVisible());
}

TEST_F(PrintPreviewTest, ATwoPagePreviewWithItsToolbarInTheBaseLook)
{
    CKTPrintPreviewView* preview = StartPreview();
    ASSERT_NE(preview, nullptr);
    frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NUMPAGE);
    UpdateCommands();
    // RDW_UPDATENOW paints before the call returns, so the picture taken next already shows two
    // pages and the updated buttons.
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    const CRect client = FrameClient();
    marlevo::testkit::PixelCanvas canvas(client.Width(), client.Height());
    // Only the client area is captured. The canvas has exactly that size, and canvas pixels are
    // client coordinates of the frame.
    ASSERT_TRUE(PrintWindow(frame->GetSafeHwnd(), canvas.dc(), PW_CLIENTONLY | PW_RENDERFULLCONTENT));
    const std::string golden = std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/frames/golden/print_preview_two_pages.png";
    // Text may differ by 8 per channel; everything outside the toolbar's labels by 2.
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(canvas, golden, 8, "print_preview_two_pages"));
    CRect labels;
    // The region covers the whole toolbar and not each label by itself. It is converted to client
    // coordinates, which match the canvas.
    preview->GetToolBar().GetWindowRect(labels);
    frame->ScreenToClient(labels);
    const marlevo::gdi::Region text(labels);
    auto expected = marlevo::display::ReadPng(golden);
    ASSERT_NE(expected, nullptr);
    auto actual = marlevo::gdi::Surface::create(canvas.width(), canvas.height(), 32, true);
    // The pixels are copied into a 32-bit surface with the alpha byte forced to 0xFF, so the
    // comparison does not depend on what the drawing left in that byte.
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) actual->row32(y)[x] = canvas.pixel(x, y) | 0xFF000000u;
    const marlevo::testkit::ImageDiff diff = marlevo::testkit::CompareImages(*actual, *expected, 2, &text);
    EXPECT_EQ(diff.mismatches, 0) << "max delta " << diff.maxDelta;
}

}  // namespace
