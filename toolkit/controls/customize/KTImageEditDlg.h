// The modal "Edit Button Image" dialog: the magnified canvas, a tools bar
// (pencil, fill, colour picker, line, rectangle, ellipse; copy, paste,
// clear), a colour palette and a true-size preview over a bitmap of the
// button image store's image size, edited in place. OK and Cancel only end
// the dialog; the caller decides whether to keep the changes.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxwin/CStatic.h"
#include "toolkit/controls/customize/ImagePaintArea.h"
#include "toolkit/dialogs/dialog/KTDialog.h"
#include "toolkit/toolbars/KTColorBar.h"
#include "toolkit/toolbars/KTToolBar.h"

class CBitmap;

// The editor's tools bar: a toolbar whose rows are as tall as its buttons.
class CKTImageEditorPaletteBar : public CKTToolBar {
    DECLARE_DYNAMIC(CKTImageEditorPaletteBar)
public:
    CKTImageEditorPaletteBar() = default;
    CKTImageEditorPaletteBar(const CKTImageEditorPaletteBar&) = delete;
    CKTImageEditorPaletteBar& operator=(const CKTImageEditorPaletteBar&) = delete;
    BOOL AllowAltCustomization() const override { return FALSE; }
    BOOL IsListedForCustomization() const override { return FALSE; }
};

class CKTImageEditDlg : public CKTDialog {
    DECLARE_DYNAMIC(CKTImageEditDlg)
public:
    static constexpr UINT kTemplateId = 16133;  // caption "Edit Button Image"
    static constexpr UINT kCanvas = 16513, kColors = 16516, kPreview = 16519, kToolsArea = 16533;
    static constexpr UINT kToolsBar = 16138, kToolsBarHighColor = 16139;
    // The tools bar's commands.
    static constexpr UINT kFill = 16901, kPencil = 16902, kPickColor = 16903, kLine = 16904, kRectangle = 16905,
                          kEllipse = 16906, kCopy = 16907, kPaste = 16908, kClear = 16909;

    // The bitmap is edited in place; bits per pixel -1: read from it.
    CKTImageEditDlg(CBitmap* bitmap, CWnd* parent = nullptr, int bitsPerPixel = -1);
    ~CKTImageEditDlg() override;
    CKTImageEditDlg(const CKTImageEditDlg&) = delete;
    CKTImageEditDlg& operator=(const CKTImageEditDlg&) = delete;

    CBitmap* Bitmap() const { return m_pBitmap; }
    int BitsPerPixel() const { return m_nBitsPerPixel; }

    // The picker's colour: selected in the palette, given to the canvas,
    // which goes back to the pencil.
    void PickColor(COLORREF color);
    // The canvas tool of a tools command (-1: not a tool).
    static int ModeOfCommand(UINT command);

    void ClearImage();
    void CopyImage();
    void PasteImage();

    CImagePaintArea& Canvas() { return m_wndLargeDrawArea; }
    CKTColorBar& Palette() { return m_wndPaletteBar; }
    CKTImageEditorPaletteBar& ToolsBar() { return m_wndPaletteBarTools; }
    const CRect& PreviewRect() const { return m_rectPreviewImage; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void CreateToolsBar();
    void CreatePalette();
    void LayoutPreview();
    // The frames around the bars.
    void Paint(CDC& dc);
    // The image at its size in the preview, in the dialog's coordinates.
    void PaintPreview(CDC& dc);
    void DrawPreviewItem(const DRAWITEMSTRUCT& item);
    void KeepPreviewAboveItsGroup();
    // The preview and the placeholder over it are drawn again.
    void InvalidatePreview();
    void ShowMessage(UINT stringId);
    // A copy of the image on the clipboard; FALSE when a step fails.
    BOOL PutCopyOnClipboard();
    CRect PlaceholderRect(CWnd& placeholder) const;

    CStatic m_wndColorPickerArea;
    CStatic m_wndPaletteBarLocation;
    CStatic m_wndPreviewArea;
    CImagePaintArea m_wndLargeDrawArea;
    CBitmap* m_pBitmap;  // not owned
    CSize m_sizeImage{0, 0};
    int m_nBitsPerPixel;
    CRect m_rectPreviewFrame{0, 0, 0, 0};
    CRect m_rectPreviewImage{0, 0, 0, 0};
    CKTImageEditorPaletteBar m_wndPaletteBarTools;
    CKTColorBar m_wndPaletteBar;
    CPalette m_palette;
};
