// The toolkit's colour dialog: a two-page sheet control ("Standard" with the
// colour hexagon and grey strip, "Custom" with the spectrum, luminance bar
// and numeric fields), a preview of the new colour over the colour the
// dialog was opened with, and a button that picks a colour from anywhere on
// the screen. The caller reads GetColor() (the new colour) after IDOK.
// On displays of 7 bits per pixel or fewer it hands over to the system
// colour dialog and ends with its answer.
//
// Picking from the screen runs a local message loop: every mouse move takes
// the screen pixel under the pointer; Enter keeps it, Esc restores the
// colour from before, a right or middle click, a left click or the
// application's deactivation end it. Ctrl+C or Ctrl+Insert copy the new
// colour as "RGB(r, g, b)".
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxgdi/GdiObject.h"
#include "platform/afxwin/CStatic.h"
#include "toolkit/controls/KTColorPickerCtrl.h"
#include "toolkit/dialogs/KTButton.h"
#include "toolkit/dialogs/dialog/KTDialog.h"

class CKTColorPage1;
class CKTColorPage2;
class CKTPropertySheetCtrl;
class CKTScreenWnd;

class CKTColorDialog : public CKTDialog {
    DECLARE_DYNAMIC(CKTColorDialog)
    friend class CKTScreenWnd;

public:
    static constexpr UINT kTemplateId = 16961;
    static constexpr UINT kPlaceholderId = 16970;
    static constexpr UINT kPickButtonId = 17045;
    static constexpr UINT kPreviewId = 16662;
    static constexpr UINT kPickBitmapId = 17046;
    static constexpr UINT kPickCursorId = 16145;  // of the application's resources
    // The system colour dialog's flags: full open, initial colour.
    static constexpr DWORD kSystemDialogFlags = 0x102;

    // The flags are not used. A palette handle given here is borrowed (never
    // recreated or deleted); without one the dialog makes and owns its own.
    explicit CKTColorDialog(COLORREF color = 0, DWORD flags = 0, CWnd* parent = nullptr, HPALETTE palette = nullptr);
    ~CKTColorDialog() override;

    COLORREF GetColor() const { return m_NewColor; }
    COLORREF GetOldColor() const { return m_CurrentColor; }
    CPalette* GetPalette() const { return m_pPalette; }
    BOOL OwnsPalette() const { return m_bIsMyPalette; }
    BOOL IsPicking() const { return m_bPickerMode; }
    CKTPropertySheetCtrl* GetSheet() const { return m_pPropSheet; }
    CKTColorPage1* GetStandardPage() const { return m_pColourSheetOne; }
    CKTColorPage2* GetCustomPage() const { return m_pColourSheetTwo; }
    CKTColorPickerCtrl& GetPreview() { return m_wndColors; }

    // Stores the new colour, shows it in the preview at once and tells OnColorChanged.
    void SetNewColor(COLORREF color);
    // The standard page's two pickers show the colour.
    void UpdateStandardPage(BYTE red, BYTE green, BYTE blue);
    // The custom page shows the colour.
    void UpdateCustomPage(BYTE red, BYTE green, BYTE blue);
    // Picking from the screen (the Select button); returns when picking ends.
    void PickFromScreen();
    // Ctrl+C or Ctrl+Insert: the new colour goes to the clipboard. The pages
    // ask too, as the sheet takes the keys of its pages for itself.
    BOOL CopyOnKey(const MSG* msg);

    // ---- overridable behaviour ----
    // Called whenever the new colour changes.
    virtual void OnColorChanged(COLORREF /*previous*/, COLORREF /*color*/) {}

    COLORREF m_CurrentColor;
    COLORREF m_NewColor;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The dialog's own part of initialisation (the toolkit's resources current).
    void InitColorPages();
    // The sheet and its pages over the placeholder; the dialog grows when the sheet is taller.
    void CreateSheet();
    // The system colour dialog in place of this one; this one ends with its answer.
    void RunSystemDialog();
    void RebuildPalette();
    void CopyColorToClipboard();
    void OnMouseMoveWhilePicking(CPoint point);
    void OnSysColorChange();
    // Leaves picking: capture released, the screen window gone, the main window in front.
    void EndPicking();
    // One message of the picking loop; FALSE when the loop ends.
    BOOL PickStep();
    static int BitsPerPixel();

    CKTButton m_btnColorSelect;
    CStatic m_wndStaticPlaceHolder;
    CKTColorPickerCtrl m_wndColors;
    CKTPropertySheetCtrl* m_pPropSheet = nullptr;
    CKTColorPage1* m_pColourSheetOne = nullptr;
    CKTColorPage2* m_pColourSheetTwo = nullptr;
    CPalette* m_pPalette = nullptr;
    BOOL m_bIsMyPalette = TRUE;
    BOOL m_bPickerMode = FALSE;
    HCURSOR m_hcurPicker = nullptr;
    HINSTANCE m_hCursorModule = nullptr;
    CKTScreenWnd* m_pScreenWnd = nullptr;
    COLORREF m_PickStartColor = 0;
};
