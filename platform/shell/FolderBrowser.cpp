#include "platform/shell/FolderBrowser.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include <windows.h>

#include <cstring>

#include "platform/base/CodePage.h"
#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/controls/ListBox.h"
#include "platform/dialog/Dialog.h"
#include "platform/shell/ContextMenu.h"
#include "platform/shell/FileInfo.h"
#include "platform/shell/ItemIdList.h"
#include "platform/shell/ShellFolder.h"
#include "platform/shell/ShellItems.h"
#include "platform/shell/ShellRes.h"

using namespace marlevo::shell;

namespace {

constexpr size_t kMaxRows = 20000;      // a folder lists at most this many items

struct Browser {
    BROWSEINFOA* info = nullptr;
    HWND dialog = nullptr;
    ItemRecords root;      // the top the person may not leave
    ItemRecords open;      // the folder whose items are listed
    ItemRecords selected;  // the item chosen in the list
    int selections = 0;    // how often the choice changed
    std::vector<ItemRecords> rows;
    LPITEMIDLIST result = nullptr;
};

bool StartsWith(const ItemRecords& records, const ItemRecords& prefix)
{
    if (prefix.size() > records.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (!(records[i] == prefix[i])) return false;
    }
    return true;
}

std::string RowText(const ItemRecords& records, size_t depth)
{
    return std::string(depth * 2, ' ') + (records.empty() ? "Desktop" : RecordDisplayName(records.back()));
}

bool IsFolderItem(const ItemRecords& records) { return records.empty() || records.back().IsFolder(); }

int Notify(Browser& browser, UINT message, LPARAM parameter)
{
    if (browser.info->lpfn == nullptr) return 0;
    return browser.info->lpfn(browser.dialog, message, parameter, browser.info->lParam);
}

// The items of the open folder, in the namespace's order.
std::vector<ItemRecords> Children(const Browser& browser)
{
    std::vector<ItemRecords> children;
    IShellFolder* desktop = nullptr;
    if (FAILED(SHGetDesktopFolder(&desktop))) return children;
    IShellFolder* folder = desktop;
    if (!browser.open.empty()) {
        LPITEMIDLIST list = MakeList(browser.open);
        folder = nullptr;
        desktop->BindToObject(list, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&folder));
        ILFree(list);
        desktop->Release();
        if (folder == nullptr) return children;
    }
    const bool files = (browser.info->ulFlags & BIF_BROWSEINCLUDEFILES) != 0;
    IEnumIDList* items = nullptr;
    if (SUCCEEDED(folder->EnumObjects(browser.dialog, SHCONTF_FOLDERS | (files ? SHCONTF_NONFOLDERS : 0), &items))) {
        LPITEMIDLIST child = nullptr;
        while (children.size() < kMaxRows && items->Next(1, &child, nullptr) == S_OK) {
            ItemRecords record;
            if (ReadList(child, record) && record.size() == 1) {
                ItemRecords full = browser.open;
                full.push_back(record[0]);
                children.push_back(std::move(full));
            }
            ILFree(child);
        }
        items->Release();
    }
    folder->Release();
    return children;
}

void UpdateChoice(Browser& browser)
{
    const UINT flags = browser.info->ulFlags;
    bool usable = true;
    if ((flags & BIF_RETURNONLYFSDIRS) != 0) usable = IsFolderItem(browser.selected);
    EnableWindow(GetDlgItem(browser.dialog, IDOK), usable ? TRUE : FALSE);
    if ((flags & BIF_EDITBOX) != 0) {
        const std::string name = browser.selected.empty() ? "Desktop" : RecordDisplayName(browser.selected.back());
        SetDlgItemTextA(browser.dialog, IDC_BROWSE_EDIT, name.c_str());
    }
    LPITEMIDLIST list = MakeList(browser.selected);
    Notify(browser, BFFM_SELCHANGED, reinterpret_cast<LPARAM>(list));
    ILFree(list);
}

void Fill(Browser& browser)
{
    HWND tree = GetDlgItem(browser.dialog, IDC_BROWSE_TREE);
    SendMessageA(tree, LB_RESETCONTENT, 0, 0);
    browser.rows.clear();
    for (size_t length = browser.root.size(); length <= browser.open.size(); ++length)
        browser.rows.emplace_back(browser.open.begin(), browser.open.begin() + static_cast<long>(length));
    for (ItemRecords& child : Children(browser)) browser.rows.push_back(std::move(child));
    int selectedRow = -1;
    for (size_t i = 0; i < browser.rows.size(); ++i) {
        const size_t depth = browser.rows[i].size() - browser.root.size();
        SendMessageA(tree, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(RowText(browser.rows[i], depth).c_str()));
        if (browser.rows[i] == browser.selected) selectedRow = static_cast<int>(i);
    }
    SendMessageA(tree, LB_SETCURSEL, static_cast<WPARAM>(selectedRow), 0);
}

// Shows the item: its folder opened (or the item itself when expand is asked), the item chosen.
bool Select(Browser& browser, const ItemRecords& records, bool expand)
{
    if (!StartsWith(records, browser.root)) return false;
    browser.selected = records;
    ++browser.selections;
    browser.open = records;
    if (!expand && records.size() > browser.root.size()) browser.open.pop_back();
    if (!IsFolderItem(browser.open)) browser.open.pop_back();
    Fill(browser);
    UpdateChoice(browser);
    return true;
}

bool RecordsOfPath(const std::string& text, ItemRecords& records)
{
    return !text.empty() && PathRecords(HostPath(text.c_str()), records);
}

// What the person typed, against the chosen folder; false when it names nothing.
bool TypedItem(const Browser& browser, const std::string& text, ItemRecords& records)
{
    const bool absolute = text[0] == '/' || text[0] == '\\' || (text.size() >= 2 && text[1] == ':');
    if (absolute) return RecordsOfPath(text, records) && StartsWith(records, browser.root);
    ItemRecords base = browser.selected;
    if (!IsFolderItem(base)) base.pop_back();
    return RecordsOfPath(RecordsPath(base) + "/" + text, records) && StartsWith(records, browser.root);
}

void MakeNewFolderIn(Browser& browser)
{
    ItemRecords parent = browser.selected;
    if (!IsFolderItem(parent)) parent.pop_back();
    const std::string name = MakeNewFolder(RecordsPath(parent));
    if (name.empty()) return;
    ItemRecords made = parent;
    made.push_back(ItemRecord{ItemKind::Folder, name});
    Select(browser, made, false);
}

void Accept(Browser& browser)
{
    ItemRecords chosen = browser.selected;
    if ((browser.info->ulFlags & BIF_EDITBOX) != 0) {
        char text[4096] = {};
        GetDlgItemTextA(browser.dialog, IDC_BROWSE_EDIT, text, sizeof text);
        const std::string typed = text;
        const std::string shown = chosen.empty() ? "Desktop" : RecordDisplayName(chosen.back());
        if (!typed.empty() && typed != shown) {
            ItemRecords named;
            if (TypedItem(browser, typed, named)) {
                chosen = named;
            } else if ((browser.info->ulFlags & BIF_VALIDATE) != 0) {
                if (Notify(browser, BFFM_VALIDATEFAILEDA, reinterpret_cast<LPARAM>(text)) != 0) return;  // stays open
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
    browser.open = browser.root;
    browser.selected = browser.root;
    Fill(browser);
    const int before = browser.selections;
    Notify(browser, BFFM_INITIALIZED, 0);
    if (browser.selections == before) UpdateChoice(browser);  // the callback chose nothing itself
}

INT_PTR CALLBACK BrowserProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* browser = reinterpret_cast<Browser*>(lParam);
        browser->dialog = dialog;
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        Initialise(*browser);
        return TRUE;
    }
    auto* browser = reinterpret_cast<Browser*>(GetWindowLongPtrA(dialog, DWLP_USER));
    if (browser == nullptr) return FALSE;
    ItemRecords records;
    switch (message) {
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        if (id == IDOK) Accept(*browser);
        else if (id == IDCANCEL) EndDialog(dialog, IDCANCEL);
        else if (id == IDC_BROWSE_NEW_FOLDER && code == BN_CLICKED) MakeNewFolderIn(*browser);
        else if (id == IDC_BROWSE_TREE && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
            const LRESULT row = SendDlgItemMessageA(dialog, IDC_BROWSE_TREE, LB_GETCURSEL, 0, 0);
            if (row >= 0 && static_cast<size_t>(row) < browser->rows.size())
                Select(*browser, browser->rows[static_cast<size_t>(row)],
                       code == LBN_DBLCLK && IsFolderItem(browser->rows[static_cast<size_t>(row)]));
        }
        return TRUE;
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
    if (info->pidlRoot != nullptr && !ReadList(info->pidlRoot, browser.root)) return nullptr;
    const INT_PTR answer = DialogBoxParamA(GetModuleHandleA("shell32.dll"), MAKEINTRESOURCEA(IDD_BROWSE_FOR_FOLDER),
                                           info->hwndOwner, BrowserProc, reinterpret_cast<LPARAM>(&browser));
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
        if (name.size() < MAX_PATH) std::memcpy(info->pszDisplayName, name.c_str(), name.size() + 1);
    }
    return browser.result;
}
