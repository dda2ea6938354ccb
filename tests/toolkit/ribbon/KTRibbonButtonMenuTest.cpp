// A ribbon button's menu from in-memory menus and from the resource module:
// separators, texts cut at the tab, nested pop-ups with their own sub-items,
// the window commands, the default command, and the ownership of the handle.
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/afxwin/CWinApp.h"
#include "tests/toolkit/ribbon/RibbonHost.h"
#include "toolkit/frames/workspace/KTLookMenuDescriptor.h"
#include "toolkit/frames/workspace/KTWinApp.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonSeparator.h"

namespace {

using ribbon_fixture::RibbonHost;

// A popup menu described by (id, text) rows: id 0 a separator, id -1 a
// pop-up whose items follow until a row with id -2.
HMENU BuildMenu(const std::vector<std::pair<int, const char*>>& rows, size_t& at)
{
    // The caller owns the returned menu. Pop-ups nested in it are destroyed along with it, so one
    // DestroyMenu on the outermost handle is enough.
    HMENU menu = ::CreatePopupMenu();
    while (at < rows.size()) {
        // The shared position moves on before the row is handled, so a nested call starts at the
        // row after its pop-up. For -1, 201, -2, 102 the inner call starts at 1, takes 201, reads
        // -2 and returns with the position at 3, where the outer level goes on with 102.
        const auto [id, text] = rows[at++];
        // Ends the current level only. Running out of rows ends a level too, so the outermost menu
        // needs no closing row.
        if (id == -2) break;
        if (id == 0)
            ::AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        else if (id == -1)
            ::AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(BuildMenu(rows, at)), text);
        else
            ::AppendMenu(menu, MF_STRING, UINT_PTR(id), text);
    }
    return menu;
}

HMENU BuildMenu(const std::vector<std::pair<int, const char*>>& rows)
{
    // Starts at the first row; the final position is of no use to the caller and is dropped.
    size_t at = 0;
    return BuildMenu(rows, at);
}

// Each sub-item as "id:text", a separator as "-", a pop-up's items in brackets.
std::string Describe(const CKTRibbonButton& button)
{
    std::string out;
    for (const CKTBaseRibbonElement* item : button.GetSubItems()) {
        if (!out.empty()) out += " ";
        if (item->IsSeparator()) {
            out += "-";
            continue;
        }
        // The cast to int prints the id of a pop-up, UINT(-1), as -1. Ampersands stay in the text,
        // so the expected strings carry them too.
        out += std::to_string(int(item->GetID())) + ":" + static_cast<LPCSTR>(item->GetText());
        // A button without sub-items gets no brackets, so an empty pop-up would look like a plain
        // item.
        if (const auto* nested = dynamic_cast<const CKTRibbonButton*>(item); nested && nested->HasSubItems())
            out += "[" + Describe(*nested) + "]";
    }
    return out;
}

// A workspace application whose special command is 600 and whose dynamic
// menu holds as many items as it is told (ids 700 on), with a separator
// after the first.
class WorkspaceApp : public CWinApp, public CKTWinApp {
public:
    class Descriptor : public CKTLookMenuDescriptor {
    public:
        // Item ids count up from 700, so a count of up to 100 stays within the range 700 to 799
        // given here.
        explicit Descriptor(int count) : CKTLookMenuDescriptor(CKTLookMenuDescriptor::kVisualStudio2010, 700, 799), count(count) {}
        // Both arguments are ignored. The items go into the menu held by the base class, so the
        // number and order of entries depend on count alone.
        BOOL AddLooks(int, int) override
        {
            for (int i = 0; i < count; ++i) {
                ::AppendMenu(menu, MF_STRING, UINT_PTR(700 + i), ("Look " + std::to_string(i + 1)).c_str());
                // Twelve items therefore make thirteen entries, the separator being the second.
                if (i == 0) ::AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
            }
            return TRUE;
        }
        int count;
    };
    WorkspaceApp(int items, int ownNumbers) : CWinApp("Marlevo")
    {
        SetSpecialCommandId(600);
        auto descriptor = std::make_unique<Descriptor>(items);
        // Nonzero says that the workspace numbers its own items, and the button then leaves their
        // key tips alone. It is set before the descriptor is moved into the application.
        descriptor->result = ownNumbers;
        SetLookMenu(std::move(descriptor));
    }
    int GetRecentFileCount() const override { return 0; }
    CString GetRecentFilePath(int) const override { return CString(); }
    BOOL GetRecentFileDisplayName(CString&, int, LPCSTR, int, BOOL) const override { return FALSE; }
};

// Each item's key tip, "-" for a separator.
std::string KeyTips(const CKTRibbonButton& button)
{
    std::string out;
    // Goes by index because an empty key tip adds nothing to the text: testing for an empty
    // string, as Describe does, would lose the space after a first item without a key tip.
    for (size_t i = 0; i < button.GetSubItems().size(); ++i) {
        const CKTBaseRibbonElement* item = button.GetSubItems()[i];
        if (i > 0) out += " ";
        out += item->IsSeparator() ? std::string("-") : std::string(static_cast<LPCSTR>(item->GetKeys()));
    }
    return out;
}

TEST(KTRibbonButtonMenu, TheWorkspaceMenuTakesThePlaceOfItsSpecialCommandOnEachOpening)
{
    RibbonHost host;
    // The button is never handed this object; it has to be alive when RebuildWorkspaceMenu runs.
    WorkspaceApp app(12, 0);
    CKTRibbonButton button(100, "Looks");
    button.SetMenu(BuildMenu({{101, "&First"}, {600, "Looks"}, {102, "&Last"}}), FALSE, FALSE, FALSE);
    EXPECT_EQ(Describe(button), "101:&First 600:Looks 102:&Last");
    // The second round shows that a rebuild replaces the items of the previous one. If it added to
    // them, the count would grow past 15.
    for (int opening = 1; opening <= 2; ++opening) {
        button.RebuildWorkspaceMenu();
        const std::vector<CKTBaseRibbonElement*>& items = button.GetSubItems();
        // 101, twelve looks, one separator and 102 make 15.
        ASSERT_EQ(items.size(), 15u) << "opening " << opening << ": twelve looks and a separator in place of one item";
        EXPECT_EQ(items.front()->GetID(), 101u);
        EXPECT_EQ(items[1]->GetID(), 700u);
        // The separator at index 2 pushes later looks along by one: 701 is at index 3, and 711 at
        // index 13.
        EXPECT_EQ(items[13]->GetID(), 711u);
        EXPECT_EQ(items.back()->GetID(), 102u);
        // More than nine looks take two digits, and the separator uses up no number. The spaces at
        // both ends come from 101 and 102, which have no key tips.
        EXPECT_EQ(KeyTips(button), " 01 - 02 03 04 05 06 07 08 09 10 11 12 ") << opening;
        EXPECT_FALSE(items.front()->m_bDynamicItem);
        EXPECT_TRUE(items[1]->m_bDynamicItem);
        EXPECT_FALSE(items[1]->CanBeAddedToQAT()) << "built from the workspace: never offered for the toolbar";
    }
}

TEST(KTRibbonButtonMenu, ShortWorkspaceMenusTakeOneDigitAndAWorkspaceMayNumberItsOwn)
{
    RibbonHost host;
    for (int ownNumbers : {0, 1}) {
        WorkspaceApp app(3, ownNumbers);
        CKTRibbonButton button(100, "Looks");
        button.SetMenu(BuildMenu({{600, "Looks"}}), FALSE, FALSE, FALSE);
        button.RebuildWorkspaceMenu();
        // With its own numbers the three looks have empty key tips: nothing, then " -", then two
        // single spaces. Otherwise the looks count 1, 2, 3 across the separator.
        EXPECT_EQ(KeyTips(button), ownNumbers ? " - " " " : "1 - 2 3") << ownNumbers;
    }
    // Without the special command nothing is rebuilt.
    WorkspaceApp app(3, 0);
    CKTRibbonButton plain(100, "Plain");
    plain.SetMenu(BuildMenu({{101, "&First"}}), FALSE, FALSE, FALSE);
    plain.RebuildWorkspaceMenu();
    EXPECT_EQ(Describe(plain), "101:&First");
}

TEST(KTRibbonButtonMenu, AMenuBecomesSubItems)
{
    RibbonHost host;
    const struct {
        std::vector<std::pair<int, const char*>> rows;
        std::string items;
        // True for the rows with ids 0xE130 and 0xE13F and false for 0xE140, which pins the upper
        // end of the range. Describe prints these ids in decimal, 0xE130 as 57648.
        bool windowCommands;
    } rows[] = {
        {{{101, "&Open\tCtrl+O"}, {0, ""}, {102, "Save &As..."}}, "101:&Open - 102:Save &As...", false},
        {{{-1, "&More"}, {201, "A"}, {-1, "&Deeper"}, {301, "C"}, {-2, ""}, {-2, ""}, {103, "Z"}},
         "-1:&More[201:A -1:&Deeper[301:C]] 103:Z",
         false},
        {{{0xE130, "&New Window"}, {0xE13F, "More &Windows..."}}, "57648:&New Window 57663:More &Windows...", true},
        {{{0xE140, "After"}}, "57664:After", false},
    };
    for (const auto& row : rows) {
        CKTRibbonButton button(0, "Menu");
        button.SetParentWnd(&host.bar);
        HMENU menu = BuildMenu(row.rows);
        // With the default arguments the items are built at once and the handle is not kept. The
        // menu can be destroyed straight away, and all the checks that follow read the button's
        // own items.
        button.SetMenu(menu);
        ::DestroyMenu(menu);
        EXPECT_EQ(Describe(button), row.items);
        EXPECT_EQ(button.HasWindowCommands() != FALSE, row.windowCommands) << row.items;
        EXPECT_EQ(button.GetMenu(), nullptr) << "not kept";
        EXPECT_FALSE(button.OwnsMenu());
        // Looks at the top level only; items inside nested pop-ups are covered by Describe but not
        // by these checks.
        for (const CKTBaseRibbonElement* item : button.GetSubItems()) {
            EXPECT_TRUE(item->m_bMenuItemMode) << row.items;
            EXPECT_EQ(item->GetParentWnd(), &host.bar) << row.items;
            if (const auto* separator = dynamic_cast<const CKTRibbonSeparator*>(item)) {
                EXPECT_TRUE(separator->IsHorizontal());
            }
        }
    }
}

TEST(KTRibbonButtonMenu, TheDefaultCommandNeedsACommandIdAndAMenu)
{
    RibbonHost host;
    const struct {
        UINT id;
        bool menu;
        bool defaultCommand;
    } rows[] = {{0, true, false}, {UINT(-1), true, false}, {42, true, true}, {42, false, false}};
    for (const auto& row : rows) {
        CKTRibbonButton button(row.id, "Split");
        HMENU menu = row.menu ? BuildMenu({{1, "One"}}) : nullptr;
        // TRUE asks for a default command, but the button grants it only with both a usable id and
        // a menu: 42 with a menu has one, while 0, -1 and 42 without a menu do not.
        button.SetMenu(menu, TRUE);
        EXPECT_EQ(button.m_bDefaultCommand != FALSE, row.defaultCommand) << int(row.id) << " " << row.menu;
        if (menu != nullptr) ::DestroyMenu(menu);
    }
}

TEST(KTRibbonButtonMenu, AKeptHandleIsNeverDestroyedTwice)
{
    RibbonHost host;
    CKTRibbonButton button(0, "Style");
    // The last argument keeps the handle instead of turning it into sub-items. A menu loaded from
    // a resource belongs to the button, which has to destroy it.
    button.SetMenuFromResource(136, FALSE, FALSE, TRUE);
    const HMENU first = button.GetMenu();
    ASSERT_TRUE(::IsMenu(first));
    EXPECT_TRUE(button.OwnsMenu());
    EXPECT_TRUE(button.HasMenu());
    EXPECT_FALSE(button.HasSubItems());
    // A second menu: the first goes and its handle is forgotten.
    button.SetMenuFromResource(170, FALSE, FALSE, TRUE);
    EXPECT_FALSE(::IsMenu(first));
    const HMENU second = button.GetMenu();
    EXPECT_NE(second, first);
    EXPECT_TRUE(::IsMenu(second));
    // Items instead: the owned handle goes and nothing is kept.
    button.SetMenuFromResource(136);
    EXPECT_FALSE(::IsMenu(second));
    EXPECT_EQ(button.GetMenu(), nullptr);
    EXPECT_FALSE(button.OwnsMenu());
    EXPECT_EQ(Describe(button), "32831:&Blue Theme 32832:B&lack Theme 32833:&Silver Theme 32834:&Aqua Theme");
    // A handle the caller keeps is not the button's to destroy.
    HMENU callers = BuildMenu({{1, "One"}});
    {
        // The inner scope runs the destructor before the handle is tested again, so the check
        // after it covers destruction as well as SetMenu.
        CKTRibbonButton holder(0, "Holder");
        holder.SetMenu(callers, FALSE, FALSE, TRUE);
        // Keeping a handle passed to SetMenu does not make the button its owner, unlike one it
        // loaded itself.
        EXPECT_FALSE(holder.OwnsMenu());
    }
    EXPECT_TRUE(::IsMenu(callers));
    ::DestroyMenu(callers);
}

TEST(KTRibbonButtonMenu, TheApplicationsHelpMenuFromItsResource)
{
    RibbonHost host;
    CKTRibbonButton help(UINT(-1), "Help\nh");
    help.SetMenuFromResource(170);
    EXPECT_EQ(Describe(help), "32877:&Manual (F1) - 32951:&Trademarks - 32879:&About");
    EXPECT_FALSE(help.m_bDefaultCommand);
    // Still true although the handle was not kept: the button remembers where its items came from.
    EXPECT_TRUE(help.IsMenuFromResource());
    EXPECT_EQ(help.GetMenu(), nullptr);
    // A missing resource leaves no menu and no items.
    CKTRibbonButton missing(5, "Missing");
    // A default command is asked for and 5 is a usable id, so its absence below is due to the
    // missing menu alone.
    missing.SetMenuFromResource(9999, TRUE);
    EXPECT_FALSE(missing.HasMenu());
    EXPECT_FALSE(missing.m_bDefaultCommand);
}

TEST(KTRibbonButtonMenu, KeepingThePopupOpenReachesTheSubItemsWhenRecursive)
{
    RibbonHost host;
    for (BOOL recursive : {FALSE, TRUE}) {
        CKTRibbonButton button(0, "Menu");
        // Two levels are needed to tell a direct sub-item from one nested deeper, so that the
        // recursive case proves the choice reaches both.
        HMENU menu = BuildMenu({{-1, "&More"}, {201, "A"}, {-2, ""}, {102, "B"}});
        button.SetMenu(menu);
        ::DestroyMenu(menu);
        button.SetDontCloseParentPopup(TRUE, recursive);
        EXPECT_TRUE(button.m_bDontCloseParentPopup);
        const auto* more = dynamic_cast<const CKTRibbonButton*>(button.GetSubItems()[0]);
        ASSERT_NE(more, nullptr);
        // Without recursion the button alone changes and its existing sub-items keep FALSE.
        EXPECT_EQ(more->m_bDontCloseParentPopup, recursive);
        const auto* nested = dynamic_cast<const CKTRibbonButton*>(more->GetSubItems()[0]);
        ASSERT_NE(nested, nullptr);
        EXPECT_EQ(nested->m_bDontCloseParentPopup, recursive);
    }
    // Items made after the choice take it from the button.
    CKTRibbonButton keeping(0, "Keeping");
    // Set before there are any items, and without asking for recursion: the item made by SetMenu
    // afterwards still has to come out with the flag.
    keeping.SetDontCloseParentPopup(TRUE);
    HMENU menu = BuildMenu({{7, "Seven"}});
    keeping.SetMenu(menu);
    ::DestroyMenu(menu);
    EXPECT_TRUE(dynamic_cast<const CKTRibbonButton*>(keeping.GetSubItems()[0])->m_bDontCloseParentPopup);
}

}  // namespace
