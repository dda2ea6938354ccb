// Window creation and destruction, window data and the default procedure.
#include <algorithm>
#include <cstring>

#include "platform/user/UserInternal.h"

#define ERROR_TLW_WITH_WSCHILD 1406u
#define ERROR_CANNOT_FIND_WND_CLASS 1407u
#define ERROR_INVALID_INDEX 1413u

namespace marlevo::user {
namespace {

WindowPtr RequireWindow(HWND handle)
{
    WindowPtr window = LookupWindow(handle);
    if (!window)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return window;
}

void Unlink(const WindowPtr& window)
{
    HWND parent;
    {
        std::lock_guard guard(window->lock);
        parent = window->parent;
        window->parent = nullptr;
    }
    if (WindowPtr parentRecord = LookupWindow(parent)) {
        std::lock_guard guard(parentRecord->lock);
        auto& siblings = parentRecord->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), window->handle), siblings.end());
    }
}

// Invalidates the handle and drops what belongs to the window.
void Retire(const WindowPtr& window)
{
    Unlink(window);
    RemoveWindow(window->handle);
    if (auto queue = QueueOfThread(window->threadId)) {
        queue->KillTimersOf(window->handle);
        for (const MSG& message : queue->RemoveMessagesFor(window->handle))
            DisposeMessage(message);
    }
}

// WM_DESTROY to the window, the whole subtree, then WM_NCDESTROY bottom-up.
void DestroyTree(const WindowPtr& window)
{
    window->destroying = true;
    CallProcedure(window, WM_DESTROY, 0, 0);
    std::vector<HWND> children;
    {
        std::lock_guard guard(window->lock);
        children = window->children;
    }
    for (HWND child : children) {
        WindowPtr record = LookupWindow(child);
        if (record && !record->destroying && record->threadId == window->threadId)
            DestroyTree(record);
    }
    CallProcedure(window, WM_NCDESTROY, 0, 0);
    Retire(window);
}

bool ValidLongIndex(const WindowRecord& window, int index, size_t width)
{
    if (index >= 0 && size_t(index) + width <= window.extraBytes.size())
        return true;
    switch (index) {
    case GWL_STYLE:
    case GWL_EXSTYLE:
    case GWLP_WNDPROC:
    case GWLP_HINSTANCE:
    case GWLP_HWNDPARENT:
    case GWLP_ID:
    case GWLP_USERDATA: return true;
    default: return false;
    }
}

// Expects window.lock held.
LONG_PTR ReadLong(WindowRecord& window, int index, size_t width)
{
    if (index >= 0) {
        LONG_PTR value = 0;
        std::memcpy(&value, window.extraBytes.data() + index, width);
        return value;
    }
    switch (index) {
    case GWL_STYLE: return LONG_PTR(window.style);
    case GWL_EXSTYLE: return LONG_PTR(window.exStyle);
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(window.procedure);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(window.instance);
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(window.parent);
    case GWLP_ID: return window.id;
    default: return window.userData;
    }
}

// Expects window.lock held. The parent link is read-only through this call.
void WriteLong(WindowRecord& window, int index, size_t width, LONG_PTR value)
{
    if (index >= 0) {
        std::memcpy(window.extraBytes.data() + index, &value, width);
        return;
    }
    switch (index) {
    case GWL_STYLE: window.style = DWORD(value); break;
    case GWL_EXSTYLE: window.exStyle = DWORD(value); break;
    case GWLP_WNDPROC: window.procedure = reinterpret_cast<WNDPROC>(value); break;
    case GWLP_ID: window.id = value; break;
    case GWLP_USERDATA: window.userData = value; break;
    default: break;
    }
}

LONG_PTR ExchangeLong(HWND handle, int index, size_t width, const LONG_PTR* newValue)
{
    WindowPtr window = RequireWindow(handle);
    if (!window)
        return 0;
    std::lock_guard guard(window->lock);
    if (!ValidLongIndex(*window, index, width)) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    const LONG_PTR previous = ReadLong(*window, index, width);
    if (newValue)
        WriteLong(*window, index, width, *newValue);
    SetLastError(ERROR_SUCCESS);
    return previous;
}

int CopyText(const std::string& text, LPSTR buffer, int bufferLength)
{
    if (!buffer || bufferLength <= 0)
        return 0;
    const size_t length = std::min(text.size(), size_t(bufferLength - 1));
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return int(length);
}

}  // namespace
}  // namespace marlevo::user

using namespace marlevo::user;

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID parameter)
{
    auto windowClass = FindClass(className);
    if (!windowClass) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    const bool messageOnly = parent == HWND_MESSAGE;
    if (messageOnly)
        parent = nullptr;
    WindowPtr parentRecord = parent ? LookupWindow(parent) : nullptr;
    if (parent && !parentRecord) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if ((style & WS_CHILD) && !parent) {
        SetLastError(ERROR_TLW_WITH_WSCHILD);
        return nullptr;
    }
    auto window = std::make_shared<WindowRecord>();
    window->threadId = GetCurrentThreadId();
    window->windowClass = windowClass;
    window->messageOnly = messageOnly;
    window->instance = instance;
    window->createRect = RECT{x, y, x + width, y + height};
    window->procedure = windowClass->procedure;
    window->parent = parent;
    window->style = style;
    window->exStyle = exStyle;
    window->id = (style & WS_CHILD) ? reinterpret_cast<LONG_PTR>(menu) : 0;
    window->extraBytes.assign(size_t(windowClass->windowExtra), 0);
    CurrentQueue();  // the owner thread needs a queue before anyone posts
    HWND handle = InsertWindow(window);
    if (parentRecord) {
        std::lock_guard guard(parentRecord->lock);
        parentRecord->children.push_back(handle);
    }

    CREATESTRUCTA create{parameter, instance, menu, parent, height, width, y, x, LONG(style), windowName,
                         className, exStyle};
    if (!CallProcedure(window, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
        window->destroying = true;
        CallProcedure(window, WM_NCDESTROY, 0, 0);
        Retire(window);
        return nullptr;
    }
    if (CallProcedure(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    return handle;
}

BOOL DestroyWindow(HWND handle)
{
    WindowPtr window = RequireWindow(handle);
    if (!window)
        return FALSE;
    if (window->threadId != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (!window->destroying)
        DestroyTree(window);
    return TRUE;
}

BOOL IsWindow(HWND handle)
{
    return LookupWindow(handle) ? TRUE : FALSE;
}

HWND GetParent(HWND handle)
{
    WindowPtr window = RequireWindow(handle);
    if (!window)
        return nullptr;
    std::lock_guard guard(window->lock);
    return window->parent;
}

BOOL IsChild(HWND parent, HWND handle)
{
    // Bounded by the number of live windows, since each step moves one level up.
    for (HWND current = GetParent(handle); current; current = GetParent(current))
        if (current == parent)
            return TRUE;
    return FALSE;
}

DWORD GetWindowThreadProcessId(HWND handle, LPDWORD processId)
{
    WindowPtr window = RequireWindow(handle);
    if (!window)
        return 0;
    if (processId)
        *processId = GetCurrentProcessId();
    return window->threadId;
}

LONG_PTR GetWindowLongPtrA(HWND handle, int index)
{
    return ExchangeLong(handle, index, sizeof(LONG_PTR), nullptr);
}

LONG_PTR SetWindowLongPtrA(HWND handle, int index, LONG_PTR value)
{
    return ExchangeLong(handle, index, sizeof(LONG_PTR), &value);
}

LONG GetWindowLongA(HWND handle, int index)
{
    return LONG(ExchangeLong(handle, index, sizeof(LONG), nullptr));
}

LONG SetWindowLongA(HWND handle, int index, LONG value)
{
    const LONG_PTR wide = value;
    return LONG(ExchangeLong(handle, index, sizeof(LONG), &wide));
}

int GetClassNameA(HWND handle, LPSTR buffer, int bufferLength)
{
    WindowPtr window = RequireWindow(handle);
    return window ? CopyText(window->windowClass->name, buffer, bufferLength) : 0;
}

int GetWindowTextA(HWND handle, LPSTR buffer, int bufferLength)
{
    if (!buffer || bufferLength <= 0)
        return 0;
    return int(SendMessageA(handle, WM_GETTEXT, WPARAM(bufferLength), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND handle)
{
    return int(SendMessageA(handle, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetWindowTextA(HWND handle, LPCSTR text)
{
    if (!IsWindow(handle)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return SendMessageA(handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

LRESULT CallWindowProcA(WNDPROC procedure, HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    return procedure ? procedure(handle, message, wParam, lParam) : 0;
}

LRESULT DefWindowProcA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowPtr window = LookupWindow(handle);
    if (!window)
        return 0;
    switch (message) {
    case WM_NCCREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        if (create && create->lpszName) {
            std::lock_guard guard(window->lock);
            window->text = create->lpszName;
        }
        return TRUE;
    }
    case WM_SETTEXT: {
        std::lock_guard guard(window->lock);
        window->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        return TRUE;
    }
    case WM_GETTEXT: {
        std::lock_guard guard(window->lock);
        return CopyText(window->text, reinterpret_cast<LPSTR>(lParam), int(wParam));
    }
    case WM_GETTEXTLENGTH: {
        std::lock_guard guard(window->lock);
        return LRESULT(window->text.size());
    }
    case WM_CLOSE: DestroyWindow(handle); return 0;
    default: return 0;
    }
}
