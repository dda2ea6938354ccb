// Rebar band state against a stand-in window that answers the rebar's band
// messages and counts the moves.
#include <afx.h>

#include <cstring>
#include <vector>

#include "WorkspaceFixture.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "toolkit/core/KTRegistry.h"
#include "platform/controls/ReBar.h"

using namespace workspacetest;

namespace {

constexpr UINT kRebarId = 0xE81B;

class StandInRebar : public CWnd {
public:
    std::vector<REBARBANDINFOA> bands;
    int moves = 0;

    void AddBand(HWND child, UINT style, UINT cx, UINT minWidth)
    {
        REBARBANDINFOA band{};
        band.fStyle = style;
        band.hwndChild = child;
        band.cx = cx;
        band.cxMinChild = minWidth;
        band.cyMinChild = 22;
        bands.push_back(band);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const auto index = static_cast<size_t>(wParam);
        auto* info = reinterpret_cast<REBARBANDINFOA*>(lParam);
        switch (message) {
        case RB_GETBANDCOUNT:
            return static_cast<LRESULT>(bands.size());
        case RB_GETBANDINFOA: {
            if (index >= bands.size()) return FALSE;
            const UINT size = info->cbSize, mask = info->fMask;
            *info = bands[index];
            info->cbSize = size;
            info->fMask = mask;
            return TRUE;
        }
        case RB_SETBANDINFOA: {
            if (index >= bands.size()) return FALSE;
            const HWND child = bands[index].hwndChild;
            bands[index] = *info;
            if (!(info->fMask & RBBIM_CHILD)) bands[index].hwndChild = child;
            return TRUE;
        }
        case RB_MOVEBAND: {
            const auto to = static_cast<size_t>(lParam);
            if (index >= bands.size() || to >= bands.size()) return FALSE;
            const REBARBANDINFOA band = bands[index];
            bands.erase(bands.begin() + static_cast<std::ptrdiff_t>(index));
            bands.insert(bands.begin() + static_cast<std::ptrdiff_t>(to), band);
            ++moves;
            return TRUE;
        }
        default:
            return CWnd::WindowProc(message, wParam, lParam);
        }
    }
};

StandInRebar* g_rebar = nullptr;
std::vector<HWND> g_shown;
int g_lockedSet = -1;

// A frame with the recording hooks; `isRebar` names its rebars, and the
// bars shown for their bands are listed in g_shown.
class RebarFrameTest : public WorkspaceTest {
protected:
    void SetUpFrame(BOOL (*isRebar)(HWND))
    {
        frame = MakeFrame(CRect(0, 0, 400, 300));
        InstallRecordingHooks(frame);
        KTWorkspaceHooks& h = WorkspaceHooks();
        h.isRebar = isRebar;
        h.showBandBar = [](HWND child) { g_shown.push_back(child); };
        g_shown.clear();
    }

    CFrameWnd* frame = nullptr;
};

class RebarStateTest : public RebarFrameTest {
protected:
    void SetUp() override
    {
        WorkspaceTest::SetUp();
        SetUpFrame([](HWND window) { return g_rebar != nullptr && window == g_rebar->m_hWnd ? TRUE : FALSE; });
        KTWorkspaceHooks& h = WorkspaceHooks();
        h.getRebarLocked = [](HWND) { return TRUE; };
        h.setRebarLocked = [](HWND, BOOL locked) { g_lockedSet = locked; };
        g_lockedSet = -1;
        ASSERT_TRUE(rebar.CreateEx(0, AfxRegisterWndClass(0), "rebar", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 30),
                                   frame, kRebarId));
        for (UINT id : {11u, 12u}) {
            children.push_back(::CreateWindowExA(0, AfxRegisterWndClass(0), "bar", WS_CHILD, 0, 0, 50, 22,
                                                 rebar.m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                                                 nullptr, nullptr));
        }
        rebar.AddBand(children[0], RBBS_FIXEDSIZE, 150, 10);
        rebar.AddBand(children[1], RBBS_HIDDEN, 90, 30);
        g_rebar = &rebar;
    }
    void TearDown() override
    {
        g_rebar = nullptr;
        rebar.DestroyWindow();
        WorkspaceTest::TearDown();
    }

    StandInRebar rebar;
    std::vector<HWND> children;
};

TEST_F(RebarStateTest, BandsAreStoredAsRecordsWithTheirChildIds)
{
    CKTWorkspace workspace;
    ASSERT_TRUE(workspace.SaveState("Settings", FakeImpl()));
    CKTRegistry registry(FALSE, TRUE);
    ASSERT_TRUE(registry.Open("SOFTWARE\\Korvadel\\Marlevo\\Settings\\RUDRebar-59419"));
    BYTE* records = nullptr;
    UINT size = 0;
    ASSERT_TRUE(registry.Read("RBI", records, size));
    ASSERT_EQ(size, 2 * 128u);
    REBARBANDINFOA first;
    std::memcpy(&first, records, sizeof first);
    EXPECT_EQ(first.cbSize, 128u);
    EXPECT_EQ(first.fMask, 0xB71u & ~RBBIM_CHILD);
    EXPECT_EQ(first.hwndChild, nullptr);
    EXPECT_EQ(first.cxMinChild, 14u) << "a fixed-size band keeps 4 more";
    EXPECT_EQ(first.cx, 150u);
    delete[] records;
    BYTE* ids = nullptr;
    ASSERT_TRUE(registry.Read("IDs", ids, size));
    EXPECT_EQ(std::vector<BYTE>(ids, ids + size), (std::vector<BYTE>{11, 0, 0, 0, 12, 0, 0, 0}));
    delete[] ids;
    int locked = 0;
    EXPECT_TRUE(registry.Read("Locked", locked));
    EXPECT_EQ(locked, 1);
}

TEST_F(RebarStateTest, LoadingPutsTheBandsBackInTheirOrder)
{
    CKTWorkspace workspace;
    ASSERT_TRUE(workspace.SaveState("Settings", FakeImpl()));
    std::swap(rebar.bands[0], rebar.bands[1]);
    rebar.bands[0].cx = 1;
    rebar.bands[1].cx = 2;
    workspace.LoadState("Settings", FakeImpl());
    ASSERT_EQ(rebar.bands.size(), 2u);
    EXPECT_EQ(rebar.bands[0].hwndChild, children[0]);
    EXPECT_EQ(rebar.bands[1].hwndChild, children[1]);
    EXPECT_EQ(rebar.bands[0].cx, 150u);
    EXPECT_EQ(rebar.bands[1].cx, 90u);
    EXPECT_EQ(rebar.moves, 1);
    EXPECT_EQ(g_shown, std::vector<HWND>{children[0]}) << "the hidden band's bar stays hidden";
    EXPECT_EQ(g_lockedSet, 1);
}

TEST_F(RebarStateTest, ADifferentBandCountKeepsTheCurrentLayout)
{
    CKTWorkspace workspace;
    ASSERT_TRUE(workspace.SaveState("Settings", FakeImpl()));
    rebar.AddBand(nullptr, 0, 33, 0);
    rebar.bands[0].cx = 1;
    workspace.LoadState("Settings", FakeImpl());
    EXPECT_EQ(rebar.bands[0].cx, 1u);
    EXPECT_EQ(rebar.moves, 0);
    EXPECT_EQ(g_lockedSet, -1) << "Locked is not read";
}

// The platform's own rebar control keeps the bands the workspace stored.
class ReBarControlStateTest : public RebarFrameTest {
protected:
    void SetUp() override
    {
        WorkspaceTest::SetUp();
        SetUpFrame([](HWND window) {
            char name[32] = {};
            ::GetClassNameA(window, name, sizeof name);
            return std::strcmp(name, REBARCLASSNAMEA) == 0 ? TRUE : FALSE;
        });
        rebar = ::CreateWindowExA(0, REBARCLASSNAMEA, "", WS_CHILD | WS_VISIBLE, 0, 0, 400, 30, frame->m_hWnd,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kRebarId)), nullptr, nullptr);
        ASSERT_NE(rebar, nullptr);
        const struct {
            UINT id, style, cx;
        } bands[] = {{21, RBBS_FIXEDSIZE, 150}, {22, RBBS_HIDDEN, 90}, {23, 0, 60}};
        for (const auto& b : bands) {
            const HWND child = ::CreateWindowExA(0, AfxRegisterWndClass(0), "bar", WS_CHILD, 0, 0, 50, 22, frame->m_hWnd,
                                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(b.id)), nullptr, nullptr);
            children.push_back(child);
            REBARBANDINFOA band{};
            band.cbSize = sizeof band;
            band.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_ID;
            band.fStyle = b.style;
            band.hwndChild = child;
            band.cxMinChild = 10;
            band.cyMinChild = 22;
            band.cx = b.cx;
            band.wID = b.id;
            ASSERT_TRUE(::SendMessageA(rebar, RB_INSERTBANDA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band)));
        }
    }
    void TearDown() override
    {
        ::DestroyWindow(rebar);
        WorkspaceTest::TearDown();
    }

    REBARBANDINFOA Band(int index) const
    {
        REBARBANDINFOA band{};
        band.cbSize = sizeof band;
        band.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_ID;
        EXPECT_TRUE(::SendMessageA(rebar, RB_GETBANDINFOA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&band)));
        return band;
    }
    void SetWidth(int index, UINT cx)
    {
        REBARBANDINFOA band{};
        band.cbSize = sizeof band;
        band.fMask = RBBIM_SIZE;
        band.cx = cx;
        ::SendMessageA(rebar, RB_SETBANDINFOA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&band));
    }

    HWND rebar = nullptr;
    std::vector<HWND> children;
};

TEST_F(ReBarControlStateTest, TheBandsComeBackInTheirStoredOrderAndWidths)
{
    CKTWorkspace workspace;
    ASSERT_TRUE(workspace.SaveState("Settings", FakeImpl()));
    // The user drags the last band to the front and resizes everything.
    ASSERT_TRUE(::SendMessageA(rebar, RB_MOVEBAND, 2, 0));
    for (int i = 0; i < 3; ++i) SetWidth(i, 5);
    ASSERT_EQ(Band(0).hwndChild, children[2]);

    workspace.LoadState("Settings", FakeImpl());
    const UINT widths[] = {150, 90, 60};
    for (int i = 0; i < 3; ++i) {
        const REBARBANDINFOA band = Band(i);
        EXPECT_EQ(band.hwndChild, children[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(band.cx, widths[i]) << i;
        EXPECT_EQ(band.wID, 21u + static_cast<UINT>(i)) << i;
    }
    EXPECT_EQ(g_shown, (std::vector<HWND>{children[0], children[2]})) << "the hidden band's bar stays hidden";
}

TEST_F(ReBarControlStateTest, RepeatedSavesKeepEveryBandsMinimumWidth)
{
    const UINT before[] = {Band(0).cxMinChild, Band(1).cxMinChild, Band(2).cxMinChild};
    CKTWorkspace workspace;
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(workspace.SaveState("Settings", FakeImpl()));
        workspace.LoadState("Settings", FakeImpl());
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Band(i).cxMinChild, before[i]) << "band " << i;
}

}  // namespace
