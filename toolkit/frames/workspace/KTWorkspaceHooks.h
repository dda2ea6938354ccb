// The steps of a workspace load or save that belong to libraries above the
// workspace (toolbars, docking, frames, managers). Those libraries fill the
// table when they are linked in; an empty entry means that the object or
// manager of the step does not exist, and the step does what the workspace
// does then (usually nothing). The frame implementation travels as an
// opaque pointer: only the frame library knows its class.
#pragma once

#include <windows.h>

class CFrameWnd;
class CKTFrameImpl;
class CKTKeyboardManager;
class CKTContextMenuManager;
class CKTTooltipManager;
class CWnd;

struct KTWorkspaceHooks {
    // ---- frame-independent ----
    void (*loadToolbarOptions)(LPCSTR sectionPath) = nullptr;
    void (*saveToolbarOptions)(LPCSTR sectionPath) = nullptr;
    void (*loadCommandManager)(LPCSTR sectionPath) = nullptr;
    void (*saveCommandManager)(LPCSTR sectionPath) = nullptr;
    // Whether toolbar buttons record standard images in the command manager.
    void (*setRecordStandardImages)(BOOL record) = nullptr;
    // The user image store's file, saved unless unchanged.
    void (*saveUserImages)() = nullptr;

    // ---- the frame implementation's steps ----
    CFrameWnd* (*frameOf)(CKTFrameImpl* impl) = nullptr;
    // The implementation of a toolkit frame; null for other frames.
    CKTFrameImpl* (*implOf)(CFrameWnd* frame) = nullptr;
    void (*createMenuBar)(CKTFrameImpl* impl) = nullptr;
    void (*setInputMode)(CKTFrameImpl* impl, int mode) = nullptr;
    int (*getInputMode)(CKTFrameImpl* impl) = nullptr;
    // Sets the docking framework's state-restoring flag; answers the old one.
    BOOL (*setRestoringState)(BOOL restoring) = nullptr;
    // Every live, not floating toolbar (only the frame's with frameBarsOnly)
    // restores its state; TRUE when one reports buttons that differ from
    // its resource.
    BOOL (*loadToolbars)(LPCSTR sectionPath, CKTFrameImpl* impl, BOOL frameBarsOnly) = nullptr;
    void (*saveToolbars)(LPCSTR sectionPath, CKTFrameImpl* impl, BOOL frameBarsOnly) = nullptr;
    void (*loadUserToolbars)(CKTFrameImpl* impl) = nullptr;
    void (*loadTearOffBars)(CKTFrameImpl* impl) = nullptr;
    void (*saveUserToolbars)(CKTFrameImpl* impl, BOOL frameBarsOnly) = nullptr;
    void (*saveTearOffBars)(CKTFrameImpl* impl, BOOL frameBarsOnly) = nullptr;
    // The class library's dock state under the given profile name.
    void (*loadDockState)(CKTFrameImpl* impl, LPCSTR profileName) = nullptr;
    void (*saveDockState)(CKTFrameImpl* impl, LPCSTR profileName) = nullptr;
    void (*loadDockingLayout)(CKTFrameImpl* impl, LPCSTR sectionPath) = nullptr;
    void (*applyDockState)(CKTFrameImpl* impl) = nullptr;
    void (*saveDockingLayout)(CKTFrameImpl* impl, LPCSTR sectionPath) = nullptr;
    // Writes the frame's placement through the workspace.
    void (*saveWindowPlacement)(CKTFrameImpl* impl) = nullptr;
    // Every live toolbar takes its commands' default images again.
    void (*resetToolbars)() = nullptr;
    // The frame's ribbon bar lays itself out again with its fonts.
    void (*relayoutRibbon)(CKTFrameImpl* impl) = nullptr;

    // ---- managers (each hook checks that its manager exists) ----
    void (*loadMouseManager)(LPCSTR sectionPath) = nullptr;
    void (*saveMouseManager)(LPCSTR sectionPath) = nullptr;
    void (*loadContextMenuManager)(LPCSTR sectionPath) = nullptr;
    void (*saveContextMenuManager)(LPCSTR sectionPath) = nullptr;
    void (*loadKeyboardManager)(LPCSTR sectionPath, CFrameWnd* frame) = nullptr;
    void (*saveKeyboardManager)(LPCSTR sectionPath, CFrameWnd* frame) = nullptr;
    void (*loadUserTools)(LPCSTR sectionPath) = nullptr;
    void (*saveUserTools)(LPCSTR sectionPath) = nullptr;

    // ---- commands and menus ----
    // The mouse manager's command for a view; FALSE without a mouse manager.
    BOOL (*viewDoubleClickCommand)(int viewId, UINT& command) = nullptr;
    // TRUE when a user tool ran for the command.
    BOOL (*runUserTool)(UINT command) = nullptr;
    // Shows a menu through the context-menu manager, both option flags off.
    BOOL (*showContextMenu)(CKTContextMenuManager* manager, UINT menuId, int x, int y, CWnd* parent) = nullptr;
    // The top-level frame set by an in-place frame, or null.
    CWnd* (*topLevelFrameOverride)() = nullptr;

    // ---- rebars: which windows are rebars whose bands the workspace keeps ----
    BOOL (*isRebar)(HWND window) = nullptr;
    BOOL (*getRebarLocked)(HWND rebar) = nullptr;
    void (*setRebarLocked)(HWND rebar, BOOL locked) = nullptr;
    // Marks the docking bar (when the child is one) as restored visible.
    void (*showBandBar)(HWND child) = nullptr;
};

// The process's table; upper libraries fill it at start-up.
KTWorkspaceHooks& WorkspaceHooks();

// The process-wide managers the workspace may create (shared with their
// own libraries).
extern CKTKeyboardManager* g_pKeyboardManager;
extern CKTContextMenuManager* g_pContextMenuManager;
extern CKTTooltipManager* g_pTooltipManager;
