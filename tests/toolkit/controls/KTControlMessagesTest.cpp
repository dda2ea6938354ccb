// The registered messages of the control units: one id per name, the same
// id for every reader (also one that reads it in a static initialiser,
// before main), the application-bar callback's copy, and the scroll bars'
// own timer map.
#include <gtest/gtest.h>

#include <afx.h>

#include <set>
#include <string>
#include <vector>

#include "toolkit/controls/KTControlMessages.h"
#include "toolkit/controls/KTScrollBarTimers.h"

namespace {

// Read while this file's statics are made, in no known order with the
// library's: the id must already be the receiver's.
const UINT g_drawScrollBarAtStartUp = VIVI_ON_DRAW_SCROLLBAR;
// Copied into a plain UINT, so an id read too early would stay wrong for good, and the comparison
// after start-up would show it.
const UINT g_redrawScrollBarAtStartUp = VIVI_REDRAW_SCROLLBAR;

TEST(KTControlMessagesTest, EveryNameOfTheTableHasOneIdOfItsOwn)
{
    // The names stand in the table's own order, because the loop below compares the two by index;
    // a message added to the table needs its name at the same place here.
    const std::vector<std::string> names = {
        "VIVI_ON_DRAW_SCROLLBAR", "VIVI_ON_ERASE_COMPACT_SCROLLBAR", "VIVI_REDRAW_SCROLLBAR",
        "VIVI_APPBAR_CALLBACK", "VIVI_INFOBOX_LINK_CLICKED", "VIVI_EDIT_ON_FILL_AUTOCOMPLETE_LIST",
        "VIVI_ON_CHANGE_BACKSTAGE_PROP_HIGHLIGHTING", "VIVI_ON_CLICK_LISTBOX_PIN", "VIVI_ON_CLOSEPOPUPWINDOW",
        "VIVI_ON_MOVETOTABGROUP", "VIVI_RIBBONEDIT_ON_FILL_AUTOCOMPLETE_LIST", "VIVI_ON_EDITCHANGE",
        "VIVI_ON_EDITSCALECHANGED", "VIVI_ON_MODIFIEDCHANGE", "KTM_CHANGE_CURRENT_FOLDER", "KTM_PREPARE_THUMBNAIL"};
    const std::vector<KTControlMessageEntry> table = KTControlMessageTable();
    // Stops the test on a mismatch, since the loop would otherwise read past the end of a shorter
    // table.
    ASSERT_EQ(table.size(), names.size());
    std::set<UINT> ids;
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(std::string(table[i].name), names[i]);
        // RegisterWindowMessage hands out ids from 0xC000 to 0xFFFF and answers 0 on failure, so
        // the lower bound also catches a failed registration.
        EXPECT_GE(table[i].id, 0xC000u);
        EXPECT_LE(table[i].id, 0xFFFFu);
        EXPECT_EQ(::RegisterWindowMessageA(names[i].c_str()), table[i].id) << "the same name gives the same id";
        // A set drops duplicates: if two of the sixteen names shared an id, it would end up with
        // fifteen entries.
        ids.insert(table[i].id);
    }
    EXPECT_EQ(ids.size(), names.size()) << "different names give different ids";
}

TEST(KTControlMessagesTest, EachVariableHoldsTheIdItsNameRegistersTo)
{
    const struct {
        // A reference, so each row looks at the library's own variable and not at a copy made for
        // the test.
        const KTRegisteredMessage& variable;
        const char* name;
    } rows[] = {
        {VIVI_ON_DRAW_SCROLLBAR, "VIVI_ON_DRAW_SCROLLBAR"},
        {VIVI_ON_ERASE_COMPACT_SCROLLBAR, "VIVI_ON_ERASE_COMPACT_SCROLLBAR"},
        {VIVI_REDRAW_SCROLLBAR, "VIVI_REDRAW_SCROLLBAR"},
        {VIVI_APPBAR_CALLBACK, "VIVI_APPBAR_CALLBACK"},
        {VIVI_INFOBOX_LINK_CLICKED, "VIVI_INFOBOX_LINK_CLICKED"},
        {VIVI_EDIT_ON_FILL_AUTOCOMPLETE_LIST, "VIVI_EDIT_ON_FILL_AUTOCOMPLETE_LIST"},
        {VIVI_ON_CHANGE_BACKSTAGE_PROP_HIGHLIGHTING, "VIVI_ON_CHANGE_BACKSTAGE_PROP_HIGHLIGHTING"},
        {VIVI_ON_CLICK_LISTBOX_PIN, "VIVI_ON_CLICK_LISTBOX_PIN"},
        {VIVI_ON_CLOSEPOPUPWINDOW, "VIVI_ON_CLOSEPOPUPWINDOW"},
        {VIVI_ON_MOVETOTABGROUP, "VIVI_ON_MOVETOTABGROUP"},
        {VIVI_RIBBONEDIT_ON_FILL_AUTOCOMPLETE_LIST, "VIVI_RIBBONEDIT_ON_FILL_AUTOCOMPLETE_LIST"},
        {VIVI_ON_EDITCHANGE, "VIVI_ON_EDITCHANGE"},
        {VIVI_ON_EDITSCALECHANGED, "VIVI_ON_EDITSCALECHANGED"},
        {VIVI_ON_MODIFIEDCHANGE, "VIVI_ON_MODIFIEDCHANGE"},
        {KTM_CHANGE_CURRENT_FOLDER, "KTM_CHANGE_CURRENT_FOLDER"},
        {KTM_PREPARE_THUMBNAIL, "KTM_PREPARE_THUMBNAIL"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_STREQ(row.variable.Name(), row.name);
        // The conversion to UINT gives the id, which must equal what the system returns when the
        // same name is registered again from here.
        EXPECT_EQ(UINT(row.variable), ::RegisterWindowMessageA(row.name));
    }
}

TEST(KTControlMessagesTest, AnIdReadBeforeMainIsTheReceiversId)
{
    // Zero is what a static not yet initialised would hold, and also what a failed registration
    // gives.
    EXPECT_NE(g_drawScrollBarAtStartUp, 0u);
    EXPECT_EQ(g_drawScrollBarAtStartUp, UINT(VIVI_ON_DRAW_SCROLLBAR));
    EXPECT_EQ(g_redrawScrollBarAtStartUp, UINT(VIVI_REDRAW_SCROLLBAR)) << "the looks' variable, read from another library";
}

TEST(KTControlMessagesTest, TheShellGetsACopyOfTheApplicationBarCallback)
{
    // The function gives the id as a plain value, which must match the variable other code
    // compares incoming messages with.
    EXPECT_EQ(KTAppBarCallbackMessage(), UINT(VIVI_APPBAR_CALLBACK));
}

TEST(KTControlMessagesTest, CollapseTimersStartWithAnEmptyMapOfTheirOwn)
{
    // TRUE takes the lock at once. The map is shared, so it is read under its lock, which is
    // released when the test's scope ends.
    CSingleLock lock(&KTScrollBarTimersLock(), TRUE);
    EXPECT_TRUE(KTScrollBarTimers().empty()) << "empty until a compact bar sets a timer";
}

}  // namespace
