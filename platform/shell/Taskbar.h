// The shell's taskbar list interfaces (tab registration, thumbnail clips,
// tab properties). This platform registers no taskbar list class: a Linux
// desktop has no taskbar tabs, so creating one answers
// REGDB_E_CLASSNOTREG and callers go on without it.
#pragma once

#include "platform/com/ComBase.h"
#include "platform/gdi/ImageList.h"
#include "platform/user/Window.h"

// Each state but TBPF_NOPROGRESS has a bit of its own, so zero is the value for showing no
// progress.
typedef enum TBPFLAG { TBPF_NOPROGRESS = 0, TBPF_INDETERMINATE = 0x1, TBPF_NORMAL = 0x2, TBPF_ERROR = 0x4,
                       TBPF_PAUSED = 0x8 } TBPFLAG;
// Thumbnail and peek choices use separate bits, so one of each can be joined: 0x1 | 0x8 gives 0x9.
// In C++ that result is an int and needs a cast back to STPFLAG before SetTabProperties takes it.
typedef enum STPFLAG { STPF_NONE = 0, STPF_USEAPPTHUMBNAILALWAYS = 0x1, STPF_USEAPPTHUMBNAILWHENACTIVE = 0x2,
                       STPF_USEAPPPEEKALWAYS = 0x4, STPF_USEAPPPEEKWHENACTIVE = 0x8 } STPFLAG;

// dwMask says which of the bitmap, icon, tip and flags fields hold data. The tip lives inside the
// struct, so it has room for 259 characters and the NUL.
typedef struct THUMBBUTTON {
    DWORD dwMask;
    UINT iId;
    UINT iBitmap;
    HICON hIcon;
    WCHAR szTip[260];
    DWORD dwFlags;
} THUMBBUTTON, *LPTHUMBBUTTON;

// COM callers reach a method by its place in the table, so the order of declarations here and in
// the derived interfaces must stay as it is.
struct ITaskbarList : public IUnknown {
    STDMETHOD(HrInit)() PURE;
    STDMETHOD(AddTab)(HWND window) PURE;
    STDMETHOD(DeleteTab)(HWND window) PURE;
    STDMETHOD(ActivateTab)(HWND window) PURE;
    STDMETHOD(SetActiveAlt)(HWND window) PURE;

protected:
    // Protected and not virtual, so deleting through an interface pointer does not compile; a
    // holder gives up its reference with Release.
    ~ITaskbarList() = default;
};

struct ITaskbarList2 : public ITaskbarList {
    STDMETHOD(MarkFullscreenWindow)(HWND window, BOOL fullscreen) PURE;

protected:
    ~ITaskbarList2() = default;
};

struct ITaskbarList3 : public ITaskbarList2 {
    STDMETHOD(SetProgressValue)(HWND window, ULONGLONG completed, ULONGLONG total) PURE;
    STDMETHOD(SetProgressState)(HWND window, TBPFLAG flags) PURE;
    STDMETHOD(RegisterTab)(HWND tab, HWND frame) PURE;
    STDMETHOD(UnregisterTab)(HWND tab) PURE;
    STDMETHOD(SetTabOrder)(HWND tab, HWND insertBefore) PURE;
    STDMETHOD(SetTabActive)(HWND tab, HWND frame, DWORD reserved) PURE;
    STDMETHOD(ThumbBarAddButtons)(HWND window, UINT count, LPTHUMBBUTTON buttons) PURE;
    STDMETHOD(ThumbBarUpdateButtons)(HWND window, UINT count, LPTHUMBBUTTON buttons) PURE;
    STDMETHOD(ThumbBarSetImageList)(HWND window, HIMAGELIST images) PURE;
    STDMETHOD(SetOverlayIcon)(HWND window, HICON icon, LPCWSTR description) PURE;
    STDMETHOD(SetThumbnailTooltip)(HWND window, LPCWSTR tip) PURE;
    STDMETHOD(SetThumbnailClip)(HWND window, RECT* clip) PURE;

protected:
    ~ITaskbarList3() = default;
};

struct ITaskbarList4 : public ITaskbarList3 {
    STDMETHOD(SetTabProperties)(HWND tab, STPFLAG flags) PURE;

protected:
    ~ITaskbarList4() = default;
};

extern const CLSID CLSID_TaskbarList;
extern const IID IID_ITaskbarList3;
extern const IID IID_ITaskbarList4;
MARLEVO_INTERFACE_ID(ITaskbarList3, IID_ITaskbarList3)
MARLEVO_INTERFACE_ID(ITaskbarList4, IID_ITaskbarList4)
