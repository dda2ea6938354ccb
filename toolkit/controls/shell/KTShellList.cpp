// The shell list: set-up, showing folders, filling, the cells' texts,
// sorting, paths and names.
#include "toolkit/controls/shell/KTShellList.h"

#include <ctime>

#include <shlobj.h>

#include "platform/afxwin/AfxThreadState.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/com/Variant.h"
#include "platform/shell/SpecialFolders.h"
#include "toolkit/controls/KTControlMessages.h"
#include "toolkit/controls/shell/KTShellBreadcrumb.h"
#include "toolkit/controls/shell/KTShellTree.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTLocalResource.h"
#include "toolkit/dialogs/shell/KTShellItemHelper.h"

// Fills a list control with the contents of one shell folder and keeps a record behind each row. A
// request by path, parent or record ends in DisplayFolder, where ShowRecordFolder first swaps the
// current folder and its absolute list, then the rows are cleared, enumerated through EnumObjects
// and InsertShellItem, and sorted if wanted. Cell texts and comparisons work from the row's record
// and ask the shell or the file system again at each call. After a successful move to a folder,
// AfterNavigation brings the linked tree and breadcrumb along and tells the parent window. The
// shell services object must exist before set-up, and OnDestroyList undoes the links and frees
// what is held.
IMPLEMENT_DYNAMIC(CKTShellList, CKTListCtrl)

IContextMenu2* CKTShellList::s_pContextMenu2 = nullptr;

namespace {

constexpr ULONGLONG kShellKilobyte = 1024;
// Seconds added to a folder's date in CompareItems, larger than present-day file times, so that
// folders and files form two separate blocks when sorted by date.
constexpr time_t kShellFolderDateOffset = 10000000000LL;
constexpr int kShellNumberText = 256;
constexpr int kShellSeparatorText = 10;
constexpr DWORD kShellFolderBits = FILE_ATTRIBUTE_DIRECTORY | 0x08;  // directory or volume

// the column titles of the toolkit's string table (17405-17408)
constexpr UINT kShellNameTitle = 17405;
constexpr UINT kShellSizeTitle = 17406;
constexpr UINT kShellTypeTitle = 17407;
constexpr UINT kShellModifiedTitle = 17408;

// The width is an unscaled figure that OnSetColumns adapts to the window; the fallback is used
// when the string table yields no title.
struct ShellColumn {
    UINT title;
    const char* fallback;
    int width;
    int format;
};

}  // namespace

// Without SHCONTF_INCLUDEHIDDEN in the flags, hidden items are not asked for until SetEnumFlags
// adds it.
CKTShellList::CKTShellList() : m_dwEnumFlags(SHCONTF_FOLDERS | SHCONTF_NONFOLDERS) {}

CKTShellList::~CKTShellList() = default;

// The returned record is lent: the row still owns it, so the pointer must not be freed or kept
// past the row's deletion. Null also comes back for a row whose data was already cleared by
// FreeAllRecords.
ShellItemInfo* CKTShellList::GetItemInfo(int item) const
{
    if (item < 0 || GetSafeHwnd() == nullptr) return nullptr;
    LVITEMA data{};
    data.mask = LVIF_PARAM;
    data.iItem = item;
    if (!GetItem(&data)) return nullptr;
    return reinterpret_cast<ShellItemInfo*>(data.lParam);
}

void CKTShellList::LinkTree(HWND tree, BOOL expand)
{
    m_hRelatedTree = tree;
    m_bTreeExpand = expand;
}

// The link is kept as a window handle and looked up at each use, so a tree destroyed earlier gives
// null instead of a dangling pointer. FromHandlePermanent finds only windows that have a lasting
// CWnd object and makes no temporary one.
CWnd* CKTShellList::RelatedTree() const
{
    if (m_hRelatedTree == nullptr || !::IsWindow(m_hRelatedTree)) return nullptr;
    return CWnd::FromHandlePermanent(m_hRelatedTree);
}

CKTShellBreadcrumb* CKTShellList::RelatedBreadcrumb() const
{
    if (m_hRelatedBreadcrumb == nullptr || !::IsWindow(m_hRelatedBreadcrumb)) return nullptr;
    return dynamic_cast<CKTShellBreadcrumb*>(CWnd::FromHandlePermanent(m_hRelatedBreadcrumb));
}

// ---------------------------------------------------------------- set-up

BOOL CKTShellList::SetUpShellList()
{
    if (g_pShellItemHelper == nullptr) return FALSE;
    // The image lists set below belong to the system. Without this style the list control would
    // destroy them together with itself.
    ModifyStyle(0, LVS_SHAREIMAGELISTS);
    const HIMAGELIST large = KTShellSystemImageList(FALSE);
    SendMessage(LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(large));
    int width = 0, height = 0;
    // Thumbnails take the size of the large system icons; if that size cannot be read, the former
    // value stays.
    if (large != nullptr && ::ImageList_GetIconSize(large, &width, &height)) m_sizeThumbnail = CSize(width, height);
    SendMessage(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(KTShellSystemImageList(TRUE)));
    OnSetColumns();
    // Only a list without a folder starts on the desktop. The record has no parent folder, which
    // is how ShowRecordFolder recognises the desktop, and its list can be freed right after the
    // call because ShowRecordFolder keeps a copy.
    if (m_pidlCurFQ == nullptr) {
        ShellItemInfo desktop{};
        if (SUCCEEDED(::SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &desktop.pidlFQ))) {
            DisplayFolder(&desktop);
            g_pShellItemHelper->FreeItem(desktop.pidlFQ);
        }
    }
    return TRUE;
}

void CKTShellList::PreSubclassWindow()
{
    CKTListCtrl::PreSubclassWindow();
    // While a window is being created, MFC calls this from its creation hook with m_pWndInit set
    // to that window, too early to send it list messages. Set-up therefore runs here only when an
    // existing window, such as a dialog's control, is subclassed.
    if (AfxGetThreadState()->m_pWndInit != this) SetUpShellList();
}

void CKTShellList::OnSetColumns()
{
    // The order of the rows fixes the column numbers: name 0, size 1, type 2, modified 3.
    // OnGetItemText and CompareItems switch on these numbers, so a change of order must be made
    // there as well.
    static const ShellColumn columns[] = {
        {kShellNameTitle, "Name", 200, LVCFMT_LEFT},
        {kShellSizeTitle, "Size", 75, LVCFMT_RIGHT},
        {kShellTypeTitle, "Type", 100, LVCFMT_LEFT},
        {kShellModifiedTitle, "Modified", 150, LVCFMT_LEFT},
    };
    CKTLocalResource scope;
    int index = 0;
    for (const ShellColumn& column : columns) {
        char title[kShellNumberText] = {};
        if (AfxLoadString(column.title, title, sizeof(title)) <= 0) lstrcpyA(title, column.fallback);
        InsertColumn(index++, title, column.format, globalUtils.ScaleIntForWindow(column.width, GetSafeHwnd()));
    }
}

// ---------------------------------------------------------------- showing folders

HRESULT CKTShellList::Refresh() { return DisplayFolder(static_cast<ShellItemInfo*>(nullptr)); }

// A record moves the list to that record's folder; null keeps the current folder and only fills it
// again. With display disabled the call does nothing and still reports S_OK, so success does not
// prove that a folder was shown.
HRESULT CKTShellList::DisplayFolder(ShellItemInfo* info)
{
    if (!m_bDisplayEnabled) return S_OK;
    if (g_pShellItemHelper == nullptr) return E_FAIL;
    if (info != nullptr) {
        const HRESULT bound = ShowRecordFolder(info);
        if (FAILED(bound)) return bound;
    }
    // The record passed in may belong to one of the rows deleted here, for example when a
    // subfolder is entered. ShowRecordFolder has taken what it needs by now, and further down info
    // is only compared with null.
    DeleteAllItems();
    DropThumbnails();
    HRESULT filled = S_OK;
    if (m_psfCurFolder != nullptr) {
        BeginWaitCursor();
        // Switching redraw back on gives a window the visible style, so a hidden list would
        // appear. Redraw is therefore touched only when the list was visible at the start.
        const BOOL visible = IsWindowVisible();
        if (visible) SetRedraw(FALSE);
        filled = EnumObjects(m_psfCurFolder, m_pidlCurFQ);
        // The details view is sorted by name, ascending, after each fill; other views keep the
        // shell's enumeration order unless m_bSortAfterFill is set.
        if (GetCurrentView() == LV_VIEW_DETAILS || m_bSortAfterFill) Sort(0, TRUE);
        if (visible) {
            SetRedraw(TRUE);
            RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
        }
        EndWaitCursor();
    }
    // A plain refill has not changed the folder, so the linked controls and the parent window hear
    // only of navigation.
    if (SUCCEEDED(filled) && info != nullptr) AfterNavigation();
    return filled;
}

// The old folder and list are given up before the new ones are taken, so the record must not point
// at m_pidlCurFQ itself: it would be freed before it is copied. The list from GetCurrentFolderList
// has to be copied first if it is to be shown again.
HRESULT CKTShellList::ShowRecordFolder(ShellItemInfo* info)
{
    if (m_psfCurFolder != nullptr) m_psfCurFolder->Release();
    m_psfCurFolder = nullptr;
    g_pShellItemHelper->FreeItem(m_pidlCurFQ);
    m_pidlCurFQ = nullptr;
    HRESULT result = S_OK;
    if (info->pParentFolder == nullptr) {
        result = ::SHGetDesktopFolder(&m_psfCurFolder);
        m_bIsDesktop = TRUE;
    } else {
        void* object = nullptr;
        // The parent folder resolves pidlRel, so the two must belong together; pidlFQ plays no
        // part in the binding and only becomes the remembered position.
        result = info->pParentFolder->BindToObject(info->pidlRel, nullptr, IID_IShellFolder, &object);
        m_psfCurFolder = SUCCEEDED(result) ? static_cast<IShellFolder*>(object) : nullptr;
        m_bIsDesktop = FALSE;
    }
    if (FAILED(result)) return result;
    m_pidlCurFQ = g_pShellItemHelper->CopyItem(info->pidlFQ);
    // GetNotifyItem answers with m_pidlCurFQ, so an active registration is renewed only after the
    // new list is in place. A list that was not registered stays so.
    if (GetRegistrationId() != 0) RegisterShellNotify(m_nNotifyMask);
    return result;
}

void CKTShellList::AfterNavigation()
{
    CKTShellTree* tree = dynamic_cast<CKTShellTree*>(RelatedTree());
    // When the tree itself asked for the folder, selecting it back would send the request round in
    // a circle; m_bFromTree prevents that.
    if (tree != nullptr && !m_bFromTree) tree->SelectIdList(m_pidlCurFQ, m_bTreeExpand);
    if (CKTShellBreadcrumb* breadcrumb = RelatedBreadcrumb()) {
        // The breadcrumb follows only if it already has an item for this folder; otherwise its
        // selection stays as it is.
        const HBREADCRUMBITEM item = breadcrumb->FindItemByIdList(m_pidlCurFQ);
        if (item != nullptr) breadcrumb->SelectItem(item);
    }
    CWnd* parent = GetParent();
    if (parent != nullptr) parent->SendMessage(KTM_CHANGE_CURRENT_FOLDER, 0, 0);
}

// Builds a temporary record that merely borrows the list and the desktop folder; DisplayFolder
// takes its own copy, so the caller still frees the list. An absolute list is also a list relative
// to the desktop, which is why the same pointer can serve as pidlRel. Without the desktop parent,
// the record stands for the desktop itself.
HRESULT CKTShellList::ShowListFolder(LPCITEMIDLIST absolute, BOOL withDesktopParent)
{
    ShellItemInfo record{};
    IShellFolder* desktop = nullptr;
    if (withDesktopParent) {
        if (FAILED(::SHGetDesktopFolder(&desktop))) return E_FAIL;
        record.pParentFolder = desktop;
        record.pidlRel = const_cast<LPITEMIDLIST>(absolute);
    }
    record.pidlFQ = const_cast<LPITEMIDLIST>(absolute);
    const HRESULT result = DisplayFolder(&record);
    if (desktop != nullptr) desktop->Release();
    return result;
}

HRESULT CKTShellList::DisplayFolder(LPCSTR path)
{
    if (!m_bDisplayEnabled) return S_OK;
    if (g_pShellItemHelper == nullptr) return E_FAIL;
    LPITEMIDLIST list = nullptr;
    const HRESULT parsed = g_pShellItemHelper->ItemFromPath(path, list);
    // A parse that succeeds but yields no list is turned into E_FAIL, so a caller never sees
    // success for a folder that was not shown.
    if (FAILED(parsed) || list == nullptr) return FAILED(parsed) ? parsed : E_FAIL;
    const HRESULT result = ShowListFolder(list, TRUE);
    g_pShellItemHelper->FreeItem(list);
    return result;
}

HRESULT CKTShellList::DisplayParentFolder()
{
    if (m_pidlCurFQ == nullptr || g_pShellItemHelper == nullptr) return E_FAIL;
    LPITEMIDLIST parent = nullptr;
    const int depth = g_pShellItemHelper->GetParentItem(m_pidlCurFQ, parent);
    if (depth < 0 || parent == nullptr) return E_FAIL;
    // A depth of 0 means the parent is the desktop, which cannot be bound as a child of itself and
    // is shown through a record without parent. A negative depth, handled above, means there is no
    // parent to go to.
    const HRESULT result = ShowListFolder(parent, depth > 0);
    g_pShellItemHelper->FreeItem(parent);
    return result;
}

HRESULT CKTShellList::DisplayFolderIfChanged(ShellItemInfo* info)
{
    if (!m_bDisplayEnabled) return S_OK;
    if (info == nullptr) return Refresh();
    CString current, wanted;
    if (info->pszPath != nullptr) wanted = info->pszPath;
    else wanted = marlevo::shell::PathOfIdList(info->pidlFQ).c_str();
    // The fill is skipped only when both folders have a path and the two are equal, case included.
    // Virtual folders have no path and are therefore shown again each time.
    if (GetCurrentFolderPath(current) && !wanted.IsEmpty() && current == wanted) return S_OK;
    if (info->pszPath != nullptr) return DisplayFolder(info->pszPath);
    return DisplayFolder(info);
}

// ---------------------------------------------------------------- filling

HRESULT CKTShellList::EnumObjects(IShellFolder* folder, LPCITEMIDLIST folderList)
{
    // Passing no owner window keeps the shell from asking the user anything during enumeration.
    // The result of InsertShellItem is ignored, so a row that is left out does not end the fill.
    return KTShellEnumerate(folder, m_bEnumerationUI ? GetSafeHwnd() : nullptr, m_dwEnumFlags,
                            [&](LPCITEMIDLIST item) { InsertShellItem(folder, folderList, item, TRUE); });
}

// Returns the new row's index, or -1 when the item was filtered out or could not be inserted. With
// concatenate FALSE, folderList is already the item's complete absolute list and relative is just
// its last part.
int CKTShellList::InsertShellItem(IShellFolder* folder, LPCITEMIDLIST folderList, LPCITEMIDLIST relative,
                                  BOOL concatenate)
{
    KTOwnedShellItemInfo owned(KTNewShellItemInfo());
    ShellItemInfo* info = owned.get();
    if (info == nullptr) return -1;
    // Each record holds its own reference, given back by KTFreeShellItemInfo, so it stays usable
    // after the list has released m_psfCurFolder.
    if (folder != nullptr) folder->AddRef();
    info->pParentFolder = folder;
    info->pidlRel = g_pShellItemHelper->CopyItem(relative);
    info->pidlFQ = concatenate ? g_pShellItemHelper->ConcatenateItems(folderList, relative)
                               : g_pShellItemHelper->CopyItem(folderList);
    info->ulAttributes = GetItemAttributes(info->pidlFQ, folder);
    // The filter runs after the lists and attributes are filled in, so an override can judge by
    // them. On refusal the owning pointer frees the record.
    if (!IncludeItem(info)) return -1;
    LVITEMA data{};
    data.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
    data.iItem = GetItemCount();
    // The row goes in with an empty text; SetItemTexts writes the real ones once the index is
    // known.
    data.pszText = const_cast<LPSTR>("");
    data.iImage = OnGetItemIcon(data.iItem, info);
    data.state = KTShellListItemState(info->ulAttributes, data.stateMask);
    data.lParam = reinterpret_cast<LPARAM>(info);
    // From here the item frees the record (it may be inserted even if a notification throws).
    owned.release();
    const int item = InsertItem(&data);
    // Ownership was already handed over above, so a refused insertion has to free the record by
    // hand.
    if (item < 0) {
        KTFreeShellItemInfo(info);
        return -1;
    }
    SetItemTexts(item, info);
    return item;
}

void CKTShellList::SetItemTexts(int item, ShellItemInfo* info)
{
    int columns = 1;
    // Outside the details view only the name is fetched, which saves the file and type queries. In
    // details the header's column count decides, and without a header no text is set.
    if (GetCurrentView() == LV_VIEW_DETAILS) columns = GetHeaderCtrl().GetSafeHwnd() != nullptr ? GetHeaderCtrl().GetItemCount() : 0;
    for (int column = 0; column < columns; ++column) {
        CString text;
        OnGetItemText(text, item, column, info);
        SetItemText(item, column, text);
    }
}

BOOL CKTShellList::IncludeItem(ShellItemInfo*) { return TRUE; }

ULONG CKTShellList::GetItemAttributes(LPCITEMIDLIST absolute, IShellFolder*)
{
    return g_pShellItemHelper != nullptr ? g_pShellItemHelper->GetAttributes(absolute) : 0;
}

int CKTShellList::OnGetItemIcon(int, ShellItemInfo* info)
{
    return info != nullptr ? KTShellIconOfList(info->pidlFQ, FALSE) : -1;
}

// ---------------------------------------------------------------- cell texts

BOOL CKTShellList::ReadItemStatus(ShellItemInfo* info, ItemStatus& status)
{
    // Items without a file-system path, such as virtual folders, end here with FALSE and leave
    // status untouched.
    const std::string path = info != nullptr ? marlevo::shell::PathOfIdList(info->pidlFQ) : std::string();
    if (path.empty()) return FALSE;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return FALSE;
    status.size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    status.directory = (data.dwFileAttributes & kShellFolderBits) != 0;
    const ULONGLONG ticks =
        (static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
    constexpr ULONGLONG kTicksPerSecond = 10000000ULL;
    constexpr ULONGLONG kEpochSeconds = 11644473600ULL;  // 1601 to 1970
    // File times count 100-nanosecond ticks from 1601. For example, 116,444,736,000,000,000 ticks
    // make 11,644,473,600 seconds, and subtracting the offset gives 0, the start of 1970.
    status.modified = static_cast<time_t>(ticks / kTicksPerSecond) - static_cast<time_t>(kEpochSeconds);
    return TRUE;
}

void CKTShellList::OnGetItemText(CString& text, int, int column, ShellItemInfo* info)
{
    text.Empty();
    if (info == nullptr) return;
    ItemStatus status;
    switch (column) {
    case 0: KTShellNameOfList(info->pidlFQ, text); break;
    case 1:
        // Folders keep an empty size cell, while the date column below is filled for them too.
        if (ReadItemStatus(info, status) && !status.directory) OnFormatFileSize(status.size, text);
        break;
    case 2: KTShellTypeOfList(info->pidlFQ, text); break;
    case 3:
        if (ReadItemStatus(info, status)) OnFormatFileDate(status.modified, text);
        break;
    default: break;
    }
}

void CKTShellList::OnPreFormatFileSize(ULONG, CString&) {}

void CKTShellList::OnFormatFileSize(ULONGLONG size, CString& text)
{
    text.Empty();
    // The hook receives only the low 32 bits: for 5,368,709,120 bytes it sees 1,073,741,824. Any
    // text it supplies is final, and no unit is added.
    OnPreFormatFileSize(static_cast<ULONG>(size & 0xFFFFFFFFULL), text);
    if (!text.IsEmpty()) return;
    if (size == 0) {
        text = "0";
    } else {
        // kilobytes rounded up: 1 to 1,024 bytes are 1 KB, 1,025 bytes 2 KB
        const ULONGLONG kilobytes = (size + kShellKilobyte - 1) / kShellKilobyte;
        char number[kShellNumberText] = {};
        std::snprintf(number, sizeof(number), "%llu", static_cast<unsigned long long>(kilobytes));
        char formatted[kShellNumberText] = {};
        // The locale's format brings grouping and usually decimals. In a US English locale
        // 1,535,500 bytes give "1500", formatted as "1,500.00"; the part from the decimal
        // separator on is cut, leaving "1,500" before the unit is added.
        if (::GetNumberFormatA(LOCALE_USER_DEFAULT, LOCALE_NOUSEROVERRIDE, number, nullptr, formatted,
                               kShellNumberText - 1) > 0) {
            text = formatted;
            char separator[kShellSeparatorText] = {};
            if (::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, kShellSeparatorText) > 0 &&
                separator[0] != '\0') {
                const int at = text.ReverseFind(separator[0]);
                // The whole separator is compared because it may be longer than one character; if
                // it is not found, the number stays uncut.
                if (at >= 0 && text.Mid(at, lstrlenA(separator)) == separator) text = text.Left(at);
            }
        } else {
            text = number;
        }
    }
    text += " KB";
}

void CKTShellList::OnFormatFileDate(time_t modified, CString& text)
{
    struct tm local {};
    if (localtime_r(&modified, &local) == nullptr) {
        text = "Invalid DateTime";
        return;
    }
    SYSTEMTIME time{};
    // The C structure counts years from 1900 and months from 0, so 124 and 0 become January 2024.
    time.wYear = static_cast<WORD>(local.tm_year + 1900);
    time.wMonth = static_cast<WORD>(local.tm_mon + 1);
    time.wDay = static_cast<WORD>(local.tm_mday);
    time.wHour = static_cast<WORD>(local.tm_hour);
    time.wMinute = static_cast<WORD>(local.tm_min);
    time.wSecond = static_cast<WORD>(local.tm_sec);
    DATE date = 0;
    SYSTEMTIME back{};
    // The time is converted to an automation date and back, and each field must survive unchanged.
    // A date the format cannot hold thus shows the error text instead of a wrong date.
    if (!::SystemTimeToVariantTime(&time, &date) || !::VariantTimeToSystemTime(date, &back) ||
        back.wYear != time.wYear || back.wMonth != time.wMonth || back.wDay != time.wDay ||
        back.wHour != time.wHour || back.wMinute != time.wMinute || back.wSecond != time.wSecond) {
        text = "Invalid DateTime";
        return;
    }
    // the date, and the time unless it is midnight, as the user's locale writes them
    char datePart[kShellNumberText] = {};
    char timePart[kShellNumberText] = {};
    ::GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &back, nullptr, datePart, kShellNumberText);
    text = datePart;
    if (back.wHour != 0 || back.wMinute != 0 || back.wSecond != 0) {
        ::GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &back, nullptr, timePart, kShellNumberText);
        text += " ";
        text += timePart;
    }
}

// ---------------------------------------------------------------- sorting

int CKTShellList::CompareItems(LPARAM data1, LPARAM data2, int column)
{
    auto* first = reinterpret_cast<ShellItemInfo*>(data1);
    auto* second = reinterpret_cast<ShellItemInfo*>(data2);
    if (first == nullptr || second == nullptr) return 0;
    switch (column) {
    // The first item's folder compares both relative lists, which requires that the two rows come
    // from the same parent folder.
    case 0: return KTShellCompareIds(first->pParentFolder, first->pidlRel, second->pidlRel);
    case 1:
    case 3: {
        ItemStatus a, b;
        // For size and date, an item whose status cannot be read sorts before one whose status
        // can.
        if (!ReadItemStatus(first, a)) return -1;
        if (!ReadItemStatus(second, b)) return 1;
        if (column == 1) return a.size < b.size ? -1 : (a.size > b.size ? 1 : 0);
        // A folder dated 1,000,000,000 counts as 11,000,000,000 and so follows a file dated
        // 1,700,000,000 in ascending order. Within the folders the order by date is kept, since
        // each gets the same offset.
        const time_t left = a.modified + (a.directory ? kShellFolderDateOffset : 0);
        const time_t right = b.modified + (b.directory ? kShellFolderDateOffset : 0);
        return left < right ? -1 : (left > right ? 1 : 0);
    }
    case 2: {
        CString a, b;
        if (!KTShellTypeOfList(first->pidlFQ, a) || !KTShellTypeOfList(second->pidlFQ, b)) return 0;
        return lstrcmpiA(a, b);
    }
    default: return 0;
    }
}

// ---------------------------------------------------------------- paths, names, options

BOOL CKTShellList::GetCurrentFolderPath(CString& path) const
{
    path.Empty();
    if (m_pidlCurFQ == nullptr) return FALSE;
    path = marlevo::shell::PathOfIdList(m_pidlCurFQ).c_str();
    return !path.IsEmpty();
}

BOOL CKTShellList::GetCurrentFolderName(CString& name) const { return KTShellNameOfList(m_pidlCurFQ, name); }

BOOL CKTShellList::GetItemPath(CString& path, int item) const
{
    path.Empty();
    ShellItemInfo* info = GetItemInfo(item);
    if (info == nullptr) return FALSE;
    path = marlevo::shell::PathOfIdList(info->pidlFQ).c_str();
    return !path.IsEmpty();
}

// Searches row by row and compares the absolute lists themselves, so the cost grows with the
// number of rows. Rows whose record was already cleared are passed over.
int CKTShellList::FindItemByIdList(LPCITEMIDLIST list) const
{
    if (list == nullptr || GetSafeHwnd() == nullptr) return -1;
    for (int item = 0; item < GetItemCount(); ++item) {
        ShellItemInfo* info = GetItemInfo(item);
        if (info != nullptr && KTShellIsSameItem(info->pidlFQ, list)) return item;
    }
    return -1;
}

void CKTShellList::SetEnumFlags(DWORD flags)
{
    // Unchanged flags cause no refill. Before the window exists they are only stored, and the
    // first fill uses them.
    const BOOL changed = flags != m_dwEnumFlags;
    m_dwEnumFlags = flags;
    if (changed && GetSafeHwnd() != nullptr) Refresh();
}

void CKTShellList::SetDisplayOption(BOOL thumbnails)
{
    m_bThumbnails = thumbnails;
    if (GetSafeHwnd() == nullptr) return;
    DropThumbnails();
    RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

BOOL CKTShellList::RegisterShellNotify(LONG events)
{
    // The mask is stored as given, so 0 keeps meaning the default, worked out from the enumeration
    // flags at each registration. It is stored even without a window, although FALSE is returned
    // then.
    m_nNotifyMask = events;
    if (GetSafeHwnd() == nullptr) return FALSE;
    return StartNotifications(GetSafeHwnd(), events != 0 ? events : KTShellListEventMask(m_dwEnumFlags), FALSE);
}

LPITEMIDLIST CKTShellList::GetNotifyItem(BOOL& mustFree)
{
    // The list is lent and remains this control's property; freeing it would leave m_pidlCurFQ
    // dangling.
    mustFree = FALSE;
    return m_pidlCurFQ;
}

// ---------------------------------------------------------------- destruction

void CKTShellList::FreeAllRecords()
{
    for (int item = 0; item < GetItemCount(); ++item) {
        ShellItemInfo* info = GetItemInfo(item);
        if (info == nullptr) continue;
        KTFreeShellItemInfo(info);
        // The rows outlive their records here, so the data is cleared to let later lookups through
        // GetItemInfo find null instead of freed memory.
        SetItemData(item, 0);
    }
}

void CKTShellList::OnDestroyList()
{
    DropThumbnails();
    StopNotifications();
    FreeAllRecords();
    CKTShellTree* tree = dynamic_cast<CKTShellTree*>(RelatedTree());
    // The tree may have been linked to another list in the meantime, so its link is dropped only
    // if it still names this window. The breadcrumb is checked in the same way below.
    if (tree != nullptr && tree->GetRelatedListHandle() == GetSafeHwnd()) tree->ForgetRelatedList();
    CKTShellBreadcrumb* breadcrumb = RelatedBreadcrumb();
    if (breadcrumb != nullptr && breadcrumb->GetRelatedList() == this) breadcrumb->SetRelatedList(nullptr);
    // The handles are cleared only after both lookups, since RelatedTree and RelatedBreadcrumb
    // depend on them.
    m_hRelatedTree = nullptr;
    m_hRelatedBreadcrumb = nullptr;
    if (m_psfCurFolder != nullptr) m_psfCurFolder->Release();
    m_psfCurFolder = nullptr;
    if (g_pShellItemHelper != nullptr) g_pShellItemHelper->FreeItem(m_pidlCurFQ);
    m_pidlCurFQ = nullptr;
}
