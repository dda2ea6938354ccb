// CFindReplaceDialog: the class library's find and replace dialog over
// FindText and ReplaceText. Made with new and Create; the object is tied
// to the window and deletes itself when the window goes. The owner's
// handler of the registered "commdlg_FindReplace" message gets the object
// with GetNotifier and asks it what was requested.
//
// Thread contract: used on the thread that owns its window.
#pragma once

#include <afx.h>

#include "platform/afxdlg/CDialog.h"
#include "platform/commdlg/FindReplace.h"

class CFindReplaceDialog : public CDialog {
    DECLARE_DYNAMIC(CFindReplaceDialog)
public:
    CFindReplaceDialog();
    ~CFindReplaceDialog() override;

    FINDREPLACEA m_fr;

    // Makes the modeless dialog (a find-only one or a replace one) owned by
    // the parent (the main window when null).
    BOOL Create(BOOL findDialogOnly, LPCSTR findWhat, LPCSTR replaceWith = nullptr, DWORD flags = FR_DOWN,
                CWnd* parent = nullptr);
    // The dialog whose record the message's lParam is; null for any other.
    static CFindReplaceDialog* GetNotifier(LPARAM lParam);

    CString GetFindString() const;
    CString GetReplaceString() const;
    BOOL SearchDown() const;
    BOOL FindNext() const;
    BOOL MatchCase() const;
    BOOL MatchWholeWord() const;
    BOOL ReplaceCurrent() const;
    BOOL ReplaceAll() const;
    BOOL IsTerminating() const;

    // The buttons belong to the dialog procedure: nothing is ended here.
    void OnOK() override;
    void OnCancel() override;

protected:
    void PostNcDestroy() override;

private:
    static constexpr WORD kTextSize = 128;
    char m_szFindWhat[kTextSize];
    char m_szReplaceWith[kTextSize];
};
