/*
 * Provides helpers for dialogs and controls: text and delimited lists, file-dialog filters,
 * auto-completion, combo box filling, colour names, mouse tracking, wheel and drag arithmetic.
 * They are mostly independent of one another and are reached through one shared CKTGlobalUtils
 * object. What several have in common is the loading of text, where an argument may be a string or
 * a resource id and the toolkit's module is searched before others. Filters are built up over
 * several calls that append to the same string, and list reading carries its position from call to
 * call. The wheel accumulator keeps state between calls as well, so one instance must see the
 * deltas in order.
 */
#include "toolkit/core/KTGlobalUtils.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/afxframe/CDocTemplate.h"
#include "platform/base/CodePage.h"
#include "platform/base/Module.h"
#include "platform/commdlg/FileDialog.h"
#include "platform/controls/ComboBox.h"
#include "platform/res/Resource.h"
#include "platform/shell/AutoComplete.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/Window.h"
#include "toolkit/core/KTBoundFunction.h"
#include "toolkit/core/KTColor.h"
#include "toolkit/core/KTDragDistance.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTMouseLeave.h"
#include "toolkit/core/ToolkitResources.h"

namespace {

constexpr UINT kAllFilesFilterId = 61442;
// What the edit's auto-completion offers: file-system folders only, or
// every entry, with the suggestion list forced on and Tab taking one.
constexpr DWORD kAutoCompleteFolders = 0x10000028;  // SHACF_AUTOSUGGEST_FORCE_ON | SHACF_USETAB | SHACF_FILESYS_DIRS
constexpr DWORD kAutoCompleteFiles = 0x10000018;    // SHACF_AUTOSUGGEST_FORCE_ON | SHACF_USETAB | SHACF_FILESYSTEM
constexpr DWORD kListFolders = ACLO_CURRENTDIR | ACLO_FILESYSDIRS;
constexpr DWORD kListCurrentDirectory = ACLO_CURRENTDIR;
constexpr DWORD kSuggestWithTab = ACO_AUTOSUGGEST | ACO_USETAB;
// A negative int converted to SIZE_T ends up at or above this bound, so such a capacity is refused
// instead of being taken as a huge buffer.
constexpr SIZE_T kMaxTruncatedCapacity = 0x80000000u;
constexpr int kMinDragDistance = 2;
constexpr int kStringBufferSize = 4096;

// The text of a string resource: the toolkit's own module first, then
// wherever the class library finds it.
CString LoadResourceString(UINT id)
{
    // A string longer than 4095 bytes is cut off, as LoadStringA also needs room for the
    // terminator.
    char buffer[kStringBufferSize];
    int length = LoadStringA(KTGetResourceModule(), id, buffer, kStringBufferSize);
    if (length == 0) {
        // String resources are stored in blocks of 16, numbered from 1, and the search goes by
        // block. Id 61442 lies in block 61442 / 16 + 1 = 3841.
        const HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(id / 16 + 1), RT_STRING);
        if (module != nullptr) length = LoadStringA(module, id, buffer, kStringBufferSize);
    }
    return CString(buffer, length);
}

// A text argument that may be a string resource id instead.
CString TextOrResource(LPCSTR text)
{
    if (text == nullptr) return CString();
    // A resource id travels as a pointer whose value fits in 16 bits. This test must come before
    // any use of the text, since such a pointer cannot be read.
    if (IS_INTRESOURCE(text)) return LoadResourceString(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(text)));
    return CString(text);
}

bool IsUtf8Continuation(char c)
{
    // In UTF-8 the bytes after the first of a character have the form 10xxxxxx: in C3 A9 the
    // second gives A9 & C0 = 80, the first C3 & C0 = C0.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The shell's auto-complete object over its namespace list rooted at the
// folder; FALSE when any part of it cannot be had.
BOOL AttachShellAutoComplete(HWND edit, BOOL foldersOnly, const CString& folder)
{
    IAutoComplete* complete = nullptr;
    IUnknown* list = nullptr;
    BOOL attached = FALSE;
    if (CoCreateInstance(CLSID_AutoComplete, nullptr, CLSCTX_INPROC_SERVER, IID_IAutoComplete,
                         reinterpret_cast<void**>(&complete)) >= 0 &&
        CoCreateInstance(CLSID_ACListISF, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                         reinterpret_cast<void**>(&list)) >= 0) {
        IACList2* options = nullptr;
        // The list options and the starting folder are optional: without these interfaces the
        // completion is still attached, just with the list's defaults.
        if (list->QueryInterface(IID_IACList2, reinterpret_cast<void**>(&options)) >= 0) {
            options->SetOptions(foldersOnly ? kListFolders : kListCurrentDirectory);
            options->Release();
        }
        ICurrentWorkingDirectory* directory = nullptr;
        if (list->QueryInterface(IID_ICurrentWorkingDirectory, reinterpret_cast<void**>(&directory)) >= 0) {
            const std::u16string wide = Utf8ToUtf16(folder.GetString());
            directory->SetDirectory(wide.c_str());
            directory->Release();
        }
        IAutoComplete2* suggest = nullptr;
        // Success depends on both Init and SetOptions. The local references are released below on
        // success and failure alike.
        if (complete->Init(edit, list, nullptr, nullptr) >= 0 &&
            complete->QueryInterface(IID_IAutoComplete2, reinterpret_cast<void**>(&suggest)) >= 0) {
            attached = suggest->SetOptions(kSuggestWithTab) >= 0;
            suggest->Release();
        }
    }
    if (list != nullptr) list->Release();
    if (complete != nullptr) complete->Release();
    return attached;
}

}  // namespace

CKTGlobalUtils::CKTGlobalUtils()
{
    dateNull.m_dt = 0.0;
    dateNull.SetStatus(COleDateTime::null);
}

CKTGlobalUtils& KTGetGlobalUtils()
{
    // Built on the first call and shared by later callers, so a setting changed on it applies to
    // the whole program.
    static CKTGlobalUtils utilities;
    return utilities;
}

// Drops single ampersands and reduces or keeps doubled ones; it does nothing while bStripMnemonics
// is off. "&File && Edit" becomes "File & Edit" with keepSingle and "File && Edit" without, the
// latter for text that will be drawn with mnemonic handling again.
void CKTGlobalUtils::RemoveMnemonicAmpersands(CString& text, BOOL keepSingle) const
{
    if (!bStripMnemonics) return;
    // One pass, so no marker can collide with the text's own characters.
    CString result;
    const int length = text.GetLength();
    for (int i = 0; i < length; ++i) {
        const char c = text[i];
        if (c != '&') {
            result += c;
            continue;
        }
        if (i + 1 < length && text[i + 1] == '&') {
            result += keepSingle ? "&" : "&&";
            ++i;
        }
    }
    text = result;
}

void CKTGlobalUtils::AddDelimitedItem(CString& list, LPCSTR item, BOOL atFront, char separator, char quote) const
{
    CString text = TextOrResource(item);
    // An empty item is quoted so that it still shows as an entry in the list. With ',' and '"',
    // the item a"b is stored as "a""b", which NextDelimitedItem turns back into a"b. A quote of
    // '\0' switches quoting off, and items holding a separator will then be split on reading.
    const bool needsQuotes = text.IsEmpty() || text.Find(separator) >= 0 || (quote != '\0' && text.Find(quote) >= 0);
    if (needsQuotes && quote != '\0') {
        const char single[2] = {quote, '\0'};
        const char doubled[3] = {quote, quote, '\0'};
        text.Replace(single, doubled);
        text = CString(single) + text + single;
    }
    if (list.IsEmpty())
        list = text;
    else if (atFront)
        list = text + separator + list;
    else
        list = list + separator + text;
}

// Reads the item at position and moves position past the separator behind it. The caller starts at
// 0 and passes the same variable again until it reaches the list's length; from there on the item
// is empty and position stays. A negative position throws.
void CKTGlobalUtils::NextDelimitedItem(CString& item, const CString& list, LPCSTR separators, int& position,
                                       char quote) const
{
    const CString seps = TextOrResource(separators);
    const int length = list.GetLength();
    if (position < 0) AfxThrowInvalidArgException();
    item.Empty();
    if (position >= length) return;
    if (seps.IsEmpty()) {
        item = list.Mid(position);
        return;
    }
    const auto isSeparator = [&seps](char c) { return c != '\0' && seps.Find(c) >= 0; };
    int end = position;
    if (quote != '\0' && list[position] == quote) {
        int i = position + 1;
        for (; i < length; ++i) {
            // Inside quotes a doubled quote yields one, and a quote ends the item just before a
            // separator or the end of the list. Any other quote is kept as text. In "a,b",c the
            // item a,b ends at index 4, so end is 5 and the next position 6, at the c.
            if (list[i] == quote) {
                if (i + 1 < length && list[i + 1] == quote) {
                    item += quote;
                    ++i;
                    continue;
                }
                if (i + 1 == length || isSeparator(list[i + 1])) break;  // the closing quote
            }
            item += list[i];
        }
        // Without a closing quote the loop stops at i == length, and the limit keeps end inside
        // the list.
        end = std::min(i + 1, length);
    } else {
        while (end < length && !isSeparator(list[end])) ++end;
        item = list.Mid(position, end - position);
    }
    position = std::min(end + 1, length);
}

// Copies as much as fits and ends the buffer with a null. A null source or a refused capacity
// gives an empty string; a null buffer or zero capacity leaves everything untouched.
void CKTGlobalUtils::CopyStringTruncated(LPSTR buffer, SIZE_T capacity, LPCSTR source)
{
    if (buffer == nullptr || capacity == 0) return;
    if (capacity >= kMaxTruncatedCapacity || source == nullptr) {
        buffer[0] = '\0';
        return;
    }
    SIZE_T length = std::strlen(source);
    if (length >= capacity) {
        // source[length] is the first byte left out. If it continues a character, the cut lies
        // inside that character, so it moves back to the start. With capacity 3 and the bytes 61
        // C3 A9, length goes from 2 to 1 and just the "a" is kept.
        length = capacity - 1;
        while (length > 0 && IsUtf8Continuation(source[length])) --length;
    }
    std::memcpy(buffer, source, length);
    buffer[length] = '\0';
}

int CKTGlobalUtils::CopyToWideBuffer(LPCSTR text, LPWSTR buffer, int capacity)
{
    if (buffer == nullptr || capacity <= 0) return 0;
    buffer[0] = 0;
    if (text == nullptr || *text == '\0') return 0;
    const int needed = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    if (needed <= 0) return 0;
    auto wide = std::make_unique<WCHAR[]>(static_cast<std::size_t>(needed));
    MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.get(), needed);
    // needed includes the terminator and the buffer must hold one too, hence -1 on both sides: 10
    // units of text in a buffer of 4 give needed = 11 and count = 3. The returned count leaves the
    // terminator out.
    int count = std::min(needed - 1, capacity - 1);
    // Never keep the first half of a surrogate pair alone.
    if (count > 0 && count < needed - 1 && wide[count - 1] >= 0xD800 && wide[count - 1] <= 0xDBFF) --count;
    std::copy(wide.get(), wide.get() + count, buffer);
    buffer[count] = 0;
    return count;
}

bool CKTGlobalUtils::AppendPathSeparator(CString& path, BOOL slashCounts)
{
    // An empty path stays empty; a separator alone would turn it into the root of the current
    // drive.
    if (path.IsEmpty()) return false;
    const char last = path[path.GetLength() - 1];
    if (last == '\\' || (slashCounts && last == '/')) return false;
    path += '\\';
    return true;
}

// Appends one description and pattern pair in the file dialog's format, where embedded nulls
// separate the parts. The filter must therefore be handled by its length, not as an ordinary C
// string.
void CKTGlobalUtils::AppendAllFilesFilter(CString& filter)
{
    filter += LoadResourceString(kAllFilesFilterId);
    filter += '\0';
    filter += "*.*";
    filter += '\0';
}

// With a source, the shell's completion object rooted at that folder is tried first. If there is
// no source or that fails, for instance because COM is not initialized on the thread,
// SHAutoComplete is used, which ignores the folder.
BOOL CKTGlobalUtils::EnableEditAutoComplete(HWND edit, BOOL foldersOnly, LPCSTR source)
{
    using AutoCompleteFunction = HRESULT (*)(HWND, DWORD);
    const BOOL attached = source != nullptr && AttachShellAutoComplete(edit, foldersOnly, TextOrResource(source));
    if (attached) return TRUE;
    const HMODULE shell = LoadLibraryA("shlwapi.dll");
    if (shell == nullptr) return FALSE;
    BOOL enabled = FALSE;
    if (auto function = KTBoundFunction<AutoCompleteFunction>(GetProcAddress(shell, "SHAutoComplete")))
        enabled = function(edit, foldersOnly ? kAutoCompleteFolders : kAutoCompleteFiles) >= 0;
    FreeLibrary(shell);
    return enabled;
}

void CKTGlobalUtils::AppendDocTypeFilter(CString& filter, OPENFILENAMEA& dialog, CDocTemplate* docTemplate,
                                         CString* defaultExt)
{
    CString extensions, name;
    if (docTemplate == nullptr || !docTemplate->GetDocString(extensions, CDocTemplate::filterExt) ||
        extensions.IsEmpty() || !docTemplate->GetDocString(name, CDocTemplate::filterName) || name.IsEmpty())
        return;
    // Cleared only after the template has passed the checks, so a rejected one leaves filter,
    // dialog and defaultExt as they were.
    if (defaultExt != nullptr) defaultExt->Empty();
    filter += name;
    filter += '\0';
    int position = 0;
    for (CString extension = extensions.Tokenize(";", position); position >= 0;
         extension = extensions.Tokenize(";", position)) {
        // The first extension becomes the default, without its leading dot. lpstrDefExt points
        // into defaultExt's own buffer, so that string must stay alive and unchanged until the
        // dialog is done with it. nMaxCustFilter serves as the count of filters added so far; the
        // index is 1-based, so the third filter gets 2 + 1 = 3.
        if (defaultExt != nullptr && defaultExt->IsEmpty()) {
            *defaultExt = extension.Mid(1);
            dialog.lpstrDefExt = defaultExt->GetString();
            dialog.nFilterIndex = dialog.nMaxCustFilter + 1;
        }
        filter += '*';
        filter += extension;
        filter += ';';
    }
    // Turns the last ';' into the null that ends the pattern: ".htm;.html" gives "*.htm;*.html"
    // and a null.
    filter.SetAt(filter.GetLength() - 1, '\0');
    ++dialog.nMaxCustFilter;
}

BOOL CKTGlobalUtils::FillComboWithStrings(HWND combo, UINT stringId, LPCSTR separators, BOOL)
{
    char className[16] = {};
    if (combo == nullptr || !::IsWindow(combo) || ::GetClassNameA(combo, className, sizeof className) == 0 ||
        std::strcmp(className, "ComboBox") != 0)
        return FALSE;
    const CString text = LoadResourceString(stringId);
    std::vector<CString> entries;
    int position = 0;
    for (CString entry = text.Tokenize(separators, position); position >= 0; entry = text.Tokenize(separators, position))
        entries.push_back(entry);
    // The entries are collected before the box is cleared, so a missing or empty string leaves its
    // contents alone.
    if (entries.empty()) return FALSE;
    const LRESULT selection = ::SendMessageA(combo, CB_GETCURSEL, 0, 0);
    ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    for (const CString& entry : entries)
        ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.GetString()));
    // The selection is restored by index, not by text. If the new list is too short for that
    // index, the box ends up with no selection.
    if (selection != CB_ERR) ::SendMessageA(combo, CB_SETCURSEL, WPARAM(selection), 0);
    return TRUE;
}

void CKTGlobalUtils::FillComboFromStringResource(HWND dialog, UINT controlId, LPCSTR separators, UINT stringId)
{
    // A stringId of 0 means that the string has the same id as the control.
    FillComboWithStrings(::GetDlgItem(dialog, int(controlId)), stringId != 0 ? stringId : controlId, separators);
}

CString CKTGlobalUtils::FormatColorName(COLORREF color) const
{
    CString name;
    const BOOL named = CKTColor::LookupColorName(color, name);
    // The application's frame may name the colour itself.
    if (const HWND frame = KTGetTopLevelFrame()) {
        KTRegisterGlobalMessages();
        // The frame gets the known name, or an empty text, as a starting value; it counts only if
        // the answer is not zero. Without a name from either side, RGB(255, 128, 0) reads
        // Hex={FF,80,00}.
        CString answer = name;
        if (SendMessage(frame, VIVI_GETCOLORTOOLTIP, static_cast<WPARAM>(color), reinterpret_cast<LPARAM>(&answer)) != 0)
            return answer;
    }
    if (named) return name;
    name.Format("Hex={%02X,%02X,%02X}", GetRValue(color), GetGValue(color), GetBValue(color));
    return name;
}

BOOL CKTGlobalUtils::TrackMouseEventForWindow(HWND window, DWORD flags, DWORD hoverTime, BOOL preferSystem)
{
    TRACKMOUSEEVENT request{};
    request.cbSize = sizeof request;
    request.dwFlags = flags;
    request.hwndTrack = window;
    request.dwHoverTime = hoverTime;
    // The emulation also steps in when the system's call fails, not just when it is not wanted.
    if (preferSystem && globalData.bIsWindows10)
        if (const BOOL tracked = globalData.TrackMouseEvent(&request); tracked != FALSE) return tracked;
    return EmulateTrackMouseLeave(&request) != 0;
}

BOOL CKTGlobalUtils::NotifyParentReleasedCapture(HWND control)
{
    const HWND parent = control != nullptr ? ::GetParent(control) : nullptr;
    if (parent == nullptr) return FALSE;
    NMHDR header{};
    header.hwndFrom = control;
    header.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(control));
    header.code = NM_RELEASEDCAPTURE;
    ::SendMessage(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
    return TRUE;
}

// Raises a delta smaller than one notch to a full notch in its direction, with zero counting as
// positive. In notches the integer division drops the fraction, so two and a half notches give 2;
// the float and double versions return 2.5.
int CKTGlobalUtils::NormalizeWheelDelta(int delta, BOOL inNotches)
{
    const int normal = delta >= 0 ? std::max(delta, kWheelNotch) : std::min(delta, -kWheelNotch);
    return inNotches ? normal / kWheelNotch : normal;
}

float CKTGlobalUtils::NormalizeWheelDeltaFloat(float delta, BOOL inNotches)
{
    const float notch = static_cast<float>(kWheelNotch);
    const float normal = delta >= 0.0f ? std::max(delta, notch) : std::min(delta, -notch);
    return inNotches ? normal / notch : normal;
}

double CKTGlobalUtils::NormalizeWheelDeltaDouble(double delta, BOOL inNotches)
{
    const double notch = kWheelNotch;
    const double normal = delta >= 0.0 ? std::max(delta, notch) : std::min(delta, -notch);
    return inNotches ? normal / notch : normal;
}

// Collects small deltas until they make whole notches: two calls of half a notch return 0, then 1.
// A change of direction discards the remainder, so that turning back responds without first
// working off the old movement. Division truncates towards zero, which gives the remainder the
// sign of the total, and the wider type keeps the sum from overflowing.
int CKTWheelAccumulator::Take(int delta)
{
    if ((delta > 0 && m_nRemainder < 0) || (delta < 0 && m_nRemainder > 0)) m_nRemainder = 0;
    const long long total = static_cast<long long>(m_nRemainder) + delta;
    const long long notches = total / CKTGlobalUtils::kWheelNotch;
    m_nRemainder = static_cast<int>(total - notches * CKTGlobalUtils::kWheelNotch);
    return static_cast<int>(notches);
}

bool CKTGlobalUtils::IsDragDistanceExceeded(POINT point, POINT start)
{
    const SIZE distance = KTGetDragDistance();
    const int dx = std::max(int(distance.cx), kMinDragDistance);
    const int dy = std::max(int(distance.cy), kMinDragDistance);
    // Movement along one axis is enough, and it must be greater than the distance: at the minimum
    // of 2, a move of 2 pixels does not start a drag but 3 does.
    return std::abs(point.x - start.x) > dx || std::abs(point.y - start.y) > dy;
}
