// The shell link object over symbolic links: loading a link reads where the
// symbolic link points (relative targets against the link's folder),
// saving one makes a symbolic link to the path set. Description, arguments,
// working folder, icon and hot key live in the object only.
#pragma once

#include <vector>

#include "platform/base/Files.h"
#include "platform/com/SystemClasses.h"
#include "platform/com/Variant.h"
#include "platform/shell/ShellTypes.h"

// The ShellLink class ignores the flags passed to Resolve and GetPath, so these values change
// nothing in its answers.
#define SLR_NO_UI 0x0001
#define SLR_UPDATE 0x0004
#define SLR_NOSEARCH 0x0010
#define SLGP_SHORTPATH 0x0001
#define SLGP_UNCPRIORITY 0x0002
#define SLGP_RAWPATH 0x0004

#ifndef STGM_READ
// Testing STGM_READ alone stands for all three modes, so a header that defines it has to define
// the other two as well.
#define STGM_READ 0x00000000L
#define STGM_WRITE 0x00000001L
#define STGM_READWRITE 0x00000002L
#endif

struct IPersist : public IUnknown {
    STDMETHOD(GetClassID)(CLSID* clsid) PURE;

protected:
    // The destructor is protected and not virtual, so deleting through an interface pointer does
    // not compile. Lifetime runs through Release.
    ~IPersist() = default;
};

// Declaration order fixes the vtable slots, GetClassID of the base coming before IsDirty. Moving
// or inserting a method breaks callers built against the old order.
struct IPersistFile : public IPersist {
    STDMETHOD(IsDirty)() PURE;
    STDMETHOD(Load)(LPCOLESTR fileName, DWORD mode) PURE;
    STDMETHOD(Save)(LPCOLESTR fileName, BOOL remember) PURE;
    STDMETHOD(SaveCompleted)(LPCOLESTR fileName) PURE;
    STDMETHOD(GetCurFile)(LPOLESTR* fileName) PURE;

protected:
    ~IPersistFile() = default;
};

// As with IPersistFile, the order here is a binary contract. It also derives from IUnknown
// separately, so a class implementing both has two IUnknown bases.
struct IShellLinkA : public IUnknown {
    STDMETHOD(GetPath)(LPSTR file, int size, WIN32_FIND_DATAA* data, DWORD flags) PURE;
    STDMETHOD(GetIDList)(LPITEMIDLIST* list) PURE;
    STDMETHOD(SetIDList)(LPCITEMIDLIST list) PURE;
    STDMETHOD(GetDescription)(LPSTR name, int size) PURE;
    STDMETHOD(SetDescription)(LPCSTR name) PURE;
    STDMETHOD(GetWorkingDirectory)(LPSTR folder, int size) PURE;
    STDMETHOD(SetWorkingDirectory)(LPCSTR folder) PURE;
    STDMETHOD(GetArguments)(LPSTR arguments, int size) PURE;
    STDMETHOD(SetArguments)(LPCSTR arguments) PURE;
    STDMETHOD(GetHotkey)(WORD* hotkey) PURE;
    STDMETHOD(SetHotkey)(WORD hotkey) PURE;
    STDMETHOD(GetShowCmd)(int* show) PURE;
    STDMETHOD(SetShowCmd)(int show) PURE;
    STDMETHOD(GetIconLocation)(LPSTR path, int size, int* index) PURE;
    STDMETHOD(SetIconLocation)(LPCSTR path, int index) PURE;
    STDMETHOD(SetRelativePath)(LPCSTR path, DWORD reserved) PURE;
    STDMETHOD(Resolve)(HWND window, DWORD flags) PURE;
    STDMETHOD(SetPath)(LPCSTR file) PURE;

protected:
    ~IShellLinkA() = default;
};

// These declarations must be visible where the ids are defined; otherwise the const definitions
// would get internal linkage and other sources would fail to link.
extern const CLSID CLSID_ShellLink;
extern const IID IID_IShellLinkA;
extern const IID IID_IPersist;
extern const IID IID_IPersistFile;
MARLEVO_INTERFACE_ID(IShellLinkA, IID_IShellLinkA)
MARLEVO_INTERFACE_ID(IPersistFile, IID_IPersistFile)

std::vector<SystemComClass> ShellClasses();
