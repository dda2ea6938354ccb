// The edit list box's frame: a caption band across the top with the
// control's text on the left and a row of image buttons on the right (New,
// Delete, Move Item Up, Move Item Down, or buttons of a derived class), the
// buttons' keys, their commands, the protocol of in-place label editing and
// the painting. The list operations are left to a derived class, which
// keeps the list; hooks tell derived classes of every change.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <vector>

#include "platform/afxgdi/GdiObject.h"
#include "platform/afxwin/CStatic.h"
#include "platform/mfc/Map.h"

class CKTButton;

class CKTEditListBase : public CStatic {
    DECLARE_DYNAMIC(CKTEditListBase)

public:
    // Flags of CreateToolbarButtons.
    static constexpr UINT kNewButton = 1, kDeleteButton = 2, kUpButton = 4, kDownButton = 8;
    // Command codes of the standard buttons.
    static constexpr int kNewCommand = -11, kDeleteCommand = -12, kUpCommand = -13, kDownCommand = -14;
    static constexpr UINT kListId = 1;
    static constexpr UINT kFirstButtonId = 2;

    CKTEditListBase();
    ~CKTEditListBase() override;
    CKTEditListBase(const CKTEditListBase&) = delete;
    CKTEditListBase& operator=(const CKTEditListBase&) = delete;

    // ---- list operations and hooks, in slot order ----
    virtual int AddItem(const CString& text, DWORD_PTR data = 0, int index = -1) = 0;
    virtual BOOL RemoveItem(int index) = 0;
    virtual int GetCount() const = 0;
    virtual void RemoveAllItems() {}
    virtual int GetSelItem() const = 0;
    virtual BOOL SelectItem(int index) = 0;
    virtual CString GetItemText(int index) const = 0;
    virtual void SetItemText(int index, const CString& text) = 0;
    virtual DWORD_PTR GetItemData(int index) const = 0;
    virtual void SetItemData(int index, DWORD_PTR data) = 0;
    virtual BOOL EditItem(int index) = 0;
    virtual void OnClickButton(int button);
    virtual void OnKey(WORD key, BYTE modifiers);
    // The edited text of the selected item; null when the edit was cancelled.
    virtual void OnEndEditLabel(LPCSTR text);
    virtual int OnGetImage(LVITEM& /*item*/) { return -1; }
    virtual void OnSelectionChanged() {}
    virtual BOOL OnBeforeRemoveItem(int /*index*/) { return TRUE; }
    virtual void OnAfterAddItem(int /*index*/) {}
    virtual void OnAfterRenameItem(int /*index*/) {}
    virtual void OnAfterMoveItemUp(int /*index*/) {}
    virtual void OnAfterMoveItemDown(int /*index*/) {}
    virtual void OnBrowse() {}
    virtual BOOL CreateNewItem();
    virtual HWND GetListHwnd() const = 0;
    virtual CWnd* CreateList() = 0;
    virtual void AdjustColumnWidth() = 0;
    virtual void OnDraw(CDC* dc);

    // Adds the standard buttons of the flags, in flag order.
    BOOL CreateToolbarButtons(UINT flags = kNewButton | kDeleteButton | kUpButton | kDownButton);
    BOOL AddButton(UINT imageId, LPCSTR tooltip = nullptr, WORD key = 0, BYTE modifiers = 0, int command = 0,
                   LPCSTR name = nullptr);
    void AdjustLayout();
    // 0 when the button has no command.
    int GetButtonCommand(int button) const;

    int GetButtonCount() const { return int(m_buttons.size()); }
    CKTButton* GetButton(int index) const;
    const CRect& GetCaptionRect() const { return m_rectCaption; }
    UINT GetStandardButtons() const { return m_standardButtons; }
    BOOL IsNewItem() const { return m_bNewItem; }

    // ---- settings ----
    BOOL m_bBrowseButton = FALSE;          // the in-place edit shows a browse button
    BOOL m_bGrayDisabledButtons = FALSE;   // buttons look disabled while the control is
    BOOL m_bVisualManagerStyle;            // the look paints the caption band
    BOOL m_bShowUnderlines;                // mnemonic ampersands are shown

protected:
    void PreSubclassWindow() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void Init();
    // Enables or disables every button (in-place edits and WM_ENABLE).
    void EnableButtons(BOOL enable);
    // The font the band is measured and drawn in: the own one, else the parent's.
    HFONT CaptionFont() const;
    CString CaptionText() const;
    // The modifiers held now, as accelerator flag bits.
    static BYTE CurrentModifiers();
    // TRUE when a button key matched and its button ran.
    BOOL RunButtonKey(WORD key);
    void MoveSelected(int step);

    std::vector<CKTButton*> m_buttons;     // owned, in the order added
    std::vector<DWORD> m_buttonKeys;       // modifiers << 16 | key, 0 without a key
    CMap<int, int, int, int> m_buttonCommands;
    CSize m_sizeButton{0, 0};
    CRect m_rectCaption;
    UINT m_standardButtons = 0;
    BOOL m_bNewItem = FALSE;
    CFont m_font;
    CString m_strCaption;
    BOOL m_bUseWindowText = TRUE;

private:
    LRESULT OnEnable(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetControlLookMode(WPARAM wParam);
    LRESULT OnChangeUnderline(WPARAM wParam, LPARAM lParam);
};
