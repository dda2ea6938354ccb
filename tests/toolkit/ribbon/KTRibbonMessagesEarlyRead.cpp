// Reads two of the ribbon's message ids while this unit's statics are made,
// before main, as a message map or sender in another library may.
#include "tests/toolkit/ribbon/KTRibbonMessagesEarlyRead.h"

#include "toolkit/ribbon/KTRibbonMessages.h"

namespace {

const UINT g_categoryChanged = VIVI_ON_CHANGE_RIBBON_CATEGORY();
const UINT g_updateQat = VIVI_ON_UPDATE_QAT_ITEMS();

}  // namespace

UINT EarlyCategoryChangedId() { return g_categoryChanged; }
UINT EarlyUpdateQatId() { return g_updateQat; }
