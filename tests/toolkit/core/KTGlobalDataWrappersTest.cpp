// The wrappers of the bound system functions and their fallbacks.
#include <gtest/gtest.h>

#include <string>

#include "platform/afxgdi/Dc.h"
#include "platform/base/SystemProfile.h"
#include "platform/base/VirtualModules.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/theme/CompositionProfile.h"
#include "platform/user/SystemProfile.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/core/KTDockingQueries.h"
#include "toolkit/core/KTGlobalData.h"

namespace {

// Each test puts the process-wide globalData into one particular state, by withholding a system
// export, setting a profile version or replacing a function pointer, and then checks which answer
// the wrapper gives. Painting tests hand the wrapper a CDC attached to a pixel canvas and watch
// the messages that reach a spied window. The state outlives a test, so Restore runs before and
// after each one, and tests rely on it to take back what they changed in globalData. The settings
// have to be in place before the wrapper is called.
class KTGlobalDataWrappers : public ::testing::Test {
protected:
    void SetUp() override { Restore(); }
    void TearDown() override { Restore(); }
    // Static and without arguments, so that a test can also call it halfway to begin a second
    // scenario from rebuilt data, as the corner preference test does between its two versions.
    static void Restore()
    {
        KTRebuildGlobalDataForTest();
        ResetSystemProfile();
    }
};

TEST_F(KTGlobalDataWrappers, WithoutDwmapiTheNeutralAnswers)
{
    WithholdExport("dwmapi", "");
    // The corner tests below show that this version makes bIsWindows11 true, so the neutral
    // answers come from the absent library and not from an older system.
    SetProfileVersion({10, 0, 22631});
    EXPECT_EQ(globalData.hDwmApi, nullptr);
    EXPECT_EQ(globalData.DwmDefWindowProc(nullptr, WM_NCHITTEST, 0, 0), -1);
    EXPECT_FALSE(globalData.IsDwmCompositionEnabled());
    // With no library to ask, the answer is 1, which differs from the 2 and 3 that the last test
    // reads back after a type was really applied.
    EXPECT_EQ(globalData.GetWindowCornerPreference(nullptr), 1);
    DWORD color = 0;
    EXPECT_FALSE(globalData.DwmGetColorizationColor(&color, nullptr));
    EXPECT_FALSE(globalData.SetWindowNCRenderingPolicy(nullptr, TRUE));
}

TEST_F(KTGlobalDataWrappers, CompositionOffWhenSwitchedOff)
{
    EXPECT_FALSE(globalData.IsDwmCompositionEnabled()) << "this platform reports no composition";
    // The switch sits in the shared object and is not taken back here; the rebuild in TearDown has
    // to do that.
    globalData.bDwmCompositionOff = TRUE;
    EXPECT_FALSE(globalData.IsDwmCompositionEnabled());
}

TEST_F(KTGlobalDataWrappers, PathMatchSpecMatchesByItselfWithoutTheShell)
{
    // With the export withheld the wrapper has to use its own matcher, so the table below tests
    // that matcher and not the shell's.
    WithholdExport("shlwapi", "PathMatchSpecA");
    // The rows fix these rules: case is ignored, '?' needs exactly one character ("ac" fails
    // "a?c"), ';' separates alternatives and blanks around them are dropped, '*' matches an empty
    // path, and an empty pattern matches nothing. The long row of a's ends in b while its pattern
    // ends in c, so it cannot match; a matcher that tries every split for every star would take
    // very long to find that out.
    const struct {
        const char* path;
        const char* pattern;
        BOOL match;
    } cases[] = {
        {"report.TXT", "*.txt", TRUE},   {"report.txt", "*.doc", FALSE},  {"abc", "a?c", TRUE},
        {"ac", "a?c", FALSE},            {"x.h", "*.cpp;*.h", TRUE},      {"x.h", "*.cpp; *.h ", TRUE},
        {"x.hpp", "*.cpp;*.h", FALSE},   {"anything", "*", TRUE},         {"name", "", FALSE},
        {"aaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*c", FALSE},           {"", "*", TRUE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(globalData.PathMatchSpec(c.path, c.pattern), c.match) << c.path << " / " << c.pattern;
}

TEST_F(KTGlobalDataWrappers, DrawTextOnGlassWithoutCompositionDrawsPlainText)
{
    marlevo::testkit::PixelCanvas canvas(60, -20, 0x00FFFFFFu);
    CDC dc;
    dc.Attach(canvas.dc());
    // The theme handle is a dummy that is not null, so it must not be used as a real theme on this
    // path. FALSE says that the glass path was not taken, although the text is still drawn.
    EXPECT_FALSE(globalData.DrawTextOnGlass(reinterpret_cast<HTHEME>(1), &dc, 0, 0, "Hi", CRect(0, 0, 60, 20), 0));
    // The canvas owns the device context. A CDC deletes the handle it still holds when it is
    // destroyed, so the handle is detached first.
    dc.Detach();
    // The canvas starts white and has 60 * 20 = 1200 pixels, so a lower count of white means that
    // something was painted.
    EXPECT_LT(canvas.count(0x00FFFFFFu), 60 * 20) << "the text was drawn";
}

// The message handler captures nothing and shares its switch and its records with the test through
// these statics. They keep their values between calls, so the test sets them before each step that
// depends on them.
struct Parent {
    static inline int erases = 0;
    static inline bool answerRegistered = false;
    static inline POINT originSeen{};
};

TEST_F(KTGlobalDataWrappers, ParentBackgroundAsksTheParentAndGivesTheClipBack)
{
    marlevo::testkit::HeadlessDesktop desktop;
    marlevo::testkit::MessageSpy spy;
    (void)globalData;
    spy.SetHandler([](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
        // While the switch is off this message falls through to the final return false, and the
        // wrapper sees a parent that does not know it. That leads it on to WM_ERASEBKGND.
        if (message == VIVI_ONERASECHILDCONTROLBACKGROUND && Parent::answerRegistered) {
            result = 1;
            return true;
        }
        if (message == WM_ERASEBKGND) {
            ++Parent::erases;
            // WM_ERASEBKGND carries the device context in wParam. The origin has to be read here,
            // while the parent paints, because the wrapper puts it back before it returns.
            GetWindowOrgEx(reinterpret_cast<HDC>(wParam), &Parent::originSeen);
            result = 1;
            return true;
        }
        return false;
    });
    const HWND parent = spy.Create("parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100);
    const HWND child = spy.Create("child", WS_CHILD | WS_VISIBLE, 30, 20, 50, 40, parent);
    marlevo::testkit::PumpUntilIdle();

    marlevo::testkit::PixelCanvas canvas(50, -40, 0);
    CDC dc;
    dc.Attach(canvas.dc());
    // The region from 1 to 9 lies inside the part from 0 to 20, so a clip that was lost or
    // replaced by the part would show in the clip box at the end.
    const HRGN callerClip = CreateRectRgn(1, 1, 9, 9);
    SelectClipRgn(dc.GetSafeHdc(), callerClip);
    const RECT part{0, 0, 20, 20};

    // Showing the windows can already have erased the parent, so the count starts again here.
    Parent::erases = 0;
    Parent::answerRegistered = true;
    EXPECT_TRUE(globalData.DrawParentBackground(child, &dc, &part));
    EXPECT_EQ(Parent::erases, 0) << "the parent answered the registered message";

    Parent::answerRegistered = false;
    EXPECT_TRUE(globalData.DrawParentBackground(child, &dc, &part));
    EXPECT_EQ(Parent::erases, 1);
    // The child lies at (30, 20) in its parent. With that origin the parent's point (30, 20) lands
    // on the child's (0, 0), so the parent paints the piece that lies behind the child.
    EXPECT_EQ(Parent::originSeen.x, 30);
    EXPECT_EQ(Parent::originSeen.y, 20);
    POINT origin{};
    GetWindowOrgEx(dc.GetSafeHdc(), &origin);
    EXPECT_EQ(origin.x, 0) << "the origin is restored";

    RECT clip{};
    EXPECT_EQ(GetClipBox(dc.GetSafeHdc(), &clip), SIMPLEREGION);
    EXPECT_EQ(clip.left, 1);
    EXPECT_EQ(clip.right, 9) << "the caller's clip region came back";
    EXPECT_FALSE(globalData.DrawParentBackground(nullptr, &dc, &part));
    dc.Detach();
    // SelectClipRgn works on a copy of the region, so the caller still owns this handle and has to
    // delete it.
    DeleteObject(callerClip);
    DestroyWindow(parent);
}

TEST_F(KTGlobalDataWrappers, CornerPreferenceOnlyOnWindows11AndSquareAnswersFalse)
{
    marlevo::testkit::HeadlessDesktop desktop;
    marlevo::testkit::MessageSpy spy;
    SetProfileVersion({10, 0, 22631});
    ASSERT_TRUE(globalData.bIsWindows11);
    spy.SetHandler([](HWND, UINT message, WPARAM, LPARAM, LRESULT& result) {
        if (message != VIVI_GETWINDOWCORNERTYPE) return false;
        // The window's answer of 1 outranks the 2 that the caller passes below, and the wrapper
        // then reports FALSE.
        result = 1;
        return true;
    });
    const HWND window = spy.Create("w", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
    EXPECT_FALSE(globalData.ApplyWindowCornerPreference(window, 2)) << "the window wants square corners";
    EXPECT_EQ(spy.Count("w", VIVI_GETWINDOWCORNERTYPE), 1);
    DestroyWindow(window);
    // The first half ran as Windows 11. The rebuild comes before the second version is set, so
    // that the older system is not answered from data of the first half.
    Restore();
    SetProfileVersion({10, 0, 19045});
    EXPECT_FALSE(globalData.ApplyWindowCornerPreference(window, 2)) << "not Windows 11";
}

// The docking library's answers for the two tests below: which window is
// a dialog bar, and the corner type the look wants.
class FakeQueries : public CKTDockingQueries {
public:
    HWND dialogBar = nullptr;
    int cornerType = 0;
    // The test has just a raw handle for the parent, so handles are compared and not the addresses
    // of CWnd objects.
    bool IsDialogBar(CWnd* window) override { return window != nullptr && window->GetSafeHwnd() == dialogBar; }
    int GetLookWindowCornerType(CWnd*) override { return cornerType; }
};

int g_themedBackgrounds = 0;
HRESULT CountThemedBackground(HWND, HDC, const RECT*)
{
    ++g_themedBackgrounds;
    return S_OK;
}

// Regression: the theme was asked for the parent's background also when
// the parent is a dialog bar, which paints its own.
TEST_F(KTGlobalDataWrappers, TheThemeIsNotAskedForADialogBarsBackground)
{
    marlevo::testkit::HeadlessDesktop desktop;
    marlevo::testkit::MessageSpy spy;
    static int erases = 0;
    // A static keeps its value when the test runs again in the same process, so the initializer
    // alone is not enough.
    erases = 0;
    spy.SetHandler([](HWND, UINT message, WPARAM, LPARAM, LRESULT& result) {
        if (message != WM_ERASEBKGND) return false;
        ++erases;
        result = 1;
        return true;
    });
    const HWND parent = spy.Create("parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100);
    const HWND child = spy.Create("child", WS_CHILD | WS_VISIBLE, 30, 20, 50, 40, parent);
    // Replaces the bound pointer in globalData itself. The signature of the counting function has
    // to agree with what the wrapper calls through this pointer; the rebuild in TearDown removes
    // it.
    globalData.pfnDrawThemeParentBackground = reinterpret_cast<FARPROC>(&CountThemedBackground);
    g_themedBackgrounds = 0;
    marlevo::testkit::PixelCanvas canvas(50, -40, 0);
    CDC dc;
    dc.Attach(canvas.dc());
    EXPECT_TRUE(globalData.DrawParentBackground(child, &dc, nullptr));
    EXPECT_EQ(g_themedBackgrounds, 1);
    // The theme function returned S_OK, so the parent was not also asked to erase. The two ways
    // exclude each other: first 1 themed and 0 erased, then still 1 themed and 1 erased.
    EXPECT_EQ(erases, 0);
    FakeQueries queries;
    queries.dialogBar = parent;
    // The installed object is remembered by address and put back before the test ends, because the
    // fake is a local and the library would otherwise keep a pointer to a dead object.
    CKTDockingQueries* const installed = &KTGetDockingQueries();
    KTSetDockingQueries(&queries);
    EXPECT_TRUE(globalData.DrawParentBackground(child, &dc, nullptr));
    KTSetDockingQueries(installed);
    EXPECT_EQ(g_themedBackgrounds, 1) << "not asked for a dialog bar";
    EXPECT_EQ(erases, 1) << "the dialog bar erases its own background";
    dc.Detach();
    DestroyWindow(parent);
}

// Regression: with no opinion from the window or the caller the corners
// stayed the system's; the look decides then.
TEST_F(KTGlobalDataWrappers, WithoutAnOpinionTheLookChoosesTheCorners)
{
    marlevo::testkit::HeadlessDesktop desktop;
    marlevo::testkit::MessageSpy spy;
    SetProfileVersion({10, 0, 22631});
    SetProfileDwmComposition(true);
    ASSERT_TRUE(globalData.bIsWindows11);
    const HWND window = spy.Create("w", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
    FakeQueries queries;
    // 3 differs from the caller's 2 and from the neutral 1, so the value read back tells which
    // source decided.
    queries.cornerType = 3;
    CKTDockingQueries* const installed = &KTGetDockingQueries();
    KTSetDockingQueries(&queries);
    // No handler is set, so the window states no wish, and 0 means that the caller has none
    // either. The look's 3 is then applied.
    EXPECT_TRUE(globalData.ApplyWindowCornerPreference(window, 0));
    EXPECT_EQ(globalData.GetWindowCornerPreference(window), 3) << "the look's small round corners";
    // The look still offers 3, but a type other than 0 from the caller goes before it.
    EXPECT_TRUE(globalData.ApplyWindowCornerPreference(window, 2));
    EXPECT_EQ(globalData.GetWindowCornerPreference(window), 2) << "the caller's type stays";
    KTSetDockingQueries(installed);
    SetProfileDwmComposition(false);
    DestroyWindow(window);
}

}  // namespace
