// The ribbon message ids as another unit's static initialiser read them.
#pragma once

#include <afx.h>

UINT EarlyCategoryChangedId();
UINT EarlyUpdateQatId();
