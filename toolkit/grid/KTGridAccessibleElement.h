// The base of a grid row and a grid item as accessibility clients see
// them. A grid holds 10^5 rows of many cells, and a client asks about a
// few; so the object a client holds (an accessible object with its records)
// is made only on the first question and lives while a client or the
// element holds it. Its answers come from the element's own virtual
// functions; once the element is gone, the object a client still holds
// answers that its element is no longer there.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/core/KTAccessibility.h"

class CKTGridAccessibleElement : public CObject {
    DECLARE_DYNAMIC(CKTGridAccessibleElement)
public:
    CKTGridAccessibleElement() = default;
    // Cuts the client's object off the element and gives up the element's
    // reference to it.
    ~CKTGridAccessibleElement() override;
    CKTGridAccessibleElement(const CKTGridAccessibleElement&) = delete;
    CKTGridAccessibleElement& operator=(const CKTGridAccessibleElement&) = delete;

    // The object clients hold, made on the first call, automation on.
    CKTBaseAccessibleObject* GetAccessibleObject();
    // Its dispatch interface (a reference added when asked).
    IDispatch* GetIDispatch(BOOL addRef);
    // Whether a client has asked for the object so far.
    BOOL HasAccessibleObject() const { return m_pAccessible != nullptr; }

    // The answers. Those an element does not give are a plain accessible
    // object's answers.
    virtual HRESULT get_accChildCount(long* count);
    virtual HRESULT get_accChild(VARIANT child, IDispatch** object);
    virtual HRESULT get_accParent(IDispatch** parent);
    virtual HRESULT get_accName(VARIANT child, BSTR* name);
    virtual HRESULT get_accValue(VARIANT child, BSTR* value);
    virtual HRESULT get_accDescription(VARIANT child, BSTR* description);
    virtual HRESULT get_accRole(VARIANT child, VARIANT* role);
    virtual HRESULT get_accState(VARIANT child, VARIANT* state);
    virtual HRESULT get_accDefaultAction(VARIANT child, BSTR* action);
    virtual HRESULT accLocation(long* left, long* top, long* width, long* height, VARIANT child);
    virtual HRESULT accHitTest(long left, long top, VARIANT* child);
    virtual HRESULT accDoDefaultAction(VARIANT child);

protected:
    // The record answers are filled into: the client object's own.
    CKTAccessibilityData& AccRecord() { return GetAccessibleObject()->m_AccData; }

private:
    class CObjectForClients;
    CObjectForClients* m_pAccessible = nullptr;  // one reference held by the element
};
