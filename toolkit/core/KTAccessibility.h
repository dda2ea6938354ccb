// What assistive clients learn about one toolkit element, and the
// IAccessible base of elements that are not windows: derived classes fill
// the record, the base turns it into answers. Texts are 8-bit (UTF-8) and
// reach clients as wide strings; an empty text answers S_FALSE.
#pragma once

#include <windows.h>

#include "platform/a11y/Accessible.h"
#include "platform/afxgdi/Geometry.h"
#include "platform/afxwin/CCmdTarget.h"
#include "platform/mfc/CString.h"

class CKTAccessibilityData {
public:
    void Clear() { *this = CKTAccessibilityData(); }

    CString m_strAccName;
    CString m_strAccValue;
    int m_bAccFound = 0;  // set by a hit-test fill when an element lies at the point
    CString m_strDescription;
    int m_nAccRole = 0;
    int m_bAccState = 0;
    CString m_strAccKeys;
    CString m_strAccHelp;
    CString m_strAccDefAction;
    CRect m_rectAccLocation;  // screen coordinates
    LONGLONG m_reserved1 = 0;
    LONGLONG m_reserved2 = 0;
};

// A text for a client: S_FALSE (no string) when it is empty.
HRESULT KTAccessibleText(const CString& text, BSTR* out);
// The element id a VARIANT child names; FALSE when it is not a 4-byte integer.
BOOL KTChildId(const VARIANT& child, LONG& id);

class CKTBaseAccessibleObject : public CCmdTarget {
    DECLARE_DYNAMIC(CKTBaseAccessibleObject)
public:
    CKTBaseAccessibleObject();
    ~CKTBaseAccessibleObject() override;

    // The description while the description option is on.
    virtual BOOL GetAccessibleText(CString& text);
    virtual void CopyDescription(CString& text);

    virtual HRESULT get_accParent(IDispatch** parent);
    virtual HRESULT get_accChildCount(long* count);
    virtual HRESULT get_accChild(VARIANT child, IDispatch** object);
    virtual HRESULT get_accName(VARIANT child, BSTR* name);
    virtual HRESULT get_accValue(VARIANT child, BSTR* value);
    virtual HRESULT get_accDescription(VARIANT child, BSTR* description);
    virtual HRESULT get_accRole(VARIANT child, VARIANT* role);
    virtual HRESULT get_accState(VARIANT child, VARIANT* state);
    virtual HRESULT get_accHelp(VARIANT child, BSTR* help);
    virtual HRESULT get_accHelpTopic(BSTR* helpFile, VARIANT child, long* topic);
    virtual HRESULT get_accKeyboardShortcut(VARIANT child, BSTR* shortcut);
    virtual HRESULT get_accFocus(VARIANT* child);
    virtual HRESULT get_accSelection(VARIANT* children);
    virtual HRESULT get_accDefaultAction(VARIANT child, BSTR* action);
    virtual HRESULT accSelect(long flags, VARIANT child);
    virtual HRESULT accLocation(long* left, long* top, long* width, long* height, VARIANT child);
    virtual HRESULT accNavigate(long direction, VARIANT start, VARIANT* end);
    virtual HRESULT accHitTest(long left, long top, VARIANT* child);
    virtual HRESULT accDoDefaultAction(VARIANT child);
    virtual HRESULT put_accName(VARIANT child, BSTR name);
    virtual HRESULT put_accValue(VARIANT child, BSTR value);

    // The element that answers for the object itself (none here).
    virtual CKTBaseAccessibleObject* GetAccessibleElement() { return nullptr; }
    virtual void FillAccessibleDataForChild(LONG) {}
    virtual void FillAccessibleDataFromElement(CKTBaseAccessibleObject*, CKTAccessibilityData&) {}
    virtual BOOL OnSetAccData(long) { return TRUE; }
    virtual BOOL IsAccessibilityCompatible() { return TRUE; }

    BEGIN_INTERFACE_PART(Accessible, DispatchWithoutTypeInfo<IAccessible>)
        STDMETHOD(get_accParent)(IDispatch** parent) override;
        STDMETHOD(get_accChildCount)(long* count) override;
        STDMETHOD(get_accChild)(VARIANT child, IDispatch** object) override;
        STDMETHOD(get_accName)(VARIANT child, BSTR* name) override;
        STDMETHOD(get_accValue)(VARIANT child, BSTR* value) override;
        STDMETHOD(get_accDescription)(VARIANT child, BSTR* description) override;
        STDMETHOD(get_accRole)(VARIANT child, VARIANT* role) override;
        STDMETHOD(get_accState)(VARIANT child, VARIANT* state) override;
        STDMETHOD(get_accHelp)(VARIANT child, BSTR* help) override;
        STDMETHOD(get_accHelpTopic)(BSTR* helpFile, VARIANT child, long* topic) override;
        STDMETHOD(get_accKeyboardShortcut)(VARIANT child, BSTR* shortcut) override;
        STDMETHOD(get_accFocus)(VARIANT* child) override;
        STDMETHOD(get_accSelection)(VARIANT* children) override;
        STDMETHOD(get_accDefaultAction)(VARIANT child, BSTR* action) override;
        STDMETHOD(accSelect)(long flags, VARIANT child) override;
        STDMETHOD(accLocation)(long* left, long* top, long* width, long* height, VARIANT child) override;
        STDMETHOD(accNavigate)(long direction, VARIANT start, VARIANT* end) override;
        STDMETHOD(accHitTest)(long left, long top, VARIANT* child) override;
        STDMETHOD(accDoDefaultAction)(VARIANT child) override;
        STDMETHOD(put_accName)(VARIANT child, BSTR name) override;
        STDMETHOD(put_accValue)(VARIANT child, BSTR value) override;
    END_INTERFACE_PART(Accessible)
    DECLARE_INTERFACE_MAP()

public:
    CKTAccessibilityData m_AccData;
    CString m_strDescription;
    int m_nFlags = 0;

private:
    // What a text query answers where no record gives the text.
    struct TextRule {
        HRESULT noSelf;        // the object itself without a self element
        HRESULT negative;      // an id below 0
        HRESULT notInteger;    // a child that is not an integer (nor 0)
        bool selfFromChild0;   // without a self element: the record filled for child 0
    };
    HRESULT AnswerText(const VARIANT& child, BSTR* out, CString CKTAccessibilityData::*field, const TextRule& rule);
    // The self element's record, filled; null when there is none.
    CKTAccessibilityData* SelfData();
    // The record for a child above 0, filled.
    CKTAccessibilityData& ChildData(LONG id);
    CKTAccessibilityData m_selfData;
};
