// The utilities' docking questions against a fake docking library: every
// docking window is an ordinary window whose answers the test sets.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "platform/afxdlg/CDialog.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/afxwin/CWnd.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/core/KTDockingQueries.h"
#include "toolkit/core/KTGlobalUtils.h"

namespace {

using U = CKTGlobalUtils;

// Distinct fake managers: only their addresses count.
CKTDockManager* Manager(int n) { return reinterpret_cast<CKTDockManager*>(static_cast<uintptr_t>(0x1000 * n)); }
// Also just an address that is never followed: the fake ignores it, and the utilities' answer
// changes when it is null.
CKTBarContainerManager* const kContainer = reinterpret_cast<CKTBarContainerManager*>(uintptr_t(0x9000));

// What the fake library says about one bar. The defaults describe an ordinary control bar that
// docks on any side and accepts others, so a test sets just what differs.
struct FakeBar {
    DWORD dockSide = 0, allowed = U::kDockAny, barStyle = 0;
    bool dockingPane = false, dockingControlBar = false, inTabs = false, slider = false, baseBar = true;
    bool controlBar = true, accepts = true;
    CWnd* floating = nullptr;
    int captionHeight = 0, lowerTabs = 0;
};

// What the fake says about one floating frame. Its own manager and its recorded owner are
// separate, because the manager search treats them as separate steps.
struct FakeMiniFrame {
    CKTDockManager* own = nullptr;
    CWnd* owner = nullptr;
    CWnd* onlyBar = nullptr;
    CWnd* heldBar = nullptr;
    bool holdsPane = false, multi = false;
};

// Answers from maps that the tests fill. A window is a frame, floating frame or bar when it has an
// entry in the matching map. Questions about kind look without inserting, but detail questions
// such as GetDockSide use operator[] and so create a default entry, after which the window counts
// as a bar.
class FakeDocking : public CKTDockingQueries {
public:
    // The result says whether the window is a frame at all, and the manager comes back separately.
    // For other windows the manager is set to null, so no old value stays with the caller.
    bool GetFrameDockManager(CWnd* w, CKTDockManager*& m) override
    {
        const auto f = frames.find(w);
        m = f == frames.end() ? nullptr : f->second;
        return f != frames.end();
    }
    bool IsMainFrame(CWnd* w) override { return frames.count(w) != 0; }
    // Both pointers are written in either case. True with two nulls is a floating frame that knows
    // neither a manager nor an owner.
    bool GetMiniFrameInfo(CWnd* w, CKTDockManager*& own, CWnd*& owner) override
    {
        const auto f = miniFrames.find(w);
        own = f == miniFrames.end() ? nullptr : f->second.own;
        owner = f == miniFrames.end() ? nullptr : f->second.owner;
        return f != miniFrames.end();
    }
    CWnd* GetMiniFrameOnlyBar(CWnd* w) override { return Mini(w).onlyBar; }
    CWnd* GetMiniFrameHeldBar(CWnd* w) override { return Mini(w).heldBar; }
    bool MiniFrameHoldsDockingPane(CWnd* w) override { return Mini(w).holdsPane; }
    bool IsMultiMiniFrame(CWnd* w) override { return Mini(w).multi; }
    // The count comes first, so that asking about an unknown window gives false without making it
    // a bar.
    bool IsBaseControlBar(CWnd* w) override { return bars.count(w) && bars[w].baseBar; }
    bool IsControlBar(CWnd* w) override { return bars.count(w) && bars[w].controlBar; }
    bool IsDockingControlBar(CWnd* w) override { return bars.count(w) && bars[w].dockingControlBar; }
    bool IsSlider(CWnd* w) override { return bars.count(w) && bars[w].slider; }
    DWORD GetDockSide(CWnd* w) override { return bars[w].dockSide; }
    DWORD GetAllowedDockSides(CWnd* w) override { return bars[w].allowed; }
    bool IsDockingPane(CWnd* w) override { return bars[w].dockingPane; }
    CWnd* GetFloatingFrame(CWnd* w) override { return bars.count(w) ? bars[w].floating : nullptr; }
    bool AcceptsBar(CWnd* target, CWnd*) override { return bars[target].accepts; }
    bool IsInTabs(CWnd* w) override { return bars[w].inTabs; }
    DWORD GetBarStyle(CWnd* w) override { return bars[w].barStyle; }
    // Logs the rectangle as requested and then really moves the window. With SWP_NOSIZE the window
    // keeps its size, so the logged rectangle and the final one can differ.
    void MoveBarWindow(CWnd* w, const CRect& r, UINT flags) override
    {
        moves.push_back({w, r, flags});
        w->SetWindowPos(nullptr, r.left, r.top, r.Width(), r.Height(), flags);
    }
    int GetCaptionHeight(CWnd* w) override { return bars[w].captionHeight; }
    int GetLowerTabAreaHeight(CWnd* w) override { return bars[w].lowerTabs; }
    // Returns a hit code and not a plain yes or no; 0 means that no caption was hit.
    int FindCaptionBar(CKTBarContainerManager*, CPoint, CWnd*& bar) override
    {
        bar = captionBar;
        return captionHit;
    }
    CWnd* FindBarAtPoint(CKTBarContainerManager*, CPoint, int sensitivity, BOOL exact, BOOL& tabArea,
                         BOOL& caption) override
    {
        // Kept so that a test can check what the utilities passed in, since the answer itself does
        // not depend on it.
        seenSensitivity = sensitivity;
        seenExact = exact;
        tabArea = hitTabArea;
        caption = hitCaption;
        return barAtPoint;
    }
    void ComputeSplitRects(CKTBarContainerManager*, const CRect& target, CRect& dragged, DWORD sides) override
    {
        splitSides = sides;
        dragged = CRect(target.left, target.top, target.right, target.top + dragged.Height() / 2);
    }
    bool GetSmartDockingMarker(CKTDockManager* m, int& marker) override
    {
        const auto f = markers.find(m);
        // -1 goes with the false result, because 0 is itself a marker.
        marker = f == markers.end() ? -1 : f->second;
        return f != markers.end();
    }
    CWnd* GetDockSite(CKTDockManager* m) override { return sites.count(m) ? sites[m] : nullptr; }
    bool IsDockRelayoutFlagSet() override { return relayoutFlag; }

    // Creates the entry when there is none, so calling this in a test is also how a window becomes
    // a floating frame.
    FakeMiniFrame& Mini(CWnd* w) { return miniFrames[w]; }

    struct Move {
        CWnd* bar;
        CRect rect;
        UINT flags;
    };
    std::map<CWnd*, CKTDockManager*> frames;
    std::map<CWnd*, FakeMiniFrame> miniFrames;
    std::map<CWnd*, FakeBar> bars;
    std::map<CKTDockManager*, int> markers;
    std::map<CKTDockManager*, CWnd*> sites;
    std::vector<Move> moves;
    CWnd* captionBar = nullptr;
    int captionHit = 0;
    CWnd* barAtPoint = nullptr;
    BOOL hitTabArea = FALSE, hitCaption = FALSE;
    int seenSensitivity = 0;
    BOOL seenExact = FALSE;
    DWORD splitSides = 0;
    bool relayoutFlag = false;
};

// Puts the fake library in place of the installed one and owns the windows that a test makes. The
// switches in the shared globalUtils go back to FALSE afterwards, so a test may set them and leave
// them.
class KTGlobalUtilsDockingTest : public ::testing::Test {
protected:
    // The window library's answers, installed at start-up, come back afterwards.
    void SetUp() override
    {
        previousQueries = &KTGetDockingQueries();
        previousPopupQuery = KTGetActivePopupMenuQuery();
        KTSetDockingQueries(&docking);
    }
    void TearDown() override
    {
        // The fake is taken out before the windows are destroyed, so that their last messages are
        // not answered by it.
        KTSetDockingQueries(previousQueries);
        KTSetActivePopupMenuQuery(previousPopupQuery);
        for (CWnd* w : windows) {
            // Destroying a parent also destroys its children's windows, but their CWnd objects
            // remain. Each one is therefore deleted on its own, and DestroyWindow on an object
            // without a window does nothing.
            w->DestroyWindow();
            delete w;
        }
        globalUtils.bDialogApp = FALSE;
        globalUtils.bSearchMiniFrameOwner = FALSE;
        globalUtils.bRelayoutMaximized = FALSE;
    }

    // With a parent it makes a child, whose rectangle is in the parent's client coordinates;
    // without one it makes a popup in screen coordinates. Passing 0 as the style gives a hidden
    // window. The fixture keeps ownership of the object.
    CWnd* Window(CRect rect, CWnd* parent = nullptr, DWORD style = WS_VISIBLE)
    {
        auto* w = new CWnd;
        windows.push_back(w);
        const DWORD kind = parent != nullptr ? WS_CHILD : WS_POPUP;
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failure is reported
        // and the test goes on.
        EXPECT_TRUE(w->CreateEx(0, "Static", "", kind | style, rect, parent, 0));
        return w;
    }

    FakeDocking docking;
    CKTDockingQueries* previousQueries = nullptr;
    KTActivePopupMenuQuery previousPopupQuery = nullptr;
    std::vector<CWnd*> windows;
};

}  // namespace

TEST_F(KTGlobalUtilsDockingTest, DockManagerSearchByWindowKind)
{
    CWnd* frame = Window(CRect(0, 0, 100, 100));
    CWnd* mini = Window(CRect(0, 0, 50, 50), frame);
    CWnd* ownedMini = Window(CRect(0, 0, 50, 50), mini);
    CWnd* otherFrame = Window(CRect(0, 0, 100, 100));
    CWnd* plain = Window(CRect(0, 0, 10, 10), frame);
    docking.frames[frame] = Manager(1);
    docking.frames[otherFrame] = Manager(2);
    docking.Mini(mini).own = Manager(3);
    // This frame records an owner but no manager, while its parent window is the other floating
    // frame. The two routes therefore end at different managers, 2 and 3.
    docking.Mini(ownedMini).owner = otherFrame;

    EXPECT_EQ(globalUtils.FindDockManager(frame), Manager(1));
    EXPECT_EQ(globalUtils.FindDockManager(mini), Manager(3)) << "its own manager";
    EXPECT_EQ(globalUtils.FindDockManager(ownedMini), Manager(3)) << "none of its own: its parent's";
    globalUtils.bSearchMiniFrameOwner = TRUE;
    EXPECT_EQ(globalUtils.FindDockManager(ownedMini), Manager(2)) << "the owner it recorded";
    // The plain window is a child of a frame that has a manager, and still gets none: the search
    // does not climb through ordinary windows.
    EXPECT_EQ(globalUtils.FindDockManager(plain), nullptr) << "other windows end the search";
    EXPECT_EQ(globalUtils.FindDockManager(nullptr), nullptr);
    docking.Mini(ownedMini).owner = nullptr;
    // With the switch on, a missing owner ends the search. It does not fall back to the parent,
    // which would have given manager 3.
    EXPECT_EQ(globalUtils.FindDockManager(ownedMini), nullptr) << "no owner recorded";
}

TEST_F(KTGlobalUtilsDockingTest, FloatingFramesThatPointAtEachOtherEndTheSearch)
{
    CWnd* a = Window(CRect(0, 0, 10, 10));
    CWnd* b = Window(CRect(0, 0, 10, 10));
    docking.Mini(a).owner = b;
    docking.Mini(b).owner = a;
    // The loop exists only along the recorded owners, so the switch has to be on. A search that
    // did not notice it would never return.
    globalUtils.bSearchMiniFrameOwner = TRUE;
    EXPECT_EQ(globalUtils.FindDockManager(a), nullptr);
}

TEST_F(KTGlobalUtilsDockingTest, MainDialogMarksADialogApplication)
{
    // Made on the stack and not through Window, so the test has to destroy it itself.
    CDialog dialog;
    ASSERT_TRUE(dialog.CreateEx(0, "Static", "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    EXPECT_EQ(globalUtils.FindDockManager(&dialog), nullptr);
    EXPECT_FALSE(globalUtils.bDialogApp) << "not the main window";
    {
        // The search compares the dialog with the main window of the running application, so a
        // CWinApp has to exist for the second half. It still finds no manager; marking the
        // application is a side effect.
        CWinApp app("docking");
        app.m_pMainWnd = &dialog;
        EXPECT_EQ(globalUtils.FindDockManager(&dialog), nullptr);
        EXPECT_TRUE(globalUtils.bDialogApp);
        // The dialog outlives the application object, so the link is cut before the application
        // goes.
        app.m_pMainWnd = nullptr;
    }
    dialog.DestroyWindow();
}

TEST_F(KTGlobalUtilsDockingTest, SmartDockingBandsInTheirOrder)
{
    // With a width of 10 the outer bands reach from the edges out to 90 and 210, and the inner
    // ones start at the edges and go inwards. The far end is not included: 209 hits and 210 misses
    // outside, 109 hits and 110 misses inside.
    const CRect r(100, 100, 200, 200);
    const int a = 10;
    const struct {
        BOOL outer;
        CPoint point;
        DWORD allowed;
        BOOL hit;
        DWORD side;
    } cases[] = {
        {TRUE, CPoint(95, 95), U::kDockAny, TRUE, U::kDockTop},   // corner: top is tested first
        {TRUE, CPoint(95, 95), U::kDockLeft, TRUE, U::kDockLeft},  // unless not allowed
        {TRUE, CPoint(150, 100), U::kDockAny, FALSE, 0},           // inside: no outer band
        {TRUE, CPoint(150, 209), U::kDockAny, TRUE, U::kDockBottom},
        {TRUE, CPoint(150, 210), U::kDockAny, FALSE, 0},            // bottom edge exclusive
        {TRUE, CPoint(205, 150), U::kDockAny, TRUE, U::kDockRight},
        {FALSE, CPoint(150, 109), U::kDockAny, TRUE, U::kDockTop},
        {FALSE, CPoint(150, 110), U::kDockAny, FALSE, 0},
        {FALSE, CPoint(109, 150), U::kDockAny, TRUE, U::kDockLeft},
        {FALSE, CPoint(150, 191), U::kDockAny, TRUE, U::kDockBottom},
        {FALSE, CPoint(191, 150), U::kDockAny, TRUE, U::kDockRight},
        {FALSE, CPoint(191, 150), U::kDockTop, FALSE, 0},
    };
    for (const auto& c : cases) {
        DWORD side = 0;
        // No target window is given, so the rectangle in the last argument is used instead.
        EXPECT_EQ(globalUtils.CheckSmartDockingTarget(c.point, nullptr, a, nullptr, c.outer, side, c.allowed, &r),
                  c.hit)
            << c.outer << " " << c.point.x << "," << c.point.y;
        // The side is compared only after a hit, because the rows without one state no side to
        // expect.
        if (c.hit) {
            EXPECT_EQ(side, c.side) << c.point.x << "," << c.point.y;
        }
    }
    DWORD side = 0;
    EXPECT_FALSE(globalUtils.CheckSmartDockingTarget(CPoint(0, 0), nullptr, a, nullptr, FALSE, side, U::kDockAny,
                                                     nullptr))
        << "neither target nor rectangle";
}

TEST_F(KTGlobalUtilsDockingTest, DockingPaneBandsGrowByCaptionAndLowerTabs)
{
    CWnd* pane = Window(CRect(100, 100, 200, 200));
    FakeBar& bar = docking.bars[pane];
    // Caption and tab heights count only for a docking control bar, as the last check shows by
    // taking this away again.
    bar.dockingControlBar = true;
    // The top band becomes 20 + 10 = 30 high and covers 100 to 129, so the point at 129 is its
    // last row.
    bar.captionHeight = 20;
    // The bottom band becomes 15 + 10 = 25 high and starts at 200 - 25 = 175, the row tested
    // below.
    bar.lowerTabs = 15;
    DWORD side = 0;
    EXPECT_TRUE(globalUtils.CheckSmartDockingTarget(CPoint(150, 129), pane, 10, nullptr, FALSE, side, U::kDockAny,
                                                    nullptr));
    EXPECT_EQ(side, U::kDockTop) << "the caption belongs to the top band";
    EXPECT_TRUE(globalUtils.CheckSmartDockingTarget(CPoint(150, 175), pane, 10, nullptr, FALSE, side, U::kDockAny,
                                                    nullptr));
    EXPECT_EQ(side, U::kDockBottom) << "the lower tabs belong to the bottom band";
    bar.dockingControlBar = false;
    EXPECT_FALSE(globalUtils.CheckSmartDockingTarget(CPoint(150, 129), pane, 10, nullptr, FALSE, side, U::kDockAny,
                                                     nullptr))
        << "other bars have no caption band";
}

TEST_F(KTGlobalUtilsDockingTest, SmartDockingMarkerDecidesWhileShown)
{
    const CRect r(100, 100, 200, 200);
    // Markers 0 to 3 stand for left, right, top and bottom and count when the outer side is asked
    // for. The inner ones follow in the same order from 4, so 7 is 7 - 4 = 3, the bottom. A marker
    // of the other group, or 8, gives no hit.
    const struct {
        int marker;
        BOOL outer, hit;
        DWORD side;
    } cases[] = {
        {0, TRUE, TRUE, U::kDockLeft}, {1, TRUE, TRUE, U::kDockRight}, {2, TRUE, TRUE, U::kDockTop},
        {3, TRUE, TRUE, U::kDockBottom}, {4, TRUE, FALSE, 0},          {4, FALSE, TRUE, U::kDockLeft},
        {7, FALSE, TRUE, U::kDockBottom}, {3, FALSE, FALSE, 0},        {8, FALSE, FALSE, 0},
    };
    for (const auto& c : cases) {
        docking.markers[Manager(1)] = c.marker;
        DWORD side = 0;
        // A point far from every band, and an allowed mask that excludes the side: the marker alone decides.
        EXPECT_EQ(globalUtils.CheckSmartDockingTarget(CPoint(0, 0), nullptr, 10, Manager(1), c.outer, side, 0, &r),
                  c.hit)
            << c.marker << c.outer;
        if (c.hit) {
            EXPECT_EQ(side, c.side);
        }
    }
}

TEST_F(KTGlobalUtilsDockingTest, BarUnderPointFromCaptionsTabsAndBands)
{
    CWnd* bar = Window(CRect(100, 100, 200, 200));
    // The access alone creates the entry, which registers the window as a bar with the default
    // answers.
    docking.bars[bar];
    CWnd* out = nullptr;
    DWORD side = 0;
    BOOL tabArea = FALSE, caption = FALSE;

    docking.captionHit = 2;
    docking.captionBar = bar;
    EXPECT_TRUE(globalUtils.GetDockingBarUnderPoint(kContainer, CPoint(150, 150), out, side, tabArea, caption));
    EXPECT_EQ(out, bar);
    // The hit code is handed on as it is, so the caller gets 2 here and not TRUE.
    EXPECT_EQ(caption, 2);

    // With no caption hit the search goes on to the bar under the point. A hit in the tab area
    // then names the bar at once, without needing a side.
    docking.captionHit = 0;
    docking.barAtPoint = bar;
    docking.hitTabArea = TRUE;
    EXPECT_TRUE(globalUtils.GetDockingBarUnderPoint(kContainer, CPoint(150, 150), out, side, tabArea, caption));
    EXPECT_EQ(out, bar);
    EXPECT_TRUE(tabArea);
    EXPECT_EQ(docking.seenSensitivity, U::kDockSensitivity);
    EXPECT_TRUE(docking.seenExact);

    docking.hitTabArea = FALSE;
    // The point is 5 below the bar's top edge and therefore within the sensitivity band of that
    // side.
    EXPECT_TRUE(globalUtils.GetDockingBarUnderPoint(kContainer, CPoint(150, 105), out, side, tabArea, caption));
    EXPECT_EQ(out, bar);
    EXPECT_EQ(side, U::kDockTop);
    EXPECT_TRUE(globalUtils.GetDockingBarUnderPoint(kContainer, CPoint(150, 150), out, side, tabArea, caption));
    // The call still returns TRUE here, so a caller has to look at the bar as well as at the
    // result.
    EXPECT_EQ(out, nullptr) << "the bar's middle is no side";
    EXPECT_FALSE(globalUtils.GetDockingBarUnderPoint(nullptr, CPoint(150, 105), out, side, tabArea, caption));
}

TEST_F(KTGlobalUtilsDockingTest, DockingTargetRefusalsAndTheDockingRectangle)
{
    CWnd* target = Window(CRect(100, 100, 200, 200));
    CWnd* dragged = Window(CRect(300, 300, 340, 360));
    CWnd* mini = Window(CRect(0, 0, 50, 50));
    docking.barAtPoint = target;
    const CPoint topBand(150, 105);

    // One row of the table. arrange changes the default setup just before the call. A refusal
    // shows as an empty rectangle while the found window still names the target, so the two are
    // expected separately.
    struct Setup {
        const char* name;
        std::function<void()> arrange;
        CWnd* draggedWindow;
        bool targetKept, rectSet;
        BOOL tab;
    };
    const std::vector<Setup> cases = {
        {"docks at the top", [] {}, dragged, true, true, FALSE},
        {"dragged bar may not dock at the target's side",
         [&] { docking.bars[dragged].allowed = U::kDockLeft; }, dragged, true, false, FALSE},
        {"floating target with other allowed sides",
         [&] { docking.bars[target].floating = mini; docking.bars[dragged].allowed = U::kDockLeft; }, dragged, true,
         false, FALSE},
        {"floating target refuses a bar that cannot float with others",
         [&] { docking.bars[target].floating = mini; }, dragged, true, false, FALSE},
        {"floating target takes a bar that floats with others",
         [&] { docking.bars[target].floating = mini; docking.bars[dragged].barStyle = 0x40; }, dragged, true, true,
         FALSE},
        {"target refuses the bar", [&] { docking.bars[target].accepts = false; }, dragged, true, false, FALSE},
        {"a window onto itself", [] {}, target, true, false, FALSE},
        {"tab hit joins a docking pane",
         [&] {
             // Joining as a tab needs a pane on both sides; the row for a bar that is no pane
             // leaves out the dragged one.
             docking.hitTabArea = TRUE;
             docking.bars[target].dockingPane = true;
             docking.bars[dragged].dockingPane = true;
         },
         dragged, true, true, TRUE},
        {"tab hit on a pane of other allowed sides",
         [&] {
             docking.hitTabArea = TRUE;
             docking.bars[target].dockingPane = true;
             docking.bars[dragged].dockingPane = true;
             // Both panes may dock at the top, but their sets of allowed sides are not equal, and
             // that is enough to refuse the tab.
             docking.bars[target].allowed = U::kDockTop | U::kDockLeft;
             docking.bars[target].dockSide = U::kDockTop;
         },
         dragged, true, false, FALSE},
        {"tab hit by a bar that is no pane", [&] { docking.hitCaption = TRUE; docking.bars[target].dockingPane = true; },
         dragged, true, false, FALSE},
        {"a floating frame of one bar stands for the bar",
         [&] { docking.Mini(mini).onlyBar = dragged; }, mini, true, true, FALSE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The entries are rebuilt for each row. The defaults come first and arrange runs after
        // them, so a row can override them and leaves nothing behind for the next.
        docking.bars.clear();
        docking.miniFrames.clear();
        docking.hitTabArea = docking.hitCaption = FALSE;
        // The target's own side decides which side the split uses, so this has to be set for the
        // rows that expect a rectangle.
        docking.bars[target].dockSide = U::kDockTop;
        docking.bars[dragged];
        c.arrange();
        // The outputs start with values that would fail the checks for a refusal: the rectangle is
        // not empty and tab is 7. The call has to write them itself.
        CRect rect(1, 1, 2, 2);
        BOOL tab = 7;
        CWnd* found = nullptr;
        globalUtils.FindDockingTarget(kContainer, c.draggedWindow, topBand, rect, tab, found);
        EXPECT_EQ(found, c.targetKept ? target : nullptr);
        EXPECT_EQ(!rect.IsRectEmpty(), c.rectSet) << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom;
        EXPECT_EQ(tab, c.tab);
        // Joining as a tab needs no split, so the side and the corner are checked only for real
        // docking.
        if (c.rectSet && !c.tab) {
            EXPECT_EQ(docking.splitSides, U::kDockTop);
            EXPECT_EQ(rect.TopLeft(), CPoint(100, 100)) << "split beside the target";
        }
    }
}

TEST_F(KTGlobalUtilsDockingTest, ControlKeyStopsTheTargetSearch)
{
    CWnd* target = Window(CRect(100, 100, 200, 200));
    CWnd* dragged = Window(CRect(300, 300, 340, 360));
    docking.barAtPoint = target;
    docking.bars[target].dockSide = U::kDockTop;
    docking.bars[dragged];
    // A copy of the state is changed and the original is kept, so that the other keys stay as they
    // were and the state can be put back.
    BYTE keys[256] = {};
    ASSERT_TRUE(GetKeyboardState(keys));
    BYTE pressed[256];
    std::copy(std::begin(keys), std::end(keys), pressed);
    // The high bit of a key's byte means that the key is down.
    pressed[VK_CONTROL] = 0x80;
    SetKeyboardState(pressed);
    CRect rect;
    BOOL tab = TRUE;
    // The setup is one that docks without the key, and tab and found start with values. The checks
    // therefore show that the call clears them.
    CWnd* found = target;
    globalUtils.FindDockingTarget(kContainer, dragged, CPoint(150, 105), rect, tab, found);
    // Put back right after the call and before the checks, so a failing check cannot leave Control
    // pressed for later tests.
    SetKeyboardState(keys);
    EXPECT_EQ(found, nullptr);
    EXPECT_FALSE(tab);
    EXPECT_TRUE(rect.IsRectEmpty());
}

TEST_F(KTGlobalUtilsDockingTest, FloatingTogetherAndPaneKinds)
{
    CWnd* bar = Window(CRect(0, 0, 10, 10));
    CWnd* mini = Window(CRect(0, 0, 50, 50));
    CWnd* multi = Window(CRect(0, 0, 50, 50));
    CWnd* plain = Window(CRect(0, 0, 10, 10));
    docking.Mini(multi).multi = true;
    // The style bit is enough by itself. Without it, a bar in tabs counts only when its floating
    // frame holds several bars, so the same bar gives TRUE in one frame and FALSE in the other.
    const struct {
        const char* name;
        DWORD style;
        bool inTabs;
        CWnd* floating;
        BOOL expected;
    } cases[] = {
        {"style bit", 0x40, false, nullptr, TRUE},
        {"no style bit", 0, false, nullptr, FALSE},
        {"tabbed in a multi frame", 0, true, multi, TRUE},
        {"tabbed in a single frame", 0, true, mini, FALSE},
    };
    for (const auto& c : cases) {
        // Replaces the whole entry, so that nothing from the row before stays set.
        docking.bars[bar] = FakeBar();
        docking.bars[bar].barStyle = c.style;
        docking.bars[bar].inTabs = c.inTabs;
        docking.bars[bar].floating = c.floating;
        EXPECT_EQ(globalUtils.CanFloatMulti(bar), c.expected) << c.name;
    }
    docking.bars[bar].barStyle = 0x40;
    // The floating frame has no bar entry of its own, so the answer has to come from the bar it
    // holds, which has the style bit.
    docking.Mini(mini).heldBar = bar;
    EXPECT_TRUE(globalUtils.CanFloatMulti(mini)) << "a floating frame stands for its bar";
    EXPECT_FALSE(globalUtils.CanFloatMulti(plain)) << "not a control bar";
    EXPECT_FALSE(globalUtils.CanFloatMulti(nullptr));

    docking.bars[bar].dockingPane = true;
    EXPECT_TRUE(globalUtils.IsDockingPaneKind(bar));
    // The window is known as a floating frame by now but does not hold a pane yet; setting that
    // below turns the answer round.
    EXPECT_FALSE(globalUtils.IsDockingPaneKind(mini));
    docking.Mini(mini).holdsPane = true;
    EXPECT_TRUE(globalUtils.IsDockingPaneKind(mini));
    EXPECT_FALSE(globalUtils.IsDockingPaneKind(plain));
}

TEST_F(KTGlobalUtilsDockingTest, ReparentedBarsLieJustOutsideTheNewParent)
{
    CWnd* oldParent = Window(CRect(0, 0, 300, 300));
    CWnd* newParent = Window(CRect(500, 400, 900, 800));
    CWnd* shown = Window(CRect(10, 10, 70, 40), oldParent);
    // The 0 replaces the default visible style, so this bar starts hidden.
    CWnd* hidden = Window(CRect(10, 10, 30, 30), oldParent, 0);
    CWnd* slider = Window(CRect(0, 0, 4, 100), oldParent);
    docking.bars[shown];
    docking.bars[hidden];
    docking.bars[slider].slider = true;

    // With TRUE in the last argument hidden bars stay where they are; the call further down passes
    // FALSE and moves one.
    globalUtils.ReparentBarsInList({shown, hidden, slider}, newParent, TRUE);
    EXPECT_EQ(shown->GetParent(), newParent);
    EXPECT_EQ(hidden->GetParent(), oldParent) << "invisible bars are skipped";
    EXPECT_EQ(slider->GetParent(), newParent);
    ASSERT_EQ(docking.moves.size(), 1u) << "sliders are only given the parent";
    // The bar is 60 wide and 30 high, so its corner goes to (-60, -30). The rectangle is 100 by
    // 100, but with SWP_NOSIZE the bar keeps its size and ends at (0, 0), the new parent's corner.
    EXPECT_EQ(docking.moves[0].rect, CRect(-60, -30, 40, 70));
    EXPECT_EQ(docking.moves[0].flags, UINT(SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE));
    CRect rect;
    shown->GetWindowRect(rect);
    // GetWindowRect gives screen coordinates, while the move was made in the new parent's.
    newParent->ScreenToClient(rect);
    EXPECT_EQ(rect, CRect(-60, -30, 0, 0)) << "same size, just above and left of the corner";
    EXPECT_TRUE(shown->IsWindowVisible());

    globalUtils.ReparentBarsInList({hidden}, nullptr, FALSE);
    EXPECT_EQ(::GetParent(hidden->GetSafeHwnd()), nullptr) << "no parent: top level";
    EXPECT_TRUE((hidden->GetStyle() & WS_VISIBLE) != 0) << "shown again";
}

TEST_F(KTGlobalUtilsDockingTest, FrameRelayoutResizesByOnePixelAndBack)
{
    marlevo::testkit::MessageSpy spy;
    HWND siteWindow = spy.Create("site", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100);
    // The CWnd only borrows the spied window. It is detached at the end, before the window is
    // destroyed through its handle.
    CWnd site;
    site.Attach(siteWindow);
    docking.sites[Manager(1)] = &site;
    docking.frames[&site] = Manager(1);
    // The maximised state is recorded while the frame lays itself out.
    std::vector<BOOL> maximizedDuringLayout;
    // The flag is set during the layout and cleared before the call returns, so it can be seen
    // only from inside a message. Returning false lets the layout go on.
    spy.SetHandler([&](HWND, UINT message, WPARAM, LPARAM, LRESULT&) {
        if (message == WM_WINDOWPOSCHANGED) maximizedDuringLayout.push_back(globalUtils.bRelayoutMaximized);
        return false;
    });
    ::SetWindowLong(siteWindow, GWL_STYLE, ::GetWindowLong(siteWindow, GWL_STYLE) | WS_MAXIMIZE);
    // Changing the style sends messages of its own, which must not be counted below.
    spy.Clear();

    const std::vector<UINT> watched = {WM_SETREDRAW, WM_WINDOWPOSCHANGED, WM_NCCALCSIZE};
    globalUtils.ForceFrameRelayout(Manager(1), FALSE, FALSE, FALSE);
    EXPECT_TRUE(spy.Take(watched).empty()) << "neither forced nor flagged";
    globalUtils.ForceFrameRelayout(nullptr, TRUE, FALSE, FALSE);
    // Forcing does not help without a manager, as there is no site to lay out.
    EXPECT_TRUE(spy.Take(watched).empty());

    // The library's flag takes the place of the force argument, which is FALSE in the next call.
    docking.relayoutFlag = true;
    globalUtils.ForceFrameRelayout(Manager(1), FALSE, FALSE, TRUE);
    // Redrawing is switched off before the resizing and on again after it, which makes two
    // messages.
    EXPECT_EQ(spy.Count("site", WM_SETREDRAW), 2);
    EXPECT_GE(spy.Count("site", WM_WINDOWPOSCHANGED), 3) << "grow, shrink back, frame changed";
    CRect rect;
    site.GetWindowRect(rect);
    // The size is back to what it was, so the one pixel was just a means to make the frame lay
    // itself out.
    EXPECT_EQ(rect.Size(), CSize(200, 100));
    EXPECT_FALSE(globalUtils.bRelayoutMaximized) << "cleared after the layout";
    ASSERT_FALSE(maximizedDuringLayout.empty());
    EXPECT_TRUE(maximizedDuringLayout.front()) << "a maximised frame";
    spy.Clear();

    site.ShowWindow(SW_HIDE);
    globalUtils.ForceFrameRelayout(Manager(1), TRUE, FALSE, FALSE);
    EXPECT_EQ(spy.Count("site", WM_SETREDRAW), 0) << "hidden";
    // The third argument lifts the check for visibility; the call before it was the same apart
    // from that.
    globalUtils.ForceFrameRelayout(Manager(1), TRUE, TRUE, FALSE);
    EXPECT_EQ(spy.Count("site", WM_SETREDRAW), 2) << "even if hidden";
    // Destroying the window can send further messages, so the handler goes first: it writes to a
    // local of this test.
    spy.SetHandler(nullptr);
    site.Detach();
    DestroyWindow(siteWindow);
}

namespace {
// The query is a plain function pointer and can carry no state, so the test names the open menu
// through this global.
CWnd* g_activeMenu = nullptr;
CWnd* ActiveMenu() { return g_activeMenu; }
}  // namespace

TEST_F(KTGlobalUtilsDockingTest, InsideTheActivePopupMenuMeansBelowItsWindow)
{
    CWnd* menu = Window(CRect(0, 0, 100, 100));
    // The chain is button, bar, menu. The button reaches the menu in two steps up and the bar in
    // one, so both the direct and the indirect case are covered.
    CWnd* bar = Window(CRect(0, 0, 100, 20), menu);
    CWnd* button = Window(CRect(0, 0, 10, 10), bar);
    CWnd* elsewhere = Window(CRect(0, 0, 10, 10));
    EXPECT_FALSE(globalUtils.IsInsideActivePopupMenu(button)) << "no menu library";
    KTSetActivePopupMenuQuery(ActiveMenu);
    EXPECT_FALSE(globalUtils.IsInsideActivePopupMenu(button)) << "no menu open";
    g_activeMenu = menu;
    EXPECT_TRUE(globalUtils.IsInsideActivePopupMenu(button));
    EXPECT_TRUE(globalUtils.IsInsideActivePopupMenu(bar));
    // The comparison begins at the window's parent, so asking about the menu itself never meets
    // it.
    EXPECT_FALSE(globalUtils.IsInsideActivePopupMenu(menu)) << "the menu itself is not compared";
    EXPECT_FALSE(globalUtils.IsInsideActivePopupMenu(elsewhere));
    EXPECT_FALSE(globalUtils.IsInsideActivePopupMenu(nullptr));
    // An object without a window has no parents to follow, so it is answered like a null pointer.
    CWnd unattached;
    EXPECT_FALSE(globalUtils.IsInsideActivePopupMenu(&unattached));
    // The global outlives the test while the fixture deletes the menu object, so the pointer is
    // cleared.
    g_activeMenu = nullptr;
}
