// The themed colour button: a button that shows a colour and opens a colour
// palette (a `CColorPopup` holding a `CKTColorBar`) when clicked, with Space,
// Down or Enter. The face is a colour box (with the automatic item's label
// beside a square box while the automatic colour is selected) and a drop
// arrow. Picking a colour in the palette calls UpdateColor, which tells the
// parent with WM_COMMAND (code 0).
//
// A button made in ribbon-style mode opens the drop-down of the ribbon
// colour gallery it embeds instead, and takes the gallery's choice.
// Thread contract: user-interface thread only.
#pragma once

#include "platform/afxgdi/GdiObject.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/List.h"
#include "platform/mfc/CString.h"
#include "toolkit/dialogs/KTButton.h"

class CColorPopup;
class CKTRibbonColorButton;

class CKTColorButton : public CKTButton {
    DECLARE_DYNCREATE(CKTColorButton)

public:
    static constexpr COLORREF kAutomatic = COLORREF(-1);

    explicit CKTColorButton(BOOL ribbonStyle = FALSE);
    ~CKTColorButton() override;

    // The automatic item's label (null: none) and the colour it stands for.
    void SetAutomaticItem(LPCSTR label, COLORREF color);
    // The other-colours item's label (null: none) and whether it opens the
    // toolkit's colour dialog (else the system's).
    void SetOtherItem(LPCSTR label, BOOL toolkitDialog = TRUE);
    // The colours the palette offers, in order.
    template <class Arg>
    void SetColorList(const CArray<COLORREF, Arg>& colors)
    {
        m_Colors.SetSize(colors.GetSize());
        for (INT_PTR i = 0; i < colors.GetSize(); ++i)
            m_Colors[i] = colors[i];
    }

    // Stores the colour (-1: automatic) and repaints at once with a window.
    virtual void SetColor(COLORREF color);
    // SetColor, then WM_COMMAND (code 0) with the button's id and window to
    // the parent.
    virtual void UpdateColor(COLORREF color);
    // May draw the colour box itself; FALSE leaves it to the button.
    virtual BOOL OnDrawColorBox(CDC* /*dc*/, const CRect& /*rect*/, COLORREF /*color*/, BOOL /*automatic*/,
                                BOOL /*enabled*/)
    {
        return FALSE;
    }
    // Opens the palette under the button, or closes it when it is open.
    virtual void ShowColorPopup();

    COLORREF GetColor() const { return m_Color; }
    COLORREF GetAutomaticColor() const { return m_ColorAutomatic; }
    const CArray<COLORREF, COLORREF>& GetColorList() const { return m_Colors; }
    BOOL IsRibbonStyle() const { return m_bRibbonStyle; }
    // The embedded gallery of the ribbon-style mode; null otherwise.
    CKTRibbonColorButton* GetGallery() const { return m_pGallery; }
    // The palette's bar holds the mouse: the button no longer tracks it.
    void ForgetMouseCapture() { m_bCaptured = FALSE; }
    // The logical palette of 256-colour displays again, from the source or the system's.
    void RebuildPalette(CPalette* source = nullptr);

    CSize SizeToContent(BOOL calculateOnly = FALSE) override;
    HRESULT get_accValue(VARIANT child, BSTR* value) override;

    // Set by the owner before the palette opens.
    int m_nColumns = -1;                 // -1: the colour bar decides
    BOOL m_bShowColorWhenDisabled = FALSE;
    BOOL m_bAltPopup = FALSE;            // handed to the popup
    BOOL m_bAutoSetFocus = TRUE;         // the colour bar takes the keyboard focus
    // The other-colours item opens the toolkit's colour dialog (else the system's).
    BOOL m_bAltColorDlg = TRUE;
    // The open palette (owned by the popup menu system), or null.
    CColorPopup* m_pPopup = nullptr;

protected:
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnFillBackground(CDC* dc, const CRect& rect) override;
    void OnDrawBorder(CDC* dc, CRect& rect, UINT state) override;
    void OnDrawFocusRect(CDC* dc, const CRect& rect) override;
    void DrawContent(CDC* dc, CRect rect, UINT state) override;

    // The button follows the system theme: the class-wide theme flag is on and the look uses the theme.
    BOOL IsColorButtonSystemThemed() const;
    // The width the drop arrow takes at the right of the face.
    int ArrowAreaWidth() const;
    void DrawAutomaticLabel(CDC* dc, const CRect& rect);
    void DrawColorBox(CDC* dc, CRect rect, COLORREF color, BOOL automatic);
    void DrawArrow(CDC* dc, CRect rect);
    CPoint PopupCorner() const;

    COLORREF m_Color = kAutomatic;
    COLORREF m_ColorAutomatic = kAutomatic;
    CArray<COLORREF, COLORREF> m_Colors;
    CList<COLORREF, COLORREF> m_lstDocColors;
    CString m_strOtherText;
    CString m_strDocColorsText;
    CString m_strAutoColorText;
    CPalette* m_pPalette = nullptr;
    BOOL m_bRibbonStyle = FALSE;
    CKTRibbonColorButton* m_pGallery = nullptr;  // owned
};
