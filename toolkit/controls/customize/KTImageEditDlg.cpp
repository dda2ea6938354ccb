#include "toolkit/controls/customize/KTImageEditDlg.h"

IMPLEMENT_DYNAMIC(CKTImageEditDlg, CKTDialog)

CKTImageEditDlg::CKTImageEditDlg(CBitmap* bitmap, CWnd* parent, int bitsPerPixel)
    : CKTDialog(kTemplateId, parent), m_pBitmap(bitmap), m_nBitsPerPixel(bitsPerPixel)
{
}
