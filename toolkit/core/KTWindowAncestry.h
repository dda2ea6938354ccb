// Questions about the chain of parents above a window.
// Thread contract: the thread that owns the window.
#pragma once

class CWnd;

// True when a dialog sits anywhere among the window's parents: controls
// placed on dialogs take the dialog's face rather than the bar's.
bool KTHasDialogAncestor(const CWnd* window);
