// Resources: tables of typed, named blobs compiled into the program by the
// resource compiler (tools/rcc), one table per resource module. A module
// registers at static initialisation and is known by an HINSTANCE; the
// executable's module answers for a null handle and for GetModuleHandle(NULL).
// Names and types are integer ids (MAKEINTRESOURCE) or strings, compared
// without regard to ASCII case; "#123" is the id 123.
// The tables are read-only after start-up, so lookups are safe from any thread.
#pragma once

#include <cstddef>

#include "platform/base/Types.h"

#ifndef MAKEINTRESOURCE
#define MAKEINTRESOURCEA(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEA
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)
#endif

#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)
#define RT_TOOLBAR MAKEINTRESOURCE(241)

#ifndef ERROR_RESOURCE_DATA_NOT_FOUND
#define ERROR_RESOURCE_DATA_NOT_FOUND 1812u
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813u
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814u
#define ERROR_RESOURCE_LANG_NOT_FOUND 1815u
#endif

#define LANG_NEUTRAL 0x00
#define SUBLANG_NEUTRAL 0x00
#define MAKELANGID(p, s) ((WORD)((((WORD)(s)) << 10) | (WORD)(p)))

// One resource as the compiler emits it. A type or name that is an id has
// a null text and the id; a textual one has the text (upper case) and id 0.
struct ResourceEntry {
    LPCSTR typeName;
    WORD typeId;
    LPCSTR name;
    WORD nameId;
    WORD language;
    const BYTE* data;
    DWORD size;
};

// A compiled module's table, registered for the program's lifetime by the
// object the compiler emits. executable: the module that null handles and
// the executable's handle stand for (the application's resources).
class ResourceModuleRegistration {
public:
    ResourceModuleRegistration(LPCSTR moduleName, const ResourceEntry* entries, size_t count, bool executable);
    ResourceModuleRegistration(const ResourceModuleRegistration&) = delete;
    ResourceModuleRegistration& operator=(const ResourceModuleRegistration&) = delete;
};

// The handle of a registered resource module by its name ("toolkit",
// "app"); null when no such module is linked in.
HINSTANCE GetResourceModule(LPCSTR moduleName);

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
HRSRC FindResourceExA(HMODULE module, LPCSTR type, LPCSTR name, WORD language);
// The data stays valid for the program's life; "loading" only finds it.
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL resourceData);
DWORD SizeofResource(HMODULE module, HRSRC resource);
BOOL FreeResource(HGLOBAL resourceData);

// String tables: the text of the id as UTF-8, cut to fit the buffer (never
// inside a character) and terminated; the byte count copied, 0 when the id
// has no text. With a buffer size of 0 nothing is copied and 0 is returned.
int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax);
// UTF-16 text; bufferMax 0 stores a pointer to the read-only text in
// *buffer and returns its length, as the documented call does.
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int bufferMax);

#define FindResource FindResourceA
#define FindResourceEx FindResourceExA
#define LoadString LoadStringA

// The class library's resource handle: where its resource lookups go
// (per process, as the library keeps it). Starts as the executable's module.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE instance);
HINSTANCE AfxGetInstanceHandle();
// The module that holds the resource: the current resource handle first,
// then the executable's module, then every other module.
HINSTANCE AfxFindResourceHandle(LPCSTR name, LPCSTR type);
