// What a toolkit find or find-and-replace dialog answers, whichever kind
// it is (themed, or the class library's): the request and its options, the
// texts, and its window. The owner is kept by window handle: a request or
// the closing notice reaches it only while that window exists.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/commdlg/FindReplace.h"

class CKTBaseFindDlg {
public:
    // The toolkit's templates and the controls on them.
    static constexpr UINT kReplaceTemplateId = 17334;
    static constexpr UINT kFindTemplateId = 17335;
    static constexpr UINT kFindEditId = 17336;
    static constexpr UINT kReplaceEditId = 17337;
    static constexpr UINT kWholeWordId = 17338;
    static constexpr UINT kMatchCaseId = 17339;
    static constexpr UINT kDirectionId = 17340;
    static constexpr UINT kUpId = 17341;
    static constexpr UINT kDownId = 17342;
    static constexpr UINT kReplaceId = 17343;
    static constexpr UINT kReplaceAllId = 17344;

    CKTBaseFindDlg() = default;
    // Tells a still living owner window that the dialog is gone.
    virtual ~CKTBaseFindDlg();
    CKTBaseFindDlg(const CKTBaseFindDlg&) = delete;
    CKTBaseFindDlg& operator=(const CKTBaseFindDlg&) = delete;

    // ---- overridable behaviour, in slot order ----
    virtual CWnd* GetDialog() = 0;
    // Posts the dialog WM_CLOSE and forgets the owner.
    virtual void CloseDialog();
    virtual void FocusDialog();
    virtual void DestroyDialog();
    // A replace dialog always searches down and shows no direction.
    virtual BOOL Create(BOOL findOnly, LPCSTR findText, LPCSTR replaceText, DWORD flags, CWnd* owner) = 0;
    virtual BOOL IsTerminating() const { return m_bTerminating; }
    virtual CString GetReplaceString() const { return m_strReplace; }
    virtual CString GetFindString() const { return m_strFind; }
    virtual int GetFlags() const { return m_nFlags; }
    virtual BOOL SearchDown() const { return m_nSearchDown == 1; }
    virtual BOOL FindNext() const { return (m_nFlags & FR_FINDNEXT) != 0; }
    virtual BOOL MatchCase() const { return m_bMatchCase; }
    virtual BOOL MatchWholeWord() const { return m_bWholeWord; }
    virtual BOOL ReplaceCurrent() const { return (m_nFlags & FR_REPLACE) != 0; }
    virtual BOOL ReplaceAll() const { return (m_nFlags & FR_REPLACEALL) != 0; }

    HWND GetOwnerWindow() const { return m_hwndOwner; }

protected:
    // Steps 1-2 of creation: the flags a replace dialog adds, the owner and
    // the state; the flags to create with.
    DWORD PrepareCreate(BOOL findOnly, LPCSTR findText, LPCSTR replaceText, DWORD flags, CWnd* owner);
    // The request with its options, sent to a living owner.
    void SendRequest(int request);

    HWND m_hwndOwner = nullptr;
    BOOL m_bFindOnly = FALSE;
    CString m_strFind;
    CString m_strReplace;
    int m_bWholeWord = FALSE;
    int m_bMatchCase = FALSE;
    int m_nSearchDown = 1;
    int m_nFlags = 0;
    BOOL m_bTerminating = FALSE;
};
