// Brushes compared as the description carries them: colours and opacity in
// bytes, so a brush read back equals the one written.
#pragma once

#include "toolkit/core/KTBrush.h"
#include "toolkit/ribbon/description/KTTagManager.h"

inline bool SameBrush(const CKTBrush& a, const CKTBrush& b)
{
    return CKTTagManager::FormatBrush(a, TRUE) == CKTTagManager::FormatBrush(b, TRUE);
}
