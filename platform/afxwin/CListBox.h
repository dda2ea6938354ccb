// CListBox: the class library's wrapper of a "ListBox" control. Owner-drawn
// lists reach DrawItem, MeasureItem, CompareItem and DeleteItem (and lists
// that want keyboard input VKeyToItem / CharToItem) through reflection.
#pragma once

#include "platform/afxwin/CWnd.h"
#include "platform/controls/ListBox.h"

// Item indexes are plain positions in the control: inserting or deleting a string shifts those
// after it, so an index kept across such a call may name another item.
class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    CListBox() = default;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int GetCount() const;
    int GetHorizontalExtent() const;
    void SetHorizontalExtent(int extent);
    int GetTopIndex() const;
    int SetTopIndex(int index);
    LCID GetLocale() const;
    LCID SetLocale(LCID locale);
    // Reserves memory ahead of a large fill; it adds no items.
    int InitStorage(int items, UINT bytes);
    UINT ItemFromPoint(CPoint point, BOOL& outside) const;

    // Single selection.
    int GetCurSel() const;
    // -1 clears the selection, and the reply is then LB_ERR although nothing failed.
    int SetCurSel(int select);
    // Multiple selection.
    int GetSel(int index) const;
    // Index -1 applies the change to every item.
    int SetSel(int index, BOOL select = TRUE);
    int GetSelCount() const;
    // Writes at most maxItems indexes and returns how many were written.
    int GetSelItems(int maxItems, LPINT items) const;
    void SetAnchorIndex(int index);
    int GetAnchorIndex() const;
    int SelItemRange(BOOL select, int first, int last);

    DWORD_PTR GetItemData(int index) const;
    int SetItemData(int index, DWORD_PTR data);
    void* GetItemDataPtr(int index) const;
    int SetItemDataPtr(int index, void* data);
    int GetItemRect(int index, LPRECT rect) const;
    // Copies the text (the caller sized the buffer from GetTextLen).
    int GetText(int index, LPSTR buffer) const;
    // The whole text, sized from its length.
    void GetText(int index, CString& text) const;
    // The terminator is not counted, so a buffer for GetText needs one byte more.
    int GetTextLen(int index) const;
    void SetColumnWidth(int width);
    BOOL SetTabStops(int count, LPINT tabStops);
    void SetTabStops();
    // Taking a reference keeps this overload distinct and gives the message an address to read
    // from.
    BOOL SetTabStops(const int& eachStop);
    int SetItemHeight(int index, UINT height);
    int GetItemHeight(int index) const;
    int FindStringExact(int startAfter, LPCSTR text) const;
    int GetCaretIndex() const;
    int SetCaretIndex(int index, BOOL scroll = TRUE);

    // Places the string in order if the list has the sort style, so use the returned index instead
    // of assuming the end.
    int AddString(LPCSTR text);
    int DeleteString(UINT index);
    // Index -1 appends; the list is not sorted, even with the sort style.
    int InsertString(int index, LPCSTR text);
    void ResetContent();
    int FindString(int startAfter, LPCSTR text) const;
    int SelectString(int startAfter, LPCSTR text);

    virtual void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
    virtual void MeasureItem(LPMEASUREITEMSTRUCT measureItem) override;
    virtual int CompareItem(LPCOMPAREITEMSTRUCT compareItem) override;
    virtual void DeleteItem(LPDELETEITEMSTRUCT deleteItem) override;
    // An override returns -2 when it has dealt with the key itself, or an item index to have the
    // default action applied to that item.
    virtual int VKeyToItem(UINT key, UINT index);
    virtual int CharToItem(UINT character, UINT index);

protected:
    // An override should pass on what it does not handle, or the virtual handlers above are no
    // longer reached.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
