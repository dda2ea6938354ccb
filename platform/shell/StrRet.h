// Names handed back in STRRET records, and the light-weight helpers that
// turn them into text ("shlwapi.dll").
#pragma once

#include <string>

#include "platform/shell/ShellTypes.h"

// STRRET_WSTR with a task-allocator copy of the UTF-8 text in UTF-16.
HRESULT SetStrRet(STRRET& record, const std::string& text);
// The record's text in the buffer; the WSTR block is freed. A text that does
// not fit fails with E_NOT_SUFFICIENT_BUFFER and leaves an empty buffer.
HRESULT StrRetToBufA(STRRET* record, LPCITEMIDLIST item, LPSTR buffer, UINT size);
HRESULT StrRetToBufW(STRRET* record, LPCITEMIDLIST item, LPWSTR buffer, UINT size);
// A task-allocator copy of the record's text; the WSTR block is freed.
HRESULT StrRetToStrA(STRRET* record, LPCITEMIDLIST item, LPSTR* text);

#define E_NOT_SUFFICIENT_BUFFER ((HRESULT)0x8007007A)
