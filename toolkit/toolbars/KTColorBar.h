// A colour palette laid out as a toolbar of small colour boxes: an optional
// automatic button on top, the palette in rows and columns, an optional
// labelled group of document colours and an optional other-colours button
// that opens a colour dialog, beside a box with the selected colour when the
// palette lacks it. It is a popup menu bar, so it normally lives in a popup
// (`CColorPopup`); a copy stands as a toolbar of its own, and it can be a
// child control of a dialog (`CreateControl`). Choosing a box tells the
// owning colour button or, for a bar without an owner, sends the bar's
// command to its owner window.
// Thread contract: user-interface thread only.
#pragma once

#include "platform/afxgdi/GdiObject.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/List.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"

class CKTColorButton;
class CKTColorMenuButton;
class CKTGridCtrl;
class CKTToolBarColorButton;

class CKTColorBar : public CKTPopupMenuBar {
    DECLARE_SERIAL(CKTColorBar)
public:
    static constexpr COLORREF kNoColor = COLORREF(-1);
    static constexpr int kDefaultMargin = 4;
    // The system colour dialog's flags: the full dialog, any colour.
    static constexpr DWORD kColorDialogFlags = 0x102;

    // No colours, no selection, toolbar mode.
    CKTColorBar();
    CKTColorBar(const CArray<COLORREF, COLORREF>& colors, COLORREF selected, LPCSTR automaticText, LPCSTR otherText,
                LPCSTR documentText, const CList<COLORREF, COLORREF>& documentColors, int columns, int horzDockRows,
                int vertDockColumns, COLORREF automaticColor, UINT commandId, CKTColorButton* owner);
    // A copy that stands as a toolbar of its own (toolbar mode on, document
    // colours off).
    CKTColorBar(const CKTColorBar& source, UINT commandId);
    ~CKTColorBar() override;

    // ---- contents ----
    void SetAutomaticButton(LPCSTR text, COLORREF color, BOOL show = TRUE);
    void SetMoreColorsText(LPCSTR text, BOOL toolkitDialog = TRUE, BOOL show = TRUE);
    void SetHorzMargin(int margin);
    void SetVertMargin(int margin);
    int GetHorzMargin() const { return m_nHorzMargin; }
    int GetVertMargin() const { return m_nVertMargin; }
    void SelectColor(COLORREF color);
    COLORREF GetColor() const { return m_ColorSelected; }
    COLORREF GetAutomaticColor() const { return m_ColorAutomatic; }
    const CArray<COLORREF, COLORREF>& Colors() const { return m_colors; }
    UINT GetCommandID() const { return m_nCommandID; }
    void SetCommandID(UINT command) { m_nCommandID = command; }
    BOOL IsSystemDialog() const { return m_bStdColorDlg; }
    BOOL IsToolbarMode() const { return m_bIsTearOff; }
    BOOL IsBarEnabled() const { return m_bIsEnabled; }
    CKTColorButton* GetOwnerButton() const { return m_pParentBtn; }
    // The grid whose colour item opened the bar (instead of a colour
    // button): it takes the choice and is told when the bar closes.
    // Only a grid whose window is still there is told anything.
    void SetOwnerGrid(CKTGridCtrl* grid);
    CKTGridCtrl* GetOwnerGrid() const;
    void SetShowFrame(BOOL on) { m_bShowFrame = on; }
    // Document colours are laid out (otherwise only while the bar floats).
    void SetShowDocumentColors(BOOL on) { m_bShowDocColorsWhenDocked = on; }
    // The mouse works in toolbar customisation mode too.
    BOOL m_bInternal = FALSE;

    // The buttons again from the contents (needs a window).
    virtual void Rebuild();

    // The palette's entries (the 20 of the default palette without one) as
    // colours; the count.
    static int ColorsFromPalette(CPalette* palette, CArray<COLORREF, COLORREF>& colors);
    // A logical palette of the colours (at most 100) on displays with 8 bits
    // per pixel; none otherwise.
    void CreatePaletteFromColors(CPalette& palette) const;
    // The palette the boxes paint with, on a display of 8 bits per pixel.
    CPalette* SelectPalette(CDC* dc);

    // ---- sizes and layout ----
    CSize GetBoxSize() const { return m_BoxSize; }
    int GetTextButtonHeight() const { return m_nTextButtonHeight; }
    void SetBoxSize(CSize size);
    // From the menu image size and the bar's font, at the bar's DPI.
    void ComputeBoxSize();
    // The bar's size for a vertical or horizontal layout.
    CSize CalcColorBarSize(BOOL vertical) const;
    CSize CalcSize() override { return CalcColorBarSize(TRUE); }
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    void LayoutButtons() override;
    // Fits the boxes to the client area with the columns unchanged; every
    // fitting loop keeps the side between 1 and the client extent and stops
    // when a step no longer changes the bar's extent. The steps taken.
    int AdjustColumnsToHeight(BOOL square = TRUE, BOOL centre = TRUE);
    CPoint CentringOffset() const { return CPoint(m_nHorzOffset, m_nVertOffset); }
    // The column count a control of the rectangle takes for count colours
    // (0: automatic).
    static int ColumnsForControl(int count, CSize rect, int horzMargin, int vertMargin);

    // ---- windows ----
    virtual BOOL Create(CWnd* parent, DWORD style, UINT id, CPalette* palette = nullptr, int columns = 0,
                        int horzDockRows = -1, int vertDockColumns = -1);
    // A child control of a dialog at the rectangle.
    virtual BOOL CreateControl(CWnd* parent, const CRect& rect, UINT id, int columns = -1, CPalette* palette = nullptr);
    // The placeholder's rectangle, id and style (without WS_TABSTOP).
    BOOL CreateFromPlaceholder(CWnd* placeholder, int columns = -1, CPalette* palette = nullptr);

    // ---- choosing ----
    // The choice of a box: the owning colour button, else the owner window.
    virtual void ChooseButton(CKTToolBarColorButton* button);
    // The system's colour dialog (the toolkit's comes with the colour
    // dialog of the dialogs); TRUE with the colour on OK.
    virtual BOOL OpenColorDialog(COLORREF initial, COLORREF& chosen);
    // A hook that may draw a box itself.
    virtual BOOL DrawColorBox(CDC* /*dc*/, const CRect& /*rect*/, COLORREF /*color*/) const { return FALSE; }
    // The colour last chosen for a command (the colour menu buttons' record).
    static COLORREF LastColorOf(UINT command);
    static void ForgetLastColors();
    // The colour menu button whose popup holds the bar, else null.
    CKTColorMenuButton* GetColorMenuButton() const;
    // While non-zero the bar never closes its popup on Escape or on a click
    // outside (set along the chain while the colour dialog runs).
    int m_nBusy = 0;

    // ---- overrides ----
    BOOL SerializeState(CArchive& archive) override;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void DoPaint(CDC* dc) override;
    void SetHotButton(int index) override;
    BOOL ProcessKey(UINT key) override;
    BOOL OnSendCommand(const CKTToolbarButton* button) override;
    void ShowCommandMessage(UINT command) override;
    BOOL IsLocked() const override { return TRUE; }
    HRESULT get_accName(VARIANT child, BSTR* name) override;
    BOOL GetButtonTooltipText(const CKTToolbarButton& button, CString& text) const override;

protected:
    int OnCreate(LPCREATESTRUCT create);
    void OnDestroy();
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    // Double clicks, mouse leave, palette changes, DPI changes and the
    // rounded-corners question.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnBarMouseLeave();
    void TakeNewDpi();
    DECLARE_MESSAGE_MAP()

    void CommonInit();
    // The bar sits in a popup that a colour button or a colour dialog owns.
    BOOL IsOwnedPopup() const;
    // Closes the popup the bar sits in (WM_CLOSE to its parent).
    void ClosePopup();
    // Gives the focus back to the frame.
    void RestoreFrameFocus();
    void SetBusyAlongChain(int busy);
    BOOL MouseWorks() const;
    CKTToolBarColorButton* ColorButton(int index) const;

    int m_nNumColumns = 0;
    int m_nHorzDockRows = -1;
    int m_nVertDockColumns = -1;
    CArray<COLORREF, COLORREF> m_colors;
    CPalette m_Palette;
    CSize m_BoxSize{16, 16};
    int m_nTextButtonHeight = 24;
    COLORREF m_ColorSelected = kNoColor;
    COLORREF m_ColorAutomatic = kNoColor;
    CString m_strAutoColor, m_strOtherColor, m_strDocColors;
    CList<COLORREF, COLORREF> m_lstDocColors;
    UINT m_nCommandID = 0;
    BOOL m_bStdColorDlg = FALSE;
    BOOL m_bIsEnabled = TRUE;
    BOOL m_bIsTearOff = FALSE;
    BOOL m_bShowDocColorsWhenDocked = FALSE;
    CKTColorButton* m_pParentBtn = nullptr;  // not owned
    CKTGridCtrl* m_pWndGrid = nullptr;       // not owned
    HWND m_hwndGrid = nullptr;
    int m_nHorzOffset = 0, m_nVertOffset = 0;
    int m_nVertMargin = kDefaultMargin, m_nHorzMargin = kDefaultMargin;
    BOOL m_bShowFrame = FALSE;
    BOOL m_bInDialog = FALSE;  // the colour dialog runs
    int m_iPressed = -1;
    BOOL m_bMouseLeaveAsked = FALSE;
};
