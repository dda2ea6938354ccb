/*
 * Answers IAccessible queries for a toolkit element and its children. A call arrives at the nested
 * XAccessible part, which forwards it to the method of the same name on the outer object. Queries
 * about text, role and state sort the child VARIANT into self, child, negative or invalid, fill a
 * data record and read one field from it. The element's own record and the children's record are
 * members reused by later queries, so a value must be taken before the next fill. Navigation, hit
 * testing and selection give fixed answers.
 */
#include "toolkit/core/KTAccessibility.h"

#include <vector>

#include "platform/base/CodePage.h"
#include "platform/com/Variant.h"
#include "toolkit/core/KTGlobalData.h"

// Adds the MFC run-time class information. The interface map that follows leads a query for
// IID_IAccessible to the nested part.
IMPLEMENT_DYNAMIC(CKTBaseAccessibleObject, CCmdTarget)

BEGIN_INTERFACE_MAP(CKTBaseAccessibleObject, CCmdTarget)
    INTERFACE_PART(CKTBaseAccessibleObject, IID_IAccessible, Accessible)
END_INTERFACE_MAP()

IMPLEMENT_IUNKNOWN_PARTS(CKTBaseAccessibleObject, Accessible)

HRESULT KTAccessibleText(const CString& text, BSTR* out)
{
    // The caller owns the string returned in out and frees it. Empty text gives S_FALSE and leaves
    // out unwritten.
    if (out == nullptr) return E_INVALIDARG;
    if (text.IsEmpty()) return S_FALSE;
    // The first call only measures. The length is passed explicitly, so no terminator is counted,
    // and SysAllocStringLen adds its own.
    const int length = MultiByteToWideChar(CP_ACP, 0, text.GetString(), text.GetLength(), nullptr, 0);
    std::vector<WCHAR> wide(static_cast<size_t>(length) + 1);
    MultiByteToWideChar(CP_ACP, 0, text.GetString(), text.GetLength(), wide.data(), length);
    *out = SysAllocStringLen(wide.data(), static_cast<UINT>(length));
    return S_OK;
}

// Accepts only a VT_I4 variant; for other types id keeps its former value.
BOOL KTChildId(const VARIANT& child, LONG& id)
{
    if (child.vt != VT_I4) return FALSE;
    id = child.lVal;
    return TRUE;
}

namespace {

// How a query names its element.
enum class Target { self, child, negative, invalid };

// Sorts a query by its child id: 0 is the element itself, positive ids are children. A variant of
// another type still counts as self if its lVal reads 0, such as an empty one filled with zeros.
// id is set on each path.
Target Classify(const VARIANT& child, LONG& id)
{
    if (!KTChildId(child, id)) {
        id = 0;
        return child.lVal == 0 ? Target::self : Target::invalid;
    }
    return id == 0 ? Target::self : id > 0 ? Target::child : Target::negative;
}

// The callers check out for null before they come here.
HRESULT IntAnswer(int value, VARIANT* out)
{
    out->vt = VT_I4;
    out->lVal = value;
    return S_OK;
}

}  // namespace

// Automation is set up only while accessibility is switched on. The destructor tests the same
// flag, so the two match only if it keeps its value during the object's life.
CKTBaseAccessibleObject::CKTBaseAccessibleObject()
{
    if (globalData.bAccessibility) EnableAutomation();
}

CKTBaseAccessibleObject::~CKTBaseAccessibleObject()
{
    // Cuts the connections of outside clients before the object goes away.
    if (globalData.bAccessibility) ExternalDisconnect();
}

// text receives the description whatever the result. TRUE also needs bit 0 of the global text
// flags and a description that isn't empty.
BOOL CKTBaseAccessibleObject::GetAccessibleText(CString& text)
{
    text = m_strDescription;
    return (globalData.flagsAccessibleText & 1) != 0 && !m_strDescription.IsEmpty() ? TRUE : FALSE;
}

void CKTBaseAccessibleObject::CopyDescription(CString& text)
{
    text = m_strDescription;
}

// Returns the element's own record, or null when there is no accessible element, which each caller
// must handle. The pointer leads to a member that the next call overwrites.
CKTAccessibilityData* CKTBaseAccessibleObject::SelfData()
{
    CKTBaseAccessibleObject* element = GetAccessibleElement();
    if (element == nullptr) return nullptr;
    // Clearing first keeps fields of an earlier query from showing through where the fill sets
    // nothing.
    m_selfData.Clear();
    FillAccessibleDataFromElement(element, m_selfData);
    return &m_selfData;
}

// The result of the fill isn't examined, so the caller reads whatever m_AccData holds afterwards.
// The reference is to the shared member.
CKTAccessibilityData& CKTBaseAccessibleObject::ChildData(LONG id)
{
    FillAccessibleDataForChild(id);
    return m_AccData;
}

// Reports success with a null parent; together with the child count of 0 this is the answer of an
// element that stands alone.
HRESULT CKTBaseAccessibleObject::get_accParent(IDispatch** parent)
{
    if (parent == nullptr) return E_INVALIDARG;
    *parent = nullptr;
    return S_OK;
}

HRESULT CKTBaseAccessibleObject::get_accChildCount(long* count)
{
    if (count == nullptr) return E_INVALIDARG;
    *count = 0;
    return S_OK;
}

HRESULT CKTBaseAccessibleObject::get_accChild(VARIANT child, IDispatch** object)
{
    // Only an integer id is accepted here; the looser test for self in Classify doesn't apply.
    if (child.vt != VT_I4 || object == nullptr) return E_INVALIDARG;
    *object = nullptr;
    return S_FALSE;
}

// Shared path of the text queries. The member pointer picks the field, and the rule supplies the
// codes for a missing element, a negative id and an invalid variant, since these differ between
// the queries. Those codes are returned without writing to out.
HRESULT CKTBaseAccessibleObject::AnswerText(const VARIANT& child, BSTR* out, CString CKTAccessibilityData::*field,
                                            const TextRule& rule)
{
    if (out == nullptr) return E_INVALIDARG;
    LONG id = 0;
    switch (Classify(child, id)) {
    case Target::self:
        if (CKTAccessibilityData* self = SelfData()) return KTAccessibleText(self->*field, out);
        // With selfFromChild0 set, an element without its own record is described by the record
        // filled for child 0.
        return rule.selfFromChild0 ? KTAccessibleText(ChildData(0).*field, out) : rule.noSelf;
    case Target::child:
        return KTAccessibleText(ChildData(id).*field, out);
    case Target::negative:
        return rule.negative;
    default:
        return rule.notInteger;
    }
}

HRESULT CKTBaseAccessibleObject::get_accName(VARIANT child, BSTR* name)
{
    // Each refusal is S_OK here, so success doesn't prove that name was written. An existing but
    // empty name gives S_FALSE.
    return AnswerText(child, name, &CKTAccessibilityData::m_strAccName, {S_OK, S_OK, S_OK, false});
}

HRESULT CKTBaseAccessibleObject::get_accValue(VARIANT child, BSTR* value)
{
    return AnswerText(child, value, &CKTAccessibilityData::m_strAccValue, {S_FALSE, S_FALSE, S_FALSE, false});
}

HRESULT CKTBaseAccessibleObject::get_accDescription(VARIANT child, BSTR* description)
{
    return AnswerText(child, description, &CKTAccessibilityData::m_strDescription,
                      {S_FALSE, S_FALSE, S_FALSE, false});
}

// With no element or a negative id this returns S_OK and leaves role as the caller passed it; only
// an invalid variant is an error.
HRESULT CKTBaseAccessibleObject::get_accRole(VARIANT child, VARIANT* role)
{
    if (role == nullptr) return E_INVALIDARG;
    LONG id = 0;
    switch (Classify(child, id)) {
    case Target::self:
        if (CKTAccessibilityData* self = SelfData()) return IntAnswer(self->m_nAccRole, role);
        return S_OK;
    case Target::child:
        return IntAnswer(ChildData(id).m_nAccRole, role);
    case Target::negative:
        return S_OK;
    default:
        return E_INVALIDARG;
    }
}

// Stricter than the role query: a missing element and a negative id are errors here too.
HRESULT CKTBaseAccessibleObject::get_accState(VARIANT child, VARIANT* state)
{
    if (state == nullptr) return E_INVALIDARG;
    LONG id = 0;
    switch (Classify(child, id)) {
    case Target::self:
        if (CKTAccessibilityData* self = SelfData()) return IntAnswer(self->m_bAccState, state);
        return E_INVALIDARG;
    case Target::child:
        return IntAnswer(ChildData(id).m_bAccState, state);
    default:
        return E_INVALIDARG;
    }
}

// Help text exists for children only. The element itself gets S_FALSE if named by an integer 0,
// and E_INVALIDARG if named by a variant of another type.
HRESULT CKTBaseAccessibleObject::get_accHelp(VARIANT child, BSTR* help)
{
    if (help == nullptr) return E_INVALIDARG;
    LONG id = 0;
    switch (Classify(child, id)) {
    case Target::child:
        return KTAccessibleText(ChildData(id).m_strAccHelp, help);
    case Target::self:
        return child.vt == VT_I4 ? S_FALSE : E_INVALIDARG;
    default:
        return E_INVALIDARG;
    }
}

HRESULT CKTBaseAccessibleObject::get_accHelpTopic(BSTR*, VARIANT, long*)
{
    return E_NOTIMPL;
}

HRESULT CKTBaseAccessibleObject::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut)
{
    return AnswerText(child, shortcut, &CKTAccessibilityData::m_strAccKeys, {S_FALSE, S_FALSE, E_INVALIDARG, false});
}

HRESULT CKTBaseAccessibleObject::get_accFocus(VARIANT* child)
{
    // A null pointer is reported as such before the query is declined as not implemented.
    return child == nullptr ? E_INVALIDARG : E_NOTIMPL;
}

HRESULT CKTBaseAccessibleObject::get_accSelection(VARIANT* children)
{
    return children == nullptr ? E_INVALIDARG : E_NOTIMPL;
}

HRESULT CKTBaseAccessibleObject::get_accDefaultAction(VARIANT child, BSTR* action)
{
    // The only text query that falls back to the record of child 0 when there is no accessible
    // element.
    return AnswerText(child, action, &CKTAccessibilityData::m_strAccDefAction, {S_FALSE, S_FALSE, E_INVALIDARG, true});
}

// This and the remaining methods down to put_accValue return S_FALSE without reading their
// arguments or writing to the output pointers.
HRESULT CKTBaseAccessibleObject::accSelect(long, VARIANT)
{
    return S_FALSE;
}

HRESULT CKTBaseAccessibleObject::accLocation(long*, long*, long*, long*, VARIANT)
{
    return S_FALSE;
}

HRESULT CKTBaseAccessibleObject::accNavigate(long, VARIANT, VARIANT*)
{
    return S_FALSE;
}

HRESULT CKTBaseAccessibleObject::accHitTest(long, long, VARIANT*)
{
    return S_FALSE;
}

HRESULT CKTBaseAccessibleObject::accDoDefaultAction(VARIANT)
{
    return S_FALSE;
}

HRESULT CKTBaseAccessibleObject::put_accName(VARIANT, BSTR)
{
    return S_FALSE;
}

HRESULT CKTBaseAccessibleObject::put_accValue(VARIANT, BSTR)
{
    return S_FALSE;
}

// METHOD_PROLOGUE finds the outer object from the address of its nested part and names it pThis.
// The parameters and the arguments are pasted as given, so both lists must name the same items in
// the order the method expects.
#define KT_ACCESSIBLE_FORWARD(name, params, args)                      \
    STDMETHODIMP CKTBaseAccessibleObject::XAccessible::name params     \
    {                                                                  \
        METHOD_PROLOGUE(CKTBaseAccessibleObject, Accessible)           \
        return pThis->name args;                                       \
    }

// These lines connect the interface to the methods above: a client's call enters here and its
// result code passes back unchanged.
KT_ACCESSIBLE_FORWARD(get_accParent, (IDispatch** parent), (parent))
KT_ACCESSIBLE_FORWARD(get_accChildCount, (long* count), (count))
KT_ACCESSIBLE_FORWARD(get_accChild, (VARIANT child, IDispatch** object), (child, object))
KT_ACCESSIBLE_FORWARD(get_accName, (VARIANT child, BSTR* name), (child, name))
KT_ACCESSIBLE_FORWARD(get_accValue, (VARIANT child, BSTR* value), (child, value))
KT_ACCESSIBLE_FORWARD(get_accDescription, (VARIANT child, BSTR* description), (child, description))
KT_ACCESSIBLE_FORWARD(get_accRole, (VARIANT child, VARIANT* role), (child, role))
KT_ACCESSIBLE_FORWARD(get_accState, (VARIANT child, VARIANT* state), (child, state))
KT_ACCESSIBLE_FORWARD(get_accHelp, (VARIANT child, BSTR* help), (child, help))
KT_ACCESSIBLE_FORWARD(get_accHelpTopic, (BSTR* helpFile, VARIANT child, long* topic), (helpFile, child, topic))
KT_ACCESSIBLE_FORWARD(get_accKeyboardShortcut, (VARIANT child, BSTR* shortcut), (child, shortcut))
KT_ACCESSIBLE_FORWARD(get_accFocus, (VARIANT* child), (child))
KT_ACCESSIBLE_FORWARD(get_accSelection, (VARIANT* children), (children))
KT_ACCESSIBLE_FORWARD(get_accDefaultAction, (VARIANT child, BSTR* action), (child, action))
KT_ACCESSIBLE_FORWARD(accSelect, (long flags, VARIANT child), (flags, child))
KT_ACCESSIBLE_FORWARD(accLocation, (long* left, long* top, long* width, long* height, VARIANT child),
                      (left, top, width, height, child))
KT_ACCESSIBLE_FORWARD(accNavigate, (long direction, VARIANT start, VARIANT* end), (direction, start, end))
KT_ACCESSIBLE_FORWARD(accHitTest, (long left, long top, VARIANT* child), (left, top, child))
KT_ACCESSIBLE_FORWARD(accDoDefaultAction, (VARIANT child), (child))
KT_ACCESSIBLE_FORWARD(put_accName, (VARIANT child, BSTR name), (child, name))
KT_ACCESSIBLE_FORWARD(put_accValue, (VARIANT child, BSTR value), (child, value))

#undef KT_ACCESSIBLE_FORWARD
