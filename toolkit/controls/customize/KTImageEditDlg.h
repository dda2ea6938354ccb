// The button image editor: a modal dialog over a bitmap of the button image
// store's image size. Ending with OK means the bitmap was changed; the
// drawing tools come with the editor's own behaviour.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/dialogs/dialog/KTDialog.h"

class CBitmap;

class CKTImageEditDlg : public CKTDialog {
    DECLARE_DYNAMIC(CKTImageEditDlg)
public:
    static constexpr UINT kTemplateId = 16133;  // caption "Edit Button Image"

    // The bitmap is edited in place; bits per pixel -1: read from it.
    CKTImageEditDlg(CBitmap* bitmap, CWnd* parent = nullptr, int bitsPerPixel = -1);
    CKTImageEditDlg(const CKTImageEditDlg&) = delete;
    CKTImageEditDlg& operator=(const CKTImageEditDlg&) = delete;

    CBitmap* Bitmap() const { return m_pBitmap; }
    int BitsPerPixel() const { return m_nBitsPerPixel; }

private:
    CBitmap* m_pBitmap;  // not owned
    int m_nBitsPerPixel;
};
