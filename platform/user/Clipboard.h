// The clipboard: one per process, opened by one thread at a time. Data set
// on it belongs to it (memory blocks are freed, bitmaps deleted when
// replaced or emptied); NULL data is rendered on demand by the owner
// (WM_RENDERFORMAT). CF_TEXT (UTF-8, the ANSI page) and CF_UNICODETEXT are
// converted into each other when only one was set.
#pragma once

#include <string>

#include "platform/user/Window.h"

#define ERROR_CLIPBOARD_NOT_OPEN 1418u

#define CF_TEXT 1u
#define CF_BITMAP 2u
#define CF_OEMTEXT 7u
#define CF_DIB 8u
#define CF_UNICODETEXT 13u
#define CF_HDROP 15u
#define CF_LOCALE 16u
#define CF_DIBV5 17u

#define WM_RENDERFORMAT 0x0305u
#define WM_RENDERALLFORMATS 0x0306u
#define WM_DESTROYCLIPBOARD 0x0307u

BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// Frees what the clipboard holds and makes the opener its owner.
BOOL EmptyClipboard();
HANDLE SetClipboardData(UINT format, HANDLE data);
// The clipboard keeps what it hands out; callers copy it.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
int CountClipboardFormats();
UINT EnumClipboardFormats(UINT format);
UINT RegisterClipboardFormatA(LPCSTR name);
int GetClipboardFormatNameA(UINT format, LPSTR buffer, int size);
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();
DWORD GetClipboardSequenceNumber();

#define RegisterClipboardFormat RegisterClipboardFormatA
#define GetClipboardFormatName GetClipboardFormatNameA

namespace marlevo::user {

// Another system's clipboard the process's clipboard is joined to (the X11
// display's selections). Text set here is offered outside; when the process
// holds no text, text is read from outside on request.
//
// Thread contract: the bridge's calls come from any thread that uses the
// clipboard; FetchText waits a bounded time and is called without the
// clipboard's lock held.
class ClipboardBridge {
public:
    virtual ~ClipboardBridge() = default;
    // Text was set in the process's clipboard: claim the outside clipboard.
    virtual void TextChanged() = 0;
    virtual bool OutsideTextAvailable() = 0;
    // The outside clipboard's text as UTF-8; false when there is none or no answer came in time.
    virtual bool FetchText(std::string& utf8) = 0;
};
// Null detaches. The bridge must outlive its attachment.
void SetClipboardBridge(ClipboardBridge* bridge);
// The text the process's clipboard holds, as UTF-8 (to serve outside requests); false without text.
bool ClipboardTextSnapshot(std::string& utf8);
// Another program took the outside clipboard: what the process held is gone, as
// when another window empties the clipboard (nothing changes while it is open).
void ClipboardTakenOutside();

}  // namespace marlevo::user
