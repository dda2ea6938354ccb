// The current look's answers to the visual objects' questions.
#include "platform/afxgdi/Dc.h"
#include "toolkit/controls/KTScrollBar.h"
#include "toolkit/themes/KTLookInstall.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/visual/KTVisualQueries.h"

namespace {

class CKTLookVisualQueries : public CKTVisualQueries {
public:
    // The look only reads the bar for its theme data and its window's
    // right-to-left state: a bar without a window answers both plainly.
    bool DrawLookScrollBar(CDC& dc, const KTLookScrollBarParts& parts) override
    {
        CKTVisualManager* look = CKTVisualManager::Current();
        if (look == nullptr) return false;
        CKTScrollBar bar;
        look->DrawScrollBarTrack(&dc, &bar, parts.bar, parts.horizontal, FALSE, FALSE, TRUE, FALSE);
        look->DrawScrollBarButton(&dc, &bar, parts.previous, parts.horizontal, parts.previousHot,
                                  parts.previousHot && parts.previousPressed, TRUE, FALSE);
        look->DrawScrollBarButton(&dc, &bar, parts.next, parts.horizontal, parts.nextHot,
                                  parts.nextHot && parts.nextPressed, FALSE, FALSE);
        look->DrawScrollBarThumb(&dc, &bar, parts.thumb, parts.horizontal, parts.thumbHot, parts.thumbPressed,
                                 FALSE);
        return true;
    }

    BOOL IsAutoHideScrollBar() override
    {
        CKTVisualManager* look = CKTVisualManager::Current();
        return look != nullptr && look->IsAutoHideScrollBar();
    }

    bool GetTilesColors(CKTTilesColors& colors) override
    {
        CKTVisualManager* look = CKTVisualManager::Current();
        if (look == nullptr) return false;
        look->GetTilesColors(colors);
        return true;
    }
};

}  // namespace

void KTInstallVisualQueries()
{
    static CKTLookVisualQueries answers;
    KTSetVisualQueries(&answers);
}
