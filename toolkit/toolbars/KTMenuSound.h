// The menu sound player: a background thread that plays the system's menu
// sounds ("MenuCommand", "MenuPopup") so that the UI never waits for one.
// It starts with the first request and polls a shared request word every
// 5 ms. A stop request ends it for good: later requests are dropped. The
// toolkit's clean-up stops it and waits for its end.
// Thread contract: requests from the user-interface thread; the player
// thread only reads the word and puts it back to idle.
#pragma once

#include <windows.h>

enum KTMenuSoundRequest : int {
    kMenuSoundNeverStarted = -2,
    kMenuSoundStop = -1,
    kMenuSoundIdle = 0,
    kMenuSoundCommand = 1,
    kMenuSoundPopup = 2,
};

// 1 command sound, 2 popup sound, -1 stop the player. Nothing while sounds
// are disabled.
void PlayMenuSound(int request);
// The drop-down list switches sounds off while it opens.
void EnableMenuSounds(BOOL enable);
BOOL MenuSoundsEnabled();
// The request word as the player sees it (kMenuSound...).
int MenuSoundState();
// Stops the player and waits for its thread; a later request starts a new
// one (the toolkit was set up again).
void StopMenuSoundPlayer();
