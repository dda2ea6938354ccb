/*
 * Builds a tip record from a control, its glyph settings and one string holding both title and
 * description; null text leaves both empty.
 */
#include "toolkit/dialogs/dialog/KTControlInfoTip.h"

CKTControlInfoTip::CKTControlInfoTip(HWND control, LPCSTR text, int alignment, int image, BOOL clickable,
                                     CPoint offset)
    : m_hWnd(control), m_nVertAlign(alignment), m_nImage(image), m_bClickable(clickable), m_ptOffset(offset)
{
    const CString whole(text != nullptr ? text : "");
    const int newline = whole.Find('\n');
    if (newline < 0) {
        m_strText = whole;
        return;
    }
    m_strText = whole.Left(newline);
    // Later newlines stay in the description, and the first one is dropped.
    m_strDescription = whole.Mid(newline + 1);
}
