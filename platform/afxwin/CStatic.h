// CStatic: the class library's wrapper of a "Static" control. Owner-drawn
// statics reach DrawItem through the parent's reflection of WM_DRAWITEM.
#pragma once

#include "platform/afxwin/CWnd.h"
#include "platform/controls/StaticMessages.h"

class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
public:
    CStatic() = default;

    BOOL Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);

    // The setters answer the previous image, which stays the caller's.
    HICON SetIcon(HICON icon);
    HICON GetIcon() const;
    HBITMAP SetBitmap(HBITMAP bitmap);
    HBITMAP GetBitmap() const;
    HENHMETAFILE SetEnhMetaFile(HENHMETAFILE metafile);
    HENHMETAFILE GetEnhMetaFile() const;

    virtual void DrawItem(LPDRAWITEMSTRUCT drawItem) override;

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
