/*
 * Defines the process-wide manager pointers and the one hook table, built on first use.
 */
#include "toolkit/frames/workspace/KTWorkspaceHooks.h"

CKTKeyboardManager* g_pKeyboardManager = nullptr;
CKTContextMenuManager* g_pContextMenuManager = nullptr;
CKTTooltipManager* g_pTooltipManager = nullptr;

KTWorkspaceHooks& WorkspaceHooks()
{
    static KTWorkspaceHooks hooks;
    return hooks;
}
