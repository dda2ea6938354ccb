/*
 * Runs a modal dialog in which the person picks an item from a tree of the shell namespace, and
 * returns that item as an item list. SHBrowseForFolderA keeps the state in one Browser on its own
 * stack; BrowserProc finds it again through DWLP_USER. Tree items carry a node number into three
 * parallel vectors, and Load reads a folder's children when they are first needed. A choice comes
 * in through TreeNotice when the tree reports it, or through Select when the callback or a new
 * folder asks for it. Both paths end in UpdateChoice, which informs the callback, and Accept turns
 * the final choice into the result.
 */
#include "platform/shell/FolderBrowser.h"

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include <windows.h>

#include <cstring>

#include "platform/base/CodePage.h"
#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/controls/TreeView.h"
#include "platform/dialog/Dialog.h"
#include "platform/shell/ContextMenu.h"
#include "platform/shell/FileInfo.h"
#include "platform/shell/ItemIdList.h"
#include "platform/shell/ShellFolder.h"
#include "platform/shell/ShellItems.h"
#include "platform/shell/ShellRes.h"

using namespace marlevo::shell;

namespace {

constexpr size_t kMaxRows = 20000;  // a folder lists at most this many items

struct Browser {
    BROWSEINFOA* info = nullptr;
    HWND dialog = nullptr;
    HWND tree = nullptr;
    ItemRecords root;      // the top the person may not leave
    ItemRecords selected;  // the item chosen in the tree
    int selections = 0;    // how often the choice changed
    bool quiet = false;    // the tree's selection is being set by the dialog itself
    // The tree's items: the item of nodes[i] carries i; loaded when its children are in.
    std::vector<ItemRecords> nodes;
    // Parallel to nodes, as is loaded: AddNode pushes to all three and nothing is erased, so a
    // node number stays valid as long as the dialog lives.
    std::vector<HTREEITEM> handles;
    std::vector<bool> loaded;
    // Made by Accept. SHBrowseForFolderA passes it on to its caller or frees it.
    LPITEMIDLIST result = nullptr;
};

// An empty prefix fits any list, so with the desktop as root no item is outside. A list is also
// its own prefix, which lets the root itself be chosen.
bool StartsWith(const ItemRecords& records, const ItemRecords& prefix)
{
    if (prefix.size() > records.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (!(records[i] == prefix[i])) return false;
    }
    return true;
}

std::string NodeText(const ItemRecords& records)
{
    return records.empty() ? "Desktop" : RecordDisplayName(records.back());
}

// The empty list is the desktop and counts as a folder. Testing it first also keeps back() off an
// empty vector, and callers may pop_back whenever this answers false.
bool IsFolderItem(const ItemRecords& records) { return records.empty() || records.back().IsFolder(); }

// Without a callback the answer is 0, which Accept takes as leave to close the dialog. The
// callback may send BFFM messages before it returns, so the browser's state must be consistent
// before this is called.
int Notify(Browser& browser, UINT message, LPARAM parameter)
{
    if (browser.info->lpfn == nullptr) return 0;
    return browser.info->lpfn(browser.dialog, message, parameter, browser.info->lParam);
}

// The items of a folder, in the namespace's order.
std::vector<ItemRecords> Children(const Browser& browser, const ItemRecords& open)
{
    std::vector<ItemRecords> children;
    IShellFolder* desktop = nullptr;
    if (FAILED(SHGetDesktopFolder(&desktop))) return children;
    IShellFolder* folder = desktop;
    if (!open.empty()) {
        LPITEMIDLIST list = MakeList(open);
        // Set to null so that a failed bind shows in the test below, as the call's result is not
        // looked at.
        folder = nullptr;
        desktop->BindToObject(list, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&folder));
        ILFree(list);
        // The bound folder holds its own reference, so the desktop can go now. For the empty list
        // folder is the desktop itself, and the release at the end covers it.
        desktop->Release();
        if (folder == nullptr) return children;
    }
    const bool files = (browser.info->ulFlags & BIF_BROWSEINCLUDEFILES) != 0;
    IEnumIDList* items = nullptr;
    if (SUCCEEDED(folder->EnumObjects(browser.dialog, SHCONTF_FOLDERS | (files ? SHCONTF_NONFOLDERS : 0), &items))) {
        LPITEMIDLIST child = nullptr;
        // The limit is tested before Next, so no child list is fetched and then left unfreed when
        // the limit is reached.
        while (children.size() < kMaxRows && items->Next(1, &child, nullptr) == S_OK) {
            ItemRecords record;
            // The enumerator gives lists relative to the folder, so a child must be exactly one
            // record. Appended to the folder's own records it becomes absolute: a folder of two
            // records gives children of three.
            if (ReadList(child, record) && record.size() == 1) {
                ItemRecords full = open;
                full.push_back(record[0]);
                children.push_back(std::move(full));
            }
            // Next hands over ownership of the list, so it is freed whether or not the record was
            // kept.
            ILFree(child);
        }
        items->Release();
    }
    folder->Release();
    return children;
}

// Brings the dialog in line with browser.selected, which the caller must have set already. The OK
// button is set before the callback runs, so a BFFM_ENABLEOK sent from BFFM_SELCHANGED has the
// last word.
void UpdateChoice(Browser& browser)
{
    const UINT flags = browser.info->ulFlags;
    bool usable = true;
    if ((flags & BIF_RETURNONLYFSDIRS) != 0) usable = IsFolderItem(browser.selected);
    EnableWindow(GetDlgItem(browser.dialog, IDOK), usable ? TRUE : FALSE);
    if ((flags & BIF_EDITBOX) != 0) {
        // Accept builds the same text to tell whether the person typed something, so the two must
        // stay alike.
        const std::string name = browser.selected.empty() ? "Desktop" : RecordDisplayName(browser.selected.back());
        SetDlgItemTextA(browser.dialog, IDC_BROWSE_EDIT, name.c_str());
    }
    // The list lives only for the length of the call; a callback that wants to keep it must copy
    // it.
    LPITEMIDLIST list = MakeList(browser.selected);
    Notify(browser, BFFM_SELCHANGED, reinterpret_cast<LPARAM>(list));
    ILFree(list);
}

int SmallIcon(const ItemRecords& records, UINT open)
{
    LPITEMIDLIST list = MakeList(records);
    SHFILEINFOA facts{};
    // SHGFI_PIDL makes the first argument an item list instead of a path. The facts start zeroed,
    // so a lookup that fills in nothing yields index 0.
    SHGetFileInfoA(reinterpret_cast<LPCSTR>(list), 0, &facts, sizeof facts,
                   SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON | open);
    ILFree(list);
    return facts.iIcon;
}

// Adds the item under the parent's tree item; its node number.
size_t AddNode(Browser& browser, HTREEITEM parent, ItemRecords records)
{
    // The number is fixed before the insertion, but the vectors grow after it. A notice that
    // arrives in between carries a number still out of range, and TreeNotice drops it.
    const size_t node = browser.nodes.size();
    const std::string text = NodeText(records);
    TVINSERTSTRUCTA insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    insert.item.pszText = const_cast<LPSTR>(text.c_str());
    // Claims children without reading the folder, so that the tree offers to open it. Load takes
    // the claim back when there turn out to be none.
    insert.item.cChildren = IsFolderItem(records) ? 1 : 0;
    insert.item.lParam = LPARAM(node);
    insert.item.iImage = SmallIcon(records, 0);
    insert.item.iSelectedImage = IsFolderItem(records) ? SmallIcon(records, SHGFI_OPENICON) : insert.item.iImage;
    const auto handle = reinterpret_cast<HTREEITEM>(
        SendMessageA(browser.tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
    browser.nodes.push_back(std::move(records));
    browser.handles.push_back(handle);
    browser.loaded.push_back(false);
    return node;
}

// Puts the folder's items under its tree item, once.
void Load(Browser& browser, size_t node)
{
    if (browser.loaded[node]) return;
    // Set before reading, so a nested call for the same node does nothing and a folder that gave
    // no items is not read again.
    browser.loaded[node] = true;
    // The children are collected in a vector of their own before the first AddNode, because
    // AddNode grows nodes and may move the records that Children reads by reference.
    const std::vector<ItemRecords> children = Children(browser, browser.nodes[node]);
    for (const ItemRecords& child : children) AddNode(browser, browser.handles[node], child);
    if (children.empty()) {
        TVITEMA item{};
        // cChildren is zero from the initialiser, so this removes the mark that the folder can be
        // opened.
        item.mask = TVIF_CHILDREN;
        item.hItem = browser.handles[node];
        SendMessageA(browser.tree, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    }
}

// The node of the item, its folders loaded and expanded on the way; -1 when outside the root.
long NodeOf(Browser& browser, const ItemRecords& records)
{
    if (!StartsWith(records, browser.root)) return -1;
    long node = 0;  // the root's
    // Goes down one record at a time. With a root of one record and an item of three, the lengths
    // are 2 and 3, and node moves to the child and then to the grandchild. For the root itself the
    // loop does not run and node stays 0.
    for (size_t length = browser.root.size() + 1; length <= records.size(); ++length) {
        const ItemRecords step(records.begin(), records.begin() + long(length));
        // Loading comes first, as the search below can only find children that already have nodes.
        Load(browser, size_t(node));
        SendMessageA(browser.tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(browser.handles[size_t(node)]));
        long found = -1;
        for (size_t i = 0; i < browser.nodes.size() && found < 0; ++i) {
            // Compares the whole absolute list, so items of the same name in different folders are
            // not confused.
            if (browser.nodes[i] == step) found = long(i);
        }
        // An item the folder does not list (a hidden one) is still shown when asked for.
        if (found < 0) found = long(AddNode(browser, browser.handles[size_t(node)], step));
        node = found;
    }
    return node;
}

// Shows the item (expanded when asked) and chooses it.
bool Select(Browser& browser, const ItemRecords& records, bool expand)
{
    const long node = NodeOf(browser, records);
    // Outside the root nothing has been changed yet: the earlier choice stays and the callback
    // hears nothing.
    if (node < 0) return false;
    if (expand && IsFolderItem(records)) {
        Load(browser, size_t(node));
        SendMessageA(browser.tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(browser.handles[size_t(node)]));
    }
    browser.selected = records;
    ++browser.selections;
    // The tree may report the selection while it is being set. Without the flag TreeNotice would
    // count that change and tell the callback, and UpdateChoice below would tell it a second time.
    browser.quiet = true;
    SendMessageA(browser.tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(browser.handles[size_t(node)]));
    SendMessageA(browser.tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(browser.handles[size_t(node)]));
    browser.quiet = false;
    UpdateChoice(browser);
    return true;
}

// The tree's own changes: a folder opened, an item chosen.
void TreeNotice(Browser& browser, const NMTREEVIEWA& notice)
{
    // The number AddNode stored in the item's lParam.
    const size_t node = size_t(notice.itemNew.lParam);
    if (node >= browser.nodes.size()) return;
    // The notice comes before the folder opens, so its children are in place in time. The action
    // bit leaves out collapsing.
    if (notice.hdr.code == TVN_ITEMEXPANDINGA && (notice.action & TVE_EXPAND) != 0) Load(browser, node);
    if (notice.hdr.code == TVN_SELCHANGEDA && !browser.quiet) {
        browser.selected = browser.nodes[node];
        ++browser.selections;
        UpdateChoice(browser);
    }
}

bool RecordsOfPath(const std::string& text, ItemRecords& records)
{
    return !text.empty() && PathRecords(HostPath(text.c_str()), records);
}

// What the person typed, against the chosen folder; false when it names nothing.
bool TypedItem(const Browser& browser, const std::string& text, ItemRecords& records)
{
    // The text must not be empty; Accept sees to that. "/x", "\x" and "C:x" count as absolute,
    // anything else is relative to the choice.
    const bool absolute = text[0] == '/' || text[0] == '\\' || (text.size() >= 2 && text[1] == ':');
    if (absolute) return RecordsOfPath(text, records) && StartsWith(records, browser.root);
    ItemRecords base = browser.selected;
    // A chosen file stands for the folder it lies in, so a typed name is looked up beside it.
    if (!IsFolderItem(base)) base.pop_back();
    // The root is checked on the resulting records, not on the text, so a relative name cannot
    // lead out of it either.
    return RecordsOfPath(RecordsPath(base) + "/" + text, records) && StartsWith(records, browser.root);
}

void MakeNewFolderIn(Browser& browser)
{
    ItemRecords parent = browser.selected;
    if (!IsFolderItem(parent)) parent.pop_back();
    const std::string name = MakeNewFolder(RecordsPath(parent));
    // An empty name means that no folder was made, and the choice stays as it was.
    if (name.empty()) return;
    ItemRecords made = parent;
    made.push_back(ItemRecord{ItemKind::Folder, name});
    // If the parent was loaded earlier, its nodes lack the new folder and NodeOf adds it at the
    // end. Otherwise NodeOf loads the parent now and normally finds it there.
    Select(browser, made, false);
}

// The edit's whole text, however long.
std::string EditText(const Browser& browser)
{
    HWND edit = GetDlgItem(browser.dialog, IDC_BROWSE_EDIT);
    // One more than the length, for the terminator GetWindowTextA writes; the second resize drops
    // it again. A text of 5 characters takes a buffer of 6 and ends at 5. The max keeps a negative
    // answer from becoming a huge size.
    std::string text(size_t(std::max(GetWindowTextLengthA(edit), 0)) + 1, '\0');
    text.resize(size_t(std::max(GetWindowTextA(edit, text.data(), int(text.size())), 0)));
    return text;
}

// Returns the tree's choice unless the edit holds a different, non-empty text that names an item
// below the root. If such text names nothing, the tree's choice still counts without BIF_VALIDATE;
// with it, the callback decides between staying open (non-zero) and cancelling.
void Accept(Browser& browser)
{
    ItemRecords chosen = browser.selected;
    if ((browser.info->ulFlags & BIF_EDITBOX) != 0) {
        const std::string typed = EditText(browser);
        const std::string shown = chosen.empty() ? "Desktop" : RecordDisplayName(chosen.back());
        if (!typed.empty() && typed != shown) {
            ItemRecords named;
            if (TypedItem(browser, typed, named)) {
                chosen = named;
            } else if ((browser.info->ulFlags & BIF_VALIDATE) != 0) {
                if (Notify(browser, BFFM_VALIDATEFAILEDA, reinterpret_cast<LPARAM>(typed.c_str())) != 0)
                    return;  // stays open
                EndDialog(browser.dialog, IDCANCEL);
                return;
            }
        }
    }
    browser.result = MakeList(chosen);
    EndDialog(browser.dialog, IDOK);
}

void Initialise(Browser& browser)
{
    const UINT flags = browser.info->ulFlags;
    SetDlgItemTextA(browser.dialog, IDC_BROWSE_TITLE, browser.info->lpszTitle != nullptr ? browser.info->lpszTitle : "");
    if ((flags & BIF_EDITBOX) == 0) ShowWindow(GetDlgItem(browser.dialog, IDC_BROWSE_EDIT), SW_HIDE);
    if ((flags & BIF_NEWDIALOGSTYLE) == 0 || (flags & BIF_NONEWFOLDERBUTTON) != 0)
        ShowWindow(GetDlgItem(browser.dialog, IDC_BROWSE_NEW_FOLDER), SW_HIDE);
    browser.tree = GetDlgItem(browser.dialog, IDC_BROWSE_TREE);
    // The call returns the handle of the system's small image list, which the icon indexes from
    // SmallIcon refer to.
    SendMessageA(browser.tree, TVM_SETIMAGELIST, TVSIL_NORMAL,
                 static_cast<LPARAM>(SHGetFileInfoA("/", 0, nullptr, 0, SHGFI_SYSICONINDEX | SHGFI_SMALLICON)));
    browser.selected = browser.root;
    // The root has to be the first node added, because NodeOf starts from number 0.
    const size_t top = AddNode(browser, TVI_ROOT, browser.root);
    Load(browser, top);
    SendMessageA(browser.tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(browser.handles[top]));
    browser.quiet = true;
    SendMessageA(browser.tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(browser.handles[top]));
    browser.quiet = false;
    // The callback may choose an item while it handles BFFM_INITIALIZED. Select has then already
    // run UpdateChoice, and the changed count prevents a second report for the same choice. The
    // tree is filled before this point so that such a request can be met.
    const int before = browser.selections;
    Notify(browser, BFFM_INITIALIZED, 0);
    if (browser.selections == before) UpdateChoice(browser);  // the callback chose nothing itself
}

INT_PTR CALLBACK BrowserProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* browser = reinterpret_cast<Browser*>(lParam);
        browser->dialog = dialog;
        // Stored before Initialise, because the callback called there may send messages to this
        // procedure, which would find no browser and ignore them.
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        Initialise(*browser);
        return TRUE;
    }
    auto* browser = reinterpret_cast<Browser*>(GetWindowLongPtrA(dialog, DWLP_USER));
    // Messages that arrive before WM_INITDIALOG have no browser yet.
    if (browser == nullptr) return FALSE;
    ItemRecords records;
    switch (message) {
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        if (id == IDOK) Accept(*browser);
        else if (id == IDCANCEL) EndDialog(dialog, IDCANCEL);
        else if (id == IDC_BROWSE_NEW_FOLDER && code == BN_CLICKED) MakeNewFolderIn(*browser);
        return TRUE;
    }
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // The code is checked before the cast, since the type behind lParam depends on it.
        if (header->idFrom == IDC_BROWSE_TREE &&
            (header->code == TVN_ITEMEXPANDINGA || header->code == TVN_SELCHANGEDA))
            TreeNotice(*browser, *reinterpret_cast<const NMTREEVIEWA*>(lParam));
        return FALSE;
    }
    case BFFM_SETSTATUSTEXTA:
        SetDlgItemTextA(dialog, IDC_BROWSE_STATUS, lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "");
        return TRUE;
    case BFFM_ENABLEOK:
        EnableWindow(GetDlgItem(dialog, IDOK), lParam != 0 ? TRUE : FALSE);
        return TRUE;
    case BFFM_SETOKTEXT:
        if (lParam != 0)
            SetDlgItemTextA(dialog, IDOK, Utf16ToUtf8(reinterpret_cast<LPCWSTR>(lParam)).c_str());
        return TRUE;
    case BFFM_SETSELECTIONA:
    case BFFM_SETEXPANDED: {
        if (lParam == 0) return TRUE;
        bool found;
        // With wParam FALSE lParam is an item list. Otherwise it is a path: wide for
        // BFFM_SETEXPANDED, narrow for BFFM_SETSELECTIONA. An item that cannot be read or lies
        // outside the root leaves the choice alone.
        if (wParam == FALSE)
            found = ReadList(reinterpret_cast<LPCITEMIDLIST>(lParam), records);
        else if (message == BFFM_SETEXPANDED)
            found = RecordsOfPath(Utf16ToUtf8(reinterpret_cast<LPCWSTR>(lParam)), records);
        else
            found = RecordsOfPath(reinterpret_cast<LPCSTR>(lParam), records);
        if (found) Select(*browser, records, message == BFFM_SETEXPANDED);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

}  // namespace

LPITEMIDLIST SHBrowseForFolderA(LPBROWSEINFOA info)
{
    if (info == nullptr) return nullptr;
    Browser browser;
    browser.info = info;
    // A null root leaves the records empty, which is the desktop. A root that cannot be read ends
    // the call before a dialog appears.
    if (info->pidlRoot != nullptr && !ReadList(info->pidlRoot, browser.root)) return nullptr;
    const INT_PTR answer = DialogBoxParamA(GetModuleHandleA("shell32.dll"), MAKEINTRESOURCEA(IDD_BROWSE_FOR_FOLDER),
                                           info->hwndOwner, BrowserProc, reinterpret_cast<LPARAM>(&browser));
    // The result can be null even after OK, when MakeList gave none.
    if (answer != IDOK || browser.result == nullptr) {
        ILFree(browser.result);
        return nullptr;
    }
    SHFILEINFOA facts{};
    SHGetFileInfoA(reinterpret_cast<LPCSTR>(browser.result), 0, &facts, sizeof facts,
                   SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_DISPLAYNAME);
    info->iImage = facts.iIcon;
    if (info->pszDisplayName != nullptr) {
        const std::string name = facts.szDisplayName;
        info->pszDisplayName[0] = '\0';
        // The terminator needs a place too, so the longest name copied has MAX_PATH - 1
        // characters.
        if (name.size() < MAX_PATH) std::memcpy(info->pszDisplayName, name.c_str(), name.size() + 1);
    }
    // The caller owns the list now and frees it with ILFree.
    return browser.result;
}
