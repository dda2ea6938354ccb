// The process's clipboard.
#include <algorithm>
#include <cstring>
#include <map>

#include "platform/base/CodePage.h"
#include "platform/base/GlobalMemory.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/Clipboard.h"
#include "platform/user/UserInternal.h"

namespace marlevo::user {
namespace {

// The lists own the handles in them, and every field is guarded by `lock`. Messages to windows and
// calls to the bridge are made with the lock released, because their handlers may call back into
// the clipboard and the mutex is not recursive.
struct ClipboardState {
    std::mutex lock;
    DWORD openThread = 0;  // 0: closed
    HWND openWindow = nullptr;
    HWND owner = nullptr;
    std::vector<std::pair<UINT, HANDLE>> entries;  // in the order set; NULL data: rendered on demand
    std::vector<std::pair<UINT, HANDLE>> converted;  // text made from the other text format
    std::vector<std::pair<UINT, HANDLE>> outside;    // text read from the bridged clipboard, kept until closed
    ClipboardBridge* bridge = nullptr;
    DWORD sequence = 1;
    bool rendering = false;  // the owner is answering WM_RENDERFORMAT
};

ClipboardState& Clipboard()
{
    static auto* state = new ClipboardState;
    return *state;
}

void Release(UINT format, HANDLE data)
{
    if (!data)
        return;
    if (format == CF_BITMAP)
        DeleteObject(data);
    else
        GlobalFree(data);
}

// Expects the lock held.
bool OpenedHere(ClipboardState& state)
{
    if (state.openThread == GetCurrentThreadId())
        return true;
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return false;
}

// A null result can mean no entry or one still awaiting delayed rendering; `present` tells the two
// apart.
HANDLE Find(const std::vector<std::pair<UINT, HANDLE>>& list, UINT format, bool* present)
{
    for (const auto& [entryFormat, data] : list)
        if (entryFormat == format) {
            if (present)
                *present = true;
            return data;
        }
    if (present)
        *present = false;
    return nullptr;
}

HGLOBAL CopyBytes(const void* bytes, size_t size)
{
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!memory)
        return nullptr;
    std::memcpy(GlobalLock(memory), bytes, size);
    GlobalUnlock(memory);
    return memory;
}

// The text of a CF_TEXT or CF_UNICODETEXT block as UTF-8, up to its terminator.
std::string Utf8Of(UINT format, HANDLE data)
{
    const SIZE_T size = GlobalSize(data);
    const void* bytes = GlobalLock(data);
    if (!bytes)
        return std::string();
    std::string text;
    if (format == CF_TEXT) {
        const char* narrow = static_cast<const char*>(bytes);
        // The block size bounds the scan, so text without a terminator ends at the end of its
        // block.
        text.assign(narrow, strnlen(narrow, size));
    } else {
        const WCHAR* wide = static_cast<const WCHAR*>(bytes);
        int length = 0;
        while (size_t(length) < size / sizeof(WCHAR) && wide[length])
            ++length;
        // The first call measures, the second fills. `length` leaves out the terminator, so none
        // is counted in the string.
        const int count = WideCharToMultiByte(CP_UTF8, 0, wide, length, nullptr, 0, nullptr, nullptr);
        text.assign(size_t(std::max(count, 0)), '\0');
        WideCharToMultiByte(CP_UTF8, 0, wide, length, text.data(), count, nullptr, nullptr);
    }
    GlobalUnlock(data);
    return text;
}

// CF_TEXT from CF_UNICODETEXT or the other way round.
HANDLE ConvertText(HANDLE source, UINT wanted)
{
    // CF_TEXT is treated as UTF-8 here. The result is a new block, and `source` is neither changed
    // nor freed.
    if (wanted != CF_UNICODETEXT) {
        const std::string narrow = Utf8Of(CF_UNICODETEXT, source);
        return CopyBytes(narrow.c_str(), narrow.size() + 1);
    }
    const SIZE_T size = GlobalSize(source);
    const char* text = static_cast<const char*>(GlobalLock(source));
    if (!text)
        return nullptr;
    const int length = int(strnlen(text, size));
    const int units = MultiByteToWideChar(CP_UTF8, 0, text, length, nullptr, 0);
    // The extra zeroed unit is the terminator: a two-byte UTF-8 letter such as é converts to one
    // unit and gives a block of two.
    std::vector<WCHAR> wide(size_t(units) + 1, 0);
    MultiByteToWideChar(CP_UTF8, 0, text, length, wide.data(), units);
    GlobalUnlock(source);
    return CopyBytes(wide.data(), wide.size() * sizeof(WCHAR));
}

// Moves the handles out rather than freeing them, so the caller can release them after dropping
// the lock.
void ClearEntries(ClipboardState& state, std::vector<std::pair<UINT, HANDLE>>& released)
{
    released.insert(released.end(), state.entries.begin(), state.entries.end());
    released.insert(released.end(), state.converted.begin(), state.converted.end());
    released.insert(released.end(), state.outside.begin(), state.outside.end());
    state.entries.clear();
    state.converted.clear();
    state.outside.clear();
}

bool IsText(UINT format)
{
    return format == CF_TEXT || format == CF_UNICODETEXT;
}

ClipboardBridge* Bridge()
{
    auto& state = Clipboard();
    std::lock_guard guard(state.lock);
    return state.bridge;
}

// Text from the bridged clipboard in the format asked for; kept by the clipboard until it is closed.
HANDLE FetchOutside(UINT format)
{
    ClipboardBridge* bridge = Bridge();
    std::string text;
    if (!bridge || !bridge->FetchText(text))
        return nullptr;
    HANDLE narrow = CopyBytes(text.c_str(), text.size() + 1);
    if (!narrow)
        return nullptr;
    HANDLE made = format == CF_TEXT ? narrow : ConvertText(narrow, CF_UNICODETEXT);
    // For CF_UNICODETEXT the narrow block was only a step on the way and is freed even when the
    // conversion failed; for CF_TEXT it is the result itself.
    if (made != narrow)
        GlobalFree(narrow);
    if (!made)
        return nullptr;
    auto& state = Clipboard();
    std::lock_guard guard(state.lock);
    if (!OpenedHere(state)) {  // closed meanwhile by a misbehaving caller: nothing to keep it for
        GlobalFree(made);
        return nullptr;
    }
    state.outside.emplace_back(format, made);
    return made;
}


}  // namespace
}  // namespace marlevo::user

using namespace marlevo::user;

BOOL OpenClipboard(HWND owner)
{
    auto& state = Clipboard();
    std::lock_guard guard(state.lock);
    // The thread that has it open may open it again, which only replaces the window. Opens are not
    // counted, so one CloseClipboard ends them all.
    if (state.openThread && state.openThread != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    state.openThread = GetCurrentThreadId();
    state.openWindow = owner;
    return TRUE;
}

BOOL CloseClipboard()
{
    std::vector<std::pair<UINT, HANDLE>> released;
    {
        auto& state = Clipboard();
        std::lock_guard guard(state.lock);
        if (!OpenedHere(state))
            return FALSE;
        state.openThread = 0;
        state.openWindow = nullptr;
        // Text fetched from the bridge goes with the close, so a later open asks again. Entries
        // and converted text stay.
        released.swap(state.outside);
    }
    for (const auto& [format, data] : released)
        Release(format, data);
    return TRUE;
}

BOOL EmptyClipboard()
{
    std::vector<std::pair<UINT, HANDLE>> released;
    HWND previousOwner;
    {
        auto& state = Clipboard();
        std::lock_guard guard(state.lock);
        if (!OpenedHere(state))
            return FALSE;
        previousOwner = state.owner;
        ClearEntries(state, released);
        // Ownership passes to the window named in OpenClipboard only now; opening alone leaves the
        // owner as it was.
        state.owner = state.openWindow;
        ++state.sequence;
    }
    // By now the entries are out of the lists, so a handler looking at the clipboard finds it
    // empty, while the old handles stay alive until it returns.
    if (previousOwner && IsWindow(previousOwner))
        SendMessageA(previousOwner, WM_DESTROYCLIPBOARD, 0, 0);
    for (const auto& [format, data] : released)
        Release(format, data);
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data)
{
    if (!format) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::vector<std::pair<UINT, HANDLE>> released;
    {
        auto& state = Clipboard();
        std::lock_guard guard(state.lock);
        // While rendering on demand the owner sets data into the clipboard the asker holds open.
        if (!state.rendering && !OpenedHere(state))
            return nullptr;
        auto it = std::find_if(state.entries.begin(), state.entries.end(),
                               [&](const auto& entry) { return entry.first == format; });
        if (it != state.entries.end()) {
            // Setting the same handle again must not free it, as it stays in the entry. A replaced
            // format keeps its place in the enumeration order.
            if (it->second != data)
                released.push_back(*it);
            it->second = data;
        } else {
            state.entries.emplace_back(format, data);
        }
        // A text set anew makes the text converted from the old one stale.
        if (format == CF_TEXT || format == CF_UNICODETEXT) {
            released.insert(released.end(), state.converted.begin(), state.converted.end());
            state.converted.clear();
        }
        ++state.sequence;
    }
    for (const auto& [oldFormat, oldData] : released)
        Release(oldFormat, oldData);
    if (IsText(format))
        if (ClipboardBridge* bridge = Bridge())
            bridge->TextChanged();
    return data;
}

HANDLE GetClipboardData(UINT format)
{
    HWND owner;
    bool askOutside = false;
    {
        auto& state = Clipboard();
        std::lock_guard guard(state.lock);
        if (!OpenedHere(state))
            return nullptr;
        bool present = false;
        // Data at hand is returned as it is. A listed format with null data goes on to delayed
        // rendering, and an unlisted one is tried as converted text, then from the bridge.
        HANDLE data = Find(state.entries, format, &present);
        if (data)
            return data;
        owner = state.owner;
        if (!present) {
            if (HANDLE made = Find(state.converted, format, nullptr))
                return made;
            const UINT other = format == CF_TEXT ? CF_UNICODETEXT : format == CF_UNICODETEXT ? CF_TEXT : 0;
            bool otherPresent = false;
            HANDLE source = other ? Find(state.entries, other, &otherPresent) : nullptr;
            // The bridge is considered only when neither text format is listed; a non-text format
            // that is not listed ends here.
            if (!source && (!IsText(format) || otherPresent))
                return nullptr;
            if (source) {
                // Kept in `converted`, so asking again returns the same handle and the clipboard
                // frees it later.
                HANDLE made = ConvertText(source, format);
                if (made)
                    state.converted.emplace_back(format, made);
                return made;
            }
            askOutside = true;  // no text here at all: the bridged clipboard may have some
        }
    }
    if (askOutside)
        return FetchOutside(format);
    // Delayed rendering: the owner sets the data now.
    auto& state = Clipboard();
    {
        std::lock_guard guard(state.lock);
        // The owner may live on another thread than the one holding the clipboard open; the flag
        // lets its SetClipboardData through without that check.
        state.rendering = true;
    }
    if (owner && IsWindow(owner))
        SendMessageA(owner, WM_RENDERFORMAT, format, 0);
    std::lock_guard guard(state.lock);
    state.rendering = false;
    // SendMessageA returns after the handler has run, so the data is looked up now. It is null
    // when the owner is gone or set nothing.
    return Find(state.entries, format, nullptr);
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    ClipboardBridge* bridge;
    {
        auto& state = Clipboard();
        std::lock_guard guard(state.lock);
        bool present = false;
        // A format awaiting delayed rendering counts as available, and either text format stands
        // for both.
        Find(state.entries, format, &present);
        if (!present && IsText(format))
            Find(state.entries, format == CF_TEXT ? CF_UNICODETEXT : CF_TEXT, &present);
        if (present || !IsText(format))
            return present ? TRUE : FALSE;
        bridge = state.bridge;
    }
    // Asked without the lock: the bridge may wait for its answer.
    return bridge && bridge->OutsideTextAvailable() ? TRUE : FALSE;
}

int CountClipboardFormats()
{
    auto& state = Clipboard();
    std::lock_guard guard(state.lock);
    return int(state.entries.size());
}

UINT EnumClipboardFormats(UINT format)
{
    auto& state = Clipboard();
    std::lock_guard guard(state.lock);
    if (!OpenedHere(state))
        return 0;
    // Clears the last error so a caller can tell the end of the list from a failure, as both
    // answer 0. With CF_TEXT then CF_UNICODETEXT set, 0 gives CF_TEXT, CF_TEXT gives
    // CF_UNICODETEXT, and that gives 0.
    SetLastError(ERROR_SUCCESS);
    if (format == 0)
        return state.entries.empty() ? 0 : state.entries.front().first;
    for (size_t i = 0; i + 1 < state.entries.size(); ++i)
        if (state.entries[i].first == format)
            return state.entries[i + 1].first;
    return 0;
}

UINT RegisterClipboardFormatA(LPCSTR name)
{
    // Shares the numbers of registered window messages, so one name gives the same value in both,
    // and GetClipboardFormatNameA reads it back as a global atom.
    return RegisterWindowMessageA(name);
}

int GetClipboardFormatNameA(UINT format, LPSTR buffer, int size)
{
    if (format < 0xC000 || format > 0xFFFF)
        return 0;  // predefined formats have no name
    return int(GlobalGetAtomNameA(ATOM(format), buffer, size));
}

HWND GetClipboardOwner()
{
    auto& state = Clipboard();
    std::lock_guard guard(state.lock);
    return state.owner && IsWindow(state.owner) ? state.owner : nullptr;
}

HWND GetOpenClipboardWindow()
{
    auto& state = Clipboard();
    std::lock_guard guard(state.lock);
    return state.openThread ? state.openWindow : nullptr;
}

DWORD GetClipboardSequenceNumber()
{
    auto& state = Clipboard();
    std::lock_guard guard(state.lock);
    return state.sequence;
}

namespace marlevo::user {

void SetClipboardBridge(ClipboardBridge* bridge)
{
    auto& state = Clipboard();
    std::lock_guard guard(state.lock);
    // Does not wait for calls already under way on the old bridge, so that one must outlive them.
    state.bridge = bridge;
}

bool ClipboardTextSnapshot(std::string& utf8)
{
    auto& state = Clipboard();
    std::lock_guard guard(state.lock);
    // Needs no open clipboard and asks no owner to render: an entry with null data is passed over.
    // CF_UNICODETEXT is preferred when both are there.
    for (UINT format : {UINT(CF_UNICODETEXT), UINT(CF_TEXT)})
        if (HANDLE data = Find(state.entries, format, nullptr)) {
            utf8 = Utf8Of(format, data);
            return true;
        }
    return false;
}

void ClipboardTakenOutside()
{
    std::vector<std::pair<UINT, HANDLE>> released;
    {
        auto& state = Clipboard();
        std::lock_guard guard(state.lock);
        // While any thread has the clipboard open its contents stay, as handles given out by
        // GetClipboardData may still be in use.
        if (state.openThread)
            return;
        ClearEntries(state, released);
        // The former owner gets no WM_DESTROYCLIPBOARD here, unlike in EmptyClipboard.
        state.owner = nullptr;
        ++state.sequence;
    }
    for (const auto& [format, data] : released)
        Release(format, data);
}

}  // namespace marlevo::user
