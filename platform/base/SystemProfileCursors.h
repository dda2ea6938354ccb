// The system profile's cursors: a withheld system cursor makes LoadCursor
// (and LoadImage) of its id without a module answer null, as on a system
// that lacks it. ResetSystemProfile gives every cursor back.
#pragma once

#include "platform/base/Types.h"

void WithholdSystemCursor(WORD id);
bool IsSystemCursorWithheld(WORD id);
