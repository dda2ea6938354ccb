// Rebar band state of the toolkit's rebars in a toolkit frame: the band
// records with their children's ids and the locked flag, the bands put
// back in their stored order and widths, a rebar without a key that does
// not stop the others, and stored records that never hand the control a
// window, a text or a bitmap from the registry.
#include <afx.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "WorkspaceFixture.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/controls/ReBar.h"
#include "toolkit/core/KTRegistry.h"
#include "toolkit/docking/KTReBar.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/toolbars/KTToolBar.h"

using namespace workspacetest;

namespace {

// In decimal this is 59419, the number at the end of the key name "RUDRebar-59419" that the tests
// open and overwrite.
constexpr UINT kFirstRebar = 0xE81B;
constexpr UINT kSecondRebar = 0xE81C;

// A rebar that counts the band moves it is asked for.
class CountingReBar : public CKTReBar {
public:
    // Counts the moves a test asks for itself as well, so the tests set it to zero just before
    // LoadState.
    int moves = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Counted before the base class handles the message, so a move the control refuses would
        // count too.
        if (message == RB_MOVEBAND) ++moves;
        return CKTReBar::WindowProc(message, wParam, lParam);
    }
};

// The id is the control id of the band's toolbar, by which tests recognise a band after moves. The
// style takes RBBS_ flags and cx is the band's width.
struct BandSpec {
    UINT id, style, cx;
};

// A toolkit frame with its rebars; each band holds a toolbar of the frame.
class RebarStateTest : public WorkspaceTest {
protected:
    void SetUp() override
    {
        WorkspaceTest::SetUp();
        frame = new CKTFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 300)));
        frames.push_back(frame);
    }
    // Windows go first, the toolbars before the rebars that hold them. The C++ objects are deleted
    // only after the base teardown, so whatever the frame still does with its bars until then
    // finds them alive.
    void TearDown() override
    {
        for (CKTToolBar* bar : bars) bar->DestroyWindow();
        for (CountingReBar* rebar : rebars) rebar->DestroyWindow();
        WorkspaceTest::TearDown();
        for (CKTToolBar* bar : bars) delete bar;
        for (CountingReBar* rebar : rebars) delete rebar;
    }

    // Builds one toolbar per entry and adds the bands in list order, so entry 0 becomes band 0.
    // The objects go into the fixture's lists, which TearDown destroys and deletes.
    CountingReBar* MakeRebar(UINT id, std::initializer_list<BandSpec> bands)
    {
        auto* rebar = new CountingReBar;
        rebars.push_back(rebar);
        EXPECT_TRUE(rebar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, id));
        for (const BandSpec& spec : bands) {
            auto* bar = new CKTToolBar;
            bars.push_back(bar);
            EXPECT_TRUE(bar->CreateToolBar(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, spec.id));
            bar->MoveWindow(0, 0, 50, 22);
            EXPECT_TRUE(rebar->AddBar(bar, nullptr, spec.style));
            REBARBANDINFOA band{};
            band.cbSize = sizeof band;
            // The control reads only the fields named in the mask, so the style and the child that
            // AddBar set stay as they are.
            band.fMask = RBBIM_SIZE | RBBIM_CHILDSIZE;
            band.cx = spec.cx;
            band.cxMinChild = 10;
            band.cyMinChild = 22;
            // The band just added is the last one, hence the count minus one.
            rebar->SendMessage(RB_SETBANDINFOA, static_cast<WPARAM>(rebar->GetBandCount() - 1),
                               reinterpret_cast<LPARAM>(&band));
        }
        return rebar;
    }

    // Asks the control for its present values. Only the style, the child, the child sizes and the
    // width are requested, so callers should not read other fields of the result.
    static REBARBANDINFOA Band(const CKTReBar& rebar, int index)
    {
        REBARBANDINFOA band;
        EXPECT_TRUE(rebar.GetBandInfo(index, band, RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE));
        return band;
    }
    static void SetWidth(CKTReBar& rebar, int index, UINT cx)
    {
        REBARBANDINFOA band{};
        band.cbSize = sizeof band;
        // Only the width is named, so the minimum sizes and the order stay untouched.
        band.fMask = RBBIM_SIZE;
        band.cx = cx;
        rebar.SendMessage(RB_SETBANDINFOA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&band));
    }
    // Indexes change when bands move, while the toolbar's control id does not. That is why the
    // order is checked by id.
    static UINT ChildId(const CKTReBar& rebar, int index)
    {
        return static_cast<UINT>(::GetDlgCtrlID(rebar.GetBandChild(index)));
    }
    // SaveState and LoadState take the frame's implementation object and not the frame itself.
    CKTFrameImpl* Impl() { return &frame->Impl(); }

    CKTFrameWnd* frame = nullptr;
    std::vector<CountingReBar*> rebars;
    std::vector<CKTToolBar*> bars;
};

TEST_F(RebarStateTest, BandsAreStoredAsRecordsWithTheirChildIds)
{
    CountingReBar* rebar = MakeRebar(kFirstRebar, {{11, RBBS_FIXEDSIZE, 150}, {12, RBBS_HIDDEN, 90}});
    rebar->LockBars(TRUE);
    // Taken just before the save, so it is the value the stored record is compared with further
    // down.
    const UINT reported = Band(*rebar, 0).cxMinChild;  // the control leaves a fixed band's edge out
    CKTWorkspace workspace;
    ASSERT_TRUE(workspace.SaveState("Settings", Impl()));
    CKTRegistry registry(FALSE, TRUE);
    ASSERT_TRUE(registry.Open("SOFTWARE\\Korvadel\\Marlevo\\Settings\\RUDRebar-59419"));
    BYTE* records = nullptr;
    UINT size = 0;
    ASSERT_TRUE(registry.Read("RBI", records, size));
    // One record is 128 bytes, the size of REBARBANDINFOA with 64-bit pointers, so two bands give
    // 256 bytes.
    ASSERT_EQ(size, 2 * 128u);
    REBARBANDINFOA first;
    // Copied out of the byte buffer, which gives a properly typed and aligned record to read from.
    std::memcpy(&first, records, sizeof first);
    EXPECT_EQ(first.cbSize, 128u);
    // RBBIM_CHILD is 0x10, so the expected mask is 0xB61. A window handle means nothing in a later
    // run, so the record neither names nor carries one.
    EXPECT_EQ(first.fMask, 0xB71u & ~RBBIM_CHILD);
    EXPECT_EQ(first.hwndChild, nullptr);
    EXPECT_EQ(first.cxMinChild, reported + 4) << "a fixed-size band gets back the edge the control leaves out";
    EXPECT_EQ(first.cx, 150u);
    // Read allocates the buffer, and the caller frees it with delete[].
    delete[] records;
    BYTE* ids = nullptr;
    ASSERT_TRUE(registry.Read("IDs", ids, size));
    // The ids are 32-bit little-endian numbers in band order: 11 is stored as 11, 0, 0, 0. They
    // stand in for the child handles that the records leave out.
    EXPECT_EQ(std::vector<BYTE>(ids, ids + size), (std::vector<BYTE>{11, 0, 0, 0, 12, 0, 0, 0}));
    delete[] ids;
    // Starts at 0, so the 1 can only come from the registry.
    int locked = 0;
    EXPECT_TRUE(registry.Read("Locked", locked));
    EXPECT_EQ(locked, 1);
}

TEST_F(RebarStateTest, LoadingPutsTheBandsBackInTheirOrder)
{
    CountingReBar* rebar = MakeRebar(kFirstRebar, {{21, RBBS_FIXEDSIZE, 150}, {22, RBBS_HIDDEN, 90}, {23, 0, 60}});
    rebar->LockBars(TRUE);
    CKTWorkspace workspace;
    ASSERT_TRUE(workspace.SaveState("Settings", Impl()));
    // The user drags the last band to the front, resizes everything and unlocks.
    ASSERT_TRUE(rebar->SendMessage(RB_MOVEBAND, 2, 0));
    // All three widths become 5, which differs from each stored width, so the old values can only
    // come back through LoadState.
    for (int i = 0; i < 3; ++i) SetWidth(*rebar, i, 5);
    rebar->LockBars(FALSE);
    // The drag above went through the same window procedure and was counted, so the count starts
    // again here.
    rebar->moves = 0;
    // All the flags are cleared first. A flag that is TRUE after loading was therefore set by the
    // load.
    for (CKTToolBar* bar : bars) bar->SetRecentVisibleState(FALSE);

    workspace.LoadState("Settings", Impl());
    const UINT widths[] = {150, 90, 60};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ChildId(*rebar, i), 21u + static_cast<UINT>(i)) << i;
        EXPECT_EQ(Band(*rebar, i).cx, widths[i]) << i;
    }
    // The drag left the order 23, 21, 22. Moving 21 to index 0 gives 21, 23, 22, moving 22 to
    // index 1 gives 21, 22, 23, and the last band already stands right.
    EXPECT_EQ(rebar->moves, 2) << "21 to the front, then 22 behind it";
    EXPECT_TRUE(rebar->IsLocked());
    EXPECT_TRUE(bars[0]->GetRecentVisibleState());
    EXPECT_FALSE(bars[1]->GetRecentVisibleState()) << "the hidden band's bar stays hidden";
    EXPECT_TRUE(bars[2]->GetRecentVisibleState());
}

TEST_F(RebarStateTest, ADifferentBandCountKeepsTheCurrentLayout)
{
    CountingReBar* rebar = MakeRebar(kFirstRebar, {{11, 0, 150}, {12, 0, 90}});
    rebar->LockBars(TRUE);
    CKTWorkspace workspace;
    ASSERT_TRUE(workspace.SaveState("Settings", Impl()));
    // The registry now describes two bands while the rebar has three, so the stored records can no
    // longer be matched with the bands.
    auto* extra = new CKTToolBar;
    bars.push_back(extra);
    ASSERT_TRUE(extra->CreateToolBar(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 13));
    ASSERT_TRUE(rebar->AddBar(extra));
    // Width 1 differs from the stored 150, so a record applied in spite of the count would show.
    SetWidth(*rebar, 0, 1);
    rebar->LockBars(FALSE);
    rebar->moves = 0;
    workspace.LoadState("Settings", Impl());
    EXPECT_EQ(Band(*rebar, 0).cx, 1u);
    EXPECT_EQ(rebar->moves, 0);
    EXPECT_FALSE(rebar->IsLocked()) << "Locked is not read";
}

TEST_F(RebarStateTest, RepeatedSavesKeepEveryBandsMinimumWidth)
{
    CountingReBar* rebar = MakeRebar(kFirstRebar, {{21, RBBS_FIXEDSIZE, 150}, {22, RBBS_HIDDEN, 90}, {23, 0, 60}});
    CKTWorkspace workspace;
    ASSERT_TRUE(workspace.SaveState("Settings", Impl()));
    // One round trip comes before the measurement, so the values compared are those that a load
    // produces.
    workspace.LoadState("Settings", Impl());
    const UINT before[] = {Band(*rebar, 0).cxMinChild, Band(*rebar, 1).cxMinChild, Band(*rebar, 2).cxMinChild};
    // Saving adds 4 to a fixed-size band's minimum width. If loading did not balance that, the
    // error would grow with each round, to 12 after three.
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(workspace.SaveState("Settings", Impl()));
        workspace.LoadState("Settings", Impl());
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Band(*rebar, i).cxMinChild, before[i]) << "band " << i;
}

// Two rebars: the one the walk reaches first has no key of its own; the
// other still gets its bands and its locked flag back.
TEST_F(RebarStateTest, ARebarWithoutAKeyDoesNotStopTheNextOne)
{
    MakeRebar(kFirstRebar, {{31, 0, 100}, {32, 0, 80}});
    MakeRebar(kSecondRebar, {{41, 0, 120}, {42, 0, 70}});
    // Both rebars are saved as locked and unlocked later, so the flag tells afterwards which of
    // them was loaded.
    for (CountingReBar* rebar : rebars) rebar->LockBars(TRUE);
    CKTWorkspace workspace;
    ASSERT_TRUE(workspace.SaveState("Settings", Impl()));

    // The rebar met first among the frame's children loses its key.
    CountingReBar* first = nullptr;
    // The walk goes through the frame's children in window order. The test looks up which rebar
    // comes first and does not assume that it is the one created first.
    for (HWND child = ::GetWindow(frame->GetSafeHwnd(), GW_CHILD); child != nullptr && first == nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        for (CountingReBar* rebar : rebars)
            if (rebar->GetSafeHwnd() == child) first = rebar;
    }
    ASSERT_NE(first, nullptr);
    CountingReBar* second = first == rebars[0] ? rebars[1] : rebars[0];
    CString key;
    // The id is written in decimal, as in the stored key name.
    key.Format("SOFTWARE\\Korvadel\\Marlevo\\Settings\\RUDRebar-%d", first->GetDlgCtrlID());
    ASSERT_TRUE(CKTRegistry(FALSE, FALSE).DeleteKeyTree(key, FALSE));

    // Both rebars get the same changes: the bands swapped, the widths set to 5 and the lock taken
    // off. The one without a key must keep all of this, and the other must lose it.
    for (CountingReBar* rebar : rebars) {
        ASSERT_TRUE(rebar->SendMessage(RB_MOVEBAND, 1, 0));
        SetWidth(*rebar, 0, 5);
        SetWidth(*rebar, 1, 5);
        rebar->LockBars(FALSE);
    }
    workspace.LoadState("Settings", Impl());

    // Toolbar ids start at 31 in the first rebar and at 41 in the second. Either one can be the
    // rebar without a key, so the expected ids are worked out from the rebar's own id.
    const UINT firstBase = first->GetDlgCtrlID() == static_cast<int>(kFirstRebar) ? 31u : 41u;
    EXPECT_EQ(ChildId(*first, 0), firstBase + 1) << "the user's order stays";
    EXPECT_EQ(Band(*first, 0).cx, 5u);
    EXPECT_FALSE(first->IsLocked());
    const UINT base = second->GetDlgCtrlID() == static_cast<int>(kFirstRebar) ? 31u : 41u;
    EXPECT_EQ(ChildId(*second, 0), base);
    EXPECT_EQ(ChildId(*second, 1), base + 1);
    // The expected widths are those given to MakeRebar: 100 and 80 for the bands from 31 on, 120
    // and 70 for those from 41 on.
    EXPECT_EQ(Band(*second, 0).cx, base == 31u ? 100u : 120u);
    EXPECT_EQ(Band(*second, 1).cx, base == 31u ? 80u : 70u);
    EXPECT_TRUE(second->IsLocked());
}

// Stored records with the child, text and background fields set (and a
// live foreign window's handle as the child): the bands keep their own
// children, nothing is re-parented, and the widths still come back.
TEST_F(RebarStateTest, AStoredRecordNeverHandsTheControlAWindowOrAPointer)
{
    // Each mask bit is tried alone and then all together, so a failure names the field that got
    // through.
    const struct {
        const char* what;
        UINT mask;
    } cases[] = {
        {"child", RBBIM_CHILD},
        {"text", RBBIM_TEXT},
        {"background", RBBIM_BACKGROUND},
        {"all three", RBBIM_CHILD | RBBIM_TEXT | RBBIM_BACKGROUND},
    };
    CountingReBar* rebar = MakeRebar(kFirstRebar, {{51, 0, 100}, {52, 0, 80}});
    CWnd foreign;
    // A popup window outside the frame. If the rebar took its handle as a band child, its parent
    // would change, which is compared after each load.
    ASSERT_TRUE(foreign.CreateEx(0, AfxRegisterWndClass(0), "foreign", WS_POPUP, CRect(0, 0, 30, 30), nullptr, 0));
    const HWND parentBefore = ::GetParent(foreign.GetSafeHwnd());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CKTWorkspace workspace;
        // A normal save comes first in each case, so the ids and the locked flag in the key are
        // valid and only the band records are replaced.
        ASSERT_TRUE(workspace.SaveState("Settings", Impl()));
        std::vector<BYTE> records(2 * sizeof(REBARBANDINFOA));
        for (int i = 0; i < 2; ++i) {
            REBARBANDINFOA band{};
            band.cbSize = sizeof band;
            // All the dangerous fields are filled in each case, and the mask alone decides which
            // of them the record claims to hold.
            band.fMask = RBBIM_SIZE | c.mask;
            // The widths 200 and 201 differ from the 100 and 80 the bands start with and from each
            // other, so a record applied to the wrong band shows.
            band.cx = 200 + static_cast<UINT>(i);
            band.hwndChild = foreign.GetSafeHwnd();
            // An invented address, as is the bitmap handle below. Neither refers to anything real,
            // so the control must never be given them.
            band.lpText = reinterpret_cast<LPSTR>(static_cast<uintptr_t>(0x1234));
            band.cch = 40;
            band.hbmBack = reinterpret_cast<HBITMAP>(static_cast<uintptr_t>(0x5678));
            std::memcpy(records.data() + i * sizeof band, &band, sizeof band);
        }
        StoreRaw("Settings", "RUDRebar-59419", "RBI", REG_BINARY, records);

        workspace.LoadState("Settings", Impl());
        EXPECT_EQ(ChildId(*rebar, 0), 51u);
        EXPECT_EQ(ChildId(*rebar, 1), 52u);
        EXPECT_EQ(Band(*rebar, 0).cx, 200u);
        EXPECT_EQ(Band(*rebar, 1).cx, 201u);
        EXPECT_EQ(::GetParent(foreign.GetSafeHwnd()), parentBefore) << "the foreign window stays where it is";
    }
    // The window is destroyed while its CWnd, a local object, still exists.
    foreign.DestroyWindow();
}

}  // namespace
