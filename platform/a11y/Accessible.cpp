// Cookies for WM_GETOBJECT and the way from a window to its object.
#include "platform/a11y/Accessible.h"

#include <map>
#include <mutex>

#include "platform/user/Messages.h"
#include "platform/user/Window.h"

// Passes COM objects through a window message's integer result. LresultFromObject stores a
// reference in a locked, process-wide table and returns its key; ObjectFromLresult takes the entry
// out and trades it for the requested interface. AccessibleObjectFromWindow sends the message,
// then redeems the answer or falls back to a standard object.
const IID IID_IAccessible = {0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

namespace {

constexpr size_t kMaxCookies = 4096;  // cookies given out and not redeemed

struct CookieJar {
    std::mutex lock;
    std::map<LRESULT, IUnknown*> objects;  // each holds a reference
    LRESULT next = 1;
};

CookieJar& Cookies()
{
    // Never deleted, so it stays usable while other statics are destroyed at exit.
    static auto* jar = new CookieJar;
    return *jar;
}

// The table's reference passes to the caller, who must release it.
IUnknown* Redeem(LRESULT cookie)
{
    CookieJar& jar = Cookies();
    std::lock_guard guard(jar.lock);
    auto found = jar.objects.find(cookie);
    if (found == jar.objects.end())
        return nullptr;
    IUnknown* object = found->second;
    jar.objects.erase(found);
    return object;
}

}  // namespace

LRESULT LresultFromObject(REFIID, WPARAM, LPUNKNOWN object)
{
    if (object == nullptr)
        return E_INVALIDARG;
    CookieJar& jar = Cookies();
    std::lock_guard guard(jar.lock);
    if (jar.objects.size() >= kMaxCookies)
        return E_OUTOFMEMORY;  // nobody redeems them: refuse rather than grow without end
    const LRESULT cookie = jar.next;
    // Keys stay positive in 32 bits, since 0 and negative answers mean no object: 0x7FFFFFFF is
    // followed by 1.
    jar.next = jar.next >= 0x7FFFFFFF ? 1 : jar.next + 1;
    object->AddRef();
    jar.objects[cookie] = object;
    return cookie;
}

HRESULT ObjectFromLresult(LRESULT result, REFIID iid, WPARAM, void** object)
{
    if (object == nullptr)
        return E_INVALIDARG;
    *object = nullptr;
    IUnknown* held = result > 0 ? Redeem(result) : nullptr;
    if (held == nullptr)
        return E_INVALIDARG;
    const HRESULT answer = held->QueryInterface(iid, object);
    // Drops the table's reference even when the interface was refused, so a failed query also uses
    // up the cookie.
    held->Release();
    return answer;
}

HRESULT AccessibleObjectFromWindow(HWND window, DWORD objectId, REFIID iid, void** object)
{
    if (object == nullptr)
        return E_INVALIDARG;
    *object = nullptr;
    if (!IsWindow(window))
        return E_INVALIDARG;
    const LRESULT answer = SendMessageA(window, WM_GETOBJECT, 0, LPARAM(LONG(objectId)));
    if (answer > 0)
        return ObjectFromLresult(answer, iid, 0, object);
    // Negative answers arrive here just as 0 does.
    const LONG id = LONG(objectId);
    if (id == OBJID_CLIENT || id == OBJID_WINDOW)
        return CreateStdAccessibleObject(window, id, iid, object);
    return E_FAIL;
}
