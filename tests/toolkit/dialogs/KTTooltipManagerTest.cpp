// The tooltip manager: tooltips made, re-made and deleted by type, the
// owners it tells when parameters or the look change, and the tip texts it
// hands to tools.
#include <gtest/gtest.h>

#include <afx.h>
#include <commctrl.h>

#include <cstdlib>
#include <iterator>
#include <string>

#include "platform/afxwin/CToolTipCtrl.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/dialogs/KTToolTipCtrl.h"
#include "toolkit/dialogs/KTTooltipManager.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/frames/workspace/KTWorkspaceHooks.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

class KTTooltipManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ownerWindow = spy.Create("owner", WS_POPUP | WS_VISIBLE, 10, 10, 200, 100);
        ASSERT_NE(ownerWindow, nullptr);
        owner = CWnd::FromHandle(ownerWindow);
    }
    void TearDown() override
    {
        CKTTooltipManager::DeleteTooltip(tooltip);
        ::DestroyWindow(ownerWindow);
    }

    marlevo::testkit::HeadlessDesktop desktop{320, 240};
    marlevo::testkit::MessageSpy spy;
    HWND ownerWindow = nullptr;
    CWnd* owner = nullptr;
    CToolTipCtrl* tooltip = nullptr;
};

TEST_F(KTTooltipManagerTest, OnlySingleBitsAreTypes)
{
    const struct {
        UINT type;
        int index;
    } cases[] = {{1, 0}, {2, 1}, {4, 2}, {8192, 13}, {0, -1}, {3, -1}, {16384, -1}, {0x80000000u, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(CKTTooltipManager::TypeIndex(c.type), c.index);
    }
    EXPECT_FALSE(CKTTooltipManager::CreateTooltipOfType(tooltip, owner, 3));
    EXPECT_EQ(tooltip, nullptr);
}

TEST_F(KTTooltipManagerTest, WithoutManagerAPlainTooltipIsMadeAndNoOwnerIsKept)
{
    ASSERT_EQ(KTTooltipManager(), nullptr);
    ASSERT_TRUE(CKTTooltipManager::CreateTooltipOfType(tooltip, owner, KT_TOOLTIP_TOOLBAR));
    ASSERT_NE(tooltip->GetSafeHwnd(), nullptr);
    EXPECT_EQ(tooltip->GetRuntimeClass(), RUNTIME_CLASS(CToolTipCtrl));
    EXPECT_EQ(tooltip->GetStyle() & (TTS_ALWAYSTIP | TTS_NOPREFIX), DWORD(TTS_ALWAYSTIP | TTS_NOPREFIX));
    EXPECT_EQ(::GetWindow(tooltip->GetSafeHwnd(), GW_OWNER), ownerWindow);
}

TEST_F(KTTooltipManagerTest, MakingAgainReplacesTheTooltipAndListsTheOwnerOnce)
{
    CKTTooltipManager manager;
    ASSERT_EQ(KTTooltipManager(), &manager);
    ASSERT_TRUE(CKTTooltipManager::CreateTooltipOfType(tooltip, owner, KT_TOOLTIP_TOOLBAR));
    const HWND first = tooltip->GetSafeHwnd();
    ASSERT_TRUE(CKTTooltipManager::CreateTooltipOfType(tooltip, owner, KT_TOOLTIP_TOOLBAR));
    EXPECT_FALSE(::IsWindow(first)) << "the old tooltip is destroyed";
    EXPECT_TRUE(::IsWindow(tooltip->GetSafeHwnd()));
    EXPECT_TRUE(manager.IsOwner(ownerWindow));
    EXPECT_EQ(manager.GetOwnerCount(), 1);

    const HWND second = tooltip->GetSafeHwnd();
    CKTTooltipManager::DeleteTooltip(tooltip);
    EXPECT_EQ(tooltip, nullptr);
    EXPECT_FALSE(::IsWindow(second));
    EXPECT_FALSE(manager.IsOwner(ownerWindow));
}

TEST_F(KTTooltipManagerTest, ARightToLeftOwnerGetsARightToLeftTooltip)
{
    ::SetWindowLongA(ownerWindow, GWL_EXSTYLE, ::GetWindowLongA(ownerWindow, GWL_EXSTYLE) | WS_EX_LAYOUTRTL);
    ASSERT_TRUE(CKTTooltipManager::CreateTooltipOfType(tooltip, owner, KT_TOOLTIP_TAB));
    EXPECT_NE(tooltip->GetExStyle() & WS_EX_LAYOUTRTL, 0u);
}

TEST_F(KTTooltipManagerTest, ParametersGoOnlyToTheToolkitsTooltipsOfTheNamedTypes)
{
    CKTTooltipManager manager;
    CKTToolTipParams params;
    params.balloon = TRUE;
    params.initialDelay = 900;
    params.maxDescWidth = 321;
    manager.SetTooltipParams(KT_TOOLTIP_TOOLBAR | KT_TOOLTIP_TAB, RUNTIME_CLASS(CKTToolTipCtrl), &params);
    EXPECT_EQ(manager.GetParams(1), params);
    EXPECT_EQ(manager.GetParams(2), params);
    EXPECT_EQ(manager.GetParams(0), CKTToolTipParams{}) << "a type outside the mask";

    ASSERT_TRUE(CKTTooltipManager::CreateTooltipOfType(tooltip, owner, KT_TOOLTIP_TOOLBAR));
    auto* own = dynamic_cast<CKTToolTipCtrl*>(tooltip);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetParams(), params);
    EXPECT_NE(own->GetStyle() & TTS_BALLOON, 0u);
    EXPECT_EQ(own->GetDelayTime(TTDT_INITIAL), 900);

    manager.SetTooltipParams(KT_TOOLTIP_TOOLBAR, RUNTIME_CLASS(CToolTipCtrl), &params);
    EXPECT_EQ(manager.GetParams(1), CKTToolTipParams{}) << "a plain tooltip takes no parameters";
    ASSERT_TRUE(CKTTooltipManager::CreateTooltipOfType(tooltip, owner, KT_TOOLTIP_TOOLBAR));
    EXPECT_EQ(tooltip->GetRuntimeClass(), RUNTIME_CLASS(CToolTipCtrl));

    // A class that makes no tooltip makes creation fail for its types.
    manager.SetTooltipParams(KT_TOOLTIP_TOOLBAR, RUNTIME_CLASS(CWnd), nullptr);
    EXPECT_FALSE(CKTTooltipManager::CreateTooltipOfType(tooltip, owner, KT_TOOLTIP_TOOLBAR));
    EXPECT_EQ(tooltip, nullptr);
}

TEST_F(KTTooltipManagerTest, OwnersHearOfChangesAndWindowsThatWentAreSkipped)
{
    CKTTooltipManager manager;
    const HWND gone = spy.Create("gone", WS_POPUP, 0, 0, 10, 10);
    CToolTipCtrl* goneTip = nullptr;
    ASSERT_TRUE(CKTTooltipManager::CreateTooltipOfType(goneTip, CWnd::FromHandle(gone), KT_TOOLTIP_TAB));
    ASSERT_TRUE(CKTTooltipManager::CreateTooltipOfType(tooltip, owner, KT_TOOLTIP_TOOLBAR));
    ::DestroyWindow(gone);  // without deleting its tooltip
    std::vector<WPARAM> masks;
    spy.SetHandler([&](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT&) {
        if (message == VIVI_UPDATETOOLTIPS) masks.push_back(wParam);
        return false;
    });
    manager.SetTooltipParams(KT_TOOLTIP_TOOLBAR, nullptr, nullptr);
    CKTVisualManager::SetDefaultManager(nullptr);  // a change of look
    EXPECT_EQ(masks, (std::vector<WPARAM>{KT_TOOLTIP_TOOLBAR, KT_TOOLTIP_ALL}));
    spy.SetHandler(nullptr);
    delete goneTip;
}

TEST_F(KTTooltipManagerTest, TheWorkspaceMakesTheManager)
{
    {
        CKTWorkspace workspace;
        ASSERT_TRUE(workspace.InitTooltipManager());
        EXPECT_NE(KTTooltipManager(), nullptr);
        EXPECT_EQ(workspace.TheTooltipManager(), KTTooltipManager());
    }
    EXPECT_EQ(KTTooltipManager(), nullptr);
}

TEST_F(KTTooltipManagerTest, TipTextsAreCopiedAndABalloonShowsTheTextAsTitle)
{
    CKTTooltipManager manager;
    CKTToolTipParams balloon;
    balloon.balloon = TRUE;
    manager.SetTooltipParams(KT_TOOLTIP_TAB, RUNTIME_CLASS(CKTToolTipCtrl), &balloon);
    manager.SetTooltipParams(KT_TOOLTIP_TOOLBAR, RUNTIME_CLASS(CKTToolTipCtrl), nullptr);
    const struct {
        const char* why;
        UINT type;
        const char* description;
        std::string tip, title;
    } cases[] = {
        {"plain: the text", KT_TOOLTIP_TOOLBAR, "Saves\tthe file", "Save", ""},
        {"balloon: the description under the text as title", KT_TOOLTIP_TAB, "Saves\tthe file", "Saves\tthe file",
         "Save"},
        {"balloon without description: no title", KT_TOOLTIP_TAB, nullptr, "Save", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_TRUE(CKTTooltipManager::CreateTooltipOfType(tooltip, owner, c.type));
        TOOLINFOA info{};
        CKTTooltipManager::SetTooltipText(&info, tooltip, c.type, "Save", c.description);
        ASSERT_NE(info.lpszText, nullptr);
        EXPECT_EQ(std::string(info.lpszText), c.tip);
        std::free(info.lpszText);
        WCHAR title[100] = {};
        TTGETTITLE get{sizeof get, 0, UINT(std::size(title)), title};
        tooltip->SendMessage(TTM_GETTITLE, 0, reinterpret_cast<LPARAM>(&get));
        EXPECT_EQ(std::string(title, title + std::char_traits<char16_t>::length(title)), c.title);
        auto* own = dynamic_cast<CKTToolTipCtrl*>(tooltip);
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(std::string(own->GetDescription()), c.description ? "Saves    the file" : "");
    }
    TOOLINFOA untouched{};
    CKTTooltipManager::SetTooltipText(&untouched, tooltip, 6, "Save");
    EXPECT_EQ(untouched.lpszText, nullptr) << "no such type";
}

}  // namespace
