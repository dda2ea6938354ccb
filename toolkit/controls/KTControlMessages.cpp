/*
 * Defines the registered messages and gathers their addresses in one table with two uses: a static
 * initialiser reads each id through it before main, and a public function copies the names and ids
 * out of it. A message defined here but left out of the table would miss both.
 */
#include "toolkit/controls/KTControlMessages.h"

KTRegisteredMessage VIVI_ON_DRAW_SCROLLBAR{"VIVI_ON_DRAW_SCROLLBAR"};
KTRegisteredMessage KTM_CHANGE_CURRENT_FOLDER{"KTM_CHANGE_CURRENT_FOLDER"};
KTRegisteredMessage KTM_PREPARE_THUMBNAIL{"KTM_PREPARE_THUMBNAIL"};
KTRegisteredMessage VIVI_ON_ERASE_COMPACT_SCROLLBAR{"VIVI_ON_ERASE_COMPACT_SCROLLBAR"};
KTRegisteredMessage VIVI_APPBAR_CALLBACK{"VIVI_APPBAR_CALLBACK"};
KTRegisteredMessage VIVI_INFOBOX_LINK_CLICKED{"VIVI_INFOBOX_LINK_CLICKED"};
KTRegisteredMessage VIVI_EDIT_ON_FILL_AUTOCOMPLETE_LIST{"VIVI_EDIT_ON_FILL_AUTOCOMPLETE_LIST"};
KTRegisteredMessage VIVI_ON_CHANGE_BACKSTAGE_PROP_HIGHLIGHTING{"VIVI_ON_CHANGE_BACKSTAGE_PROP_HIGHLIGHTING"};
KTRegisteredMessage VIVI_ON_CLICK_LISTBOX_PIN{"VIVI_ON_CLICK_LISTBOX_PIN"};
KTRegisteredMessage VIVI_ON_CLOSEPOPUPWINDOW{"VIVI_ON_CLOSEPOPUPWINDOW"};
KTRegisteredMessage VIVI_ON_MOVETOTABGROUP{"VIVI_ON_MOVETOTABGROUP"};
KTRegisteredMessage VIVI_RIBBONEDIT_ON_FILL_AUTOCOMPLETE_LIST{"VIVI_RIBBONEDIT_ON_FILL_AUTOCOMPLETE_LIST"};
KTRegisteredMessage VIVI_ON_EDITCHANGE{"VIVI_ON_EDITCHANGE"};
KTRegisteredMessage VIVI_ON_EDITSCALECHANGED{"VIVI_ON_EDITSCALECHANGED"};
KTRegisteredMessage VIVI_ON_MODIFIEDCHANGE{"VIVI_ON_MODIFIEDCHANGE"};

namespace {

const std::vector<const KTRegisteredMessage*>& Messages()
{
    // Built on the first call, so it is complete for whichever static initialiser asks first. It
    // holds only addresses, which are valid even for a global of another unit that is not
    // constructed yet.
    static const std::vector<const KTRegisteredMessage*> messages = {
        &VIVI_ON_DRAW_SCROLLBAR,
        &VIVI_ON_ERASE_COMPACT_SCROLLBAR,
        &VIVI_REDRAW_SCROLLBAR,
        &VIVI_APPBAR_CALLBACK,
        &VIVI_INFOBOX_LINK_CLICKED,
        &VIVI_EDIT_ON_FILL_AUTOCOMPLETE_LIST,
        &VIVI_ON_CHANGE_BACKSTAGE_PROP_HIGHLIGHTING,
        &VIVI_ON_CLICK_LISTBOX_PIN,
        &VIVI_ON_CLOSEPOPUPWINDOW,
        &VIVI_ON_MOVETOTABGROUP,
        &VIVI_RIBBONEDIT_ON_FILL_AUTOCOMPLETE_LIST,
        &VIVI_ON_EDITCHANGE,
        &VIVI_ON_EDITSCALECHANGED,
        &VIVI_ON_MODIFIEDCHANGE,
        &KTM_CHANGE_CURRENT_FOLDER,
        &KTM_PREPARE_THUMBNAIL,
    };
    return messages;
}

// Registered before main, so that message maps that read the ids meet them.
const bool g_controlMessagesRegistered = [] {
    bool all = true;
    // Id() stands to the left of &&, so it is read for every message; with the operands swapped,
    // the first 0 would stop the reading of the rest.
    for (const KTRegisteredMessage* message : Messages()) all = message->Id() != 0 && all;
    return all;
}();

}  // namespace

UINT KTAppBarCallbackMessage()
{
    // Read on the first call only; later calls return the same value.
    static const UINT copy = VIVI_APPBAR_CALLBACK;
    return copy;
}

std::vector<KTControlMessageEntry> KTControlMessageTable()
{
    std::vector<KTControlMessageEntry> table;
    for (const KTRegisteredMessage* message : Messages()) table.push_back({message->Name(), message->Id()});
    return table;
}
