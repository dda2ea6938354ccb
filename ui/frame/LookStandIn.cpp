/*
 * Maps a look id to the runtime class of the visual manager that draws it.
 */
#include "ui/frame/LookStandIn.h"

#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/themes/KTVisualManager2003.h"
#include "toolkit/themes/KTVisualManagerXP.h"
#include "toolkit/themes/KTWinXPVisualManager.h"

CRuntimeClass* LookClassFor(UINT lookId)
{
    switch (lookId) {
    case 32826:
        return RUNTIME_CLASS(CKTVisualManager);
    case 32827:
        return RUNTIME_CLASS(CKTVisualManagerXP);
    case 32828:
        return RUNTIME_CLASS(CKTVisualManager2003);
    case kLookWindowsXP:
        return RUNTIME_CLASS(CKTWinXPVisualManager);
    default:
        break;
    }
    // Ids with their own case have returned already, so only 32830 to 32835 pass this test: 32832
    // gives the 2003 class, while 32836 gives null.
    if (lookId >= kFirstLookId && lookId <= kLastLookId)
        return RUNTIME_CLASS(CKTVisualManager2003);
    return nullptr;
}
