// The shell's auto-complete interfaces: the auto-complete object bound to
// an edit, its list of shell-namespace entries with their options and
// working folder. This platform registers none of these classes (callers
// fall back to SHAutoComplete); tests register their own under the ids.
#pragma once

#include "platform/com/ComBase.h"
#include "platform/user/Window.h"

#define ACO_NONE 0x0u
#define ACO_AUTOSUGGEST 0x1u
#define ACO_AUTOAPPEND 0x2u
#define ACO_SEARCH 0x4u
#define ACO_FILTERPREFIXES 0x8u
#define ACO_USETAB 0x10u

#define ACLO_NONE 0x0u
#define ACLO_CURRENTDIR 0x1u
#define ACLO_MYCOMPUTER 0x2u
#define ACLO_DESKTOP 0x4u
#define ACLO_FAVORITES 0x8u
#define ACLO_FILESYSONLY 0x10u
#define ACLO_FILESYSDIRS 0x20u

struct IAutoComplete : public IUnknown {
    STDMETHOD(Init)(HWND edit, IUnknown* source, LPCWSTR registryPath, LPCWSTR quickComplete) PURE;
    STDMETHOD(Enable)(BOOL enable) PURE;

protected:
    ~IAutoComplete() = default;
};

struct IAutoComplete2 : public IAutoComplete {
    STDMETHOD(SetOptions)(DWORD flags) PURE;
    STDMETHOD(GetOptions)(DWORD* flags) PURE;

protected:
    ~IAutoComplete2() = default;
};

struct IACList : public IUnknown {
    STDMETHOD(Expand)(LPCWSTR root) PURE;

protected:
    ~IACList() = default;
};

struct IACList2 : public IACList {
    STDMETHOD(SetOptions)(DWORD flags) PURE;
    STDMETHOD(GetOptions)(DWORD* flags) PURE;

protected:
    ~IACList2() = default;
};

struct ICurrentWorkingDirectory : public IUnknown {
    STDMETHOD(GetDirectory)(LPWSTR directory, DWORD size) PURE;
    STDMETHOD(SetDirectory)(LPCWSTR directory) PURE;

protected:
    ~ICurrentWorkingDirectory() = default;
};

extern const CLSID CLSID_AutoComplete;
extern const CLSID CLSID_ACListISF;
extern const IID IID_IAutoComplete;
extern const IID IID_IAutoComplete2;
extern const IID IID_IACList;
extern const IID IID_IACList2;
extern const IID IID_ICurrentWorkingDirectory;
MARLEVO_INTERFACE_ID(IAutoComplete, IID_IAutoComplete)
MARLEVO_INTERFACE_ID(IAutoComplete2, IID_IAutoComplete2)
MARLEVO_INTERFACE_ID(IACList2, IID_IACList2)
MARLEVO_INTERFACE_ID(ICurrentWorkingDirectory, IID_ICurrentWorkingDirectory)
