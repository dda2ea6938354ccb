// Windows of the class library made from a dialog template as children of
// a parent (form views, dialog bars): created through the dialog manager
// with the creation hook, so the object is attached from the first message.
#pragma once

#include <windows.h>

class CWnd;

// FALSE when the template is missing or refused; a half-made window is destroyed.
BOOL AfxCreateDialogChild(CWnd* object, LPCSTR templateName, CWnd* parent);
// What a window leaves of its children's commands and notifications goes to its owner (FALSE without one).
BOOL AfxForwardCommandToOwner(CWnd* window, WPARAM wParam, LPARAM lParam);
BOOL AfxForwardNotifyToOwner(CWnd* window, WPARAM wParam, LPARAM lParam, LRESULT* result);
