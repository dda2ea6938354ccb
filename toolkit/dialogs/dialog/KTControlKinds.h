// The kinds of standard dialog child that a themed dialog replaces by a
// toolkit control, the window class (and style) that selects each kind, and
// the factory table that makes each kind's default object, and the slot of
// the dialogs' default layout class. The table lives
// with the dialog implementation and is filled by the controls: the button
// (kind 0) by the dialogs' own start-up, every other kind by its control's
// install function as the control lands. An empty entry makes no object, so
// the child keeps its own window procedure.
// Thread contract: user-interface thread only; entries are set at start-up.
#pragma once

#include <afx.h>

class CKTDlgImpl;

enum KTControlKind : int {
    KT_CONTROL_BUTTON = 0,
    KT_CONTROL_GROUP = 1,
    KT_CONTROL_PROGRESS = 2,
    KT_CONTROL_SLIDER = 3,
    KT_CONTROL_EDIT = 4,
    KT_CONTROL_COMBOBOX = 5,
    KT_CONTROL_SCROLLBAR = 6,
    KT_CONTROL_SPIN = 7,
    KT_CONTROL_STATIC = 8,
    KT_CONTROL_IPADDRESS = 9,
    KT_CONTROL_KIND_COUNT = 10,
    KT_CONTROL_NONE = -1,
};

// Makes the default object of a kind for the dialog whose children are
// swapped (a group box reads the dialog's group-boxes-on-background choice).
// Returns a new object the dialog then owns, or null.
using KTControlFactory = CWnd* (*)(const CKTDlgImpl& dialog);

// The entry of a kind; null for an empty entry or a kind outside 0-9.
KTControlFactory KTGetControlFactory(int kind);
// Enters a kind's factory (null empties the entry) and returns the one it
// replaces; a kind outside 0-9 is refused (null returned, nothing stored).
KTControlFactory KTSetControlFactory(int kind, KTControlFactory factory);

// The kind a child of this window class and style is swapped for:
// KT_CONTROL_NONE for any class not in the table. The class name is
// compared whole and case-sensitively.
KTControlKind KTControlKindOf(const char* className, DWORD style);

// The layout class a dialog's layout is made of when the dialog names none;
// entered by the controls' install function (null until then: no layout).
CRuntimeClass* KTGetDefaultLayoutClass();
void KTSetDefaultLayoutClass(CRuntimeClass* layoutClass);

// Enters the dialogs' own kind (the themed button). Called by the toolkit's
// window start-up.
void KTInstallDialogControlKinds();
