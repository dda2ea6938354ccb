// Accessibility events: NotifyWinEvent tells assistive clients that an
// object changed. There are no out-of-process clients here; the events are
// kept in a recorder that tests read (the window manager raises
// EVENT_OBJECT_FOCUS itself when the focus moves).
//
// Thread contract: any thread; one mutex guards the recorder.
#pragma once

#include <vector>

#include "platform/base/Types.h"

#define WM_GETOBJECT 0x003Du

#define OBJID_WINDOW ((LONG)0x00000000)
#define OBJID_SYSMENU ((LONG)0xFFFFFFFF)
#define OBJID_TITLEBAR ((LONG)0xFFFFFFFE)
#define OBJID_MENU ((LONG)0xFFFFFFFD)
#define OBJID_CLIENT ((LONG)0xFFFFFFFC)
#define OBJID_VSCROLL ((LONG)0xFFFFFFFB)
#define OBJID_HSCROLL ((LONG)0xFFFFFFFA)
#define OBJID_CARET ((LONG)0xFFFFFFF8)
#define OBJID_CURSOR ((LONG)0xFFFFFFF7)
#define OBJID_ALERT ((LONG)0xFFFFFFF6)
#define OBJID_NATIVEOM ((LONG)0xFFFFFFF0)
#define CHILDID_SELF 0

#define EVENT_SYSTEM_FOREGROUND 0x0003u
#define EVENT_SYSTEM_MENUSTART 0x0004u
#define EVENT_SYSTEM_MENUEND 0x0005u
#define EVENT_SYSTEM_MENUPOPUPSTART 0x0006u
#define EVENT_SYSTEM_MENUPOPUPEND 0x0007u
#define EVENT_OBJECT_CREATE 0x8000u
#define EVENT_OBJECT_DESTROY 0x8001u
#define EVENT_OBJECT_SHOW 0x8002u
#define EVENT_OBJECT_HIDE 0x8003u
#define EVENT_OBJECT_REORDER 0x8004u
#define EVENT_OBJECT_FOCUS 0x8005u
#define EVENT_OBJECT_SELECTION 0x8006u
#define EVENT_OBJECT_SELECTIONADD 0x8007u
#define EVENT_OBJECT_SELECTIONREMOVE 0x8008u
#define EVENT_OBJECT_SELECTIONWITHIN 0x8009u
#define EVENT_OBJECT_STATECHANGE 0x800Au
#define EVENT_OBJECT_LOCATIONCHANGE 0x800Bu
#define EVENT_OBJECT_NAMECHANGE 0x800Cu
#define EVENT_OBJECT_DESCRIPTIONCHANGE 0x800Du
#define EVENT_OBJECT_VALUECHANGE 0x800Eu

void NotifyWinEvent(DWORD event, HWND window, LONG objectId, LONG childId);

namespace marlevo::user {

struct WinEventRecord {
    DWORD event;
    HWND window;
    LONG object;
    LONG child;
    bool operator==(const WinEventRecord&) const = default;
};

// The events raised since the last take or reset, in order (the oldest are
// dropped beyond a few thousand), and cleared.
std::vector<WinEventRecord> TakeWinEvents();
void ResetWinEvents();

}  // namespace marlevo::user
