// The frame's saved layout as the application uses it: bars the dock
// manager lists itself (a ribbon bar, a status bar) keep their own state
// through it, auto-hidden panes come back onto their strips from wherever
// they stand, and bars can tell a save or a restore from the user's doing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "FloatingFixture.h"
#include "platform/afxframe/CDockState.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/CMemFile.h"
#include "platform/registry/RegistryStore.h"
#include "platform/testkit/InputScript.h"
#include "toolkit/core/KTRegistry.h"
#include "toolkit/docking/KTAutoHideToolBar.h"
#include "toolkit/docking/KTBaseTabbedBar.h"
#include "toolkit/docking/KTDockingStatics.h"
#include "toolkit/docking/KTMultiMiniFrameWnd.h"
#include "toolkit/docking/KTSlider.h"
#include "toolkit/docking/KTTabbedControlBar.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "platform/testkit/MenuItems.h"
#include "../WorkspaceLoadSpy.h"

namespace dockingtest {
namespace {

using marlevo::testkit::PumpUntilIdle;

constexpr const char* kBarsProfile = "Software\\Korvadel\\Marlevo\\Test\\";
constexpr UINT kRibbonId = 2001;
constexpr UINT kStatusId = 2002;
constexpr UINT kProbeId = 2003;

// A bar listed by the manager that notes the layout switches it meets in
// its own state and its placement, and throws from one of them on request.
class ProbeBar : public FixedBar {
public:
    ProbeBar() : FixedBar(500, 30) {}
    struct Seen {
        BOOL saving = FALSE;
        BOOL restoring = FALSE;
        bool called = false;
    };
    Seen store, restore, place;
    enum class Throw { kNone, kStoreOutOfMemory, kPlace } throwing = Throw::kNone;

    BOOL StoreState(LPCSTR profile, int index, UINT uid) override
    {
        store = Now();
        if (throwing == Throw::kStoreOutOfMemory) AfxThrowMemoryException();
        return FixedBar::StoreState(profile, index, uid);
    }
    BOOL RestoreState(LPCSTR profile, int index, UINT uid) override
    {
        restore = Now();
        return FixedBar::RestoreState(profile, index, uid);
    }
    BOOL GetRecentVisibleState() const override
    {
        if (!KTDocking::Global().savingLayout && !KTDocking::Global().restoringLayout) return FixedBar::GetRecentVisibleState();
        const_cast<ProbeBar*>(this)->place = Now();
        if (throwing == Throw::kPlace) throw std::runtime_error("placement refused");
        return FixedBar::GetRecentVisibleState();
    }

private:
    static Seen Now() { return {KTDocking::Global().savingLayout, KTDocking::Global().restoringLayout, true}; }
};

// The layout of the frame's tree; where a hidden window stands is left out.
std::string ShownLayout(HWND root)
{
    std::string text;
    const std::string tree = LayoutOfTree(root);
    for (size_t at = 0; at < tree.size();) {
        const size_t end = tree.find('\n', at);
        std::string line = tree.substr(at, end - at);
        at = end + 1;
        if (line.size() > 7 && line.compare(line.size() - 7, 7, " hidden") == 0 && line.find(" (") != std::string::npos)
            line.erase(line.find(" ("), line.rfind(')') - line.find(" (") + 1);
        text += line + "\n";
    }
    return text;
}

class LayoutBarsTest : public FloatingTest {
protected:
    void SetUp() override
    {
        FloatingTest::SetUp();
        CRegistryStore::Instance().Reset();
        MakeAppFrame();
    }
    // The application's frame as these tests build it: inputs at the left,
    // outputs at the right, the log at the bottom, a stand-in ribbon bar at
    // the top and status bar at the bottom that the manager lists itself.
    void MakeAppFrame()
    {
        ASSERT_TRUE(frame->dockManager.EnableAutoHideSides(0xF000));
        ribbon = MakeListedBar(new FixedBar(600, 60, RGB(200, 210, 230)), kRibbonId, kBarAlignTop);
        status = MakeListedBar(new FixedBar(600, 22, RGB(60, 90, 150)), kStatusId, kBarAlignBottom);
        inputs = MakePane("Inputs", 900, CSize(200, 300), kBarAlignLeft);
        outputs = MakePane("Outputs", 901, CSize(180, 300), kBarAlignRight);
        log = MakePane("Log", 902, CSize(300, 120), kBarAlignBottom);
        PumpUntilIdle();
    }
    template <class Bar>
    Bar* MakeListedBar(Bar* bar, UINT id, DWORD side)
    {
        EXPECT_TRUE(bar->Make(frame, id, side, 0));
        EXPECT_TRUE(frame->dockManager.RegisterBar(bar));
        return bar;
    }
    // The frame again, every bar and pane at its first place.
    void Recreate()
    {
        frame->DestroyWindow();
        frames.clear();
        PumpUntilIdle();
        frame = MakeFrame(CRect(0, 0, 640, 480));
        MakeAppFrame();
    }
    // What the frame does when the workspace loads its state.
    BOOL LoadAndApply()
    {
        const BOOL loaded = frame->dockManager.LoadState(kBarsProfile, 3);
        frame->Impl().SetDockState(CDockState());
        PumpUntilIdle();
        return loaded;
    }
    // The load as a workspace of this version runs it while it loads its
    // state, then the frame applies it.
    BOOL LoadInWorkspaceAndApply()
    {
        CKTWorkspace workspace;
        workspace.SetRegistryBase("LayoutBars");
        {
            CKTRegistryHolder holder;
            CKTRegistry& registry = holder.Open(FALSE, FALSE);
            EXPECT_TRUE(registry.CreateKey(workspace.GetSectionPath() + "RUDControlBarVersion"));
            EXPECT_TRUE(registry.Write("Major", CKTWorkspace::kMajorVersion));
            EXPECT_TRUE(registry.Write("Minor", CKTWorkspace::kMinorVersion));
        }
        BOOL loaded = FALSE;
        {
            workspacespy::LoadStepSpy spy([this, &loaded] { loaded = frame->dockManager.LoadState(kBarsProfile, 3); });
            workspace.LoadState("LayoutBars");
        }
        frame->Impl().SetDockState(CDockState());
        PumpUntilIdle();
        return loaded;
    }
    std::vector<BYTE> StoredLayout() const
    {
        CKTRegistryHolder holder;
        CKTRegistry& registry = holder.Open(FALSE, TRUE);
        BYTE* data = nullptr;
        UINT size = 0;
        if (!registry.Open(frame->dockManager.LayoutKey(kBarsProfile, 3)) || !registry.Read("DockingCBAndSliders", data, size))
            return {};
        std::vector<BYTE> bytes(data, data + size);
        delete[] data;
        return bytes;
    }
    void StoreLayout(const std::vector<BYTE>& bytes) const
    {
        CKTRegistryHolder holder;
        CKTRegistry& registry = holder.Open(FALSE, FALSE);
        ASSERT_TRUE(registry.CreateKey(frame->dockManager.LayoutKey(kBarsProfile, 3)));
        ASSERT_TRUE(registry.Write("DockingCBAndSliders", const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size())));
    }
    // The closing hidden section of a value, as 32-bit values.
    static std::vector<int> HiddenSection(const std::vector<BYTE>& bytes, size_t count)
    {
        std::vector<int> values;
        for (size_t at = bytes.size() - 4 * count; at < bytes.size(); at += 4)
            values.push_back(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24);
        return values;
    }
    long BarsMenuEntries(UINT id) const
    {
        HMENU menu = ::CreatePopupMenu();
        frame->dockManager.BuildBarsMenu(menu, FALSE);
        const std::vector<marlevo::testkit::MenuItem> items = marlevo::testkit::MenuItemsOf(menu);
        ::DestroyMenu(menu);
        return std::count_if(items.begin(), items.end(), [id](const auto& item) { return item.id == id; });
    }
    int ReadInt(const CString& key, const char* value) const
    {
        CKTRegistryHolder holder;
        CKTRegistry& registry = holder.Open(FALSE, TRUE);
        int read = -1;
        if (!registry.Open(key) || !registry.Read(value, read)) return -1;
        return read;
    }

public:
    void HideStatusBar()
    {
        status->ShowWindow(SW_HIDE);
        frame->RecalcLayout();
    }
    FixedBar* ribbon = nullptr;
    FixedBar* status = nullptr;
    Pane* inputs = nullptr;
    Pane* outputs = nullptr;
    Pane* log = nullptr;
};

TEST_F(LayoutBarsTest, BarsTheManagerListsKeepTheirOwnStateThroughItsSaveAndLoad)
{
    status->ShowWindow(SW_HIDE);
    frame->RecalcLayout();
    PumpUntilIdle();
    const std::string dump = LayoutOfTree(frame->GetSafeHwnd());
    ASSERT_TRUE(frame->dockManager.SaveState(kBarsProfile, 3));
    struct Stored {
        UINT id;
        int visible;
    } stored[] = {{kRibbonId, 1}, {kStatusId, 0}};
    for (const Stored& s : stored) {
        const CString id = std::to_string(s.id).c_str();
        EXPECT_EQ(ReadInt(CString(kBarsProfile) + "DAVIControlBar-" + id, "IsFloating"), 0) << s.id;
        EXPECT_EQ(ReadInt(CString(kBarsProfile) + "DAVIControlBar-" + id, "ID"), static_cast<int>(s.id));
        EXPECT_EQ(ReadInt(CString(kBarsProfile) + "DAVIBaseControlBar-" + id, "IsVisible"), s.visible) << s.id;
    }

    Recreate();
    ASSERT_TRUE(status->IsWindowVisible());
    ASSERT_TRUE(LoadAndApply());
    EXPECT_FALSE(status->IsWindowVisible()) << "hidden as saved";
    EXPECT_TRUE(ribbon->IsWindowVisible());
    EXPECT_EQ(ribbon->GetParentDockBar(), nullptr) << "still listed by the manager, in no dock bar";
    EXPECT_EQ(LayoutOfTree(frame->GetSafeHwnd()), dump);
}

// Each arrangement of the application's frame, saved, brought back into a
// new frame by a workspace load and applied, gives the window tree saved.
TEST_F(LayoutBarsTest, EveryArrangementOfTheFrameComesBackAsItWasSaved)
{
    struct Case {
        const char* name;
        std::function<void(LayoutBarsTest&)> arrange;
    } cases[] = {
        {"all docked", [](LayoutBarsTest&) {}},
        {"one floating", [](LayoutBarsTest& t) { ASSERT_TRUE(t.log->FloatBar(CRect(300, 100, 500, 250), kDockShow, TRUE)); }},
        {"inputs and outputs tabbed", [](LayoutBarsTest& t) { ASSERT_NE(t.outputs->DockAsTab(t.inputs, 0, TRUE, nullptr), nullptr); }},
        {"one auto-hidden", [](LayoutBarsTest& t) { ASSERT_NE(t.log->SetAutoHideMode(TRUE, kBarAlignBottom, nullptr, FALSE), nullptr); }},
        {"one hidden in its group", [](LayoutBarsTest& t) { t.outputs->ShowBar(FALSE, FALSE, FALSE); }},
        {"the status bar hidden", [](LayoutBarsTest& t) { t.HideStatusBar(); }},
    };
    for (const Case& c : cases) {
        Recreate();
        c.arrange(*this);
        PumpUntilIdle();
        const std::string dump = LayoutOfTree(frame->GetSafeHwnd());
        ASSERT_TRUE(frame->dockManager.SaveState(kBarsProfile, 3)) << c.name;
        Recreate();
        ASSERT_TRUE(LoadInWorkspaceAndApply()) << c.name;
        EXPECT_EQ(LayoutOfTree(frame->GetSafeHwnd()), dump) << c.name;
        EXPECT_TRUE(frame->dockManager.HiddenBars().empty()) << c.name << ": a pane hidden in its group is listed nowhere";
    }
}

// The log auto-hidden at the bottom is saved; in the new frame it stands
// floating, or as a tab beside the inputs, when the layout is applied.
TEST_F(LayoutBarsTest, AnAutoHiddenPaneFloatingOrTabbedWhenApplied_IsAutoHiddenAgain)
{
    ASSERT_NE(log->SetAutoHideMode(TRUE, kBarAlignBottom, nullptr, FALSE), nullptr);
    PumpUntilIdle();
    const std::string dump = LayoutOfTree(frame->GetSafeHwnd());
    ASSERT_TRUE(frame->dockManager.SaveState(kBarsProfile, 3));
    struct Case {
        const char* name;
        std::function<void(LayoutBarsTest&)> place;
    } cases[] = {
        {"floating", [](LayoutBarsTest& t) { ASSERT_TRUE(t.log->FloatBar(CRect(300, 100, 500, 250), kDockShow, TRUE)); }},
        {"tabbed", [](LayoutBarsTest& t) { ASSERT_NE(t.log->DockAsTab(t.inputs, 0, TRUE, nullptr), nullptr); }},
    };
    for (const Case& c : cases) {
        Recreate();
        c.place(*this);
        PumpUntilIdle();
        ASSERT_TRUE(log->GetParentMiniFrame() != nullptr || log->GetParentTabbedPane() != nullptr) << c.name;
        ASSERT_TRUE(LoadAndApply()) << c.name;
        EXPECT_TRUE(log->IsAutoHideMode()) << c.name;
        EXPECT_EQ(log->GetCurrentAlignment(), static_cast<DWORD>(kBarAlignBottom)) << c.name;
        ASSERT_NE(log->GetAutoHideToolBar(), nullptr) << c.name;
        EXPECT_TRUE(log->GetAutoHideToolBar()->IsWindowVisible()) << c.name;
        EXPECT_FALSE(log->IsWindowVisible()) << c.name << ": slid in";
        EXPECT_EQ(inputs->GetParentTabbedPane(), nullptr) << c.name;
        EXPECT_TRUE(frame->dockManager.MiniFrames().empty()) << c.name << ": no frame left";
        EXPECT_EQ(LayoutOfTree(frame->GetSafeHwnd()), dump) << c.name;
    }
}

// A layout whose hidden section names the log, saved while the log stood
// elsewhere: applied, the log leaves that place, hides, is listed and
// marked; saved again the hidden section names it; shown, it docks again.
TEST_F(LayoutBarsTest, APaneOfTheHiddenSectionLeavesItsPlaceAndIsListedUntilShown)
{
    struct Case {
        const char* name;
        std::function<void(LayoutBarsTest&)> place;
        bool asMade;  // shown again, the frame is as it was made (the inputs' tabs stay)
    } cases[] = {
        {"floating", [](LayoutBarsTest& t) { ASSERT_TRUE(t.log->FloatBar(CRect(300, 100, 500, 250), kDockShow, TRUE)); }, true},
        {"tabbed", [](LayoutBarsTest& t) { ASSERT_NE(t.log->DockAsTab(t.inputs, 0, TRUE, nullptr), nullptr); }, false},
        {"auto-hidden", [](LayoutBarsTest& t) { ASSERT_NE(t.log->SetAutoHideMode(TRUE, kBarAlignBottom, nullptr, FALSE), nullptr); }, true},
        {"docked", [](LayoutBarsTest&) {}, true},
    };
    for (const Case& c : cases) {
        Recreate();
        const std::string shown = ShownLayout(frame->GetSafeHwnd());
        c.place(*this);
        PumpUntilIdle();
        // The log stands in no group of the value (it is docked in one only
        // in the last case), and the hidden section names it.
        if (std::string(c.name) == "docked") log->LeaveEveryPlace();
        ASSERT_TRUE(frame->dockManager.SaveState(kBarsProfile, 3)) << c.name;
        std::vector<BYTE> bytes = StoredLayout();
        ASSERT_EQ(HiddenSection(bytes, 1), std::vector<int>{0}) << c.name;
        bytes.resize(bytes.size() - 4);
        for (int value : {1, 902})
            for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<BYTE>(value >> shift));
        StoreLayout(bytes);

        Recreate();
        ASSERT_TRUE(LoadInWorkspaceAndApply()) << c.name;
        EXPECT_FALSE(log->IsWindowVisible()) << c.name;
        EXPECT_FALSE(log->IsAutoHideMode()) << c.name;
        EXPECT_EQ(log->GetParentMiniFrame(), nullptr) << c.name;
        EXPECT_EQ(log->GetParentTabbedPane(), nullptr) << c.name;
        EXPECT_EQ(log->GetDefaultSlider(), nullptr) << c.name << ": in no group";
        EXPECT_TRUE(log->IsHiddenByLayout()) << c.name;
        ASSERT_EQ(frame->dockManager.HiddenBars(), std::vector<CKTDockingControlBar*>{log}) << c.name;
        EXPECT_EQ(BarsMenuEntries(902), 1) << c.name << ": the user can show it again";
        EXPECT_TRUE(frame->dockManager.MiniFrames().empty()) << c.name;
        EXPECT_EQ(frame->dockManager.FindBarByID(902), nullptr) << c.name;
        CKTDockManager::s_searchHiddenBars = TRUE;
        EXPECT_EQ(frame->dockManager.FindBarByID(902), log) << c.name;
        CKTDockManager::s_searchHiddenBars = FALSE;
        const std::string hidden = ShownLayout(frame->GetSafeHwnd());

        // Saved and loaded again, the hidden section keeps it.
        ASSERT_TRUE(frame->dockManager.SaveState(kBarsProfile, 3)) << c.name;
        EXPECT_EQ(HiddenSection(StoredLayout(), 2), (std::vector<int>{1, 902})) << c.name;
        Recreate();
        ASSERT_TRUE(LoadInWorkspaceAndApply()) << c.name;
        EXPECT_EQ(ShownLayout(frame->GetSafeHwnd()), hidden) << c.name;
        EXPECT_TRUE(log->IsHiddenByLayout()) << c.name;

        log->ShowBar(TRUE, FALSE, FALSE);
        PumpUntilIdle();
        EXPECT_TRUE(log->IsWindowVisible()) << c.name;
        EXPECT_FALSE(log->IsHiddenByLayout()) << c.name;
        EXPECT_TRUE(frame->dockManager.HiddenBars().empty()) << c.name;
        ASSERT_NE(log->GetDefaultSlider(), nullptr) << c.name << ": docked again";
        EXPECT_EQ(log->GetCurrentAlignment(), static_cast<DWORD>(kBarAlignBottom)) << c.name;
        if (c.asMade) {
            EXPECT_EQ(ShownLayout(frame->GetSafeHwnd()), shown) << c.name;
        }
    }
}

// A value whose log is auto-hidden and whose hidden section names the
// outputs, loaded where the log floats: cut anywhere it fails and leaves
// the frame as it was; with any byte flipped it fails or loads a sound
// layout (every pane in one place, no group without panes, no frame
// without a bar).
TEST_F(LayoutBarsTest, DamagedValuesWithAutoHiddenAndHiddenPanesFailOrLoadSoundly)
{
    ASSERT_NE(log->SetAutoHideMode(TRUE, kBarAlignBottom, nullptr, FALSE), nullptr);
    PumpUntilIdle();
    ASSERT_TRUE(frame->dockManager.SaveState(kBarsProfile, 3));
    std::vector<BYTE> bytes = StoredLayout();
    bytes.resize(bytes.size() - 4);
    for (int value : {1, 901})
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<BYTE>(value >> shift));
    Recreate();
    ASSERT_TRUE(log->FloatBar(CRect(300, 100, 500, 250), kDockShow, TRUE));
    PumpUntilIdle();
    const std::string before = LayoutOfTree(frame->GetSafeHwnd());
    for (size_t length = 0; length < bytes.size(); ++length) {
        StoreLayout(std::vector<BYTE>(bytes.begin(), bytes.begin() + static_cast<long>(length)));
        ASSERT_FALSE(LoadInWorkspaceAndApply()) << "cut at " << length;
        ASSERT_EQ(LayoutOfTree(frame->GetSafeHwnd()), before) << "cut at " << length;
    }
    auto placed = [this](CKTDockingControlBar* pane) {
        const std::vector<CKTDockingControlBar*> hidden = frame->dockManager.HiddenBars();
        CKTSlider* slider = pane->GetDefaultSlider();
        return (slider != nullptr && slider->GetContainerManager() != nullptr &&
                slider->GetContainerManager()->IsListed(pane)) ||
               pane->IsAutoHideMode() || pane->GetParentMiniFrame() != nullptr ||
               pane->GetParentTabbedPane() != nullptr || std::find(hidden.begin(), hidden.end(), pane) != hidden.end();
    };
    for (size_t at = 0; at < bytes.size(); ++at) {
        std::vector<BYTE> flipped = bytes;
        flipped[at] ^= 0xFF;
        StoreLayout(flipped);
        const std::string previous = LayoutOfTree(frame->GetSafeHwnd());
        if (!LoadInWorkspaceAndApply()) {
            ASSERT_EQ(LayoutOfTree(frame->GetSafeHwnd()), previous) << "flipped at " << at;
            continue;
        }
        for (CKTDockingControlBar* pane : {inputs, outputs, log}) {
            ASSERT_TRUE(::IsWindow(pane->GetSafeHwnd())) << "flipped at " << at;
            EXPECT_TRUE(placed(pane)) << "flipped at " << at << ": pane " << pane->GetDlgCtrlID();
        }
        for (CKTBaseControlBar* bar : frame->dockManager.Bars()) {
            auto* slider = dynamic_cast<CKTSlider*>(bar);
            if (slider != nullptr && slider->IsDefault() && slider->GetContainerManager() != nullptr) {
                EXPECT_FALSE(slider->GetContainerManager()->Panes().empty()) << "flipped at " << at;
            }
        }
        for (CKTMiniFrameWnd* mini : frame->dockManager.MiniFrames())
            EXPECT_GT(mini->GetControlBarCount(), 0) << "flipped at " << at;
        if (::testing::Test::HasFailure()) return;
    }
}

// The bytes as lines of 16 hexadecimal pairs.
std::string Hex(const std::vector<BYTE>& bytes)
{
    std::string text;
    char pair[4];
    for (size_t at = 0; at < bytes.size(); ++at) {
        std::snprintf(pair, sizeof pair, "%02x", bytes[at]);
        text += pair;
        text += (at % 16 == 15 || at + 1 == bytes.size()) ? "\n" : " ";
    }
    return text;
}

// Sections 2 to 4 of a small layout (a group of two panes at the left, a
// floating frame, an auto-hidden pane) are the golden bytes; an empty
// layout is five zero counts (KTDockLayoutTest). Compared exactly.
TEST_F(LayoutBarsTest, SectionsTwoToFourOfASmallLayoutAreTheGoldenBytes)
{
    auto save = [this] {
        CMemFile file;
        {
            CArchive out(&file, CArchive::store);
            frame->dockManager.Serialize(out);
            out.Close();
        }
        std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
        file.SeekToBegin();
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
        return bytes;
    };
    // Sliders are numbered process-wide: the frame is made again with
    // them numbered from 1.
    const int nextSliderId = CKTSlider::NextSliderId;
    CKTSlider::NextSliderId = 1;
    Recreate();
    ASSERT_TRUE(outputs->DockToPane(inputs, kBarAlignBottom));
    ASSERT_TRUE(log->FloatBar(CRect(300, 100, 500, 250), kDockShow, TRUE));
    Pane* alarms = MakePane("Alarms", 903, CSize(300, 100), kBarAlignBottom);
    ASSERT_NE(alarms->SetAutoHideMode(TRUE, kBarAlignBottom, nullptr, FALSE), nullptr);
    PumpUntilIdle();
    const std::vector<BYTE> bytes = save();
    CKTSlider::NextSliderId = std::max(nextSliderId, CKTSlider::NextSliderId);
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + 4), std::vector<BYTE>(4, 0)) << "no tabbed pane";
    EXPECT_EQ(std::vector<BYTE>(bytes.end() - 4, bytes.end()), std::vector<BYTE>(4, 0)) << "no hidden pane";
    const std::string actual = Hex(std::vector<BYTE>(bytes.begin() + 4, bytes.end() - 4));
    const std::string path = std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/docking/golden/layout_sections_2_to_4.txt";
    std::ifstream in(path);
    std::stringstream golden;
    golden << in.rdbuf();
    if (golden.str() != actual) {
        const char* out = std::getenv("MARLEVO_TEST_OUTPUT");
        std::ofstream(std::string(out != nullptr ? out : ".") + "/layout_sections_2_to_4.actual.txt") << actual;
    }
    EXPECT_EQ(golden.str(), actual);
}

// Groups' sliders take no control id from the sliders' counter: however many
// sliders the process made, a pane is found by its own id, and an
// auto-hidden one comes back onto its strip from the saved layout.
TEST_F(LayoutBarsTest, APaneIsFoundByItsIdHoweverManySlidersWereMadeBefore)
{
    const int nextSliderId = CKTSlider::NextSliderId;
    CKTSlider::NextSliderId = 950;
    Pane* alarms = MakePane("Alarms", 950, CSize(300, 100), kBarAlignBottom);
    Pane* events = MakePane("Events", 951, CSize(300, 100), kBarAlignTop);
    CKTSlider::NextSliderId = std::max(nextSliderId, CKTSlider::NextSliderId);
    EXPECT_EQ(frame->dockManager.FindBarByID(950), alarms);
    EXPECT_EQ(frame->dockManager.FindBarByID(951), events);
    ASSERT_NE(alarms->SetAutoHideMode(TRUE, kBarAlignBottom, nullptr, FALSE), nullptr);
    PumpUntilIdle();
    ASSERT_TRUE(frame->dockManager.SaveState(kBarsProfile, 3));
    Recreate();
    CKTSlider::NextSliderId = 950;
    alarms = MakePane("Alarms", 950, CSize(300, 100), kBarAlignBottom);
    MakePane("Events", 951, CSize(300, 100), kBarAlignTop);
    CKTSlider::NextSliderId = std::max(nextSliderId, CKTSlider::NextSliderId);
    PumpUntilIdle();
    ASSERT_TRUE(LoadInWorkspaceAndApply());
    EXPECT_TRUE(alarms->IsAutoHideMode()) << "back on its strip";
}

// A multi-pane floating frame one of whose panes was destroyed is saved
// with the pane left, and comes back with it alone.
TEST_F(LayoutBarsTest, AFloatingFrameIsSavedWithoutABarThatIsGone)
{
    Pane* streams = MakeMultiPane("Streams", 906, CSize(200, 150), kBarAlignLeft);
    Pane* muxes = MakeMultiPane("Muxes", 907, CSize(200, 120), kBarAlignRight);
    ASSERT_TRUE(streams->FloatBar(CRect(100, 200, 300, 350), kDockShow, TRUE));
    ASSERT_TRUE(muxes->FloatBar(CRect(400, 250, 600, 370), kDockShow, TRUE));
    auto* multi = dynamic_cast<CKTMultiMiniFrameWnd*>(streams->GetParentMiniFrame());
    ASSERT_NE(multi, nullptr);
    const CRect target = WindowRect(streams);
    marlevo::user::InjectMouseMove(CPoint(target.CenterPoint().x, target.bottom - 3));
    PumpUntilIdle();
    ASSERT_EQ(multi->DockBar(muxes), 0);
    ASSERT_EQ(multi->GetControlBarCount(), 2);
    muxes->DestroyWindow();
    PumpUntilIdle();
    ASSERT_EQ(multi->GetControlBarCount(), 1) << "the frame let the destroyed pane go";
    const std::string dump = LayoutOfTree(frame->GetSafeHwnd());
    ASSERT_TRUE(frame->dockManager.SaveState(kBarsProfile, 3));

    Recreate();
    streams = MakeMultiPane("Streams", 906, CSize(200, 150), kBarAlignLeft);
    PumpUntilIdle();
    ASSERT_TRUE(LoadInWorkspaceAndApply());
    ASSERT_NE(streams->GetParentMiniFrame(), nullptr) << "floating again";
    EXPECT_EQ(streams->GetParentMiniFrame()->GetControlBarCount(), 1);
    EXPECT_EQ(frame->dockManager.MiniFrames().size(), 1u);
    EXPECT_EQ(LayoutOfTree(frame->GetSafeHwnd()), dump);
}

// A tabbed pane that stays when its last tab goes.
class KeptTabbed : public CKTTabbedControlBar {
public:
    KeptTabbed() : CKTTabbedControlBar(TRUE) {}
    BOOL DestroyWhenEmpty() const override { return FALSE; }
};

TEST_F(LayoutBarsTest, SavingUndocksATabbedPaneLeftWithoutTabs)
{
    auto* kept = new KeptTabbed;
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | kBarAlignRight;
    ASSERT_TRUE(kept->CreatePane("Kept", frame, CRect(0, 0, 150, 200), TRUE, 950, style, 0x20, 0x0F));
    kept->EnableDocking(kBarAlignAny);
    ASSERT_TRUE(kept->DockAtFrameSide(kBarAlignRight));
    ASSERT_NE(log->DockAsTab(kept, 0, TRUE, nullptr), nullptr);
    PumpUntilIdle();
    ASSERT_TRUE(log->LeaveTabbedPane());
    ASSERT_TRUE(log->DockAtFrameSide(kBarAlignBottom));
    PumpUntilIdle();
    ASSERT_EQ(kept->GetTabCount(), 0);
    ASSERT_NE(kept->GetDefaultSlider(), nullptr);

    ASSERT_TRUE(frame->dockManager.SaveState(kBarsProfile, 3));
    PumpUntilIdle();
    EXPECT_EQ(kept->GetDefaultSlider(), nullptr) << "out of its group";
    EXPECT_FALSE(kept->IsWindowVisible());
    // The value names only the panes still in groups: loading it into the
    // same frame changes nothing.
    const std::string dump = LayoutOfTree(frame->GetSafeHwnd());
    ASSERT_TRUE(LoadAndApply());
    EXPECT_EQ(LayoutOfTree(frame->GetSafeHwnd()), dump);
    kept->DestroyWindow();
}

TEST_F(LayoutBarsTest, BarsSeeTheSavingAndRestoringSwitchesOnlyWhileALayoutIsSavedOrApplied)
{
    auto* probe = MakeListedBar(new ProbeBar, kProbeId, kBarAlignTop);
    PumpUntilIdle();
    ASSERT_TRUE(frame->dockManager.SaveState(kBarsProfile, 3));
    EXPECT_TRUE(probe->store.called);
    EXPECT_TRUE(probe->store.saving);
    EXPECT_FALSE(probe->store.restoring);
    EXPECT_FALSE(KTDocking::Global().savingLayout);

    ASSERT_TRUE(frame->dockManager.LoadState(kBarsProfile, 3));
    EXPECT_TRUE(probe->restore.called);
    EXPECT_FALSE(probe->restore.saving);
    frame->dockManager.SetDockState();
    PumpUntilIdle();
    EXPECT_TRUE(probe->place.called) << "placed by the layout";
    EXPECT_TRUE(probe->place.restoring);
    EXPECT_FALSE(probe->place.saving);
    EXPECT_FALSE(KTDocking::Global().restoringLayout);

    // A save whose bar runs out of memory fails; one whose placement throws
    // passes the exception on. Both leave every switch clear.
    probe->throwing = ProbeBar::Throw::kStoreOutOfMemory;
    EXPECT_FALSE(frame->dockManager.SaveState(kBarsProfile, 3));
    EXPECT_FALSE(KTDocking::Global().savingLayout);
    probe->throwing = ProbeBar::Throw::kPlace;
    ASSERT_TRUE(frame->dockManager.LoadState(kBarsProfile, 3));
    EXPECT_THROW(frame->dockManager.SetDockState(), std::runtime_error);
    EXPECT_FALSE(KTDocking::Global().restoringLayout);
    EXPECT_FALSE(KTDocking::Global().layoutSuppressed);
    EXPECT_FALSE(KTDocking::Global().savingLayout);
    probe->throwing = ProbeBar::Throw::kNone;
}

}  // namespace
}  // namespace dockingtest
