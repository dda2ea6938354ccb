// The standard accessible objects of windows: answers read from the window
// each time they are asked, so they follow its text, state and place.
#include <string>
#include <vector>

#include "platform/a11y/Accessible.h"
#include "platform/base/CodePage.h"
#include "platform/com/RefCounted.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/Input.h"
#include "platform/user/Window.h"
#include "platform/user/WindowPos.h"

namespace {

// Bounds both the child list and the climb in DirectChildAbove, so a window tree that changes
// during the walk cannot keep either loop running for ever. Children past the 4096th are neither
// counted nor reachable by index.
constexpr int kMaxChildren = 4096;  // child windows listed for one object

// Converts in two calls: the first, without a buffer, returns the number of UTF-16 units, and the
// second fills a string of exactly that size. The length is passed explicitly, so no terminator is
// counted. Text that yields no units becomes an empty BSTR. The caller owns the result.
BSTR BstrFromUtf8(const std::string& text)
{
    const int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::u16string wide(size_t(units > 0 ? units : 0), u'\0');
    if (units > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), units);
    return SysAllocStringLen(wide.data(), UINT(wide.size()));
}

// The buffer is one byte longer than the reported length because GetWindowTextA also writes a
// terminator: "Open" has length 4, gets 5 bytes and copies 4. The last resize goes by the count
// really copied, which drops the terminator and copes with text that shrank between the calls or
// could not be read.
std::string WindowText(HWND window)
{
    const int length = GetWindowTextLengthA(window);
    std::string text(size_t(length > 0 ? length : 0) + 1, '\0');
    const int copied = GetWindowTextA(window, text.data(), int(text.size()));
    text.resize(size_t(copied > 0 ? copied : 0));
    return text;
}

// Lists direct children from the top of the z-order down. Child ids are 1-based positions in this
// list, so an id holds only until a window is added, removed or restacked.
std::vector<HWND> ChildWindows(HWND window)
{
    std::vector<HWND> children;
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr && int(children.size()) < kMaxChildren;
         child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

// Child windows are objects of their own, so the methods that describe or act on an element accept
// only CHILDID_SELF in a VT_I4 and turn other variants away with E_INVALIDARG.
bool IsSelf(const VARIANT& child)
{
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// Initialises the variant instead of clearing it: an out parameter may hold garbage on entry, and
// VariantClear could then release a pointer that was never there.
void SetI4(VARIANT* value, LONG number)
{
    VariantInit(value);
    value->vt = VT_I4;
    value->lVal = number;
}

// A child window's object as a VARIANT (VT_DISPATCH).
HRESULT ChildObject(HWND window, VARIANT* child)
{
    IDispatch* object = nullptr;
    const HRESULT made =
        AccessibleObjectFromWindow(window, DWORD(OBJID_WINDOW), IID_IDispatch, reinterpret_cast<void**>(&object));
    if (FAILED(made))
        return made;
    // The reference just obtained passes to the variant, and whoever receives it releases it. On
    // the failure path above the variant is untouched, which is why both callers set it to empty
    // first.
    child->vt = VT_DISPATCH;
    child->pdispVal = object;
    return S_OK;
}

// Holds a window handle it does not own and the part it speaks for: the whole window with its
// frame, or the client area. The part decides the role and the rectangle, and through the
// rectangle the hit test.
class StandardAccessible final : public RefCounted<DispatchWithoutTypeInfo<IAccessible>> {
public:
    StandardAccessible(HWND window, LONG objectId) : m_window(window), m_client(objectId == OBJID_CLIENT) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (object == nullptr)
            return E_POINTER;
        *object = nullptr;
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccessible)
            return Give(static_cast<IAccessible*>(this), object);
        return E_NOINTERFACE;
    }

    STDMETHODIMP get_accParent(IDispatch** parent) override
    {
        if (parent == nullptr)
            return E_INVALIDARG;
        *parent = nullptr;
        // GetParent returns the owner for a popup, so WS_CHILD is tested first. A top-level window
        // therefore has no parent here and answers S_FALSE with null.
        const HWND above = (GetWindowLongA(m_window, GWL_STYLE) & WS_CHILD) ? GetParent(m_window) : nullptr;
        if (above == nullptr)
            return S_FALSE;
        return AccessibleObjectFromWindow(above, DWORD(OBJID_CLIENT), IID_IDispatch, reinterpret_cast<void**>(parent));
    }
    STDMETHODIMP get_accChildCount(long* count) override
    {
        if (count == nullptr)
            return E_INVALIDARG;
        *count = long(ChildWindows(m_window).size());
        return S_OK;
    }
    STDMETHODIMP get_accChild(VARIANT child, IDispatch** object) override
    {
        if (object == nullptr || child.vt != VT_I4)
            return E_INVALIDARG;
        *object = nullptr;
        const std::vector<HWND> children = ChildWindows(m_window);
        // Ids count from 1: with three children, 1 gives children[0] and 3 gives children[2],
        // while 0 and 4 are refused. The list is read afresh, so an id based on an earlier count
        // may by now mean another window.
        if (child.lVal < 1 || size_t(child.lVal) > children.size())
            return E_INVALIDARG;
        return AccessibleObjectFromWindow(children[size_t(child.lVal - 1)], DWORD(OBJID_WINDOW), IID_IDispatch,
                                          reinterpret_cast<void**>(object));
    }
    STDMETHODIMP get_accName(VARIANT child, BSTR* name) override
    {
        if (name == nullptr || !IsSelf(child))
            return E_INVALIDARG;
        *name = BstrFromUtf8(WindowText(m_window));
        return S_OK;
    }
    STDMETHODIMP get_accValue(VARIANT child, BSTR* value) override { return NoText(child, value); }
    STDMETHODIMP get_accDescription(VARIANT child, BSTR* text) override { return NoText(child, text); }
    STDMETHODIMP get_accRole(VARIANT child, VARIANT* role) override
    {
        if (role == nullptr || !IsSelf(child))
            return E_INVALIDARG;
        SetI4(role, m_client ? ROLE_SYSTEM_CLIENT : ROLE_SYSTEM_WINDOW);
        return S_OK;
    }
    STDMETHODIMP get_accState(VARIANT child, VARIANT* state) override
    {
        if (state == nullptr || !IsSelf(child))
            return E_INVALIDARG;
        SetI4(state, LONG(State()));
        return S_OK;
    }
    STDMETHODIMP get_accHelp(VARIANT child, BSTR* help) override { return NoText(child, help); }
    STDMETHODIMP get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override
    {
        if (file == nullptr || topic == nullptr || !IsSelf(child))
            return E_INVALIDARG;
        *file = nullptr;
        *topic = -1;
        return S_FALSE;
    }
    STDMETHODIMP get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override { return NoText(child, shortcut); }
    STDMETHODIMP get_accFocus(VARIANT* child) override;
    STDMETHODIMP get_accSelection(VARIANT* children) override
    {
        if (children == nullptr)
            return E_INVALIDARG;
        VariantInit(children);
        return S_FALSE;
    }
    STDMETHODIMP get_accDefaultAction(VARIANT child, BSTR* action) override { return NoText(child, action); }
    STDMETHODIMP accSelect(long flags, VARIANT child) override
    {
        if (!IsSelf(child))
            return E_INVALIDARG;
        // The flags are compared as a whole, so SELFLAG_TAKEFOCUS combined with another flag is
        // refused too.
        if (flags != SELFLAG_TAKEFOCUS)
            return DISP_E_MEMBERNOTFOUND;  // a window has nothing to select
        // SetFocus returns the window that had the focus before, so null means either failure or
        // that no window had it. The GetFocus check tells the two apart.
        return SetFocus(m_window) != nullptr || GetFocus() == m_window ? S_OK : S_FALSE;
    }
    STDMETHODIMP accLocation(long* left, long* top, long* width, long* height, VARIANT child) override
    {
        if (left == nullptr || top == nullptr || width == nullptr || height == nullptr || !IsSelf(child))
            return E_INVALIDARG;
        const RECT r = ScreenRect();
        *left = r.left;
        *top = r.top;
        *width = r.right - r.left;
        *height = r.bottom - r.top;
        return S_OK;
    }
    STDMETHODIMP accNavigate(long, VARIANT start, VARIANT* end) override
    {
        if (end == nullptr || !IsSelf(start))
            return E_INVALIDARG;
        VariantInit(end);
        return S_FALSE;  // no spatial or logical neighbours are offered
    }
    STDMETHODIMP accHitTest(long x, long y, VARIANT* child) override;
    STDMETHODIMP accDoDefaultAction(VARIANT child) override
    {
        // A wrong child is the caller's mistake, whereas the window itself merely lacks the
        // member. The two setters below draw the same line.
        return IsSelf(child) ? DISP_E_MEMBERNOTFOUND : E_INVALIDARG;
    }
    STDMETHODIMP put_accName(VARIANT child, BSTR) override
    {
        return IsSelf(child) ? DISP_E_MEMBERNOTFOUND : E_INVALIDARG;
    }
    STDMETHODIMP put_accValue(VARIANT child, BSTR) override
    {
        return IsSelf(child) ? DISP_E_MEMBERNOTFOUND : E_INVALIDARG;
    }

private:
    // Common answer for text a plain window does not have: null with S_FALSE tells the client that
    // there is none, as distinct from a bad call.
    static HRESULT NoText(const VARIANT& child, BSTR* text)
    {
        if (text == nullptr || !IsSelf(child))
            return E_INVALIDARG;
        *text = nullptr;
        return S_FALSE;
    }
    DWORD State() const
    {
        DWORD state = 0;
        if (!IsWindowVisible(m_window))
            state |= STATE_SYSTEM_INVISIBLE;
        if (!IsWindowEnabled(m_window))
            state |= STATE_SYSTEM_UNAVAILABLE;
        else
            state |= STATE_SYSTEM_FOCUSABLE;
        if (GetFocus() == m_window)
            state |= STATE_SYSTEM_FOCUSED;
        return state;
    }
    RECT ScreenRect() const
    {
        RECT r{};
        // GetWindowRect already answers in screen coordinates, but GetClientRect starts at 0,0 and
        // must be moved: a client area of 300 by 200 with its corner at 108,131 becomes 108,131 to
        // 408,331.
        if (!m_client) {
            GetWindowRect(m_window, &r);
            return r;
        }
        GetClientRect(m_window, &r);
        POINT corner{0, 0};
        ClientToScreen(m_window, &corner);
        OffsetRect(&r, corner.x, corner.y);
        return r;
    }
    // The direct child of this window that contains `window`, if any.
    HWND DirectChildAbove(HWND window) const
    {
        // Climbs parent by parent until the next step would be m_window. For a button in a group
        // box in this window, the first round moves to the group box and the second returns it. A
        // window without WS_CHILD ends the climb, so an owned popup does not pass for a child.
        for (int depth = 0; window != nullptr && depth < kMaxChildren; ++depth) {
            const HWND parent = (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) ? GetParent(window) : nullptr;
            if (parent == m_window)
                return window;
            window = parent;
        }
        return nullptr;
    }

    HWND m_window;
    bool m_client;
};

STDMETHODIMP StandardAccessible::get_accFocus(VARIANT* child)
{
    if (child == nullptr)
        return E_INVALIDARG;
    VariantInit(child);
    const HWND focus = GetFocus();
    if (focus == m_window) {
        SetI4(child, CHILDID_SELF);
        return S_OK;
    }
    // Focus deeper down is reported as the direct child that leads to it, and the client asks that
    // object in turn. Focus elsewhere, or none at all, leaves the variant empty with S_FALSE.
    const HWND below = DirectChildAbove(focus);
    return below == nullptr ? S_FALSE : ChildObject(below, child);
}

STDMETHODIMP StandardAccessible::accHitTest(long x, long y, VARIANT* child)
{
    if (child == nullptr)
        return E_INVALIDARG;
    VariantInit(child);
    const POINT point{LONG(x), LONG(y)};
    const RECT r = ScreenRect();
    if (!PtInRect(&r, point))
        return S_FALSE;
    const HWND below = DirectChildAbove(WindowFromPoint(point));
    // The point is known to lie in the rectangle, so when the window found there is this one, or
    // is not below it, the answer is the object itself.
    if (below == nullptr) {
        SetI4(child, CHILDID_SELF);
        return S_OK;
    }
    return ChildObject(below, child);
}

}  // namespace

HRESULT CreateStdAccessibleObject(HWND window, LONG objectId, REFIID iid, void** object)
{
    if (object == nullptr)
        return E_INVALIDARG;
    *object = nullptr;
    if (!IsWindow(window) || (objectId != OBJID_CLIENT && objectId != OBJID_WINDOW))
        return E_INVALIDARG;
    auto* made = new StandardAccessible(window, objectId);
    const HRESULT answer = made->QueryInterface(iid, object);
    // Drops the creator's own reference. After a successful QueryInterface the caller's is the one
    // that remains; after a refused interface none does.
    made->Release();
    return answer;
}
