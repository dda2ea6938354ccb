/*
 * Adds a picture to a button image set or changes one, by painting a bitmap or by loading SVG.
 * OnNewImage and OnEditImage branch on whether the set is all SVG: bitmaps go through
 * EditNewBitmap and RunImageEditor, SVG through LoadSvgImage. Both ways change m_pImages directly
 * and then call RefreshScaledImages, so that the copy scaled for the DPI follows. m_iImage is the
 * current image; an added one takes its place as current.
 */
#include "toolkit/toolbars/customize/ButtonAppearanceDlg.h"

#include <cstdint>
#include <cstring>
#include <exception>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/afxwin/WindowDc.h"
#include "platform/commdlg/FileDialog.h"
#include "platform/user/SystemMetrics.h"
#include "toolkit/controls/customize/KTImageEditDlg.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTLocalResource.h"
#include "toolkit/core/KTToolkitString.h"
#include "toolkit/dialogs/file/KTFileDialogChoice.h"
#include "toolkit/graphics/KTSVGImageList.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/graphics/svg/KTSVG.h"
#include "toolkit/graphics/svg/KTSVGImage.h"
#include "toolkit/toolbars/KTToolBarMessages.h"
#include "toolkit/toolbars/customize/KTToolbarCustomize.h"

KTRegisteredMessage VIVI_ONUPDATESVGICON{"VIVI_ONUPDATESVGICON"};

namespace {

constexpr UINT kCannotCreateImageText = 16003;
constexpr UINT kInternalErrorText = 16008;
constexpr UINT kFileNotFoundText = 17400;
constexpr COLORREF kEditBackground = RGB(0xC0, 0xC0, 0xC0);
constexpr const char* kSvgFilter = "SVG Files (*.svg)|*.svg|All Files (*.*)|*.*||";

// A bitmap of the size for the editor: a 32-bit DIB section (its bits
// returned) or one compatible with the window's; FALSE when it cannot be made.
BOOL MakeEditBitmap(CBitmap& bitmap, CSize size, int bitsPerPixel, CWnd& window, uint32_t*& bits)
{
    // Stays null at depths other than 32, which the alpha helpers below take as nothing to do.
    bits = nullptr;
    if (bitsPerPixel == 32) {
        void* dib = nullptr;
        HBITMAP made = CKTDrawManager::CreateDibSection32(size, &dib);
        if (made == nullptr) return FALSE;
        // The CBitmap now owns the section, so bits is valid only as long as the bitmap.
        bitmap.Attach(made);
        bits = static_cast<uint32_t*>(dib);
        return TRUE;
    }
    // The window's DC gives the colour format; a bitmap compatible with a fresh memory DC would be
    // monochrome.
    CClientDC dc(&window);
    return bitmap.CreateCompatibleBitmap(&dc, size.cx, size.cy);
}

void FillBitmap(CBitmap& bitmap, CSize size, COLORREF color)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* previous = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, size.cx, size.cy, color);
    // A bitmap can be selected into only one DC at a time, so it is released here for the drawing
    // and editing that follow.
    dc.SelectObject(previous);
}

// Every pixel opaque, then the pixels of the colour cleared to transparent.
void OpaqueExcept(uint32_t* bits, CSize size, COLORREF transparent)
{
    if (bits == nullptr) return;
    // A COLORREF has red in the low byte, a DIB pixel has it above green and blue. RGB(0x10, 0x20,
    // 0x30) is 0x302010 and gives the key 0x102030.
    const uint32_t key = uint32_t(GetRValue(transparent)) << 16 | uint32_t(GetGValue(transparent)) << 8 |
                         uint32_t(GetBValue(transparent));
    for (long i = 0; i < long(size.cx) * size.cy; ++i) {
        uint32_t& pixel = bits[i];
        // Alpha is left out of the comparison. With the key 0xC0C0C0, 0xFFC0C0C0 becomes 0 and
        // 0x00112233 becomes 0xFF112233.
        pixel = (pixel & 0xFFFFFF) == key ? 0 : pixel | 0xFF000000u;
    }
}

void SetOpaque(uint32_t* bits, CSize size)
{
    if (bits == nullptr) return;
    for (long i = 0; i < long(size.cx) * size.cy; ++i) bits[i] |= 0xFF000000u;
}

}  // namespace

BOOL CButtonAppearanceDlg::RunImageEditor(CBitmap& bitmap, int bitsPerPixel)
{
    if (CKTToolbarCustomize* sheet = CKTToolbarCustomize::Active())
        return sheet->OnEditToolbarMenuImage(this, bitmap, bitsPerPixel);
    CKTImageEditDlg editor(&bitmap, this, bitsPerPixel);
    return editor.RunModal() == IDOK;
}

// Scales a fresh copy of the whole set, so it has to run after a change to m_pImages and never
// scales an already scaled image. At 96 DPI the copy is left alone.
void CButtonAppearanceDlg::RefreshScaledImages()
{
    if (m_pScaledImages == nullptr || m_pImages == nullptr) return;
    // The cast keeps the fraction: 120 DPI gives 1.25, where integer division would give 1.
    const double scale = double(GetDpiForWindow(GetSafeHwnd())) / 96.0;
    if (scale == 1.0) return;
    if (m_pImages->CopyTo(*m_pScaledImages)) m_pScaledImages->ScaleBy(scale);
}

// Draws image shown over the background (a negative index draws none) and runs the editor on the
// result. On FALSE the bitmap could not be made or the edit was cancelled, and the caller must not
// store it.
BOOL CButtonAppearanceDlg::EditNewBitmap(CBitmap& bitmap, COLORREF background, int shown)
{
    const CSize size = m_pImages->GetImageSize(TRUE);
    const int depth = m_pImages->GetBitsPerPixel();
    uint32_t* bits = nullptr;
    if (!MakeEditBitmap(bitmap, size, depth, m_wndButtonList, bits)) {
        if (depth != 32) ShowMessage(kCannotCreateImageText);
        return FALSE;
    }
    FillBitmap(bitmap, size, background);
    // Follows the fill because GDI writes zero into the alpha byte of the pixels it fills.
    SetOpaque(bits, size);
    if (shown >= 0) {
        const COLORREF transparent = m_pImages->GetTransparentColor();
        // The background serves as the transparent colour for this one drawing. The set's own
        // colour is put back before the editor opens, so a cancelled edit leaves the set as it
        // was.
        m_pImages->SetTransparentColor(background);
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap* previous = dc.SelectObject(&bitmap);
        ImageDrawContext context;
        if (m_pImages->BeginDraw(context, size)) {
            m_pImages->DrawAt(dc.GetSafeHdc(), 0, 0, shown);
            m_pImages->EndDraw(context);
        }
        dc.SelectObject(previous);
        m_pImages->SetTransparentColor(transparent);
    }
    if (!RunImageEditor(bitmap, depth)) return FALSE;
    // Waits for the editor, since the edited pixels decide what is still background and so
    // transparent.
    if (depth == 32) OpaqueExcept(bits, size, background);
    return TRUE;
}

void CButtonAppearanceDlg::OnNewImage()
{
    if (m_pImages == nullptr) return;
    if (m_pImages->IsAllSvg()) {
        LoadSvgImage(FALSE);
        return;
    }
    try {
        CKTLocalResource scope;
        CBitmap bitmap;
        if (!EditNewBitmap(bitmap, ::GetSysColor(COLOR_BTNFACE), -1)) return;
        const int index = m_pImages->AddImage(HBITMAP(bitmap));
        if (index < 0) {
            ShowMessage(kCannotCreateImageText);
            return;
        }
        // The set has grown, so the scaled copy and the list are renewed before the new index is
        // selected.
        RefreshScaledImages();
        RebuildImageList();
        m_iImage = index;
        m_wndButtonList.SelectImageByIndex(index);
        EnableControls();
    } catch (const std::exception&) {
        ShowMessage(kInternalErrorText);
    }
}

void CButtonAppearanceDlg::OnEditImage()
{
    if (m_pImages == nullptr || m_iImage < 0) return;
    if (m_pImages->IsAllSvg()) {
        LoadSvgImage(TRUE);
        return;
    }
    try {
        CKTLocalResource scope;
        // The current image over the grey, which stands for transparent.
        CBitmap bitmap;
        if (!EditNewBitmap(bitmap, kEditBackground, m_iImage)) return;
        m_pImages->ReplaceImage(m_iImage, HBITMAP(bitmap));
        RefreshScaledImages();
        // The image keeps its index, so a repaint is enough and the selection stands.
        m_wndButtonList.Invalidate();
    } catch (const std::exception&) {
        ShowMessage(kInternalErrorText);
    }
}

// Offers the request to the main window's top-level frame. FALSE, for no frame or a zero answer,
// makes LoadSvgImage ask for a file instead.
BOOL CButtonAppearanceDlg::AskFrameForSvg(KTUpdateSvgIconRecord& record, BOOL replace)
{
    if (replace)
        if (CKTSVGImage* current = m_pImages->GetSvgImage(m_iImage)) record.source = current->GetDocument().m_sourceText;
    CWnd* main = AfxGetMainWnd();
    CFrameWnd* frame = main != nullptr ? main->GetTopLevelFrame() : nullptr;
    if (frame == nullptr) return FALSE;
    return frame->SendMessage(VIVI_ONUPDATESVGICON, 0, LPARAM(&record)) != 0;
}

BOOL CButtonAppearanceDlg::ChooseSvgFile(CString& path)
{
    constexpr DWORD kFlags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    KTFileDialogRequest request;
    request.defaultExtension = "svg";
    request.flags = kFlags;
    request.filter = kSvgFilter;
    request.parent = this;
    path.Empty();
    return KTRunFileDialog(KTUsesToolkitFileDialog(), request, path) == IDOK && !path.IsEmpty();
}

// Parses into a temporary list and touches m_pImages only once that has succeeded. With replace
// the first image read takes the place of the current one; otherwise the whole list is added.
BOOL CButtonAppearanceDlg::LoadSvgImage(BOOL replace)
{
    if (m_pImages == nullptr || (replace && m_iImage < 0)) return FALSE;
    KTUpdateSvgIconRecord record;
    CString path;
    CString text;
    if (AskFrameForSvg(record, replace)) {
        // A path wins over text when the frame gives both. An answer with neither ends the load
        // without a file dialog.
        if (!record.path.IsEmpty()) path = record.path;
        else if (!record.svg.IsEmpty()) text = record.svg;
        else return FALSE;
    } else if (!ChooseSvgFile(path)) {
        return FALSE;
    }
    if (!path.IsEmpty() && ::GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) {
        ShowMessage(kFileNotFoundText, path);
        return FALSE;
    }
    CKTSVGImageList list;
    const BOOL keepSource = CKTSVGViewBox::s_keepSource;
    // The flag is static and thus shared by other loads, so its former value returns right after
    // this one, ahead of the failure return.
    CKTSVGViewBox::s_keepSource = TRUE;
    const BOOL loaded = path.IsEmpty() ? list.LoadFromBuffer(text, UINT(text.GetLength())) : list.LoadFromFile(path);
    CKTSVGViewBox::s_keepSource = keepSource;
    if (!loaded || list.GetCount() == 0 || list.GetAt(0) == nullptr) {
        CKTXmlParseError& error = list.GetParseError();
        CString message;
        if (!path.IsEmpty())
            message.Format("Cannot read SVG file %s\n\nLine: %d Column: %d\n%s", path.GetString(),
                           int(error.GetLineNumber()), int(error.GetColumnNumber()), error.GetReasonText().GetString());
        else
            message.Format("Cannot read SVG data.\n\nLine: %d Column: %d\n%s", int(error.GetLineNumber()),
                           int(error.GetColumnNumber()), error.GetReasonText().GetString());
        AfxMessageBox(message, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    if (replace) {
        // The list is local, so the set gets a copy of the image and not a pointer into the list.
        m_pImages->SetSvgImage(m_iImage, new CKTSVGImage(*list.GetAt(0)));
    } else {
        // The count before adding is the index of the first new image: with 5 images in the set,
        // it is 5.
        const int first = m_pImages->GetCount();
        if (m_pImages->AddSVGList(list) < 0) return FALSE;
        RebuildImageList();
        m_iImage = first;
        m_wndButtonList.SelectImageByIndex(first);
        EnableControls();
    }
    RefreshScaledImages();
    m_wndButtonList.RedrawWindow();
    return TRUE;
}
