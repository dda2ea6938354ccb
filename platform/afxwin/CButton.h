// CButton: the class library's wrapper of a "Button" control. Owner-drawn
// buttons reach DrawItem through the parent's reflection of WM_DRAWITEM.
#pragma once

#include "platform/afxwin/CWnd.h"
#include "platform/controls/ButtonMessages.h"

class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    CButton() = default;

    BOOL Create(LPCSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);

    UINT GetState() const;
    void SetState(BOOL highlight);
    int GetCheck() const;
    void SetCheck(int check);
    UINT GetButtonStyle() const;
    void SetButtonStyle(UINT style, BOOL redraw = TRUE);
    HBITMAP SetBitmap(HBITMAP bitmap);
    HBITMAP GetBitmap() const;
    HICON SetIcon(HICON icon);
    HICON GetIcon() const;
    // Command links: the note below the caption and the shield.
    BOOL SetNote(LPCWSTR note);
    // Copies the note into `note` (of *length characters); on FALSE *length holds the length needed.
    BOOL GetNote(LPWSTR note, UINT* length) const;
    UINT GetNoteLength() const;
    BOOL SetShield(BOOL shield);
    void Click();

    // Owner-drawn buttons draw here.
    virtual void DrawItem(LPDRAWITEMSTRUCT drawItem) override;

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
