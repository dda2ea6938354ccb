/*
 * Defines the diagram messages and registers them together during static initialisation, before
 * the program's own code uses them in the usual start-up. KTVisualReportWindow finds the window
 * that should receive a visual object's reports.
 */
#include "toolkit/diagrams/KTDiagramMessages.h"

KTRegisteredMessage VIVI_DIAGRAM_BEGININPLACEEDIT{"VIVI_DIAGRAM_BEGININPLACEEDIT"};
KTRegisteredMessage VIVI_DIAGRAM_ENDINPLACEEDIT{"VIVI_DIAGRAM_ENDINPLACEEDIT"};
KTRegisteredMessage VIVI_DIAGRAM_ITEM_CHANGED{"VIVI_DIAGRAM_ITEM_CHANGED"};
KTRegisteredMessage VIVI_DIAGRAM_POS_SIZE_CHANGED{"VIVI_DIAGRAM_POS_SIZE_CHANGED"};
KTRegisteredMessage VIVI_ON_CLICK_TAG_CLOUD{"VIVI_ON_CLICK_TAG_CLOUD"};
KTRegisteredMessage VIVI_ON_CLICK_TREEMAP_NODE{"VIVI_ON_CLICK_TREEMAP_NODE"};
KTRegisteredMessage VIVI_ON_CLICK_WINUI_UI_TILE{"VIVI_ON_CLICK_WINUI_UI_TILE"};
KTRegisteredMessage VIVI_ON_CLICK_WINUI_GROUP_CAPTION{"VIVI_ON_CLICK_WINUI_GROUP_CAPTION"};
KTRegisteredMessage VIVI_ON_CLICK_WINUI_CAPTION_BUTTON{"VIVI_ON_CLICK_WINUI_CAPTION_BUTTON"};
KTRegisteredMessage VIVI_ON_CLICK_WINUI_NAV_BACK_BUTTON{"VIVI_ON_CLICK_WINUI_NAV_BACK_BUTTON"};
KTRegisteredMessage VIVI_ON_CREATE_WINUI_VIEW{"VIVI_ON_CREATE_WINUI_VIEW"};
KTRegisteredMessage VIVI_ON_CLOSE_WINUI_VIEW{"VIVI_ON_CLOSE_WINUI_VIEW"};

namespace {

// Objects in one source file are initialised from top to bottom, so this must stay below the
// messages whose addresses it passes. A message added above also needs an entry in this list.
const bool g_diagramMessagesRegistered =
    KTRegisteredMessage::RegisterAll({&VIVI_DIAGRAM_BEGININPLACEEDIT, &VIVI_DIAGRAM_ENDINPLACEEDIT,
                                      &VIVI_DIAGRAM_ITEM_CHANGED, &VIVI_DIAGRAM_POS_SIZE_CHANGED,
                                      &VIVI_ON_CLICK_TAG_CLOUD, &VIVI_ON_CLICK_TREEMAP_NODE,
                                      &VIVI_ON_CLICK_WINUI_UI_TILE, &VIVI_ON_CLICK_WINUI_GROUP_CAPTION,
                                      &VIVI_ON_CLICK_WINUI_CAPTION_BUTTON, &VIVI_ON_CLICK_WINUI_NAV_BACK_BUTTON,
                                      &VIVI_ON_CREATE_WINUI_VIEW, &VIVI_ON_CLOSE_WINUI_VIEW});

}  // namespace

HWND KTVisualReportWindow(HWND host)
{
    if (host == nullptr || !::IsWindow(host)) return nullptr;
    // A child window has no owner, so GetWindow gives null and the parent is taken instead. A
    // top-level window without an owner yields null from both calls.
    HWND target = ::GetWindow(host, GW_OWNER);
    if (target == nullptr) target = ::GetParent(host);
    return target != nullptr && ::IsWindow(target) ? target : nullptr;
}
