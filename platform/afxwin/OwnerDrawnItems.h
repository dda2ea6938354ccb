// What the list and combo wrappers share: the owner-draw requests a parent
// reflects to them, and item texts fetched at the size their length query gives.
#pragma once

#include "platform/afxwin/CWnd.h"

// Answers a reflected WM_DRAWITEM, WM_MEASUREITEM, WM_COMPAREITEM or
// WM_DELETEITEM through the control's virtual; FALSE for other messages.
BOOL AnswerOwnerDrawRequest(CWnd& control, UINT message, LPARAM lParam, LRESULT* result);

// The text of item `index`: the length query sizes the buffer; lists without
// strings copy their item data, so there is room for that too.
void FetchItemText(const CWnd& control, UINT lengthMessage, UINT textMessage, int index, CString& text);
