/*
 * Hands a page's anchors, in the order given, to the static layout of that page and stops at the
 * first one refused.
 */
#include "toolkit/controls/customize/KTPageAnchors.h"

#include "toolkit/controls/KTStaticLayout.h"
#include "toolkit/dialogs/sheet/KTPropertyPage.h"

BOOL KTAnchorPageControls(CKTPropertyPage& page, std::initializer_list<KTPageAnchor> anchors)
{
    // The cast gives null both for no layout and for a layout of another type.
    auto* layout = dynamic_cast<CKTStaticLayout*>(page.Impl().GetLayout());
    if (layout == nullptr) return FALSE;
    for (const KTPageAnchor& anchor : anchors) {
        if (!layout->AddAnchorByID(anchor.id, anchor.moveType, anchor.sizeType, anchor.moveRatioX, anchor.moveRatioY,
                                   anchor.sizeRatioX, anchor.sizeRatioY)) {
            page.Impl().EnableLayout(FALSE, nullptr, FALSE, FALSE);
            return FALSE;
        }
    }
    return TRUE;
}
