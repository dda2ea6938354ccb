// The shell's namespace types: item-id lists (SHITEMID records, each
// starting with its 16-bit size, a zero size ending the list), the shell
// allocator, folders and their enumerators, and the flag values of the
// folder calls.
#pragma once

#include "platform/com/ComBase.h"

#pragma pack(push, 1)
// One variable-length record. abID is declared with one byte but really runs for cb - 2 bytes: a
// cb of 10 means 8 bytes of data, with the next record 10 bytes after this one. Records may have
// odd lengths and so start at odd addresses, which is why the packing is 1. sizeof gives 3 and
// says nothing about a real record's size.
typedef struct _SHITEMID {
    USHORT cb;  // size of the record, these two bytes included
    BYTE abID[1];
} SHITEMID;
// Names just the first record; the others follow it in memory. To walk a list, advance by cb bytes
// until cb is 0. An empty list is the two-byte zero alone, so abID must not be read before cb has
// been checked.
typedef struct _ITEMIDLIST {
    SHITEMID mkid;
} ITEMIDLIST;
#pragma pack(pop)
typedef ITEMIDLIST* LPITEMIDLIST;
typedef const ITEMIDLIST* LPCITEMIDLIST;
// The absolute, relative and child names are aliases of the same pointer types. They tell the
// reader which kind of list is expected, but the compiler will not catch a mix-up.
typedef ITEMIDLIST* PIDLIST_ABSOLUTE;
typedef const ITEMIDLIST* PCIDLIST_ABSOLUTE;
typedef ITEMIDLIST* PIDLIST_RELATIVE;
typedef const ITEMIDLIST* PCUIDLIST_RELATIVE;
typedef ITEMIDLIST* PITEMID_CHILD;
typedef const ITEMIDLIST* PCUITEMID_CHILD;
typedef const ITEMIDLIST** PCUITEMID_CHILD_ARRAY;
typedef const ITEMIDLIST** LPCITEMIDLIST_ARRAY;

#define STRRET_WSTR 0x0000
#define STRRET_OFFSET 0x0001
#define STRRET_CSTR 0x0002
// uType says which union member is valid, and it must be set together with that member. Reading
// pOleStr from a record of another kind would treat text or an offset as a pointer.
typedef struct _STRRET {
    UINT uType;
    union {
        LPWSTR pOleStr;  // STRRET_WSTR: allocated with CoTaskMemAlloc, freed by the caller
        // Counted from the start of the item, size field included, so the first data byte is at
        // offset 2.
        UINT uOffset;    // STRRET_OFFSET: offset of ANSI text in the item
        // Readers should limit themselves to 260 bytes, as the text may fill the array without a
        // terminator.
        char cStr[260];  // STRRET_CSTR
    };
} STRRET, *LPSTRRET;

// Enumeration flags
#define SHCONTF_CHECKING_FOR_CHILDREN 0x0010
// Separate bits to be combined: folders and other items together are 0x0020 | 0x0040 = 0x0060.
#define SHCONTF_FOLDERS 0x0020
#define SHCONTF_NONFOLDERS 0x0040
#define SHCONTF_INCLUDEHIDDEN 0x0080
#define SHCONTF_INIT_ON_FIRST_NEXT 0x0100
#define SHCONTF_NETPRINTERSRCH 0x0200
#define SHCONTF_SHAREABLE 0x0400
#define SHCONTF_STORAGE 0x0800
#define SHCONTF_FASTITEMS 0x2000
#define SHCONTF_FLATLIST 0x4000
#define SHCONTF_ENABLE_ASYNC 0x8000
typedef DWORD SHCONTF;

// Display name kinds
#define SHGDN_NORMAL 0x0000
// SHGDN_NORMAL is zero and cannot be tested with a mask; it is the absence of the other bits.
// Kinds combine, for example SHGDN_INFOLDER | SHGDN_FORPARSING = 0x8001.
#define SHGDN_INFOLDER 0x0001
#define SHGDN_FOREDITING 0x1000
#define SHGDN_FORADDRESSBAR 0x4000
#define SHGDN_FORPARSING 0x8000
typedef DWORD SHGDNF;

// Item attributes
#define SFGAO_CANCOPY 0x00000001u
#define SFGAO_CANMOVE 0x00000002u
#define SFGAO_CANLINK 0x00000004u
#define SFGAO_STORAGE 0x00000008u
#define SFGAO_CANRENAME 0x00000010u
#define SFGAO_CANDELETE 0x00000020u
#define SFGAO_HASPROPSHEET 0x00000040u
#define SFGAO_DROPTARGET 0x00000100u
#define SFGAO_ENCRYPTED 0x00002000u
#define SFGAO_ISSLOW 0x00004000u
#define SFGAO_GHOSTED 0x00008000u
#define SFGAO_LINK 0x00010000u
#define SFGAO_SHARE 0x00020000u
#define SFGAO_READONLY 0x00040000u
#define SFGAO_HIDDEN 0x00080000u
#define SFGAO_FILESYSANCESTOR 0x10000000u
#define SFGAO_FOLDER 0x20000000u
#define SFGAO_FILESYSTEM 0x40000000u
// Uses the top bit of the 32-bit mask, so a mask holding it turns negative in a signed 32-bit
// variable. Keep such masks in SFGAOF.
#define SFGAO_HASSUBFOLDER 0x80000000u
#define SFGAO_STREAM 0x00400000u
#define SFGAO_STORAGEANCESTOR 0x00800000u
#define SFGAO_VALIDATE 0x01000000u
#define SFGAO_REMOVABLE 0x02000000u
#define SFGAO_COMPRESSED 0x04000000u
#define SFGAO_BROWSABLE 0x08000000u
#define SFGAO_NONENUMERATED 0x00100000u
#define SFGAO_NEWCONTENT 0x00200000u
typedef ULONG SFGAOF;

// The shell allocator: the task allocator's blocks, so CoTaskMemFree frees them too.
struct IMalloc : public IUnknown {
    STDMETHOD_(void*, Alloc)(SIZE_T bytes) PURE;
    STDMETHOD_(void*, Realloc)(void* block, SIZE_T bytes) PURE;
    STDMETHOD_(void, Free)(void* block) PURE;
    STDMETHOD_(SIZE_T, GetSize)(void* block) PURE;
    STDMETHOD_(int, DidAlloc)(void* block) PURE;
    STDMETHOD_(void, HeapMinimize)() PURE;

protected:
    // Protected, as in the interfaces below, so that an implementation is destroyed through its
    // own Release and not by deleting an interface pointer.
    ~IMalloc() = default;
};
typedef IMalloc* LPMALLOC;

// Declared without a body because the folder calls pass it by pointer alone.
struct IBindCtx;
typedef IBindCtx* LPBC;

struct IEnumIDList : public IUnknown {
    STDMETHOD(Next)(ULONG count, LPITEMIDLIST* items, ULONG* fetched) PURE;
    STDMETHOD(Skip)(ULONG count) PURE;
    STDMETHOD(Reset)() PURE;
    STDMETHOD(Clone)(IEnumIDList** clone) PURE;

protected:
    ~IEnumIDList() = default;
};
typedef IEnumIDList* LPENUMIDLIST;

// The order of the methods fixes their vtable slots and must stay as it is. Items are passed as id
// lists, and the caller's iid decides which interface comes back through a void pointer.
struct IShellFolder : public IUnknown {
    STDMETHOD(ParseDisplayName)(HWND owner, LPBC bindContext, LPWSTR displayName, ULONG* eaten,
                                LPITEMIDLIST* item, ULONG* attributes) PURE;
    STDMETHOD(EnumObjects)(HWND owner, SHCONTF flags, IEnumIDList** enumerator) PURE;
    STDMETHOD(BindToObject)(LPCITEMIDLIST item, LPBC bindContext, REFIID iid, void** object) PURE;
    STDMETHOD(BindToStorage)(LPCITEMIDLIST item, LPBC bindContext, REFIID iid, void** object) PURE;
    STDMETHOD(CompareIDs)(LPARAM column, LPCITEMIDLIST first, LPCITEMIDLIST second) PURE;
    STDMETHOD(CreateViewObject)(HWND owner, REFIID iid, void** object) PURE;
    STDMETHOD(GetAttributesOf)(UINT count, LPCITEMIDLIST* items, SFGAOF* attributes) PURE;
    STDMETHOD(GetUIObjectOf)(HWND owner, UINT count, LPCITEMIDLIST* items, REFIID iid, UINT* reserved,
                             void** object) PURE;
    STDMETHOD(GetDisplayNameOf)(LPCITEMIDLIST item, SHGDNF flags, STRRET* name) PURE;
    STDMETHOD(SetNameOf)(HWND owner, LPCITEMIDLIST item, LPCWSTR name, SHGDNF flags, LPITEMIDLIST* newItem) PURE;

protected:
    ~IShellFolder() = default;
};
typedef IShellFolder* LPSHELLFOLDER;

// The extern declarations give the ids one shared definition, so including this header in many
// sources creates no copies.
extern const IID IID_IMalloc;
extern const IID IID_IEnumIDList;
extern const IID IID_IShellFolder;
MARLEVO_INTERFACE_ID(IMalloc, IID_IMalloc)
MARLEVO_INTERFACE_ID(IEnumIDList, IID_IEnumIDList)
MARLEVO_INTERFACE_ID(IShellFolder, IID_IShellFolder)

#ifndef MAKE_HRESULT
#define SEVERITY_SUCCESS 0
#define SEVERITY_ERROR 1
#define MAKE_HRESULT(severity, facility, code) \
    ((HRESULT)(((ULONG)(severity) << 31) | ((ULONG)(facility) << 16) | ((ULONG)(code))))
#define HRESULT_CODE(hr) ((hr)&0xFFFF)
#endif
