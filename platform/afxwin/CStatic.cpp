/*
 * Wraps a static control: icons, bitmaps and metafiles are set and read with STM_ messages, and
 * drawing requests reflected by the parent are answered here. Images are passed as bare handles,
 * with no ownership taken by this class.
 */
#include "platform/afxwin/CStatic.h"

#include "platform/afxwin/OwnerDrawnItems.h"

IMPLEMENT_DYNAMIC(CStatic, CWnd)

BOOL CStatic::Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create("Static", text, style, rect, parent, id);
}

HICON CStatic::SetIcon(HICON icon)
{
    return reinterpret_cast<HICON>(SendMessage(STM_SETICON, WPARAM(icon)));
}

HICON CStatic::GetIcon() const
{
    return reinterpret_cast<HICON>(SendMessage(STM_GETICON));
}

HBITMAP CStatic::SetBitmap(HBITMAP bitmap)
{
    // The image type must match the control's style, SS_BITMAP here and SS_ENHMETAFILE for the
    // metafile pair.
    return reinterpret_cast<HBITMAP>(SendMessage(STM_SETIMAGE, IMAGE_BITMAP, LPARAM(bitmap)));
}

HBITMAP CStatic::GetBitmap() const
{
    return reinterpret_cast<HBITMAP>(SendMessage(STM_GETIMAGE, IMAGE_BITMAP));
}

HENHMETAFILE CStatic::SetEnhMetaFile(HENHMETAFILE metafile)
{
    return reinterpret_cast<HENHMETAFILE>(SendMessage(STM_SETIMAGE, IMAGE_ENHMETAFILE, LPARAM(metafile)));
}

HENHMETAFILE CStatic::GetEnhMetaFile() const
{
    return reinterpret_cast<HENHMETAFILE>(SendMessage(STM_GETIMAGE, IMAGE_ENHMETAFILE));
}

// Draws nothing; an owner-drawn static overrides it.
void CStatic::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CStatic::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // A request that is not answered falls through to CWnd, as do all other messages.
    if (message == WM_DRAWITEM && AnswerOwnerDrawRequest(*this, message, lParam, result))
        return TRUE;
    return CWnd::OnChildNotify(message, wParam, lParam, result);
}
