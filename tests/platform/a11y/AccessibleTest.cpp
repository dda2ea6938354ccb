/*
 * Checks the accessibility objects that windows hand out and the COM reference counts beneath
 * them. Most tests create a window, get its object through ObjectOf or CreateStdAccessibleObject,
 * and query it with Self() as the child id. Objects and strings received this way belong to the
 * caller, so a test releases the objects itself and lets Take free the strings. The rest covers
 * automation on a CCmdTarget, cookies that carry an object through an LRESULT, and the list of
 * recorded events, which is emptied by reading it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <afx.h>

#include "platform/testkit/AppSpy.h"
#include "platform/testkit/MessageSpy.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::user::WinEventRecord;

namespace {

// The child id that means the object itself and not one of its parts. It holds a plain integer, so
// it needs no VariantClear.
VARIANT Self()
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = CHILDID_SELF;
    return v;
}

// Takes the text and frees the caller-owned BSTR.
std::u16string Take(BSTR text)
{
    // Copies by the stored length, so the text need not end at the first null character. A null
    // BSTR becomes "(null)", which keeps a missing name apart from an empty one.
    std::u16string taken = text ? std::u16string(text, SysStringLen(text)) : u"(null)";
    SysFreeString(text);
    return taken;
}

// The caller owns the returned reference and must release it. A failure is recorded without
// stopping the test and null comes back, so check the pointer before using it.
IAccessible* ObjectOf(HWND window, LONG id = OBJID_CLIENT)
{
    IAccessible* object = nullptr;
    EXPECT_EQ(AccessibleObjectFromWindow(window, DWORD(id), IID_IAccessible, reinterpret_cast<void**>(&object)), S_OK);
    return object;
}

std::u16string NameOf(IAccessible* object)
{
    BSTR name = nullptr;
    EXPECT_EQ(object->get_accName(Self(), &name), S_OK);
    return Take(name);
}

// A window that describes itself: its own name and role.
class DescribedWnd : public CWnd {
public:
    // Switched on in the constructor, before any window exists, so the object is ready for the
    // first request.
    DescribedWnd() { EnableActiveAccessibility(); }
    HRESULT get_accName(VARIANT child, BSTR* name) override
    {
        if (child.vt != VT_I4 || name == nullptr) return E_INVALIDARG;
        *name = SysAllocString(u"Outputs tree");
        return S_OK;
    }
    HRESULT get_accRole(VARIANT, VARIANT* role) override
    {
        // The caller may pass a VARIANT it has not initialised, so it is set up before the type
        // and value are written.
        VariantInit(role);
        role->vt = VT_I4;
        role->lVal = ROLE_SYSTEM_OUTLINE;
        return S_OK;
    }
};

class Accessibility : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the desktop is there before the
    // spy and outlasts it.
    HeadlessDesktop desktop;
    MessageSpy spy;
};

TEST_F(Accessibility, AnEnabledWindowAnswersWithItsOwnObjectAPlainOneWithTheStandardObject)
{
    DescribedWnd described;
    ASSERT_TRUE(described.CreateEx(0, marlevo::testkit::SpyWnd::ClassName(), "tree", WS_POPUP | WS_VISIBLE, 0, 0, 100,
                                   80, nullptr, nullptr));
    CWnd plain;
    ASSERT_TRUE(plain.CreateEx(0, marlevo::testkit::SpyWnd::ClassName(), "Log pane", WS_POPUP | WS_VISIBLE, 120, 0,
                               100, 80, nullptr, nullptr));

    IAccessible* own = ObjectOf(described.m_hWnd);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(NameOf(own), u"Outputs tree");
    VARIANT role;
    EXPECT_EQ(own->get_accRole(Self(), &role), S_OK);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_OUTLINE);
    long left = 0, top = 0, width = 0, height = 0;
    EXPECT_EQ(own->accLocation(&left, &top, &width, &height, Self()), S_OK) << "not overridden: the standard answer";
    EXPECT_EQ(width, 100);
    // GetInterface adds no reference, so the single Release below pays only for the one from
    // ObjectOf.
    EXPECT_EQ(own, described.GetInterface(&IID_IAccessible)) << "the window's own part";
    own->Release();

    IAccessible* standard = ObjectOf(plain.m_hWnd);
    ASSERT_NE(standard, nullptr);
    EXPECT_EQ(NameOf(standard), u"Log pane");
    EXPECT_EQ(standard->get_accRole(Self(), &role), S_OK);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_CLIENT);
    standard->Release();

    // The same window is asked for its OBJID_WINDOW part, which gets the standard object although
    // the client area has its own.
    IAccessible* frame = ObjectOf(described.m_hWnd, OBJID_WINDOW);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->get_accRole(Self(), &role), S_OK);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_WINDOW) << "only the client area is the window's own";
    frame->Release();
    EXPECT_EQ(described.m_dwRef, 1) << "every reference given out came back";
}

TEST_F(Accessibility, TheStandardObjectAnswersFromTheWindow)
{
    // The border makes the client area differ from the window rectangle, so the location checks
    // below can tell the two objects apart.
    HWND top = spy.Create("Inputs", WS_POPUP | WS_VISIBLE | WS_BORDER, 10, 20, 200, 100);
    HWND child = spy.Create("PIDs", WS_CHILD | WS_VISIBLE, 5, 5, 50, 40, top);
    HWND hidden = spy.Create("hidden", WS_CHILD, 60, 5, 50, 40, top);
    SetActiveWindow(top);
    SetFocus(child);
    EnableWindow(hidden, FALSE);

    IAccessible* client = ObjectOf(top);
    IAccessible* window = ObjectOf(top, OBJID_WINDOW);
    IAccessible* inner = ObjectOf(child);
    IAccessible* off = ObjectOf(hidden);
    ASSERT_TRUE(client && window && inner && off);

    // The whole state value is compared, so an extra flag fails too: the hidden, disabled child
    // must not be reported as focusable.
    struct StateCase {
        const char* why;
        IAccessible* object;
        LONG state;
    } states[] = {
        {"a visible enabled window", client, LONG(STATE_SYSTEM_FOCUSABLE)},
        {"the focused child", inner, LONG(STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED)},
        {"hidden and disabled", off, LONG(STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_UNAVAILABLE)},
    };
    for (const StateCase& c : states) {
        VARIANT state;
        EXPECT_EQ(c.object->get_accState(Self(), &state), S_OK) << c.why;
        EXPECT_EQ(state.lVal, c.state) << c.why;
    }

    RECT windowRect, clientRect;
    GetWindowRect(top, &windowRect);
    GetClientRect(top, &clientRect);
    // GetClientRect starts at 0, 0, so its right and bottom are the width and height. The position
    // on the screen has to come from ClientToScreen.
    POINT corner{0, 0};
    ClientToScreen(top, &corner);
    long x, y, w, h;
    EXPECT_EQ(window->accLocation(&x, &y, &w, &h, Self()), S_OK);
    EXPECT_EQ((std::vector<long>{x, y, w, h}), (std::vector<long>{10, 20, 200, 100})) << "the window rectangle";
    EXPECT_EQ(client->accLocation(&x, &y, &w, &h, Self()), S_OK);
    EXPECT_EQ((std::vector<long>{x, y, w, h}),
              (std::vector<long>{corner.x, corner.y, clientRect.right, clientRect.bottom}))
        << "the client area on the screen";

    long count = 0;
    EXPECT_EQ(client->get_accChildCount(&count), S_OK);
    // The hidden child counts as well.
    EXPECT_EQ(count, 2);
    VARIANT first = Self();
    // Children are numbered from 1, since 0 is CHILDID_SELF.
    first.lVal = 1;
    IDispatch* childObject = nullptr;
    ASSERT_EQ(client->get_accChild(first, &childObject), S_OK);
    IAccessible* childAccessible = nullptr;
    // get_accChild gives an IDispatch and the query adds a second reference, so both pointers are
    // released below.
    ASSERT_EQ(childObject->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&childAccessible)), S_OK);
    const std::u16string firstName = NameOf(childAccessible);
    // Either name will do: the test does not fix the order of the children.
    EXPECT_TRUE(firstName == u"PIDs" || firstName == u"hidden");
    childAccessible->Release();
    childObject->Release();

    IDispatch* parent = nullptr;
    ASSERT_EQ(inner->get_accParent(&parent), S_OK);
    IAccessible* parentAccessible = nullptr;
    ASSERT_EQ(parent->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&parentAccessible)), S_OK);
    EXPECT_EQ(NameOf(parentAccessible), u"Inputs");
    parentAccessible->Release();
    parent->Release();
    EXPECT_EQ(client->get_accParent(&parent), S_FALSE) << "a top-level window has no parent object here";

    // The type of the answer tells what was hit: an object for a child window, an integer for the
    // window itself, nothing outside. The children end at 110 across and 45 down in client
    // coordinates, so 150, 60 misses both. The window spans 10 to 210 and 20 to 120 on the screen,
    // so 300, 200 lies outside.
    struct HitCase {
        const char* why;
        POINT screen;
        VARTYPE type;
    } hits[] = {
        {"on the child", {corner.x + 10, corner.y + 10}, VT_DISPATCH},
        {"on the window itself", {corner.x + 150, corner.y + 60}, VT_I4},
        {"outside", {300, 200}, VT_EMPTY},
    };
    for (const HitCase& c : hits) {
        VARIANT hit;
        client->accHitTest(c.screen.x, c.screen.y, &hit);
        EXPECT_EQ(hit.vt, c.type) << c.why;
        // Releases the child object when the answer is a VT_DISPATCH.
        VariantClear(&hit);
    }
    VARIANT focus;
    EXPECT_EQ(client->get_accFocus(&focus), S_OK);
    EXPECT_EQ(focus.vt, VT_DISPATCH) << "the focus is on a child window";
    VariantClear(&focus);

    // Starts as a non-null pointer that is no real string, so the check below shows that the
    // method cleared it.
    BSTR text = reinterpret_cast<BSTR>(1);
    EXPECT_EQ(client->get_accValue(Self(), &text), S_FALSE);
    EXPECT_EQ(text, nullptr);
    VARIANT bad = Self();
    bad.lVal = 7;
    EXPECT_EQ(client->get_accName(bad, &text), E_INVALIDARG) << "children are objects of their own";
    EXPECT_EQ(client->get_accName(Self(), nullptr), E_INVALIDARG);

    for (IAccessible* object : {client, window, inner, off}) object->Release();
    DestroyWindow(top);
}

TEST_F(Accessibility, ObjectsAreDispatchesWithoutTypeInformation)
{
    DescribedWnd described;
    ASSERT_TRUE(described.CreateEx(0, marlevo::testkit::SpyWnd::ClassName(), "tree", WS_POPUP, 0, 0, 10, 10, nullptr,
                                   nullptr));
    HWND plain = spy.Create("plain", WS_POPUP, 0, 0, 10, 10);
    // One object is the window's own and the other the standard one; both must answer the dispatch
    // calls alike.
    IAccessible* objects[] = {ObjectOf(described.m_hWnd), ObjectOf(plain)};
    for (IAccessible* object : objects) {
        ASSERT_NE(object, nullptr);
        IDispatch* dispatch = nullptr;
        ASSERT_EQ(object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);
        // Starts at 99 so that the 0 has to be written by the call.
        UINT count = 99;
        EXPECT_EQ(dispatch->GetTypeInfoCount(&count), S_OK);
        EXPECT_EQ(count, 0u);
        OLECHAR name[] = u"accName";
        LPOLESTR names[] = {name};
        DISPID id = 0;
        EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id), DISP_E_UNKNOWNNAME);
        EXPECT_EQ(id, DISPID_UNKNOWN);
        DISPPARAMS none{};
        EXPECT_EQ(dispatch->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
                  DISP_E_MEMBERNOTFOUND);
        dispatch->Release();
        object->Release();
    }
    DestroyWindow(plain);
}

TEST(CmdTargetCom, AutomationAndTheReferenceCountOfInterfaceMaps)
{
    struct Counted : CCmdTarget {
        bool* gone;
        // The flag belongs to the test and is set by the destructor, so it can still be read after
        // the object has deleted itself.
        explicit Counted(bool* g) : gone(g) {}
        ~Counted() override { *gone = true; }
    };
    bool gone = false;
    auto* target = new Counted(&gone);
    EXPECT_EQ(target->GetIDispatch(FALSE), nullptr) << "no automation until it is enabled";
    EXPECT_EQ(target->GetInterface(&IID_IDispatch), nullptr);
    target->EnableAutomation();
    // TRUE asks for a reference to be added: one from creation and this one make the 2 checked
    // below. FromIDispatch only finds the owner and leaves the count as it is.
    IDispatch* dispatch = target->GetIDispatch(TRUE);
    ASSERT_NE(dispatch, nullptr);
    EXPECT_EQ(CCmdTarget::FromIDispatch(dispatch), target);
    EXPECT_EQ(target->m_dwRef, 2);
    IUnknown* unknown = nullptr;
    EXPECT_EQ(dispatch->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    // COM identity: asking for IUnknown must lead to the same pointer.
    EXPECT_EQ(unknown, static_cast<IUnknown*>(dispatch));
    unknown->Release();
    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(HRESULT(target->ExternalQueryInterface(&IID_IAccessible, &none)), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
    target->ExternalDisconnect();
    EXPECT_EQ(target->m_dwRef, 2);
    dispatch->Release();
    EXPECT_FALSE(gone);
    // The count went from 2 to 1 with the release of dispatch, and this drops the reference from
    // creation. target must not be used afterwards.
    EXPECT_EQ(target->InternalRelease(), 0u);
    EXPECT_TRUE(gone) << "the last reference deletes the object";
}

TEST_F(Accessibility, ACookieIsGoodOnce)
{
    HWND window = spy.Create("w", WS_POPUP, 0, 0, 10, 10);
    IAccessible* object = nullptr;
    ASSERT_EQ(CreateStdAccessibleObject(window, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&object)),
              S_OK);
    // A positive value is a cookie for the object; a failure would be a negative HRESULT.
    const LRESULT cookie = LresultFromObject(IID_IAccessible, 0, object);
    ASSERT_GT(cookie, 0);
    IAccessible* back = nullptr;
    EXPECT_EQ(ObjectFromLresult(cookie, IID_IAccessible, 0, reinterpret_cast<void**>(&back)), S_OK);
    EXPECT_EQ(back, object);
    back->Release();
    // The cookie was used up by the first call. back still holds the old, released pointer here,
    // so the null check also shows that a failed call clears it.
    EXPECT_EQ(ObjectFromLresult(cookie, IID_IAccessible, 0, reinterpret_cast<void**>(&back)), E_INVALIDARG);
    EXPECT_EQ(back, nullptr);
    EXPECT_EQ(ObjectFromLresult(12345678, IID_IAccessible, 0, reinterpret_cast<void**>(&back)), E_INVALIDARG);
    EXPECT_EQ(CreateStdAccessibleObject(nullptr, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&back)),
              E_INVALIDARG);
    // Gives back the reference from CreateStdAccessibleObject; the one the cookie yielded was
    // released above.
    object->Release();
    DestroyWindow(window);
}

TEST_F(Accessibility, AFocusChangeIsRecordedInOrder)
{
    HWND top = spy.Create("top", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND a = spy.Create("a", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top);
    HWND b = spy.Create("b", WS_CHILD | WS_VISIBLE, 20, 0, 10, 10, top);
    SetActiveWindow(top);
    // Throws away whatever creation and activation recorded, so the list below starts with the
    // first SetFocus.
    marlevo::user::TakeWinEvents();
    SetFocus(a);
    SetFocus(b);
    SetFocus(b);
    // The child id 3 must reach the record unchanged, in its place after the focus events.
    NotifyWinEvent(EVENT_OBJECT_SELECTION, b, OBJID_CLIENT, 3);
    const std::vector<WinEventRecord> expected = {{EVENT_OBJECT_FOCUS, a, OBJID_CLIENT, CHILDID_SELF},
                                                  {EVENT_OBJECT_FOCUS, b, OBJID_CLIENT, CHILDID_SELF},
                                                  {EVENT_OBJECT_SELECTION, b, OBJID_CLIENT, 3}};
    EXPECT_EQ(marlevo::user::TakeWinEvents(), expected) << "no event when the focus stays";
    EXPECT_TRUE(marlevo::user::TakeWinEvents().empty());
    DestroyWindow(top);
}

}  // namespace
