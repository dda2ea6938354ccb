// The masked edit: a single-line edit that takes input only at the input
// positions ('_') of a template, each limited by its mask character and
// optionally by a set of valid characters. Literals stay in place, typing
// overwrites, deleting shifts only within a run of equal mask characters.
// The stored text is always template-shaped and the window shows it after
// every operation. Each byte is classified as an unsigned value, so bytes
// of multi-byte characters are refused and never split across positions;
// positions beyond a short mask accept nothing.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/controls/KTEdit.h"

class CKTMaskEdit : public CKTEdit {
    DECLARE_DYNAMIC(CKTMaskEdit)
public:
    static constexpr char kInputPosition = '_';

    CKTMaskEdit() = default;
    ~CKTMaskEdit() override = default;
    CKTMaskEdit(const CKTMaskEdit&) = delete;
    CKTMaskEdit& operator=(const CKTMaskEdit&) = delete;

    // Before creation: the mask, the template, the placeholder and the valid characters (null: none).
    void EnableMask(LPCSTR mask, LPCSTR inputTemplate, char placeholder = '_', LPCSTR validChars = nullptr);
    void DisableMask();
    void SetValidChars(LPCSTR validChars = nullptr);
    // The input characters (placeholders left out unless asked), or the text without a mask.
    CString GetValue(BOOL withPlaceholders = FALSE) const;
    // Sets the text (with or without the literals); FALSE when it does not fit.
    BOOL SetValue(LPCSTR text, BOOL withLiterals = TRUE);
    const CString& GetStoredText() const { return m_str; }
    // A group of input positions: from the position (forward: the group holding or
    // ending at it, else the next; backward: holding it, else the previous).
    void GetGroupBounds(int& start, int& end, int position = 0, BOOL forward = TRUE) const;

    // ---- added behaviour, in slot order ----
    virtual BOOL IsMaskedChar(char character, char maskChar) const;
    virtual BOOL CheckChar(char character, int position);
    BOOL IsPromptVisible() const override;

    BOOL m_bGetMaskedCharsOnly = TRUE;  // WM_GETTEXT reports the input characters only
    BOOL m_bSetMaskedCharsOnly = FALSE; // WM_SETTEXT and pastes give the input characters only

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    BOOL IsInputPosition(int position) const;
    char MaskAt(int position) const;
    BOOL HasGroups() const;
    // The end (exclusive) of the run of equal mask characters from the position, within the group end.
    int RunEnd(int position, int groupEnd) const;
    CString WindowTextByDefault();
    void ShowStoredText();
    void Beep() const;
    BOOL ValidateWindowText(BOOL restore, int selStart, int selEnd);

    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetText(WPARAM size, LPARAM buffer);
    LRESULT OnCutOrClear(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnPaste(WPARAM wParam, LPARAM lParam);
    BOOL OnKey(UINT key);
    BOOL OnChar(UINT character, WPARAM wParam, LPARAM lParam);
    // Backspace or Delete without a mask: the plain edit's, then checked.
    void PassDeletionToEdit(UINT key, int selStart, int selEnd);
    // The selection lies in one group (its bounds out); else a beep selects the group.
    BOOL SelectionWithinGroup(int selStart, int selEnd, int& start, int& end);
    void DeleteBackwards();
    void DeleteForwards();
    void DeleteInRun(int from, int to, int caret);
    void MoveHome(BOOL shift);
    void MoveEnd(BOOL shift);
    void MoveLeft(BOOL shift, BOOL control);
    void MoveRight(BOOL shift, BOOL control);
    void ClampSelectionToGroup();

    CString m_str;                 // the full text with literals and placeholders
    CString m_strMask;
    CString m_strInputTemplate;
    char m_chMaskInputTemplate = '_';
    CString m_strValid;
    BOOL m_bMaskKeyInProgress = FALSE;
    BOOL m_bPasteProcessing = FALSE;  // default processing of our own editing
    BOOL m_bSetTextProcessing = FALSE;
};
