// The docking wrapper: what it takes over from the window it wraps, the
// wrapped window filling it, its name in the registry, and the Outlook page
// wrapper living as long as its window.
#include <gtest/gtest.h>

#include "DockingFixture.h"
#include "toolkit/docking/KTDockingCBWrapper.h"
#include "toolkit/docking/KTOutlookBarDockingPane.h"
#include "toolkit/core/KTRegistry.h"

namespace dockingtest {
namespace {

// The trailing backslash is needed because the tests append a key name straight to this path.
constexpr const char* kProfile = "Software\\Korvadel\\Marlevo\\Test\\";
// The expected registry keys below spell this id out as the decimal digits 77, so changing it
// means changing those literals as well.
constexpr UINT kWrapperId = 77;

// The tests create wrappers with new and never delete them. PostNcDestroy is the last call a
// window object receives, so deleting there is sound, but the pointer dangles as soon as
// DestroyWindow returns.
class SelfDeletingWrapper : public CKTDockingCBWrapper {
protected:
    void PostNcDestroy() override { delete this; }
};

class WrapperTest : public DockingTest {
protected:
    void SetUp() override
    {
        DockingTest::SetUp();
        frame = MakeFrame(CRect(0, 0, 400, 300));
        wrapper = new SelfDeletingWrapper;
        // A fatal failure here makes gtest skip the test body, so the tests use the wrapper
        // without checking it again.
        ASSERT_TRUE(wrapper->CreatePane("Wrapper", frame, CKTDockingCBWrapper::kDefaultRect, FALSE, kWrapperId,
                                        WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0x20, 0x0F));
    }
    // A plain child window of the frame.
    CWnd* MakePlainWindow()
    {
        // The fixture owns this object, so it outlives its window and a test can still ask it for
        // its handle after the parent is destroyed. A second call deletes the window object
        // returned by the first, which limits a test to one plain window at a time.
        auto* window = new CWnd;
        plain.reset(window);
        EXPECT_TRUE(window->Create("STATIC", "Plain", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame, 501));
        return window;
    }
    // Gives "(none)" when either the key or its BarName value cannot be read, which keeps a
    // missing name apart from a stored empty one.
    CString ReadName(const CString& key)
    {
        CKTRegistryHolder holder;
        CKTRegistry& registry = holder.Open(FALSE, TRUE);
        CString name;
        if (!registry.Open(key) || !registry.Read("BarName", name)) return "(none)";
        return name;
    }
    TestFrame* frame = nullptr;
    CKTDockingCBWrapper* wrapper = nullptr;
    std::unique_ptr<CWnd> plain;
};

CSize ClientSize(const CWnd& window)
{
    CRect rect;
    window.GetClientRect(rect);
    return rect.Size();
}

TEST_F(WrapperTest, APlainWindowDocksEverywhereAndFollowsTheWrappersSize)
{
    CWnd* window = MakePlainWindow();
    // Narrowed to one side first, so that kBarAlignAny below can only come from wrapping the
    // window.
    wrapper->EnableDocking(kBarAlignLeft);
    ASSERT_TRUE(wrapper->SetWrappedWindow(window));
    EXPECT_EQ(window->GetParent(), wrapper);
    EXPECT_EQ(wrapper->GetWrappedWindow(), window);
    EXPECT_EQ(wrapper->GetEnabledAlignment(), kBarAlignAny);
    EXPECT_EQ(RectInParent(*window), CRect(CPoint(0, 0), ClientSize(*wrapper)));
    // A wide, a tall and a one-pixel size. The expected rectangle is measured from the wrapper's
    // client area after each resize, not taken from the size passed in, because the two need not
    // be equal.
    for (const CSize size : {CSize(220, 90), CSize(60, 240), CSize(1, 1)}) {
        wrapper->SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
        EXPECT_EQ(RectInParent(*window), CRect(CPoint(0, 0), ClientSize(*wrapper))) << size.cx << " x " << size.cy;
    }
    // This deletes the wrapper too, so only the plain window may be used from here on.
    wrapper->DestroyWindow();
    EXPECT_FALSE(::IsWindow(window->GetSafeHwnd())) << "a child goes with its parent window";
}

TEST_F(WrapperTest, ABarHandsOverWhereItDocksAndItsRecentState)
{
    FixedBar* bar = MakeBar(frame, 61, 80, 20);
    // The sides and the recent state are set before wrapping, because SetWrappedWindow is the
    // moment they are handed over. Top and bottom only, unlike the plain window's kBarAlignAny,
    // shows that the bar's own sides are kept.
    bar->EnableDocking(kBarAlignTop | kBarAlignBottom);
    bar->SetRecentVisibleState(TRUE);
    bar->SetRestoredFromRegistry(TRUE);
    bar->RecentDockInfo().GetRecentRect(TRUE) = CRect(5, 6, 85, 26);
    ASSERT_TRUE(wrapper->SetWrappedWindow(bar));
    EXPECT_EQ(bar->GetParent(), wrapper);
    EXPECT_EQ(wrapper->GetEnabledAlignment(), kBarAlignTop | kBarAlignBottom) << "only where the bar could dock";
    EXPECT_TRUE(wrapper->GetRecentVisibleState());
    EXPECT_TRUE(wrapper->IsRestoredFromRegistry());
    EXPECT_EQ(wrapper->RecentDockInfo().GetRecentRect(TRUE), CRect(5, 6, 85, 26));
    EXPECT_FALSE(wrapper->SetWrappedWindow(nullptr));
    EXPECT_EQ(wrapper->GetWrappedWindow(), bar) << "a refused window changes nothing";
}

TEST_F(WrapperTest, TheNameRoundTripsUnderTheWrappersKey)
{
    // An index of -1 makes the key use the wrapper's own id, 77. A uid of -1 adds nothing, while
    // any other is appended in lower-case hex with no separator: 77 followed by 0x2A gives "772a".
    const struct {
        UINT uid;
        const char* key;
    } rows[] = {{UINT(-1), "DAVIDockingCBWrapper-77"}, {0x2A, "DAVIDockingCBWrapper-772a"}};
    for (const auto& row : rows) {
        wrapper->SetWindowText("Inputs");
        EXPECT_TRUE(wrapper->StoreState(kProfile, -1, row.uid));
        EXPECT_EQ(ReadName(CString(kProfile) + row.key), "Inputs") << row.key;
        // The text is changed between storing and restoring, so "Inputs" can only have come back
        // from the registry.
        wrapper->SetWindowText("Changed");
        EXPECT_TRUE(wrapper->RestoreState(kProfile, -1, row.uid)) << row.key;
        CString text;
        wrapper->GetWindowText(text);
        EXPECT_EQ(text, "Inputs") << row.key;
    }
}

TEST_F(WrapperTest, AnEmptyNameKeepsTheTextAndAMissingKeyRestoresNothing)
{
    wrapper->SetWindowText("Stored");
    // Storing first leaves a complete saved state, in which the block below replaces just the name
    // with an empty one.
    ASSERT_TRUE(wrapper->StoreState(kProfile, -1, UINT(-1)));
    {
        // The inner scope ends the holder's life before RestoreState opens the registry for
        // itself.
        CKTRegistryHolder holder;
        CKTRegistry& registry = holder.Open(FALSE, FALSE);
        ASSERT_TRUE(registry.CreateKey(CString(kProfile) + "DAVIDockingCBWrapper-77"));
        ASSERT_TRUE(registry.Write("BarName", ""));
    }
    wrapper->SetWindowText("Outputs");
    EXPECT_TRUE(wrapper->RestoreState(kProfile, -1, UINT(-1)));
    CString text;
    wrapper->GetWindowText(text);
    EXPECT_EQ(text, "Outputs");

    // Copied by value before the failing call, so the comparison below is with the old rectangle
    // and not with the live one.
    const CRect floating = wrapper->RecentDockInfo().m_rectRecentFloatingRect;
    // An index other than -1 takes the place of the wrapper's id in the key, so this looks for 99
    // although the state for 77 exists.
    EXPECT_FALSE(wrapper->RestoreState(kProfile, 99, UINT(-1))) << "no key for id 99";
    wrapper->GetWindowText(text);
    EXPECT_EQ(text, "Outputs");
    EXPECT_EQ(wrapper->RecentDockInfo().m_rectRecentFloatingRect, floating) << "the pane's state untouched";
}

TEST_F(WrapperTest, AnOutlookPageWrapperGoesWithItsWindow)
{
    auto* page = new CKTOutlookBarDockingPane;
    ASSERT_TRUE(page->CreatePane("Page", frame, CKTDockingCBWrapper::kDefaultRect, FALSE, 78,
                                 WS_CHILD | WS_VISIBLE, 0x20, 0x0F));
    EXPECT_TRUE(page->IsKindOf(RUNTIME_CLASS(CKTDockingCBWrapper)));
    CWnd* window = MakePlainWindow();
    ASSERT_TRUE(page->SetWrappedWindow(window));
    // The handle is saved because the page object is gone after DestroyWindow and can no longer be
    // asked for it.
    const HWND handle = page->GetSafeHwnd();
    page->DestroyWindow();  // the object deletes itself (the leak checker would see it otherwise)
    EXPECT_FALSE(::IsWindow(handle));
    // The permanent handle map must have lost its entry too, or it would still point to the
    // deleted object.
    EXPECT_EQ(CWnd::FromHandlePermanent(handle), nullptr);
}

}  // namespace
}  // namespace dockingtest
