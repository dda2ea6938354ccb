// The registered messages of diagrams. The diagram container posts
// ITEM_CHANGED to its host window (wParam the host's control id, lParam its
// DAVI_DIAGRAM_ITEM_CHANGED_INFO record, reused by the next report) and
// sends POS_SIZE_CHANGED to the host's owner, else its parent (wParam the
// container, lParam 0). The two in-place edit names are registered only.
// The tag cloud and the tree map post their click reports to the host's
// owner, else its parent (wParam the object's id, lParam the clicked tag or
// node, valid until it is removed).
#pragma once

#include "toolkit/core/KTRegisteredMessage.h"
#include "toolkit/diagrams/KTDiagramItemID.h"

class CKTDiagramVisualObject;

extern KTRegisteredMessage VIVI_DIAGRAM_BEGININPLACEEDIT;
extern KTRegisteredMessage VIVI_DIAGRAM_ENDINPLACEEDIT;
extern KTRegisteredMessage VIVI_DIAGRAM_ITEM_CHANGED;
extern KTRegisteredMessage VIVI_DIAGRAM_POS_SIZE_CHANGED;
extern KTRegisteredMessage VIVI_ON_CLICK_TAG_CLOUD;
extern KTRegisteredMessage VIVI_ON_CLICK_TREEMAP_NODE;
// The tile board's: clicks are posted (wParam the board's id, lParam the
// tile, group caption or caption button; 0 for the back button), the view
// messages sent with wParam 0 (lParam the new view window, or 0).
extern KTRegisteredMessage VIVI_ON_CLICK_WINUI_UI_TILE;
extern KTRegisteredMessage VIVI_ON_CLICK_WINUI_GROUP_CAPTION;
extern KTRegisteredMessage VIVI_ON_CLICK_WINUI_CAPTION_BUTTON;
extern KTRegisteredMessage VIVI_ON_CLICK_WINUI_NAV_BACK_BUTTON;
extern KTRegisteredMessage VIVI_ON_CREATE_WINUI_VIEW;
extern KTRegisteredMessage VIVI_ON_CLOSE_WINUI_VIEW;

// The window a visual object of a host window reports to: the host's owner
// window, else its parent; null without a host or such a window.
HWND KTVisualReportWindow(HWND host);

struct DAVI_DIAGRAM_ITEM_CHANGED_INFO {
    CKTDiagramVisualObject* pItem = nullptr;
    CKTDiagramItemID idItem{0, FALSE};
    int nDataIndex = 0;
};
