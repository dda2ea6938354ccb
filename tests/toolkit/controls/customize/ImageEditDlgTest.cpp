// The button image editor over a 16 x 15 bitmap: its palette by colour
// depth, the tools bar's commands and their states (Paste only with a
// bitmap on the clipboard), paste of larger and smaller bitmaps, copy and
// paste back, and the picker handing its colour to the palette.
#include <gtest/gtest.h>

#include <afx.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "../ControlsTestSupport.h"
#include "platform/afxwin/AfxMsg.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageBoxAnswerer.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/user/Clipboard.h"
#include "toolkit/controls/customize/KTImageEditDlg.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/dialogs/KTColorDialog.h"
#include "toolkit/toolbars/KTToolBarColorButton.h"
#include "toolkit/toolbars/KTToolbarButton.h"

namespace imageeditortest {
namespace {

namespace tk = marlevo::testkit;
using controls_test::Stage;
using tk::PumpAppUntilIdle;

constexpr COLORREF kWhite = RGB(255, 255, 255), kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);

// A bitmap of a size in one colour, with a blue top-left pixel and a red bottom-right one.
HBITMAP MarkedBitmap(int width, int height)
{
    // The caller gets the handle and must pass it on: once Put has placed it on the clipboard, it
    // belongs to the system and must not be deleted here.
    HBITMAP bitmap = controls_test::MakeSolidBitmap(width, height, 0x00FFFFFFu);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    // The bitmap has to leave this DC before it is returned, since GDI lets a bitmap be selected
    // into only one DC at a time.
    HGDIOBJ previous = ::SelectObject(dc.GetSafeHdc(), bitmap);
    dc.SetPixel(0, 0, kBlue);
    // The last pixel is one less than the size each way: (7, 7) for an 8 x 8 bitmap. With the two
    // corners marked, a test can tell where a paste put the picture and whether it was cut.
    dc.SetPixel(width - 1, height - 1, kRed);
    ::SelectObject(dc.GetSafeHdc(), previous);
    return bitmap;
}

// A window that answers the colour dialog it owns: the dialog takes a
// colour and ends with OK.
class AnsweringOwner : public CWnd {
public:
    // Lets the test tell that the dialog really opened, apart from the colour that arrives.
    BOOL sawColorDialog = FALSE;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // A modal dialog sends its owner WM_ENTERIDLE when its queue runs empty, with its own
        // handle in lParam. Answering here works from inside the modal loop, so no timer or second
        // thread is needed.
        if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX) {
            // FromHandlePermanent and the cast give null for a window that is not the toolkit's
            // colour dialog, and the message then takes the normal way below.
            if (auto* dialog = dynamic_cast<CKTColorDialog*>(CWnd::FromHandlePermanent(HWND(lParam)))) {
                sawColorDialog = TRUE;
                // The colour is set before EndDialog, because IDOK is what makes the opener take
                // it.
                dialog->SetNewColor(RGB(12, 34, 56));
                dialog->EndDialog(IDOK);
                return 0;
            }
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The editor works on the fixture's bitmap through a pointer, so a test reads results straight
// from the bitmap with At and drives the editor by sending it commands.
class ImageEditorTest : public testing::Test {
protected:
    void SetUp() override
    {
        KTGetResourceModule();
        bitmap.Attach(controls_test::MakeSolidBitmap(16, 15, 0x00FFFFFFu));
    }
    void TearDown() override
    {
        // The window goes before its C++ object. Some tests have already destroyed it, hence the
        // handle check.
        if (editor && editor->GetSafeHwnd() != nullptr) editor->DestroyWindow();
        editor.reset();
        // The clipboard outlives a test. Without this, a bitmap left by one test would enable
        // Paste in the next, which expects it disabled.
        if (::OpenClipboard(nullptr)) {
            ::EmptyClipboard();
            ::CloseClipboard();
        }
    }
    // May be called again in one test once the earlier window is destroyed, as the palette test
    // does. A failed ASSERT leaves only this helper, not the test that called it.
    void Open(int bitsPerPixel = -1, CWnd* parent = nullptr)
    {
        if (parent == nullptr) parent = &stage.Parent();
        editor = std::make_unique<CKTImageEditDlg>(&bitmap, parent, bitsPerPixel);
        ASSERT_TRUE(editor->Create(CKTImageEditDlg::kTemplateId, parent));
        editor->ShowWindow(SW_SHOW);
        PumpAppUntilIdle();
    }
    // Selects the bitmap into a DC of its own for the read and takes it out again, so that the
    // editor can select it afterwards. It must not be held by another DC during the call.
    COLORREF At(int x, int y)
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap* previous = dc.SelectObject(&bitmap);
        const COLORREF color = dc.GetPixel(x, y);
        dc.SelectObject(previous);
        return color;
    }
    // Ownership of the handle passes to the clipboard when SetClipboardData succeeds.
    // EmptyClipboard first drops what an earlier Put left there.
    void Put(HBITMAP onClipboard)
    {
        ASSERT_TRUE(::OpenClipboard(nullptr));
        ::EmptyClipboard();
        ASSERT_NE(::SetClipboardData(CF_BITMAP, onClipboard), nullptr);
        ::CloseClipboard();
    }
    BOOL PasteEnabled()
    {
        // Asks for the command update now instead of waiting for the next idle time; otherwise the
        // button would still show the state from before the clipboard changed.
        editor->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
        CKTToolBar& bar = editor->ToolsBar();
        const int index = bar.CommandToIndex(CKTImageEditDlg::kPaste);
        // A missing button, index -1, counts as disabled.
        return index >= 0 && (bar.GetButtonStyle(index) & CKTToolbarButton::kDisabled) == 0;
    }
    // Buttons of another class fail the cast and are passed over.
    int OtherButtons()
    {
        int count = 0;
        for (int i = 0; i < editor->Palette().GetCount(); ++i)
            if (auto* button = dynamic_cast<CKTToolBarColorButton*>(editor->Palette().GetButton(i)))
                count += button->m_bIsOther ? 1 : 0;
        return count;
    }
    // Members are destroyed in reverse order: the editor first, then the bitmap it points to, and
    // the stage with the parent window last.
    Stage stage{96, 640, 480};
    CBitmap bitmap;
    std::unique_ptr<CKTImageEditDlg> editor;
};

TEST_F(ImageEditorTest, ThePaletteFollowsTheColourDepth)
{
    struct Row {
        int bits, colours, others;
    };
    // Up to 8 bits the palette has 16 colours and no "other" button; at 24 and 32 bits it has 20
    // and exactly one.
    for (const Row& row : {Row{8, 16, 0}, Row{4, 16, 0}, Row{24, 20, 1}, Row{32, 20, 1}}) {
        SCOPED_TRACE(row.bits);
        Open(row.bits);
        EXPECT_EQ(editor->Palette().Colors().GetSize(), row.colours);
        EXPECT_EQ(OtherButtons(), row.others);
        EXPECT_EQ(editor->Palette().GetColor(), RGB(0, 0, 0)) << "black selected";
        // The next pass replaces the editor object, so its window has to be gone by then.
        editor->DestroyWindow();
    }
}

TEST_F(ImageEditorTest, ToolCommandsSetTheCanvasModeAndAreChecked)
{
    Open();
    // The loop relies on the tool commands having consecutive ids from kFill to kEllipse. An id
    // put between them that is no tool would be tested as one.
    for (UINT command = CKTImageEditDlg::kFill; command <= CKTImageEditDlg::kEllipse; ++command) {
        editor->SendMessage(WM_COMMAND, command);
        EXPECT_EQ(editor->Canvas().m_Mode, CKTImageEditDlg::ModeOfCommand(command));
        // The command sets the mode; the check mark is read only after the button states have been
        // updated.
        editor->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
        const int index = editor->ToolsBar().CommandToIndex(command);
        EXPECT_NE(editor->ToolsBar().GetButtonStyle(index) & CKTToolbarButton::kChecked, 0u) << command;
    }
}

TEST_F(ImageEditorTest, PasteIsEnabledOnlyWithABitmapOnTheClipboard)
{
    Open();
    EXPECT_FALSE(PasteEnabled());
    Put(MarkedBitmap(4, 4));
    EXPECT_TRUE(PasteEnabled());
}

// With nothing to paste the command is disabled, and the framework drops a
// disabled command before it runs: no box, the image as it was.
TEST_F(ImageEditorTest, PasteFromAnEmptyClipboardIsDroppedUnasked)
{
    Open();
    // No answers are scripted, so a box that did appear would show up in Presented().
    tk::ScriptedMessageBoxAnswerer answers;
    editor->SendMessage(WM_COMMAND, CKTImageEditDlg::kPaste);
    EXPECT_TRUE(answers.Presented().empty());
    EXPECT_EQ(At(0, 0), kWhite);
}

// While another thread holds the clipboard open it can be neither read nor
// written: each command says so in a box and leaves the image alone.
TEST_F(ImageEditorTest, ClipboardFailuresAreToldInABox)
{
    Open();
    Put(MarkedBitmap(4, 4));
    // `held` is written before `tried`, so once `tried` is seen the result in `held` is final.
    // `release` tells the holder to let go.
    std::atomic<bool> tried{false}, held{false}, release{false};
    std::thread holder([&] {
        held = ::OpenClipboard(nullptr) != FALSE;
        tried = true;
        while (held && !release) std::this_thread::yield();
        if (held) ::CloseClipboard();
    });
    while (!tried) std::this_thread::yield();
    // The thread must be joined on this path too, because destroying a joinable std::thread ends
    // the program. The join returns at once: without the clipboard the holder does not wait for
    // `release`.
    if (!held) {
        holder.join();
        FAIL() << "the other thread could not hold the clipboard";
    }
    {
        // The answers stand in the order of the commands below, paste before copy. None remaining
        // and two presented means each box came once and no other did.
        tk::ScriptedMessageBoxAnswerer answers({{"Cannot paste bitmap image from the clipboard!", {IDOK, 0}},
                                                {"Cannot copy bitmap image into the clipboard!", {IDOK, 0}}});
        editor->SendMessage(WM_COMMAND, CKTImageEditDlg::kPaste);
        editor->SendMessage(WM_COMMAND, CKTImageEditDlg::kCopy);
        EXPECT_EQ(answers.Remaining(), 0u);
        EXPECT_EQ(answers.Presented().size(), 2u);
    }
    // Has to come before the join, or the holder would spin for ever.
    release = true;
    holder.join();
    EXPECT_EQ(At(0, 0), kWhite) << "nothing pasted";
}

// While another device context holds the image nothing can be read from
// it: the copy is refused in a box and no empty picture reaches the
// clipboard.
TEST_F(ImageEditorTest, AnImageThatCannotBeReadIsNotCopied)
{
    Open();
    // A bitmap already selected into one DC cannot be selected into a second, which makes the
    // editor's own read fail.
    CDC holder;
    holder.CreateCompatibleDC(nullptr);
    CBitmap* previous = holder.SelectObject(&bitmap);
    // Proves that the bitmap really is held; otherwise the copy could succeed and the test would
    // say nothing.
    ASSERT_NE(previous, nullptr);
    {
        tk::ScriptedMessageBoxAnswerer answers({{"Cannot copy bitmap image into the clipboard!", {IDOK, 0}}});
        editor->SendMessage(WM_COMMAND, CKTImageEditDlg::kCopy);
        EXPECT_EQ(answers.Remaining(), 0u);
        EXPECT_EQ(answers.Presented().size(), 1u);
    }
    holder.SelectObject(previous);
    EXPECT_FALSE(::IsClipboardFormatAvailable(CF_BITMAP));
}

struct PasteRow {
    int width, height;
    CPoint blue, red;  // where the marks land (-1: outside)
    const char* why;
};

TEST_F(ImageEditorTest, PastedBitmapsAreClippedOrCentred)
{
    Open();
    // The 8 x 8 bitmap starts at ((16 - 8) / 2, (15 - 8) / 2) = (4, 3) in whole numbers, so its
    // last pixel lands on (11, 10). The red mark of the 32 x 32 one, at (31, 31), is cut off.
    const PasteRow rows[] = {
        {32, 32, CPoint(0, 0), CPoint(-1, -1), "larger: its top-left 16 x 15"},
        {8, 8, CPoint(4, 3), CPoint(11, 10), "smaller: centred"},
    };
    for (const PasteRow& row : rows) {
        SCOPED_TRACE(row.why);
        Put(MarkedBitmap(row.width, row.height));
        editor->SendMessage(WM_COMMAND, CKTImageEditDlg::kPaste);
        EXPECT_EQ(At(row.blue.x, row.blue.y), kBlue);
        if (row.red.x >= 0) EXPECT_EQ(At(row.red.x, row.red.y), kRed);
        // The second paste runs over the white image left by the first. Finding the face colour at
        // (15, 0), outside columns 4 to 11, shows that a paste replaces the whole image.
        EXPECT_EQ(At(15, 0), row.width >= 16 ? kWhite : ::GetSysColor(COLOR_BTNFACE))
            << "beyond a smaller bitmap: the face colour";
    }
}

TEST_F(ImageEditorTest, CopyThenPasteGivesTheImageBack)
{
    Open();
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* previous = dc.SelectObject(&bitmap);
    // Drawn straight into the bitmap and released before the copy, which is refused while another
    // DC holds the image.
    dc.SetPixel(7, 7, kRed);
    dc.SelectObject(previous);
    editor->SendMessage(WM_COMMAND, CKTImageEditDlg::kCopy);
    editor->SendMessage(WM_COMMAND, CKTImageEditDlg::kClear);
    // Proves the mark is gone, so the red found after the paste can only have come from the
    // clipboard.
    EXPECT_EQ(At(7, 7), ::GetSysColor(COLOR_BTNFACE));
    editor->SendMessage(WM_COMMAND, CKTImageEditDlg::kPaste);
    EXPECT_EQ(At(7, 7), kRed);
    EXPECT_EQ(At(0, 0), kWhite);
}

TEST_F(ImageEditorTest, ThePickerSelectsItsColourInThePalette)
{
    Open(24);
    editor->PickColor(RGB(255, 0, 0));
    EXPECT_EQ(editor->Palette().GetColor(), RGB(255, 0, 0));
    EXPECT_EQ(editor->Canvas().GetColor(), RGB(255, 0, 0));
    EXPECT_EQ(editor->Canvas().m_Mode, CImagePaintArea::kPencil);
}

// "Other" in a deep palette opens the toolkit's colour dialog; its colour
// becomes the palette's and the canvas's.
TEST_F(ImageEditorTest, OtherOpensTheColourDialog)
{
    // Serves as the editor's parent in place of the stage, so that it is the window told when the
    // colour dialog goes idle.
    AnsweringOwner owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 20, 20), nullptr, 0));
    Open(24, &owner);
    CKTColorBar& palette = editor->Palette();
    // Stays -1 when no such button exists, and the assertion then stops the test before the index
    // is used.
    int other = -1;
    for (int i = 0; i < palette.GetCount() && other < 0; ++i)
        if (auto* button = dynamic_cast<CKTToolBarColorButton*>(palette.GetButton(i)); button != nullptr && button->m_bIsOther)
            other = i;
    ASSERT_GE(other, 0);
    CRect rect;
    palette.GetItemRect(other, rect);
    palette.ClientToScreen(rect);
    tk::ClickAt(rect.CenterPoint());
    // The dialog opens, is answered by the owner and closes within this call.
    PumpAppUntilIdle();
    EXPECT_TRUE(owner.sawColorDialog);
    EXPECT_EQ(palette.GetColor(), RGB(12, 34, 56));
    EXPECT_EQ(editor->Canvas().GetColor(), RGB(12, 34, 56));
    // The editor goes first, as the owner is its parent and a local that ends with this test,
    // while the editor object lives on until TearDown.
    editor->DestroyWindow();
    owner.DestroyWindow();
}

// The editor halfway through an edit: a red rectangle and a blue line drawn
// on the canvas, the rectangle tool chosen, the preview showing the image.
TEST_F(ImageEditorTest, PictureMidEdit)
{
    Open(24);
    editor->SetWindowPos(nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Picking a colour switches the canvas to the pencil, so the rectangle command has to follow
    // it.
    editor->PickColor(kRed);
    editor->SendMessage(WM_COMMAND, CKTImageEditDlg::kRectangle);
    CImagePaintArea& canvas = editor->Canvas();
    // Works from the canvas's current cell size and drawing area, then converts to the screen
    // coordinates that injected input needs. Half a cell is added to keep clear of cell edges.
    auto cellCentre = [&canvas](int x, int y) {
        const CSize cell = canvas.CellSize();
        CPoint point = canvas.DrawingArea().TopLeft() + CSize(x * cell.cx + cell.cx / 2, y * cell.cy + cell.cy / 2);
        canvas.ClientToScreen(&point);
        return point;
    };
    // The stop at (8, 6) makes the canvas track an outline on the way; the rectangle that counts
    // ends at (12, 10).
    tk::Drag(cellCentre(2, 2), {cellCentre(8, 6), cellCentre(12, 10)});
    PumpAppUntilIdle();
    EXPECT_EQ(At(2, 2), kRed);
    EXPECT_EQ(At(12, 10), kRed);
    // Paints the window and its children at once, so the picture holds the finished edit and the
    // current preview.
    editor->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    CRect window;
    editor->GetWindowRect(window);
    tk::PixelCanvas picture(window.Width(), window.Height());
    ASSERT_TRUE(::PrintWindow(editor->GetSafeHwnd(), picture.dc(), PW_RENDERFULLCONTENT));
    EXPECT_TRUE(tk::CanvasMatchesGolden(picture, controls_test::Golden("image_editor_mid_edit"), 2,
                                        "image_editor_mid_edit"));
}

}  // namespace
}  // namespace imageeditortest
