// The about box of the standard about command (57664) and of the help menu's
// "&About" (32879): the splash picture shown again, standing until a click
// on it closes it. The frame's command handler calls it with the splash of
// start-up.
//
// Thread contract: user-interface thread only.
#pragma once

#include "platform/base/Types.h"

class CSplashWindow;

namespace aboutbox {

constexpr UINT kAppAboutCommand = 0xE140;   // 57664
constexpr UINT kHelpAboutCommand = 32879;

// Whether a command id opens the about box.
bool IsAboutCommand(UINT command);
// Marks the splash as an about box (a click closes it) and shows it again;
// true when it stands on the screen.
bool Show(CSplashWindow& splash);

}  // namespace aboutbox
