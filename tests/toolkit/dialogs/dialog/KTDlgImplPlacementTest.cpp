// A dialog's saved placement on a file-backed registry: the key it is kept
// under, round trips beside a taskbar on the left and on the top without
// drift, a DPI change between saving and loading, and every kind of
// damaged or missing value read back.
#include <gtest/gtest.h>

#include <afx.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/afxwin/CWinApp.h"
#include "platform/base/SystemProfile.h"
#include "platform/display/Screen.h"
#include "platform/registry/RegistryStore.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTRegistry.h"
#include "toolkit/dialogs/dialog/KTDialog.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/themes/KTVisualManager.h"

// Drives a real dialog through saving and loading its placement and compares where it ends up. The
// fixture keeps the registry in a file in a temporary folder, and a test either writes the values
// under the dialog's key itself or lets a first dialog save them on destruction. A dialog is then
// made hidden, moved to a known place and shown, and the first show reads the saved values. The
// rectangle noted before that show tells a rejected placement from an accepted one. Work area,
// monitors, resource handle and registry are shared by the whole process, so the fixtures put them
// back after each test.
HINSTANCE MarlevoResources_dialogtests();

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PumpUntilIdle;

// A window of the toolkit that keeps its placement under its class name.
class CTestPlacedWindow : public CWnd {
    // The runtime class supplies the name that ends the key of a window without a dialog template,
    // so this declaration is needed for the key test.
    DECLARE_DYNAMIC(CTestPlacedWindow)
};
IMPLEMENT_DYNAMIC(CTestPlacedWindow, CWnd)

namespace {

constexpr UINT kPlacedTemplate = 9101;  // resizable, in the test resources
// Has to agree with three other places: the company name and application name given by
// PlacementApp, and the template number 9101. If one changes alone, Store writes to a key that the
// dialog does not read.
constexpr char kKey[] = "SOFTWARE\\Marlevo Tests\\Placement\\RUDWorkspace\\DAVIDialog-9101";

// A dialog of the test template that keeps its placement.
class PlacedDialog : public CKTDialog {
public:
    // Persistence is switched on before the window exists, in time for the first show. Without the
    // layout the dialog has a fixed size, and a saved rectangle then moves it but does not resize
    // it.
    explicit PlacedDialog(BOOL layout = TRUE) : CKTDialog(kPlacedTemplate)
    {
        m_impl.m_bPlacementPersistence = TRUE;
        if (layout) EnableLayout(TRUE, nullptr, FALSE, TRUE);
    }
    // Made hidden at `at` (screen), then shown: the saved placement is read
    // at the first show.
    BOOL MakeAndShow(CPoint at = CPoint(60, 50))
    {
        if (!Create(kPlacedTemplate)) return FALSE;
        SetWindowPos(nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        // Taken while the dialog is still hidden, so it holds the place and size from before any
        // saved placement is applied.
        GetWindowRect(m_rectMade);
        ShowWindow(SW_SHOW);
        PumpUntilIdle();
        return TRUE;
    }
    // Gives the restored rectangle even while the dialog is maximised. Windows reports it in
    // workspace coordinates, which equal screen coordinates only while the taskbar does not shift
    // the work area's origin. Tests with a shifted work area therefore compare one result of this
    // method with another.
    CRect Normal() const
    {
        WINDOWPLACEMENT placement{};
        // The structure has to state its own size before the call.
        placement.length = sizeof placement;
        GetWindowPlacement(&placement);
        return CRect(placement.rcNormalPosition);
    }
    CRect m_rectMade;
};

class PlacementApp : public CWinApp {
public:
    // The two names become the company and application parts of the registry path, as spelled in
    // kKey.
    PlacementApp() : CWinApp("Placement") { SetRegistryKey("Marlevo Tests"); }
};

class DialogPlacementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previousResources = AfxGetResourceHandle();
        AfxSetResourceHandle(MarlevoResources_dialogtests());
        // mkdtemp writes the unique name over the six X characters, so this must be a writable
        // array and not a pointer to a literal.
        char folder[] = "/tmp/dlgplacementXXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        m_folder = folder;
        m_file = m_folder + "/registry.reg";
        FreshRegistry();
        ASSERT_TRUE(CRegistryStore::Instance().AttachFile(m_file));
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &m_savedWork, 0);
    }
    void TearDown() override
    {
        ::SystemParametersInfoA(SPI_SETWORKAREA, 0, &m_savedWork, 0);
        CRegistryStore::Instance().DetachFile();
        FreshRegistry();
        // The file goes before the folder, because rmdir removes only an empty directory.
        std::remove(m_file.c_str());
        ::rmdir(m_folder.c_str());
        AfxSetResourceHandle(m_previousResources);
    }
    // Writes the values under the dialog's key; a null value is left out.
    static void Store(const int* dpi, const std::vector<BYTE>* rect, const int* flags, const int* show)
    {
        // A failed assertion in here leaves this helper alone; the calling test goes on and then
        // fails at its own checks.
        CKTRegistryHolder holder;
        CKTRegistry& registry = holder.Open(FALSE, FALSE);
        ASSERT_TRUE(registry.CreateKey(kKey));
        if (dpi != nullptr) registry.Write("DPI", *dpi);
        // The length is written as given, which lets a test store a rectangle that is a byte
        // short.
        if (rect != nullptr) registry.Write("WindowRect", rect->data(), UINT(rect->size()));
        if (flags != nullptr) registry.Write("Flags", *flags);
        if (show != nullptr) registry.Write("ShowCmd", *show);
    }
    static std::vector<BYTE> RectBytes(const CRect& rect)
    {
        // The saved form is left, top, right, bottom as four LONG values, 16 bytes in all.
        const LONG values[] = {rect.left, rect.top, rect.right, rect.bottom};
        const auto* bytes = reinterpret_cast<const BYTE*>(values);
        return std::vector<BYTE>(bytes, bytes + sizeof values);
    }
    // An empty registry kept in an empty file.
    void FreshRegistry()
    {
        CRegistryStore& store = CRegistryStore::Instance();
        store.DetachFile();
        store.Reset();
        // Removed while the store is detached, so attaching again finds no old values to read.
        std::remove(m_file.c_str());
        ASSERT_TRUE(store.AttachFile(m_file));
    }
    // Saves the registry into its file, forgets it and reads the file back.
    void ThroughTheFile()
    {
        CRegistryStore& store = CRegistryStore::Instance();
        // Flushing comes first, since the reset drops what is in memory. After the reset, whatever
        // a dialog reads can have come only from the file.
        ASSERT_TRUE(store.Flush());
        store.DetachFile();
        store.Reset();
        ASSERT_TRUE(store.AttachFile(m_file));
    }
    static void SetWorkArea(const RECT& work) { ::SystemParametersInfoA(SPI_SETWORKAREA, 0, const_cast<RECT*>(&work), 0); }

    // The size matches the work areas and monitor rectangles used in the tests. Members are built
    // in the order written and destroyed in reverse, so the desktop outlives the application and
    // the workspace.
    HeadlessDesktop desktop{1024, 768};
    PlacementApp app;
    CKTWorkspace workspace;
    HINSTANCE m_previousResources = nullptr;
    std::string m_folder, m_file;
    RECT m_savedWork{};
};

TEST_F(DialogPlacementTest, TheKeyNamesTheTemplateOrTheWindowsClass)
{
    struct Row {
        const char* name;
        LPCSTR templateName;
        LPCSTR section;
        const char* key;  // null: none can be made
    } rows[] = {
        {"template id", MAKEINTRESOURCEA(101), nullptr, "SOFTWARE\\Marlevo Tests\\Placement\\RUDWorkspace\\DAVIDialog-101"},
        {"template name", "LAYOUTBYNAME", nullptr,
         "SOFTWARE\\Marlevo Tests\\Placement\\RUDWorkspace\\DAVIDialog-LAYOUTBYNAME"},
        {"in a section", MAKEINTRESOURCEA(101), "Dialogs",
         "SOFTWARE\\Marlevo Tests\\Placement\\RUDWorkspace\\Dialogs\\DAVIDialog-101"},
        {"no template", nullptr, nullptr, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CKTDialog dialog;
        // The template name is set by hand and no window is made: the path depends on the name
        // alone. A numeric id appears in it as decimal digits, so 101 gives DAVIDialog-101.
        dialog.m_lpszTemplateName = row.templateName;
        CString key;
        const BOOL made = dialog.Impl().GetPlacementRegistryPath(row.section, key);
        EXPECT_EQ(made, row.key != nullptr);
        if (row.key != nullptr) {
            EXPECT_STREQ(key, row.key);
        }
    }
    // A plain window has no template, so the name of its runtime class takes that place in the
    // key.
    CTestPlacedWindow window;
    CKTDlgImpl impl(window);
    CString key;
    ASSERT_TRUE(impl.GetPlacementRegistryPath(nullptr, key));
    EXPECT_STREQ(key, "SOFTWARE\\Marlevo Tests\\Placement\\RUDWorkspace\\DAVIDialog-CTestPlacedWindow");
}

TEST_F(DialogPlacementTest, ThreeRoundTripsBesideATaskbarOnTheLeftOrTopDoNotDrift)
{
    struct Row {
        const char* name;
        RECT work;
        bool maximised;
    } rows[] = {
        {"taskbar on the left, normal", {48, 0, 1024, 768}, false},
        {"taskbar on the left, maximised", {48, 0, 1024, 768}, true},
        {"taskbar on the top, normal", {0, 40, 1024, 768}, false},
        {"taskbar on the top, maximised", {0, 40, 1024, 768}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Set before the dialog is made, so that saving and loading both happen beside the same
        // taskbar.
        SetWorkArea(row.work);
        FreshRegistry();
        CRect wanted;
        {
            PlacedDialog dialog;
            ASSERT_TRUE(dialog.MakeAndShow());
            // The size differs from the template's by 50 and 30 pixels, so a load that silently
            // did nothing would show up as a wrong size as well as a wrong place.
            dialog.SetWindowPos(nullptr, 300, 200, dialog.m_rectMade.Width() + 50, dialog.m_rectMade.Height() + 30,
                                SWP_NOZORDER);
            // Taken before maximising, because this is the rectangle that has to come back in both
            // the normal and the maximised rows.
            wanted = dialog.Normal();
            if (row.maximised) dialog.ShowWindow(SW_MAXIMIZE);
            dialog.DestroyWindow();  // saves
        }
        // Each cycle loads what the one before it saved. If saving and loading disagreed about the
        // taskbar's offset, an error of 48 pixels would grow to 96 and 144 instead of staying
        // hidden in one pass.
        for (int cycle = 1; cycle <= 3; ++cycle) {
            SCOPED_TRACE("cycle " + std::to_string(cycle));
            ThroughTheFile();
            PlacedDialog dialog;
            ASSERT_TRUE(dialog.MakeAndShow());
            EXPECT_EQ(dialog.IsZoomed() != FALSE, row.maximised);
            EXPECT_EQ(dialog.Normal(), wanted);
            // Saves again, which gives the next cycle its input.
            dialog.DestroyWindow();
        }
    }
}

TEST_F(DialogPlacementTest, ARectangleOffEveryScreenKeepsTheDialogWhereItWasMade)
{
    const int dpi = 96, flags = 0, show = SW_SHOWMAXIMIZED;
    // The desktop is 1024 by 768, so a rectangle starting at 3000, 3000 touches no part of it.
    const std::vector<BYTE> away = RectBytes(CRect(3000, 3000, 3400, 3300));
    Store(&dpi, &away, &flags, &show);
    PlacedDialog dialog;
    ASSERT_TRUE(dialog.MakeAndShow());
    EXPECT_EQ(dialog.Normal(), dialog.m_rectMade);
    EXPECT_TRUE(dialog.IsZoomed()) << "the show command still applies";
    dialog.DestroyWindow();
}

TEST_F(DialogPlacementTest, AFixedDialogOnlyMoves)
{
    const int dpi = 96, flags = 0, show = SW_SHOWNORMAL;
    const std::vector<BYTE> rect = RectBytes(CRect(200, 150, 900, 700));
    Store(&dpi, &rect, &flags, &show);
    PlacedDialog dialog(FALSE);
    ASSERT_TRUE(dialog.MakeAndShow());
    // The stored rectangle is 700 by 550, but only its corner at 200, 150 is used. The size stays
    // the one the dialog was made with.
    EXPECT_EQ(dialog.Normal(), CRect(CPoint(200, 150), dialog.m_rectMade.Size()));
    dialog.DestroyWindow();
}

TEST_F(DialogPlacementTest, DamagedOrMissingValuesAreNotUsed)
{
    const CRect good(200, 150, 700, 560);
    // Rectangle and show command are judged separately: an unusable command such as 99 still
    // leaves the rectangle in force and the dialog comes up normal. A command that is missing
    // altogether is different, as the rectangle is then not used either.
    struct Row {
        const char* name;
        std::vector<BYTE> rect;  // empty: the value is missing
        int show;
        bool hasShow;
        bool placed;     // the rectangle was taken
        bool maximised;  // the dialog came up maximised
    } rows[] = {
        {"sound", RectBytes(good), SW_SHOWNORMAL, true, true, false},
        {"maximised", RectBytes(good), SW_SHOWMAXIMIZED, true, true, true},
        {"empty rectangle", RectBytes(CRect(0, 0, 0, 0)), SW_SHOWNORMAL, true, false, false},
        {"inverted rectangle", RectBytes(CRect(700, 560, 200, 150)), SW_SHOWNORMAL, true, false, false},
        {"one pixel square", RectBytes(CRect(200, 150, 201, 151)), SW_SHOWNORMAL, true, false, false},
        {"larger than the screen", RectBytes(CRect(-5000, -5000, 5000, 5000)), SW_SHOWNORMAL, true, false, false},
        {"15 bytes", std::vector<BYTE>(15, 0x20), SW_SHOWNORMAL, true, false, false},
        {"rectangle missing", {}, SW_SHOWNORMAL, true, false, false},
        {"show command hide", RectBytes(good), SW_HIDE, true, true, false},
        {"show command minimised", RectBytes(good), SW_SHOWMINIMIZED, true, true, false},
        {"show command minimise", RectBytes(good), SW_MINIMIZE, true, true, false},
        {"show command 99", RectBytes(good), 99, true, true, false},
        {"show command missing", RectBytes(good), 0, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FreshRegistry();
        const int dpi = 96, flags = 0;
        // An empty vector stands for a missing value here, so it is left out and not written with
        // length zero.
        Store(&dpi, row.rect.empty() ? nullptr : &row.rect, &flags, row.hasShow ? &row.show : nullptr);
        ThroughTheFile();
        PlacedDialog dialog;
        ASSERT_TRUE(dialog.MakeAndShow());
        EXPECT_EQ(dialog.Normal(), row.placed ? good : dialog.m_rectMade);
        EXPECT_EQ(dialog.IsZoomed() != FALSE, row.maximised);
        EXPECT_FALSE(dialog.IsIconic());
        // Holds for the hide and minimise rows too: a saved command must not bring up a dialog the
        // user cannot see.
        EXPECT_TRUE(dialog.IsWindowVisible());
        dialog.DestroyWindow();
    }
}

// ---------------------------------------------------------------- DPI between saving and loading

class DialogPlacementDpiTest : public DialogPlacementTest {
protected:
    void SetUp() override
    {
        // The base runs first because it notes the work area to restore, which has to happen
        // before the monitors are replaced.
        DialogPlacementTest::SetUp();
        marlevo::display::ScreenConfig config;
        config.monitors = {{RECT{0, 0, 1024, 768}, RECT{0, 0, 1024, 740}, 96, true},
                           {RECT{1024, 0, 2048, 768}, RECT{1024, 0, 2048, 740}, 144, false}};
        marlevo::display::Screen::instance().configure(config);
        ASSERT_TRUE(SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2));
        // Rebuilt last, so that the toolkit's data is made with the new monitors and the new
        // awareness in place.
        KTRebuildGlobalDataForTest();
    }
    void TearDown() override
    {
        // Profile and screen go back to their defaults and the toolkit's data is rebuilt from them
        // before the base class restores the work area on that screen.
        ResetSystemProfile();
        marlevo::display::Screen::instance().configure(marlevo::display::ScreenConfig());
        KTRebuildGlobalDataForTest();
        DialogPlacementTest::TearDown();
    }
};

TEST_F(DialogPlacementDpiTest, OnlyASoundSavedDpiScalesTheSizeAndNeverThePlace)
{
    const CRect saved(1100, 100, 1600, 450);  // on the 144-DPI screen
    // Saved at 96 and shown at 144, the size of 500 by 350 is multiplied by 144/96 to 750 by 525,
    // while the corner stays at 1100, 100. That gives a right edge of 1850 and a bottom edge of
    // 625. An unusable or missing DPI leaves the size as saved.
    struct Row {
        const char* name;
        int dpi;
        bool hasDpi;
        CRect expected;
    } rows[] = {
        {"saved at 96", 96, true, CRect(1100, 100, 1850, 625)},
        {"saved at 144", 144, true, saved},
        {"DPI 0", 0, true, saved},
        {"DPI -5", -5, true, saved},
        {"DPI 100000", 100000, true, saved},
        {"DPI missing", 0, false, saved},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FreshRegistry();
        const int flags = 0, show = SW_SHOWNORMAL;
        const std::vector<BYTE> rect = RectBytes(saved);
        Store(row.hasDpi ? &row.dpi : nullptr, &rect, &flags, &show);
        PlacedDialog dialog;
        ASSERT_TRUE(dialog.MakeAndShow(CPoint(1100, 100)));
        // Confirms that the dialog starts on the second monitor; on the first one the expected
        // sizes would not apply.
        ASSERT_EQ(globalData.GetWindowDpi(dialog.GetSafeHwnd()), 144);
        EXPECT_EQ(dialog.Normal(), row.expected);
        dialog.DestroyWindow();
    }
}

}  // namespace
