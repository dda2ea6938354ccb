#include "toolkit/diagrams/KTDiagramMessages.h"

KTRegisteredMessage VIVI_DIAGRAM_BEGININPLACEEDIT{"VIVI_DIAGRAM_BEGININPLACEEDIT"};
KTRegisteredMessage VIVI_DIAGRAM_ENDINPLACEEDIT{"VIVI_DIAGRAM_ENDINPLACEEDIT"};
KTRegisteredMessage VIVI_DIAGRAM_ITEM_CHANGED{"VIVI_DIAGRAM_ITEM_CHANGED"};
KTRegisteredMessage VIVI_DIAGRAM_POS_SIZE_CHANGED{"VIVI_DIAGRAM_POS_SIZE_CHANGED"};
KTRegisteredMessage VIVI_ON_CLICK_TAG_CLOUD{"VIVI_ON_CLICK_TAG_CLOUD"};
KTRegisteredMessage VIVI_ON_CLICK_TREEMAP_NODE{"VIVI_ON_CLICK_TREEMAP_NODE"};

namespace {

const bool g_diagramMessagesRegistered =
    KTRegisteredMessage::RegisterAll({&VIVI_DIAGRAM_BEGININPLACEEDIT, &VIVI_DIAGRAM_ENDINPLACEEDIT,
                                      &VIVI_DIAGRAM_ITEM_CHANGED, &VIVI_DIAGRAM_POS_SIZE_CHANGED,
                                      &VIVI_ON_CLICK_TAG_CLOUD, &VIVI_ON_CLICK_TREEMAP_NODE});

}  // namespace

HWND KTVisualReportWindow(HWND host)
{
    if (host == nullptr || !::IsWindow(host)) return nullptr;
    HWND target = ::GetWindow(host, GW_OWNER);
    if (target == nullptr) target = ::GetParent(host);
    return target != nullptr && ::IsWindow(target) ? target : nullptr;
}
