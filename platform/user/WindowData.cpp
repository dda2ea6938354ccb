// Window properties, class data after registration and the string atom table.
#include <algorithm>
#include <cstring>
#include <strings.h>

#include "platform/user/UserInternal.h"

#define ERROR_INVALID_ATOM 1905u

namespace marlevo::user {
namespace {

constexpr ATOM kFirstStringAtom = 0xC000;
// With at most 0x3FFF entries the last atom is 0xC000 + 0x3FFE = 0xFFFE, so adding an index to the
// base never overflows 16 bits.
constexpr size_t kMaxAtoms = 0x3FFF;
constexpr size_t kMaxAtomName = 255;

struct AtomTable {
    std::mutex lock;
    std::vector<std::string> names;  // index + kFirstStringAtom is the atom; empty when deleted
};

AtomTable& Atoms()
{
    static auto* table = new AtomTable;
    return *table;
}

// A null pointer counts as an integer atom here, so each caller that has to reject null does so
// before or together with this test.
bool IsIntegerAtom(LPCSTR name)
{
    return uintptr_t(name) <= 0xFFFF;
}

// Property key: the name, or "#<atom>" for an integer atom.
std::string PropertyKey(LPCSTR name)
{
    // MAKEINTATOM(42) becomes "#42". A property set with the string "#42" is therefore the same
    // one as that set with the atom 42.
    if (IsIntegerAtom(name))
        return "#" + std::to_string(uintptr_t(name));
    return name;
}

// The caller must hold the table lock. The result 0 can stand for "not found" because string atoms
// start at 0xC000.
ATOM FindAtom(AtomTable& table, const char* name)
{
    for (size_t i = 0; i < table.names.size(); ++i)
        if (!table.names[i].empty() && ::strcasecmp(table.names[i].c_str(), name) == 0)
            return ATOM(kFirstStringAtom + i);
    return 0;
}

ATOM AddAtom(LPCSTR name)
{
    if (!name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // An integer atom stands for itself and takes no table entry. The null test comes first, since
    // null would otherwise pass here as atom 0 without an error.
    if (IsIntegerAtom(name))
        return ATOM(uintptr_t(name));
    if (!*name || std::strlen(name) > kMaxAtomName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto& table = Atoms();
    // The lock covers both the search and the insertion, so threads adding the same name at once
    // get the same atom.
    std::lock_guard guard(table.lock);
    if (ATOM existing = FindAtom(table, name))
        return existing;
    // An empty entry is filled before the table grows. Empty names were rejected above, so an
    // empty entry cannot be a name in use.
    auto freeSlot = std::find(table.names.begin(), table.names.end(), std::string());
    if (freeSlot != table.names.end()) {
        *freeSlot = name;
        return ATOM(kFirstStringAtom + (freeSlot - table.names.begin()));
    }
    if (table.names.size() >= kMaxAtoms) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    table.names.emplace_back(name);
    // The size already includes the new name, hence the minus one: the first name makes the size 1
    // and gets 0xC000.
    return ATOM(kFirstStringAtom + table.names.size() - 1);
}

// Serves both reading and writing: with a null value pointer it only reads. It returns the value
// from before the change. As 0 may be a real value or a failure, a caller that needs to know must
// clear the last error before the call.
ULONG_PTR ExchangeClassLong(HWND handle, int index, const LONG_PTR* value)
{
    WindowPtr window = LookupWindow(handle);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    WindowClass& c = *window->windowClass;
    // The class record is shared by its windows, so a change made through one window applies to
    // the others too. That is why the class's lock is taken and not the window's.
    std::lock_guard guard(c.lock);
    if (index >= 0) {
        // The whole LONG_PTR must fit. With 16 extra bytes and 8-byte values, index 8 is the last
        // one accepted; index 9 would end at byte 17.
        if (size_t(index) + sizeof(LONG_PTR) > c.extraBytes.size()) {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        ULONG_PTR previous = 0;
        // Copied bytewise because the index need not be a multiple of the value's size.
        std::memcpy(&previous, c.extraBytes.data() + index, sizeof previous);
        if (value)
            std::memcpy(c.extraBytes.data() + index, value, sizeof *value);
        return previous;
    }
    ULONG_PTR previous = 0;
    switch (index) {
    case GCLP_HBRBACKGROUND:
        previous = ULONG_PTR(c.background);
        if (value)
            c.background = reinterpret_cast<HBRUSH>(*value);
        break;
    case GCLP_HCURSOR:
        previous = ULONG_PTR(c.cursor);
        if (value)
            c.cursor = reinterpret_cast<HCURSOR>(*value);
        break;
    case GCLP_HICON:
        previous = ULONG_PTR(c.icon);
        if (value)
            c.icon = reinterpret_cast<HICON>(*value);
        break;
    case GCLP_HICONSM:
        previous = ULONG_PTR(c.smallIcon);
        if (value)
            c.smallIcon = reinterpret_cast<HICON>(*value);
        break;
    case GCL_STYLE:
        previous = c.style;
        if (value)
            c.style = UINT(*value);
        break;
    case GCLP_WNDPROC:
        previous = ULONG_PTR(c.procedure);
        if (value)
            c.procedure = reinterpret_cast<WNDPROC>(*value);
        break;
    // These four are read-only here: a new value is ignored and the current one returned. The
    // class's extra bytes are allocated at registration, so their count has to stay as it was.
    case GCLP_HMODULE: previous = ULONG_PTR(c.instance); break;
    case GCL_CBWNDEXTRA: previous = ULONG_PTR(c.windowExtra); break;
    case GCL_CBCLSEXTRA: previous = ULONG_PTR(c.classExtra); break;
    case GCW_ATOM: previous = c.atom; break;
    default: SetLastError(ERROR_INVALID_INDEX); return 0;
    }
    return previous;
}

}  // namespace
}  // namespace marlevo::user

using namespace marlevo::user;

BOOL GetClassInfoExA(HINSTANCE instance, LPCSTR className, LPWNDCLASSEXA windowClass)
{
    WNDCLASSA plain{};
    if (!windowClass || !GetClassInfoA(instance, className, &plain))
        return FALSE;
    // A second lookup is needed because WNDCLASSA carries no small icon. Another thread may have
    // unregistered the class in between, so the result is tested again below.
    auto found = FindClass(className);
    windowClass->cbSize = sizeof(WNDCLASSEXA);
    windowClass->style = plain.style;
    windowClass->lpfnWndProc = plain.lpfnWndProc;
    windowClass->cbClsExtra = plain.cbClsExtra;
    windowClass->cbWndExtra = plain.cbWndExtra;
    windowClass->hInstance = plain.hInstance;
    windowClass->hIcon = plain.hIcon;
    windowClass->hCursor = plain.hCursor;
    windowClass->hbrBackground = plain.hbrBackground;
    windowClass->lpszMenuName = nullptr;
    windowClass->lpszClassName = className;
    windowClass->hIconSm = found ? found->smallIcon : nullptr;
    return TRUE;
}

ULONG_PTR GetClassLongPtrA(HWND window, int index)
{
    return ExchangeClassLong(window, index, nullptr);
}

ULONG_PTR SetClassLongPtrA(HWND window, int index, LONG_PTR value)
{
    return ExchangeClassLong(window, index, &value);
}

// Keeps the low 32 bits. That is enough for the style, the counts and the atom, but cuts handles
// and procedures where pointers have 64 bits.
DWORD GetClassLongA(HWND window, int index)
{
    return DWORD(ExchangeClassLong(window, index, nullptr));
}

BOOL SetPropA(HWND handle, LPCSTR name, HANDLE data)
{
    WindowPtr window = LookupWindow(handle);
    if (!window || !name) {
        SetLastError(window ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    const std::string key = PropertyKey(name);
    std::lock_guard guard(window->lock);
    // An existing entry is overwritten in place, so a window holds at most one entry per name and
    // the lookups can stop at the first match.
    for (auto& [existing, value] : window->properties) {
        if (::strcasecmp(existing.c_str(), key.c_str()) == 0) {
            value = data;
            return TRUE;
        }
    }
    window->properties.emplace_back(key, data);
    return TRUE;
}

// A null result means either that there is no such property or that null was stored under that
// name.
HANDLE GetPropA(HWND handle, LPCSTR name)
{
    WindowPtr window = LookupWindow(handle);
    if (!window || !name)
        return nullptr;
    const std::string key = PropertyKey(name);
    std::lock_guard guard(window->lock);
    for (const auto& [existing, value] : window->properties)
        if (::strcasecmp(existing.c_str(), key.c_str()) == 0)
            return value;
    return nullptr;
}

HANDLE RemovePropA(HWND handle, LPCSTR name)
{
    WindowPtr window = LookupWindow(handle);
    if (!window || !name)
        return nullptr;
    const std::string key = PropertyKey(name);
    std::lock_guard guard(window->lock);
    auto& properties = window->properties;
    for (auto it = properties.begin(); it != properties.end(); ++it) {
        if (::strcasecmp(it->first.c_str(), key.c_str()) == 0) {
            // The handle is read before the erase, which invalidates the iterator. Nothing is
            // closed here; the caller gets the handle back as it was stored.
            HANDLE value = it->second;
            properties.erase(it);
            return value;
        }
    }
    return nullptr;
}

UINT RegisterWindowMessageA(LPCSTR name)
{
    // AddAtom would return an integer atom unchanged, so MAKEINTATOM(5) would yield message number
    // 5. Rejecting it keeps the results at 0xC000 or above.
    if (!name || IsIntegerAtom(name)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return AddAtom(name);
}

ATOM GlobalAddAtomA(LPCSTR name)
{
    return AddAtom(name);
}

ATOM GlobalFindAtomA(LPCSTR name)
{
    if (!name)
        return 0;
    if (IsIntegerAtom(name))
        return ATOM(uintptr_t(name));
    auto& table = Atoms();
    std::lock_guard guard(table.lock);
    return FindAtom(table, name);
}

UINT GlobalGetAtomNameA(ATOM atom, LPSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    std::string name;
    // Numbers below 0xC000 have no table entry; their name is made from the number, so atom 5
    // gives "#5".
    if (atom < kFirstStringAtom) {
        name = "#" + std::to_string(atom);
    } else {
        auto& table = Atoms();
        std::lock_guard guard(table.lock);
        const size_t index = size_t(atom - kFirstStringAtom);
        if (index >= table.names.size() || table.names[index].empty()) {
            SetLastError(ERROR_INVALID_ATOM);
            return 0;
        }
        name = table.names[index];
    }
    // A long name is cut to leave room for the terminator: "Hello" with size 4 gives "Hel" and
    // returns 3. The size was checked to be at least 1, so the subtraction cannot go negative.
    const size_t length = std::min(name.size(), size_t(size - 1));
    std::memcpy(buffer, name.data(), length);
    buffer[length] = '\0';
    return UINT(length);
}
