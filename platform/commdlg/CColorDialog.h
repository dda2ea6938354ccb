// CColorDialog: the class library's colour dialog over ChooseColor. The
// custom colours are shared by every colour dialog of the process
// (GetSavedCustomColors) unless m_cc points elsewhere; a non-black
// initial colour is selected when the dialog opens.
//
// Thread contract: DoModal runs on the thread that owns the parent.
#pragma once

#include <afx.h>

#include "platform/afxdlg/CDialog.h"
#include "platform/commdlg/ChooseColor.h"

class CColorDialog : public CDialog {
    DECLARE_DYNAMIC(CColorDialog)
public:
    explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);

    CHOOSECOLORA m_cc;

    // IDOK with the colour chosen, else IDCANCEL.
    INT_PTR DoModal() override;
    COLORREF GetColor() const { return m_cc.rgbResult; }
    // The process's 16 custom colours (white until chosen).
    static COLORREF* GetSavedCustomColors();
};
