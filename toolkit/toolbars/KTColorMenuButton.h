// The toolbar menu button whose drop-down is a colour bar: it keeps a
// colour (drawn as a strip under its image; -1 shows the automatic
// colour), the palette and parts of its bar, and, per command, the colour
// last chosen (which a bar without an owner also records). A colour set
// with notification reaches every colour button and torn-off colour bar of
// the command. The document's colours are asked of the frame once per
// opening. The archive keeps the bar's set-up, not the colour; its palette
// count is bounded, and a larger one fails the load and leaves the button
// as it was.
// Thread contract: user-interface thread only.
#pragma once

#include <map>

#include "platform/afxgdi/GdiObject.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/List.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

class CKTColorBar;

class CKTColorMenuButton : public CKTToolbarMenuButton {
    DECLARE_SERIAL(CKTColorMenuButton)
public:
    // The most palette colours an archive may name (a palette holds at most this many entries).
    static constexpr DWORD kMaxArchivedColors = 1024;

    CKTColorMenuButton() = default;
    CKTColorMenuButton(UINT command, int image, LPCSTR text = nullptr)
        : CKTToolbarMenuButton(command, nullptr, image, text) {}

    // ---- added behaviour, in slot order ----
    // Keeps the colour (-1: the automatic colour), records it for the
    // button's command and redraws the button; with notifyOthers the other
    // colour buttons and the torn-off colour bars of the command get it.
    virtual void SetColor(COLORREF color, BOOL notifyOthers = TRUE);
    // The system's colour dialog with the Windows-dialog flag, else the
    // toolkit's; TRUE with the colour chosen.
    virtual BOOL OpenColorDialog(COLORREF initial, COLORREF& chosen);
    // May draw the strip (or a box of the bar) itself: FALSE leaves it to the caller.
    virtual BOOL DrawColorBox(CDC* /*dc*/, const CRect& /*rect*/, COLORREF /*color*/, BOOL /*automatic*/,
                              BOOL /*enabled*/, BOOL /*pressed*/)
    {
        return FALSE;
    }
    // A torn-off copy of the bar with this button's command.
    virtual CKTColorBar* CreateColorBar(const CKTColorBar& source);

    COLORREF GetColor() const { return m_Color; }
    // The bar's set-up.
    void SetColors(const CArray<COLORREF, COLORREF>& colors);
    void SetColumnsNumber(int columns) { m_nColumns = columns; }
    int GetColumnsNumber() const { return m_nColumns; }
    void EnableAutomaticButton(LPCSTR text, COLORREF automatic, BOOL enable = TRUE);
    void EnableOtherButton(LPCSTR text, BOOL altDialog = TRUE, BOOL enable = TRUE);
    void EnableDocumentColors(LPCSTR text, BOOL enable = TRUE);
    const CArray<COLORREF, COLORREF>& GetColors() const { return m_Colors; }
    COLORREF GetAutomaticColor() const { return m_clrAutomatic; }
    // The colour the strip shows: shadow when disabled, else the colour or the automatic one.
    COLORREF GetStripColor() const;
    HPALETTE GetPaletteHandle() const { return HPALETTE(m_Palette.GetSafeHandle()); }

    // The colour last given for a command (-1 when none).
    static COLORREF GetColorByCmdID(UINT command);
    static void SetColorByCmdID(UINT command, COLORREF color) { ColorsByCommand()[command] = color; }
    static void ForgetColors() { ColorsByCommand().clear(); }
    // The registered message the frame answers with its document's colours.
    static UINT DocumentColorsMessage();

    // ---- menu button overrides ----
    void OnAttachToParent(CWnd* parent) override;
    int PaintInList(CDC* dc, const CRect& rect, BOOL selected) override;
    BOOL HasBadge() const override { return FALSE; }
    BOOL IsEmptyMenuAllowed() const override { return TRUE; }
    CKTPopupMenu* CreatePopupMenu() override;
    void CopyFrom(const CKTToolbarButton& other) override;
    void SerializeButton(CArchive& archive) override;
    void Paint(CDC* dc, const CRect& rect, CKTToolBarImages* images, BOOL horizontal = TRUE, BOOL customizing = FALSE,
               BOOL highlighted = FALSE, BOOL drawBorder = TRUE, BOOL grayDisabledButtons = TRUE) override;

protected:
    static std::map<UINT, COLORREF>& ColorsByCommand();
    void DrawStrip(CDC* dc, const CRect& imageRect, BOOL highlighted);
    void RebuildPalette();

    COLORREF m_Color = COLORREF(-1);
    COLORREF m_clrAutomatic = 0;
    CArray<COLORREF, COLORREF> m_Colors;
    CPalette m_Palette;
    int m_nColumns = -1;
    int m_nVertDockColumns = -1;
    int m_nHorzDockRows = -1;
    BOOL m_bIsAutomaticButton = FALSE;
    BOOL m_bIsOtherButton = FALSE;
    BOOL m_bIsDocumentColors = FALSE;
    CString m_strAutomaticButtonLabel;
    CString m_strOtherButtonLabel;
    CString m_strDocumentColorsLabel;
    BOOL m_bStdColorDlg = FALSE;  // the system's dialog for "other"
};
