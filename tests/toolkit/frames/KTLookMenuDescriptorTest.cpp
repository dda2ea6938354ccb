// The application's look menu: built once from the flag word's groups in
// their order, and the application-command test over its command range.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/user/Menu.h"
#include "toolkit/frames/workspace/KTLookMenuDescriptor.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/frames/workspace/KTWinApp.h"
#include "toolkit/themes/KTVisualManagerVS2010.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"

namespace {

constexpr UINT kFirstCommand = 500;

class MenuApp : public CWinApp, public CKTWinApp {
public:
    MenuApp() : CWinApp("Marlevo") {}
    int GetRecentFileCount() const override { return 0; }
    CString GetRecentFilePath(int) const override { return CString(); }
    BOOL GetRecentFileDisplayName(CString&, int, LPCSTR, int, BOOL) const override { return FALSE; }
    using CKTWinApp::SetLookMenu;
    using CKTWinApp::SetSpecialCommandId;
};

// A descriptor that counts its menus and can refuse a group.
class CountingDescriptor : public CKTLookMenuDescriptor {
public:
    using CKTLookMenuDescriptor::CKTLookMenuDescriptor;
    BOOL AddLooks(int first, int last) override
    {
        calls.emplace_back(first, last);
        if (first == refuseFrom) return FALSE;
        return CKTLookMenuDescriptor::AddLooks(first, last);
    }
    BOOL CreateMenu(int* result) override
    {
        ++menusMade;
        return CKTLookMenuDescriptor::CreateMenu(result);
    }
    std::vector<std::pair<int, int>> calls;
    int refuseFrom = -1;
    int menusMade = 0;
};

std::vector<std::string> MenuTexts(HMENU menu)
{
    std::vector<std::string> texts;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        char text[128] = {};
        ::GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        texts.emplace_back(text);
    }
    return texts;
}

std::vector<UINT> MenuIds(HMENU menu)
{
    std::vector<UINT> ids;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) ids.push_back(::GetMenuItemID(menu, i));
    return ids;
}

}  // namespace

// Each bit gives its range of the look table, in the table's bit order.
TEST(KTLookMenuDescriptor, EachBitGivesItsLooksInOrder)
{
    MenuApp app;
    struct Case {
        uint32_t flags;
        std::vector<std::pair<int, int>> ranges;
    };
    const Case cases[] = {
        {0x20, {{5, 8}}},
        {0x1 | 0x100, {{0, 0}, {11, 11}}},
        {0x1000 | 0x2000, {{25, 28}, {22, 24}}},  // Office 2016 before Visual Studio 2017
        {0x400 | 0x800, {{13, 15}, {19, 21}}},    // 16 to 18 are never asked for
        {0x10000 | 0x8000 | 0x4000, {{29, 31}, {32, 35}, {36, 39}}},
    };
    for (const Case& c : cases) {
        CountingDescriptor descriptor(c.flags, kFirstCommand, kFirstCommand + 40);
        BuildAppMenu(descriptor, nullptr);
        EXPECT_EQ(descriptor.calls, c.ranges) << std::hex << c.flags;
    }
    CountingDescriptor office(0x20, kFirstCommand, kFirstCommand + 40);
    BuildAppMenu(office, nullptr);
    EXPECT_EQ(MenuTexts(office.menu), (std::vector<std::string>{"Off&ice 2007 &Blue", "Off&ice 2007 B&lack",
                                                                  "Off&ice 2007 &Silver", "Off&ice 2007 &Aqua"}));
    EXPECT_EQ(MenuIds(office.menu), (std::vector<UINT>{505, 506, 507, 508}));
    EXPECT_STREQ(app.GetPrompt(505), "Activate Office 2007 Blue application look")
        << "the status text is the command's prompt";
}

// Every bit: the 37 looks, each item the text after the line feed.
TEST(KTLookMenuDescriptor, EveryBitGivesTheThirtySevenLooks)
{
    MenuApp app;
    CKTLookMenuDescriptor descriptor(0x1FFFF, kFirstCommand, kFirstCommand + 40);
    BuildAppMenu(descriptor, nullptr);
    const std::vector<std::string> texts = MenuTexts(descriptor.menu);
    ASSERT_EQ(texts.size(), 37u);
    EXPECT_EQ(texts[0], "&Windows Native");
    EXPECT_EQ(texts[11], "Visual Studio 20&10");
    EXPECT_EQ(texts[16], "O&ffice 2013 W&hite");
    EXPECT_EQ(texts[19], "Office 201&6 &Colorful") << "0x2000 before 0x1000";
    EXPECT_EQ(texts[23], "Visual Studio 201&7 &Light");
    for (const std::string& text : texts) EXPECT_EQ(text.find('\n'), std::string::npos) << text;
    const std::vector<UINT> ids = MenuIds(descriptor.menu);
    for (UINT id : ids) EXPECT_TRUE(id < kFirstCommand + 16 || id > kFirstCommand + 18) << id;
}

// The first group that cannot be added ends the menu.
TEST(KTLookMenuDescriptor, AFailingGroupEndsTheMenu)
{
    MenuApp app;
    CountingDescriptor descriptor(0x1 | 0x20 | 0x80, kFirstCommand, kFirstCommand + 40);
    descriptor.refuseFrom = 5;
    BuildAppMenu(descriptor, nullptr);
    EXPECT_EQ(descriptor.calls, (std::vector<std::pair<int, int>>{{0, 0}, {5, 8}}));
    EXPECT_EQ(MenuTexts(descriptor.menu), (std::vector<std::string>{"&Windows Native"}));
}

// A group whose ids would pass the command range's end is refused whole and
// ends the menu; a group that ends on the range's last id is added.
TEST(KTLookMenuDescriptor, AGroupPastTheLastCommandEndsTheMenu)
{
    MenuApp app;
    const struct {
        UINT lastCommand;
        std::vector<UINT> ids;
    } cases[] = {
        {kFirstCommand + 7, {500}},
        {kFirstCommand + 8, {500, 505, 506, 507, 508}},
        {kFirstCommand + 10, {500, 505, 506, 507, 508, 510}},
    };
    for (const auto& c : cases) {
        CKTLookMenuDescriptor descriptor(0x1 | 0x20 | 0x80, kFirstCommand, c.lastCommand);
        BuildAppMenu(descriptor, nullptr);
        EXPECT_EQ(MenuIds(descriptor.menu), c.ids) << c.lastCommand;
        EXPECT_FALSE(descriptor.AddLooks(3, 2)) << "an empty range";
        EXPECT_FALSE(descriptor.AddLooks(-1, 0)) << "an index before the table";
    }
    CKTLookMenuDescriptor high(0x1, 0xFFFFFFF0u, 0xFFFFFFFFu);
    BuildAppMenu(high, nullptr);
    EXPECT_FALSE(high.AddLooks(36, 39)) << "ids that would wrap round";
}

// An application object that is no toolkit application gets an empty menu.
TEST(KTLookMenuDescriptor, AnApplicationThatIsNoToolkitApplicationGetsAnEmptyMenu)
{
    CWinApp plain("Plain");
    CountingDescriptor descriptor(0x1FFFF, kFirstCommand, kFirstCommand + 40);
    BuildAppMenu(descriptor, nullptr);
    ASSERT_NE(descriptor.menu, nullptr);
    EXPECT_EQ(::GetMenuItemCount(descriptor.menu), 0);
    EXPECT_TRUE(descriptor.calls.empty());
}

// The application's menu handle is made once, on first use, with its result.
TEST(KTLookMenuDescriptor, TheApplicationMenuIsMadeOnFirstUse)
{
    MenuApp app;
    EXPECT_EQ(app.GetAppMenuHandle(), nullptr) << "no descriptor, no menu";
    auto descriptor = std::make_unique<CountingDescriptor>(0x100, kFirstCommand, kFirstCommand + 20);
    descriptor->result = 7;
    CountingDescriptor* counting = descriptor.get();
    app.SetLookMenu(std::move(descriptor));
    EXPECT_EQ(counting->menusMade, 0) << "nothing before it is asked for";
    int result = 0;
    const HMENU menu = app.GetAppMenuHandle(&result);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(result, 7);
    result = 0;
    EXPECT_EQ(app.GetAppMenuHandle(&result), menu);
    EXPECT_EQ(result, 7);
    EXPECT_EQ(counting->menusMade, 1);
    EXPECT_EQ(MenuTexts(menu), (std::vector<std::string>{"Visual Studio 20&10"}));
}

// With special command 500 and a menu range 500-520: 510 is an application
// command, 530 is not, and no id is one without a special command.
TEST(KTLookMenuDescriptor, TheApplicationCommandTest)
{
    MenuApp app;
    app.SetLookMenu(std::make_unique<CKTLookMenuDescriptor>(0x100, 500, 520));
    struct Case {
        UINT special, id;
        BOOL expected;
    };
    const Case cases[] = {{500, 500, TRUE}, {500, 510, TRUE}, {500, 520, TRUE}, {500, 530, FALSE},
                          {500, 499, FALSE}, {0, 510, FALSE},  {0, 500, FALSE},  {600, 600, TRUE}};
    for (const Case& c : cases) {
        app.SetSpecialCommandId(c.special);
        EXPECT_EQ(app.IsApplicationCommand(c.id), c.expected) << c.special << " " << c.id;
    }
}

// The menu with every bit as the toolkit's popup menu shows it in the 2010
// studio look, at 96 DPI. Tolerance 0: the same program draws the same
// pixels; the golden changes only when the drawing does.
TEST(KTLookMenuDescriptor, TheMenuWithEveryBitAsAPopupMenu)
{
    marlevo::testkit::HeadlessDesktop desktop(640, 900, 96);
    KTRebuildGlobalDataForTest();
    MenuApp app;
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManagerVS2010));
    CKTLookMenuDescriptor descriptor(0x1FFFF, kFirstCommand, kFirstCommand + 40);
    BuildAppMenu(descriptor, nullptr);
    auto* owner = new CFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(owner->Create(nullptr, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200)));
    owner->m_bAutoMenuEnable = FALSE;  // the items keep the menu's states: all enabled
    auto* popup = new CKTPopupMenu;
    ASSERT_TRUE(popup->CreatePopup(owner, 10, 10, descriptor.menu));
    CKTPopupMenuBar* bar = popup->GetMenuBar();
    CRect client;
    bar->GetClientRect(client);
    marlevo::testkit::PixelCanvas canvas(client.Width(), -client.Height());
    CDC dc;
    dc.Attach(canvas.dc());
    bar->DoPaint(&dc);
    dc.Detach();
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(
        canvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/frames/golden/look_menu_every_bit.png", 0,
        "look_menu_every_bit"));
    popup->DestroyWindow();
    owner->DestroyWindow();
    CKTVisualManager::SetDefaultManager(nullptr);
    CKTVisualManager::DestroyCurrent(FALSE);
}
