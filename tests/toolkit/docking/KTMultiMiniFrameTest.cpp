// The multi-pane floating frame: panes of the multi-floating style float
// in one, join another such frame beside the pane under the cursor, hide
// it with their last visible pane and dock back each to its own place.
#include <gtest/gtest.h>

#include "FloatingFixture.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/CMemFile.h"
#include "platform/registry/RegistryStore.h"
#include "platform/testkit/WindowTree.h"
#include "platform/testkit/InputScript.h"
#include "toolkit/docking/KTBaseTabbedBar.h"
#include "toolkit/docking/KTMultiMiniFrameWnd.h"
#include "toolkit/core/KTToolkitMessages.h"
#include "toolkit/docking/KTSlider.h"

namespace dockingtest {
namespace {

using marlevo::testkit::PumpUntilIdle;

// A window inside a pane that counts the look changes it is told of.
class LookSpy : public CWnd {
public:
    // Starts at zero and is only ever raised, so a test that sends one message and reads 1 has
    // also shown that it did not arrive twice.
    int looks = 0;

protected:
    // The message is counted and still handed on to CWnd, so the spy behaves as an ordinary child
    // window and adds nothing but the count.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == VIVI_CHANGEVISUALMANAGER) ++looks;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Where the window stands among the top-level windows (0 the topmost).
int ZIndexOf(HWND window)
{
    // GetTopWindow with no parent starts at the topmost top-level window and GW_HWNDNEXT steps
    // down from there, so a smaller index means nearer the top. The third window from the top, for
    // example, gives 2.
    int index = 0;
    for (HWND top = ::GetTopWindow(nullptr); top != nullptr; top = ::GetWindow(top, GW_HWNDNEXT), ++index)
        if (top == window) return index;
    // Reached for a child window or a destroyed one. The value is smaller than any real index, so
    // in a "less than" comparison such a window would count as lying above the others; callers
    // pass windows they know to be top-level.
    return -1;
}

// Adds to the floating fixture the ways to reach a multi-pane frame: one pane floating alone in
// it, or two floated apart and then joined. The helpers return the frame or null and record
// failures with EXPECT, so a test has to assert the pointer before it uses it.
class MultiFrameTest : public FloatingTest {
protected:
    // Null covers two situations: the pane has no floating frame, or it has one that is not of the
    // multi-pane kind. Tests use the null result to say that a pane has left for its docked place.
    static CKTMultiMiniFrameWnd* MultiOf(CKTDockingControlBar* pane)
    {
        return dynamic_cast<CKTMultiMiniFrameWnd*>(pane->GetParentMiniFrame());
    }
    static CString TextOf(const CWnd* window)
    {
        CString text;
        window->GetWindowText(text);
        return text;
    }
    // A new frame with inputs docked left and outputs at the top.
    void NewFrame(Pane*& inputs, Pane*& outputs)
    {
        // The old main frame goes first and the queue is pumped until its destruction is finished;
        // only then is the next one made. Both arguments are references and are overwritten, so
        // the caller's variables no longer point to panes of the old frame.
        frame->DestroyWindow();
        frames.clear();
        PumpUntilIdle();
        frame = MakeFrame(CRect(0, 0, 640, 480));
        // Ids 800 and 801 are those FloatTogether gives, so a layout saved from its frame finds
        // these panes again. Outputs is docked at the top here but at the right there, which
        // leaves the two starting places distinguishable.
        inputs = MakeMultiPane("Inputs", 800, CSize(200, 300), kBarAlignLeft);
        outputs = MakeMultiPane("Outputs", 801, CSize(200, 120), kBarAlignTop);
    }
    // A pane (docked left first) floating alone in a multi-pane frame at the rectangle.
    CKTMultiMiniFrameWnd* FloatAlone(Pane*& pane, const char* caption, UINT id, const CRect& where)
    {
        // The pane is docked at the left with the size of the rectangle before it floats, so it
        // has a docked place to return to. If it ends up in another kind of frame the result is
        // null.
        pane = MakeMultiPane(caption, id, where.Size(), kBarAlignLeft);
        EXPECT_TRUE(pane->FloatBar(where, kDockShow, TRUE));
        return MultiOf(pane);
    }
    // Inputs and outputs together (as FloatTogether), in the docking mode given.
    CKTMultiMiniFrameWnd* TogetherInMode(DWORD mode, Pane*& inputs, Pane*& outputs)
    {
        // The mode is set through the class and not through one manager, so it has to be in place
        // before the panes float and join. It stays set after the helper returns.
        CKTDockManager::SetDockingMode(mode);
        return FloatTogether(inputs, outputs);
    }
    // Inputs and outputs floating together in one frame (outputs below).
    CKTMultiMiniFrameWnd* FloatTogether(Pane*& inputs, Pane*& outputs)
    {
        // Two panes are docked at different sides, floated in separate frames and joined with the
        // cursor over the first. Having docked first, each keeps a place of its own, left for
        // inputs and right for outputs, which later double clicks rely on.
        inputs = MakeMultiPane("Inputs", 800, CSize(200, 300), kBarAlignLeft);
        outputs = MakeMultiPane("Outputs", 801, CSize(200, 120), kBarAlignRight);
        EXPECT_TRUE(inputs->FloatBar(CRect(200, 100, 400, 300), kDockShow, TRUE));
        // The left edge at 420 leaves a gap of 20 to the inputs frame, which ends at 400, so
        // outputs starts in a frame of its own and the join below really moves it.
        EXPECT_TRUE(outputs->FloatBar(CRect(420, 100, 620, 220), kDockShow, TRUE));
        CKTMultiMiniFrameWnd* multi = MultiOf(inputs);
        // EXPECT does not end the helper and ASSERT cannot be used in a function that returns a
        // value, so this return keeps the lines below from using a null frame.
        if (multi == nullptr) return nullptr;
        const CRect target = WindowRect(inputs);
        // DockBar is given no point: it reads the side from where the cursor stands. Three pixels
        // above the bottom edge of inputs is nearest to that edge, so outputs goes below.
        marlevo::user::InjectMouseMove(CPoint(target.CenterPoint().x, target.bottom - 3));
        PumpUntilIdle();
        // Zero means the frame took the pane; a refused drop gives 1. A failure here is only
        // recorded and the frame is still returned, which is why several callers assert again that
        // outputs is in it.
        EXPECT_EQ(multi->DockBar(outputs), 0);
        PumpUntilIdle();
        return multi;
    }
};

// The kind of frame follows from the pane: one made by MakeMultiPane lands in the multi-pane kind
// even when it floats alone. With a single pane showing, the frame's caption carries the pane's
// text and the pane's own caption shrinks to nothing.
TEST_F(MultiFrameTest, MultiFloatingPanesFloatInAMultiPaneFrame)
{
    Pane* inputs = MakeMultiPane("Inputs", 802, CSize(200, 300), kBarAlignLeft);
    ASSERT_TRUE(inputs->FloatBar(CRect(200, 100, 400, 300), kDockShow, TRUE));
    CKTMultiMiniFrameWnd* multi = MultiOf(inputs);
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(multi->GetControlBarCount(), 1);
    EXPECT_EQ(multi->GetControlBar(), inputs);
    EXPECT_EQ(multi->GetCaptionText(), "Inputs") << "one visible pane shows its own text";
    EXPECT_EQ(inputs->GetCaptionHeight(), 0) << "the frame's caption stands for it";
}

TEST_F(MultiFrameTest, APaneDraggedOverTheFrameJoinsItAfterResting)
{
    // Immediate mode lets a dragged pane join while the button is still down, once it has rested
    // over the target. In the standard mode it is the release that docks.
    CKTDockManager::SetDockingMode(kDockModeImmediate);
    Pane* inputs = MakeMultiPane("Inputs", 803, CSize(200, 300), kBarAlignLeft);
    Pane* outputs = MakeMultiPane("Outputs", 804, CSize(200, 120), kBarAlignRight);
    ASSERT_TRUE(inputs->FloatBar(CRect(100, 100, 300, 300), kDockShow, TRUE));
    ASSERT_TRUE(outputs->FloatBar(CRect(400, 100, 600, 220), kDockShow, TRUE));
    CKTMultiMiniFrameWnd* multi = MultiOf(inputs);
    ASSERT_NE(multi, nullptr);
    // The window handle is kept and not the object pointer, because the frame is expected to be
    // destroyed by the join and only a handle can still be asked about afterwards.
    const HWND oldFrame = outputs->GetParentMiniFrame()->GetSafeHwnd();
    const CRect target = WindowRect(inputs);
    // Four pixels above the bottom edge of inputs makes the bottom the nearest side, which the
    // comparison of the two rectangles further down relies on.
    DragFrameTo(outputs->GetParentMiniFrame(), CPoint(target.CenterPoint().x, target.bottom - 4));
    // The pause comes before the release, so the pane has time to rest over the target and join.
    // Releasing at once would end the drag without that rest.
    Wait(250);
    Release();
    PumpUntilIdle();
    EXPECT_EQ(MultiOf(outputs), multi);
    EXPECT_FALSE(::IsWindow(oldFrame)) << "the emptied frame went";
    EXPECT_EQ(multi->GetControlBarCount(), 2);
    EXPECT_GE(WindowRect(outputs).top, WindowRect(inputs).bottom) << "below the pane it rested on";
    // The name may be null, and an empty string then stands in for it. Both sides of the
    // comparison are thus proper strings.
    CString appName = AfxGetAppName() != nullptr ? AfxGetAppName() : "";
    EXPECT_EQ(multi->GetCaptionText(), appName) << "two panes: the application's name";
    EXPECT_GT(inputs->GetCaptionHeight(), 0) << "each pane has its caption";
    EXPECT_GT(outputs->GetCaptionHeight(), 0);
}

TEST_F(MultiFrameTest, APaneDroppedOnAPaneOfTheFrameDocksAtTheNearestSide)
{
    // Each case pairs a cursor position with the arrangement it should lead to. The lambdas
    // capture nothing, so they convert to the plain function pointers held here and work on
    // whatever rectangles they are given.
    struct Case {
        DWORD side;
        CPoint (*at)(const CRect& target);
        bool (*placed)(const CRect& pane, const CRect& target);
    } cases[] = {
        {kBarAlignLeft, [](const CRect& t) { return CPoint(t.left + 3, t.CenterPoint().y); },
         [](const CRect& p, const CRect& t) { return p.right <= t.left && p.top == t.top; }},
        {kBarAlignRight, [](const CRect& t) { return CPoint(t.right - 3, t.CenterPoint().y); },
         [](const CRect& p, const CRect& t) { return p.left >= t.right && p.top == t.top; }},
        {kBarAlignTop, [](const CRect& t) { return CPoint(t.CenterPoint().x, t.top + 3); },
         [](const CRect& p, const CRect& t) { return p.bottom <= t.top && p.left == t.left; }},
        {kBarAlignBottom, [](const CRect& t) { return CPoint(t.CenterPoint().x, t.bottom - 3); },
         [](const CRect& p, const CRect& t) { return p.top >= t.bottom && p.left == t.left; }},
    };
    // Counts on through the cases, two ids for each, so the four cases use 810 to 817 and no pane
    // shares an id with one from an earlier case.
    UINT id = 810;
    for (const auto& c : cases) {
        Pane* inputs = MakeMultiPane("Inputs", id++, CSize(300, 300), kBarAlignLeft);
        Pane* outputs = MakeMultiPane("Outputs", id++, CSize(150, 120), kBarAlignRight);
        ASSERT_TRUE(inputs->FloatBar(CRect(150, 80, 450, 380), kDockShow, TRUE));
        ASSERT_TRUE(outputs->FloatBar(CRect(460, 100, 610, 220), kDockShow, TRUE));
        CKTMultiMiniFrameWnd* multi = MultiOf(inputs);
        ASSERT_NE(multi, nullptr);
        // The position is worked out from inputs as it lies before the drop. Docking outputs
        // beside it changes that rectangle, which is why the rectangles for the check are measured
        // afresh further down.
        marlevo::user::InjectMouseMove(c.at(WindowRect(inputs)));
        PumpUntilIdle();
        ASSERT_EQ(multi->DockBar(outputs), 0) << c.side;
        PumpUntilIdle();
        EXPECT_EQ(MultiOf(outputs), multi) << c.side;
        // Both rectangles are read after the dock, since the panes now share the frame. A case at
        // the left, for instance, wants the right edge of outputs at or before the new left edge
        // of inputs and their tops level.
        const CRect p = WindowRect(outputs);
        const CRect t = WindowRect(inputs);
        EXPECT_TRUE(c.placed(p, t)) << c.side << " pane " << Describe(p) << " target " << Describe(t);
        CRect client;
        multi->GetClientRect(client);
        multi->ClientToScreen(client);
        CRect both;
        both.UnionRect(p, t);
        // PtInRect leaves out the right and bottom edges, so the far corner is moved in by one
        // pixel. Panes reaching exactly to a client edge at 450 are tested at 449, which lies
        // inside; 450 itself would fail.
        EXPECT_TRUE(client.PtInRect(both.TopLeft()) && client.PtInRect(both.BottomRight() - CSize(1, 1)))
            << c.side << ": inside the frame";
        // With the frame gone, the next case, which floats its panes at the same coordinates, has
        // no older frame under its cursor.
        multi->DestroyWindow();
        PumpUntilIdle();
    }
}

TEST_F(MultiFrameTest, TheFrameHidesWithItsLastVisiblePaneAndShowsWithTheFirst)
{
    Pane* inputs = nullptr;
    Pane* outputs = nullptr;
    CKTMultiMiniFrameWnd* multi = FloatTogether(inputs, outputs);
    ASSERT_NE(multi, nullptr);
    ASSERT_EQ(MultiOf(outputs), multi);
    // Hiding one of two panes leaves a single one showing, so the frame falls back to the one-pane
    // state: that pane's text in the caption, no caption on the pane, and the whole client height
    // for it.
    outputs->ShowBar(FALSE, FALSE, FALSE);
    EXPECT_TRUE(multi->IsWindowVisible());
    EXPECT_EQ(multi->GetCaptionText(), "Inputs");
    EXPECT_EQ(inputs->GetCaptionHeight(), 0);
    // The lambda is called on the spot to get the client height. A height is the same in client
    // and screen coordinates, so it can be compared with the pane's screen rectangle without
    // converting.
    EXPECT_EQ(WindowRect(inputs).Height(), [&] {
        CRect client;
        multi->GetClientRect(client);
        return client.Height();
    }()) << "the visible pane takes the frame's client area";
    inputs->ShowBar(FALSE, FALSE, FALSE);
    EXPECT_FALSE(multi->IsWindowVisible()) << "hidden with its last visible pane";
    // Outputs comes back while inputs stays hidden, so the frame has to reappear and take its
    // caption from outputs, not from the pane whose text it showed last.
    outputs->ShowBar(TRUE, FALSE, TRUE);
    EXPECT_TRUE(multi->IsWindowVisible());
    EXPECT_NE(::GetActiveWindow(), multi->GetSafeHwnd()) << "shown without activation";
    EXPECT_EQ(multi->GetCaptionText(), "Outputs");
}

// The caption of a multi-pane frame stands for its pane while it shows one;
// with two showing it stands for none. Any pane that may float makes the
// group a candidate for floating.
TEST_F(MultiFrameTest, TheCaptionStandsForTheOnlyVisiblePane)
{
    // Inputs is the pane later left showing. The group is asked for the pane behind a caption
    // point twice, with two panes showing and then with one, and finally for a point outside the
    // caption.
    Pane* inputs = nullptr;
    Pane* outputs = nullptr;
    CKTMultiMiniFrameWnd* multi = FloatTogether(inputs, outputs);
    ASSERT_NE(multi, nullptr);
    ASSERT_EQ(MultiOf(outputs), multi);
    const CKTBarContainerManager& group = multi->Container();
    EXPECT_TRUE(group.CanFloatAnyQuery());
    // GetCaptionRect gives coordinates relative to the window's corner, so the rectangle is
    // shifted by the window's screen position. It is a lambda because hiding a pane can change the
    // frame, and each query should use the caption as it is then.
    auto captionPoint = [&] {
        CRect caption, window;
        multi->GetCaptionRect(caption);
        multi->GetWindowRect(window);
        caption.OffsetRect(window.TopLeft());
        return caption.CenterPoint();
    };
    // Starts as a real pane and not as null, so the null found after the failed query shows that
    // the call clears its output.
    CKTDockingControlBar* pane = inputs;
    EXPECT_FALSE(group.ControlBarFromCaption(captionPoint(), pane)) << "two panes show";
    EXPECT_EQ(pane, nullptr);
    outputs->ShowBar(FALSE, FALSE, FALSE);
    EXPECT_TRUE(group.ControlBarFromCaption(captionPoint(), pane));
    EXPECT_EQ(pane, static_cast<CKTDockingControlBar*>(inputs));
    CRect window;
    multi->GetWindowRect(window);
    EXPECT_FALSE(group.ControlBarFromCaption(CPoint(window.CenterPoint().x, window.bottom - 3), pane))
        << "below the caption";
}

TEST_F(MultiFrameTest, ClosingAPaneOfTheFrameHidesThatPaneOnly)
{
    Pane* inputs = nullptr;
    Pane* outputs = nullptr;
    CKTMultiMiniFrameWnd* multi = FloatTogether(inputs, outputs);
    ASSERT_NE(multi, nullptr);
    // The hide command goes to the pane and not to the frame, so the frame stays for the pane that
    // still shows. The pane is hidden, not destroyed; WM_CLOSE is what destroys one.
    outputs->OnHideCommand();
    PumpUntilIdle();
    EXPECT_FALSE(outputs->IsWindowVisible());
    EXPECT_TRUE(inputs->IsWindowVisible());
    EXPECT_TRUE(multi->IsWindowVisible());
    // The main frame can refuse the hiding. Inputs is by now the last visible pane, so a command
    // that ignored the refusal would take the floating frame off the screen as well.
    frame->vetoClose = TRUE;
    inputs->OnHideCommand();
    EXPECT_TRUE(inputs->IsWindowVisible()) << "the frame vetoed";
}

TEST_F(MultiFrameTest, DoubleClickSendsEveryPaneBackToItsOwnPlace)
{
    Pane* inputs = nullptr;
    Pane* outputs = nullptr;
    CKTMultiMiniFrameWnd* multi = FloatTogether(inputs, outputs);
    ASSERT_NE(multi, nullptr);
    // Taken before the double click, since docking both panes empties the frame and destroys it;
    // the object must not be used after that.
    const HWND multiWindow = multi->GetSafeHwnd();
    const CPoint caption = CaptionPoint(multi, multi->GetCaptionHeight(), 4);
    marlevo::testkit::DoubleClickAt(caption);
    PumpUntilIdle();
    EXPECT_FALSE(::IsWindow(multiWindow)) << "the emptied frame went";
    EXPECT_TRUE(inputs->IsDocked());
    EXPECT_TRUE(outputs->IsDocked());
    // These are the sides FloatTogether docked the panes at before floating them. Each pane
    // returns to its own, although in the frame they lay one above the other.
    EXPECT_EQ(inputs->GetCurrentAlignment(), kBarAlignLeft);
    EXPECT_EQ(outputs->GetCurrentAlignment(), kBarAlignRight);
    // A default slider belongs to the docked state; panes floating in the frame are expected to
    // have none. Finding one here shows that the pane was fully put back and not merely given a
    // new parent.
    EXPECT_NE(inputs->GetDefaultSlider(), nullptr);
    EXPECT_NE(outputs->GetDefaultSlider(), nullptr);
    EXPECT_EQ(inputs->GetParent(), frame);
    EXPECT_GT(inputs->GetCaptionHeight(), 0);
    EXPECT_GT(outputs->GetCaptionHeight(), 0);
}

TEST_F(MultiFrameTest, TwoPanesInTheFrameMatchTheirPicture)
{
    Pane* inputs = nullptr;
    Pane* outputs = nullptr;
    CKTMultiMiniFrameWnd* multi = FloatTogether(inputs, outputs);
    ASSERT_NE(multi, nullptr);
    // RDW_FRAME adds the non-client area and RDW_ALLCHILDREN the panes, while RDW_UPDATENOW paints
    // before the call returns. Without them the pixels read below could date from before the join.
    multi->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    PumpUntilIdle();
    const CRect rect = WindowRect(multi);
    // The screen, caption and all (the canvas keeps its rows bottom-up).
    marlevo::testkit::PixelCanvas canvas(rect.Width(), rect.Height());
    // Screen row y goes to canvas row height - 1 - y: with a height of 200, the top row 0 lands in
    // row 199. The top byte is set to 0xFF for each pixel, so it has one value throughout the
    // picture.
    for (int y = 0; y < rect.Height(); ++y)
        for (int x = 0; x < rect.Width(); ++x)
            canvas.bits()[(rect.Height() - 1 - y) * rect.Width() + x] =
                0xFF000000u |
                marlevo::testkit::PixelOf(marlevo::testkit::HeadlessDesktop::Pixel(rect.left + x, rect.top + y));
    EXPECT_TRUE(MatchesDockingGolden(canvas, "multi_pane_frame"));
}

TEST_F(MultiFrameTest, EveryPaneOfTheFrameKeepsItsOwnRegistryState)
{
    constexpr const char* kProfile = "Software\\Korvadel\\Marlevo\\Test\\";
    // The store is shared by the whole process, so it is emptied first; values left by another
    // test could otherwise be read back as if this save had written them.
    CRegistryStore::Instance().Reset();
    Pane* inputs = nullptr;
    Pane* outputs = nullptr;
    CKTMultiMiniFrameWnd* multi = FloatTogether(inputs, outputs);
    ASSERT_NE(multi, nullptr);
    ASSERT_EQ(multi->GetControlBarCount(), 2);
    ASSERT_TRUE(frame->dockManager.SaveState(kProfile, 1));
    // The flags are cleared between saving and loading, so a true value afterwards can only come
    // from this load. Checking both panes covers the one that is not the frame's first.
    for (Pane* pane : {inputs, outputs}) pane->SetRestoredFromRegistry(FALSE);
    frame->dockManager.LoadState(kProfile, 1);
    EXPECT_TRUE(inputs->IsRestoredFromRegistry()) << "the frame's first pane";
    EXPECT_TRUE(outputs->IsRestoredFromRegistry()) << "and the one beside it";
}

// The layout is written to memory so that tests can shorten or alter it before reading it back.
// Saving leaves the panes as they are.
std::vector<BYTE> SaveLayout(CKTDockManager& manager)
{
    CMemFile file;
    {
        // The archive buffers what is written to it, so it lives in a scope of its own and is
        // closed before the length is taken. Measured earlier, the file could lack the last bytes.
        CArchive out(&file, CArchive::store);
        manager.Serialize(out);
        out.Close();
    }
    std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// Only the first bytes up to the given length reach the file, which lets a caller offer a layout
// that breaks off early. A true result means that the layout was read; SetDockState then applies
// it to the panes.
BOOL LoadLayout(CKTDockManager& manager, const std::vector<BYTE>& bytes, size_t length)
{
    CMemFile file;
    file.Write(bytes.data(), static_cast<UINT>(length));
    // Writing leaves the position at the end of the file, so without going back to the start the
    // archive would find nothing to read.
    file.SeekToBegin();
    CArchive in(&file, CArchive::load);
    return manager.LoadLayout(in);
}

TEST_F(MultiFrameTest, TheFrameComesBackFromTheLayoutWithItsPanesInPlace)
{
    Pane* inputs = nullptr;
    Pane* outputs = nullptr;
    CKTMultiMiniFrameWnd* multi = FloatTogether(inputs, outputs);
    ASSERT_NE(multi, nullptr);
    ASSERT_EQ(MultiOf(outputs), multi);
    const CRect frameRect = WindowRect(multi);
    const std::vector<BYTE> bytes = SaveLayout(frame->dockManager);

    // Cut anywhere, the value leaves no frame and no pane moved.
    const std::string before = marlevo::testkit::DumpWindowTree(frame->GetSafeHwnd());
    // The four is added on the left because the size is unsigned and subtracting from a small one
    // would wrap round. With 100 bytes the cuts run from 0 to 95. Each must fail, and SetDockState
    // after it must find nothing to apply.
    for (size_t length = 0; length + 4 < bytes.size(); ++length) {
        ASSERT_FALSE(LoadLayout(frame->dockManager, bytes, length)) << length;
        frame->dockManager.SetDockState();
        PumpUntilIdle();
        ASSERT_EQ(frame->dockManager.MiniFrames().size(), 1u) << "cut at " << length;
        ASSERT_EQ(marlevo::testkit::DumpWindowTree(frame->GetSafeHwnd()), before) << "cut at " << length;
    }
    // A frame where both panes are docked, one of them at another side.
    NewFrame(inputs, outputs);
    // The complete layout goes to new panes with the same ids, docked in a new main frame. Both
    // therefore have to leave their docked places to match what was saved.
    ASSERT_TRUE(LoadLayout(frame->dockManager, bytes, bytes.size()));
    frame->dockManager.SetDockState();
    PumpUntilIdle();

    multi = MultiOf(inputs);
    ASSERT_NE(multi, nullptr) << "floating again";
    EXPECT_EQ(MultiOf(outputs), multi) << "in the same frame";
    EXPECT_EQ(frame->dockManager.MiniFrames().size(), 1u);
    EXPECT_EQ(Describe(WindowRect(multi)), Describe(frameRect));
    EXPECT_TRUE(multi->IsWindowVisible());
    EXPECT_EQ(multi->GetVisibleBarCount(), 2);
    EXPECT_EQ(TextOf(multi), CString(AfxGetAppName()));
    const CRect upper = WindowRect(inputs);
    const CRect lower = WindowRect(outputs);
    EXPECT_LE(upper.bottom, lower.top) << "outputs below inputs, as saved";
    EXPECT_GT(upper.Height(), 0);
    EXPECT_GT(lower.Height(), 0);
    // The panes were docked a moment ago and had sliders there. Null here shows that applying the
    // layout also took them out of those docked groups.
    EXPECT_EQ(inputs->GetDefaultSlider(), nullptr);
    EXPECT_EQ(outputs->GetDefaultSlider(), nullptr);

    // Double click still sends each pane back to its own place.
    multi->DockToRecentPos();
    PumpUntilIdle();
    EXPECT_EQ(MultiOf(inputs), nullptr);
    EXPECT_EQ(MultiOf(outputs), nullptr);
}

// Each load of a flipped value applies a layout and pumps it: the bytes are
// taken in three interleaved parts, each a test of its own, so that none runs
// long and the parts run side by side.
constexpr size_t kFlippedParts = 3;

// The parameter is the first byte to flip, and from there the test moves on by the number of
// parts. Part 1, for example, takes bytes 1, 4, 7 and so on, so the three parts together flip each
// byte exactly once.
class MultiFrameFlipTest : public MultiFrameTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(MultiFrameFlipTest, TheFramesLayoutWithAFlippedByteFailsOrLoadsWithEveryPane)
{
    Pane* inputs = nullptr;
    Pane* outputs = nullptr;
    CKTMultiMiniFrameWnd* multi = FloatTogether(inputs, outputs);
    ASSERT_NE(multi, nullptr);
    ASSERT_EQ(MultiOf(outputs), multi);
    const std::vector<BYTE> bytes = SaveLayout(frame->dockManager);
    // A flipped byte fails with nothing changed, or loads a layout that
    // loses no pane.
    for (size_t at = GetParam(); at < bytes.size(); at += kFlippedParts) {
        // A fresh copy for each round keeps a single byte changed at a time; flips made in earlier
        // rounds do not add up.
        std::vector<BYTE> flipped = bytes;
        // Inverting all eight bits always gives a different value: 0x00 becomes 0xFF and 0x41
        // becomes 0xBE. No round can therefore load the unchanged layout by accident.
        flipped[at] ^= 0xFF;
        // Taken anew in each round, because a flipped layout that loads is applied and may move
        // the panes. A later failure has to be compared with that state, not with the first one.
        const std::string current = marlevo::testkit::DumpWindowTree(frame->GetSafeHwnd());
        if (!LoadLayout(frame->dockManager, flipped, flipped.size())) {
            ASSERT_EQ(marlevo::testkit::DumpWindowTree(frame->GetSafeHwnd()), current) << "flipped at " << at;
            continue;
        }
        frame->dockManager.SetDockState();
        PumpUntilIdle();
        ASSERT_TRUE(::IsWindow(inputs->GetSafeHwnd())) << "flipped at " << at;
        ASSERT_TRUE(::IsWindow(outputs->GetSafeHwnd())) << "flipped at " << at;
        // No frame is left empty, and each pane's frame lists it.
        for (CKTMiniFrameWnd* mini : frame->dockManager.MiniFrames())
            EXPECT_GT(mini->GetControlBarCount(), 0) << "flipped at " << at;
        for (Pane* pane : {inputs, outputs}) {
            // Null is allowed: a changed layout may leave a pane outside such a frame. Only a pane
            // that does sit in one must be listed by its container.
            CKTMultiMiniFrameWnd* holder = MultiOf(pane);
            if (holder != nullptr) {
                EXPECT_TRUE(holder->Container().IsListed(pane)) << "flipped at " << at;
            }
        }
        // With two panes and no empty frame allowed, two is the most there can be, one frame for
        // each pane.
        EXPECT_LE(frame->dockManager.MiniFrames().size(), 2u) << "flipped at " << at;
    }
}

// Range leaves out its end, so the values are 0, 1 and 2. The zero is written as size_t to match
// the type of the test's parameter.
INSTANTIATE_TEST_SUITE_P(Thirds, MultiFrameFlipTest, ::testing::Range(size_t(0), kFlippedParts));

TEST_F(MultiFrameTest, TabsInsideTheFrameComeBackFromTheLayoutAsTabs)
{
    Pane* inputs = nullptr;
    Pane* outputs = nullptr;
    CKTMultiMiniFrameWnd* multi = FloatTogether(inputs, outputs);
    ASSERT_NE(multi, nullptr);
    Pane* scopes = MakeMultiPane("Scopes", 803, CSize(200, 120), kBarAlignBottom);
    CKTBaseTabbedBar* tabbed = nullptr;
    // Scopes joins outputs, which creates a tabbed pane and returns it through the last argument.
    // The new pane takes the place of outputs in the frame's container, so outputs is no longer
    // listed there itself.
    ASSERT_NE(scopes->DockAsTab(outputs, 0, TRUE, &tabbed), nullptr);
    PumpUntilIdle();
    ASSERT_NE(tabbed, nullptr);
    EXPECT_EQ(tabbed->GetParentMiniFrame(), multi) << "the tabs stay in the frame";
    EXPECT_TRUE(multi->Container().IsListed(tabbed));
    EXPECT_FALSE(multi->Container().IsListed(outputs));
    // The tabbed pane counts once however many tabs it has: inputs and the tabbed pane make two,
    // not three.
    EXPECT_EQ(multi->GetVisibleBarCount(), 2);
    EXPECT_LE(WindowRect(inputs).bottom, WindowRect(tabbed).top) << "in the place outputs had";
    const std::vector<BYTE> bytes = SaveLayout(frame->dockManager);

    NewFrame(inputs, outputs);
    // Scopes has to exist again under id 803 before the load, as NewFrame makes only the other
    // two. It is docked at the right this time, not at the bottom, and not as a tab.
    scopes = MakeMultiPane("Scopes", 803, CSize(200, 120), kBarAlignRight);
    ASSERT_TRUE(LoadLayout(frame->dockManager, bytes, bytes.size()));
    frame->dockManager.SetDockState();
    PumpUntilIdle();

    multi = MultiOf(inputs);
    ASSERT_NE(multi, nullptr);
    tabbed = outputs->GetParentTabbedPane();
    ASSERT_NE(tabbed, nullptr);
    EXPECT_EQ(scopes->GetParentTabbedPane(), tabbed);
    ASSERT_EQ(tabbed->GetTabCount(), 2);
    EXPECT_EQ(tabbed->GetTab(0), outputs);
    EXPECT_EQ(tabbed->GetParentMiniFrame(), multi);
    EXPECT_TRUE(multi->Container().IsListed(tabbed));
    EXPECT_TRUE(tabbed->IsWindowVisible());
    EXPECT_EQ(multi->GetVisibleBarCount(), 2);
    EXPECT_LE(WindowRect(inputs).bottom, WindowRect(tabbed).top);
    EXPECT_EQ(frame->dockManager.MiniFrames().size(), 1u);
}

// Saved maximised, the frame comes back maximised once the layout is
// applied, when both of the dock manager's maximising options are on; the
// stored state is used up by that.
TEST_F(MultiFrameTest, AFrameSavedMaximisedComesBackMaximised)
{
    constexpr const char* kProfile = "Software\\Korvadel\\Marlevo\\Test\\";
    // The frame comes back maximised only when three things hold together: it was saved so,
    // maximising is allowed, and so is maximising by double click. Each of the last three cases
    // takes away exactly one of them.
    struct Case {
        const char* name;
        BOOL maximised;             // the frame when saved
        BOOL mayMaximise, onDouble;  // the options of the frame it comes back in
        BOOL expected;
    } cases[] = {
        {"maximised, both options", TRUE, TRUE, TRUE, TRUE},
        {"maximised, double click off", TRUE, TRUE, FALSE, FALSE},
        {"maximised, maximising off", TRUE, FALSE, TRUE, FALSE},
        {"restored, both options", FALSE, TRUE, TRUE, FALSE},
    };
    for (const Case& c : cases) {
        CRegistryStore::Instance().Reset();
        Pane* inputs = nullptr;
        Pane* outputs = nullptr;
        NewFrame(inputs, outputs);
        // This main frame is the one saved from, so maximising is switched on whatever the case
        // says. The case's own options are given to the second main frame, which loads the layout.
        frame->dockManager.m_bFloatingPanesMaximize = TRUE;
        // FloatTogether is about to make panes with ids 800 and 801, the ones NewFrame has just
        // used, so these two make way first.
        inputs->DestroyWindow();
        outputs->DestroyWindow();
        CKTMultiMiniFrameWnd* multi = FloatTogether(inputs, outputs);
        ASSERT_NE(multi, nullptr) << c.name;
        // Measured before the frame is maximised. It is what the frame should have when it comes
        // back unmaximised, and what RestoreSize should lead to after a maximised return.
        const CRect restored = WindowRect(multi);
        if (c.maximised) {
            ClickButton(multi, kCaptionMaximize);
            ASSERT_TRUE(multi->IsMaximized()) << c.name;
        }
        ASSERT_TRUE(frame->dockManager.SaveState(kProfile, 1)) << c.name;

        NewFrame(inputs, outputs);
        frame->dockManager.m_bFloatingPanesMaximize = c.mayMaximise;
        frame->dockManager.m_bMaximizeOnDoubleClick = c.onDouble;
        ASSERT_TRUE(frame->dockManager.LoadState(kProfile, 1)) << c.name;
        // The stored state mirrors what was saved and takes no account of the options. In the
        // second case it is true here although the frame then comes back unmaximised.
        EXPECT_EQ(inputs->IsStoredMaximized(), c.maximised) << c.name << ": read back with the pane's place";
        frame->dockManager.SetDockState();
        PumpUntilIdle();
        multi = MultiOf(inputs);
        ASSERT_NE(multi, nullptr) << c.name;
        EXPECT_EQ(MultiOf(outputs), multi) << c.name;
        EXPECT_EQ(multi->IsMaximized(), c.expected) << c.name;
        MONITORINFO info{};
        // GetMonitorInfo needs the size of the structure filled in before the call. The work area
        // it returns leaves out the taskbar, and a maximised floating frame is expected to fill
        // exactly that.
        info.cbSize = sizeof info;
        ASSERT_TRUE(::GetMonitorInfo(::MonitorFromPoint(restored.TopLeft(), MONITOR_DEFAULTTONEAREST), &info));
        EXPECT_EQ(Describe(WindowRect(multi)), Describe(c.expected ? CRect(info.rcWork) : restored)) << c.name;
        if (c.expected) {
            EXPECT_FALSE(inputs->IsStoredMaximized()) << c.name << ": used up";
            EXPECT_FALSE(outputs->IsStoredMaximized()) << c.name;
            // The frame was created maximised by the load, so restoring shows that its earlier
            // rectangle came along with the layout and was not replaced by the work area.
            multi->RestoreSize();
            EXPECT_EQ(Describe(WindowRect(multi)), Describe(restored)) << c.name << ": restored to where it was";
        }
    }
}

TEST_F(MultiFrameTest, TheFrameRollsUpWhileAnyOfItsPanesAsksForIt)
{
    struct Case {
        const char* name;
        bool inputsRollUp, outputsRollUp;
        bool rolledUp;
    } cases[] = {{"none", false, false, false},
                 {"the first pane", true, false, true},
                 {"a pane that is not the first", false, true, true}};
    UINT id = 810;
    for (const Case& c : cases) {
        Pane* inputs = MakeMultiPane("Inputs", id++, CSize(200, 300), kBarAlignLeft);
        Pane* outputs = MakeMultiPane("Outputs", id++, CSize(200, 120), kBarAlignRight);
        // The style is added before the pane floats and joins, so the frame meets it on arrival.
        // The last case gives it to outputs, which joins second, so a frame that asked only its
        // first pane would fail.
        if (c.inputsRollUp) inputs->SetBarStyle(inputs->GetBarStyle() | kBarAutoRollUp);
        if (c.outputsRollUp) outputs->SetBarStyle(outputs->GetBarStyle() | kBarAutoRollUp);
        ASSERT_TRUE(inputs->FloatBar(CRect(200, 100, 400, 300), kDockShow, TRUE)) << c.name;
        ASSERT_TRUE(outputs->FloatBar(CRect(420, 100, 620, 220), kDockShow, TRUE)) << c.name;
        CKTMultiMiniFrameWnd* multi = MultiOf(inputs);
        ASSERT_NE(multi, nullptr) << c.name;
        const CRect target = WindowRect(inputs);
        marlevo::user::InjectMouseMove(CPoint(target.CenterPoint().x, target.bottom - 3));
        PumpUntilIdle();
        ASSERT_EQ(multi->DockBar(outputs), 0) << c.name;
        // The full height, measured while the cursor is still over the frame. A rolled-up frame
        // must be lower than this and one that does not roll up must keep it.
        const int height = WindowRect(multi).Height();
        // This point lies left of and below the frame, which floats from x 200 and y 100. The wait
        // that follows gives a frame whose panes ask for it the time to roll up once the cursor
        // has left.
        marlevo::user::InjectMouseMove({50, 450});
        Wait(260);
        EXPECT_EQ(static_cast<bool>(multi->IsRolledUp()), c.rolledUp) << c.name;
        EXPECT_EQ(WindowRect(multi).Height() < height, c.rolledUp) << c.name;
        // Docking the panes empties the frame, so the next case starts without a floating frame at
        // the same coordinates.
        multi->DockToRecentPos();
        PumpUntilIdle();
    }
}

// In immediate mode a multi-pane frame that rests over a pane of another
// merges into it as one tree: its panes keep their places to each other,
// its inner slider comes along, and the emptied frame goes. The button
// still held, the drag carries on with the frame it merged into.
TEST_F(MultiFrameTest, AFrameRestingOverAnotherMergesAsOneTree)
{
    Pane* inputs = nullptr;
    Pane* outputs = nullptr;
    CKTMultiMiniFrameWnd* target = TogetherInMode(kDockModeImmediate, inputs, outputs);
    ASSERT_NE(target, nullptr);
    Pane* alarms = nullptr;
    Pane* events = nullptr;
    CKTMultiMiniFrameWnd* dragged = FloatAlone(alarms, "Alarms", 830, CRect(100, 330, 250, 450));
    ASSERT_NE(dragged, nullptr);
    ASSERT_NE(FloatAlone(events, "Events", 831, CRect(400, 330, 550, 450)), nullptr);
    // Events leaves its own frame and goes to the right of alarms, so the dragged frame now holds
    // two panes with a slider between them. That gives the merge an inner arrangement to preserve.
    ASSERT_TRUE(dragged->InsertPane(events, alarms, kBarAlignRight));
    PumpUntilIdle();
    const HWND draggedWindow = dragged->GetSafeHwnd();
    // Counted before the merge, since the check afterwards is relative: one slider comes along
    // from between alarms and events, and one is new between the merged panes and inputs.
    const size_t targetSliders = target->Container().Sliders().size();
    const CRect aim = WindowRect(inputs);
    DragFrameTo(dragged, CPoint(aim.left + 4, aim.CenterPoint().y));
    Wait(250);
    // The button is still down: the drag goes on with the merged frame.
    const CRect merged = WindowRect(target);
    // The cursor moves 30 right and 20 down from where it rested, and the target must move by
    // exactly as much. That shows that the drag took hold of the target without a jump.
    marlevo::user::InjectMouseMove(CPoint(aim.left + 4 + 30, aim.CenterPoint().y + 20));
    PumpUntilIdle();
    EXPECT_EQ(WindowRect(target), merged + CPoint(30, 20)) << "the merged frame follows the cursor";
    Release();
    PumpUntilIdle();
    EXPECT_FALSE(::IsWindow(draggedWindow));
    EXPECT_EQ(MultiOf(alarms), target);
    EXPECT_EQ(MultiOf(events), target);
    EXPECT_EQ(target->GetControlBarCount(), 4);
    EXPECT_EQ(target->Container().Sliders().size(), targetSliders + 2) << "the frame's own slider and the new one";
    // Events is compared with inputs because it is the right-hand pane of the merged pair and so
    // the one that borders on it. Alarms lies further left.
    EXPECT_LE(WindowRect(events).right, WindowRect(inputs).left) << "left of the pane rested on";
    EXPECT_GE(WindowRect(events).left, WindowRect(alarms).right) << "events still right of alarms";
    EXPECT_EQ(WindowRect(events).top, WindowRect(alarms).top);
}

// In outline mode the release docks the frame's whole tree: at the frame
// side under the cursor, or into the multi-pane frame under it.
TEST_F(MultiFrameTest, InOutlineModeTheReleaseDocksOrMergesTheWholeTree)
{
    Pane* inputs = nullptr;
    Pane* outputs = nullptr;
    CKTMultiMiniFrameWnd* multi = TogetherInMode(kDockModeStandard, inputs, outputs);
    ASSERT_NE(multi, nullptr);
    HWND window = multi->GetSafeHwnd();
    // The point is near the bottom of the main frame. No rest is needed before the release, since
    // in this mode it is the release that docks.
    DragFrameTo(multi, CPoint(320, 474));
    Release();
    PumpUntilIdle();
    EXPECT_FALSE(::IsWindow(window)) << "the emptied frame went";
    ASSERT_TRUE(inputs->IsDocked());
    ASSERT_TRUE(outputs->IsDocked());
    // Docked panes that share one default slider belong to one group. Had the two been docked one
    // after the other as separate groups, their sliders would differ.
    EXPECT_EQ(inputs->GetDefaultSlider(), outputs->GetDefaultSlider()) << "one group";
    EXPECT_EQ(inputs->GetCurrentAlignment(), kBarAlignBottom);
    EXPECT_GE(WindowRect(outputs).top, WindowRect(inputs).bottom) << "outputs still below inputs";

    Pane* alarms = nullptr;
    Pane* events = nullptr;
    CKTMultiMiniFrameWnd* target = FloatAlone(alarms, "Alarms", 840, CRect(80, 60, 230, 180));
    CKTMultiMiniFrameWnd* dragged = FloatAlone(events, "Events", 841, CRect(400, 60, 550, 180));
    ASSERT_NE(target, nullptr);
    ASSERT_NE(dragged, nullptr);
    // The variable is used again for the second part: it now holds the frame to be merged into
    // another, which is expected to go just as the first one did.
    window = dragged->GetSafeHwnd();
    const CRect aim = WindowRect(alarms);
    DragFrameTo(dragged, CPoint(aim.right - 4, aim.CenterPoint().y));
    Release();
    PumpUntilIdle();
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(MultiOf(events), target);
    EXPECT_GE(WindowRect(events).left, WindowRect(alarms).right) << "right of the pane it was dropped on";
}


// A double click on one pane's caption sends that pane alone back to its
// docked place; a double click on it there brings it back into its place
// in the frame, which held that place meanwhile.
TEST_F(MultiFrameTest, APaneGoesBackAndForthBetweenItsDockedPlaceAndTheFrame)
{
    Pane* inputs = nullptr;
    Pane* outputs = nullptr;
    CKTMultiMiniFrameWnd* multi = FloatTogether(inputs, outputs);
    ASSERT_NE(multi, nullptr);
    // Kept to compare with the place outputs gets when it returns. Its left edge must be the same,
    // as inputs goes on holding the frame's tree meanwhile.
    const CRect inFrame = WindowRect(outputs);
    marlevo::testkit::DoubleClickAt(CaptionPoint(outputs, outputs->GetCaptionHeight(), 2));
    PumpUntilIdle();
    EXPECT_TRUE(outputs->IsDocked());
    EXPECT_EQ(outputs->GetCurrentAlignment(), kBarAlignRight) << "its own docked place";
    ASSERT_EQ(MultiOf(inputs), multi) << "the other pane stays";
    EXPECT_EQ(multi->GetControlBarCount(), 1);
    EXPECT_EQ(multi->GetCaptionText(), "Inputs");

    // The desktop's clock is moved on between the two double clicks, so the next pair of clicks is
    // not taken together with the pair before it.
    marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);
    marlevo::testkit::DoubleClickAt(CaptionPoint(outputs, outputs->GetCaptionHeight(), 2));
    PumpUntilIdle();
    EXPECT_FALSE(outputs->IsDocked());
    EXPECT_EQ(MultiOf(outputs), multi) << "back in the frame it left";
    EXPECT_EQ(multi->GetControlBarCount(), 2);
    EXPECT_GE(WindowRect(outputs).top, WindowRect(inputs).bottom) << "below inputs again";
    EXPECT_EQ(WindowRect(outputs).left, inFrame.left);
    EXPECT_EQ(multi->GetCaptionText(), CString(AfxGetAppName() != nullptr ? AfxGetAppName() : ""));
}

TEST_F(MultiFrameTest, APaneOverTheCaptionOfAFrameShowingOnePaneDocksAsItsTab)
{
    Pane* alone = nullptr;
    CKTMultiMiniFrameWnd* multi = FloatAlone(alone, "Inputs", 800, CRect(300, 100, 500, 300));
    ASSERT_NE(multi, nullptr);
    Pane* dragged = MakePane("Outputs", 801, CSize(150, 150), kBarAlignLeft);
    CRect caption;
    multi->GetCaptionRect(caption);
    // The caption rectangle is relative to the window's corner, so adding that corner gives a
    // screen point: ten pixels in from the caption's left end and half way down it.
    const CPoint onCaption = WindowRect(multi).TopLeft() + CPoint(caption.left + 10, caption.CenterPoint().y);
    CKTBaseControlBar* target = nullptr;
    EXPECT_EQ(dragged->FindDockingSite(onCaption, target), 3) << "a tab of the frame's pane";
    EXPECT_EQ(target, alone);
    // The same point is asked for with the frame's own pane as the dragged one. Any answer but 3
    // will do, because a pane must not become a tab of itself.
    EXPECT_NE(alone->FindDockingSite(onCaption, target), 3) << "never onto its own frame";
}

}  // namespace
}  // namespace dockingtest

namespace dockingtest {
namespace {

TEST_F(MultiFrameTest, TheFocusGoesBackToThePaneThatHadItLastOrToTheFirstWhenThatOneClosed)
{
    Pane* inputs = nullptr;
    Pane* outputs = nullptr;
    CKTMultiMiniFrameWnd* multi = FloatTogether(inputs, outputs);
    ASSERT_NE(multi, nullptr);
    outputs->SetFocus();
    EXPECT_EQ(multi->GetLastActiveBar(), outputs);
    // Focus leaves the floating frame and is then given to the frame window itself, not to a pane.
    // The frame has to pass it on to outputs, which it remembered.
    frame->SetFocus();
    multi->SetFocus();
    EXPECT_EQ(::GetFocus(), outputs->GetSafeHwnd()) << "the pane focused last";
    // A second main frame is laid on top of the first, so that it becomes visible in the window
    // order whether focusing the floating frame also brings up the main frame it belongs to.
    TestFrame* other = MakeFrame(CRect(300, 200, 600, 400));
    other->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    outputs->SetFocus();
    frame->SetFocus();
    const HWND closed = outputs->GetSafeHwnd();
    // WM_CLOSE destroys the pane the frame remembers. The next focus must then fall to a pane that
    // still exists, and inputs is the one left.
    outputs->SendMessage(WM_CLOSE);
    PumpUntilIdle();
    ASSERT_FALSE(::IsWindow(closed)) << "a pane told to close is destroyed";
    frame->SetFocus();
    multi->SetFocus();
    EXPECT_EQ(::GetFocus(), inputs->GetSafeHwnd()) << "the remembered pane went: the first visible one";
    // A smaller index is nearer the top. The expected order from the top down is floating frame,
    // its main frame, then the other main frame that lay above it before.
    EXPECT_LT(ZIndexOf(frame->GetSafeHwnd()), ZIndexOf(other->GetSafeHwnd())) << "the frame it floats over came up";
    EXPECT_LT(ZIndexOf(multi->GetSafeHwnd()), ZIndexOf(frame->GetSafeHwnd())) << "and stays behind the group";
}

TEST_F(MultiFrameTest, ThePanesAndWhatTheyHoldFollowANewLookAndTheFramesRectangle)
{
    Pane* inputs = nullptr;
    Pane* outputs = nullptr;
    CKTMultiMiniFrameWnd* multi = FloatTogether(inputs, outputs);
    ASSERT_NE(multi, nullptr);
    LookSpy spy;
    // The spy is a child of outputs and so two levels below the floating frame. The message must
    // travel from the frame through the pane to get there.
    ASSERT_TRUE(spy.CreateEx(0, "Static", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 4, 4), outputs, 77));
    multi->SendMessage(VIVI_CHANGEVISUALMANAGER);
    EXPECT_EQ(spy.looks, 1) << "the frame passes a new look to its panes' windows";
    // The spy is a local object, so its window is destroyed here, while the object and its parent
    // pane both still exist.
    spy.DestroyWindow();

    // SWP_NOSIZE makes the two zeros irrelevant, so the frame moves and keeps its size. The panes
    // should then record this new rectangle, not the one they floated to at first.
    multi->SetWindowPos(nullptr, 150, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    multi->StoreRecentFloatingRect();
    const CRect rect = WindowRect(multi);
    for (Pane* pane : {inputs, outputs})
        EXPECT_EQ(CRect(pane->RecentDockInfo().m_rectRecentFloatingRect), rect) << "every pane keeps the frame's rectangle";
}

// A stored layout names panes the program no longer makes: the frame comes
// back with the panes it still has, filling it, or not at all; no frame is
// left empty and no tabbed pane without tabs.
TEST_F(MultiFrameTest, APaneTheProgramNoLongerHasLeavesTheLoadedFrame)
{
    constexpr const char* kProfile = "Software\\Korvadel\\Marlevo\\Test\\";
    // Scopes is not made again before the load, so in both tab cases that tab is gone. With
    // outputs destroyed too, the tabbed pane has no tab left and only inputs remains; with outputs
    // kept, the frame holds inputs and one further pane, hence 2.
    struct Case {
        const char* name;
        BOOL tabs;          // outputs and scopes were tabs of one tabbed pane below inputs
        BOOL keepInputs, keepOutputs;
        int frames;         // floating frames after the load
        int panes;          // panes of the frame inputs floats in
    } cases[] = {
        {"outputs gone", FALSE, TRUE, FALSE, 1, 1},
        {"inputs gone", FALSE, FALSE, TRUE, 1, 1},
        {"both gone", FALSE, FALSE, FALSE, 0, 0},
        {"every tab gone", TRUE, TRUE, FALSE, 1, 1},
        {"one tab left", TRUE, TRUE, TRUE, 1, 2},
    };
    for (const Case& c : cases) {
        CRegistryStore::Instance().Reset();
        Pane* inputs = nullptr;
        Pane* outputs = nullptr;
        NewFrame(inputs, outputs);
        // The docked pair gives up ids 800 and 801 to the pair FloatTogether makes next.
        inputs->DestroyWindow();
        outputs->DestroyWindow();
        CKTMultiMiniFrameWnd* multi = FloatTogether(inputs, outputs);
        ASSERT_NE(multi, nullptr) << c.name;
        if (c.tabs) {
            Pane* scopes = MakeMultiPane("Scopes", 803, CSize(200, 120), kBarAlignBottom);
            ASSERT_NE(scopes->DockAsTab(outputs, 0, TRUE, nullptr), nullptr) << c.name;
            PumpUntilIdle();
        }
        const CRect frameRect = WindowRect(multi);
        ASSERT_TRUE(frame->dockManager.SaveState(kProfile, 1)) << c.name;

        NewFrame(inputs, outputs);
        if (!c.keepInputs) inputs->DestroyWindow();
        if (!c.keepOutputs) outputs->DestroyWindow();
        PumpUntilIdle();
        // The pane used to find the frame after the load: inputs if it still exists, otherwise
        // outputs, and null when both are gone, in which case no frame is expected at all.
        Pane* kept = c.keepInputs ? inputs : (c.keepOutputs ? outputs : nullptr);
        ASSERT_TRUE(frame->dockManager.LoadState(kProfile, 1)) << c.name;
        frame->dockManager.SetDockState();
        PumpUntilIdle();

        EXPECT_EQ(static_cast<int>(frame->dockManager.MiniFrames().size()), c.frames) << c.name;
        for (CKTMiniFrameWnd* mini : frame->dockManager.MiniFrames()) {
            EXPECT_GT(mini->GetVisibleBarCount(), 0) << c.name << ": no empty frame";
            auto* group = dynamic_cast<CKTMultiMiniFrameWnd*>(mini);
            ASSERT_NE(group, nullptr) << c.name;
            // The container lists panes by their places in the frame, so a tabbed pane appears
            // once here and its tabs do not. An ordinary pane makes the cast null and passes.
            for (CKTDockingControlBar* pane : group->Container().Panes()) {
                auto* tabbed = dynamic_cast<CKTBaseTabbedBar*>(pane);
                EXPECT_TRUE(tabbed == nullptr || tabbed->GetTabCount() > 0) << c.name << ": no tabbed pane without tabs";
            }
        }
        if (kept == nullptr) continue;
        multi = MultiOf(kept);
        ASSERT_NE(multi, nullptr) << c.name << ": floating again";
        EXPECT_EQ(multi->GetControlBarCount(), c.panes) << c.name;
        // The saved rectangle holds even though a pane is missing; the frame does not shrink, and
        // the panes left take over the room.
        EXPECT_EQ(Describe(WindowRect(multi)), Describe(frameRect)) << c.name;
        if (c.panes != 1) continue;
        EXPECT_EQ(multi->GetCaptionText(), TextOf(kept)) << c.name << ": one pane left names the frame";
        CRect client;
        multi->GetClientRect(client);
        multi->ClientToScreen(client);
        EXPECT_EQ(Describe(WindowRect(kept)), Describe(client)) << c.name << ": the pane left fills the frame";
    }
}

// A multi-pane frame under the cursor tells where a dragged pane would dock
// in it, and the dock manager asks it before anything else; rolled up it
// offers nothing, and a frame of one bar never does.
TEST_F(MultiFrameTest, AFrameUnderTheCursorTellsWhereADraggedPaneWouldDockInIt)
{
    // The expected place is a strip inside the target along the chosen side. At the bottom it
    // shares the target's lower and left edges but starts below its top, so it covers part of the
    // pane and lies nowhere outside it.
    struct Case {
        DWORD side;
        CPoint (*at)(const CRect& target);
        bool (*beside)(const CRect& place, const CRect& target);
    } cases[] = {
        {kBarAlignBottom, [](const CRect& t) { return CPoint(t.CenterPoint().x, t.bottom - 3); },
         [](const CRect& r, const CRect& t) { return r.bottom == t.bottom && r.top > t.top && r.left == t.left; }},
        {kBarAlignRight, [](const CRect& t) { return CPoint(t.right - 3, t.CenterPoint().y); },
         [](const CRect& r, const CRect& t) { return r.right == t.right && r.left > t.left && r.top == t.top; }},
    };
    UINT id = 820;
    for (const Case& c : cases) {
        Pane* inputs = nullptr;
        Pane* outputs = nullptr;
        CKTMultiMiniFrameWnd* multi = FloatAlone(inputs, "Inputs", id++, CRect(150, 80, 450, 380));
        CKTMultiMiniFrameWnd* dragged = FloatAlone(outputs, "Outputs", id++, CRect(460, 100, 610, 220));
        ASSERT_NE(multi, nullptr);
        ASSERT_NE(dragged, nullptr);
        const CRect t = WindowRect(inputs);
        const CPoint point = c.at(t);
        CRect place;
        // Starts as TRUE, so the FALSE found after the call was written by the call itself.
        BOOL asTab = TRUE;
        CKTDockingControlBar* target = nullptr;
        multi->CalcExpectedDockedRect(dragged, point, place, asTab, target);
        EXPECT_EQ(target, inputs) << c.side;
        EXPECT_FALSE(asTab) << c.side;
        EXPECT_TRUE(c.beside(place, t)) << c.side << " place " << Describe(place) << " target " << Describe(t);

        CRect asked;
        CKTDockingControlBar* askedTarget = nullptr;
        frame->dockManager.CalcExpectedDockedRect(dragged, point, asked, asTab, askedTarget);
        EXPECT_EQ(Describe(asked), Describe(place)) << c.side << ": the frame under the point answers";
        EXPECT_EQ(askedTarget, inputs) << c.side;
        // Now the frame under the point is also the one being dragged. The target variable still
        // holds inputs from the previous call, so the check also shows that the old answer is not
        // left standing.
        frame->dockManager.CalcExpectedDockedRect(multi, point, asked, asTab, askedTarget);
        EXPECT_NE(askedTarget, inputs) << c.side << ": a frame is no target for itself";

        multi->DestroyWindow();
        dragged->DestroyWindow();
        PumpUntilIdle();
    }

    // Rolled up, the frame offers no place.
    Pane* inputs = MakeMultiPane("Inputs", id++, CSize(300, 300), kBarAlignLeft);
    // The style is set before floating, so the frame can roll up when the cursor leaves it. It is
    // asked twice for the same point, and only its rolled-up state differs between the two.
    inputs->SetBarStyle(inputs->GetBarStyle() | kBarAutoRollUp);
    ASSERT_TRUE(inputs->FloatBar(CRect(150, 80, 450, 380), kDockShow, TRUE));
    Pane* outputs = nullptr;
    CKTMultiMiniFrameWnd* dragged = FloatAlone(outputs, "Outputs", id++, CRect(460, 100, 610, 220));
    CKTMultiMiniFrameWnd* multi = MultiOf(inputs);
    ASSERT_NE(multi, nullptr);
    const CRect t = WindowRect(inputs);
    CRect place;
    BOOL asTab = FALSE;
    CKTDockingControlBar* target = nullptr;
    multi->CalcExpectedDockedRect(dragged, CPoint(t.CenterPoint().x, t.bottom - 3), place, asTab, target);
    // Without this the later empty answer would prove little: it shows that the point is a valid
    // one as long as the frame is open.
    ASSERT_FALSE(place.IsRectEmpty()) << "unrolled it offers the place";
    marlevo::user::InjectMouseMove({50, 450});
    Wait(260);
    ASSERT_TRUE(multi->IsRolledUp());
    multi->CalcExpectedDockedRect(dragged, CPoint(t.CenterPoint().x, t.bottom - 3), place, asTab, target);
    EXPECT_TRUE(place.IsRectEmpty());
    EXPECT_EQ(target, nullptr);

    // A frame of one bar: nothing, even over its bar.
    Pane* log = MakePane("Log", id++, CSize(200, 150), kBarAlignBottom);
    ASSERT_TRUE(log->FloatBar(CRect(100, 300, 300, 450), kDockShow, TRUE));
    CKTMiniFrameWnd* single = log->GetParentMiniFrame();
    ASSERT_NE(single, nullptr);
    // Makes sure that this pane got the one-bar kind of frame, as the calls below are meant for
    // that class and not for the multi-pane one.
    ASSERT_EQ(dynamic_cast<CKTMultiMiniFrameWnd*>(single), nullptr);
    single->CalcExpectedDockedRect(dragged, WindowRect(log).CenterPoint(), place, asTab, target);
    EXPECT_TRUE(place.IsRectEmpty());
    EXPECT_FALSE(asTab);
    EXPECT_EQ(target, nullptr);
}

// Panes the frame could not find again leave its tree: a pane without an
// id, a tabbed pane without tabs; the held bar moves to the first pane left.
TEST_F(MultiFrameTest, PanesThatCannotBeFoundAgainLeaveTheFrame)
{
    Pane* inputs = nullptr;
    Pane* outputs = nullptr;
    CKTMultiMiniFrameWnd* multi = FloatTogether(inputs, outputs);
    ASSERT_NE(multi, nullptr);
    multi->RemoveNonValidBars();
    EXPECT_EQ(multi->GetControlBarCount(), 2) << "panes with ids stay";
    // A control id of -1 counts as having none, and a saved layout could not find such a pane
    // again. Inputs was also the held bar, so taking it out makes the frame choose another.
    inputs->SetDlgCtrlID(-1);
    multi->RemoveNonValidBars();
    EXPECT_FALSE(multi->Container().IsListed(inputs));
    EXPECT_TRUE(multi->Container().IsListed(outputs));
    EXPECT_EQ(multi->GetControlBar(), outputs) << "the held bar is the first pane left";
    // FindContainer needs this to report on which side it found the pane. Only the null result
    // matters here.
    BOOL left = FALSE;
    EXPECT_EQ(multi->Container().FindContainer(inputs, left), nullptr) << "no slot keeps it";
    // Inputs gets its id back; it has left the frame's tree but still exists as a pane.
    inputs->SetDlgCtrlID(800);

    // A frame of one bar forgets a bar without an id.
    Pane* log = MakePane("Log", 830, CSize(200, 150), kBarAlignBottom);
    ASSERT_TRUE(log->FloatBar(CRect(100, 300, 300, 450), kDockShow, TRUE));
    CKTMiniFrameWnd* single = log->GetParentMiniFrame();
    ASSERT_NE(single, nullptr);
    single->RemoveNonValidBars();
    EXPECT_EQ(single->GetControlBar(), log);
    log->SetDlgCtrlID(-1);
    single->RemoveNonValidBars();
    EXPECT_EQ(single->GetControlBar(), nullptr);
    log->SetDlgCtrlID(830);
}

// A drop goes to a pane of the frame only within the docking sensitivity
// of one of its edges: a pane or a frame released over the middle of a
// pane stays where it was.
TEST_F(MultiFrameTest, OnlyAnEdgeOfAPaneOfTheFrameTakesADrop)
{
    Pane* inputs = nullptr;
    Pane* outputs = nullptr;
    Pane* scopes = nullptr;
    // Three frames side by side without overlap, so the cursor positions below lie over inputs
    // alone, and a refused pane or frame can be seen to have stayed in its own.
    CKTMultiMiniFrameWnd* multi = FloatAlone(inputs, "Inputs", 840, CRect(150, 80, 450, 380));
    CKTMultiMiniFrameWnd* other = FloatAlone(outputs, "Outputs", 841, CRect(460, 100, 610, 220));
    CKTMultiMiniFrameWnd* third = FloatAlone(scopes, "Scopes", 842, CRect(460, 240, 610, 360));
    ASSERT_NE(multi, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(third, nullptr);
    const CRect t = WindowRect(inputs);
    // The middle of inputs is far from all four edges, so neither a single pane nor a whole frame
    // may dock. Both calls report the refusal with 1.
    marlevo::user::InjectMouseMove(t.CenterPoint());
    PumpUntilIdle();
    EXPECT_EQ(multi->DockBar(outputs), 1);
    EXPECT_EQ(MultiOf(outputs), other) << "the pane stays in its frame";
    EXPECT_EQ(multi->DockFrame(third, kDockStandard), 1);
    EXPECT_EQ(MultiOf(scopes), third) << "the frame stays whole";
    EXPECT_EQ(multi->GetControlBarCount(), 1);

    // The same call with the same pane now succeeds; only the cursor has moved, to three pixels
    // inside the right edge.
    marlevo::user::InjectMouseMove(CPoint(t.right - 3, t.CenterPoint().y));
    PumpUntilIdle();
    EXPECT_EQ(multi->DockBar(outputs), 0);
    EXPECT_EQ(MultiOf(outputs), multi);
    EXPECT_GE(WindowRect(outputs).left, WindowRect(inputs).right) << "beside it at the right";
    // Outputs has taken room at the right, so inputs is measured again; the bottom centre worked
    // out from the old rectangle might no longer lie over it.
    const CRect lower = WindowRect(inputs);
    marlevo::user::InjectMouseMove(CPoint(lower.CenterPoint().x, lower.bottom - 3));
    PumpUntilIdle();
    EXPECT_EQ(multi->DockFrame(third, kDockStandard), 0);
    PumpUntilIdle();
    EXPECT_EQ(MultiOf(scopes), multi);
    EXPECT_GE(WindowRect(scopes).top, WindowRect(inputs).bottom) << "below it";
}

// The last pane taken out of the frame, even with "destroy if empty", leaves
// the frame standing until its empty check comes.
TEST_F(MultiFrameTest, TheFrameEmptiedByARemovalGoesAtItsCheckNotAtOnce)
{
    for (BOOL destroyIfEmpty : {FALSE, TRUE}) {
        Pane* inputs = nullptr;
        CKTMultiMiniFrameWnd* multi = FloatAlone(inputs, "Inputs", 850, CRect(150, 80, 450, 380));
        ASSERT_NE(multi, nullptr);
        const HWND window = multi->GetSafeHwnd();
        // The removal empties the frame but leaves its window standing, with either value of the
        // second argument. Code that still uses the frame right after the call depends on this.
        multi->RemoveControlBar(inputs, destroyIfEmpty);
        EXPECT_TRUE(::IsWindow(window)) << destroyIfEmpty;
        EXPECT_EQ(multi->GetControlBarCount(), 0) << destroyIfEmpty;
        // The pane gets the main frame as its parent before the pump, because destroying a window
        // also destroys its children and the empty check is about to destroy this frame.
        inputs->SetParent(frame);
        PumpUntilIdle();
        EXPECT_FALSE(::IsWindow(window)) << destroyIfEmpty;
        // Frees id 850, which the second round gives to its own pane.
        inputs->DestroyWindow();
        PumpUntilIdle();
    }
}

// A frame loaded with one pane takes that pane's title and icons.
TEST_F(MultiFrameTest, AFrameLoadedWithOnePaneTakesItsTitleAndIcons)
{
    // The pane only hands out icons that are set from outside and does not destroy them; the test
    // made them and disposes of them at its end.
    class IconsPane : public Pane {
    public:
        HICON small = nullptr;
        HICON big = nullptr;
        HICON GetBarIcon(BOOL wantBig) override { return wantBig ? big : small; }
    };
    const HICON small = MakeIcon(16, RGB(200, 40, 40));
    const HICON big = MakeIcon(32, RGB(40, 40, 200));
    // Called once for each main frame, because NewFrame destroys the first pane. Both panes have
    // id 860, which ties the saved layout to the second one, and the same two icon handles.
    auto makeScopes = [&]() {
        auto* pane = new IconsPane;
        pane->small = small;
        pane->big = big;
        EXPECT_TRUE(pane->CreatePaneSized("Scopes", frame, CSize(200, 150), TRUE, 860,
                                          WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | kBarAlignLeft |
                                              kBarFloatMulti,
                                          0x20, 0x0F));
        pane->EnableDocking(0xF000);
        EXPECT_TRUE(pane->DockAtFrameSide(kBarAlignLeft));
        return pane;
    };
    IconsPane* scopes = makeScopes();
    ASSERT_TRUE(scopes->FloatBar(CRect(200, 100, 400, 250), kDockShow, TRUE));
    ASSERT_NE(MultiOf(scopes), nullptr);
    const std::vector<BYTE> bytes = SaveLayout(frame->dockManager);

    Pane* inputs = nullptr;
    Pane* outputs = nullptr;
    NewFrame(inputs, outputs);
    scopes = makeScopes();
    ASSERT_TRUE(LoadLayout(frame->dockManager, bytes, bytes.size()));
    frame->dockManager.SetDockState();
    PumpUntilIdle();
    CKTMultiMiniFrameWnd* multi = MultiOf(scopes);
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(TextOf(multi), CString("Scopes"));
    // The icons are asked of the frame window and compared by handle, so the frame must use the
    // pane's own icons, the small and the large one each in its place.
    EXPECT_EQ(reinterpret_cast<HICON>(multi->SendMessage(WM_GETICON, ICON_SMALL)), small);
    EXPECT_EQ(reinterpret_cast<HICON>(multi->SendMessage(WM_GETICON, ICON_BIG)), big);
    // The frame still refers to the two icons, so it goes before they are destroyed.
    multi->DestroyWindow();  // the pane with it
    PumpUntilIdle();
    ::DestroyIcon(small);
    ::DestroyIcon(big);
}

// The visible panes docked as a group, the frame keeping the hidden ones
// goes back to where it was before the drag.
TEST_F(MultiFrameTest, TheFrameKeepingHiddenPanesGoesBackToWhereItWasBeforeTheDrag)
{
    Pane* inputs = nullptr;
    Pane* outputs = nullptr;
    CKTMultiMiniFrameWnd* multi = FloatTogether(inputs, outputs);
    ASSERT_NE(multi, nullptr);
    // Hidden, outputs is no part of the visible group. It keeps the frame alive when inputs docks,
    // so the frame has to settle somewhere and is not destroyed.
    multi->OnShowBar(outputs, FALSE);
    ASSERT_EQ(multi->GetVisibleBarCount(), 1);
    const CRect before = WindowRect(multi);
    multi->StoreRecentFloatingRect();  // as a drag starts
    // Stands in for the drag: the frame now lies 90 right and 40 down from the stored rectangle.
    // Ending at the stored one shows that the recorded position counts and not the latest.
    multi->SetWindowPos(nullptr, before.left + 90, before.top + 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(multi->DockGroupAtSide(kBarAlignLeft));
    PumpUntilIdle();
    EXPECT_EQ(MultiOf(inputs), nullptr) << "the visible pane docked";
    ASSERT_EQ(MultiOf(outputs), multi) << "the hidden one stays in the frame";
    EXPECT_EQ(Describe(WindowRect(multi)), Describe(before));
    // The one pane still in the frame is hidden, so the frame has nothing to show and stays hidden
    // too.
    EXPECT_FALSE(multi->IsWindowVisible());
}

// In outline mode the frame's only pane, hidden, docks beside a docked pane
// shown; in immediate mode it stays hidden in its frame.
TEST_F(MultiFrameTest, AHiddenOnlyPaneDocksShownAtTheEndOfAnOutlineDrag)
{
    struct Case {
        DWORD mode;
        bool docked;
    } cases[] = {{kDockModeStandard, true}, {kDockModeImmediate, false}};
    UINT id = 870;
    for (const Case& c : cases) {
        CKTDockManager::SetDockingMode(c.mode);
        Pane* docked = MakeMultiPane("Docked", id++, CSize(200, 300), kBarAlignLeft);
        Pane* inputs = nullptr;
        CKTMultiMiniFrameWnd* multi = FloatAlone(inputs, "Inputs", id++, CRect(300, 100, 500, 300));
        ASSERT_NE(multi, nullptr);
        // The frame's only pane is hidden before the dock, which leaves no visible pane to carry
        // over. The two modes differ in what happens then.
        multi->OnShowBar(inputs, FALSE);
        PumpUntilIdle();
        ASSERT_FALSE(inputs->IsWindowVisible());
        const CRect t = WindowRect(docked);
        // As with the other drops, the cursor near the bottom edge of the docked pane names the
        // side.
        marlevo::user::InjectMouseMove(CPoint(t.CenterPoint().x, t.bottom - 3));
        PumpUntilIdle();
        // Zero again means docked. In the standard mode the hidden pane leaves the frame and
        // becomes visible; in immediate mode the call refuses, and the pane stays where it is,
        // still hidden.
        const int result = multi->DockToTarget(kPendingDock, docked, kDockStandard);
        PumpUntilIdle();
        EXPECT_EQ(result == 0, c.docked) << c.mode;
        EXPECT_EQ(MultiOf(inputs) == nullptr, c.docked) << c.mode;
        EXPECT_EQ(static_cast<bool>(inputs->IsWindowVisible()), c.docked) << c.mode;
        // Sharing the docked pane's slider shows that the two now form one group, not two groups
        // at the same side.
        if (c.docked) EXPECT_EQ(inputs->GetDefaultSlider(), docked->GetDefaultSlider()) << "in its group";
        inputs->DestroyWindow();
        docked->DestroyWindow();
        PumpUntilIdle();
    }
}

}  // namespace
}  // namespace dockingtest
