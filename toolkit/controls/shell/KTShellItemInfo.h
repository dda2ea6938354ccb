// What the shell tree and the shell list share about their items: the
// record each item carries as its data (who owns which part, and the one
// way of freeing it), item states from the shell's attributes, icons and
// names from the shell, matching an item-id list to an item, and the
// default change-event masks.
// Thread contract: user-interface thread only, except where a function
// says otherwise.
#pragma once

#include <afx.h>

#include <functional>
#include <memory>

#include "platform/mfc/CString.h"
#include "platform/shell/ShellTypes.h"

// One record per tree or list item, allocated zero-filled from the global
// heap. The parent folder holds one reference; both lists come from the
// shell allocator; the path (folder-group items of the tree only) from
// operator new.
struct ShellItemInfo {
    IShellFolder* pParentFolder;  // null for the desktop
    LPITEMIDLIST pidlFQ;          // from the desktop
    LPITEMIDLIST pidlRel;         // the last part, relative to the parent folder
    ULONG ulAttributes;           // SFGAO_ bits read when the record was made
    LPSTR pszPath;                // a folder group's path, else null
};

// A zero-filled record; null when the heap refuses.
ShellItemInfo* KTNewShellItemInfo();
// Frees the path, both lists and the folder's reference, then the record; null is ignored.
void KTFreeShellItemInfo(ShellItemInfo* info);
// A record owned until a control takes it: freed on every early return and on
// an exception raised while it is filled (an override, no memory).
struct KTShellItemInfoFree {
    void operator()(ShellItemInfo* info) const { KTFreeShellItemInfo(info); }
};
using KTOwnedShellItemInfo = std::unique_ptr<ShellItemInfo, KTShellItemInfoFree>;
// Records made and not yet freed, in the whole process (any thread).
int KTLiveShellItemInfoCount();
// The folder the record stands for, with a reference for the caller: the
// desktop for a record without parent folder; null when it cannot be bound.
IShellFolder* KTShellItemFolder(const ShellItemInfo* info);
// Replaces the record's lists by a copy of the absolute list and of its last item.
void KTSetShellItemLists(ShellItemInfo* info, LPCITEMIDLIST absolute);

// Item states from the attributes: shared gives overlay 1, ghosted the cut
// state; in a list a link adds overlay 2 (shared and link: overlay bits 0x0300).
UINT KTShellTreeItemState(ULONG attributes, UINT& mask);
UINT KTShellListItemState(ULONG attributes, UINT& mask);

// The system image lists (never owned by the controls).
HIMAGELIST KTShellSystemImageList(BOOL small);
// The small system icon of a list or a path (with the link overlay, or the
// open form); -1 when the shell does not know the item.
int KTShellIconOfList(LPCITEMIDLIST list, BOOL open);
int KTShellIconOfPath(LPCSTR path, BOOL open);
// The display name of a list or a path; FALSE (and empty) when unknown.
BOOL KTShellNameOfList(LPCITEMIDLIST list, CString& name);
BOOL KTShellNameOfPath(LPCSTR path, CString& name);
// The type name of a list; FALSE when unknown.
BOOL KTShellTypeOfList(LPCITEMIDLIST list, CString& type);

// Whether an item's absolute list is the wanted one: the lists themselves
// compared, so two items whose names differ only in case stay two items.
BOOL KTShellIsSameItem(LPCITEMIDLIST candidate, LPCITEMIDLIST wanted);
// The order of two relative lists as their parent folder tells it (low 16
// bits of the result, signed); 0 when the folder cannot compare them.
int KTShellCompareIds(IShellFolder* parent, LPCITEMIDLIST first, LPCITEMIDLIST second);

// Enumerates a folder (owner: the window the shell may ask through, or
// null) one item at a time, handing each relative list to insert, which
// copies what it keeps. A failure code, or E_POINTER without an enumerator;
// E_FAIL when insert throws, which ends the fill.
HRESULT KTShellEnumerate(IShellFolder* folder, HWND owner, DWORD flags,
                         const std::function<void(LPCITEMIDLIST relative)>& insert);

// The default change events of the tree (recursive) and of the list (its folder).
LONG KTShellTreeEventMask(DWORD enumFlags);
LONG KTShellListEventMask(DWORD enumFlags);
