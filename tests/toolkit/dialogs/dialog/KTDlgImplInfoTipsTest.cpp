// Info tips of a themed dialog: the record's title and description, where
// the glyph sits at each DPI and alignment, tips of missing and hidden
// controls, the hand and the click of a clickable tip, a custom-drawn tip
// the dialog declines, the glyph images by DPI and screen depth, and the
// tooltip that shows a hovered tip's title over its description.
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/afxwin/CWinApp.h"
#include "platform/base/SystemProfile.h"
#include "platform/controls/CommCtrl.h"
#include "platform/dialog/TemplateWriter.h"
#include "platform/display/Screen.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/user/Inject.h"
#include "tests/toolkit/dialogs/dialog/DialogFrameLook.h"
#include "toolkit/controls/KTStaticLayout.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/dialogs/KTToolTipCtrl.h"
#include "toolkit/dialogs/KTTooltipManager.h"
#include "toolkit/dialogs/dialog/KTDialog.h"

using dlgtest::DialogFrameLook;
using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PumpAppUntilIdle;

namespace {

// Drives info tips through a small dialog with three controls. Tips are declared by control id on
// the dialog's Impl before Make, and creation turns them into records keyed by window handle, from
// which the tests read glyph positions. Mouse moves, direct messages and forced redraws then act
// on the live window, and the results are read from recorded messages, screen pixels and golden
// images. The fixture installs a recording look and the tooltip class before any window exists,
// and a derived fixture adds monitors of differing DPI.
constexpr UINT kTipEdit = 201, kTipButton = 202, kTipStatic = 203;

// A themed dialog with an edit, a button and a static that notes the info
// tips clicked and answers the custom-drawn ones as told.
class TipDialog : public CKTDialog {
public:
    // The themed look is enabled before the window is created. The template bytes live in a
    // member, so the pointer handed to CreateIndirect stays valid after this method returns.
    BOOL Make()
    {
        marlevo::dialog::TemplateWriter writer(WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, RECT{10, 10, 210, 130}, "Tips", 8,
                                               "MS Shell Dlg");
        writer.AddItem("Edit", "", kTipEdit, WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{10, 10, 90, 24});
        writer.AddItem("Button", "Go", kTipButton, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, RECT{10, 40, 60, 54});
        writer.AddItem("Static", "Note", kTipStatic, WS_CHILD | WS_VISIBLE, RECT{10, 70, 60, 78});
        m_bytes = writer.Bytes();
        EnableThemedLook(TRUE, FALSE);
        return CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(m_bytes.data()), nullptr);
    }
    // Finds the record by window handle and returns the centre of its rectangle in client
    // coordinates. The rectangle is read anew on each call, so a caller sees a glyph that has
    // moved. Ask only for controls with a bound tip: otherwise the lookup leaves the default
    // record, whose rectangle is empty.
    CPoint GlyphCentre(UINT id)
    {
        CKTControlInfoTip tip;
        m_impl.InfoTipsByWindow().Lookup(::GetDlgItem(GetSafeHwnd(), int(id)), tip);
        return tip.m_rect.CenterPoint();
    }
    // Window handles of the controls whose tips were clicked, in order of arrival.
    std::vector<HWND> clicked;
    // The reply to a custom-draw request: nonzero says the dialog has drawn the glyph, zero leaves
    // it to the look.
    LRESULT customAnswer = 0;
    int customAsked = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Both info tip messages are answered here and never reach the base class, so the reply is
        // exactly what the test chose.
        if (message == VIVI_ONCLICKINFOTIP) {
            clicked.push_back(reinterpret_cast<HWND>(lParam));
            return 0;
        }
        if (message == VIVI_ONDRAWCUSTOMINFOTIP) {
            ++customAsked;
            return customAnswer;
        }
        return CKTDialog::WindowProc(message, wParam, lParam);
    }

private:
    std::vector<BYTE> m_bytes;
};

TEST(ControlInfoTipRecord, TheTextIsSplitAtTheFirstNewline)
{
    // Only the first newline separates the parts, so "Title\nFirst\nSecond" keeps its second
    // newline inside the description. A leading newline gives an empty title, and a text without
    // one gives an empty description.
    struct Row {
        const char* given;
        const char* text;
        const char* description;
    } rows[] = {
        {"Title\nBody", "Title", "Body"},
        {"Only a title", "Only a title", ""},
        {"", "", ""},
        {"\nBody only", "", "Body only"},
        {"Title\nFirst\nSecond", "Title", "First\nSecond"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.given);
        const CKTControlInfoTip tip(nullptr, row.given, 4, 0, FALSE, CPoint(0, 0));
        EXPECT_STREQ(tip.m_strText, row.text);
        EXPECT_STREQ(tip.m_strDescription, row.description);
    }
    const CKTControlInfoTip none;
    EXPECT_EQ(none.m_hWnd, nullptr);
    EXPECT_TRUE(none.m_rect.IsRectEmpty());
    EXPECT_EQ(none.m_nImage, 0);
}

TEST(InfoTipImages, TheSourceFollowsTheScaleTheDepthAndThePngChoice)
{
    // With PNG allowed and at least 16 bits, the image grows with the scale: 1.1 still takes the
    // 16 pixel one, while 1.75 already takes the 32 pixel one. At 15 or 8 bits, or with PNG
    // refused, the result is 17317 at 16 pixels, even at scale 2.0.
    struct Row {
        double scale;
        int bits;
        BOOL png;
        UINT id;
        int side;
    } rows[] = {
        {1.0, 32, TRUE, 17312, 16},  {1.1, 32, TRUE, 17312, 16},  {1.25, 32, TRUE, 17313, 20},
        {1.5, 32, TRUE, 17314, 24},  {1.75, 32, TRUE, 17315, 32}, {2.0, 16, TRUE, 17315, 32},
        {2.0, 8, TRUE, 17317, 16},   {1.5, 32, FALSE, 17317, 16}, {1.0, 15, TRUE, 17317, 16},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.scale) + " " + std::to_string(row.bits) + (row.png ? " png" : " no png"));
        CSize size;
        EXPECT_EQ(CKTDlgImpl::InfoTipImageResource(row.scale, row.bits, row.png, size), row.id);
        EXPECT_EQ(size, CSize(row.side, row.side));
    }
}

// Fills and glyph images are exact; antialiased text may differ by a few
// levels per channel between font rasterisers.
constexpr int kInfoTipTolerance = 16;

std::string InfoTipGolden(const std::string& name)
{
    // The path starts from the source directory fixed at build time, so the working directory of
    // the test run does not matter.
    return std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/dialogs/golden/" + name + ".png";
}

class InfoTipTest : public ::testing::Test {
protected:
    // The look and the tooltip class must be in place before a test creates the dialog, because
    // its first paint goes through the look and its tooltip is made from the registered class.
    void SetUp() override
    {
        DialogFrameLook::Reset();
        DialogFrameLook::s_bDrawsFrames = FALSE;
        CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(DialogFrameLook));
        // The application's tooltips are the toolkit's.
        manager.SetTooltipParams(0xFFFF, RUNTIME_CLASS(CKTToolTipCtrl));
    }
    void TearDown() override
    {
        // The window goes first, while the look it paints with still exists. The check covers a
        // test that ended before the dialog was created.
        if (dialog.GetSafeHwnd() != nullptr) dialog.DestroyWindow();
        CKTVisualManager::SetDefaultManager(nullptr);
        CKTVisualManager::DestroyCurrent(FALSE);
    }
    void MakeWithTips()
    {
        // Tips are declared while there is no window yet, so they can name their controls only by
        // id. The edit's tip is the clickable one and the only one with a description. Id 999
        // matches no control in the template, which gives the binding step something to drop.
        CKTDlgImpl& impl = dialog.Impl();
        impl.AddInfoTip(kTipEdit, "Server\nThe address of the stream's server", CKTControlInfoTip::kAlignCentre, 0, TRUE);
        impl.AddInfoTip(kTipButton, "Start", CKTControlInfoTip::kAlignTop, 0, FALSE);
        impl.AddInfoTip(kTipStatic, "Custom", CKTControlInfoTip::kAlignBottom, CKTControlInfoTip::kCustomDrawn);
        impl.AddInfoTip(999, "Nobody's");
        ASSERT_TRUE(dialog.Make());
        dialog.ShowWindow(SW_SHOW);
        PumpAppUntilIdle();
    }
    CPoint OnScreen(CPoint client)
    {
        dialog.ClientToScreen(&client);
        return client;
    }

    // Members are destroyed in reverse order, so the dialog goes before the manager, the desktop
    // and the application it runs on.
    CWinApp app{"InfoTips"};
    HeadlessDesktop desktop{800, 600};
    CKTTooltipManager manager;
    TipDialog dialog;
};

TEST_F(InfoTipTest, TipsAreBoundToTheirControlsAndATipWithoutOneIsDropped)
{
    MakeWithTips();
    const auto& tips = dialog.Impl().InfoTipsByWindow();
    // Four tips were declared and three have a control. The declared list is empty afterwards, so
    // the tip for id 999 was discarded and is not left waiting.
    EXPECT_EQ(tips.GetCount(), 3);
    EXPECT_EQ(dialog.Impl().DeclaredInfoTipCount(), 0);
    CKTControlInfoTip edit;
    ASSERT_TRUE(tips.Lookup(::GetDlgItem(dialog.GetSafeHwnd(), kTipEdit), edit));
    EXPECT_EQ(edit.m_hWnd, ::GetDlgItem(dialog.GetSafeHwnd(), kTipEdit));
    EXPECT_STREQ(edit.m_strText, "Server");
    ASSERT_NE(dialog.Impl().m_pInfoTipTooltip, nullptr);
    EXPECT_NE(dynamic_cast<CKTToolTipCtrl*>(dialog.Impl().m_pInfoTipTooltip), nullptr) << "the manager's class";
}

TEST_F(InfoTipTest, GlyphsSitBesideTheirControls)
{
    MakeWithTips();
    CRect client;
    dialog.GetClientRect(client);
    marlevo::testkit::PixelCanvas canvas(client.Width(), client.Height());
    ASSERT_TRUE(::PrintWindow(dialog.GetSafeHwnd(), canvas.dc(), PW_CLIENTONLY | PW_RENDERFULLCONTENT));
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(canvas, InfoTipGolden("infotip_glyphs"), kInfoTipTolerance,
                                                      "infotip_glyphs"));
}

TEST_F(InfoTipTest, AHiddenControlsTipIsNeitherDrawnNorHit)
{
    MakeWithTips();
    // The point is taken while the button is visible and reused after it is hidden, so both hit
    // tests and both pixel reads look at the same spot.
    const CPoint button = dialog.GlyphCentre(kTipButton);
    CString text, description;
    BOOL clickable = FALSE;
    EXPECT_EQ(dialog.Impl().HitTestInfoTip(button, text, description, clickable),
              ::GetDlgItem(dialog.GetSafeHwnd(), kTipButton));
    const COLORREF drawn = HeadlessDesktop::Pixel(OnScreen(button).x, OnScreen(button).y);
    ::ShowWindow(::GetDlgItem(dialog.GetSafeHwnd(), kTipButton), SW_HIDE);
    dialog.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_EQ(dialog.Impl().HitTestInfoTip(button, text, description, clickable), nullptr);
    const COLORREF after = HeadlessDesktop::Pixel(OnScreen(button).x, OnScreen(button).y);
    EXPECT_NE(after, drawn) << "the glyph is gone";
    // Thirty pixels to the right of the glyph's centre is bare dialog, which gives the background
    // colour without naming it.
    EXPECT_EQ(after, HeadlessDesktop::Pixel(OnScreen(button).x + 30, OnScreen(button).y)) << "plain background";
}

TEST_F(InfoTipTest, OnlyAClickableTipGivesTheHandAndTellsTheDialogOfAClick)
{
    MakeWithTips();
    const HCURSOR hand = ::LoadCursor(nullptr, IDC_HAND);
    struct Row {
        const char* name;
        UINT id;
        bool clickable;
    } rows[] = {{"clickable", kTipEdit, true}, {"plain", kTipButton, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        dialog.clicked.clear();
        const CPoint glyph = dialog.GlyphCentre(row.id);
        // The cursor is chosen while the injected move is being handled, so the queue has to be
        // pumped before it is read. The second row starts with the hand still showing, and so also
        // proves that a plain tip takes it away.
        marlevo::user::InjectMouseMove(OnScreen(glyph));
        PumpAppUntilIdle();
        EXPECT_EQ(::GetCursor() == hand, row.clickable);
        // The button message carries client coordinates, whereas the injected move above needs
        // screen coordinates.
        dialog.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(glyph.x, glyph.y));
        if (row.clickable) {
            EXPECT_EQ(dialog.clicked, std::vector<HWND>{::GetDlgItem(dialog.GetSafeHwnd(), int(row.id))});
        } else {
            EXPECT_TRUE(dialog.clicked.empty());
        }
    }
}

TEST_F(InfoTipTest, ACustomTipTheDialogDoesNotDrawGetsTheLooksGlyph)
{
    for (const LRESULT answer : {LRESULT(1), LRESULT(0)}) {
        SCOPED_TRACE(answer != 0 ? "drawn by the dialog" : "declined");
        // Set before the window is made, because showing the dialog already paints the tips. The
        // second pass keeps the same window and changes only the answer.
        dialog.customAnswer = answer;
        if (dialog.GetSafeHwnd() == nullptr) MakeWithTips();
        // Earlier paints have left entries behind, so the log and the counter are cleared to cover
        // this redraw alone.
        DialogFrameLook::s_calls.clear();
        dialog.customAsked = 0;
        dialog.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        EXPECT_GE(dialog.customAsked, 1);
        const bool glyph = std::find(DialogFrameLook::s_calls.begin(), DialogFrameLook::s_calls.end(),
                                     "info glyph") != DialogFrameLook::s_calls.end();
        // The edit and the button have tips as well, so the check relies on ordinary tips leaving
        // no "info glyph" entry. Only a declined custom tip brings one.
        EXPECT_EQ(glyph, answer == 0);
    }
}

TEST_F(InfoTipTest, HoveringAGlyphShowsItsTitleOverItsDescription)
{
    MakeWithTips();
    auto* tip = dynamic_cast<CKTToolTipCtrl*>(dialog.Impl().m_pInfoTipTooltip);
    ASSERT_NE(tip, nullptr);
    // The first pump lets the tooltip see the move and start its delay. The desktop's clock is
    // then advanced one millisecond past that delay, and the second pump delivers the timer that
    // shows the tip.
    auto restOn = [&](UINT id) {
        marlevo::user::InjectMouseMove(OnScreen(dialog.GlyphCentre(id)));
        PumpAppUntilIdle();
        HeadlessDesktop::AdvanceTime(DWORD(tip->GetDelayTime(TTDT_INITIAL)) + 1);
        PumpAppUntilIdle();
    };
    restOn(kTipEdit);
    ASSERT_TRUE(tip->IsWindowVisible());
    EXPECT_STREQ(tip->GetDescription(), "The address of the stream's server");
    // The title in bold over the description.
    CRect shown;
    tip->GetWindowRect(shown);
    marlevo::testkit::PixelCanvas canvas(shown.Width(), shown.Height());
    ASSERT_TRUE(::PrintWindow(tip->GetSafeHwnd(), canvas.dc(), PW_RENDERFULLCONTENT));
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(canvas, InfoTipGolden("infotip_hovered"), kInfoTipTolerance,
                                                      "infotip_hovered"));

    // Onto the other glyph: the first tip goes and the other comes.
    marlevo::user::InjectMouseMove(OnScreen(dialog.GlyphCentre(kTipButton)));
    // The clock has not been advanced yet, so this pump can only take the old tip down. The new
    // one must wait for its own delay.
    PumpAppUntilIdle();
    EXPECT_FALSE(tip->IsWindowVisible()) << "popped on the way";
    HeadlessDesktop::AdvanceTime(DWORD(tip->GetDelayTime(TTDT_INITIAL)) + 1);
    PumpAppUntilIdle();
    ASSERT_TRUE(tip->IsWindowVisible());
    // The button's tip has no newline, so an empty description also shows that the edit's text was
    // not carried over.
    EXPECT_TRUE(tip->GetDescription().IsEmpty());

    // Cancel pops it.
    dialog.HandleCancel();
    EXPECT_FALSE(tip->IsWindowVisible());
}

TEST_F(InfoTipTest, AGlyphIsNoHandleToDragTheDialogBy)
{
    MakeWithTips();
    dialog.EnableDragByClientArea(TRUE);
    EXPECT_NE(dialog.Impl().HitTestNonClient(OnScreen(dialog.GlyphCentre(kTipEdit))), UINT(HTCAPTION));
    // The same call on bare client area does answer HTCAPTION, which proves that dragging is on
    // and that the glyph is the exception.
    EXPECT_EQ(dialog.Impl().HitTestNonClient(OnScreen(CPoint(4, 4))), UINT(HTCAPTION));
}

TEST_F(InfoTipTest, GlyphsFollowTheirControlsWhenTheLayoutMovesThem)
{
    // The layout is enabled before the window is created, so that GetLayout has one to return
    // below.
    dialog.EnableLayout(TRUE, nullptr, FALSE, FALSE);
    MakeWithTips();
    auto* layout = static_cast<CKTStaticLayout*>(dialog.Impl().GetLayout());
    const HWND edit = ::GetDlgItem(dialog.GetSafeHwnd(), kTipEdit);
    // The edit moves with both directions and is not resized, so it takes up the whole growth of
    // the dialog: 40 pixels across and 30 down.
    ASSERT_TRUE(layout->AddAnchor(edit, CKTStaticLayout::kBoth, CKTStaticLayout::kNone));
    const CPoint before = dialog.GlyphCentre(kTipEdit);
    CRect window;
    dialog.GetWindowRect(window);
    // Only the size changes. The frame stays as thick as before, so the client area grows by the
    // same 40 and 30 pixels.
    dialog.SetWindowPos(nullptr, 0, 0, window.Width() + 40, window.Height() + 30, SWP_NOMOVE | SWP_NOZORDER);
    PumpAppUntilIdle();
    const CPoint after = dialog.GlyphCentre(kTipEdit);
    EXPECT_NEAR(after.x - before.x, 40, 1);
    EXPECT_NEAR(after.y - before.y, 30, 1);
    CString text, description;
    BOOL clickable = FALSE;
    EXPECT_EQ(dialog.Impl().HitTestInfoTip(after, text, description, clickable), edit) << "hit at its new place";
}

// ---------------------------------------------------------------- per DPI

class InfoTipDpiTest : public InfoTipTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first. The monitors and the awareness are set next, and the global
        // data is rebuilt last so that it is computed from them.
        InfoTipTest::SetUp();
        marlevo::display::ScreenConfig config;
        // Four monitors stand side by side, each 800 pixels wide, at scales 1.0, 1.25, 1.5 and
        // 2.0. A window's horizontal position alone therefore decides its DPI.
        config.monitors = {{RECT{0, 0, 800, 600}, RECT{0, 0, 800, 600}, 96, true},
                           {RECT{800, 0, 1600, 600}, RECT{800, 0, 1600, 600}, 120, false},
                           {RECT{1600, 0, 2400, 600}, RECT{1600, 0, 2400, 600}, 144, false},
                           {RECT{2400, 0, 3200, 600}, RECT{2400, 0, 3200, 600}, 192, false}};
        marlevo::display::Screen::instance().configure(config);
        ASSERT_TRUE(SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2));
        KTRebuildGlobalDataForTest();
    }
    void TearDown() override
    {
        // The dialog is destroyed while its monitors still exist. Afterwards the profile and the
        // screen return to their defaults, and the global data is rebuilt from those for the tests
        // that follow.
        InfoTipTest::TearDown();
        ResetSystemProfile();
        marlevo::display::Screen::instance().configure(marlevo::display::ScreenConfig());
        KTRebuildGlobalDataForTest();
    }
};

TEST_F(InfoTipDpiTest, TheGlyphIsSixteenPixelsScaledAThirdOfItRightOfTheControl)
{
    MakeWithTips();
    const HWND edit = ::GetDlgItem(dialog.GetSafeHwnd(), kTipEdit);
    // Each x lies 100 pixels inside its monitor, and each side is 16 times the DPI over 96, so 120
    // DPI gives 20.
    struct Row {
        int dpi, x;
        int side;
    } rows[] = {{96, 100, 16}, {120, 900, 20}, {144, 1700, 24}, {192, 2500, 32}};
    for (const Row& row : rows) {
        dialog.SetWindowPos(nullptr, row.x, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        ASSERT_EQ(globalData.GetWindowDpi(dialog.GetSafeHwnd()), row.dpi);
        // Measured again after each move, so the expectations rest on where the control is now and
        // not on an assumed scaling of the dialog.
        CRect control;
        ::GetWindowRect(edit, &control);
        dialog.ScreenToClient(&control);
        // Centring splits the height left over beside the glyph, and bottom alignment makes the
        // lower edges meet. The bare value 2 is expected to land where top alignment does.
        const struct {
            int alignment;
            int top;
        } alignments[] = {{CKTControlInfoTip::kAlignCentre, control.top + (control.Height() - row.side) / 2},
                          {CKTControlInfoTip::kAlignBottom, control.bottom - row.side},
                          {CKTControlInfoTip::kAlignTop, control.top},
                          {2, control.top}};
        for (const auto& alignment : alignments) {
            for (const CPoint offset : {CPoint(0, 0), CPoint(3, -2)}) {
                SCOPED_TRACE(std::to_string(row.dpi) + " DPI, alignment " + std::to_string(alignment.alignment) +
                             ", offset " + std::to_string(offset.x));
                CRect glyph;
                dialog.Impl().GetInfoTipRect(edit, glyph, alignment.alignment, offset);
                EXPECT_EQ(glyph.Size(), CSize(row.side, row.side));
                // The gap is a whole-number third of the side: 5 pixels for 16, 6 for 20, 8 for 24
                // and 10 for 32. The offset is added unscaled, so (3, -2) moves the glyph three
                // pixels right and two up at every DPI.
                EXPECT_EQ(glyph.left, control.right + row.side / 3 + offset.x);
                EXPECT_EQ(glyph.top, alignment.top + offset.y);
            }
        }
        // Repeats one case with plain numbers, so that the formula above is not checked only
        // against itself.
        if (row.dpi == 144) {
            CRect glyph;
            dialog.Impl().GetInfoTipRect(edit, glyph, CKTControlInfoTip::kAlignTop, CPoint(0, 0));
            EXPECT_EQ(glyph.Width(), 24);
            EXPECT_EQ(glyph.left - control.right, 8);
        }
    }
}

TEST_F(InfoTipDpiTest, GlyphImagesAreDroppedOnADpiChangeAndReloadedAtTheNextPaint)
{
    MakeWithTips();
    dialog.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    CKTToolBarImages& images = dialog.Impl().InfoTipImages();
    ASSERT_GT(images.GetCount(), 0) << "loaded for the first paint";
    EXPECT_EQ(images.GetImageSize(), CSize(16, 16));
    dialog.SetWindowPos(nullptr, 1700, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    RECT suggested{1700, 50, 2100, 350};
    // The DPI change is sent by hand, with 144 for both axes and a suggested rectangle on the
    // third monitor, as Windows passes it.
    dialog.SendMessage(WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    PumpAppUntilIdle();
    ASSERT_GT(images.GetCount(), 0) << "the redraw after the change loaded them again";
    // At 144 DPI the scale is 1.5, so the reloaded images are 24 pixels wide where the first paint
    // had 16. Images kept from before the change would still report 16.
    EXPECT_EQ(images.GetImageSize(), CSize(24, 24));
}

}  // namespace
