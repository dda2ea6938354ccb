/*
 * Checks the data side of the menu button: how a menu becomes a tree of items and turns back into
 * a menu, and how that tree is archived, copied, searched, checked against unpermitted commands
 * and described to accessibility clients. SampleMenu supplies the tree that several tests share,
 * and ItemAt and ItemInfo look into the button and the rebuilt menu by position. Archived and
 * ReadInto pass a button through bytes in memory. The registry store and the list of unpermitted
 * commands outlive a test, so the fixture clears them.
 */
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/registry/RegistryStore.h"
#include "tests/toolkit/toolbars/ArchiveBytes.h"
#include "toolkit/core/KTRegistry.h"
#include "toolkit/core/KTAccessibility.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "tests/toolkit/WorkspaceLoadSpy.h"
#include "toolkit/toolbars/KTSearchResults.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

namespace kt_toolbar_menu_button_test {

namespace {

using toolbartest::Bytes;

// Gives the process an application object with a registry key. It is declared ahead of the
// workspace in the test that stores version numbers.
class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("Marlevo") { SetRegistryKey("Korvadel"); }
};

// The menu of the tests: a default item, a separator, a grayed item, a
// checked radio item, an item after a column break and a sub-menu with a
// checked item.
HMENU SampleMenu()
{
    // Once appended with MF_POPUP the sub-menu belongs to the outer menu, so callers destroy only
    // the handle they are given. Tests address the items by position, 0 to 5, so a new entry
    // belongs at the end.
    HMENU sub = ::CreatePopupMenu();
    ::AppendMenuA(sub, MF_STRING | MF_CHECKED, 104, "&Inner");
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuA(menu, MF_STRING, 100, "&Open\tCtrl+O");
    ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(menu, MF_STRING | MF_GRAYED, 101, "Grayed");
    ::AppendMenuA(menu, MF_STRING | MF_CHECKED | MFT_RADIOCHECK, 102, "Radio");
    ::AppendMenuA(menu, MF_STRING | MF_MENUBREAK, 103, "Next column");
    ::AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "&Sub");
    ::SetMenuDefaultItem(menu, 100, FALSE);
    return menu;
}

// Gives null for an index past the end. The cast is unchecked and relies on the items being menu
// buttons themselves, which the first test confirms with IsKindOf.
const CKTToolbarMenuButton* ItemAt(const CKTToolbarMenuButton& button, int index)
{
    POSITION at = button.GetCommands().FindIndex(index);
    return at != nullptr ? static_cast<const CKTToolbarMenuButton*>(button.GetCommands().GetAt(at)) : nullptr;
}

// Looks up by position, since a separator has no id of its own to search for. The structure starts
// zeroed, so a failed call reads as no flags and no sub-menu.
MENUITEMINFOA ItemInfo(HMENU menu, int position)
{
    MENUITEMINFOA info{};
    // The call fails unless the size is filled in first.
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU;
    ::GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &info);
    return info;
}

// SerializeButton both stores and loads, with the archive deciding the direction; that is why the
// button is not const here.
Bytes Archived(CKTToolbarMenuButton& button)
{
    return toolbartest::Store([&button](CArchive& archive) { button.SerializeButton(archive); });
}

// Gives FALSE when the bytes cannot be read as a button, which the damage test relies on.
BOOL ReadInto(const Bytes& bytes, CKTToolbarMenuButton& button)
{
    return toolbartest::Load(bytes, [&button](CArchive& archive) { button.SerializeButton(archive); });
}

class KTToolbarMenuButtonTest : public ::testing::Test {
protected:
    void SetUp() override { CRegistryStore::Instance().Reset(); }
    void TearDown() override
    {
        // The list is static to the toolbar class, so entries left behind would change the result
        // of later tests.
        CKTToolBar::UnpermittedCommands().RemoveAll();
        CRegistryStore::Instance().Reset();
    }
};

}  // namespace

TEST_F(KTToolbarMenuButtonTest, ItemsTakeTheMenuFlagsAndGiveThemBack)
{
    HMENU menu = SampleMenu();
    CKTToolbarMenuButton button(0, menu, -1, "&File");
    ::DestroyMenu(menu);
    ASSERT_EQ(button.GetCommands().GetCount(), 6);

    // A sub-menu takes the shared kSubMenuCommand as its id and carries no style bit for being
    // one. Styles are compared whole, so a stray extra bit fails too.
    const struct {
        int index;
        UINT command;
        UINT style;
        BOOL radio;
        BOOL isDefault;
    } rows[] = {
        {0, 100, 0, FALSE, TRUE},
        {1, 0, CKTToolbarButton::kSeparator, FALSE, FALSE},
        {2, 101, CKTToolbarButton::kDisabled, FALSE, FALSE},
        {3, 102, CKTToolbarButton::kChecked, TRUE, FALSE},
        {4, 103, CKTToolbarButton::kMenuColumnBreak, FALSE, FALSE},
        {5, CKTToolbarButton::kSubMenuCommand, 0, FALSE, FALSE},
    };
    for (const auto& row : rows) {
        const CKTToolbarMenuButton* item = ItemAt(button, row.index);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->m_nID, row.command) << row.index;
        EXPECT_EQ(item->GetStyle(), row.style) << row.index;
        EXPECT_EQ(item->m_bIsRadio, row.radio) << row.index;
        EXPECT_EQ(item->m_bDefault, row.isDefault) << row.index;
        EXPECT_TRUE(item->IsKindOf(RUNTIME_CLASS(CKTToolbarMenuButton))) << "items are of the button's kind";
    }
    // The label keeps its ampersand and the shortcut after the tab; they are taken apart only when
    // drawn or searched.
    EXPECT_STREQ(ItemAt(button, 0)->m_strText.GetString(), "&Open\tCtrl+O");
    const CKTToolbarMenuButton* sub = ItemAt(button, 5);
    ASSERT_EQ(sub->GetCommands().GetCount(), 1);
    EXPECT_EQ(ItemAt(*sub, 0)->GetStyle(), CKTToolbarButton::kChecked);

    HMENU rebuilt = button.CreateMenu();
    ASSERT_NE(rebuilt, nullptr);
    ASSERT_EQ(::GetMenuItemCount(rebuilt), 6);
    EXPECT_TRUE(ItemInfo(rebuilt, 1).fType & MFT_SEPARATOR);
    // The mask covers the grayed and disabled bits (3) and the result must be the disabled bit
    // alone (2). An item that came in grayed thus goes out as disabled only.
    EXPECT_EQ(ItemInfo(rebuilt, 2).fState & MFS_DISABLED, MF_DISABLED);
    EXPECT_EQ(ItemInfo(rebuilt, 3).fState & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(ItemInfo(rebuilt, 3).fType & MFT_RADIOCHECK, MFT_RADIOCHECK);
    EXPECT_EQ(ItemInfo(rebuilt, 4).fType & MFT_MENUBREAK, MFT_MENUBREAK);
    // Belongs to the rebuilt menu and is freed along with it, so it needs no DestroyMenu of its
    // own.
    const HMENU rebuiltSub = ItemInfo(rebuilt, 5).hSubMenu;
    ASSERT_NE(rebuiltSub, nullptr);
    EXPECT_EQ(ItemInfo(rebuiltSub, 0).fState & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(::GetMenuDefaultItem(rebuilt, FALSE, 0), 100u);
    ::DestroyMenu(rebuilt);
}

TEST_F(KTToolbarMenuButtonTest, APlainCommandHasNoMenuUnlessItActsAsOne)
{
    CKTToolbarMenuButton command(200, nullptr, -1, "Run");
    EXPECT_EQ(command.CreateMenu(), nullptr);
    // The flag makes the button act as a menu even without items, so the result changes from null
    // to an empty menu, which the caller must destroy.
    command.m_bMenuOnly = TRUE;
    HMENU empty = command.CreateMenu();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(::GetMenuItemCount(empty), 0);
    ::DestroyMenu(empty);

    CKTToolbarMenuButton notAMenu(0, reinterpret_cast<HMENU>(0x1234), -1, "Bad");
    EXPECT_TRUE(notAMenu.GetCommands().IsEmpty()) << "a handle that is no menu gives no items";
}

TEST_F(KTToolbarMenuButtonTest, ItemsTravelThroughTheArchiveWithTheirKindAndNesting)
{
    HMENU menu = SampleMenu();
    CKTToolbarMenuButton button(0, menu, -1, "&File");
    ::DestroyMenu(menu);
    // Set to a value other than zero so that the archive has to carry it for the check below to
    // pass.
    button.SetTearOffId(0xE900);
    const Bytes bytes = Archived(button);

    CKTToolbarMenuButton read;
    ASSERT_TRUE(ReadInto(bytes, read));
    EXPECT_TRUE(read.CompareWith(button));
    EXPECT_EQ(read.GetTearOffId(), 0xE900u);
    ASSERT_EQ(read.GetCommands().GetCount(), 6);
    // Item 5 is the sub-menu and its first entry is 104, so nesting survives the trip.
    EXPECT_EQ(ItemAt(*ItemAt(read, 5), 0)->m_nID, 104u);
}

TEST_F(KTToolbarMenuButtonTest, DamagedItemsLeaveTheOldItemsAndLeakNothing)
{
    HMENU menu = SampleMenu();
    CKTToolbarMenuButton source(0, menu, -1, "&File");
    ::DestroyMenu(menu);
    const Bytes bytes = Archived(source);

    CKTToolbarMenuButton target;
    target.AddItem(new CKTToolbarMenuButton(7, nullptr, -1, "kept"));
    // The cuts drop the last byte, the last 20 bytes and half of the data, so reading breaks off
    // at different depths. One target serves all rounds, so each also starts from what the
    // previous failure left behind.
    for (size_t cut : {bytes.size() - 1, bytes.size() - 20, bytes.size() / 2}) {
        const Bytes truncated(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_FALSE(ReadInto(truncated, target)) << cut;
        ASSERT_EQ(target.GetCommands().GetCount(), 1) << cut;
        EXPECT_EQ(ItemAt(target, 0)->m_nID, 7u) << cut;
    }

    // A count far beyond the data fails as well.
    Bytes huge = toolbartest::Store([](CArchive& archive) {
        // Writes a valid button base and a tear-off id first, so that reading gets as far as the
        // count, which promises 0x7FFFFFFF items with none following.
        CKTToolbarButton base(1, -1, "x", FALSE, TRUE);
        base.SerializeButton(archive);
        archive << static_cast<LONG>(0);
        archive.WriteCount(0x7FFFFFFF);
    });
    EXPECT_FALSE(ReadInto(huge, target));
    EXPECT_EQ(target.GetCommands().GetCount(), 1);
}

TEST_F(KTToolbarMenuButtonTest, PaletteFieldsAreWrittenAtTheCurrentVersionAndReadByTheStoredOne)
{
    TestApp app;
    // The palette fields are written only while a workspace exists, so it must be there before the
    // button is archived.
    CKTWorkspace workspace;
    workspace.SetRegistryBase("MenuButtonTest");
    CKTToolbarMenuButton palette(0, nullptr, -1, "Colours");
    palette.m_bMenuPaletteMode = TRUE;
    palette.m_nPaletteRows = 3;
    const Bytes withPalette = Archived(palette);
    {
        CKTToolbarMenuButton read;
        ASSERT_TRUE(ReadInto(withPalette, read)) << "outside a load the current layout is read";
        EXPECT_TRUE(read.m_bMenuPaletteMode);
        EXPECT_EQ(read.m_nPaletteRows, 3);
    }
    // The same button in the layout without the palette fields.
    const Bytes withoutPalette = toolbartest::Store([&palette](CArchive& archive) {
        // The qualified call writes only the base part. The tear-off id and an empty item count
        // follow by hand, which leaves out the palette fields the button's own method would add.
        palette.CKTToolbarButton::SerializeButton(archive);
        archive << static_cast<LONG>(0);
        archive.WriteCount(0);
    });

    // The minor number counts within its major: 6.52 has the fields, the later 7.0 does not, and
    // 7.1 has them again. A plain "6.52 or later" test would get 7.0 wrong.
    const struct {
        int major, minor;
        BOOL paletteRead;
    } rows[] = {{6, 51, FALSE}, {6, 52, TRUE}, {6, 99, TRUE}, {7, 0, FALSE}, {7, 1, TRUE}, {33, 40, TRUE}};
    // Static because the callback below captures nothing and can reach only objects of static
    // duration.
    static std::vector<BOOL> results, palettes;
    static const Bytes* candidate = nullptr;
    // The callback runs inside LoadState, where the version read from the registry decides the
    // layout. Reading the bytes outside a load would use the current layout instead.
    workspacespy::LoadStepSpy spy([] {
        CKTToolbarMenuButton read;
        results.push_back(ReadInto(*candidate, read));
        palettes.push_back(read.m_bMenuPaletteMode);
    });
    const CString path = workspace.GetSectionPath();
    for (const auto& row : rows) {
        {
            // Scoped so that the key is closed before LoadState reads the numbers back.
            CKTRegistry registry(FALSE, FALSE);
            ASSERT_TRUE(registry.CreateKey(path + "RUDControlBarVersion"));
            registry.Write("Major", row.major);
            registry.Write("Minor", row.minor);
        }
        // The lists outlive each round. Emptied here, a size of one proves that the callback ran
        // exactly once for this row.
        results.clear();
        palettes.clear();
        // The bytes must have the layout the row's version calls for.
        candidate = row.paletteRead ? &withPalette : &withoutPalette;
        workspace.LoadState();
        ASSERT_EQ(results.size(), 1u);
        EXPECT_TRUE(results[0]) << row.major << "." << row.minor;
        EXPECT_EQ(palettes[0], row.paletteRead) << row.major << "." << row.minor;
    }
}

TEST_F(KTToolbarMenuButtonTest, WithoutAWorkspaceThereAreNoPaletteFields)
{
    // A workspace left over from another test would add the palette fields and spoil the size
    // below.
    ASSERT_EQ(CurrentWorkspace(), nullptr);
    CKTToolbarMenuButton palette(0, nullptr, -1, "Colours");
    palette.m_bMenuPaletteMode = TRUE;
    const Bytes bytes = Archived(palette);
    CKTToolbarButton plain(0, -1, "Colours", FALSE, TRUE);
    const Bytes base = toolbartest::Store([&plain](CArchive& archive) { plain.SerializeButton(archive); });
    // Four bytes for the LONG id and two for the count, which an archive writes as a WORD when it
    // is small. The plain button has the same command, image and text, so the base parts are
    // equally long.
    EXPECT_EQ(bytes.size(), base.size() + 4 + 2) << "the tear-off id and an empty item count only";
}

TEST_F(KTToolbarMenuButtonTest, SearchResultsCarryTheMenuPath)
{
    HMENU inner = ::CreatePopupMenu();
    ::AppendMenuA(inner, MF_STRING, 301, "&Zoom In");
    ::AppendMenuA(inner, MF_STRING, 302, "Zoom &Out");
    HMENU view = ::CreatePopupMenu();
    ::AppendMenuA(view, MF_POPUP, reinterpret_cast<UINT_PTR>(inner), "&Zoom");
    ::AppendMenuA(view, MF_STRING, 303, "Zoom to &fit\tCtrl+0");
    CKTToolbarMenuButton button(0, view, -1, "&View");
    ::DestroyMenu(view);

    CStringList words;
    words.AddTail("zoom");
    CKTSearchResults results;
    // Three matches stay below the limit of ten, hence FALSE. The "Zoom" sub-menu gives no result
    // itself and appears only in the path of its commands; ampersands and the shortcut are
    // stripped.
    EXPECT_FALSE(button.MatchSearchWords(words, "", results, 10));
    ASSERT_EQ(results.GetCount(), 3);
    EXPECT_STREQ(results[0].label.GetString(), "View | Zoom | Zoom In");
    EXPECT_EQ(results[0].command, 301u);
    EXPECT_STREQ(results[1].label.GetString(), "View | Zoom | Zoom Out");
    EXPECT_STREQ(results[2].label.GetString(), "View | Zoom to fit");

    CKTSearchResults limited;
    EXPECT_TRUE(button.MatchSearchWords(words, "", limited, 1)) << "the limit is reached";
    EXPECT_EQ(limited.GetCount(), 1);
}

TEST_F(KTToolbarMenuButtonTest, MenusOfUnpermittedCommandsOnly)
{
    CKTToolBar::UnpermittedCommands().AddTail(401);
    CKTToolBar::UnpermittedCommands().AddTail(402);
    // Separators do not count against a menu, so {401, 0, 402} is TRUE, and so is a menu that is
    // empty or holds only a separator. One permitted command, 403, is enough for FALSE.
    const struct {
        std::vector<UINT> commands;  // 0 a separator
        BOOL onlyUnpermitted;
    } rows[] = {
        {{401, 402}, TRUE}, {{401, 0, 402}, TRUE}, {{0}, TRUE}, {{401, 403}, FALSE}, {{}, TRUE},
    };
    for (const auto& row : rows) {
        HMENU menu = ::CreatePopupMenu();
        for (UINT command : row.commands)
            ::AppendMenuA(menu, command == 0 ? MF_SEPARATOR : MF_STRING, command, command == 0 ? nullptr : "x");
        CKTToolbarMenuButton button(0, menu, -1, "m");
        ::DestroyMenu(menu);
        EXPECT_EQ(button.HasOnlyUnpermittedItems(), row.onlyUnpermitted) << row.commands.size();
    }
    // FALSE although 401 is on the list: without a menu there are no items to judge.
    CKTToolbarMenuButton command(401, nullptr, -1, "cmd");
    EXPECT_FALSE(command.HasOnlyUnpermittedItems()) << "a command button is judged by the bar";
}

TEST_F(KTToolbarMenuButtonTest, CopiesTakeTheItemsAsNewObjects)
{
    HMENU menu = SampleMenu();
    CKTToolbarMenuButton source(0, menu, -1, "&File");
    ::DestroyMenu(menu);
    source.m_bMenuPaletteMode = TRUE;
    source.m_nPaletteRows = 4;
    source.m_bOpenRight = TRUE;
    source.m_nRightReserve = 9;
    CKTToolbarMenuButton copy;
    copy.CopyFrom(source);
    EXPECT_TRUE(copy.CompareWith(source));
    // Different addresses show that the items are duplicated, not shared.
    EXPECT_NE(ItemAt(copy, 0), ItemAt(source, 0));
    EXPECT_TRUE(copy.m_bMenuPaletteMode);
    EXPECT_EQ(copy.m_nPaletteRows, 4);
    EXPECT_TRUE(copy.m_bOpenRight);
    EXPECT_EQ(copy.m_nRightReserve, 9);
    EXPECT_TRUE(ItemAt(copy, 3)->m_bIsRadio);
    // Emptying the source must leave the copy's items alone, so the two no longer match.
    source.RemoveAllItems();
    EXPECT_FALSE(copy.CompareWith(source));
}

TEST_F(KTToolbarMenuButtonTest, AccessibilitySeesMenuItems)
{
    // Relative to the plain state 0x100004 a check adds 0x10 and disabling adds 1. The action
    // follows the menu mode instead: "Execute" inside a menu, "Open" outside.
    const struct {
        UINT style;
        BOOL inMenu;
        int state;
        const char* action;
    } rows[] = {
        {0, TRUE, 0x100004, "Execute"},
        {CKTToolbarButton::kChecked, TRUE, 0x100014, "Execute"},
        {CKTToolbarButton::kDisabled, FALSE, 0x100005, "Open"},
    };
    for (const auto& row : rows) {
        CKTToolbarMenuButton item(700, nullptr, -1, "&Item");
        item.SetStyle(row.style);
        item.m_bMenuMode = row.inMenu;
        CKTAccessibilityData data;
        ASSERT_TRUE(item.FillAccData(nullptr, data));
        EXPECT_EQ(data.m_nAccRole, 12);
        EXPECT_EQ(data.m_bAccState, row.state) << row.style;
        EXPECT_STREQ(data.m_strAccDefAction.GetString(), row.action);
        EXPECT_STREQ(data.m_strAccHelp.GetString(), "DAVIToolbarMenuButton");
        EXPECT_STREQ(data.m_strAccName.GetString(), "Item") << "no ampersand";
    }
}

}  // namespace kt_toolbar_menu_button_test
