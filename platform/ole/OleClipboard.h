// The OLE clipboard: a data object put on the process's one clipboard. Its
// formats are offered there for rendering on demand (texts at once, so the
// X11 selections can serve them), each asked of the object the first time
// someone reads it; the clipboard holds a reference to the object until it
// is replaced, emptied or flushed. OleGetClipboard gives a data object over
// whatever the clipboard holds, however it was set.
#pragma once

#include "platform/ole/DataObject.h"

#define CLIPBRD_E_CANT_OPEN ((HRESULT)0x800401D0)
#define CLIPBRD_E_CANT_EMPTY ((HRESULT)0x800401D1)
#define CLIPBRD_E_CANT_SET ((HRESULT)0x800401D2)

// Null empties the clipboard when the current object is OLE's. CO_E_NOTINITIALIZED without OleInitialize.
HRESULT OleSetClipboard(LPDATAOBJECT data);
HRESULT OleGetClipboard(LPDATAOBJECT* data);
// Renders every format of the current object into the clipboard and lets the object go.
HRESULT OleFlushClipboard();
// S_OK when `data` is the object on the clipboard, else S_FALSE.
HRESULT OleIsCurrentClipboard(LPDATAOBJECT data);
