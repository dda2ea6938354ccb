// The toolkit-wide clean-up reaches the libraries above core (graphics back
// ends, web view, menus, toolbars, command and keyboard managers, looks)
// through this table, which each library fills at start-up for its own
// entries. An entry left null is skipped.
// Thread contract: filled at start-up, called on the user-interface thread.
#pragma once

struct KTCleanUpHooks {
    // Called by KTGLOBAL_DATA::CleanUp after its libraries are freed.
    void (*releaseDirect2DFactories)() = nullptr;
    void (*shutdownGdiPlus)() = nullptr;
    void (*freeWebViewLoaderLibrary)() = nullptr;
    // Called by CleanUpToolkitGlobals after the global data's clean-up, in
    // this order.
    void (*closeMenuHashHandles)() = nullptr;
    void (*toolBarCleanUpGlobals)() = nullptr;
    void (*resetMenuGlyphs)() = nullptr;
    void (*commandManagerCleanup)() = nullptr;  // its library skips it when no command manager exists
    void (*freeKeyboardAccelCache)() = nullptr;
    void (*destroyCurrentLook)() = nullptr;
    void (*freeLook2007StyleResources)() = nullptr;
    // Stops the menu sound player and waits for its thread.
    void (*stopMenuSounds)() = nullptr;
};

KTCleanUpHooks& KTGetCleanUpHooks();
