/*
 * Completes paths in an edit by subclassing it and driving a popup list box of matching folder
 * entries. AttachAutoSuggest hangs a SuggestState on the edit as a window property and swaps in
 * EditProc, which lets the edit handle a character first and then rebuilds the list from the new
 * text. The list is subclassed too and finds the same state through a property naming its edit.
 * Focus stays in the edit throughout, so keys arrive at EditProc and only clicks arrive at
 * ListProc. The state lives until the edit's WM_NCDESTROY, where Detach destroys the list,
 * restores the procedure and frees it.
 */
#include "platform/shell/AutoSuggest.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/Files.h"
#include "platform/base/StringApi.h"
#include "platform/controls/EditMessages.h"
#include "platform/controls/ListBox.h"
#include "platform/shell/ShellData.h"
#include "platform/user/Input.h"
#include "platform/user/Keyboard.h"
#include "platform/user/Messages.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/WindowPos.h"

namespace marlevo::shell {
namespace {

constexpr char kEditProperty[] = "Marlevo.AutoSuggest";
constexpr char kListOwnerProperty[] = "Marlevo.AutoSuggestEdit";
// Skipped entries count too, "." and ".." included, so a huge folder cannot stall typing; matches
// beyond the limit are not offered.
constexpr int kMaxEntriesRead = 4096;  // entries of one folder looked at
constexpr int kMaxSuggestions = 100;   // entries offered
constexpr int kMaxRows = 8;            // rows shown before the list scrolls

// Owned by the edit's property and freed in Detach. The list stays null until the first text that
// has a match, and is then hidden and reused rather than made again.
struct SuggestState {
    WNDPROC editProc = nullptr;
    WNDPROC listProc = nullptr;
    HWND list = nullptr;
    DWORD flags = 0;
};

SuggestState* StateOf(HWND edit) { return static_cast<SuggestState*>(GetPropA(edit, kEditProperty)); }

bool IsShown(const SuggestState& state) { return state.list != nullptr && IsWindowVisible(state.list); }

// An empty prefix matches every name, so text ending in a separator offers the whole folder. The
// size test must come first, since std::equal reads as many characters of the name as the prefix
// has. The casts keep bytes above 127 from reaching tolower as negative values, which is
// undefined.
bool StartsWithNoCase(const std::string& name, const std::string& prefix)
{
    if (prefix.size() > name.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), name.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) ==
                                                  std::tolower(static_cast<unsigned char>(b)); });
}

// The entries of the typed folder that start with the typed name, sorted,
// each as the folder as typed followed by its name.
std::vector<std::string> Suggestions(const std::string& text, bool foldersOnly)
{
    std::vector<std::string> found;
    if (text.empty()) return found;
    const size_t separator = text.find_last_of("\\/");
    const std::string folder = separator == std::string::npos ? std::string() : text.substr(0, separator + 1);
    const std::string prefix = text.substr(folder.size());
    WIN32_FIND_DATAA data{};
    const HANDLE find = FindFirstFileA((folder + "*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return found;
    int read = 0;
    do {
        const std::string name = data.cFileName;
        const bool folderEntry = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (name == "." || name == ".." || (foldersOnly && !folderEntry) || !StartsWithNoCase(name, prefix))
            continue;
        found.push_back(folder + name);
    } while (++read < kMaxEntriesRead && FindNextFileA(find, &data));
    FindClose(find);
    // Sorting comes before the cut, so the entries kept are the first 100 in order and not the
    // first 100 the system returned. The comparison is by byte, which puts "Zoo" before "apple".
    std::sort(found.begin(), found.end());
    if (found.size() > size_t(kMaxSuggestions)) found.resize(kMaxSuggestions);
    return found;
}

void Hide(SuggestState& state)
{
    if (state.list != nullptr) ShowWindow(state.list, SW_HIDE);
}

// Replaces the whole edit text with one entry and closes the list. An index below zero, or one the
// list box rejects, changes nothing.
void Take(HWND edit, SuggestState& state, int index)
{
    // a suggestion is a path, of any length: the buffer is sized to the item
    const LRESULT length = index < 0 ? LB_ERR : SendMessageA(state.list, LB_GETTEXTLEN, WPARAM(index), 0);
    if (length == LB_ERR) return;
    std::vector<char> text(size_t(length) + 1, '\0');
    if (SendMessageA(state.list, LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text.data())) == LB_ERR) return;
    Hide(state);
    // This reaches EditProc as neither a character nor a key, so taking an entry does not reopen
    // the list.
    SetWindowTextA(edit, text.data());
    // Equal start and end select nothing and leave the caret after the last character, ready for
    // more typing.
    const LPARAM end = LPARAM(std::strlen(text.data()));
    SendMessageA(edit, EM_SETSEL, WPARAM(end), end);
}

LRESULT CALLBACK ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND edit = static_cast<HWND>(GetPropA(list, kListOwnerProperty));
    SuggestState* state = edit != nullptr ? StateOf(edit) : nullptr;
    if (state == nullptr) return DefWindowProcA(list, message, wParam, lParam);
    switch (message) {
    // Activating the list would take the focus from the edit, and its WM_KILLFOCUS would hide the
    // list before the click could take an entry.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_LBUTTONDOWN: {
        // The low word of the answer is the nearest item; the high word is nonzero when the point
        // lies outside the client area, and then nothing is taken. The list box's own handling of
        // the press is skipped.
        const LRESULT hit = SendMessageA(list, LB_ITEMFROMPOINT, 0, lParam);
        if (HIWORD(hit) == 0) Take(edit, *state, int(LOWORD(hit)));
        return 0;
    }
    default: return CallWindowProcA(state->listProc, list, message, wParam, lParam);
    }
}

// The list is a popup owned by the edit's top-level window, so it can reach past the edit's
// parent. Its size here is provisional; Refresh places it each time. On failure state.list stays
// null and a later Refresh tries again.
void MakeList(HWND edit, SuggestState& state)
{
    state.list = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, "ListBox", "",
                                 WS_POPUP | WS_BORDER | WS_VSCROLL, 0, 0, 10, 10, GetAncestor(edit, GA_ROOT), nullptr,
                                 nullptr, nullptr);
    if (state.list == nullptr) return;
    // The property goes on before the procedure is swapped, because ListProc without a state falls
    // back to DefWindowProcA and bypasses the list box.
    SetPropA(state.list, kListOwnerProperty, edit);
    state.listProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(state.list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ListProc)));
}

// The list for the edit's text as it stands: shown under the edit with
// nothing highlighted, or hidden when nothing matches.
void Refresh(HWND edit, SuggestState& state)
{
    const int length = GetWindowTextLengthA(edit);
    std::string text(size_t(std::max(length, 0)), '\0');
    // The count includes the terminator, which lands on the string's own closing null, so the text
    // needs no extra character.
    if (length > 0) GetWindowTextA(edit, text.data(), length + 1);
    // Folders only applies when SHACF_FILESYS_DIRS stands without SHACF_FILESYSTEM; with both
    // flags files are offered too.
    const bool foldersOnly = (state.flags & SHACF_FILESYS_DIRS) != 0 && (state.flags & SHACF_FILESYSTEM) == 0;
    const std::vector<std::string> entries = Suggestions(text, foldersOnly);
    if (entries.empty()) {
        Hide(state);
        return;
    }
    if (state.list == nullptr) MakeList(edit, state);
    if (state.list == nullptr) return;
    SendMessageA(state.list, LB_RESETCONTENT, 0, 0);
    for (const std::string& entry : entries)
        SendMessageA(state.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    // Enter goes to the dialog or to the list depending on whether an entry is highlighted, so
    // each rebuilt list must start with none.
    SendMessageA(state.list, LB_SETCURSEL, WPARAM(-1), 0);
    RECT below{};
    GetWindowRect(edit, &below);
    const int rowHeight = int(SendMessageA(state.list, LB_GETITEMHEIGHT, 0, 0));
    // With rows 16 pixels high and a border of 1, 3 entries give a height of 3 * 16 + 2 = 50, and
    // 20 entries stop at 8 rows, 130.
    const int rows = std::min<int>(int(entries.size()), kMaxRows);
    const int frame = 2 * GetSystemMetrics(SM_CYBORDER);
    SetWindowPos(state.list, HWND_TOPMOST, below.left, below.bottom, below.right - below.left, rows * rowHeight + frame,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// With 5 entries and none highlighted, Down goes to 0 and Up to 4; from 4, Down stays at 4. The
// list is shown only with at least one entry, which keeps the clamp's range valid.
void MoveHighlight(SuggestState& state, int step)
{
    const int count = int(SendMessageA(state.list, LB_GETCOUNT, 0, 0));
    const int current = int(SendMessageA(state.list, LB_GETCURSEL, 0, 0));
    const int next = current < 0 ? (step > 0 ? 0 : count - 1) : std::clamp(current + step, 0, count - 1);
    SendMessageA(state.list, LB_SETCURSEL, WPARAM(next), 0);
}

bool EnterForTheDialog(const SuggestState& state, const MSG* key)
{
    if (key == nullptr || key->message != WM_KEYDOWN || key->wParam != VK_RETURN) return false;
    return SendMessageA(state.list, LB_GETCURSEL, 0, 0) < 0;
}

// A key while the list is shown; true when the list used it.
bool ListKey(HWND edit, SuggestState& state, WPARAM key)
{
    const int highlighted = int(SendMessageA(state.list, LB_GETCURSEL, 0, 0));
    switch (key) {
    case VK_DOWN: MoveHighlight(state, 1); return true;
    case VK_UP: MoveHighlight(state, -1); return true;
    case VK_ESCAPE: Hide(state); return true;
    // With SHACF_USETAB the first Tab highlights the first entry and the next one takes it.
    // Without the flag the key is left to the edit.
    case VK_TAB:
        if ((state.flags & SHACF_USETAB) == 0) return false;
        if (highlighted >= 0)
            Take(edit, state, highlighted);
        else
            MoveHighlight(state, 1);
        return true;
    case VK_RETURN:
        if (highlighted < 0) return false;
        Take(edit, state, highlighted);
        return true;
    default: return false;
    }
}

// The list goes first, while it still finds its state: its own procedure
// must see its destruction to free what it holds.
void Detach(HWND edit, SuggestState* state)
{
    if (state->list != nullptr) DestroyWindow(state->list);
    // The property is removed before the state is deleted, so StateOf cannot hand out a freed
    // pointer to a later message.
    SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(state->editProc));
    RemovePropA(edit, kEditProperty);
    delete state;
}

LRESULT CALLBACK EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    SuggestState* state = StateOf(edit);
    if (state == nullptr) return DefWindowProcA(edit, message, wParam, lParam);
    // Copied out because WM_NCDESTROY frees the state and must still be passed on to the edit's
    // own procedure.
    const WNDPROC original = state->editProc;
    switch (message) {
    case WM_GETDLGCODE: {
        const LRESULT code = CallWindowProcA(original, edit, message, wParam, lParam);
        if (!IsShown(*state)) return code;
        // Enter with no entry highlighted is the dialog's: the list closes
        // and the default button is pressed, as when no list was shown.
        if (EnterForTheDialog(*state, reinterpret_cast<const MSG*>(lParam))) {
            Hide(*state);
            return code;
        }
        // Without these bits a dialog would use the arrows, Tab, Enter and Escape for its own
        // navigation, and they would not reach ListKey.
        return code | DLGC_WANTALLKEYS | DLGC_WANTTAB;
    }
    case WM_KEYDOWN:
        if (IsShown(*state) && ListKey(edit, *state, wParam)) return 0;
        // Delete changes the text without producing a WM_CHAR, so it needs its own refresh, made
        // after the edit has removed the text.
        if (wParam == VK_DELETE) {
            const LRESULT result = CallWindowProcA(original, edit, message, wParam, lParam);
            Refresh(edit, *state);
            return result;
        }
        break;
    case WM_CHAR: {
        // Tab, Escape and Enter were the list's keys while it was shown.
        if ((wParam == '\t' || wParam == 27 || wParam == '\r') && IsShown(*state)) return 0;
        // They change no text, so they open no list either (Enter's
        // character comes after the key that took an entry and closed it).
        if (wParam == '\t' || wParam == 27 || wParam == '\r') break;
        const LRESULT result = CallWindowProcA(original, edit, message, wParam, lParam);
        Refresh(edit, *state);
        return result;
    }
    case WM_KILLFOCUS: Hide(*state); break;
    case WM_NCDESTROY: {
        Detach(edit, state);
        return CallWindowProcA(original, edit, message, wParam, lParam);
    }
    default: break;
    }
    return CallWindowProcA(original, edit, message, wParam, lParam);
}

}  // namespace

HRESULT AttachAutoSuggest(HWND edit, DWORD flags)
{
    char className[16] = {};
    if (edit == nullptr || !IsWindow(edit) || GetClassNameA(edit, className, sizeof className) == 0 ||
        lstrcmpiA(className, "Edit") != 0)
        return E_INVALIDARG;
    // A second call only replaces the flags. Subclassing again would store EditProc as its own
    // original and make it call itself without end.
    if (SuggestState* state = StateOf(edit)) {
        state->flags = flags;
        return S_OK;
    }
    if ((flags & SHACF_AUTOSUGGEST_FORCE_OFF) != 0) return S_OK;
    auto* state = new SuggestState;
    state->flags = flags;
    // The state must be in place before EditProc is, since EditProc without one skips the edit's
    // own procedure.
    SetPropA(edit, kEditProperty, state);
    state->editProc =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EditProc)));
    return S_OK;
}

HWND GetAutoSuggestList(HWND edit)
{
    SuggestState* state = edit != nullptr ? StateOf(edit) : nullptr;
    return state != nullptr && IsShown(*state) ? state->list : nullptr;
}

}  // namespace marlevo::shell
