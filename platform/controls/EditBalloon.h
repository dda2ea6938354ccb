// The balloon an edit shows at its caret (EM_SHOWBALLOONTIP): a topmost
// popup that never takes activation, with an optional icon, a title and the
// text. The edit closes it when the user types, it loses the focus or the
// time runs out.
#pragma once

#include <string>

#include <windows.h>

namespace marlevo::controls {

// Opens the balloon with its tip at `tip` (screen); the edit owns it.
HWND ShowEditBalloon(HWND edit, POINT tip, const std::string& title, const std::string& text, int icon);

}  // namespace marlevo::controls
