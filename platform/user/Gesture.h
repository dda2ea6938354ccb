// Touch gestures: WM_GESTURE with its info handles, and per-window gesture
// configuration. Gestures enter as injected input (InjectGesture); user32
// exports the gesture calls and UxTheme the panning feedback, each of which
// the system profile can withhold.
//
// An info handle is valid from the WM_GESTURE that carries it until it is
// closed, exactly once: by the window that handled the gesture, or by
// DefWindowProc at the top of the parent chain (a child passes an unhandled
// gesture to its parent). A closed or unknown handle answers
// ERROR_INVALID_HANDLE. Thread contract: any thread; one mutex guards the
// handles and configurations.
#pragma once

#include "platform/base/Types.h"

#define WM_GESTURE 0x0119u
#define WM_GESTURENOTIFY 0x011Au
// Asked of a window before the pen's or finger's system gestures start; the
// answer's bits switch them off for it.
#define WM_TABLET_QUERYSYSTEMGESTURESTATUS 0x02CCu
#define TABLET_DISABLE_PRESSANDHOLD 0x00000001u

MARLEVO_DECLARE_HANDLE(HGESTUREINFO);

#define GID_BEGIN 1
#define GID_END 2
#define GID_ZOOM 3
#define GID_PAN 4
#define GID_ROTATE 5
#define GID_TWOFINGERTAP 6
#define GID_PRESSANDTAP 7

#define GF_BEGIN 0x00000001u
#define GF_INERTIA 0x00000002u
#define GF_END 0x00000004u

#define GC_ALLGESTURES 0x00000001u
#define GC_PAN 0x00000001u
#define GC_PAN_WITH_SINGLE_FINGER_VERTICALLY 0x00000002u
#define GC_PAN_WITH_SINGLE_FINGER_HORIZONTALLY 0x00000004u
#define GC_PAN_WITH_GUTTER 0x00000008u
#define GC_PAN_WITH_INERTIA 0x00000010u

#ifndef MARLEVO_HAVE_POINTS
#define MARLEVO_HAVE_POINTS
typedef struct tagPOINTS {
    SHORT x;
    SHORT y;
} POINTS, *PPOINTS;
#endif

typedef struct tagGESTUREINFO {
    UINT cbSize;
    DWORD dwFlags;
    DWORD dwID;
    HWND hwndTarget;
    POINTS ptsLocation;
    DWORD dwInstanceID;
    DWORD dwSequenceID;
    ULONGLONG ullArguments;
    UINT cbExtraArgs;
} GESTUREINFO, *PGESTUREINFO;

typedef struct tagGESTURECONFIG {
    DWORD dwID;
    DWORD dwWant;
    DWORD dwBlock;
} GESTURECONFIG, *PGESTURECONFIG;

#define GID_ROTATE_ANGLE_TO_ARGUMENT(radian) ((USHORT)((((radian) + 2 * 3.14159265) / (4 * 3.14159265)) * 65535.0))
#define GID_ROTATE_ANGLE_FROM_ARGUMENT(argument) ((((double)(argument) / 65535.0) * 4.0 * 3.14159265) - 2.0 * 3.14159265)
#define GESTURECONFIGMAXCOUNT 256
#define GCF_INCLUDE_ANCESTORS 0x00000001u

BOOL GetGestureInfo(HGESTUREINFO handle, PGESTUREINFO info);
BOOL CloseGestureInfoHandle(HGESTUREINFO handle);
// `size` must be sizeof(GESTURECONFIG); an id 0 entry applies to every gesture.
BOOL SetGestureConfig(HWND window, DWORD reserved, UINT count, PGESTURECONFIG config, UINT size);
// With a null array, *count is set to the entries there are.
BOOL GetGestureConfig(HWND window, DWORD reserved, DWORD flags, UINT* count, PGESTURECONFIG config, UINT size);

// Panning feedback (UxTheme): the top-level window's picture moves by the
// overshoot on the screen while its rectangle and hit testing stay.
BOOL BeginPanningFeedback(HWND window);
BOOL UpdatePanningFeedback(HWND window, LONG overpanX, LONG overpanY, BOOL inInertia);
BOOL EndPanningFeedback(HWND window, BOOL animateBack);

namespace marlevo::user {

// One step of an injected gesture sequence: GID_BEGIN picks the window under
// the location, the steps up to GID_END go to it. Steps the window's
// configuration does not want are not delivered.
struct GestureStep {
    DWORD id;
    DWORD flags;
    POINT screen;
    ULONGLONG arguments;
};
void InjectGesture(const GestureStep& step);
// Handles given out and not yet closed (tests check none leak).
size_t OpenGestureHandles();
// Forgets sequences, handles and configurations (between tests).
void ResetGestures();
// The screen offset panning feedback gives a top-level window now.
POINT PanningOffset(HWND window);

}  // namespace marlevo::user
