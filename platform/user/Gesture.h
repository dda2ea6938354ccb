// Touch gesture records: the messages, identifiers, flags and structures
// of WM_GESTURE and of gesture configuration. This platform has no touch
// input, so user32 exports no gesture calls; code binds them by name and
// takes its fallbacks (tests script them with RegisterVirtualExport).
#pragma once

#include "platform/base/Types.h"

#define WM_GESTURE 0x0119u
#define WM_GESTURENOTIFY 0x011Au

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
