// The breadcrumb (path bar) window: the chain of items from a root to the
// selected item, each with a drop-down list of its sub-items, and an
// in-place editor for typing a whole path. Its implementation
// (CKTBreadcrumbImpl) is made with the window's first message and sees
// every message first; this class adds typed operations over the control
// messages, the path syntax and hooks through which the implementation's
// notifications (reflected from the parent) reach derived classes.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxwin/CEdit.h"
#include "toolkit/controls/KTBreadcrumbDefs.h"

class CKTBreadcrumbImpl;
class CKTEdit;
class CKTToolbarMenuButton;

class CKTBreadcrumb : public CEdit {
    DECLARE_DYNAMIC(CKTBreadcrumb)

public:
    static constexpr UINT kInplaceEditId = 4097;

    CKTBreadcrumb();
    ~CKTBreadcrumb() override;
    CKTBreadcrumb(const CKTBreadcrumb&) = delete;
    CKTBreadcrumb& operator=(const CKTBreadcrumb&) = delete;

    // ---- typed operations over the control messages ----
    BOOL SetItemText(HBREADCRUMBITEM item, LPCSTR text);
    HBREADCRUMBITEM GetParentItem(HBREADCRUMBITEM item) const;
    BOOL HasDynamicSubItems(HBREADCRUMBITEM item) const;
    LPARAM GetItemData(HBREADCRUMBITEM item) const;
    BOOL DeleteItem(HBREADCRUMBITEM item);
    int GetSubItemCount(HBREADCRUMBITEM item) const;
    HBREADCRUMBITEM GetSubItem(HBREADCRUMBITEM item, int index) const;
    HBREADCRUMBITEM GetRootItem() const;
    HBREADCRUMBITEM SelectItem(HBREADCRUMBITEM item);
    HBREADCRUMBITEM GetSelectedItem() const;
    COLORREF GetBackColor() const;
    HIMAGELIST GetImageList() const;
    CSize GetImageSize() const;
    // The first sub-item whose text matches regardless of case; null when none.
    HBREADCRUMBITEM FindSubItem(HBREADCRUMBITEM item, LPCSTR text) const;
    // The selected item's path.
    CString GetItemPath(char delimiter) const;
    // The selected item's path with the text appended as it stands, selected.
    BOOL SelectRelativePath(const CString& text, char delimiter);
    // Deletes a dynamic item's sub-items and asks for them again.
    BOOL DeleteSubItems(HBREADCRUMBITEM item);
    void DestroyInplaceEdit();
    CKTEdit* GetInplaceEdit() const { return m_pInplaceEdit; }
    CKTBreadcrumbImpl* GetImpl() const { return m_pImpl; }
    BOOL IsVisualManagerStyle() const { return m_bVisualManagerStyle; }
    BOOL IsOnGlass() const { return m_bOnGlass; }

    // ---- overridable behaviour, in slot order ----
    virtual BOOL Create(const RECT& rect, CWnd* parent, UINT id, DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                        DWORD exStyle = 0);
    // Selects the item reached by the path; TRUE when an item was selected.
    virtual BOOL SelectPath(const CString& path, char delimiter);
    virtual CString BuildItemPath(HBREADCRUMBITEM item, char delimiter) const;
    virtual CString GetItemText(HBREADCRUMBITEM item) const;
    virtual void DrawItemImage(CDC* dc, int position, const CRect& rect);
    // Draws the image of the item that a row of this control's open menu
    // stands for (its command is the item's position); TRUE when drawn.
    BOOL OnDrawMenuImage(CDC* dc, const CKTToolbarMenuButton& button, const CRect& rect);
    virtual void StartInplaceEdit();
    virtual void OnInitRoot() {}
    // TRUE marks the key as handled.
    virtual BOOL OnKeyDownNotify(UINT key, UINT flags) { return FALSE; }
    virtual void OnReturnNotify() {}
    virtual void OnClickNotify(CPoint point, UINT hit, HBREADCRUMBITEM item) {}
    virtual void OnRightClickNotify(CPoint point, UINT hit, HBREADCRUMBITEM item) {}
    virtual void OnSelectionChanged(HBREADCRUMBITEM selected) {}
    // Asked to supply the sub-items of a dynamic item.
    virtual void OnLoadSubItems(HBREADCRUMBITEM item) {}
    virtual CKTEdit* CreateInplaceEdit(CWnd* parent, const CRect& rect, UINT id);
    virtual void DeleteInplaceEdit(CKTEdit* edit);
    virtual BOOL ValidateInplaceEditText(const CString& text) { return !text.IsEmpty(); }
    // FALSE keeps the editor open and selects nothing; the text may be
    // rewritten into the path that is then selected.
    virtual BOOL OnAcceptInplaceEditText(CString& text) { return TRUE; }

    BOOL PreTranslateMessage(MSG* msg) override;
    HRESULT get_accName(VARIANT child, BSTR* name) override;
    HRESULT get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT get_accValue(VARIANT child, BSTR* value) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void PreSubclassWindow() override;
    BOOL OnNotifyFromImpl(const NMHDR* header, LRESULT* result);
    BOOL TranslateEditKey(MSG* msg);
    // A path selected from the root by the base rules.
    BOOL SelectPathByTexts(const CString& path, char delimiter);
    CString BuildPathByTexts(HBREADCRUMBITEM item, char delimiter) const;
    HFONT EditFont();

    BOOL m_bVisualManagerStyle;
    CKTBreadcrumbImpl* m_pImpl = nullptr;
    CKTEdit* m_pInplaceEdit = nullptr;
    BOOL m_bCreating = FALSE;
    BOOL m_bOnGlass = FALSE;
    HFONT m_hFont = nullptr;  // asked when subclassed; validated before use
};
