// The toolkit's tooltip: a tooltip that sizes, places and paints itself
// (a balloon is left to the tooltip class). It shows a background from the
// look or its own colours, a border with cut corners, the tool's image (a
// toolbar button's, or one its owner draws), a label, a description below
// a separator and a hint line with an icon. Its type's parameter record
// (from the tooltip manager) gives the colours, margins and delays; with
// use-the-look's-colours the look fills the record each time it shows.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxwin/CToolTipCtrl.h"
#include "toolkit/visual/KTToolTipParams.h"

class CKTBaseRibbonElement;
class CKTToolBar;
class CKTToolBarImages;
class CKTToolbarButton;

class CKTToolTipCtrl : public CToolTipCtrl {
    DECLARE_DYNCREATE(CKTToolTipCtrl)

public:
    CKTToolTipCtrl() = default;

    // ---- what a tip shows, in drawing-slot order ----
    // Finds the hot toolbar button, then stores the text with every tab
    // replaced by four blanks.
    virtual void SetDescription(const CString& description);
    // The tool's image size: the owner's answer, else the hot button's
    // image list's at the owner's DPI, else none.
    virtual CSize GetIconSize();
    // The look's tooltip fill, or the record's solid or angled-gradient fill.
    virtual void OnFillBackground(CDC* dc, CRect rect, COLORREF& textColor, COLORREF& borderColor);
    virtual CString GetLabel();
    // Cut corners before Windows 8 when the look gives a corner size (the
    // selected pen), else a one-pixel frame in the border colour.
    virtual void OnDrawBorder(CDC* dc, CRect rect, COLORREF borderColor);
    virtual BOOL OnDrawIcon(CDC* dc, CRect rect);
    virtual CSize OnDrawLabel(CDC* dc, CRect rect, BOOL calculateOnly);
    virtual CSize OnDrawDescription(CDC* dc, CRect rect, BOOL calculateOnly);
    virtual void OnDrawSeparator(CDC* dc, int left, int right, int y);
    virtual CSize OnDrawHint(CDC* dc, CRect rect, BOOL calculateOnly);

    // ---- the record ----
    // Copies the record (null: the defaults), switches the balloon style and
    // applies the delays; a record without delays after one with delays
    // gives the system's automatic delays back.
    void ApplyParams(const CKTToolTipParams* params);
    const CKTToolTipParams& GetParams() const { return m_params; }
    void ApplyDelays();

    // ---- per-show state ----
    // The ribbon element the tip is for and its help hint (kept only for an
    // element with a command).
    void SetRibbonElement(CKTBaseRibbonElement* element, LPCSTR hint);
    // Where to show instead of the system's position; (-1, -1): none.
    void SetFixedLocation(CPoint location) { m_fixedLocation = location; }
    CPoint GetFixedLocation() const { return m_fixedLocation; }
    const CString& GetDescription() const { return m_description; }
    const CString& GetHint() const { return m_hint; }
    // Draw-description on, a description, and not one equal to the label
    // while hide-equal is on.
    BOOL HasDescription() const;
    // Widths a described tip takes at least (0: none), for small images and
    // for images wider than 32 pixels at the window's DPI.
    void SetFixedWidth(int smallImages, int largeImages);
    int GetFixedWidth() const;
    // Literal text: no "&&" becomes "&" (list boxes and other item tips).
    void SetLiteralText(BOOL literal) { m_literalText = literal; }
    // The toolbar button under the cursor becomes the hot button (not for
    // a ribbon element, and only for a toolbar owner).
    void FindHotToolbarButton();
    CKTToolbarButton* GetHotButton() const { return m_pHotButton; }
    CKTToolBar* GetOwnerToolBar() const { return m_pToolBar; }
    CSize GetMargins() const { return m_margins; }
    CSize GetImageSize() const { return m_imageSize; }

protected:
    int OnCreate(LPCREATESTRUCT create);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    void OnShow(NMHDR* header, LRESULT* result);
    void OnPop(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    BOOL IsBalloon() const { return m_params.balloon; }
    CWnd* OwnerWindow() const;
    // Label and description as shown: "&&" as "&" unless literal.
    CString Shown(CString text) const;
    int Scaled(int value) const;
    // The size the content takes (image, label, description, hint, margins).
    CSize MeasureContent();
    // Places the tip for the cursor; TRUE when it chose the position itself.
    BOOL Place(CSize size);
    void SetZOrder();
    void PaintContent(CDC& dc, const CRect& client);

    CKTToolTipParams m_params;
    BOOL m_delaysReset = FALSE;  // the next delay update restores the system's
    CKTToolBar* m_pToolBar = nullptr;  // the parent, when a toolbar
    CKTToolbarButton* m_pHotButton = nullptr;
    CKTToolBarImages* m_pHotImages = nullptr;  // what the hot button draws from
    CKTBaseRibbonElement* m_pRibbonElement = nullptr;
    int m_ribbonImageData = 0;  // handed between the element's size and drawing queries
    CString m_hint;
    CString m_description;
    CSize m_imageSize{0, 0};
    CSize m_cornerSize{0, 0};
    CSize m_margins{0, 0};
    CPoint m_fixedLocation{-1, -1};
    int m_fixedWidthSmall = 0;
    int m_fixedWidthLarge = 0;
    BOOL m_imageFromOwner = FALSE;
    BOOL m_literalText = FALSE;
};
