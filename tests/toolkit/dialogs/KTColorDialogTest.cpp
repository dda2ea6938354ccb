// The toolkit's colour dialog run modally with a script at its idle times:
// the new colour read after OK and reported to OnColorChanged, the growth
// by the sheet's excess height, borrowed and owned palettes, the system
// dialog on low-colour displays, picking from the screen (moves, the keys
// and clicks that end it, deactivation, a quit message), copying the colour,
// the two pages (typed fields, picker clicks, spins, a bad field) and the
// dialog as it looks at 96 and 144 DPI.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/afxwin/CWinThread.h"
#include "platform/display/Screen.h"
#include "platform/testkit/ColouredWindows.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageBoxAnswerer.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/user/Inject.h"
#include "tests/toolkit/dialogs/sheet/SheetTestKit.h"
#include "toolkit/controls/KTColorPage1.h"
#include "toolkit/controls/KTColorPage2.h"
#include "toolkit/controls/KTPropertySheetCtrl.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/dialogs/KTColorDialog.h"

// Runs the colour dialog in its real modal loop, with each test's actions given as steps that the
// dialog takes at its own idle times. A step usually injects input or sets a field, and the next
// step checks the effect once the loop has run. Picking from the screen has its own message loop,
// so there a hidden script window runs the actions from posted messages. The fixture supplies the
// desktop, the thread object and coloured windows to pick from. Steps capture the test's locals by
// reference, and results are checked inside the steps or after DoModal returns.
HINSTANCE MarlevoResources_dialogtests();

namespace colordialogtest {
namespace {

using marlevo::testkit::ClickAt;
using marlevo::testkit::DoubleClickAt;
using marlevo::testkit::PressChord;
using marlevo::testkit::PressKey;
using marlevo::testkit::PumpUntilIdle;
using Step = std::function<void(class ScriptedColorDialog&)>;

// These controls are on the custom page, not on the dialog, so they are looked up through
// GetCustomPage.
constexpr UINT kRedEdit = 16964, kGreenEdit = 16965, kBlueEdit = 16966, kLumEdit = 16967, kSatEdit = 16968,
               kHueEdit = 16969, kRedSpin = 16979;

// Runs one step at each first idle of its modal loop and ends with -2 when
// the script runs out, so no test waits for a person; keeps the changes
// OnColorChanged heard.
class ScriptedColorDialog : public CKTColorDialog {
public:
    using CKTColorDialog::CKTColorDialog;
    // Fill this before DoModal; the first idle with no step left ends the dialog.
    std::vector<Step> steps;
    // Each pair is the previous colour and then the new one. Tests clear the list in a step to
    // count only the changes that follow.
    std::vector<std::pair<COLORREF, COLORREF>> changes;
    int placeholderHeight = 0;      // > 0: the placeholder's height before the sheet is made
    std::function<void()> onEnterIdle;  // a modal loop of a dialog this one owns waits
    HWND Item(int id) const { return ::GetDlgItem(GetSafeHwnd(), id); }
    CKTScreenWnd* ScreenWindow() const { return m_pScreenWnd; }
    // Returns the bare handle, which a test can keep and query after the dialog has dropped its
    // palette object. Null when there is no palette.
    HPALETTE PaletteHandle() const
    {
        return m_pPalette != nullptr ? static_cast<HPALETTE>(m_pPalette->GetSafeHandle()) : nullptr;
    }
    // Called after the change has been recorded. It may be empty, and it can run inside the
    // picking loop.
    std::function<void()> afterChange;
    void OnColorChanged(COLORREF previous, COLORREF color) override
    {
        changes.emplace_back(previous, color);
        if (afterChange) afterChange();
    }

protected:
    BOOL OnInitDialog() override
    {
        // The base class makes the sheet from the placeholder, so the new height has to be in
        // place before its OnInitDialog runs. Only the height changes: SWP_NOMOVE makes the two
        // zeros for the position count for nothing.
        if (placeholderHeight > 0) {
            CRect rect;
            ::GetWindowRect(Item(int(kPlaceholderId)), rect);
            ::SetWindowPos(Item(int(kPlaceholderId)), nullptr, 0, 0, rect.Width(), placeholderHeight,
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return CKTColorDialog::OnInitDialog();
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // lParam is the idle count, so zero marks the first idle after messages were handled.
        // Taking only that one gives one step per round, and returning FALSE asks for no more idle
        // calls until another message arrives.
        if (message == WM_KICKIDLE && lParam == 0) {
            if (m_step < steps.size()) {
                // The index moves on before the step's body runs, so a step that pumps messages
                // itself cannot start again from within.
                steps[m_step++](*this);
                PostMessage(WM_NULL);  // the loop idles again after the step
            } else {
                // No test expects -2 from DoModal, so a dialog that should have closed by itself
                // shows up as a wrong result and not as a hang.
                EndDialog(-2);
            }
            return FALSE;
        }
        // WM_ENTERIDLE comes to the owner while a modal dialog it owns waits for input. The steps
        // do not run then, so this hook is the way to act on that dialog. The message still goes
        // on to the base class.
        if (message == WM_ENTERIDLE && onEnterIdle) onEnterIdle();
        return CKTColorDialog::WindowProc(message, wParam, lParam);
    }

private:
    // Never set back to zero, so a dialog object plays its script once; tests make a new dialog
    // for each run.
    size_t m_step = 0;
};

// Runs its steps from posted messages, so they run inside any message loop
// that pumps (the picking loop among them).
class ScriptWindow : public CWnd {
public:
    static constexpr UINT kRun = WM_APP + 41;
    // A new script starts from its first step.
    void SetSteps(std::vector<std::function<void()>> script)
    {
        // The steps are moved in, and the index must return to zero with them, or a second script
        // would start part way through.
        m_steps = std::move(script);
        m_next = 0;
    }
    // One call posts one message, and one message runs one step. A script with several steps needs
    // a further Start for each, for example from the step before.
    void Start() { PostMessage(kRun); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kRun) {
            // The index advances before the call, so a step that pumps messages does not run
            // twice. A message beyond the last step does nothing.
            if (m_next < m_steps.size()) m_steps[m_next++]();
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    std::vector<std::function<void()>> m_steps;
    size_t m_next = 0;
};

std::string Text(const CRect& rect)
{
    // Gives left,top,right,bottom, for the text of a failed check.
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) + "," +
           std::to_string(rect.bottom);
}

CPoint CentreOf(HWND window)
{
    CRect rect;
    ::GetWindowRect(window, rect);
    return rect.CenterPoint();
}

std::string TextOf(HWND window)
{
    // Holds 63 characters and the terminating zero; a longer text is cut. A window without text
    // gives an empty string.
    char text[64] = {};
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

void SetEditText(ScriptedColorDialog& dialog, UINT id, const char* text)
{
    ::SetWindowTextA(::GetDlgItem(dialog.GetCustomPage()->GetSafeHwnd(), int(id)), text);
}

std::string Field(ScriptedColorDialog& dialog, UINT id)
{
    // Reads what the edit control shows now, which may differ from the page's own members while a
    // field is being typed.
    return TextOf(::GetDlgItem(dialog.GetCustomPage()->GetSafeHwnd(), int(id)));
}

// Where a cell of a hexagon picker is on the screen.
CPoint CellOnScreen(CKTColorPickerCtrl& picker, int index)
{
    // The cell's position is in the picker's client coordinates; the conversion makes it a point
    // that ClickAt can use. The picker's window must exist.
    const CKTCellObj* cell = picker.GetCell(index);
    CPoint point(cell->m_nX, cell->m_nY);
    picker.ClientToScreen(&point);
    return point;
}

class ColorDialogTest : public ::testing::Test {
protected:
    // Called from SetUp and not from a constructor, so an override in a derived fixture takes
    // effect.
    virtual int Dpi() const { return 96; }
    void SetUp() override
    {
        // Kept first and restored last, after the windows and the desktop are gone.
        previousResources = AfxGetResourceHandle();
        AfxSetResourceHandle(MarlevoResources_dialogtests());
        // The desktop has to exist before any window is created on it, at the DPI the fixture asks
        // for.
        desktop = std::make_unique<sheettest::DpiDesktop>(1280, 900, Dpi());
        spy.SetHandler(marlevo::testkit::PaintInWindowColour());
        // Picking runs only on a thread with its thread object, as the program's is.
        if (AfxGetThread() == nullptr) thread = std::make_unique<CWinThread>();
        // The window has no WS_VISIBLE and is one pixel in size; it is there to receive posted
        // messages and does not cover the screen being picked from.
        ASSERT_TRUE(script.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0));
    }
    void TearDown() override
    {
        // All windows go first, then the thread object and then the desktop they lived on.
        script.DestroyWindow();
        for (HWND window : coloured) ::DestroyWindow(window);
        thread.reset();
        desktop.reset();
        AfxSetResourceHandle(previousResources);
    }
    // A window of one colour at the screen's right, away from the dialog.
    CPoint ColouredSpot(COLORREF colour, int index)
    {
        // Index 0 fills y from 100 to 199 and returns its middle, (1150, 150). Index 1 starts at
        // 220, so neighbours keep a gap of 20 pixels. TearDown destroys the windows.
        const int x = 1100, y = 100 + index * 120;
        coloured.push_back(marlevo::testkit::CreateColouredWindow(spy, "spot", WS_POPUP | WS_VISIBLE, x, y, 100, 100,
                                                                  nullptr, colour));
        PumpUntilIdle();
        return CPoint(x + 50, y + 50);
    }
    // Starts picking from a step of the dialog: the Select button's command,
    // then the script window's steps inside the picking loop.
    void StartPicking(ScriptedColorDialog& dialog, std::vector<std::function<void()>> inside)
    {
        // Both messages are only posted here, and they are handled in order: the command starts
        // the picking loop, and that loop then pumps the script's message. Nothing in the inside
        // steps has run when this returns, so they must not refer to locals of the calling step.
        script.SetSteps(std::move(inside));
        dialog.PostMessage(WM_COMMAND, MAKEWPARAM(CKTColorDialog::kPickButtonId, BN_CLICKED),
                           reinterpret_cast<LPARAM>(dialog.Item(int(CKTColorDialog::kPickButtonId))));
        script.Start();
    }

    HINSTANCE previousResources = nullptr;
    std::unique_ptr<sheettest::DpiDesktop> desktop;
    std::unique_ptr<CWinThread> thread;
    marlevo::testkit::MessageSpy spy;
    std::vector<HWND> coloured;
    ScriptWindow script;
};

// ---- the modal run ----

TEST_F(ColorDialogTest, OkReadsTheNewColourAndEachChangeReachesOnColorChanged)
{
    const COLORREF old = RGB(10, 20, 30);
    ScriptedColorDialog dialog(old);
    COLORREF picked = 0;
    dialog.steps = {
        [&](ScriptedColorDialog& d) {
            ASSERT_NE(d.GetSheet(), nullptr);
            // Both corners are measured relative to the dialog, so its place on the screen does
            // not matter.
            EXPECT_EQ(sheettest::RectIn(d.GetSafeHwnd(), d.GetSheet()->GetSafeHwnd()).TopLeft(),
                      sheettest::RectIn(d.GetSafeHwnd(), d.Item(int(CKTColorDialog::kPlaceholderId))).TopLeft());
            EXPECT_EQ(d.GetSheet()->GetActivePage(), d.GetStandardPage());
            EXPECT_EQ(d.GetPreview().GetOldColor(), old);
            EXPECT_EQ(d.GetCustomPage()->m_r, 10) << "the custom page has the old colour";
            CKTColorPickerCtrl& hexagon = d.GetStandardPage()->m_hexColors;
            // The expected colour is read from the cell, so the test does not depend on which
            // colour cell 9 holds.
            picked = hexagon.GetCell(9)->m_Color;
            ClickAt(CellOnScreen(hexagon, 9));
        },
        [&](ScriptedColorDialog& d) {
            // One click must reach the dialog's colour, the preview and the custom page alike,
            // though it was made on the standard page.
            EXPECT_EQ(d.GetColor(), picked);
            EXPECT_EQ(d.GetPreview().GetColor(), picked);
            EXPECT_EQ(d.GetCustomPage()->m_r, GetRValue(picked));
            EXPECT_EQ(d.GetCustomPage()->m_b, GetBValue(picked));
            ClickAt(CentreOf(d.Item(IDOK)));
        },
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetColor(), picked);
    ASSERT_FALSE(dialog.changes.empty());
    // The first pair must start from the colour given to the constructor; further changes are
    // allowed.
    EXPECT_EQ(dialog.changes.front(), std::make_pair(old, picked));
}

TEST_F(ColorDialogTest, TheDialogGrowsByExactlyTheSheetsExcessHeight)
{
    // Runs one dialog and hands its measurements back through the references. The window is in
    // screen coordinates, the sheet and the placeholder are relative to the dialog. A height of 0
    // leaves the placeholder as the template made it.
    const auto run = [](int placeholderHeight, CRect& window, CRect& sheet, CRect& placeholder) {
        ScriptedColorDialog dialog(RGB(1, 2, 3));
        dialog.placeholderHeight = placeholderHeight;
        dialog.steps = {[&](ScriptedColorDialog& d) {
            d.GetWindowRect(window);
            sheet = sheettest::RectIn(d.GetSafeHwnd(), d.GetSheet()->GetSafeHwnd());
            placeholder = sheettest::RectIn(d.GetSafeHwnd(), d.Item(int(CKTColorDialog::kPlaceholderId)));
            d.EndDialog(IDCANCEL);
        }};
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    };
    CRect window, sheet, placeholder;
    run(0, window, sheet, placeholder);
    // A sheet that fits gives a negative difference, which counts as no growth.
    const int excess = std::max(0, sheet.Height() - placeholder.Height());
    EXPECT_EQ(sheet.top, placeholder.top);
    EXPECT_EQ(sheet.Height(), placeholder.Height() + excess) << "the sheet keeps its own height when taller";
    CRect smallWindow, smallSheet, smallPlaceholder;
    // A placeholder of 60 is meant to be lower than the sheet, so that the second dialog has to
    // grow.
    run(60, smallWindow, smallSheet, smallPlaceholder);
    EXPECT_EQ(smallSheet.Height(), sheet.Height()) << Text(smallSheet);
    // With a sheet of 300 and a placeholder of 280, the first dialog grows by 20. With the
    // placeholder at 60 it grows by 240. The windows then differ by 220, which is (300 - 60) - 20.
    EXPECT_EQ(smallWindow.Height() - window.Height(), (sheet.Height() - 60) - excess)
        << "each dialog grew by its sheet's excess over its placeholder";
}

TEST_F(ColorDialogTest, ABorrowedPaletteIsKeptAndAnOwnedOneDeleted)
{
    // The size covers the two entries, as LOGPALETTE already contains one itself. The vector
    // starts zeroed, so both entries are black.
    std::vector<BYTE> bytes(sizeof(LOGPALETTE) + 2 * sizeof(PALETTEENTRY));
    auto* logical = reinterpret_cast<LOGPALETTE*>(bytes.data());
    logical->palVersion = 0x300;
    logical->palNumEntries = 2;
    HPALETTE borrowed = ::CreatePalette(logical);
    ASSERT_NE(borrowed, nullptr);
    {
        ScriptedColorDialog dialog(0, 0, nullptr, borrowed);
        dialog.steps = {[&](ScriptedColorDialog& d) {
            EXPECT_EQ(d.PaletteHandle(), borrowed) << "not recreated";
            EXPECT_FALSE(d.OwnsPalette());
            d.EndDialog(IDOK);
        }};
        dialog.DoModal();
    }
    // GetObjectType gives 0 for a handle that no longer exists, so OBJ_PAL shows that the palette
    // survived the dialog. The test made it and deletes it itself.
    EXPECT_EQ(::GetObjectType(borrowed), DWORD(OBJ_PAL)) << "not deleted";
    ::DeleteObject(borrowed);

    HPALETTE owned = nullptr;
    {
        ScriptedColorDialog dialog(0);
        dialog.steps = {[&](ScriptedColorDialog& d) {
            owned = d.PaletteHandle();
            EXPECT_TRUE(d.OwnsPalette());
            d.EndDialog(IDOK);
        }};
        dialog.DoModal();
        ASSERT_NE(owned, nullptr);
        // The dialog object still exists at this point, so the palette must go when the window
        // ends and not wait for the destructor.
        EXPECT_EQ(::GetObjectType(owned), 0u) << "deleted with the window";
    }
}

TEST_F(ColorDialogTest, AtSevenBitsPerPixelTheSystemDialogAnswers)
{
    struct Case {
        BYTE key;
        INT_PTR result;
    };
    // The same run ends once by each key, and the system dialog's answer must come back as
    // DoModal's own result.
    for (const Case& c : {Case{VK_RETURN, IDOK}, Case{VK_ESCAPE, IDCANCEL}}) {
        marlevo::display::ScreenConfig config;
        config.monitors[0].rect = RECT{0, 0, 1280, 900};
        config.monitors[0].work = RECT{0, 0, 1280, 900};
        // The low colour depth has to be set before the dialog runs, since it decides between the
        // pages and the system dialog.
        config.bitsPerPixel = 4;
        marlevo::display::Screen::instance().configure(config);
        ScriptedColorDialog dialog(RGB(40, 50, 60));
        bool answered = false;
        dialog.onEnterIdle = [&] {
            // WM_ENTERIDLE can arrive many times while the system dialog waits; the flag lets the
            // key be pressed once.
            if (answered) return;
            answered = true;
            PressKey(c.key);
        };
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_TRUE(answered) << "the system dialog ran";
        EXPECT_EQ(dialog.GetSheet(), nullptr) << "no pages";
        // Enter accepts the system dialog without choosing anything, so the colour stays the same
        // for OK as well as for Cancel.
        EXPECT_EQ(dialog.GetColor(), RGB(40, 50, 60));
    }
    // A new configuration has the default colour depth again, so only the monitor's rectangles
    // need to be filled in.
    marlevo::display::ScreenConfig config;
    config.monitors[0].rect = RECT{0, 0, 1280, 900};
    config.monitors[0].work = RECT{0, 0, 1280, 900};
    marlevo::display::Screen::instance().configure(config);
}

// ---- what the dialog shows ----

class ColorDialogLookTest : public ColorDialogTest, public ::testing::WithParamInterface<int> {
protected:
    // The parameter reaches the desktop through SetUp and also names the stored image.
    int Dpi() const override { return GetParam(); }
};

// The dialog on the screen: the sheet with the standard page's hexagons over
// the placeholder, the preview with the new colour over the old, the buttons.
TEST_P(ColorDialogLookTest, TheSheetAndItsPageAreDrawnOverThePlaceholder)
{
    ScriptedColorDialog dialog(RGB(0, 128, 255));
    bool lookedAt = false;
    dialog.steps = {[&](ScriptedColorDialog& d) {
        // Painting has to be finished before the pixels are read, or the picture would show a
        // half-drawn dialog.
        PumpUntilIdle();
        CRect window;
        d.GetWindowRect(window);
        marlevo::testkit::PixelCanvas canvas(window.Width(), window.Height());
        // The pixels come from the screen and not from printing the window, so what lies on top
        // shows: a sheet hidden behind the placeholder would fail.
        for (int y = 0; y < window.Height(); ++y)
            for (int x = 0; x < window.Width(); ++x)
                ::SetPixel(canvas.dc(), x, y,
                           marlevo::testkit::HeadlessDesktop::Pixel(window.left + x, window.top + y));
        const std::string name = "color_dialog_" + std::to_string(GetParam());
        // Tolerance 16 per channel, for the anti-aliased text of the labels and buttons.
        EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(
            canvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/dialogs/golden/" + name + ".png", 16, name));
        // DoModal's result does not tell whether the picture was compared, so the flag records
        // that the step ran.
        lookedAt = true;
        d.EndDialog(IDCANCEL);
    }};
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(lookedAt);
}

// Each value needs its own image, here color_dialog_96 and color_dialog_144.
INSTANTIATE_TEST_SUITE_P(Dpi, ColorDialogLookTest, ::testing::Values(96, 144));

// ---- picking from the screen ----

TEST_F(ColorDialogTest, ALeftClickEndsPickingAndGivesTheColourToBothPages)
{
    const COLORREF green = RGB(0, 200, 0);
    const CPoint spot = ColouredSpot(green, 0);
    ScriptedColorDialog dialog(RGB(1, 1, 1));
    dialog.steps = {
        [&](ScriptedColorDialog& d) {
            StartPicking(d, {[&] {
                // The move puts the cursor over the spot before the click that ends picking at the
                // same point.
                marlevo::user::InjectMouseMove(spot);
                marlevo::user::InjectClick(spot);
            }});
        },
        [&](ScriptedColorDialog& d) {
            EXPECT_FALSE(d.IsPicking());
            EXPECT_EQ(d.GetStandardPage()->m_hexColors.GetColor(), green);
            EXPECT_EQ(d.GetStandardPage()->m_hexGreyScale.GetColor(), green);
            EXPECT_EQ(d.GetCustomPage()->m_g, 200);
            // The preview's upper half shows the new colour.
            CRect preview;
            d.GetPreview().GetWindowRect(preview);
            // Six pixels below the top is past the preview's edge and still in its upper half. The
            // check reads the screen, so the preview must have been repainted and not only told
            // the colour.
            EXPECT_EQ(marlevo::testkit::HeadlessDesktop::Pixel(preview.CenterPoint().x, preview.top + 6), green);
            d.EndDialog(IDOK);
        },
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetColor(), green);
}

TEST_F(ColorDialogTest, AQuitMessageWhilePickingLeavesTheLoopAndIsPostedAgain)
{
    ScriptedColorDialog dialog(RGB(1, 1, 1));
    dialog.steps = {[&](ScriptedColorDialog& d) { StartPicking(d, {[] { ::PostQuitMessage(7); }}); }};
    // A quit message ends the dialog's own loop as well, and DoModal then returns -1 instead of a
    // button id.
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_FALSE(dialog.IsPicking());
    MSG quit{};
    // Finding the quit with its code 7 shows that picking did not swallow it. Removing it also
    // matters for the tests that follow, whose loops it would end.
    ASSERT_TRUE(::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 7u);
    CWinThread::TakePendingQuit(nullptr);
}

// Each ending of picking other than the left click, injected inside the
// picking loop after a move over a known colour: Esc puts back the colour
// from before picking, the others keep the picked one.
TEST_F(ColorDialogTest, EachEndingOfPickingLeavesTheLoopWithItsColour)
{
    // The function gets the picked spot, which the click endings need; the key and activation
    // endings ignore it.
    struct Ending {
        const char* name;
        std::function<void(CPoint)> end;
        bool restores;
        bool afterMove;  // ends from the change the move made, once the move was taken
    };
    const COLORREF green = RGB(0, 200, 0), before = RGB(1, 1, 1);
    const CPoint spot = ColouredSpot(green, 0);
    const std::vector<Ending> endings = {
        {"Enter", [](CPoint) { PressKey(VK_RETURN); }, false, false},
        {"Esc", [](CPoint) { PressKey(VK_ESCAPE); }, true, false},
        {"right click", [](CPoint at) { marlevo::user::InjectClick(at, marlevo::user::MouseButton::Right); }, false,
         false},
        {"middle click", [](CPoint at) { marlevo::user::InjectClick(at, marlevo::user::MouseButton::Middle); },
         false, false},
        // Activation leaves the application's windows: the dialog hears WM_ACTIVATEAPP.
        {"deactivation", [](CPoint) { ::SetActiveWindow(nullptr); }, false, true},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        ScriptedColorDialog dialog(before);
        // Starts as a value that is no colour, so the check fails if no change was heard at all.
        COLORREF picked = CLR_INVALID;
        dialog.steps = {
            [&](ScriptedColorDialog& d) {
                StartPicking(d, {[&] {
                    marlevo::user::InjectMouseMove(spot);
                    // Keys and clicks queue up behind the move, so they can be injected at once.
                    // Deactivation acts immediately and would end picking before the move had
                    // given its colour, so it waits for that change.
                    if (!ending.afterMove) ending.end(spot);
                }});
                // Setting this after StartPicking is early enough, because the posted command is
                // not handled until this step has returned.
                d.afterChange = [&] {
                    // Each change overwrites the last, so for Esc this ends as the colour put back
                    // and for the others as the green of the spot.
                    picked = d.GetColor();
                    // Once picking is over, a further change must not trigger the ending again.
                    if (ending.afterMove && d.IsPicking()) {
                        ending.end(spot);
                        d.PostMessage(WM_NULL);  // nothing else is left to wake the dialog's loop
                    }
                };
            },
            [&](ScriptedColorDialog& d) {
                d.afterChange = nullptr;
                EXPECT_FALSE(d.IsPicking());
                // Whatever ended picking, its screen window must be gone and the mouse capture
                // released, or later clicks would go to the wrong window.
                EXPECT_EQ(d.ScreenWindow(), nullptr);
                EXPECT_EQ(::GetCapture(), nullptr);
                EXPECT_EQ(picked, ending.restores ? before : green) << "the last change heard";
                d.EndDialog(IDOK);
            },
        };
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.GetColor(), ending.restores ? before : green);
    }
}

// ---- the clipboard ----

std::string ClipboardBytes(size_t& size)
{
    // Stays 0 when the clipboard cannot be opened or holds no text. The returned string tells the
    // two apart: a marker text for the first, empty for the second.
    size = 0;
    if (!::OpenClipboard(nullptr)) return "<no clipboard>";
    std::string text;
    if (HANDLE data = ::GetClipboardData(CF_TEXT)) {
        size = ::GlobalSize(data);
        // Copies the whole block with its terminating zero, and perhaps more, as the system may
        // round the size up. The clipboard owns the block, so the copy is made before closing and
        // the block is not freed here.
        text.assign(static_cast<const char*>(::GlobalLock(data)), size);
        ::GlobalUnlock(data);
    }
    ::CloseClipboard();
    return text;
}

TEST_F(ColorDialogTest, CtrlCAndCtrlInsertCopyTheColourAsRgbText)
{
    for (BYTE key : {BYTE('C'), BYTE(VK_INSERT)}) {
        // Emptied for each key, so text left by Ctrl+C cannot make the Ctrl+Insert round pass.
        ASSERT_TRUE(::OpenClipboard(nullptr));
        ::EmptyClipboard();
        ::CloseClipboard();
        ScriptedColorDialog dialog(RGB(255, 0, 0));
        // The chord and the end are separate steps, which gives the dialog's loop time to handle
        // the keys before it closes.
        dialog.steps = {[&](ScriptedColorDialog&) { PressChord(marlevo::testkit::kChordControl, key); },
                        [&](ScriptedColorDialog& d) { d.EndDialog(IDOK); }};
        dialog.DoModal();
        size_t size = 0;
        const std::string bytes = ClipboardBytes(size);
        // The text has 14 characters, so with its zero it needs 15 bytes and the zero is at index
        // 14.
        ASSERT_GE(size, 15u);
        EXPECT_EQ(std::string(bytes.c_str()), "RGB(255, 0, 0)");
        EXPECT_EQ(bytes[14], '\0') << "with its terminating zero";
    }
    // The clipboard's block is freed when it is emptied.
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    ::CloseClipboard();
}

TEST_F(ColorDialogTest, WithTheClipboardHeldElsewhereNothingIsCopied)
{
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    ::CloseClipboard();
    // Another thread holds the clipboard open while the dialog copies.
    std::promise<void> held, release;
    std::thread holder([&] {
        const BOOL opened = ::OpenClipboard(nullptr);
        // Signalled only after the attempt to open, so the dialog does not start while the
        // clipboard is still free.
        held.set_value();
        release.get_future().wait();
        // The thread that opened the clipboard must also close it, so it stays alive until it is
        // released.
        if (opened) ::CloseClipboard();
    });
    held.get_future().wait();
    ScriptedColorDialog dialog(RGB(255, 0, 0));
    dialog.steps = {[&](ScriptedColorDialog&) { PressChord(marlevo::testkit::kChordControl, BYTE('C')); },
                    [&](ScriptedColorDialog& d) { d.EndDialog(IDOK); }};
    dialog.DoModal();
    // The holder must let go and finish before the clipboard is read below, as ClipboardBytes has
    // to open it too.
    release.set_value();
    holder.join();
    size_t size = 0;
    // An empty string, not the marker text, means that the clipboard could be opened and held
    // nothing.
    EXPECT_EQ(ClipboardBytes(size), "");
    EXPECT_EQ(size, 0u) << "nothing copied while another held the clipboard";
}

// ---- the pages ----

TEST_F(ColorDialogTest, TypedFieldsMoveTheOtherFieldsAndThePickersOnce)
{
    ScriptedColorDialog dialog(RGB(0, 0, 0));
    // Pages count from 0, so 1 is the custom page with the fields. It is made active in a step of
    // its own before anything is typed.
    dialog.steps = {
        [&](ScriptedColorDialog& d) { d.GetSheet()->SetActivePage(1); },
        [&](ScriptedColorDialog& d) {
            d.changes.clear();
            // Setting an edit control's text notifies its parent before the call returns, so the
            // results can be read in the same step.
            SetEditText(d, kRedEdit, "300");
            EXPECT_EQ(Field(d, kRedEdit), "255") << "300 shows 255";
            EXPECT_EQ(d.GetColor(), RGB(255, 0, 0));
            EXPECT_EQ(d.changes.size(), 1u) << "no second update from the page's own writes";
            // Pure red has a luminance of 0.5, and 0.5 * 255 = 127.5 shows as 128. Its saturation
            // of 1.0 shows as 255 and its hue as 0.
            EXPECT_EQ(Field(d, kLumEdit), "128");
            EXPECT_EQ(Field(d, kSatEdit), "255");
            EXPECT_EQ(Field(d, kHueEdit), "0");
            EXPECT_EQ(d.GetStandardPage()->m_hexColors.GetColor(), RGB(255, 0, 0));
            CKTColorPage2& page = *d.GetCustomPage();
            EXPECT_DOUBLE_EQ(page.m_wndHexColors.GetSaturation(), 1.0);

            d.changes.clear();
            SetEditText(d, kLumEdit, "255");
            EXPECT_DOUBLE_EQ(page.m_wndLuminance.GetLuminance(), 1.0) << "255 is 1.0";
            EXPECT_EQ(d.GetColor(), RGB(255, 255, 255));
            EXPECT_EQ(Field(d, kGreenEdit), "255");
            EXPECT_EQ(d.changes.size(), 1u);
            SetEditText(d, kLumEdit, "0");
            // A typed 0 becomes half a step, 0.5 / 255 or about 0.002, and not exactly zero.
            EXPECT_DOUBLE_EQ(page.m_wndLuminance.GetLuminance(), 0.5 / 255);
            // Read before the field is emptied, to compare with afterwards; the list is cleared so
            // that only the empty field could add to it.
            const std::string red = Field(d, kRedEdit);
            d.changes.clear();
            SetEditText(d, kLumEdit, "");
            EXPECT_EQ(Field(d, kRedEdit), red) << "an empty field is being typed: nothing changes";
            EXPECT_TRUE(d.changes.empty());
            d.EndDialog(IDOK);
        },
    };
    dialog.DoModal();
}

TEST_F(ColorDialogTest, SpinsChangeTheirFieldsAndTheColour)
{
    ScriptedColorDialog dialog(RGB(100, 0, 0));
    dialog.steps = {
        [&](ScriptedColorDialog& d) { d.GetSheet()->SetActivePage(1); },
        [&](ScriptedColorDialog& d) {
            HWND spin = ::GetDlgItem(d.GetCustomPage()->GetSafeHwnd(), int(kRedSpin));
            CRect rect;
            ::GetWindowRect(spin, rect);
            // Two pixels below the top lies in the upper arrow, which counts up: 100 becomes 101.
            ClickAt(CPoint(rect.CenterPoint().x, rect.top + 2));
        },
        [&](ScriptedColorDialog& d) {
            EXPECT_EQ(Field(d, kRedEdit), "101");
            EXPECT_EQ(d.GetColor(), RGB(101, 0, 0));
            d.EndDialog(IDOK);
        },
    };
    dialog.DoModal();
}

TEST_F(ColorDialogTest, ANonNumberGivesTheDataExchangeMessageAndChangesNothing)
{
    // Answers the message box with OK while the dialog is running; without it the box would wait
    // for a person. It has to live until DoModal returns.
    marlevo::testkit::ScriptedMessageBoxAnswerer answerer({{"integer", {IDOK, 0}}});
    ScriptedColorDialog dialog(RGB(10, 20, 30));
    dialog.steps = {
        [&](ScriptedColorDialog& d) { d.GetSheet()->SetActivePage(1); },
        [&](ScriptedColorDialog& d) {
            d.changes.clear();
            SetEditText(d, kGreenEdit, "x1");
            // The box is shown and answered while the text is being set, so it is already counted
            // here.
            EXPECT_EQ(answerer.Presented().size(), 1u);
            EXPECT_TRUE(d.changes.empty());
            EXPECT_EQ(d.GetColor(), RGB(10, 20, 30));
            // The page's member must keep 20 although the field now shows text that is no number.
            EXPECT_EQ(d.GetCustomPage()->m_g, 20);
            d.EndDialog(IDOK);
        },
    };
    dialog.DoModal();
}

TEST_F(ColorDialogTest, AGreyCellMarksTheHexagonOnlyForWhite)
{
    ScriptedColorDialog dialog(RGB(0, 0, 0));
    dialog.steps = {
        [&](ScriptedColorDialog& d) {
            CKTColorPage1& page = *d.GetStandardPage();
            // Needs a third cell, so that cell 1 is not the last one and lies between the two
            // ends.
            ASSERT_GT(page.m_hexGreyScale.GetCellCount(), 2);
            ClickAt(CellOnScreen(page.m_hexGreyScale, 1));  // a grey between white and black
        },
        [&](ScriptedColorDialog& d) {
            CKTColorPage1& page = *d.GetStandardPage();
            EXPECT_EQ(d.GetColor(), page.m_hexGreyScale.GetCell(1)->m_Color);
            // -1 means that no cell is marked; the first grey must clear any mark the hexagon had
            // from the starting black.
            EXPECT_EQ(page.m_hexColors.GetCurrentCell(), -1) << "no colour cell holds a grey";
            ClickAt(CellOnScreen(page.m_hexGreyScale, 0));  // the big white cell
        },
        [&](ScriptedColorDialog& d) {
            CKTColorPage1& page = *d.GetStandardPage();
            EXPECT_EQ(d.GetColor(), RGB(255, 255, 255));
            // White is in both pickers, so this time the hexagon marks a cell too.
            EXPECT_EQ(page.m_hexColors.GetCurrentCell(), 0) << "white: the hexagon's centre";
            EXPECT_EQ(d.GetCustomPage()->m_b, 255);
            d.EndDialog(IDOK);
        },
    };
    dialog.DoModal();
}

TEST_F(ColorDialogTest, ADoubleClickEndsWithTheFocusedPickersColour)
{
    ScriptedColorDialog dialog(RGB(0, 0, 0));
    COLORREF cell = 0;
    // There is no second step: the double click itself must close the dialog with OK, or the
    // script's end would give -2.
    dialog.steps = {[&](ScriptedColorDialog& d) {
        CKTColorPickerCtrl& hexagon = d.GetStandardPage()->m_hexColors;
        // Read now, because the picker's window is gone once DoModal has returned.
        cell = hexagon.GetCell(20)->m_Color;
        DoubleClickAt(CellOnScreen(hexagon, 20));
    }};
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetColor(), cell);
}

}  // namespace
}  // namespace colordialogtest
