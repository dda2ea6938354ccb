// The entry points of the toolkit's themed message box. A box is shown only
// on the user-interface thread when someone can answer it (a display, or a
// test's answerer); otherwise it answers its default button at once. The
// result is the closing command id (IDOK ... IDCONTINUE, or a custom id).
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/dialogs/KTMessageBoxParams.h"

// The check box shows only when both its text and the result are given;
// the result holds its first state and receives 0, or the closing id when
// the box was checked then.
int ShowThemedMessageBox(CWnd* owner, LPCSTR text, LPCSTR caption = nullptr, UINT style = MB_OK,
                         LPCSTR checkText = nullptr, int* checkResult = nullptr, LPCSTR header = nullptr);
// Over the active window, with the application's name as caption.
int ShowThemedMessageBoxForActive(LPCSTR text, UINT style = MB_OK, LPCSTR checkText = nullptr,
                                  int* checkResult = nullptr, LPCSTR header = nullptr);
int ShowThemedMessageBoxEx(CWnd* owner, LPCSTR text, LPCSTR caption, UINT style, WORD language, LPCSTR checkText,
                           int* checkResult, LPCSTR header);
// A box of the record's class when that is a CKTMessageBox, else the plain one.
int DoThemedMessageBox(DAVI_MSGBOXPARAMS* params);
