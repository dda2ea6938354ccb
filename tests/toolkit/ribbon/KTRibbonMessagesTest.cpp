// The ribbon's registered messages: one id per name, registered on first
// use, the same wherever it is read, and real even in static initialisers.
#include <gtest/gtest.h>

#include <afx.h>

#include <set>
#include <string>

#include "tests/toolkit/ribbon/KTRibbonMessagesEarlyRead.h"
#include "toolkit/ribbon/KTRibbonMessages.h"
#include "toolkit/toolbars/KTToolBarMessages.h"

namespace {

// Checks the ribbon's registered window messages by pairing each name with the function that
// returns its id. The table drives one test, which registers each name again and expects the same
// id. Another compares ids that a separate unit stored during its static initialisation with those
// read now, and the last checks the section names under which the bars keep their state.
struct Named {
    const char* name;
    const UINT& (*id)();
};

const Named kMessages[] = {
    {"VIVI_ON_BEFORE_RIBBON_BACKSTAGE_VIEW", VIVI_ON_BEFORE_RIBBON_BACKSTAGE_VIEW},
    {"VIVI_ON_BEFORE_RIBBON_MAIN_PANEL", VIVI_ON_BEFORE_RIBBON_MAIN_PANEL},
    {"VIVI_ON_BEFORE_SHOW_PALETTE_CONTEXTMENU", VIVI_ON_BEFORE_SHOW_PALETTE_CONTEXTMENU},
    {"VIVI_ON_BEFORE_SHOW_RIBBON_ITEM_MENU", VIVI_ON_BEFORE_SHOW_RIBBON_ITEM_MENU},
    {"VIVI_ON_CHANGE_RIBBON_CATEGORY", VIVI_ON_CHANGE_RIBBON_CATEGORY},
    {"VIVI_ON_GET_RIBBON_COMMANDS_MENU_CUSTOM_ITEMS", VIVI_ON_GET_RIBBON_COMMANDS_MENU_CUSTOM_ITEMS},
    {"VIVI_ON_HIGHLIGHT_RIBBON_LIST_ITEM", VIVI_ON_HIGHLIGHT_RIBBON_LIST_ITEM},
    {"VIVI_ON_RIBBON_CUSTOMIZE", VIVI_ON_RIBBON_CUSTOMIZE},
    {"VIVI_ON_TOGGLE_RIBBON_MINIMIZE_STATE", VIVI_ON_TOGGLE_RIBBON_MINIMIZE_STATE},
    {"VIVI_ON_UPDATE_QAT_ITEMS", VIVI_ON_UPDATE_QAT_ITEMS},
    {"VIVI_OPEN_PINNED_FILE", VIVI_OPEN_PINNED_FILE},
    {"VIVI_POSTRECALCLAYOUT", VIVI_POSTRECALCLAYOUT},
    {"VIVI_ONUPDATESVGICON", []() -> const UINT& {
         static const UINT id = VIVI_ONUPDATESVGICON;
         return id;
     }},
};

// RegisterWindowMessage gives the same id for the same string, from 0xC000 to 0xFFFF, and 0 on
// failure. The range check therefore also catches a failed registration, and the set catches two
// names with one id. A message added to the table raises the 13 expected at the end.
TEST(KTRibbonMessagesTest, EveryNameHasOneRegisteredIdOfItsOwn)
{
    std::set<UINT> seen;
    for (const Named& message : kMessages) {
        const UINT id = message.id();
        EXPECT_GE(id, 0xC000u) << message.name;
        EXPECT_LE(id, 0xFFFFu) << message.name;
        EXPECT_EQ(id, ::RegisterWindowMessageA(message.name)) << message.name;
        EXPECT_TRUE(seen.insert(id).second) << message.name << " shares its id";
    }
    EXPECT_EQ(seen.size(), 13u);
}

// A constant read before its own initialisation would still be 0, which the first check rules out.
TEST(KTRibbonMessagesTest, StaticInitialisersOfAnotherUnitReadTheRealIds)
{
    EXPECT_NE(EarlyCategoryChangedId(), 0u);
    EXPECT_EQ(EarlyCategoryChangedId(), VIVI_ON_CHANGE_RIBBON_CATEGORY());
    EXPECT_EQ(EarlyUpdateQatId(), VIVI_ON_UPDATE_QAT_ITEMS());
}

// Both functions must return the same section name.
TEST(KTRibbonMessagesTest, BarAndStatusBarKeepTheirStateInTheRibbonsSection)
{
    EXPECT_STREQ(KTRibbonBarStateSection().GetString(), "DAVIRibbons");
    EXPECT_STREQ(KTRibbonStatusBarStateSection().GetString(), "DAVIRibbons");
}

}  // namespace
