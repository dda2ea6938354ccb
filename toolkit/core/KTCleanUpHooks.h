// The toolkit-wide clean-up reaches the window library (menus, toolbars,
// command and keyboard managers, looks, menu sounds) through this table,
// which the window library's start-up (KTStartToolkitWindows) fills. An
// entry left null is skipped (a program without the window library).
// Thread contract: filled at start-up, called on the user-interface thread.
#pragma once

struct KTCleanUpHooks {
    // Called by CleanUpToolkitGlobals after the global data's clean-up, in
    // this order.
    void (*closeMenuHashHandles)() = nullptr;
    void (*toolBarCleanUpGlobals)() = nullptr;
    void (*commandManagerCleanup)() = nullptr;  // its library skips it when no command manager exists
    void (*freeKeyboardAccelCache)() = nullptr;
    void (*destroyCurrentLook)() = nullptr;
    // Forgets the skinned look's style module and image prefix.
    void (*freeLook2007StyleResources)() = nullptr;
    // Stops the menu sound player and waits for its thread.
    void (*stopMenuSounds)() = nullptr;
    // Deletes a workspace the toolkit made itself.
    void (*deleteToolkitWorkspace)() = nullptr;
};

KTCleanUpHooks& KTGetCleanUpHooks();
