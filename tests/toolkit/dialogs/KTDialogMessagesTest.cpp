// The registered messages of the dialog units: one id per name, the same id
// for every reader (also one that reads it in a static initialiser, before
// main), and messages maps that compare with it.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/afxwin/AfxMsg.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/afxwin/CWnd.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/SystemMetrics.h"
#include "toolkit/core/KTDragDistance.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/docking/KTDragFrameImpl.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/dialogs/KTTooltipManager.h"

namespace {

// Read while this file's statics are made, in no known order with the
// library's: the id must already be the receiver's.
const UINT g_updateTooltipsAtStartUp = VIVI_UPDATETOOLTIPS;
const UINT g_imageSizeAtStartUp = VIVI_GET_TOOLTIP_IMAGE_SIZE;
const SIZE g_dragDistanceAtStartUp{GetSystemMetrics(SM_CXDRAG), GetSystemMetrics(SM_CYDRAG)};

TEST(KTDialogMessagesTest, EveryNameOfTheTableHasOneIdOfItsOwn)
{
    const std::vector<std::string> names = {
        "VIVI_UPDATETOOLTIPS", "VIVI_GET_TOOLTIP_IMAGE_SIZE", "VIVI_ON_DRAW_TOOLTIP_IMAGE",
        "VIVI_CLOSEFINDREPLACEDLG", "commdlg_FindReplace", "VIVI_ON_CONTROLBAR_DPI_CHANGED",
        "VIVI_ON_PRESS_CLOSE_BUTTON", "VIVI_ONCCONTEXTHELPMODE", "VIVI_ONCHANGEUNDERLINE", "VIVI_ONCLICKINFOTIP",
        "VIVI_ONDRAWCUSTOMINFOTIP", "VIVI_ONDRAWNCSPECIALAREA", "VIVI_ONGETGESTURECONFIG", "VIVI_ONSETCONTROLAERO",
        "VIVI_ONSETCONTROBACKSTAGEMMODE", "VIVI_ONSETCONTROLVMMODE", "VIVI_ONUPDATECAPTION",
        "VIVI_SCROLLONCHANGEFOCUS", "VIVI_PROPERTYLIST_LAYOUT_CHANGED", "VIVI_PROPERTYLIST_SORTING_MODE_CHANGED",
        "VIVI_PROPERTYCHANGED", "VIVI_PROPERTY_COMMAND_CLICKED", "VIVI_PROPERTY_GET_MENU_ITEM_STATE",
        "VIVI_PROPERTY_GROUP_CHANGED", "VIVI_PROPERTY_GROUP_CHANGING", "VIVI_PROPERTY_MENU_ITEM_SELECTED",
        "KTM_ON_AFTER_SHELL_COMMAND", "KTM_ON_SHELL_NOTIFY"};
    const auto& table = KTDialogMessageTable();
    ASSERT_EQ(table.size(), names.size());
    std::set<UINT> ids;
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(std::string(table[i]->Name()), names[i]);
        const UINT id = *table[i];
        EXPECT_GE(id, 0xC000u);
        EXPECT_LE(id, 0xFFFFu);
        EXPECT_EQ(::RegisterWindowMessageA(names[i].c_str()), id) << "the same name gives the same id";
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), names.size()) << "different names give different ids";
}

// A window whose message map lists a registered message.
class ImageOwner : public CWnd {
public:
    int heard = 0;

protected:
    LRESULT OnGetImageSize(WPARAM, LPARAM size)
    {
        ++heard;
        *reinterpret_cast<SIZE*>(size) = SIZE{16, 16};
        return 1;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ImageOwner, CWnd)
ON_REGISTERED_MESSAGE(VIVI_GET_TOOLTIP_IMAGE_SIZE, OnGetImageSize)
END_MESSAGE_MAP()

TEST(KTDialogMessagesTest, AnIdReadBeforeMainReachesTheReceiver)
{
    marlevo::testkit::HeadlessDesktop desktop{320, 240};
    ASSERT_NE(g_updateTooltipsAtStartUp, 0u);
    EXPECT_EQ(g_updateTooltipsAtStartUp, UINT(VIVI_UPDATETOOLTIPS));

    ImageOwner owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
    SIZE size{};
    EXPECT_EQ(owner.SendMessage(g_imageSizeAtStartUp, 0, reinterpret_cast<LPARAM>(&size)), 1);
    EXPECT_EQ(owner.heard, 1);
    EXPECT_EQ(size.cx, 16);
    owner.SendMessage(WM_NULL);
    EXPECT_EQ(owner.heard, 1) << "the map never takes another message for the registered one";

    // The manager tells owners with the id the static initialiser read.
    marlevo::testkit::MessageSpy spy;
    const HWND listed = spy.Create("listed", WS_POPUP, 0, 0, 10, 10);
    CKTTooltipManager manager;
    CToolTipCtrl* tooltip = nullptr;
    ASSERT_TRUE(CKTTooltipManager::CreateTooltipOfType(tooltip, CWnd::FromHandle(listed), KT_TOOLTIP_BUTTON));
    spy.Clear();
    manager.UpdateTooltips(KT_TOOLTIP_BUTTON);
    EXPECT_EQ(spy.Count("listed", g_updateTooltipsAtStartUp), 1);
    CKTTooltipManager::DeleteTooltip(tooltip);
    ::DestroyWindow(listed);
    owner.DestroyWindow();
}

// The drag distance is the system's as the program started: a later change
// of the system's metrics (here a screen of another DPI) moves none of its
// users.
TEST(KTDialogMessagesTest, TheDragDistanceIsReadOnceAsTheProgramStarts)
{
    {
        marlevo::testkit::HeadlessDesktop desktop{320, 240, 144};
        KTRebuildGlobalDataForTest();
        const SIZE now{GetSystemMetrics(SM_CXDRAG), GetSystemMetrics(SM_CYDRAG)};
        ASSERT_NE(now.cx, g_dragDistanceAtStartUp.cx) << "the system's distance has changed since the start";
        const SIZE distance = KTGetDragDistance();
        EXPECT_EQ(distance.cx, g_dragDistanceAtStartUp.cx);
        EXPECT_EQ(distance.cy, g_dragDistanceAtStartUp.cy);
        EXPECT_EQ(CKTDragFrameImpl::DragSize(), CSize(g_dragDistanceAtStartUp)) << "docking's drag frame";
        const POINT press{10, 10};
        const int dx = std::max(int(g_dragDistanceAtStartUp.cx), 2);
        EXPECT_FALSE(CKTGlobalUtils::IsDragDistanceExceeded(POINT{press.x + dx, press.y}, press));
        EXPECT_TRUE(CKTGlobalUtils::IsDragDistanceExceeded(POINT{press.x + dx + 1, press.y}, press));
    }
    KTRebuildGlobalDataForTest();
}

}  // namespace
