// The user side of the system profile: colours, parameters and DPI
// awareness that tests switch to reach each fallback path.
#pragma once

#include "platform/base/Types.h"

namespace marlevo::user {

struct UserProfile {
    bool highContrast = false;
    bool keyboardCues = false;   // underlines shown without the Alt key
    bool menuAnimation = true;
    bool menuFade = true;
    bool flatMenu = true;
    bool dropShadow = true;
    bool uiEffects = true;
    bool gradientCaptions = true;
    UINT wheelScrollLines = 3;
    UINT wheelScrollChars = 3;
    UINT screenSaveTimeout = 600;  // seconds
    bool screenSaveActive = false;
    UINT lowPowerTimeout = 0;
    UINT powerOffTimeout = 0;
    UINT mouseHoverTime = 400;     // milliseconds
    bool remoteSession = false;    // the display is a remote (terminal) session
    bool dbcsEnabled = false;      // the system handles double-byte character sets
    bool swapMouseButtons = false; // the right button is the primary one (SwapMouseButton)
    // The caption buttons' size at 96 DPI that the non-client metrics report.
    int captionButtonWidth = 36;
    int captionButtonHeight = 22;
};

UserProfile GetUserProfile();
// Replaces the profile; a change of high contrast sends WM_SETTINGCHANGE to top-level windows.
void SetUserProfile(const UserProfile& profile);
// Back to the reference values, colours and system awareness included.
void ResetUserProfile();

}  // namespace marlevo::user
