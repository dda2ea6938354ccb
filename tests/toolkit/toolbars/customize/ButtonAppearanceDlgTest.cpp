// The button appearance dialog run modally over a frame with the inputs
// bar: the look it opens with, the messages that keep it open, the text
// with its shortcut, New through the image editor (kept after Cancel),
// SVG user images through the frame's answer, the toolbar's hand-off, and
// its picture at 96 and 144 DPI.
#include <gtest/gtest.h>

#include <afx.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageBoxAnswerer.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "toolkit/controls/customize/KTImageEditDlg.h"
#include "toolkit/graphics/KTSVGImageList.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/toolbars/KTButtonMenuCommands.h"
#include "toolkit/toolbars/KTCommandManager.h"
#include "toolkit/toolbars/KTToolBarMessages.h"
#include "toolkit/toolbars/KTUserImages.h"
#include "toolkit/toolbars/customize/ButtonAppearanceDlg.h"

namespace appearancetest {
namespace {

using marlevo::testkit::ScriptedMessageBoxAnswerer;
using Dlg = CButtonAppearanceDlg;

constexpr UINT kInputsToolbar = 165, kPaneImages = 187;
constexpr UINT kAdd = 32860;
constexpr UINT kNoImageCommand = 40123;  // on no bar: no default image
const char* const kSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">"
    "<rect x=\"2\" y=\"2\" width=\"12\" height=\"12\" fill=\"#2060C0\"/></svg>";

// The dialog with steps run while its loop is idle, one per idle phase; a
// nested dialog it owns (the image editor) is answered by editorStep.
class ScriptedDlg : public CButtonAppearanceDlg {
public:
    using CButtonAppearanceDlg::CButtonAppearanceDlg;
    std::vector<std::function<void(ScriptedDlg&)>> steps;
    std::function<void(CKTImageEditDlg&)> editorStep;

    void Click(UINT id) { SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(int(id))->GetSafeHwnd())); }
    BOOL Checked(UINT id) { return IsDlgButtonChecked(int(id)) == BST_CHECKED; }
    BOOL Enabled(UINT id) { return GetDlgItem(int(id))->IsWindowEnabled(); }
    CString Text(UINT id)
    {
        CString text;
        GetDlgItemText(int(id), text);
        return text;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_KICKIDLE && m_step < steps.size()) {
            steps[m_step++](*this);
            // A step that ran a nested loop leaves this one without a
            // message to end its wait on.
            if (m_step < steps.size()) PostMessage(WM_NULL);
        }
        if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && editorStep) {
            if (auto* editor = dynamic_cast<CKTImageEditDlg*>(CWnd::FromHandlePermanent(HWND(lParam)))) {
                editorStep(*editor);
                return 0;
            }
        }
        return CButtonAppearanceDlg::WindowProc(message, wParam, lParam);
    }

private:
    size_t m_step = 0;
};

// A frame that answers the SVG request with its text (counting the asks
// and keeping the source it was given) and runs steps on dialogs it owns.
class SvgAnsweringFrame : public CFrameWnd {
public:
    int asks = 0;
    CString sourceGiven;
    CString answer = kSvg;
    std::vector<std::function<void(HWND)>> dialogSteps;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == VIVI_ONUPDATESVGICON) {
            auto* record = reinterpret_cast<KTUpdateSvgIconRecord*>(lParam);
            ++asks;
            sourceGiven = record->source;
            record->svg = answer;
            return 1;
        }
        if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && !dialogSteps.empty()) {
            auto step = dialogSteps.front();
            dialogSteps.erase(dialogSteps.begin());
            step(HWND(lParam));
            return 0;
        }
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
};

// A frame with the inputs bar on a desktop of the DPI, and the user images
// (the pane images) as the process's user-image store.
struct Scene {
    explicit Scene(int dpi) : desktop{640 * dpi / 96, 480 * dpi / 96, dpi}  // the same screen at every DPI
    {
        frame = new SvgAnsweringFrame;  // deletes itself with its window
        EXPECT_TRUE(frame->Create(nullptr, "Bars", WS_POPUP | WS_VISIBLE, CRect(0, 0, 500, 320)));
        EXPECT_TRUE(bar.CreateToolBar(frame));
        CKTToolBarParams params;
        params.normalId = kPaneImages;
        EXPECT_TRUE(bar.LoadFromResourceWithParams(kInputsToolbar, params));
        bar.MoveWindow(0, 0, 400, 40);
        AfxGetApp()->m_pMainWnd = frame;
        userImages.SetImageSize(CSize(16, 16));
        EXPECT_TRUE(userImages.LoadById(kPaneImages));
        KTSetUserImages(&userImages);
    }
    ~Scene()
    {
        KTSetUserImages(nullptr);
        AfxGetApp()->m_pMainWnd = nullptr;
        bar.DestroyWindow();
        frame->DestroyWindow();
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    marlevo::testkit::HeadlessDesktop desktop;
    SvgAnsweringFrame* frame = nullptr;
    CKTToolBar bar;
    CKTToolBarImages userImages;
};

class AppearanceTest : public toolbartest::ToolbarResourcesTest {
protected:
    void SetUp() override
    {
        ToolbarResourcesTest::SetUp();
        MakeScene(96);
    }
    void TearDown() override
    {
        scene.reset();
        TheCommandManager()->EnableMenuItemImage(kAdd, TRUE);
        ToolbarResourcesTest::TearDown();
    }
    void MakeScene(int dpi)
    {
        scene.reset();
        scene = std::make_unique<Scene>(dpi);
        frame = scene->frame;
    }

    CWinApp app{"Marlevo"};  // the main window's holder
    std::unique_ptr<Scene> scene;
    SvgAnsweringFrame* frame = nullptr;
    CKTToolBar& bar() { return scene->bar; }
    CKTToolBarImages& userImages() { return scene->userImages; }
};

// The look the dialog opens with: a menu item of a command listed without
// menu image opens with "Text only" (the images list disabled); a toolbar
// button with its image opens with "Image only"; a command without a
// default image starts on the user images.
TEST_F(AppearanceTest, TheLookItOpensWith)
{
    struct Row {
        const char* what;
        UINT command;
        bool menuMode;
        bool listedWithoutMenuImage;
        UINT checkedLook;
        UINT checkedSource;
        bool imagesListEnabled;
    };
    const Row rows[] = {
        {"menu item without menu image", kAdd, true, true, Dlg::kTextOnly, Dlg::kDefaultImage, false},
        {"menu item with its image", kAdd, true, false, Dlg::kImageAndText, Dlg::kDefaultImage, false},
        {"toolbar button", kAdd, false, false, Dlg::kImageOnly, Dlg::kDefaultImage, false},
        {"command without default image", kNoImageCommand, false, false, Dlg::kImageOnly, Dlg::kUserImage, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TheCommandManager()->EnableMenuItemImage(kAdd, !row.listedWithoutMenuImage);
        CKTToolbarButton button(row.command, row.command == kAdd ? CKTToolBar::GetDefaultImage(kAdd) : 2, "Add",
                                row.command != kAdd);
        button.m_bImage = TRUE;
        ScriptedDlg dialog(&button, &userImages(), nullptr, &bar(), 0, row.menuMode);
        std::vector<UINT> checked;
        bool listEnabled = false;
        dialog.steps = {[&](ScriptedDlg& d) {
            for (UINT id : {Dlg::kImageOnly, Dlg::kTextOnly, Dlg::kImageAndText, Dlg::kDefaultImage, Dlg::kUserImage})
                if (d.Checked(id)) checked.push_back(id);
            listEnabled = d.Enabled(Dlg::kImages) != FALSE;
            d.EndDialog(IDCANCEL);
        }};
        EXPECT_EQ(dialog.RunModal(), IDCANCEL);
        EXPECT_EQ(checked, (std::vector<UINT>{row.checkedLook, row.checkedSource}));
        EXPECT_EQ(listEnabled, row.imagesListEnabled);
    }
}

// OK with "Image only" and no image chosen, or with a text look and an
// empty text, shows its message and leaves the dialog open; nothing
// reaches the button.
TEST_F(AppearanceTest, OkWithoutAnImageOrWithoutATextStaysOpen)
{
    struct Row {
        const char* what;
        UINT look;
        const char* text;
        int pickedImage;
        const char* message;
    };
    const Row rows[] = {
        {"image only without an image", Dlg::kImageOnly, "Add", -1, "You should select an image!"},
        {"text only with an empty text", Dlg::kTextOnly, "", -1, "You should enter a text!"},
        {"image and text, an image, an empty text", Dlg::kImageAndText, "", 2, "You should enter a text!"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CKTToolbarButton button(kNoImageCommand, -1, "Add", TRUE);
        ScriptedDlg dialog(&button, &userImages(), nullptr, &bar());
        ScriptedMessageBoxAnswerer answers({{row.message, MessageBoxAnswer{IDOK}}});
        bool openAfterOk = false;
        dialog.steps = {[&](ScriptedDlg& d) {
                            d.Click(row.look);
                            if (row.pickedImage >= 0)
                                d.ImagesList().SelectButton(d.ImagesList().GetButton(row.pickedImage));
                            d.SetDlgItemText(int(Dlg::kText), row.text);
                            d.Click(IDOK);
                        },
                        [&](ScriptedDlg& d) {
                            openAfterOk = d.IsWindowVisible() != FALSE;
                            d.EndDialog(IDCANCEL);
                        }};
        EXPECT_EQ(dialog.RunModal(), IDCANCEL);
        EXPECT_EQ(answers.Remaining(), 0u);
        EXPECT_TRUE(openAfterOk);
        EXPECT_EQ(button.m_strText, "Add");
        EXPECT_EQ(button.GetImage(), -1);
    }
}

// A text with a tab shows only the part before it; OK puts the tab and the
// shortcut back after the edited text and writes the look and the image.
TEST_F(AppearanceTest, TheShortcutAfterTheTabComesBackOnOk)
{
    CKTToolbarButton button(kNoImageCommand, -1, "&Add\tCtrl+A", TRUE);
    ScriptedDlg dialog(&button, &userImages(), nullptr, &bar());
    CString shown;
    dialog.steps = {[&](ScriptedDlg& d) {
        shown = d.Text(Dlg::kText);
        d.Click(Dlg::kImageAndText);
        d.ImagesList().SelectButton(d.ImagesList().GetButton(3));
        d.SetDlgItemText(int(Dlg::kText), "A&ppend");
        d.Click(IDOK);
    }};
    EXPECT_EQ(dialog.RunModal(), IDOK);
    EXPECT_EQ(shown, "&Add");
    EXPECT_EQ(button.m_strText, "A&ppend\tCtrl+A");
    EXPECT_TRUE(button.m_bText);
    EXPECT_TRUE(button.m_bImage);
    EXPECT_TRUE(button.IsUserImage());
    EXPECT_EQ(button.GetImage(), 3);
}

// New runs the image editor on a bitmap of the user images' size; what it
// drew is appended at once and stays when the dialog is then cancelled,
// which leaves the button as it was.
TEST_F(AppearanceTest, CancelKeepsTheImageMadeWithNew)
{
    const int before = userImages().GetCount();
    CKTToolbarButton button(kNoImageCommand, 1, "Add", TRUE);
    ScriptedDlg dialog(&button, &userImages(), nullptr, &bar());
    CSize edited(0, 0);
    dialog.editorStep = [&](CKTImageEditDlg& editor) {
        BITMAP info = {};
        editor.Bitmap()->GetBitmap(&info);
        edited = CSize(info.bmWidth, info.bmHeight);
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap* previous = dc.SelectObject(editor.Bitmap());
        dc.FillSolidRect(4, 4, 8, 8, RGB(200, 0, 0));
        dc.SelectObject(previous);
        editor.EndDialog(IDOK);
    };
    int selected = -2;
    dialog.steps = {[&](ScriptedDlg& d) {
                        d.Click(Dlg::kNew);
                        selected = d.ImageIndex();
                    },
                    [&](ScriptedDlg& d) { d.EndDialog(IDCANCEL); }};
    EXPECT_EQ(dialog.RunModal(), IDCANCEL);
    EXPECT_EQ(edited, CSize(16, 16));
    EXPECT_EQ(userImages().GetCount(), before + 1);
    EXPECT_EQ(selected, before);
    EXPECT_EQ(button.GetImage(), 1) << "the button is unchanged";
    EXPECT_EQ(button.m_strText, "Add");
}

// With only SVG user images, New and Edit ask the main frame for the SVG
// (Edit handing it the current image's source) and never open the editor.
TEST_F(AppearanceTest, OnlySvgUserImagesGoThroughSvgLoading)
{
    CKTToolBarImages svgImages;
    svgImages.SetImageSize(CSize(16, 16));
    CKTSVGImageList list;
    ASSERT_TRUE(list.LoadFromBuffer(kSvg, UINT(strlen(kSvg))));
    ASSERT_TRUE(svgImages.AttachSvgList(list));
    svgImages.SetSvgEditingAllowed(TRUE);
    ASSERT_TRUE(svgImages.IsAllSvg());
    CKTToolbarButton button(kNoImageCommand, 0, "Add", TRUE);
    ScriptedDlg dialog(&button, &svgImages, nullptr, &bar());
    int editorRuns = 0;
    dialog.editorStep = [&](CKTImageEditDlg& editor) {
        ++editorRuns;
        editor.EndDialog(IDCANCEL);
    };
    bool newEnabled = false;
    dialog.steps = {[&](ScriptedDlg& d) {
        newEnabled = d.Enabled(Dlg::kNew) != FALSE;
        d.Click(Dlg::kNew);
        d.Click(Dlg::kEdit);
        d.EndDialog(IDCANCEL);
    }};
    EXPECT_EQ(dialog.RunModal(), IDCANCEL);
    EXPECT_TRUE(newEnabled);
    EXPECT_EQ(frame->asks, 2);
    EXPECT_EQ(editorRuns, 0);
    EXPECT_EQ(svgImages.GetCount(), 2) << "New appended the frame's image";
    EXPECT_TRUE(svgImages.IsAllSvg());
    EXPECT_NE(frame->sourceGiven.Find("<rect"), -1) << "Edit hands over the current image's source";
}

// The bar's "Button Appearance..." runs the dialog over the selected
// button; "Text only" and OK give the button the text look.
TEST_F(AppearanceTest, TheBarsMenuCommandRunsTheDialog)
{
    CKTToolBar::SetCustomizeMode(TRUE);
    bar().m_iSelected = 0;
    frame->dialogSteps = {[](HWND dialog) {
        ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(Dlg::kTextOnly, BN_CLICKED), 0);
        ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    }};
    bar().SendMessage(WM_COMMAND, KTButtonMenu::kButtonAppearance);
    CKTToolbarButton* button = bar().GetButton(0);
    EXPECT_TRUE(button->m_bText);
    EXPECT_FALSE(button->m_bImage);
    EXPECT_FALSE(button->m_strText.IsEmpty()) << "the text came from the command's string";
    CKTToolBar::SetCustomizeMode(FALSE);
}


// The dialog's text is compared with a tolerance for font rasterisers.
constexpr int kDialogTextTolerance = 8;

// The dialog in the base look at 96 and 144 DPI, over a button with a user
// image and a text with a shortcut: "Image and text", the user images
// with the button's image selected, the default image's preview.
TEST_F(AppearanceTest, ThePictureAt96And144Dpi)
{
    for (int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        MakeScene(dpi);
        CKTToolbarButton button(kAdd, CKTToolBar::GetDefaultImage(kAdd), "&Add\tCtrl+A");
        button.m_bText = TRUE;
        ScriptedDlg dialog(&button, &userImages(), nullptr, &bar());
        bool matches = false;
        dialog.steps = {[&](ScriptedDlg& d) {
            d.Click(Dlg::kUserImage);
            d.ImagesList().SelectButton(d.ImagesList().GetButton(2));
            d.Click(Dlg::kImageAndText);
            d.SetWindowPos(nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            d.UpdateWindow();
            CRect window;
            d.GetWindowRect(window);
            marlevo::testkit::PixelCanvas canvas(window.Width(), window.Height());
            ASSERT_TRUE(::PrintWindow(d.GetSafeHwnd(), canvas.dc(), PW_RENDERFULLCONTENT));
            const std::string name = "button_appearance_" + std::to_string(dpi);
            matches = marlevo::testkit::CanvasMatchesGolden(
                canvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/toolbars/golden/" + name + ".png",
                kDialogTextTolerance, name);
            d.EndDialog(IDCANCEL);
        }};
        EXPECT_EQ(dialog.RunModal(), IDCANCEL);
        EXPECT_TRUE(matches);
    }
}

}  // namespace
}  // namespace appearancetest
