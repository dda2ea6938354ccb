// CWnd: handle maps, creation through the thread's creation hook,
// subclassing, AfxWndProc and the end of a window's life.
#include "platform/afxwin/CWnd.h"

#include <optional>
#include <vector>

#include "platform/afxwin/CMenu.h"
#include "platform/afxwin/CWinThread.h"
#include "platform/afxwin/CWeakWnd.h"
#include "platform/afxwin/HandleMaps.h"
#include "platform/afxwin/WindowEnd.h"

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

using marlevo::afxwin::CurrentHandleMaps;
using marlevo::afxwin::HandleMaps;

// ---- Thread state and maps ------------------------------------------------------------

namespace marlevo::afxwin {
namespace {

thread_local bool t_holderGone = false;

struct ThreadHolder {
    _AFX_THREAD_STATE state;
    HandleMaps* maps = new HandleMaps;
    ~ThreadHolder()
    {
        t_holderGone = true;  // late destructors of this thread find no maps
        HandleMaps* gone = maps;
        maps = nullptr;
        delete gone;
    }
};

thread_local ThreadHolder t_holder;
// Hooks set by AfxHookWindowCreate, newest last.
thread_local std::vector<HHOOK> t_creationHooks;
thread_local HWND t_capturedWindow = nullptr;
// Objects whose destructor is destroying their window: their PostNcDestroy
// must not run (the delete under way ends them).
thread_local std::vector<const CWnd*> t_endingInDestructor;

}  // namespace

HandleMaps::~HandleMaps()
{
    FreeTemporaries();
}

void HandleMaps::FreeTemporaries()
{
    // Temporaries wrap handles they do not own: they let go before they die.
    for (auto& entry : temporaryWindows)
        entry.second->m_hWnd = nullptr;
    temporaryWindows.clear();
    for (auto& entry : temporaryMenus)
        entry.second->m_hMenu = nullptr;
    temporaryMenus.clear();
    for (auto& entry : temporaryDcs)
        entry.second->Detach();
    temporaryDcs.clear();
}

HandleMaps* CurrentHandleMaps()
{
    if (t_holderGone)
        return nullptr;
    return t_holder.maps;
}

namespace {

// Runs the destructor, then frees the storage (found before: a CWnd base
// need not start its object).
void DestroyAndFree(CWnd* object)
{
    void* storage = dynamic_cast<void*>(object);
    object->~CWnd();
    ::operator delete(storage);
}

}  // namespace

bool EnterDispatch(HWND window)
{
    HandleMaps* maps = window ? CurrentHandleMaps() : nullptr;
    if (!maps)
        return false;
    Dispatching& entry = maps->dispatching[window];
    if (entry.depth++ == 0) {
        entry.object = CWnd::FromHandlePermanent(window);
        // up to the first window that is not a child: the objects a member
        // window may live in
        HWND child = window;
        for (int n = 0; n < Dispatching::kAncestors && (::GetWindowLongA(child, GWL_STYLE) & WS_CHILD) != 0; ++n) {
            child = ::GetParent(child);
            if (!child)
                break;
            entry.ancestors[n] = child;
        }
    }
    return true;
}

namespace {

// A window of this thread inside its own messages whose ancestors, when
// they began, held the given window: an object of that window may hold
// the running one as a member.
Dispatching* DescendantInDispatch(HandleMaps& maps, HWND window)
{
    if (!window)
        return nullptr;
    for (auto& [running, entry] : maps.dispatching) {
        if (entry.depth <= 0 || running == window)
            continue;
        for (HWND ancestor : entry.ancestors)
            if (ancestor == window)
                return &entry;
    }
    return nullptr;
}

}  // namespace

void LeaveDispatch(HWND window)
{
    HandleMaps* maps = CurrentHandleMaps();
    if (!maps)
        return;
    auto it = maps->dispatching.find(window);
    if (it == maps->dispatching.end() || --it->second.depth > 0)
        return;
    CWnd* pendingPostNcDestroy = it->second.pendingPostNcDestroy;
    CWnd* pendingDelete = it->second.pendingDelete;
    const auto heldPostNcDestroy = std::move(it->second.heldPostNcDestroy);
    const auto heldDelete = std::move(it->second.heldDelete);
    maps->dispatching.erase(it);
    if (pendingPostNcDestroy)
        pendingPostNcDestroy->PostNcDestroy();
    if (pendingDelete)
        DestroyAndFree(pendingDelete);
    // the ancestors' ends, now or when another of their members' messages returns
    for (const auto& [object, ancestor] : heldPostNcDestroy)
        RunPostNcDestroy(object, ancestor);
    for (const auto& [object, ancestor] : heldDelete) {
        HandleMaps* now = CurrentHandleMaps();
        if (Dispatching* holder = now ? DescendantInDispatch(*now, ancestor) : nullptr)
            holder->heldDelete.emplace_back(object, ancestor);
        else
            DestroyAndFree(object);
    }
}

DispatchScope::DispatchScope(HWND window) : m_window(EnterDispatch(window) ? window : nullptr) {}

DispatchScope::~DispatchScope()
{
    if (m_window)
        LeaveDispatch(m_window);
}

bool DeferDelete(CWnd* object)
{
    HandleMaps* maps = CurrentHandleMaps();
    if (!maps)
        return false;
    for (auto& [window, entry] : maps->dispatching) {
        if (entry.object != object || entry.depth <= 0)
            continue;
        entry.pendingDelete = object;
        if (entry.pendingPostNcDestroy == object)
            entry.pendingPostNcDestroy = nullptr;
        return true;
    }
    // an object whose member window is inside its own messages
    const HWND window = object->GetSafeHwnd();
    if (Dispatching* holder = DescendantInDispatch(*maps, window)) {
        holder->heldDelete.emplace_back(object, window);
        return true;
    }
    return false;
}

void RunPostNcDestroy(CWnd* object, HWND window)
{
    for (const CWnd* ending : t_endingInDestructor)
        if (ending == object)
            return;
    if (HandleMaps* maps = window ? CurrentHandleMaps() : nullptr) {
        auto it = maps->dispatching.find(window);
        if (it != maps->dispatching.end() && it->second.depth > 0) {
            // an object its owner deleted already goes by that delete
            if (it->second.pendingDelete != object)
                it->second.pendingPostNcDestroy = object;
            return;
        }
        // a member window of the object is inside its own messages
        if (Dispatching* holder = DescendantInDispatch(*maps, window)) {
            holder->heldPostNcDestroy.emplace_back(object, window);
            return;
        }
    }
    object->PostNcDestroy();
}

void ForgetPendingPostNcDestroy(const CWnd* object)
{
    HandleMaps* maps = CurrentHandleMaps();
    if (!maps)
        return;
    for (auto& entry : maps->dispatching) {
        if (entry.second.pendingPostNcDestroy == object)
            entry.second.pendingPostNcDestroy = nullptr;
        for (auto* held : {&entry.second.heldPostNcDestroy, &entry.second.heldDelete})
            std::erase_if(*held, [object](const std::pair<CWnd*, HWND>& item) { return item.first == object; });
        if (entry.second.object == object) {
            entry.second.object = nullptr;  // the scopes that still run end without it
            entry.second.pendingDelete = nullptr;
        }
    }
}

}  // namespace marlevo::afxwin

_AFX_THREAD_STATE* AfxGetThreadState()
{
    static _AFX_THREAD_STATE orphan;  // for late destructors on a thread that is ending
    if (marlevo::afxwin::t_holderGone)
        return &orphan;
    return &marlevo::afxwin::t_holder.state;
}

MSG* AfxGetCurrentMessage()
{
    return &AfxGetThreadState()->m_lastSentMsg;
}

CDC* CDC::FromHandle(HDC dc)
{
    HandleMaps* maps = CurrentHandleMaps();
    if (!dc || !maps)
        return nullptr;
    auto& slot = maps->temporaryDcs[dc];
    if (!slot) {
        slot = std::make_unique<CDC>();
        slot->m_hDC = slot->m_hAttribDC = dc;
    }
    return slot.get();
}

// ---- Construction and maps -------------------------------------------------------------

CWnd::CWnd() = default;

CWnd::CWnd(HWND window) : m_hWnd(window) {}

void CWnd::operator delete(CWnd* object, std::destroying_delete_t)
{
    if (marlevo::afxwin::DeferDelete(object))
        return;
    marlevo::afxwin::DestroyAndFree(object);
}

void AfxDestroyWindowInDestructor(CWnd* object)
{
    const HWND window = object != nullptr ? object->GetSafeHwnd() : nullptr;
    if (!window || CWnd::FromHandlePermanent(window) != object)
        return;
    marlevo::afxwin::t_endingInDestructor.push_back(object);
    object->DestroyWindow();
    marlevo::afxwin::t_endingInDestructor.pop_back();
}

CWnd::~CWnd()
{
    CWeakWnd::ForgetObject(this);
    marlevo::afxwin::ForgetPendingPostNcDestroy(this);
    if (m_pStdObject != nullptr)
        m_pStdObject->Release();
    m_pStdObject = nullptr;
    if (!m_hWnd || FromHandlePermanent(m_hWnd) != this)
        return;
    const HWND window = m_hWnd;
    if (CWinThread* thread = AfxGetThread()) {
        if (thread->m_pMainWnd == this) {
            thread->m_pMainWnd = nullptr;
            ::PostQuitMessage(0);
        }
        if (thread->m_pActiveWnd == this)
            thread->m_pActiveWnd = nullptr;
    }
    // The derived parts are gone: the window's last messages go to its
    // original procedure, never to this half-destroyed object.
    if (reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(window, GWLP_WNDPROC)) == &AfxWndProc)
        ::SetWindowLongPtrA(window, GWLP_WNDPROC,
                            reinterpret_cast<LONG_PTR>(m_pfnSuper ? m_pfnSuper : &::DefWindowProcA));
    Detach();
    if (::IsWindow(window))
        ::DestroyWindow(window);
}

CWnd* CWnd::FromHandlePermanent(HWND window)
{
    return marlevo::afxwin::FindPermanent(&HandleMaps::windows, window);
}

CWnd* CWnd::FromHandle(HWND window)
{
    if (CWnd* permanent = FromHandlePermanent(window))
        return permanent;
    HandleMaps* maps = CurrentHandleMaps();
    if (!window || !maps || !::IsWindow(window))
        return nullptr;
    auto& slot = maps->temporaryWindows[window];
    if (!slot)
        slot = std::make_unique<CWnd>(window);
    return slot.get();
}

void CWnd::DeleteTempMap()
{
    if (HandleMaps* maps = CurrentHandleMaps())
        maps->FreeTemporaries();
}

BOOL CWnd::Attach(HWND window)
{
    if (m_hWnd || !::IsWindow(window) || !marlevo::afxwin::AddPermanent(&HandleMaps::windows, window, this))
        return FALSE;
    m_hWnd = window;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND window = m_hWnd;
    marlevo::afxwin::RemovePermanent(&HandleMaps::windows, window, this);
    m_hWnd = nullptr;
    return window;
}

WNDPROC* CWnd::GetSuperWndProcAddr()
{
    return &m_pfnSuper;
}

WNDPROC AfxGetAfxWndProc()
{
    return &AfxWndProc;
}

namespace {

// Puts AfxWndProc in place and remembers what was there.
void SubclassWithAfxWndProc(CWnd* object, HWND window)
{
    auto previous = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    WNDPROC* super = object->GetSuperWndProcAddr();
    if (previous != &AfxWndProc)
        *super = previous;
    else if (!*super)
        *super = &::DefWindowProcA;  // never call ourselves as the original
}

}  // namespace

BOOL CWnd::SubclassWindow(HWND window)
{
    if (!::IsWindow(window) || !Attach(window))
        return FALSE;
    PreSubclassWindow();
    SubclassWithAfxWndProc(this, window);
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    if (!parent || !parent->m_hWnd)
        return FALSE;
    HWND control = ::GetDlgItem(parent->m_hWnd, int(id));
    return control ? SubclassWindow(control) : FALSE;
}

HWND CWnd::UnsubclassWindow()
{
    if (!m_hWnd)
        return nullptr;
    WNDPROC* super = GetSuperWndProcAddr();
    if (*super)
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(*super));
    *super = nullptr;
    return Detach();
}

// ---- Creation ------------------------------------------------------------------------

namespace {

LRESULT CALLBACK CreationHook(int code, WPARAM wParam, LPARAM lParam)
{
    _AFX_THREAD_STATE* state = AfxGetThreadState();
    if (code == HCBT_CREATEWND && state->m_pWndInit) {
        CWnd* object = state->m_pWndInit;
        HWND window = reinterpret_cast<HWND>(wParam);
        if (object->Attach(window)) {
            marlevo::afxwin::t_capturedWindow = window;
            SubclassWithAfxWndProc(object, window);
            object->PreSubclassWindow();  // m_pWndInit still names the object here
        }
        state->m_pWndInit = nullptr;  // windows made while this one is created are not captured
    }
    // The chain goes on after the oldest creation hook (the newer ones of
    // nested creations have nothing left to capture), so that the thread's
    // other hooks see the creation too.
    const auto& hooks = marlevo::afxwin::t_creationHooks;
    return ::CallNextHookEx(hooks.empty() ? nullptr : hooks.front(), code, wParam, lParam);
}

}  // namespace

void AfxHookWindowCreate(CWnd* window)
{
    HHOOK hook = ::SetWindowsHookExA(WH_CBT, &CreationHook, nullptr, ::GetCurrentThreadId());
    marlevo::afxwin::t_creationHooks.push_back(hook);
    AfxGetThreadState()->m_pWndInit = window;
    marlevo::afxwin::t_capturedWindow = nullptr;
}

BOOL AfxUnhookWindowCreate()
{
    auto& hooks = marlevo::afxwin::t_creationHooks;
    if (!hooks.empty()) {
        ::UnhookWindowsHookEx(hooks.back());
        hooks.pop_back();
    }
    _AFX_THREAD_STATE* state = AfxGetThreadState();
    if (state->m_pWndInit) {
        state->m_pWndInit = nullptr;
        return FALSE;
    }
    return TRUE;
}

BOOL CWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  CCreateContext* context)
{
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, context);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                    UINT id, LPVOID param)
{
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), param);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU idOrMenu, LPVOID param)
{
    CREATESTRUCT cs{param,     AfxGetInstanceHandle(), idOrMenu,   parent,    height,
                    width,     y,                      x,          LONG(style), windowName,
                    className, exStyle};
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    AfxHookWindowCreate(this);
    HWND window = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, DWORD(cs.style), cs.x, cs.y, cs.cx,
                                    cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    const HWND captured = marlevo::afxwin::t_capturedWindow;
    marlevo::afxwin::t_capturedWindow = nullptr;
    if (!AfxUnhookWindowCreate()) {
        // The window never came to be: the object is told as if it had been destroyed.
        PostNcDestroy();
        return FALSE;
    }
    if (!window) {
        // A refused creation went through WM_NCDESTROY, which detached the
        // object (and may have deleted it); a handle still mapped is dropped.
        if (CWnd* stale = FromHandlePermanent(captured))
            stale->Detach();
        return FALSE;
    }
    return TRUE;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    return TRUE;
}

void CWnd::PreSubclassWindow() {}

void CWnd::PostNcDestroy() {}

BOOL CWnd::DestroyWindow()
{
    HWND window = m_hWnd;
    if (!window)
        return FALSE;
    const bool attached = FromHandlePermanent(window) == this;
    const BOOL destroyed = ::DestroyWindow(window);
    if (!attached && destroyed)
        m_hWnd = nullptr;  // a plain wrapper: nothing else will clear it (an attached object may be gone now)
    return destroyed;
}

// ---- The window procedure -------------------------------------------------------------

namespace {

// The object's own clean-up when its WM_NCDESTROY handler did not run CWnd's.
void FinishNcDestroy(HWND window)
{
    CWnd* object = CWnd::FromHandlePermanent(window);
    if (!object)
        return;
    WNDPROC* super = object->GetSuperWndProcAddr();
    if (*super && reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(window, GWLP_WNDPROC)) == &AfxWndProc)
        ::SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(*super));
    object->Detach();
    marlevo::afxwin::RunPostNcDestroy(object, window);
}

}  // namespace

LRESULT AfxCallWndProc(CWnd* object, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    _AFX_THREAD_STATE* state = AfxGetThreadState();
    const MSG saved = state->m_lastSentMsg;
    state->m_lastSentMsg = MSG{window, message, wParam, lParam, 0, {0, 0}};
    // The window's last message is not counted: its own PostNcDestroy waits
    // only for the handlers that were running when the window went.
    std::optional<marlevo::afxwin::DispatchScope> running;
    if (message != WM_NCDESTROY)
        running.emplace(window);
    const LRESULT result = object->WindowProc(message, wParam, lParam);
    if (message == WM_NCDESTROY)
        FinishNcDestroy(window);
    state->m_lastSentMsg = saved;
    return result;
}

LRESULT CALLBACK AfxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_QUERYAFXWNDPROC)
        return 1;
    CWnd* object = CWnd::FromHandlePermanent(window);
    if (!object || object->m_hWnd != window)
        return ::DefWindowProcA(window, message, wParam, lParam);
    return AfxCallWndProc(object, window, message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const CWeakWnd self(this);
    LRESULT result = 0;
    // A handler that declined the message may have deleted the object first
    // (an auto-deleting window it closed): then nothing is left to default.
    if (!OnWndMsg(message, wParam, lParam, &result) && self.IsObjectAlive())
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC super = *GetSuperWndProcAddr();
    if (super)
        return ::CallWindowProcA(super, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    const MSG& current = AfxGetThreadState()->m_lastSentMsg;
    return DefWindowProc(current.message, current.wParam, current.lParam);
}

const MSG* CWnd::GetCurrentMessage()
{
    return &AfxGetThreadState()->m_lastSentMsg;
}

void CWnd::OnNcDestroy()
{
    if (CWinThread* thread = AfxGetThread()) {
        if (thread->m_pMainWnd == this) {
            ::PostQuitMessage(0);
            thread->m_pMainWnd = nullptr;
        }
        if (thread->m_pActiveWnd == this)
            thread->m_pActiveWnd = nullptr;
    }
    // A window that goes while its modal loop runs (its owner closed, or it
    // was destroyed from outside) ends the loop as a Cancel would: nothing
    // would ever answer it. The loop is woken through the thread's queue,
    // the window's own being gone.
    if (m_nFlags & WF_CONTINUEMODAL) {
        m_nModalResult = IDCANCEL;
        m_nFlags &= ~WF_CONTINUEMODAL;
        ::PostThreadMessageA(::GetCurrentThreadId(), WM_NULL, 0, 0);
    }
    const HWND window = m_hWnd;
    const auto current = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(window, GWLP_WNDPROC));
    Default();
    WNDPROC* super = GetSuperWndProcAddr();
    if (*super && reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(window, GWLP_WNDPROC)) == current)
        ::SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(*super));
    if (m_pStdObject != nullptr)
        m_pStdObject->Release();  // it answers for this window only
    m_pStdObject = nullptr;
    Detach();
    // Last: the object may delete itself (once its own running handlers return).
    marlevo::afxwin::RunPostNcDestroy(this, window);
}

void AfxRegisterFrameWnd(CWnd* frame)
{
    if (HandleMaps* maps = CurrentHandleMaps())
        maps->frames.push_back(frame);
}

void AfxUnregisterFrameWnd(CWnd* frame)
{
    if (HandleMaps* maps = CurrentHandleMaps())
        std::erase(maps->frames, frame);
}
