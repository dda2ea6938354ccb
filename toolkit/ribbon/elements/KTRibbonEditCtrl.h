// The in-place edit window of a ribbon edit: a plain-text rich edit over the
// element's edit area that talks back to its element. Enter commits,
// Escape restores the text the box had when it got the focus, the focus
// loss commits once more unless Enter already did, the arrows and F4 drive
// drop-downs, Tab hands the keyboard back to the ribbon, and typing can
// complete from the element's items or open the owner's suggestions.
#pragma once

#include <string>

#include "platform/afxwin/CRichEditCtrl.h"

class CStringList;
class CKTRibbonEdit;
class CKTRibbonEditDropDownList;

class CKTRibbonEditCtrl : public CRichEditCtrl {
public:
    explicit CKTRibbonEditCtrl(CKTRibbonEdit& edit) : m_edit(edit) {}
    ~CKTRibbonEditCtrl() override;

    CKTRibbonEdit& GetOwnerRibbonEdit() const { return m_edit; }
    // Sets the window text without taking it for typing.
    void SetTextInternally(const CString& text);
    BOOL IsInternalUpdate() const { return m_bInternalUpdate; }
    const CString& GetSavedText() const { return m_strSaved; }
    BOOL IsHot() const { return m_bHot; }
    void SetHot(BOOL hot);
    // The prompt is painted: the box is empty, enabled and not being edited.
    BOOL ShowsPrompt() const;

    // ---- the suggestion list ----
    void ShowAutoCompleteList(const CStringList& strings);
    void CloseAutoCompleteList();
    BOOL HighlightTypedText();
    CKTRibbonEditDropDownList* GetAutoCompleteList() const { return m_pDropDownList; }
    // The list's window is going (closed by itself or by the window).
    void OnAutoCompleteListGone(CKTRibbonEditDropDownList* list);

    // The focus-loss handling (also run by the spin buttons before a change).
    void OnFocusLost(CWnd* newFocus);

    BOOL PreTranslateMessage(MSG* message) override;

    // ---- accessibility: the window itself (child 0) answers as its element,
    // an editable text; other children are none (S_FALSE) ----
    HRESULT get_accName(VARIANT child, BSTR* name) override;
    HRESULT get_accValue(VARIANT child, BSTR* value) override;
    HRESULT get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void OnFocusGained();
    BOOL OnTextChanged();
    void OnPaint();
    void OnContextMenu(CPoint point);
    void OnKeyDownMessage(WPARAM key, LPARAM flags);
    void RepaintNow();
    BOOL OnLeftButtonDown(MSG* message);
    BOOL OnMouseMoveMessage(MSG* message);
    BOOL OnKey(UINT key);
    BOOL OnEnter();
    BOOL OnEscape();
    BOOL OnTab();
    BOOL OnDropKey(UINT key);
    // Completion from the element's items: a key that gives a character, or
    // a character that arrives without a key (bytes of a UTF-8 character).
    BOOL CompleteWith(const CString& character);
    BOOL OnCharacterByte(unsigned char byte);
    BOOL ProcessClipboardKeys(UINT key);
    BOOL HasActivePopup() const;
    BOOL IsElementOnActivePopup() const;

    CKTRibbonEdit& m_edit;
    BOOL m_bTracking = FALSE;
    BOOL m_bHot = FALSE;
    BOOL m_bInContextMenu = FALSE;
    CString m_strSaved;  // the text when the window got the focus
    CKTRibbonEditDropDownList* m_pDropDownList = nullptr;
    BOOL m_bInternalUpdate = FALSE;
    std::string m_pendingCharacter;  // bytes of a character that has not arrived whole
};
