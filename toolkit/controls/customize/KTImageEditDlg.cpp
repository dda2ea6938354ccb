/*
 * Runs a dialog that edits a caller's bitmap in place. OnInitDialog lets the base class attach the
 * placeholder controls, then creates the tools bar and the palette over two of them, hands the
 * bitmap to the canvas and lays out the preview. Commands arrive in OnCmdMsg, which changes the
 * canvas tool or colour or runs copy, paste or clear on that same bitmap. Paste and clear then
 * invalidate both the canvas and the preview, because both show it. WindowProc draws the frames
 * around the bars and has the preview drawn through its placeholder.
 */
#include "toolkit/controls/customize/KTImageEditDlg.h"

#include <algorithm>
#include <vector>

#include "platform/afxdlg/DataExchange.h"
#include "platform/afxwin/AfxMsg.h"
#include "platform/afxwin/CCmdUI.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/afxwin/WindowDc.h"
#include "platform/user/Clipboard.h"
#include "platform/user/MessageBox.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTLocalResource.h"
#include "toolkit/core/KTToolkitString.h"

IMPLEMENT_DYNAMIC(CKTImageEditorPaletteBar, CKTToolBar)
IMPLEMENT_DYNAMIC(CKTImageEditDlg, CKTDialog)

namespace {

constexpr UINT kCannotPaste = 16004, kInternalError = 16008, kCannotCopy = 16010, kOtherColorText = 16011;
// TransparentBlt leaves out pixels of this colour, so the preview and a pasted picture show the
// background there.
constexpr COLORREF kTransparent = RGB(192, 192, 192);
constexpr UINT kToolsBarId = 0xE800;
constexpr DWORD kToolsBarStyle = 0x50402808;
// Unscaled; LayoutPreview scales it for the window before it grows the frame by it.
constexpr int kPreviewMargin = 4;

}  // namespace

// The pointer is kept but not owned, so the bitmap must outlive the dialog. Its size is read here
// once and used for the preview, clear, copy and paste, so its dimensions must not change
// meanwhile. Without a usable bitmap the size stays 0 x 0.
CKTImageEditDlg::CKTImageEditDlg(CBitmap* bitmap, CWnd* parent, int bitsPerPixel)
    : CKTDialog(kTemplateId, parent), m_wndLargeDrawArea(this), m_pBitmap(bitmap), m_nBitsPerPixel(bitsPerPixel)
{
    if (bitmap != nullptr && bitmap->GetSafeHandle() != nullptr) {
        BITMAP info = {};
        bitmap->GetBitmap(&info);
        m_sizeImage = CSize(info.bmWidth, info.bmHeight);
        // Without a bitmap the value stays -1, which CreatePalette treats like a depth of 8 bits
        // or fewer.
        if (m_nBitsPerPixel == -1) m_nBitsPerPixel = info.bmBitsPixel;
    }
    EnableThemedLook(KTGetGlobalData().bDialogsThemed);
    SetUseToolkitResources(TRUE);
}

CKTImageEditDlg::~CKTImageEditDlg() = default;

// Attaches the template's controls to their members. OnInitDialog depends on this having run,
// since it measures, hides and resizes these windows.
void CKTImageEditDlg::DoDataExchange(CDataExchange* dx)
{
    CKTDialog::DoDataExchange(dx);
    DDX_Control(dx, int(kColors), m_wndColorPickerArea);
    DDX_Control(dx, int(kToolsArea), m_wndPaletteBarLocation);
    DDX_Control(dx, int(kPreview), m_wndPreviewArea);
    DDX_Control(dx, int(kCanvas), m_wndLargeDrawArea);
}

// Gives the placeholder's client area in the dialog's client coordinates. A hidden window keeps
// its rectangle, so this also works after the placeholder has been hidden. The cast is there
// because MapWindowPoints takes a non-const window.
CRect CKTImageEditDlg::PlaceholderRect(CWnd& placeholder) const
{
    CRect rect;
    placeholder.GetClientRect(rect);
    placeholder.MapWindowPoints(const_cast<CKTImageEditDlg*>(this), rect);
    return rect;
}

// The static control only marks the place: it is hidden and the bar is created there, one pixel
// further in, which leaves room for the frame that Paint draws around the bar.
void CKTImageEditDlg::CreateToolsBar()
{
    m_wndPaletteBarLocation.ShowWindow(SW_HIDE);
    CRect area = PlaceholderRect(m_wndPaletteBarLocation);
    area.DeflateRect(1, 1);
    // A failure here does not stop the dialog: OnInitDialog, Paint and WindowProc test the bar's
    // window handle before they use it.
    if (!m_wndPaletteBarTools.CreateToolBar(this, kToolsBarStyle, kToolsBarId)) return;
    m_wndPaletteBarTools.ModifyStyle(0, 0x8000);
    const KTGLOBAL_DATA& data = KTGetGlobalData();
    // The high-colour images need both the global setting and a colour depth of at least 16 bits;
    // otherwise 0 is passed in their place.
    const UINT hot = data.bHighColorImages && data.nBitsPerPixel > 15 ? kToolsBarHighColor : 0;
    m_wndPaletteBarTools.LoadFromResource(kToolsBar, 0, 0, TRUE, 0, 0, hot);
    m_wndPaletteBarTools.SetBarStyle((m_wndPaletteBarTools.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY) &
                                     ~(CBRS_GRIPPER | CBRS_BORDER_ANY));
    m_wndPaletteBarTools.SetOwner(this);
    // Asks for the bar's size at a length of three buttons plus 20. With buttons 23 wide that is 3
    // * 23 + 20 = 89. Only the height of the answer is used; the width stays that of the
    // placeholder.
    const CSize size = m_wndPaletteBarTools.CalcSizeForLength(m_wndPaletteBarTools.ButtonWidth() * 3 + 20, FALSE);
    m_wndPaletteBarTools.SetWindowPos(nullptr, area.left, area.top, area.Width(), size.cy + 10,
                                      SWP_NOZORDER | SWP_NOACTIVATE);
    CRect placeholder;
    m_wndPaletteBarLocation.GetWindowRect(placeholder);
    // The hidden placeholder follows the new height but keeps its position and width. A calculated
    // height of 66 gives a bar 76 high and a placeholder 86 high.
    m_wndPaletteBarLocation.SetWindowPos(nullptr, 0, 0, placeholder.Width(), size.cy + 20,
                                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Above 8 bits per pixel the bar gets the text for other colours, five columns and no palette. At
// 8 bits or fewer it gets a palette of at most 16 colours in four columns.
void CKTImageEditDlg::CreatePalette()
{
    m_wndColorPickerArea.ShowWindow(SW_HIDE);
    CRect area = PlaceholderRect(m_wndColorPickerArea);
    area.DeflateRect(1, 1);
    CPalette* palette = nullptr;
    int columns = 5;
    if (m_nBitsPerPixel > 8) {
        m_wndPaletteBar.SetMoreColorsText(KTLoadToolkitString(kOtherColorText), TRUE);
        m_wndPaletteBar.SetHorzMargin(1);
        m_wndPaletteBar.SetVertMargin(1);
    } else {
        // The system's 20 colours without the four of its middle (8 to 11).
        CArray<COLORREF, COLORREF> defaults;
        CKTColorBar::ColorsFromPalette(nullptr, defaults);
        // LOGPALETTE already contains one entry, so there is room for 17, one more than the loop
        // writes.
        std::vector<BYTE> buffer(sizeof(LOGPALETTE) + 16 * sizeof(PALETTEENTRY));
        auto* logical = reinterpret_cast<LOGPALETTE*>(buffer.data());
        logical->palVersion = 0x300;
        logical->palNumEntries = 0;
        for (INT_PTR i = 0; i < defaults.GetSize(); ++i) {
            // Of 20 colours, indices 0 to 7 and 12 to 19 remain. Index 12 goes to entry 8 and
            // index 19 to entry 15, which makes 16 entries.
            if (i >= 8 && i <= 11) continue;
            PALETTEENTRY& entry = logical->palPalEntry[logical->palNumEntries++];
            entry = PALETTEENTRY{GetRValue(defaults[i]), GetGValue(defaults[i]), GetBValue(defaults[i]), 0};
            // Keeps the writes inside the buffer if the list holds more than 20 colours.
            if (logical->palNumEntries == 16) break;
        }
        // The palette is a member because the bar is given a pointer to it, which a local object
        // would not outlive.
        m_palette.CreatePalette(logical);
        palette = &m_palette;
        columns = 4;
    }
    // The bar is created with kColors, the id under which OnCmdMsg expects a colour choice.
    if (!m_wndPaletteBar.CreateControl(this, area, kColors, columns, palette)) return;
    m_wndPaletteBar.AdjustColumnsToHeight();
    m_wndPaletteBar.SelectColor(RGB(0, 0, 0));
}

// The order matters: the base class attaches the controls, the bars are created over their
// placeholders, and only then is the canvas resized, because the bars' rectangles limit how wide
// it may grow.
BOOL CKTImageEditDlg::OnInitDialog()
{
    CKTDialog::OnInitDialog();
    // A mirrored main window gets a mirrored dialog. This comes before the bars are placed, since
    // mirroring reverses the direction of the client x coordinates.
    if (CWnd* main = AfxGetMainWnd())
        if ((main->GetExStyle() & WS_EX_LAYOUTRTL) != 0) ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    {
        CKTLocalResource scope;
        CreateToolsBar();
        CreatePalette();
    }
    // A canvas taller than wide becomes square when that still leaves room
    // left of the tools and the palette.
    CRect canvas;
    m_wndLargeDrawArea.GetWindowRect(canvas);
    ScreenToClient(canvas);
    if (canvas.Width() < canvas.Height()) {
        CRect tools, colors;
        if (m_wndPaletteBarTools.GetSafeHwnd() != nullptr) {
            m_wndPaletteBarTools.GetWindowRect(tools);
            ScreenToClient(tools);
        }
        if (m_wndPaletteBar.GetSafeHwnd() != nullptr) {
            m_wndPaletteBar.GetWindowRect(colors);
            ScreenToClient(colors);
        }
        // The side of the square is the canvas height. With left 10, width 200 and height 240,
        // right is 10 + 240 + 10 = 260, so both bars must start beyond 260. An empty rectangle
        // means that the bar was not created and sets no limit.
        const int right = canvas.left + canvas.Height() + 10;
        if ((tools.IsRectEmpty() || right < tools.left) && (colors.IsRectEmpty() || right < colors.left))
            m_wndLargeDrawArea.SetWindowPos(nullptr, 0, 0, canvas.Height(), canvas.Height(),
                                            SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    m_wndLargeDrawArea.SetBitmap(m_pBitmap);
    LayoutPreview();
    KeepPreviewAboveItsGroup();
    // Without this style the Tab key passes over the canvas.
    m_wndLargeDrawArea.ModifyStyle(WS_TABSTOP, 0);
    return TRUE;
}

// Centres the scaled image in the placeholder. If 16 pixels scale to 24 and the area starts at 100
// and is 60 wide, the left edge is 100 + (60 - 24) / 2 = 118. An image larger than the area gets a
// negative offset and sticks out on both sides. It must run again when the scale or the
// placeholder changes.
void CKTImageEditDlg::LayoutPreview()
{
    const CRect area = PlaceholderRect(m_wndPreviewArea);
    const CSize image(globalUtils.ScaleIntForWindow(m_sizeImage.cx, GetSafeHwnd()),
                      globalUtils.ScaleIntForWindow(m_sizeImage.cy, GetSafeHwnd()));
    m_rectPreviewImage = CRect(CPoint(area.left + (area.Width() - image.cx) / 2, area.top + (area.Height() - image.cy) / 2),
                               image);
    m_rectPreviewFrame = area;
    const int margin = globalUtils.ScaleIntForWindow(kPreviewMargin, GetSafeHwnd());
    m_rectPreviewFrame.InflateRect(margin, margin);
    // The canvas holds the rectangle that has to be redrawn after an edit. InvalidatePreview reads
    // it from there too, so it has to be set again with each layout.
    m_wndLargeDrawArea.m_rectParentPreviewArea = area;
}

void CKTImageEditDlg::KeepPreviewAboveItsGroup()
{
    // The group box around the preview fills its inside when it paints: the
    // preview goes above it and the group box leaves out what lies above.
    ::SetWindowPos(m_wndPreviewArea.GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    CRect preview;
    m_wndPreviewArea.GetWindowRect(preview);
    for (CWnd* child = GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
        CRect rect;
        child->GetWindowRect(rect);
        // The low style bits mean something different for each window class, so a match with
        // BS_GROUPBOX alone proves little. The answer to WM_GETDLGCODE rules out edit fields and
        // push buttons that happen to have the same bits.
        const bool group = (child->GetStyle() & BS_TYPEMASK) == BS_GROUPBOX && child->SendMessage(WM_GETDLGCODE) == DLGC_STATIC;
        if (group && child != &m_wndPreviewArea && CRect().IntersectRect(rect, preview))
            child->ModifyStyle(0, WS_CLIPSIBLINGS);
    }
}

// Paints from back to front: background, image, then the raised edge. It works in the dialog's
// coordinates, so a caller with another window's device context must move the origin first.
// Without a bitmap the background and the edge are still drawn.
void CKTImageEditDlg::PaintPreview(CDC& dc)
{
    const BOOL themed = KTGetGlobalData().bDialogsThemed;
    const KTGLOBAL_DATA& data = KTGetGlobalData();
    dc.FillSolidRect(m_rectPreviewFrame, themed ? data.clrBarFace : ::GetSysColor(COLOR_BTNFACE));
    if (m_pBitmap != nullptr && m_pBitmap->GetSafeHandle() != nullptr) {
        CDC memory;
        memory.CreateCompatibleDC(&dc);
        // A bitmap can be selected into only one device context at a time. It is taken out again
        // below, or the next edit or copy could not select it.
        CBitmap* previous = memory.SelectObject(m_pBitmap);
        dc.SetStretchBltMode(HALFTONE);
        // Stretches from the image's own size to the scaled rectangle, for instance 16 x 16 to 24
        // x 24.
        dc.TransparentBlt(m_rectPreviewImage.left, m_rectPreviewImage.top, m_rectPreviewImage.Width(),
                          m_rectPreviewImage.Height(), &memory, 0, 0, m_sizeImage.cx, m_sizeImage.cy, kTransparent);
        memory.SelectObject(previous);
    }
    // One pixel larger than the image on each side, so the edge covers none of its pixels.
    CRect frame = m_rectPreviewImage;
    frame.InflateRect(1, 1);
    dc.Draw3dRect(frame, themed ? data.clrBarHilite : ::GetSysColor(COLOR_BTNHIGHLIGHT),
                  themed ? data.clrBarShadow : ::GetSysColor(COLOR_BTNSHADOW));
}

void CKTImageEditDlg::DrawPreviewItem(const DRAWITEMSTRUCT& item)
{
    // The placeholder lies over the "Preview" group box, which fills its
    // inside: the preview is drawn as the placeholder's own content, in
    // the dialog's coordinates moved to the placeholder.
    CDC* dc = CDC::FromHandle(item.hDC);
    const CRect area = PlaceholderRect(m_wndPreviewArea);
    // The device context comes from the message, so the moved origin must not remain in it
    // afterwards.
    const int saved = dc->SaveDC();
    // With the placeholder at (300, 40) in the dialog, the dialog's point (310, 45) lands at (10,
    // 5) in the placeholder.
    dc->OffsetViewportOrg(-area.left, -area.top);
    PaintPreview(*dc);
    dc->RestoreDC(saved);
}

void CKTImageEditDlg::InvalidatePreview()
{
    // The picture is drawn by a child window, so RDW_ALLCHILDREN is needed to mark it as well.
    // Nothing is painted at once; that waits for the next paint messages.
    RedrawWindow(m_wndLargeDrawArea.m_rectParentPreviewArea, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CKTImageEditDlg::Paint(CDC& dc)
{
    const BOOL themed = KTGetGlobalData().bDialogsThemed;
    const KTGLOBAL_DATA& data = KTGetGlobalData();
    const COLORREF border = themed ? data.clrBarShadow : ::GetSysColor(COLOR_BTNSHADOW);
    for (CWnd* bar : {static_cast<CWnd*>(&m_wndPaletteBarTools), static_cast<CWnd*>(&m_wndPaletteBar)}) {
        if (bar->GetSafeHwnd() == nullptr) continue;
        CRect rect;
        bar->GetWindowRect(rect);
        ScreenToClient(rect);
        // The frame goes just outside the bar, because the bar's own window covers whatever the
        // dialog draws beneath it.
        rect.InflateRect(1, 1);
        dc.Draw3dRect(rect, border, border);
    }
}

// OnCmdMsg takes any result of 0 or more as the sign of a tool command, so the canvas's tool
// constants must not be negative.
int CKTImageEditDlg::ModeOfCommand(UINT command)
{
    switch (command) {
    case kPencil: return CImagePaintArea::kPencil;
    case kFill: return CImagePaintArea::kFill;
    case kPickColor: return CImagePaintArea::kPickColor;
    case kLine: return CImagePaintArea::kLine;
    case kRectangle: return CImagePaintArea::kRectangle;
    case kEllipse: return CImagePaintArea::kEllipse;
    default: return -1;
    }
}

void CKTImageEditDlg::PickColor(COLORREF color)
{
    if (m_wndPaletteBar.GetSafeHwnd() != nullptr) m_wndPaletteBar.SelectColor(color);
    m_wndLargeDrawArea.SetColor(color);
    // The tools bar needs no call here: OnCmdMsg derives its check marks from m_Mode at the next
    // update.
    m_wndLargeDrawArea.m_Mode = CImagePaintArea::kPencil;
}

void CKTImageEditDlg::ShowMessage(UINT stringId)
{
    CKTLocalResource scope;
    AfxMessageBox(KTLoadToolkitString(stringId), MB_OK | MB_ICONSTOP);
}

// Fills the whole image with the system's button face colour, the same one that PasteImage puts
// around a smaller picture.
void CKTImageEditDlg::ClearImage()
{
    if (m_pBitmap == nullptr) return;
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    CBitmap* previous = memory.SelectObject(m_pBitmap);
    memory.FillSolidRect(0, 0, m_sizeImage.cx, m_sizeImage.cy, ::GetSysColor(COLOR_BTNFACE));
    // The bitmap must leave this context before the preview can select it for drawing.
    memory.SelectObject(previous);
    InvalidatePreview();
    m_wndLargeDrawArea.Invalidate();
}

// Reduces the possible failures to one message: a failed step gives kCannotCopy, an exception
// kInternalError. The message box opens after the try block, when the device contexts of the
// attempt are already gone.
void CKTImageEditDlg::CopyImage()
{
    if (m_pBitmap == nullptr) return;
    UINT problem = 0;
    try {
        if (!PutCopyOnClipboard()) problem = kCannotCopy;
    } catch (CException* error) {
        // MFC exceptions are caught by pointer and have to be released with Delete.
        error->Delete();
        problem = kInternalError;
    } catch (...) {
        problem = kInternalError;
    }
    if (problem != 0) ShowMessage(problem);
}

// Gives the clipboard a separate bitmap, because it takes ownership of the handle it receives
// while the edited one stays with the caller. The clipboard is not opened until the copy has
// succeeded, so a failure before that leaves its old contents in place.
BOOL CKTImageEditDlg::PutCopyOnClipboard()
{
    CClientDC screen(this);
    CBitmap copy;
    CDC source, target;
    if (!copy.CreateCompatibleBitmap(&screen, m_sizeImage.cx, m_sizeImage.cy) || !source.CreateCompatibleDC(&screen) ||
        !target.CreateCompatibleDC(&screen))
        return FALSE;
    // The image may be held by another device context: then nothing is read
    // and an empty picture must not reach the clipboard.
    CBitmap* previousSource = source.SelectObject(m_pBitmap);
    if (previousSource == nullptr) return FALSE;
    CBitmap* previousTarget = target.SelectObject(&copy);
    const BOOL copied = previousTarget != nullptr &&
                        target.BitBlt(0, 0, m_sizeImage.cx, m_sizeImage.cy, &source, 0, 0, SRCCOPY);
    // Both bitmaps leave their contexts before the clipboard is opened, since the copy must not be
    // selected anywhere when it is handed over.
    source.SelectObject(previousSource);
    if (previousTarget != nullptr) target.SelectObject(previousTarget);
    if (!copied || !::OpenClipboard(GetSafeHwnd())) return FALSE;
    // EmptyClipboard makes this dialog the clipboard's owner, which has to happen before the data
    // is set. If either call fails, the local object still owns the copy and deletes it on return.
    if (!::EmptyClipboard() || ::SetClipboardData(CF_BITMAP, copy.GetSafeHandle()) == nullptr) {
        ::CloseClipboard();
        return FALSE;
    }
    copy.Detach();  // the clipboard owns it now
    ::CloseClipboard();
    return TRUE;
}

// Replaces the whole image with the clipboard's bitmap at its own size, without scaling. A smaller
// picture is centred; of a larger one the top left part is kept.
void CKTImageEditDlg::PasteImage()
{
    if (m_pBitmap == nullptr) return;
    if (!::OpenClipboard(GetSafeHwnd())) {
        ShowMessage(kCannotPaste);
        return;
    }
    // The handle belongs to the clipboard and may be used only while it is open. It is therefore
    // not deleted here, and the clipboard is closed after the last use of it on each path.
    const HBITMAP pasted = static_cast<HBITMAP>(::GetClipboardData(CF_BITMAP));
    if (pasted == nullptr) {
        ::CloseClipboard();
        ShowMessage(kCannotPaste);
        return;
    }
    BITMAP info = {};
    ::GetObject(pasted, sizeof info, &info);
    CDC source, target;
    source.CreateCompatibleDC(nullptr);
    target.CreateCompatibleDC(nullptr);
    const HGDIOBJ previousSource = ::SelectObject(source.GetSafeHdc(), pasted);
    CBitmap* previousTarget = target.SelectObject(m_pBitmap);
    // Either selection can fail, for example when the bitmap is held by another context. The one
    // that succeeded is undone before the message appears, so the image is left unchanged and
    // free.
    if (previousSource == nullptr || previousTarget == nullptr) {
        if (previousSource != nullptr) ::SelectObject(source.GetSafeHdc(), previousSource);
        if (previousTarget != nullptr) target.SelectObject(previousTarget);
        ::CloseClipboard();
        ShowMessage(kCannotPaste);
        return;
    }
    // The face colour where the pasted image does not reach; only the
    // pasted bitmap's own pixels are read.
    target.FillSolidRect(0, 0, m_sizeImage.cx, m_sizeImage.cy, ::GetSysColor(COLOR_BTNFACE));
    const int width = std::min(int(m_sizeImage.cx), int(info.bmWidth));
    const int height = std::min(int(m_sizeImage.cy), int(info.bmHeight));
    // For an image 16 wide and a picture 10 wide, the width is 10 and x is (16 - 10) / 2 = 3. For
    // a picture 32 wide, the width is 16 and the negative offset of -8 becomes 0.
    const int x = std::max(0, int(m_sizeImage.cx - info.bmWidth) / 2);
    const int y = std::max(0, int(m_sizeImage.cy - info.bmHeight) / 2);
    target.TransparentBlt(x, y, width, height, &source, 0, 0, width, height, kTransparent);
    ::SelectObject(source.GetSafeHdc(), previousSource);
    target.SelectObject(previousTarget);
    ::CloseClipboard();
    InvalidatePreview();
    m_wndLargeDrawArea.Invalidate();
}

// Tool commands, copy, paste, clear and the colour choice end here; other commands, and update
// requests for anything but the tools and paste, go on to the base class.
BOOL CKTImageEditDlg::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    const int mode = ModeOfCommand(id);
    if (code == int(CN_UPDATE_COMMAND_UI) && extra != nullptr) {
        auto* ui = static_cast<CCmdUI*>(extra);
        if (mode >= 0) {
            ui->SetCheck(m_wndLargeDrawArea.m_Mode == mode);
            return TRUE;
        }
        if (id == kPaste) {
            // This check does not need the clipboard to be opened, so it can run with each update.
            ui->Enable(::IsClipboardFormatAvailable(CF_BITMAP));
            return TRUE;
        }
    }
    if (code == CN_COMMAND && (mode >= 0 || id == kCopy || id == kPaste || id == kClear || id == kColors)) {
        // MFC uses such a query to decide whether a command without an update handler stays
        // enabled. It must answer TRUE without carrying out the command.
        if (handlerInfo != nullptr) return TRUE;  // asked only whether it is handled
        if (mode >= 0) m_wndLargeDrawArea.m_Mode = mode;
        if (id == kCopy) CopyImage();
        if (id == kPaste) PasteImage();
        if (id == kClear) ClearImage();
        // The command carries no colour, so it is read from the palette bar.
        if (id == kColors) m_wndLargeDrawArea.SetColor(m_wndPaletteBar.GetColor());
        return TRUE;
    }
    return CKTDialog::OnCmdMsg(id, code, extra, handlerInfo);
}

LRESULT CKTImageEditDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        // The paint context is needed even when there is no bar to frame, since it validates the
        // window; otherwise WM_PAINT would keep coming.
        CPaintDC paint(this);
        Paint(paint);
        return 0;
    }
    case WM_DRAWITEM:
        if (wParam == kPreview && lParam != 0) {
            DrawPreviewItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        }
        return CKTDialog::WindowProc(message, wParam, lParam);
    // A modal dialog has no frame window that updates its tools bar, so this is done when the
    // message loop is idle. The update asks OnCmdMsg for the check marks and the state of paste.
    case WM_KICKIDLE:
    case WM_IDLEUPDATECMDUI:
        if (m_wndPaletteBarTools.GetSafeHwnd() != nullptr)
            m_wndPaletteBarTools.UpdateButtonsCmdUI(this, TRUE);
        // WM_KICKIDLE still goes to the base class, whose result tells the modal loop whether to
        // send more idle messages.
        return message == WM_KICKIDLE ? CKTDialog::WindowProc(message, wParam, lParam) : 0;
    case WM_DPICHANGED: {
        // The base class handles the change first; the palette columns and the preview are then
        // worked out from the windows as it leaves them. Its result is kept and returned after the
        // repaint.
        const LRESULT result = CKTDialog::WindowProc(message, wParam, lParam);
        if (m_wndPaletteBar.GetSafeHwnd() != nullptr) m_wndPaletteBar.AdjustColumnsToHeight();
        LayoutPreview();
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        return result;
    }
    default: return CKTDialog::WindowProc(message, wParam, lParam);
    }
}
