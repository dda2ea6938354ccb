// A single-column list shown as a toolkit popup menu under a control (the
// edit's suggestions): entries are items of a popup menu handle with the
// command ids -200, -201, ... in the order they were appended (separators
// counted); an entry index counts text entries only. It adds a type-ahead
// search on the platform's tick count, highlighted words inside entries and
// a row height from the owner's font, and scrolls to a chosen entry.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxwin/CMenu.h"
#include "platform/mfc/Array.h"
#include "toolkit/toolbars/KTPopupMenu.h"

class CKTDropDownList : public CKTPopupMenu {
    DECLARE_DYNAMIC(CKTDropDownList)

public:
    static constexpr int kFirstCommand = -200;
    // A pause longer than this starts the type-ahead text anew.
    static constexpr DWORD kTypeAheadPause = 1000;

    explicit CKTDropDownList(CWnd* owner = nullptr);
    ~CKTDropDownList() override;

    void AddString(LPCSTR text);
    // Nothing on an empty list.
    void AddSeparator();
    // Replaces the entries with the strings in order, the shown list in
    // place: its rows rebuilt from the top without a highlight, and its
    // window sized to them again. FALSE when the list is not shown (the
    // entries are left alone).
    BOOL UpdateItems(const CStringList& strings);
    // Menu items, separators included.
    int GetCount() const;
    // The text of the index-th text entry; the output is left alone when there is none.
    void GetItemText(int index, CString& text) const;
    int GetCurSel();
    // The previous selection; without a window only remembered until shown.
    int SelectItem(int index);
    // The first text entry after startAfter (-1: all) whose text begins with
    // the prefix, case ignored; -1 when none (no wrapping around).
    int FindItem(int startAfter, LPCSTR prefix) const;
    int CommandToIndex(int command) const;
    // Colours 0xFF000000 are the look's.
    void SetHighlightedWords(const CStringArray& words, COLORREF background, COLORREF text);
    // Where the first highlighted word lies in a text: FALSE without words or colours.
    BOOL FindHighlight(const CString& text, int& start, int& length) const;
    COLORREF GetHighlightBackground() const { return m_clrHighlightBack; }
    COLORREF GetHighlightText() const { return m_clrHighlightText; }
    // Opens the list at a screen point for its owner; the menu sounds are
    // off while it opens and as they were afterwards, also on failure.
    BOOL ShowForOwner(CPoint point, CWnd* owner);
    // One type-ahead character: TRUE when it moved the selection.
    BOOL TypeAhead(char character);
    const CString& GetSearchText() const { return m_strSearch; }
    // The entry height for a font of this tmHeight (0: the popup's own).
    static int RowHeightForFont(int textHeight, int popupHeight);
    // The entries' font; null: the popup's own.
    HFONT GetItemFont() const override { return nullptr; }
    // The row height of the entries' font, measured once (the popup's own without a font).
    int GetRowHeight(int barHeight) override;
    int GetChosenIndex() const { return m_nChosen; }
    HMENU GetMenuHandle() const { return m_menu.GetSafeHmenu(); }

    // Highlights the entry at a menu position and scrolls it into view (at
    // the top) when it lies outside the bar; -1 removes the highlight.
    void EnsureVisible(int position);

    void OnChooseItem(UINT command) override;
    // The popup's highlight moved to a row (a key or the mouse): the entry's
    // index, or -1 when no entry is highlighted, goes on to ForwardNotification.
    void OnChangeHot(int hot) override;
    // Where the owner hears the highlighted entry (a ribbon element tells its
    // parent window); nothing in this class.
    virtual void ForwardNotification(int /*index*/) {}
    // The entry's text inside the row less 6 scaled pixels on each side,
    // with its first highlighted word marked.
    BOOL DrawItemText(CDC* dc, const CKTToolbarMenuButton& item, const CRect& rect, BOOL highlighted) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The index-th text entry's menu position; -1 when none.
    int PositionOf(int index) const;
    // The text entry a row of the bar shows; -1 for a separator or no row.
    int EntryAtRow(int row) const;
    int TextEntryCount() const;

    int m_nSelection = -1;
    CWnd* m_pOwner = nullptr;
    CMenu m_menu;
    CString m_strSearch;
    DWORD m_dwLastKey = 0;
    CStringArray m_words;
    COLORREF m_clrHighlightBack = COLORREF(-1);
    COLORREF m_clrHighlightText = COLORREF(-1);
    int m_nChosen = -1;
    int m_nRowHeight = -1;  // -1: not measured yet; 0: the popup's own
};
