// The class library's rich edit control: a CWnd over "RichEdit20A" (plain text).
#pragma once

#include <richedit.h>

#include "platform/afxwin/CWnd.h"
#include "platform/mfc/CString.h"

// Presents a rich edit window as a typed object, with the state kept in the window. One of the two
// create calls must succeed before the rest is useful. The format methods take a non-const
// reference because they write the structure's size into it, even when setting. Event
// notifications depend on the mask, so a parent that wants them must set it after creation.
class CRichEditCtrl : public CWnd {
    DECLARE_DYNAMIC(CRichEditCtrl)

public:
    CRichEditCtrl() = default;

    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    virtual BOOL CreateEx(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id);

    DWORD GetEventMask() const;
    DWORD SetEventMask(DWORD mask);
    COLORREF SetBackgroundColor(BOOL useSystem, COLORREF colour);
    BOOL SetDefaultCharFormat(CHARFORMATA& format);
    BOOL SetSelectionCharFormat(CHARFORMATA& format);
    DWORD GetDefaultCharFormat(CHARFORMATA& format) const;
    void LimitText(long limit = 0);
    void GetSel(CHARRANGE& range) const;
    void GetSel(long& start, long& end) const;
    void SetSel(CHARRANGE& range);
    void SetSel(long start, long end);
    void ReplaceSel(LPCSTR text, BOOL canUndo = FALSE);
    CString GetSelText() const;
    BOOL CanUndo() const;
    BOOL CanRedo() const;
    BOOL Undo();
    BOOL Redo();
    void EmptyUndoBuffer();
    UINT SetUndoLimit(UINT limit);
    BOOL SetTextMode(UINT mode);
    UINT GetTextMode() const;
    void Copy();
    void Cut();
    void Paste();
    void Clear();
    long GetTextLength() const;
    BOOL GetModify() const;
    void SetModify(BOOL modified = TRUE);
    BOOL SetReadOnly(BOOL readOnly = TRUE);
};
