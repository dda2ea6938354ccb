// The toolkit's themed static control: a subclassed static window that
// draws its text, icon or image itself whenever it needs anything the
// system cannot do (the look's colours, glass, its own text colour, an
// image list, a large font), draws its border and etched lines through
// the look, and can size itself to its content. Every other static is
// left to the system's painting.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxwin/CStatic.h"
#include "toolkit/graphics/KTToolBarImages.h"

class CKTStatic : public CStatic {
    DECLARE_DYNCREATE(CKTStatic)

public:
    // How SizeToContent picks the lines.
    enum SizeMode { kSizeByHeight = 0, kSizeSingleLine = 1, kSizeMultiLine = 2 };

    CKTStatic();
    CKTStatic(const CKTStatic&) = delete;
    CKTStatic& operator=(const CKTStatic&) = delete;

    // ---- overridable behaviour, in slot order ----
    // Mode 0 keeps one line when the window is lower than two text lines.
    virtual void SizeToContent(int mode = kSizeByHeight);
    virtual void OnDraw(CDC* dc);
    // The non-client frame or a look-drawn etched line; false when nothing was drawn.
    virtual bool OnDrawBorder(CDC* dc);
    // The static paints itself instead of leaving it to the system.
    virtual bool IsOwnerDraw() const;

    // At most one of the two large fonts is on; with resize the window
    // takes its one-line extent in that font.
    void SetLargeFont(BOOL on, BOOL resize = TRUE);
    void SetMediumLargeFont(BOOL on, BOOL resize = TRUE);
    BOOL IsLargeFont() const { return m_bLargeFont; }
    BOOL IsMediumLargeFont() const { return m_bMediumLargeFont; }

    // The text format a style draws its text with (the text decides the tabs).
    static UINT TextFormatForStyle(DWORD style, const CString& text);
    // Style types the system paints (unless an image list has images).
    static bool IsSelfPaintingType(DWORD style);

    // ---- settings (public) ----
    BOOL m_bOnGlass = FALSE;
    BOOL m_bVisualManagerStyle = FALSE;
    BOOL m_bBackstageMode = FALSE;
    COLORREF m_clrText = COLORREF(-1);  // -1: the look's colour
    BOOL m_bDpiScaledIcon = FALSE;      // an icon scaled from the system DPI to the window's
    BOOL m_bShowUnderlines = FALSE;
    CKTToolBarImages m_images;          // when it holds images, image 0 replaces text and icon

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    LRESULT OnPaint();
    LRESULT OnPrint(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    LRESULT OnChangeUnderline(WPARAM wParam, LPARAM lParam);
    // The parent repaints its area under the static (and the static with it).
    void RedrawParentUnder();
    void RedrawNow();

    void DrawImage(CDC* dc, const CRect& rect);
    void DrawIcon(CDC* dc, const CRect& rect);
    void DrawTextContent(CDC* dc, const CRect& rect);
    CString DrawnText() const;
    COLORREF TextColor() const;
    HFONT DrawingFont();
    bool IsLookDrawnLine() const;
    bool HasBorderStyle() const;
    CSize DpiScaledIconSize(HICON icon) const;

    HFONT m_hFont = nullptr;
    BOOL m_bPrinting = FALSE;
    BOOL m_bLargeFont = FALSE;
    BOOL m_bMediumLargeFont = FALSE;
};
