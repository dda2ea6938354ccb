/*
 * Registers the ribbon's window messages on first use and holds the state section names, all as
 * function-local statics handed out by const reference.
 */
#include "toolkit/ribbon/KTRibbonMessages.h"

// The stringised function name is the registered text, so renaming a function changes its message
// too. Windows returns the same id for the same text throughout a session, which lets separately
// built modules agree on it.
#define KT_RIBBON_MESSAGE(name)                                   \
    const UINT& name()                                            \
    {                                                             \
        static const UINT id = ::RegisterWindowMessageA(#name);   \
        return id;                                                \
    }

KT_RIBBON_MESSAGE(VIVI_ON_BEFORE_RIBBON_BACKSTAGE_VIEW)
KT_RIBBON_MESSAGE(VIVI_ON_BEFORE_RIBBON_MAIN_PANEL)
KT_RIBBON_MESSAGE(VIVI_ON_BEFORE_SHOW_PALETTE_CONTEXTMENU)
KT_RIBBON_MESSAGE(VIVI_ON_BEFORE_SHOW_RIBBON_ITEM_MENU)
KT_RIBBON_MESSAGE(VIVI_ON_CHANGE_RIBBON_CATEGORY)
KT_RIBBON_MESSAGE(VIVI_ON_GET_RIBBON_COMMANDS_MENU_CUSTOM_ITEMS)
KT_RIBBON_MESSAGE(VIVI_ON_HIGHLIGHT_RIBBON_LIST_ITEM)
KT_RIBBON_MESSAGE(VIVI_ON_RIBBON_CUSTOMIZE)
KT_RIBBON_MESSAGE(VIVI_ON_TOGGLE_RIBBON_MINIMIZE_STATE)
KT_RIBBON_MESSAGE(VIVI_ON_UPDATE_QAT_ITEMS)
KT_RIBBON_MESSAGE(VIVI_OPEN_PINNED_FILE)
KT_RIBBON_MESSAGE(VIVI_POSTRECALCLAYOUT)
KT_RIBBON_MESSAGE(VIVI_RIBBONEDIT_ON_FILL_AUTOCOMPLETE_LIST)

#undef KT_RIBBON_MESSAGE

const CString& KTRibbonBarStateSection()
{
    static const CString section("DAVIRibbons");
    return section;
}

const CString& KTRibbonStatusBarStateSection()
{
    static const CString section("DAVIRibbons");
    return section;
}
