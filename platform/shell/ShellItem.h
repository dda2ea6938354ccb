// Shell items: one namespace item as an object (its display names,
// attributes, parent and picture). The picture of an image file (PNG, BMP,
// ICO) is a thumbnail inside the asked size with its aspect kept; other
// items give their type icon. Items may be used on any thread that
// initialised COM.
#pragma once

#include "platform/shell/ShellTypes.h"
#include "platform/user/Window.h"

typedef enum _SIGDN : DWORD {
    SIGDN_NORMALDISPLAY = 0x00000000,
    SIGDN_PARENTRELATIVEPARSING = 0x80018001,
    SIGDN_DESKTOPABSOLUTEPARSING = 0x80028000,
    SIGDN_PARENTRELATIVEEDITING = 0x80031001,
    SIGDN_DESKTOPABSOLUTEEDITING = 0x8004C000,
    SIGDN_FILESYSPATH = 0x80058000,
    SIGDN_URL = 0x80068000,
    SIGDN_PARENTRELATIVEFORADDRESSBAR = 0x8007C001,
    SIGDN_PARENTRELATIVE = 0x80080001,
} SIGDN;

#define SICHINT_DISPLAY 0x00000000u
#define SICHINT_CANONICAL 0x10000000u
#define SICHINT_ALLFIELDS 0x80000000u
typedef DWORD SICHINTF;

#define SIIGBF_RESIZETOFIT 0x00000000
#define SIIGBF_BIGGERSIZEOK 0x00000001
#define SIIGBF_MEMORYONLY 0x00000002
#define SIIGBF_ICONONLY 0x00000004
#define SIIGBF_THUMBNAILONLY 0x00000008
#define SIIGBF_INCACHEONLY 0x00000010
typedef int SIIGBF;

struct IShellItem : public IUnknown {
    STDMETHOD(BindToHandler)(LPBC bindContext, REFGUID handler, REFIID iid, void** object) PURE;
    STDMETHOD(GetParent)(IShellItem** parent) PURE;
    STDMETHOD(GetDisplayName)(SIGDN kind, LPWSTR* name) PURE;
    STDMETHOD(GetAttributes)(SFGAOF mask, SFGAOF* attributes) PURE;
    STDMETHOD(Compare)(IShellItem* other, SICHINTF hint, int* order) PURE;

protected:
    ~IShellItem() = default;
};

struct IShellItemImageFactory : public IUnknown {
    STDMETHOD(GetImage)(SIZE size, SIIGBF flags, HBITMAP* bitmap) PURE;

protected:
    ~IShellItemImageFactory() = default;
};

extern const IID IID_IShellItem;
extern const IID IID_IShellItemImageFactory;
extern const GUID BHID_SFObject;
MARLEVO_INTERFACE_ID(IShellItem, IID_IShellItem)
MARLEVO_INTERFACE_ID(IShellItemImageFactory, IID_IShellItemImageFactory)

// An item for an absolute list; E_INVALIDARG for a malformed one.
HRESULT SHCreateItemFromIDList(LPCITEMIDLIST list, REFIID iid, void** item);
HRESULT SHCreateItemFromParsingName(LPCWSTR path, LPBC bindContext, REFIID iid, void** item);
