// The tooltip manager: tooltips made, re-made and deleted by type, the
// owners it tells when parameters or the look change, and the tip texts it
// hands to tools.
#include <gtest/gtest.h>

#include <afx.h>
#include <commctrl.h>

#include <cstdlib>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/afxwin/CToolTipCtrl.h"
#include "res/app/resource.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/dialogs/KTToolTipCtrl.h"
#include "toolkit/dialogs/KTTooltipManager.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

// Checks the tooltip manager against real tooltip windows on a headless desktop. The fixture makes
// one owner popup through the message spy and holds one tooltip pointer, which the static create
// and delete calls fill, replace and set back to null. A test that needs a manager builds one on
// the stack, and KTTooltipManager() finds it while it lives; the tests without one cover the plain
// path. What owners hear is read from the spy, either by a count or by a handler that records the
// type masks.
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
        // The test body has ended, so a manager it built on the stack is already gone and this
        // delete runs without one. The pointer may also be null here, since some tests end with a
        // failed creation or an explicit delete.
        CKTTooltipManager::DeleteTooltip(tooltip);
        ::DestroyWindow(ownerWindow);
    }

    // Declared before the spy, so the desktop is made first and destroyed last.
    marlevo::testkit::HeadlessDesktop desktop{320, 240};
    marlevo::testkit::MessageSpy spy;
    HWND ownerWindow = nullptr;
    CWnd* owner = nullptr;
    CToolTipCtrl* tooltip = nullptr;
};

TEST_F(KTTooltipManagerTest, OnlySingleBitsAreTypes)
{
    // The index is the position of the one bit set: 8192 is 2 to the 13th and gives 13. Zero has
    // no bit and 3 has two, so both give -1. 16384 is a single bit as well, but bit 14 lies past
    // the last type.
    const struct {
        UINT type;
        int index;
    } cases[] = {{1, 0}, {2, 1}, {4, 2}, {8192, 13}, {0, -1}, {3, -1}, {16384, -1}, {0x80000000u, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(CKTTooltipManager::TypeIndex(c.type), c.index);
    }
    CKTTooltipManager manager;
    // The same bad values through creation: it must report failure, leave the pointer null and
    // list no owner, although a manager is there to list one.
    for (UINT type : {0u, 3u, 16384u}) {
        SCOPED_TRACE(type);
        EXPECT_FALSE(CKTTooltipManager::CreateTooltipOfType(tooltip, owner, type));
        EXPECT_EQ(tooltip, nullptr);
    }
    EXPECT_EQ(manager.GetOwnerCount(), 0);
}

TEST_F(KTTooltipManagerTest, WithoutManagerAPlainTooltipIsMadeAndNoOwnerIsKept)
{
    ASSERT_EQ(KTTooltipManager(), nullptr);
    ASSERT_TRUE(CKTTooltipManager::CreateTooltipOfType(tooltip, owner, KT_TOOLTIP_TOOLBAR));
    ASSERT_NE(tooltip->GetSafeHwnd(), nullptr);
    // Runtime classes are compared by address, so a class derived from CToolTipCtrl would fail
    // here.
    EXPECT_EQ(tooltip->GetRuntimeClass(), RUNTIME_CLASS(CToolTipCtrl));
    // Both bits must be set; testing the masked value for non-zero would pass with only one of
    // them.
    EXPECT_EQ(tooltip->GetStyle() & (TTS_ALWAYSTIP | TTS_NOPREFIX), DWORD(TTS_ALWAYSTIP | TTS_NOPREFIX));
    EXPECT_EQ(::GetWindow(tooltip->GetSafeHwnd(), GW_OWNER), ownerWindow);
}

TEST_F(KTTooltipManagerTest, MakingAgainReplacesTheTooltipAndListsTheOwnerOnce)
{
    CKTTooltipManager manager;
    ASSERT_EQ(KTTooltipManager(), &manager);
    ASSERT_TRUE(CKTTooltipManager::CreateTooltipOfType(tooltip, owner, KT_TOOLTIP_TOOLBAR));
    // The handle is kept because the second creation changes the pointer, and the old window could
    // not be asked about afterwards.
    const HWND first = tooltip->GetSafeHwnd();
    ASSERT_TRUE(CKTTooltipManager::CreateTooltipOfType(tooltip, owner, KT_TOOLTIP_TOOLBAR));
    EXPECT_FALSE(::IsWindow(first)) << "the old tooltip is destroyed";
    EXPECT_TRUE(::IsWindow(tooltip->GetSafeHwnd()));
    EXPECT_TRUE(manager.IsOwner(ownerWindow));
    EXPECT_EQ(manager.GetOwnerCount(), 1);

    // Saved before the delete, which sets the pointer to null.
    const HWND second = tooltip->GetSafeHwnd();
    CKTTooltipManager::DeleteTooltip(tooltip);
    EXPECT_EQ(tooltip, nullptr);
    EXPECT_FALSE(::IsWindow(second));
    EXPECT_FALSE(manager.IsOwner(ownerWindow));
}

TEST_F(KTTooltipManagerTest, AnOwnerStaysListedUntilItsLastTooltipIsDeleted)
{
    CKTTooltipManager manager;
    CToolTipCtrl* second = nullptr;
    ASSERT_TRUE(CKTTooltipManager::CreateTooltipOfType(tooltip, owner, KT_TOOLTIP_TOOLBAR));
    ASSERT_TRUE(CKTTooltipManager::CreateTooltipOfType(second, owner, KT_TOOLTIP_TAB));
    // Remaking the tab tooltip must not count as a third tooltip of this owner. If it did, the two
    // deletes below would leave the owner listed and the final count would be 1.
    ASSERT_TRUE(CKTTooltipManager::CreateTooltipOfType(second, owner, KT_TOOLTIP_TAB)) << "made again";
    EXPECT_EQ(manager.GetOwnerCount(), 1);

    CKTTooltipManager::DeleteTooltip(tooltip);
    EXPECT_TRUE(manager.IsOwner(ownerWindow)) << "its other tooltip still hears of changes";
    // Drops what the creations and the delete sent, so the count of 1 belongs to UpdateTooltips
    // alone.
    spy.Clear();
    manager.UpdateTooltips(KT_TOOLTIP_TAB);
    EXPECT_EQ(spy.Count("owner", VIVI_UPDATETOOLTIPS), 1);

    CKTTooltipManager::DeleteTooltip(second);
    EXPECT_FALSE(manager.IsOwner(ownerWindow));
    EXPECT_EQ(manager.GetOwnerCount(), 0);
}

TEST_F(KTTooltipManagerTest, TheGlobalMaximumWidthIsSentOnlyWhenSet)
{
    // The width is process-wide state that later tests would see, so it is put back at the end.
    const int saved = globalData.nTooltipMaxWidth;
    for (int width : {-1, 150}) {
        SCOPED_TRACE(width);
        // A tooltip control that was never given a maximum width reports -1, so the first pass
        // shows that nothing was sent. Each pass makes the tooltip anew and so starts from a fresh
        // control.
        globalData.nTooltipMaxWidth = width;
        ASSERT_TRUE(CKTTooltipManager::CreateTooltipOfType(tooltip, owner, KT_TOOLTIP_TOOLBAR));
        EXPECT_EQ(tooltip->GetMaxTipWidth(), width);
    }
    globalData.nTooltipMaxWidth = saved;
}

TEST_F(KTTooltipManagerTest, ARightToLeftOwnerGetsARightToLeftTooltip)
{
    ::SetWindowLongA(ownerWindow, GWL_EXSTYLE, ::GetWindowLongA(ownerWindow, GWL_EXSTYLE) | WS_EX_LAYOUTRTL);
    // The owner's extended style was changed just before, because the tooltip takes its direction
    // while it is being made.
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
    // The mask joins two single-bit types, which sit at indexes 1 (toolbar) and 2 (tab). Both get
    // the whole record, and index 0 must keep its defaults.
    manager.SetTooltipParams(KT_TOOLTIP_TOOLBAR | KT_TOOLTIP_TAB, RUNTIME_CLASS(CKTToolTipCtrl), &params);
    EXPECT_EQ(manager.GetParams(1), params);
    EXPECT_EQ(manager.GetParams(2), params);
    EXPECT_EQ(manager.GetParams(0), CKTToolTipParams{}) << "a type outside the mask";

    ASSERT_TRUE(CKTTooltipManager::CreateTooltipOfType(tooltip, owner, KT_TOOLTIP_TOOLBAR));
    // The cast proves that the class registered for the type was the one made, and gives access to
    // the record it holds.
    auto* own = dynamic_cast<CKTToolTipCtrl*>(tooltip);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetParams(), params);
    // The record has to reach the control itself, so the balloon style and the delay are read back
    // from the window.
    EXPECT_NE(own->GetStyle() & TTS_BALLOON, 0u);
    EXPECT_EQ(own->GetDelayTime(TTDT_INITIAL), 900);

    // The record passed here is not kept: with a plain class the type falls back to default
    // parameters.
    manager.SetTooltipParams(KT_TOOLTIP_TOOLBAR, RUNTIME_CLASS(CToolTipCtrl), &params);
    EXPECT_EQ(manager.GetParams(1), CKTToolTipParams{}) << "a plain tooltip takes no parameters";
    ASSERT_TRUE(CKTTooltipManager::CreateTooltipOfType(tooltip, owner, KT_TOOLTIP_TOOLBAR));
    EXPECT_EQ(tooltip->GetRuntimeClass(), RUNTIME_CLASS(CToolTipCtrl));

    // A class that makes no tooltip makes creation fail for its types.
    manager.SetTooltipParams(KT_TOOLTIP_TOOLBAR, RUNTIME_CLASS(CWnd), nullptr);
    // The tooltip from the previous creation is still there when this call starts. The null
    // pointer afterwards shows that a failed creation removes the old tooltip too.
    EXPECT_FALSE(CKTTooltipManager::CreateTooltipOfType(tooltip, owner, KT_TOOLTIP_TOOLBAR));
    EXPECT_EQ(tooltip, nullptr);
}

TEST_F(KTTooltipManagerTest, TheButtonMaskChangesOnlyTheButtonTypeAndTellsEveryOwner)
{
    CKTTooltipManager manager;
    const HWND otherWindow = spy.Create("other", WS_POPUP, 0, 0, 10, 10);
    CToolTipCtrl* otherTip = nullptr;
    ASSERT_TRUE(CKTTooltipManager::CreateTooltipOfType(tooltip, owner, KT_TOOLTIP_TOOLBAR));
    ASSERT_TRUE(CKTTooltipManager::CreateTooltipOfType(otherTip, CWnd::FromHandle(otherWindow), KT_TOOLTIP_BUTTON));
    // Window and mask are kept together and in order, so the check covers who was told, of what,
    // and in which sequence.
    std::vector<std::pair<HWND, WPARAM>> told;
    spy.SetHandler([&](HWND window, UINT message, WPARAM wParam, LPARAM, LRESULT&) {
        if (message == VIVI_UPDATETOOLTIPS) told.emplace_back(window, wParam);
        return false;
    });
    CKTToolTipParams params;
    params.drawSeparator = TRUE;
    params.marginX = 3;
    // 0x40 is bit 6, so only the record and class at index 6 may change.
    manager.SetTooltipParams(0x40, RUNTIME_CLASS(CKTToolTipCtrl), &params);
    // The handler writes to a local vector, and the spy outlives the test body. Taking it off here
    // also keeps the later change out of the list.
    spy.SetHandler(nullptr);
    for (int index = 0; index < CKTTooltipManager::kTypeCount; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(manager.GetParams(index), index == 6 ? params : CKTToolTipParams{});
        EXPECT_EQ(manager.GetControlClass(index), index == 6 ? RUNTIME_CLASS(CKTToolTipCtrl) : nullptr);
    }
    // The first window owns only a toolbar tooltip and is told all the same; the owners hear in
    // the order in which their tooltips were made.
    EXPECT_EQ(told, (std::vector<std::pair<HWND, WPARAM>>{{ownerWindow, 0x40}, {otherWindow, 0x40}}));

    // A null class: the masked types are plain tooltips with default records again.
    manager.SetTooltipParams(0x40, nullptr, &params);
    EXPECT_EQ(manager.GetParams(6), CKTToolTipParams{});
    EXPECT_EQ(manager.GetControlClass(6), nullptr);
    ASSERT_TRUE(CKTTooltipManager::CreateTooltipOfType(otherTip, CWnd::FromHandle(otherWindow), KT_TOOLTIP_BUTTON));
    EXPECT_EQ(otherTip->GetRuntimeClass(), RUNTIME_CLASS(CToolTipCtrl));
    // The fixture cleans up only its own tooltip, so this one goes by hand, before its owner
    // window.
    CKTTooltipManager::DeleteTooltip(otherTip);
    ::DestroyWindow(otherWindow);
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
    // Null for both class and record is a valid call and still counts as a change that owners hear
    // of.
    manager.SetTooltipParams(KT_TOOLTIP_TOOLBAR, nullptr, nullptr);
    CKTVisualManager::SetDefaultManager(nullptr);  // a change of look
    // The surviving owner hears once of each change: first the mask that was passed, then every
    // type, since a new look touches them all.
    EXPECT_EQ(masks, (std::vector<WPARAM>{KT_TOOLTIP_TOOLBAR, KT_TOOLTIP_ALL}));
    spy.SetHandler(nullptr);
    // Destroying the owner window freed no C++ object, so the test deletes this one itself.
    delete goneTip;
}

TEST_F(KTTooltipManagerTest, TheWorkspaceMakesTheManager)
{
    {
        // The inner block ends the workspace's life, so the check after it can show that the
        // manager goes with its workspace.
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
    // Tab tooltips become balloons, while toolbar tooltips use the same class with a null record
    // and so stay plain. The table below needs both kinds.
    manager.SetTooltipParams(KT_TOOLTIP_TAB, RUNTIME_CLASS(CKTToolTipCtrl), &balloon);
    manager.SetTooltipParams(KT_TOOLTIP_TOOLBAR, RUNTIME_CLASS(CKTToolTipCtrl), nullptr);
    const std::string command = "Add Input\nAdd Input";  // the string of ID_INPUT_ADD
    // A null text with described set means a description by string id; a null text without it
    // means no description. In the description a tab becomes four spaces, while the tip text of a
    // balloon keeps the tab.
    const struct {
        const char* why;
        UINT type;
        const char* text;  // null: by string id
        bool described;
        std::string tip, title;
        UINT icon;
        std::string description;
    } cases[] = {
        {"plain, no description", KT_TOOLTIP_TOOLBAR, nullptr, false, "Save", "", TTI_NONE, ""},
        {"plain, description text", KT_TOOLTIP_TOOLBAR, "Saves\tthe file", true, "Save", "", TTI_NONE,
         "Saves    the file"},
        {"plain, description by id", KT_TOOLTIP_TOOLBAR, nullptr, true, "Save", "", TTI_NONE, command},
        {"balloon, no description: no title", KT_TOOLTIP_TAB, nullptr, false, "Save", "", TTI_NONE, ""},
        {"balloon, description text under the text as title", KT_TOOLTIP_TAB, "Saves\tthe file", true,
         "Saves\tthe file", "Save", TTI_INFO, "Saves    the file"},
        {"balloon, description by id", KT_TOOLTIP_TAB, nullptr, true, command, "Save", TTI_INFO, command},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // A new tooltip for each case, so no title or description is left over from the case
        // before.
        ASSERT_TRUE(CKTTooltipManager::CreateTooltipOfType(tooltip, owner, c.type));
        TOOLINFOA info{};
        if (c.text == nullptr && c.described) {
            // The UINT cast picks the overload that takes a string id.
            CKTTooltipManager::SetTooltipText(&info, tooltip, c.type, "Save", UINT(ID_INPUT_ADD));
        } else {
            CKTTooltipManager::SetTooltipText(&info, tooltip, c.type, "Save", c.text);
        }
        ASSERT_NE(info.lpszText, nullptr);
        EXPECT_EQ(std::string(info.lpszText), c.tip);
        // The tip text is a heap copy that belongs to the caller, who releases it with free.
        std::free(info.lpszText);
        WCHAR title[100] = {};
        TTGETTITLE get{sizeof get, 0, UINT(std::size(title)), title};
        tooltip->SendMessage(TTM_GETTITLE, 0, reinterpret_cast<LPARAM>(&get));
        // The title comes back as wide characters. The expected titles are plain ASCII, so copying
        // them one by one into a narrow string loses nothing.
        EXPECT_EQ(std::string(title, title + std::char_traits<char16_t>::length(title)), c.title);
        if (!c.title.empty()) {
            EXPECT_EQ(get.uTitleBitmap, c.icon);
        }
        auto* own = dynamic_cast<CKTToolTipCtrl*>(tooltip);
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(std::string(own->GetDescription()), c.description);
    }
    TOOLINFOA untouched{};
    // 6 is binary 110, two bits and so no type; the text pointer must stay null.
    CKTTooltipManager::SetTooltipText(&untouched, tooltip, 6, "Save");
    EXPECT_EQ(untouched.lpszText, nullptr) << "no such type";
}

}  // namespace
