// CComboBox: the class library's wrapper of a "ComboBox" control. Owner-drawn
// combos reach DrawItem, MeasureItem, CompareItem and DeleteItem through
// reflection; requests of the list part carry the list as hwndItem and come
// here unless an object subclassed the list.
#pragma once

#include "platform/afxwin/CWnd.h"
#include "platform/controls/ComboBox.h"

class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    CComboBox() = default;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int select);
    LCID GetLocale() const;
    LCID SetLocale(LCID locale);
    int GetTopIndex() const;
    int SetTopIndex(int index);
    int InitStorage(int items, UINT bytes);
    void SetHorizontalExtent(UINT extent);
    UINT GetHorizontalExtent() const;
    int SetDroppedWidth(UINT width);
    int GetDroppedWidth() const;
    BOOL GetComboBoxInfo(PCOMBOBOXINFO info) const;

    DWORD GetEditSel() const;
    BOOL LimitText(int maxChars);
    BOOL SetEditSel(int startChar, int endChar);
    DWORD_PTR GetItemData(int index) const;
    int SetItemData(int index, DWORD_PTR data);
    void* GetItemDataPtr(int index) const;
    int SetItemDataPtr(int index, void* data);
    // Copies the text (the caller sized the buffer from GetLBTextLen).
    int GetLBText(int index, LPSTR buffer) const;
    // The whole text, sized from its length.
    void GetLBText(int index, CString& text) const;
    int GetLBTextLen(int index) const;
    int SetItemHeight(int index, UINT height);
    int GetItemHeight(int index) const;
    int FindStringExact(int startAfter, LPCSTR text) const;
    int SetExtendedUI(BOOL extended = TRUE);
    BOOL GetExtendedUI() const;
    void GetDroppedControlRect(LPRECT rect) const;
    BOOL GetDroppedState() const;

    void ShowDropDown(BOOL show = TRUE);
    int AddString(LPCSTR text);
    int DeleteString(UINT index);
    int InsertString(int index, LPCSTR text);
    void ResetContent();
    int FindString(int startAfter, LPCSTR text) const;
    int SelectString(int startAfter, LPCSTR text);

    void Clear();
    void Copy();
    void Cut();
    void Paste();

    virtual void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
    virtual void MeasureItem(LPMEASUREITEMSTRUCT measureItem) override;
    virtual int CompareItem(LPCOMPAREITEMSTRUCT compareItem) override;
    virtual void DeleteItem(LPDELETEITEMSTRUCT deleteItem) override;

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
