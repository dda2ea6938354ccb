// The spacing the bar's layout takes around tabs and categories: the base
// look's values, scaled for the bar's window.
#pragma once

#include <afx.h>

#include "toolkit/core/KTGlobalUtils.h"

namespace ktribbon_metrics {

// Horizontal space on each side of a tab's name, and above and below it.
inline CSize TabMargins(HWND window)
{
    return CSize(globalUtils.ScaleIntForWindow(14, window), globalUtils.ScaleIntForWindow(5, window));
}

// Space around the active category (none in the base look).
inline CRect CategoryMargins(HWND) { return CRect(0, 0, 0, 0); }

}  // namespace ktribbon_metrics
