/*
 * Checks how windows are moved, created, destroyed, restyled and drawn, mostly by the order of the
 * messages they get. The fixture supplies a visible parent of 200 by 200 at the screen's origin,
 * and the tests put children into it. A typical test clears the spy, makes one call and takes the
 * listed messages as "name:message"; a handler is added where the parameters matter or a window
 * has to answer. The device context and icon tests compare handles, state and pixels instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include "platform/testkit/MessageSpy.h"
#include "platform/user/Inject.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PumpUntilIdle;
using Sequence = std::vector<std::string>;

namespace {

// The desktop is declared before the spy and so outlives it. Both are still there when TearDown
// destroys the parent.
class WindowManagement : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Pumping and then clearing removes the messages of the parent's own creation, so a test
        // starts with an empty record.
        parent = spy.Create("parent", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
        PumpUntilIdle();
        spy.Clear();
    }
    // Children go with the parent, so a test has to destroy only the windows it makes outside it.
    void TearDown() override
    {
        spy.SetHandler(nullptr);  // handlers may hold the test body's locals
        DestroyWindow(parent);
    }

    RECT RectInParent(HWND window) const
    {
        RECT r;
        GetWindowRect(window, &r);
        // A RECT is laid out as two points, hence the cast and the count of 2. This turns screen
        // coordinates into the parent's client coordinates.
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    HeadlessDesktop desktop;
    MessageSpy spy;
    HWND parent = nullptr;
};

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The question before a move and the report after it, which the batch tests take together.
const std::vector<UINT> kPositioning = {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED};

}  // namespace

TEST_F(WindowManagement, DeferredMovesWaitForTheEndThenAllAreAskedMovedAndTold)
{
    HWND a = spy.Create("a", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, parent);
    HWND b = spy.Create("b", WS_CHILD | WS_VISIBLE, 30, 0, 20, 20, parent);
    HWND c = spy.Create("c", WS_CHILD | WS_VISIBLE, 60, 0, 20, 20, parent);
    spy.Clear();
    HDWP batch = BeginDeferWindowPos(1);  // a hint: the batch grows
    ASSERT_NE(batch, nullptr);
    // The order c, a, b differs from the order of creation, so the sequence expected below shows
    // that the batch's order counts. The handle is taken from each call's result, because a
    // refusal would return null.
    batch = DeferWindowPos(batch, c, nullptr, 60, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    batch = DeferWindowPos(batch, a, nullptr, 0, 100, 40, 40, SWP_NOZORDER);
    batch = DeferWindowPos(batch, b, nullptr, 0, 0, 10, 10, SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_NE(batch, nullptr);
    EXPECT_TRUE(SameRect(RectInParent(a), RECT{0, 0, 20, 20})) << "nothing moves before the end";
    EXPECT_EQ(spy.Take(kPositioning), Sequence{});
    // Holds c's place at the moment a is told of its own move. Checking after the end alone could
    // not show when c moved.
    RECT cSeenByA{};
    spy.SetHandler([&](HWND window, UINT message, WPARAM, LPARAM, LRESULT&) {
        if (window == a && message == WM_WINDOWPOSCHANGED)
            cSeenByA = RectInParent(c);
        return false;
    });
    EXPECT_TRUE(EndDeferWindowPos(batch));
    EXPECT_EQ(spy.Take(kPositioning), (Sequence{"c:WM_WINDOWPOSCHANGING", "a:WM_WINDOWPOSCHANGING",
                                                "b:WM_WINDOWPOSCHANGING", "c:WM_WINDOWPOSCHANGED",
                                                "a:WM_WINDOWPOSCHANGED", "b:WM_WINDOWPOSCHANGED"}))
        << "all are asked, then all are told";
    EXPECT_TRUE(SameRect(cSeenByA, RECT{60, 100, 80, 120})) << "told of its move, a sees c moved too";
    EXPECT_TRUE(SameRect(RectInParent(a), RECT{0, 100, 40, 140}));
    // Only the size was deferred for b, so it keeps its corner at 30, 0 and becomes 10 by 10. The
    // zeros given for its position are ignored.
    EXPECT_TRUE(SameRect(RectInParent(b), RECT{30, 0, 40, 10}));
    EXPECT_TRUE(SameRect(RectInParent(c), RECT{60, 100, 80, 120}));
    EXPECT_FALSE(EndDeferWindowPos(batch)) << "an ended batch is gone";
}

TEST_F(WindowManagement, AWindowDeferredTwiceGetsBothChangesInOneMove)
{
    HWND a = spy.Create("a", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, parent);
    spy.Clear();
    HDWP batch = BeginDeferWindowPos(2);
    // The first entry carries only a position and the second only a size. Merged they give a
    // corner at 50, 60 and a size of 30 by 35, so the far corner is at 80, 95; the ignored zeros
    // of one entry must not overwrite the values of the other.
    batch = DeferWindowPos(batch, a, nullptr, 50, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    batch = DeferWindowPos(batch, a, nullptr, 0, 0, 30, 35, SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_TRUE(EndDeferWindowPos(batch));
    EXPECT_EQ(spy.Take(kPositioning), (Sequence{"a:WM_WINDOWPOSCHANGING", "a:WM_WINDOWPOSCHANGED"}));
    EXPECT_TRUE(SameRect(RectInParent(a), RECT{50, 60, 80, 95}));
}

TEST_F(WindowManagement, ARefusedDeferFreesTheBatchAndMovesNothing)
{
    HWND a = spy.Create("a", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, parent);
    HWND other = spy.Create("other", WS_POPUP, 0, 0, 50, 50);
    // Its parent is not the one of a, which is what makes the batch refuse it.
    HWND stranger = spy.Create("stranger", WS_CHILD, 0, 0, 10, 10, other);
    HDWP batch = BeginDeferWindowPos(2);
    ASSERT_EQ(DeferWindowPos(batch, a, nullptr, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER), batch);
    EXPECT_EQ(DeferWindowPos(batch, stranger, nullptr, 1, 1, 0, 0, SWP_NOSIZE | SWP_NOZORDER), nullptr)
        << "the windows of a batch share a parent";
    EXPECT_FALSE(EndDeferWindowPos(batch)) << "the refused batch was freed";
    // The move of a had been accepted, but it is dropped together with the batch.
    EXPECT_TRUE(SameRect(RectInParent(a), RECT{0, 0, 20, 20}));
    HDWP fresh = BeginDeferWindowPos(1);
    EXPECT_NE(fresh, batch) << "a freed batch's handle never names a new batch";
    // The value is no window's handle. This refusal frees the batch as well, so ending it fails
    // below.
    EXPECT_EQ(DeferWindowPos(fresh, reinterpret_cast<HWND>(intptr_t(0x7777)), nullptr, 0, 0, 0, 0, 0), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_FALSE(EndDeferWindowPos(fresh));
    // Not a child of the fixture's parent, so it must be destroyed here; it takes stranger with
    // it.
    DestroyWindow(other);
}

TEST_F(WindowManagement, ParentsHearOfCreationUpTheChainUnlessAChildOptsOut)
{
    // Gives the extended styles of the two generations and the messages expected when the
    // grandchild is created.
    struct Case {
        const char* why;
        DWORD childExStyle;
        DWORD grandchildExStyle;
        Sequence expected;
    };
    const Case cases[] = {
        {"both ancestors hear of a grandchild, after its own creation messages", 0, 0,
         {"grandchild:WM_CREATE", "grandchild:WM_SIZE", "grandchild:WM_MOVE", "child:WM_PARENTNOTIFY",
          "parent:WM_PARENTNOTIFY"}},
        {"the grandchild opts out: nobody hears", 0, WS_EX_NOPARENTNOTIFY,
         {"grandchild:WM_CREATE", "grandchild:WM_SIZE", "grandchild:WM_MOVE"}},
        {"the child opts out: the chain stops above it", WS_EX_NOPARENTNOTIFY, 0,
         {"grandchild:WM_CREATE", "grandchild:WM_SIZE", "grandchild:WM_MOVE", "child:WM_PARENTNOTIFY"}},
    };
    for (const Case& c : cases) {
        // The child is created before the spy is cleared, so its own announcement to the parent is
        // not in the sequence.
        HWND child = spy.Create("child", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, parent, c.childExStyle);
        std::vector<std::pair<WPARAM, LPARAM>> notes;
        spy.SetHandler([&](HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) {
            if (message == WM_PARENTNOTIFY)
                notes.emplace_back(wParam, lParam);
            return false;
        });
        spy.Clear();
        // For a child window the menu argument carries the child's id, here 42, which comes back
        // in the notification.
        HWND grandchild = CreateWindowExA(c.grandchildExStyle, MessageSpy::ClassName(), "grandchild", WS_CHILD, 0, 0,
                                          10, 10, child, reinterpret_cast<HMENU>(intptr_t(42)), nullptr, nullptr);
        EXPECT_EQ(spy.Take({WM_CREATE, WM_SIZE, WM_MOVE, WM_PARENTNOTIFY}), c.expected) << c.why;
        // Both ancestors get the same parameters: the parent is told of the grandchild itself, not
        // of the child between them. In the case where nobody hears, the list is empty and the
        // sequence above is the whole check.
        for (const auto& [wParam, lParam] : notes) {
            EXPECT_EQ(wParam, MAKEWPARAM(WM_CREATE, 42)) << c.why << ": the event and the child's id";
            EXPECT_EQ(reinterpret_cast<HWND>(lParam), grandchild) << c.why << ": the child that was made";
        }
        // The handler refers to notes, which ends with this pass, so it is removed before the
        // destruction sends more notifications.
        spy.SetHandler(nullptr);
        DestroyWindow(child);
    }
}

TEST_F(WindowManagement, TheParentHearsOfDestructionBeforeTheChildGoes)
{
    HWND child = spy.Create("child", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, parent);
    spy.Create("inner", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, child);
    spy.Clear();
    // The announcement comes first, while the child still exists; then WM_DESTROY goes from the
    // outer window to the inner one.
    DestroyWindow(child);
    EXPECT_EQ(spy.Take({WM_PARENTNOTIFY, WM_DESTROY}),
              (Sequence{"parent:WM_PARENTNOTIFY", "child:WM_DESTROY", "inner:WM_DESTROY"}))
        << "only the window destroyed by the call is announced";
}

TEST_F(WindowManagement, APressOnAChildIsAnnouncedToItsParentsWithTheirOwnCoordinates)
{
    HWND child = spy.Create("child", WS_CHILD | WS_VISIBLE, 20, 30, 100, 100, parent);
    spy.Create("inner", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, child);
    std::vector<std::pair<HWND, LPARAM>> notes;
    spy.SetHandler([&](HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) {
        // The low word names the event, so notifications of creation or destruction are passed
        // over.
        if (message == WM_PARENTNOTIFY && LOWORD(wParam) == WM_LBUTTONDOWN)
            notes.emplace_back(window, lParam);
        return false;
    });
    PumpUntilIdle();
    spy.Clear();
    // The point lies in inner, which covers 30, 40 to 80, 90 in the parent. The child starts at
    // 20, 30 and so sees the press at 20, 20. The parent sits at the screen's origin without a
    // frame and sees 40, 50.
    marlevo::user::InjectClick(POINT{40, 50});
    PumpUntilIdle();
    // The notifications climb from the nearest parent upwards, and the pressed window gets its
    // button message after them.
    EXPECT_EQ(spy.Take({WM_PARENTNOTIFY, WM_LBUTTONDOWN}),
              (Sequence{"child:WM_PARENTNOTIFY", "parent:WM_PARENTNOTIFY", "inner:WM_LBUTTONDOWN"}));
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].second, MAKELPARAM(20, 20)) << "in the child's client coordinates";
    EXPECT_EQ(notes[1].second, MAKELPARAM(40, 50)) << "in the parent's client coordinates";
}

TEST_F(WindowManagement, StyleChangesAreAskedAndToldAndTheAnswerIsKept)
{
    HWND child = spy.Create("child", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, parent);
    STYLESTRUCT told{};
    spy.SetHandler([&](HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) {
        auto* change = reinterpret_cast<STYLESTRUCT*>(lParam);
        // lParam points to the record of the pending change, so editing it changes what is stored.
        // The test of wParam leaves changes of the extended style alone.
        if (message == WM_STYLECHANGING && wParam == WPARAM(GWL_STYLE))
            change->styleNew &= ~WS_DISABLED;  // this window refuses to be disabled through its style
        if (message == WM_STYLECHANGED)
            told = *change;
        return false;
    });
    spy.Clear();
    const LONG old = GetWindowLongA(child, GWL_STYLE);
    EXPECT_EQ(SetWindowLongA(child, GWL_STYLE, old | WS_BORDER | WS_DISABLED), old);
    EXPECT_EQ(spy.Take({WM_STYLECHANGING, WM_STYLECHANGED}), (Sequence{"child:WM_STYLECHANGING", "child:WM_STYLECHANGED"}));
    // The border was accepted, but the disabled bit was removed by the handler and is not stored.
    EXPECT_EQ(GetWindowLongA(child, GWL_STYLE), LONG(old | WS_BORDER));
    EXPECT_EQ(told.styleOld, DWORD(old));
    EXPECT_EQ(told.styleNew, DWORD(old | WS_BORDER));
    SetWindowLongA(child, GWL_EXSTYLE, WS_EX_CLIENTEDGE);
    EXPECT_EQ(spy.Take({WM_STYLECHANGING, WM_STYLECHANGED}), (Sequence{"child:WM_STYLECHANGING", "child:WM_STYLECHANGED"}));
    EXPECT_EQ(told.styleNew, DWORD(WS_EX_CLIENTEDGE));
    SetWindowLongA(child, GWLP_USERDATA, 5);
    EXPECT_EQ(spy.Take({WM_STYLECHANGING, WM_STYLECHANGED}), Sequence{}) << "other fields are no style";
}

TEST_F(WindowManagement, AFrameChangeRecomputesTheClientAreaFromTheNewStyles)
{
    HWND child = spy.Create("child", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, parent);
    SetWindowLongA(child, GWL_STYLE, GetWindowLongA(child, GWL_STYLE) | WS_BORDER);
    SetWindowLongA(child, GWL_EXSTYLE, WS_EX_CLIENTEDGE);
    RECT client;
    GetClientRect(child, &client);
    EXPECT_EQ(client.right, 50) << "the frame is cached until SWP_FRAMECHANGED";
    spy.Clear();
    // The position, size and order arguments are all switched off by flags; the call only makes
    // the window work out its frame again.
    SetWindowPos(child, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    // The move comes before the size here, the reverse of the order at creation. The client area
    // gets both, as its corner shifts inwards and its width shrinks from 50 to 44.
    EXPECT_EQ(spy.Take({WM_NCCALCSIZE, WM_SIZE, WM_MOVE}),
              (Sequence{"child:WM_NCCALCSIZE", "child:WM_MOVE", "child:WM_SIZE"}));
    GetClientRect(child, &client);
    EXPECT_EQ(client.right, 50 - 2 * (1 + 2)) << "a 1-pixel border and a 2-pixel client edge on each side";
}

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);

// Creates a visible child of 40 by 40 at the given x and y = 10. The result of the registration is
// ignored, so the style of a class is the one from its first registration; each style needs a
// class name of its own.
HWND CreateWithClassStyle(const char* className, UINT classStyle, HWND parent, int x)
{
    WNDCLASSA info{};
    info.style = classStyle;
    info.lpfnWndProc = &DefWindowProcA;
    info.lpszClassName = className;
    RegisterClassA(&info);  // once per process; later calls find it registered
    return CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE, x, 10, 40, 40, parent, nullptr, nullptr, nullptr);
}

}  // namespace

TEST_F(WindowManagement, AnOwnDcKeepsItsStateAndFollowsTheWindow)
{
    HWND window = CreateWithClassStyle("MarlevoOwnDcTest", CS_OWNDC, parent, 10);
    HWND plain = CreateWithClassStyle("MarlevoPlainDcTest", 0, parent, 100);
    HDC dc = GetDC(window);
    // Red differs from the default black text, so finding it again shows that the state was kept.
    SetTextColor(dc, kRed);
    ReleaseDC(window, dc);
    HDC again = GetDC(window);
    EXPECT_EQ(again, dc) << "the window's own DC";
    EXPECT_EQ(GetTextColor(again), kRed) << "with the state it was left in";
    ReleaseDC(window, again);
    PAINTSTRUCT paint;
    // Gives the window something to paint before BeginPaint is called.
    InvalidateRect(window, nullptr, FALSE);
    EXPECT_EQ(BeginPaint(window, &paint), dc) << "painting uses it too";
    EndPaint(window, &paint);

    HDC plainDc = GetDC(plain);
    SetTextColor(plainDc, kRed);
    ReleaseDC(plain, plainDc);
    plainDc = GetDC(plain);
    EXPECT_NE(GetTextColor(plainDc), kRed) << "an ordinary DC starts fresh";
    ReleaseDC(plain, plainDc);

    // Moved, the own DC draws at the new place.
    MoveWindow(window, 60, 60, 40, 40, TRUE);
    PumpUntilIdle();
    dc = GetDC(window);
    HBRUSH red = CreateSolidBrush(kRed);
    RECT all{0, 0, 40, 40};
    FillRect(dc, &all, red);
    DeleteObject(red);
    ReleaseDC(window, dc);
    // The window moved from 10, 10 to 60, 60 and is 40 pixels wide. So 70, 70 is inside the new
    // place and 15, 15 only inside the old one; a DC that kept its old origin would colour the
    // wrong pixel.
    EXPECT_EQ(HeadlessDesktop::Pixel(70, 70), kRed);
    EXPECT_NE(HeadlessDesktop::Pixel(15, 15), kRed);
    DestroyWindow(window);
    // The variable still holds the handle after the release; a type of 0 means that it names no
    // object any more.
    EXPECT_EQ(GetObjectType(dc), 0u) << "the DC goes with the window";
    DestroyWindow(plain);
}

TEST_F(WindowManagement, AClassDcIsSharedByTheWindowsOfItsClass)
{
    HWND first = CreateWithClassStyle("MarlevoClassDcTest", CS_CLASSDC, parent, 10);
    HWND second = CreateWithClassStyle("MarlevoClassDcTest", CS_CLASSDC, parent, 100);
    HDC dc = GetDC(first);
    SetTextColor(dc, kRed);
    // Released before the second window asks, so the shared DC passes from one to the other with
    // its text colour.
    ReleaseDC(first, dc);
    HDC other = GetDC(second);
    EXPECT_EQ(other, dc);
    EXPECT_EQ(GetTextColor(other), kRed);
    EXPECT_EQ(WindowFromDC(other), second) << "it draws for the window that asked last";
    ReleaseDC(second, other);
    DestroyWindow(first);
    DestroyWindow(second);
}

TEST_F(WindowManagement, AWindowKeepsTheIconsItIsGivenAndHandsBackTheOneReplaced)
{
    HWND child = spy.Create("child", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, parent);
    HICON small = LoadIconA(nullptr, IDI_APPLICATION);
    HICON big = LoadIconA(nullptr, IDI_WARNING);
    // WM_SETICON returns the icon held before for that size, or null when there was none.
    auto set = [child](WPARAM size, HICON icon) {
        return reinterpret_cast<HICON>(SendMessageA(child, WM_SETICON, size, reinterpret_cast<LPARAM>(icon)));
    };
    auto get = [child](WPARAM size) { return reinterpret_cast<HICON>(SendMessageA(child, WM_GETICON, size, 0)); };
    EXPECT_EQ(get(ICON_SMALL), nullptr) << "no icon before one is given";
    EXPECT_EQ(set(ICON_BIG, big), nullptr);
    // Setting the big icon does not fill the small slot; the two are stored separately.
    EXPECT_EQ(get(ICON_SMALL), nullptr);
    // Size 2 is only asked for, not set: it gives the small icon when there is one, as checked
    // further down, and the big one otherwise.
    EXPECT_EQ(get(2), big) << "without a small icon the big one stands in";
    EXPECT_EQ(set(ICON_SMALL, small), nullptr);
    EXPECT_EQ(get(ICON_SMALL), small);
    EXPECT_EQ(get(ICON_BIG), big);
    EXPECT_EQ(get(2), small);
    // Passing null removes the small icon and still hands back the one that was there.
    EXPECT_EQ(set(ICON_SMALL, nullptr), small) << "the replaced icon comes back to its owner";
    EXPECT_EQ(get(ICON_SMALL), nullptr);
    EXPECT_EQ(set(7, small), nullptr) << "no such size";
    // The refused size has left the stored big icon as it was.
    EXPECT_EQ(get(ICON_BIG), big);
    DestroyWindow(child);
}
