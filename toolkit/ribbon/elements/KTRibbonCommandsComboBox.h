// The ribbon's command search box: an edit element in the tab row (or the
// caption) whose every text change searches the ribbon's commands by the
// words typed and shows copies of the commands found in a results popup
// (CKTCommandsMenu), highlighted words and all, where the keyboard of the
// box moves through them and Enter runs one. In a frame's caption bar,
// which has no ribbon, the frame's menus and toolbars are searched instead
// and each command found becomes a ribbon button the box owns. The owner of
// the bar may add items of its own to every results popup through a
// registered message.
#pragma once

#include <vector>

#include "toolkit/ribbon/elements/KTRibbonEdit.h"

class CKTCommandsMenu;

// What the bar's parent gets with "VIVI_ON_GET_RIBBON_COMMANDS_MENU_CUSTOM_ITEMS":
// it appends new elements to items, which the search box then owns.
struct CKTRibbonCommandsCustomItems {
    CString text;
    CString previousText;
    CKTRibbonElementArray items;
};

class CKTRibbonCommandsComboBox : public CKTRibbonEdit {
    DECLARE_DYNCREATE(CKTRibbonCommandsComboBox)
public:
    enum DisplayMode { kInTabRow = 0, kInCaption = 1, kCompact = 2 };
    enum ImageMode { kImageAuto = 0, kImageBulb = 1, kImageMagnifier = 2 };

    CKTRibbonCommandsComboBox();
    // width in pixels at 96 DPI.
    CKTRibbonCommandsComboBox(UINT id, LPCSTR prompt, int width);
    ~CKTRibbonCommandsComboBox() override;

    // ---- the search ----
    // Searches for the words of the text and shows, keeps or closes the results.
    BOOL OnEditChange() override;
    // Deletes the shown results, forgets the found elements and closes the results popup.
    void ClearFoundCommands();
    // Closes the results popup; FALSE when the recorded window is no results popup.
    BOOL CloseCommandsMenu();
    static void DeleteElements(CKTRibbonElementArray& elements);
    const CKTRibbonElementArray& GetShownResults() const { return m_shown; }
    const CKTRibbonElementArray& GetFoundElements() const { return m_found; }
    // The open results popup; null for none.
    CKTCommandsMenu* GetCommandsMenu() const;
    // The words of a text: the pieces between single spaces, lower-cased.
    static std::vector<CString> SplitWords(const CString& text);

    // ---- settings the bar gives ----
    void SetDisplayMode(int mode) { m_nDisplayMode = mode; }
    int GetDisplayMode() const { return m_nDisplayMode; }
    void SetImageMode(int mode) { m_nImageMode = mode; }
    int GetImageMode() const { return m_nImageMode; }

    // ---- the edit's slots ----
    // Enter on the highlighted result of the open results popup runs it.
    BOOL OnProcessKey(UINT key) override;
    BOOL ExecuteCommand(BOOL) override { return FALSE; }  // the box has no command of its own
    BOOL IsSearchBox() const override { return TRUE; }
    BOOL IsCompactSearch() const override { return m_nDisplayMode == kCompact; }
    void DrawSearchImage(CDC* dc, CRect rect) override;
    void FillAccessibilityData(CWnd* host, CKTAccessibilityData& data) override;
    // The results popup went: the results go with it.
    void OnDroppedDownMenuClosed() override;

private:
    // The passes over the bar's elements, in order, until one reaches the limit.
    void FindResults(CKTRibbonBar& bar, const std::vector<CString>& words, CKTRibbonElementArray& out) const;
    // The caption bar's frame searches its menus and toolbars: a new button
    // for each command found, parented to the bar (the caller owns them).
    static void FindFrameResults(CKTRibbonBar& bar, const std::vector<CString>& words, CKTRibbonElementArray& out);
    // The same elements as the last search found (from the frame: the same
    // commands with the same labels).
    BOOL SameResults(const CKTRibbonElementArray& found) const;
    // Copies of the found elements (one a command), then the owner's items.
    void BuildShownResults(CKTRibbonBar& bar, const CKTRibbonElementArray& found, const CString& previous);
    void AddCustomItems(CKTRibbonBar& bar, const CString& previous);
    void ShowCommandsMenu(CKTRibbonBar& bar, const std::vector<CString>& words);
    static void SetHighlightWords(CKTRibbonBar& bar, const std::vector<CString>& words);

    CKTRibbonElementArray m_shown;  // owned
    CKTRibbonElementArray m_found;  // owned only when m_bOwnsFound
    BOOL m_bOwnsFound = FALSE;      // the found elements came from the frame's search
    CString m_strLastSearch;
    HWND m_hMenu = nullptr;
    int m_nDisplayMode = kInTabRow;
    int m_nImageMode = kImageAuto;
    CKTToolBarImages m_bulbImages;
    COLORREF m_clrBulb = COLORREF(-1);
    CKTToolBarImages m_magnifierImages;
    COLORREF m_clrMagnifier = COLORREF(-1);
};
