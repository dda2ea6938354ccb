// The backstage print page: its controls and galleries, the printers and
// their papers from the spooler, the job's settings in and out of the
// controls, the preview and the print request.
#include "toolkit/ribbon/backstage/KTRibbonBackstagePagePrint.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "platform/afxdlg/DataExchange.h"
#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxframe/CPrintDialog.h"
#include "platform/afxframe/PageNumberText.h"
#include "platform/afxframe/CPrintInfo.h"
#include "platform/afxframe/CView.h"
#include "platform/afxwin/CCmdUI.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/base/GlobalMemory.h"
#include "platform/commdlg/PrintRecords.h"
#include "platform/print/Printer.h"
#include "platform/shell/ExtractIcon.h"
#include "platform/shell/SystemFolders.h"
#include "platform/user/SystemMetrics.h"
#include "toolkit/controls/KTPrintPreviewCtrl.h"
#include "toolkit/controls/KTStaticLayout.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTLocalResource.h"
#include "toolkit/core/KTToolkitString.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/ribbon/backstage/KTRibbonBackstageView.h"
#include "toolkit/themes/KTVisualManager.h"

// Shows the spooler's printers, their papers and the print job's settings in the page's controls,
// and writes the user's choices back into the job. The job belongs to the preview control, so
// OnInitDialog makes the preview first and the controls are filled, or disabled, after it. The
// printer, paper and range galleries run parallel to m_arPrinters, m_arPapers and m_arPageRanges,
// so a selected index leads to its record. TransferPrinterSettings moves values both ways between
// the controls and the job's device mode. Printing is in two steps: OnPrint stores the choices in
// g_ktPrintInfo and closes the backstage, and the destructor posts the print command to the view.
IMPLEMENT_DYNCREATE(CKTRibbonBackstagePagePrint, CKTDialog)

CKTPrintInfo g_ktPrintInfo;

namespace {

// Controls of the template.
constexpr UINT kIdCollate = 17155, kIdCopies = 17156, kIdCopiesSpin = 17157, kIdPrintToFile = 17158;
constexpr UINT kIdPrintHeader = 17159, kIdPrinterHeader = 17160, kIdSettingsHeader = 17161, kIdOrientation = 17162;
constexpr UINT kIdPages = 17163, kIdFrom = 17164, kIdPageLabel = 17165, kIdTo = 17166, kIdPapers = 17167;
constexpr UINT kIdPreviewArea = 17168, kIdPrinters = 17169, kIdPrinterProperties = 17170, kIdDivider = 17171;
constexpr UINT kIdZoomLabel = 17172, kIdZoom = 17173;
constexpr UINT kIdPrint = 58116, kIdPrev = 58115, kIdNext = 58114;
constexpr UINT kIdFilePrint = 0xE107;  // the framework's print command

// Images and strings.
constexpr UINT kPrintImage = 17149, kCollateImages = 17150, kOrientationImages = 17152;
constexpr UINT kPageRangeImages = 17153, kPaperImages = 17154;
constexpr int kPrintPageGalleryImageWidth = 32;
constexpr UINT kStrPrinterOnServer = 17175, kStrPaperSize = 17176, kStrPrintToFile = 17179;
constexpr UINT kStrReady = 17186, kStrOffline = 17195, kStrUnknown = 17212;

// Must fit the WORD that holds the copies here and the signed short of the device mode.
constexpr int kPrintPageMaxCopies = 9999;
// Caps the largest page number the fields accept; the numbers are kept in WORD members, so the cap
// must not exceed 65535.
constexpr int kPrintPageMaxPageNumber = 32767;
constexpr int kPrintPageMinZoom = 10;
constexpr int kPrintPageZoomRepeat = 200, kPrintPageZoomStep = 10;
// The fixed slot length, in characters, in which DeviceCapabilities returns paper names.
constexpr int kPrintPagePaperNameLength = 64;
constexpr DWORD kAttributeDefault = 0x4, kAttributeNetwork = 0x10, kAttributeWorkOffline = 0x400;
constexpr DWORD kAttributeFax = 0x4000;
// Weights that add up to a picture number from 0 to 7; the icon table kShellIcons is in that
// order. A default network printer gets 2 + 1 = 3.
constexpr int kFaxImage = 4, kNetworkImage = 2, kDefaultImage = 1;
constexpr int kArrowLeftGlyph = 17, kArrowRightGlyph = 14;

// The status bits with their texts, in the order the texts are joined.
struct StatusText {
    DWORD bit;
    UINT text;
};
constexpr StatusText kStatusTexts[] = {
    {0x200, 17187},     {0x400000, 17188}, {0x2, 17189},       {0x8000, 17190},   {0x100, 17191},
    {0x20, 17192},      {0x40000, 17193},  {0x1000, 17194},    {0x80, 17195},     {0x200000, 17196},
    {0x800, 17197},     {0x80000, 17198},  {0x8, 17199},       {0x10, 17200},     {0x40, 17201},
    {0x1, 17202},       {0x4, 17203},      {0x400, 17204},     {0x4000, 17205},   {0x20000, 17206},
    {0x100000, 17207},  {0x2000, 17208},   {0x10000, 17209},   {0x800000, 17210}, {0x1000000, 17211},
};

// Indexed by the PageRange value, which also serves as the picture number, so the order here must
// follow that enumeration.
const char* const kPageRangeTexts[] = {
    "Print All Pages\nPrint the entire document",
    "Print Selection\nOnly print the selected content",
    "Print Current Page\nOnly print the current page",
    "Print Custom Range\nEnter specific pages to print",
};

// The papers gallery's pictures by paper code (picture 0: any other paper).
struct PaperImage {
    WORD code;
    int image;
};
// Looked up by the code the driver reports: code 9 gives picture 6, while code 2 is not listed and
// gives picture 0.
constexpr PaperImage kPaperImagesByCode[] = {{1, 1}, {3, 2}, {5, 3}, {7, 4}, {8, 5}, {9, 6}, {11, 7}};

// The printer icons: shell32's, the first five from imageres when it is there.
constexpr int kShellIcons[] = {17, 168, 140, 169, 196, 197, 199, 198};
// Resource ids, not positions: LoadPrinterIcons passes them negated, which is how ExtractIconEx
// tells the two apart.
constexpr int kImageresIcons[] = {51, 49, 53, 50, 76};

// The three names of a DEVNAMES block.
struct DeviceNames {
    CString driver, device, output;
};

// Copies the names out, so the block is unlocked again on return. A null block or one that cannot
// be locked gives three empty names.
DeviceNames ReadDeviceNames(HGLOBAL block)
{
    DeviceNames names;
    const SIZE_T size = block != nullptr ? ::GlobalSize(block) : 0;
    const auto* header = static_cast<const DEVNAMES*>(block != nullptr ? ::GlobalLock(block) : nullptr);
    if (header == nullptr) return names;
    const char* text = reinterpret_cast<const char*>(header);
    auto at = [&](WORD offset) {
        // An offset that points into the header or past the block gives an empty name, and the
        // length is bounded by the block's end in case the terminator is missing.
        if (offset < sizeof(DEVNAMES) || offset >= size) return CString();
        return CString(std::string(text + offset, strnlen(text + offset, size - offset)).c_str());
    };
    names.driver = at(header->wDriverOffset);
    names.device = at(header->wDeviceOffset);
    names.output = at(header->wOutputOffset);
    ::GlobalUnlock(block);
    return names;
}

// A DEVNAMES block: the header, then the driver, device and output names, each terminated.
HGLOBAL MakeDeviceNames(const DeviceNames& names)
{
    const size_t header = sizeof(DEVNAMES);
    // The lengths include the terminators, which the copies below take along. With "WINSPOOL" and
    // a device named "Office" the header ends at 8, the device starts at 17 and the output name at
    // 24.
    const size_t driver = size_t(names.driver.GetLength()) + 1, device = size_t(names.device.GetLength()) + 1;
    const size_t output = size_t(names.output.GetLength()) + 1;
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, header + driver + device + output);
    auto* record = static_cast<DEVNAMES*>(block != nullptr ? ::GlobalLock(block) : nullptr);
    if (record == nullptr) {
        // A block that was allocated but could not be locked is freed here; on success the block
        // passes to the caller.
        if (block != nullptr) ::GlobalFree(block);
        return nullptr;
    }
    char* text = reinterpret_cast<char*>(record);
    record->wDriverOffset = WORD(header);
    record->wDeviceOffset = WORD(header + driver);
    record->wOutputOffset = WORD(header + driver + device);
    record->wDefault = 0;
    std::memcpy(text + record->wDriverOffset, names.driver.GetString(), driver);
    std::memcpy(text + record->wDeviceOffset, names.device.GetString(), device);
    std::memcpy(text + record->wOutputOffset, names.output.GetString(), output);
    ::GlobalUnlock(block);
    return block;
}

// The printer's defaults as a movable device-mode block; null when the printer has none.
HGLOBAL MakeDefaultDevMode(const CString& device)
{
    CString name = device;
    // With no mode flags the call returns the size needed. A driver may append its own data to the
    // device mode, so the size of the structure alone would be too small.
    const LONG size = ::DocumentPropertiesA(nullptr, nullptr, name.GetBuffer(), nullptr, nullptr, 0);
    name.ReleaseBuffer();
    if (size <= 0) return nullptr;
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, SIZE_T(size));
    auto* mode = static_cast<LPDEVMODEA>(block != nullptr ? ::GlobalLock(block) : nullptr);
    if (mode == nullptr) {
        if (block != nullptr) ::GlobalFree(block);
        return nullptr;
    }
    const LONG answer = ::DocumentPropertiesA(nullptr, nullptr, name.GetBuffer(), mode, nullptr, DM_OUT_BUFFER);
    name.ReleaseBuffer();
    ::GlobalUnlock(block);
    // The driver failed to fill the block, so it is given up instead of being handed on as all
    // zeros.
    if (answer < 0) {
        ::GlobalFree(block);
        return nullptr;
    }
    return block;
}

CString DefaultPrinterName()
{
    // The first call just yields the length, terminator included; 0 means that there is no default
    // printer.
    DWORD length = 0;
    ::GetDefaultPrinterA(nullptr, &length);
    if (length == 0) return CString();
    std::string name(length, '\0');
    if (!::GetDefaultPrinterA(name.data(), &length)) return CString();
    return CString(name.c_str());
}

BOOL IsHighContrast()
{
    return globalData.bIsBlackHighContrast || globalData.bIsWhiteHighContrast;
}

}  // namespace

// ---------------------------------------------------------------- printer and paper labels

CString CKTRibbonBackstagePagePrint::StripServer(const CString& printer, const CString& server)
{
    // Only a name that starts with the server and a separator loses them.
    const int length = server.GetLength();
    // A name no longer than the server's cannot hold a separator and a printer after it; the test
    // also keeps the index below within the text.
    if (length == 0 || printer.GetLength() <= length) return printer;
    if (printer.Left(length).CompareNoCase(server) != 0) return printer;
    const char separator = printer[length];
    // For the server "\\SRV" the name "\\SRV\Laser" has a separator at 5 and becomes "Laser",
    // while "\\SRV2\Laser" has a digit there and stays whole.
    if (separator != '\\' && separator != '/') return printer;
    return printer.Mid(length + 1);
}

// A status of 0 still shows as offline when the attributes say the printer is set to work offline.
// Otherwise the texts of the set bits are joined in table order: 0x22 gives the text for 0x2, then
// "; " and the text for 0x20. Bits without a table entry, if nothing else is set, give the unknown
// text.
CString CKTRibbonBackstagePagePrint::XPrinterInfo::GetStatusText() const
{
    if (m_dwStatus == 0)
        return KTLoadToolkitString((m_dwAttributes & kAttributeWorkOffline) != 0 ? kStrOffline : kStrReady);
    CString text;
    for (const StatusText& entry : kStatusTexts) {
        if ((m_dwStatus & entry.bit) == 0) continue;
        if (!text.IsEmpty()) text += "; ";
        text += KTLoadToolkitString(entry.text);
    }
    return text.IsEmpty() ? KTLoadToolkitString(kStrUnknown) : text;
}

CString CKTRibbonBackstagePagePrint::XPrinterInfo::GetLabel() const
{
    CString label = m_strPrinterName;
    if (!m_strServerName.IsEmpty()) {
        CString server = m_strServerName;
        // The leading backslashes are dropped for display alone. StripServer gets the full server
        // name, because the printer's name begins with it in that form.
        if (server.Left(2) == "\\\\") server = server.Mid(2);
        label.Format(KTLoadToolkitString(kStrPrinterOnServer), StripServer(m_strPrinterName, m_strServerName).GetString(),
                     server.GetString());
    }
    return label + "\n" + GetStatusText();
}

// The printer is the default one if the spooler marks it so or if its name equals the given name,
// which may be null.
int CKTRibbonBackstagePagePrint::XPrinterInfo::GetImageIndex(LPCSTR defaultPrinter) const
{
    int image = 0;
    if ((m_dwAttributes & kAttributeFax) != 0) image += kFaxImage;
    if ((m_dwAttributes & kAttributeNetwork) != 0) image += kNetworkImage;
    const BOOL isDefault = (m_dwAttributes & kAttributeDefault) != 0 ||
                           (defaultPrinter != nullptr && m_strPrinterName == defaultPrinter);
    if (isDefault) image += kDefaultImage;
    return image;
}

CString CKTRibbonBackstagePagePrint::XPaperInfo::GetLabel() const
{
    CString label = m_strName;
    // Sizes come in tenths of a millimetre, so dividing by 100 gives centimetres: 2100 by 2970
    // becomes 21.0 by 29.7. A paper with a zero width or height is shown by name alone.
    if (m_size.cx != 0 && m_size.cy != 0) {
        CString size;
        size.Format(KTLoadToolkitString(kStrPaperSize), m_size.cx / 100.0, m_size.cy / 100.0);
        label += "\n" + size;
    }
    return label;
}

int CKTRibbonBackstagePagePrint::XPaperInfo::GetImageIndex() const
{
    for (const PaperImage& entry : kPaperImagesByCode)
        if (entry.code == m_nPaper) return entry.image;
    return 0;
}

// ---------------------------------------------------------------- making and ending

CKTRibbonBackstagePagePrint::CKTRibbonBackstagePagePrint(UINT templateId, CWnd* parent)
    : CKTDialog(templateId, parent)
{
    EnableLayout(TRUE, nullptr, FALSE, FALSE);
    SetUseToolkitResources(TRUE);
    m_wndZoom.EnableZoomButtons(TRUE, kPrintPageZoomRepeat, kPrintPageZoomStep);
}

// The print command leaves from here, not from OnPrint, once the preview and its window are gone.
// PreparePrintInfo has stored the view's handle, and the choices outlive the page in
// g_ktPrintInfo. Without a stored handle nothing is posted.
CKTRibbonBackstagePagePrint::~CKTRibbonBackstagePagePrint()
{
    if (m_pWndPreview != nullptr) {
        if (m_pWndPreview->GetSafeHwnd() != nullptr) m_pWndPreview->DestroyWindow();
        delete m_pWndPreview;
        m_pWndPreview = nullptr;
    }
    // The view may have gone since Print was pressed: the command goes only to a window that still exists.
    if (m_hViewToPrint != nullptr && ::IsWindow(m_hViewToPrint))
        ::PostMessageA(m_hViewToPrint, WM_COMMAND, kIdFilePrint, 0);
}

// The page takes ownership of the result; null is allowed and leaves the page without a preview.
CKTPrintPreviewCtrl* CKTRibbonBackstagePagePrint::CreatePreviewCtrl() { return new CKTPrintPreviewCtrl; }

// Marks choices left by an earlier page as stale; PreparePrintInfo makes them valid again.
void CKTRibbonBackstagePagePrint::ResetPrintInfo() { g_ktPrintInfo.m_bValid = FALSE; }

// The job belongs to the preview's print info and must not be freed or kept by the caller. Null
// means there is no preview, no print info or no dialog record, and callers have to test for it.
CPrintDialog* CKTRibbonBackstagePagePrint::GetJob() const
{
    if (m_pWndPreview == nullptr || m_pWndPreview->GetPrintInfo() == nullptr) return nullptr;
    return m_pWndPreview->GetPrintInfo()->m_pPD;
}

BOOL CKTRibbonBackstagePagePrint::HasDevMode() const
{
    return GetJob() != nullptr && GetJob()->m_pd.hDevMode != nullptr;
}

BOOL CKTRibbonBackstagePagePrint::HasDevNames() const
{
    return GetJob() != nullptr && GetJob()->m_pd.hDevNames != nullptr;
}

// A result other than null must be paired with UnlockDevMode while the job still holds the same
// block, since the unlock looks the handle up again. OnPrinterChanged therefore unlocks before it
// exchanges the blocks.
LPDEVMODEA CKTRibbonBackstagePagePrint::LockDevMode() const
{
    return HasDevMode() ? static_cast<LPDEVMODEA>(::GlobalLock(GetJob()->m_pd.hDevMode)) : nullptr;
}

void CKTRibbonBackstagePagePrint::UnlockDevMode() const
{
    if (HasDevMode()) ::GlobalUnlock(GetJob()->m_pd.hDevMode);
}

BOOL CKTRibbonBackstagePagePrint::OnInitDialog()
{
    CKTDialog::HandleInitDialog();
    ApplyHeaderFonts();
    if (CKTVisualManager::Current()->IsDwmCompositionUsed()) m_wndZoomLabel.m_bOnGlass = TRUE;

    // The view to preview: the page's own choice, else the active view of its frame.
    CView* view = GetPrintView();
    // Looks in the page's parent frame, else in the main window if that is a frame. The frame's
    // active child frame supplies the view when there is one, otherwise the frame itself.
    if (view == nullptr) {
        CFrameWnd* frame = GetParentFrame();
        if (frame == nullptr) frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
        if (frame != nullptr) {
            CFrameWnd* active = frame->GetActiveFrame();
            view = (active != nullptr ? active : frame)->GetActiveView();
        }
    }

    CRect area;
    // The placeholder gives its rectangle to the preview and is then destroyed, because the
    // preview takes over its control id.
    if (CWnd* placeholder = GetDlgItem(int(kIdPreviewArea))) {
        placeholder->GetWindowRect(area);
        ScreenToClient(area);
        placeholder->ShowWindow(SW_HIDE);
        placeholder->DestroyWindow();
    }
    BOOL printing = FALSE;
    if (view != nullptr) {
        m_pWndPreview = CreatePreviewCtrl();
        if (m_pWndPreview != nullptr && m_pWndPreview->Create(WS_CHILD | WS_TABSTOP, area, this, kIdPreviewArea)) {
            m_pWndPreview->m_bBackstageMode = TRUE;
            m_pWndPreview->m_bFocusRect = FALSE;
            m_pWndPreview->SetMaxZoom(m_nMaxZoom);
            // The preview reports page and zoom changes under the ids of the two labels; OnCommand
            // turns them into UpdatePageLabel and UpdateZoom.
            m_pWndPreview->m_nPageChangedCommand = kIdPageLabel;
            m_pWndPreview->m_nZoomChangedCommand = kIdZoomLabel;
            ResetPrintInfo();
            printing = m_pWndPreview->SetPrintView(view);
        }
        // If the window or the view was refused, the preview is removed altogether. From here on a
        // preview pointer that is not null means a live window that accepted its view.
        if (!printing && m_pWndPreview != nullptr) {
            if (m_pWndPreview->GetSafeHwnd() != nullptr) m_pWndPreview->DestroyWindow();
            delete m_pWndPreview;
            m_pWndPreview = nullptr;
        }
        if (m_pWndPreview != nullptr)
            m_pWndPreview->SetWindowPos(nullptr, area.left, area.top, area.Width(), area.Height(),
                                        SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }

    // Comes after the preview, because the job that fills the controls is reached through it.
    InitControls();

    if (auto* layout = dynamic_cast<CKTStaticLayout*>(m_impl.GetLayout())) {
        using L = CKTStaticLayout;
        layout->AddAnchorByID(kIdDivider, L::kNone, L::kVertical);
        // Anchored after the preview was created, as the placeholder that had this id is gone.
        if (m_pWndPreview != nullptr) layout->AddAnchorByID(kIdPreviewArea, L::kNone, L::kBoth);
        for (UINT id : {kIdPrev, kIdPageLabel, kIdNext}) layout->AddAnchorByID(id, L::kVertical, L::kNone);
        for (UINT id : {kIdZoomLabel, kIdZoom}) layout->AddAnchorByID(id, L::kBoth, L::kNone);
    }

    // Without a previewed view, a device mode or device names there is nothing to print with.
    // Print is disabled, and the copies stay visible but cannot be changed.
    if (!printing || !HasDevMode() || !HasDevNames()) {
        m_btnPrint.EnableWindow(FALSE);
        SetCopies(m_nCopies, FALSE);
    }
    UpdatePageLabel();
    UpdateZoom();
    return TRUE;
}

void CKTRibbonBackstagePagePrint::DoDataExchange(CDataExchange* dx)
{
    CKTDialog::DoDataExchange(dx);
    // This method runs again with each UpdateData, while a control may be attached to its window
    // just once.
    if (!m_bControlsBound) {
        DDX_Control(dx, kIdPrint, m_btnPrint);
        DDX_Control(dx, kIdPrintHeader, m_wndPrintHeader);
        DDX_Control(dx, kIdCopies, m_wndCopies);
        DDX_Control(dx, kIdCopiesSpin, m_wndCopiesSpin);
        DDX_Control(dx, kIdPrinterHeader, m_wndPrinterHeader);
        DDX_Control(dx, kIdPrinters, m_wndPrinters);
        DDX_Control(dx, kIdPrinterProperties, m_btnPrinterProperties);
        DDX_Control(dx, kIdSettingsHeader, m_wndSettingsHeader);
        DDX_Control(dx, kIdPages, m_wndPages);
        DDX_Control(dx, kIdFrom, m_wndFrom);
        DDX_Control(dx, kIdTo, m_wndTo);
        DDX_Control(dx, kIdCollate, m_wndCollate);
        DDX_Control(dx, kIdOrientation, m_wndOrientation);
        DDX_Control(dx, kIdPapers, m_wndPapers);
        DDX_Control(dx, kIdPrev, m_btnPrev);
        DDX_Control(dx, kIdPageLabel, m_wndPageLabel);
        DDX_Control(dx, kIdNext, m_btnNext);
        DDX_Control(dx, kIdZoomLabel, m_wndZoomLabel);
        DDX_Control(dx, kIdZoom, m_wndZoom);
        m_bControlsBound = TRUE;
    }
    // Goes through a wider local so that the range is tested before the value is narrowed to a
    // WORD.
    UINT copies = m_nCopies;
    DDX_Text(dx, kIdCopies, copies);
    DDV_MinMaxUInt(dx, copies, 1, kPrintPageMaxCopies);
    m_nCopies = WORD(copies);

    CPrintDialog* job = GetJob();
    // The page fields need the job's first and last page; without a job they are left alone.
    if (job == nullptr) return;
    const UINT first = job->m_pd.nMinPage;
    const UINT last = std::min<UINT>(job->m_pd.nMaxPage, kPrintPageMaxPageNumber);
    UINT from = m_nFromPage;
    DDX_Text(dx, kIdFrom, from);
    // Taking the larger of the two keeps the range from turning over when the job's last page lies
    // below its first: 1 and 0 become 1 to 1.
    DDV_MinMaxUInt(dx, from, first, std::max(first, last));
    m_nFromPage = WORD(from);
    if (dx->m_bSaveAndValidate) {
        CString to;
        m_wndTo.GetWindowText(to);
        to.Trim();
        // A blank last page is allowed and kept as kToNotSet. It is caught here because the
        // numeric exchange would reject an empty field; loading shows it as blank again.
        if (to.IsEmpty()) {
            m_nToPage = kToNotSet;
        } else {
            UINT value = 0;
            DDX_Text(dx, kIdTo, value);
            DDV_MinMaxUInt(dx, value, first, std::max(first, last));
            m_nToPage = WORD(value);
        }
    } else if (m_nToPage == kToNotSet) {
        m_wndTo.SetWindowText("");
    } else {
        UINT value = m_nToPage;
        DDX_Text(dx, kIdTo, value);
    }
}

// ---------------------------------------------------------------- controls

std::vector<CKTRibbonBackstagePagePrint::PageRange> CKTRibbonBackstagePagePrint::PageRangesFor(DWORD flags,
                                                                                              UINT minPage,
                                                                                              UINT maxPage)
{
    // The order is relied on by InitControls: the selection, if allowed, is at index 1, and the
    // custom range, if allowed, is last. A job of pages 1 to 5 without restrictions gives all four
    // ranges; a single page without a selection gives just the first.
    std::vector<PageRange> ranges{kAllPages};
    if ((flags & kNoSelection) == 0) ranges.push_back(kSelectionRange);
    if ((flags & kNoPageNums) == 0 && minPage != maxPage) {
        ranges.push_back(kCurrentPage);
        ranges.push_back(kCustomRange);
    }
    return ranges;
}

void CKTRibbonBackstagePagePrint::InitControls()
{
    CKTLocalResource local;  // the pictures are the toolkit's own
    m_btnPrint.LoadImagesFromResource(kPrintImage);
    m_btnPrint.ScaleImagesForDpi();
    m_btnPrint.m_bTopImage = TRUE;
    m_btnPrint.m_bDrawFocus = FALSE;
    m_wndCopiesSpin.SetRange32(1, kPrintPageMaxCopies);
    m_btnPrinterProperties.m_bDefaultClickProcess = TRUE;
    m_btnPrinterProperties.m_bAlwaysUnderlineText = FALSE;
    m_btnPrinterProperties.m_bDrawFocus = FALSE;
    m_btnPrinterProperties.ModifyStyle(0, BS_CENTER);
    FitPrinterPropertiesLink();

    const COLORREF glyphColor = CMenuGlyphs::VariantColor(IsHighContrast() ? 1 : 2);
    for (auto [button, glyph] : {std::pair{&m_btnPrev, kArrowLeftGlyph}, std::pair{&m_btnNext, kArrowRightGlyph}}) {
        button->SetWindowText("");
        button->SetGlyphImage(glyph, glyphColor);
    }
    // A maximum zoom below the minimum gives a range of one value instead of a reversed one.
    m_wndZoom.SetRange(kPrintPageMinZoom, std::max(kPrintPageMinZoom, m_nMaxZoom));
    m_wndZoom.SetPos(kPrintPageMinZoom);

    CPrintDialog* job = GetJob();
    if (job != nullptr && HasDevMode() && HasDevNames()) {
        const PRINTDLGA& pd = job->m_pd;
        // Kept in gallery order, so PreparePrintInfo can read the chosen range by the selected
        // index.
        m_arPageRanges = PageRangesFor(pd.Flags, pd.nMinPage, pd.nMaxPage);
        m_wndPages.RemoveAll();
        m_wndPages.SetImages(kPageRangeImages, kPrintPageGalleryImageWidth);
        for (PageRange range : m_arPageRanges) m_wndPages.AddItem(kPageRangeTexts[range], int(range));
        const BOOL pageNumbers = m_arPageRanges.back() == kCustomRange;
        int selected = 0;
        // A job that asks for the selection comes before one that asks for page numbers. Index 1
        // and the last index hold these two ranges when they are offered; otherwise all pages are
        // selected.
        if ((pd.Flags & kSelection) != 0 && m_arPageRanges.size() > 1 && m_arPageRanges[1] == kSelectionRange)
            selected = 1;
        else if ((pd.Flags & kPageNums) != 0 && pageNumbers)
            selected = int(m_arPageRanges.size()) - 1;
        m_wndPages.SelectItem(selected);
        m_wndFrom.EnableWindow(pageNumbers);
        m_wndTo.EnableWindow(pageNumbers);

        m_wndCollate.RemoveAll();
        m_wndCollate.SetImages(kCollateImages, kPrintPageGalleryImageWidth);
        // The position carries the meaning: TransferPrinterSettings reads item 0 as collated and,
        // in the orientation gallery below, item 1 as landscape.
        m_wndCollate.AddItem("Collated\n1,2,3  1,2,3  1,2,3", 0);
        m_wndCollate.AddItem("Uncollated\n1,1,1  2,2,2  3,3,3", 1);
        m_wndOrientation.RemoveAll();
        m_wndOrientation.SetImages(kOrientationImages, kPrintPageGalleryImageWidth);
        m_wndOrientation.AddItem("Portrait Orientation", 0);
        m_wndOrientation.AddItem("Landscape Orientation", 1);

        // Set before UpdateData, which shows the members in the two fields.
        m_nFromPage = WORD(pd.nFromPage);
        m_nToPage = WORD(pd.nToPage);
        UpdateData(FALSE);
        // The icons must be loaded first, because FillPrinters copies them into the gallery.
        LoadPrinterIcons();
        FillPrinters();
        return;
    }
    for (CWnd* control : std::initializer_list<CWnd*>{&m_wndPrinters, &m_btnPrinterProperties, &m_wndPages, &m_wndFrom,
                                                       &m_wndTo, &m_wndCollate, &m_wndOrientation, &m_wndPapers})
        control->EnableWindow(FALSE);
}

void CKTRibbonBackstagePagePrint::ApplyHeaderFonts()
{
    CKTVisualManager* look = CKTVisualManager::Current();
    CFont& font = globalUtils.GetLargeFont(GetSafeHwnd());
    for (UINT id : {kIdPrintHeader, kIdPrinterHeader, kIdSettingsHeader}) {
        CWnd* control = GetDlgItem(int(id));
        if (control == nullptr) continue;
        // A header attached to a toolkit object takes both the font and the look's text colour.
        // One that is still a plain window can be given the font alone, by message.
        if (auto* header = dynamic_cast<CKTStatic*>(CWnd::FromHandlePermanent(control->GetSafeHwnd()))) {
            header->SetFont(&font);
            header->m_clrText = look->GetRibbonBackstageTextColor();
        } else {
            control->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), TRUE);
        }
    }
}

// Text that is not a number falls back on the last good value; other values are brought into
// range, so 0 becomes 1 and 12000 becomes 9999.
int CKTRibbonBackstagePagePrint::GetCopiesValue()
{
    BOOL ok = FALSE;
    const UINT copies = GetDlgItemInt(int(kIdCopies), &ok, FALSE);
    return ok ? int(std::clamp<UINT>(copies, 1, kPrintPageMaxCopies)) : int(m_nCopies);
}

// Keeps the member and the field in step. The value may come straight from a driver's device mode,
// so one that is zero or negative is raised to 1.
void CKTRibbonBackstagePagePrint::SetCopies(int copies, BOOL enable)
{
    m_nCopies = WORD(std::clamp(copies, 1, kPrintPageMaxCopies));
    SetDlgItemInt(int(kIdCopies), m_nCopies, FALSE);
    m_wndCopies.EnableWindow(enable);
    m_wndCopiesSpin.EnableWindow(enable);
}

void CKTRibbonBackstagePagePrint::LoadPrinterIcons()
{
    m_PrinterImages.Clear();
    char folder[MAX_PATH] = {};
    const UINT length = ::GetSystemDirectoryA(folder, MAX_PATH);
    // A length of MAX_PATH or more means the folder did not fit the buffer. The picture list then
    // stays empty.
    if (length == 0 || length >= MAX_PATH) return;
    CString directory = folder;
    if (directory.Right(1) != "\\") directory += "\\";
    const CString shell = directory + "shell32.dll";
    const CString imageres = directory + "imageres.dll";
    const BOOL haveImageres = ::GetFileAttributesA(imageres) != INVALID_FILE_ATTRIBUTES;
    const UINT dpi = GetSafeHwnd() != nullptr ? ::GetDpiForWindow(GetSafeHwnd()) : 96;
    const CSize iconSize(::GetSystemMetricsForDpi(SM_CXICON, dpi), ::GetSystemMetricsForDpi(SM_CYICON, dpi));
    for (size_t i = 0; i < std::size(kShellIcons); ++i) {
        const BOOL fromImageres = haveImageres && i < std::size(kImageresIcons);
        HICON icon = nullptr;
        ::ExtractIconExA(fromImageres ? imageres : shell, -(fromImageres ? kImageresIcons[i] : kShellIcons[i]), &icon,
                         nullptr, 1);
        if (icon == nullptr) continue;
        // The first icon that loads sets the list's picture size from its real bitmap, which may
        // differ from the size wanted for this DPI.
        if (m_PrinterImages.GetCount() == 0) {
            ICONINFO info{};
            BITMAP bitmap{};
            if (::GetIconInfo(icon, &info)) {
                if (info.hbmColor != nullptr && ::GetObject(info.hbmColor, sizeof bitmap, &bitmap))
                    m_PrinterImages.SetImageSize(CSize(bitmap.bmWidth, bitmap.bmHeight));
                // GetIconInfo hands out new bitmaps that the caller has to delete, whether or not
                // the size could be read.
                if (info.hbmColor != nullptr) ::DeleteObject(info.hbmColor);
                if (info.hbmMask != nullptr) ::DeleteObject(info.hbmMask);
            }
        }
        m_PrinterImages.AddIcon(icon, TRUE);
        ::DestroyIcon(icon);
    }
    if (m_PrinterImages.GetCount() == 0) {
        m_PrinterImages.SetImageSize(iconSize);
    } else if (m_PrinterImages.GetImageSize().cx != iconSize.cx) {
        // Brings the pictures to the system's icon size for the window's DPI: 32 pixel pictures
        // with a wanted size of 48 are scaled by 1.5.
        m_PrinterImages.ScaleBy(double(iconSize.cx) / m_PrinterImages.GetImageSize().cx);
    }
}

void CKTRibbonBackstagePagePrint::FillPrinters()
{
    m_wndPrinters.RemoveAll();
    m_arPrinters.clear();
    CPrintDialog* job = GetJob();
    if (job == nullptr || !HasDevNames()) return;

    DWORD needed = 0, count = 0;
    const DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS | PRINTER_ENUM_NETWORK;
    ::EnumPrintersA(flags, nullptr, 2, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed);
    // The call above merely asked for the size. If that is 0 or the list cannot be read, the page
    // goes on as with no printers.
    if (needed == 0 || !::EnumPrintersA(flags, nullptr, 2, buffer.data(), needed, &needed, &count)) count = 0;
    const CString defaultPrinter = DefaultPrinterName();
    const DeviceNames jobNames = ReadDeviceNames(job->m_pd.hDevNames);

    int jobPrinter = -1;
    if (count > 0) {
        m_PrinterImages.CopyTo(*m_wndPrinters.GetGallery().GetImages());
        // The names in the records point into the buffer, so it must live until the loop has
        // copied them.
        const auto* records = reinterpret_cast<const PRINTER_INFO_2A*>(buffer.data());
        for (DWORD i = 0; i < count; ++i) {
            const PRINTER_INFO_2A& record = records[i];
            XPrinterInfo info;
            // The spooler leaves the server name null for a local printer; null texts become empty
            // ones.
            info.m_strServerName = record.pServerName != nullptr ? record.pServerName : "";
            info.m_strPrinterName = record.pPrinterName != nullptr ? record.pPrinterName : "";
            info.m_strPortName = record.pPortName != nullptr ? record.pPortName : "";
            info.m_strDriverName = record.pDriverName != nullptr ? record.pDriverName : "";
            info.m_dwAttributes = record.Attributes;
            info.m_dwStatus = record.Status;
            m_wndPrinters.AddItem(info.GetLabel(), info.GetImageIndex(defaultPrinter));
            // Both name and port must match, and the first match counts. The size before the
            // record is added is the index this printer will have.
            if (jobPrinter < 0 && info.m_strPrinterName == jobNames.device && info.m_strPortName == jobNames.output)
                jobPrinter = int(m_arPrinters.size());
            m_arPrinters.push_back(info);
        }
    }
    m_wndPrinters.AddSubItem(kIdPrintToFile, KTLoadToolkitString(kStrPrintToFile));
    m_wndPrinters.SelectItem(std::max(jobPrinter, 0));
    // The job's printer is not in the list, so the first one is taken over as if it had been
    // chosen, which also fills the papers. If there are no printers at all, that call returns at
    // once.
    if (jobPrinter < 0) {
        OnPrinterChanged();
    } else if (HasDevMode()) {
        // The papers come first, because loading the settings looks the current paper up in
        // m_arPapers. The job's printer is unchanged, so there is no older paper to prefer and 0
        // is passed.
        FillPapers(0);
        TransferPrinterSettings(FALSE, FALSE);
    }
}

// Lists the papers of the job's printer and selects the one in its device mode. The preferred
// paper counts when that one is not listed, and the first paper when neither is.
void CKTRibbonBackstagePagePrint::FillPapers(WORD preferredPaper)
{
    const BOOL visible = m_wndPapers.IsWindowVisible();
    // Switched off for a visible gallery alone: turning redraw on again would make a hidden window
    // visible.
    if (visible) m_wndPapers.SetRedraw(FALSE);
    m_wndPapers.RemoveAll();
    m_arPapers.clear();
    CPrintDialog* job = GetJob();
    if (job != nullptr && HasDevNames() && HasDevMode()) {
        {
            CKTLocalResource local;
            m_wndPapers.SetImages(kPaperImages, kPrintPageGalleryImageWidth);
        }
        const DeviceNames names = ReadDeviceNames(job->m_pd.hDevNames);
        LPDEVMODEA mode = LockDevMode();
        const short current = mode != nullptr ? mode->dmPaperSize : 0;
        const int codes = ::DeviceCapabilitiesA(names.device, names.output, DC_PAPERS, nullptr, mode);
        const int sizes = ::DeviceCapabilitiesA(names.device, names.output, DC_PAPERSIZE, nullptr, mode);
        const int titles = ::DeviceCapabilitiesA(names.device, names.output, DC_PAPERNAMES, nullptr, mode);
        // The three lists run parallel, so the shortest sets the count. A failed query answers -1,
        // which makes the count negative, and the arrays below are then not allocated.
        const int n = std::min({codes, sizes, titles});
        int selected = -1;
        if (n > 0) {
            std::vector<WORD> paperCodes(static_cast<size_t>(codes));
            std::vector<POINT> paperSizes(static_cast<size_t>(sizes));
            std::vector<char> paperNames(static_cast<size_t>(titles) * kPrintPagePaperNameLength);
            ::DeviceCapabilitiesA(names.device, names.output, DC_PAPERS, reinterpret_cast<LPSTR>(paperCodes.data()), mode);
            ::DeviceCapabilitiesA(names.device, names.output, DC_PAPERSIZE, reinterpret_cast<LPSTR>(paperSizes.data()),
                                  mode);
            ::DeviceCapabilitiesA(names.device, names.output, DC_PAPERNAMES, paperNames.data(), mode);
            for (int i = 0; i < n; ++i) {
                // A name fills at most its slot and need not end in a NUL there.
                const char* slot = paperNames.data() + size_t(i) * kPrintPagePaperNameLength;
                const std::string name(slot, strnlen(slot, kPrintPagePaperNameLength));
                // Papers without a name are left out, so the driver's index and the gallery's
                // index can differ. That is why the selection is taken from the size of
                // m_arPapers: if slot 0 is empty, slot 1 becomes item 0.
                if (name.empty()) continue;
                XPaperInfo paper;
                paper.m_nPaper = paperCodes[size_t(i)];
                paper.m_strName = name.c_str();
                paper.m_size = SIZE{paperSizes[size_t(i)].x, paperSizes[size_t(i)].y};
                m_wndPapers.AddItem(paper.GetLabel(), paper.GetImageIndex());
                if (selected < 0 && paper.m_nPaper == WORD(current)) selected = int(m_arPapers.size());
                m_arPapers.push_back(paper);
            }
        }
        UnlockDevMode();
        if (m_wndPapers.GetCount() > 0) {
            m_wndPapers.EnableWindow(TRUE);
            if (selected < 0)
                for (size_t i = 0; i < m_arPapers.size(); ++i)
                    if (m_arPapers[i].m_nPaper == preferredPaper) {
                        selected = int(i);
                        break;
                    }
            m_wndPapers.SelectItem(std::max(selected, 0));
        } else {
            m_wndPapers.EnableWindow(FALSE);
        }
    }
    if (visible) m_wndPapers.SetRedraw(TRUE);
    m_wndPapers.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// With save set, the controls go into the job and its device mode; otherwise the job goes into the
// controls. Does nothing without a device mode. The refresh rebuilds the preview, so callers that
// make several transfers in a row ask for it in the last one at most.
void CKTRibbonBackstagePagePrint::TransferPrinterSettings(BOOL save, BOOL refreshPreview)
{
    CPrintDialog* job = GetJob();
    if (job == nullptr || !HasDevMode()) return;
    PRINTDLGA& pd = job->m_pd;
    // Decides who makes the copies. With the flag clear, the number and the collation are kept in
    // the job record; with it set, they are kept in the printer's device mode.
    const BOOL jobCopies = (pd.Flags & kUseDevModeCopies) == 0;
    LPDEVMODEA mode = LockDevMode();
    if (mode == nullptr) return;
    if (save) {
        const BOOL collated = m_wndCollate.GetSelectedItem() == 0;
        if (jobCopies) {
            pd.nCopies = WORD(GetCopiesValue());
            // The job repeats the pages itself, so the driver has to print one copy; 3 in both
            // places would give 9.
            if ((mode->dmFields & DM_COPIES) != 0) mode->dmCopies = 1;
            pd.Flags = collated ? (pd.Flags | kCollate) : (pd.Flags & ~kCollate);
        } else {
            // A driver tells in dmFields which members it uses; the others are left as they are.
            if ((mode->dmFields & DM_COPIES) != 0) mode->dmCopies = short(GetCopiesValue());
            if ((mode->dmFields & DM_COLLATE) != 0) mode->dmCollate = collated ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
        }
        if ((mode->dmFields & DM_ORIENTATION) != 0)
            mode->dmOrientation = m_wndOrientation.GetSelectedItem() == 1 ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        const int paper = m_wndPapers.GetSelectedItem();
        if (paper >= 0 && paper < int(m_arPapers.size())) {
            const WORD code = m_arPapers[size_t(paper)].m_nPaper;
            BOOL apply = TRUE;
            // The count is above 0 while OnPrinterChanged runs. The paper gallery then still shows
            // the old printer's papers, while the device mode is already the new printer's.
            if (m_nBusy != 0) {
                // The new printer keeps the old paper only when it lists it.
                const DeviceNames names = ReadDeviceNames(pd.hDevNames);
                const int count = ::DeviceCapabilitiesA(names.device, names.output, DC_PAPERS, nullptr, mode);
                std::vector<WORD> codes(size_t(std::max(count, 0)));
                if (count > 0)
                    ::DeviceCapabilitiesA(names.device, names.output, DC_PAPERS, reinterpret_cast<LPSTR>(codes.data()),
                                          mode);
                apply = std::find(codes.begin(), codes.end(), code) != codes.end();
            }
            if (apply) mode->dmPaperSize = short(code);
        }
        const DeviceNames names = ReadDeviceNames(pd.hDevNames);
        CString device = names.device;
        HANDLE printer = nullptr;
        if (::OpenPrinterA(device.GetBuffer(), &printer, nullptr)) {
            device.ReleaseBuffer();
            ::DocumentPropertiesA(GetSafeHwnd(), printer, device.GetBuffer(), mode, mode, DM_IN_BUFFER | DM_OUT_BUFFER);
            device.ReleaseBuffer();
            ::ClosePrinter(printer);
        } else {
            device.ReleaseBuffer();
        }
        // The device mode carries the copies and the collation now, so the job record is set to
        // one plain copy to keep them from being applied twice.
        if (!jobCopies) {
            pd.nCopies = 1;
            pd.Flags &= ~kCollate;
        }
    } else {
        if (jobCopies) {
            SetCopies(pd.nCopies, TRUE);
            m_wndCollate.SelectItem((pd.Flags & kCollate) != 0 ? 0 : 1);
            m_wndCollate.EnableWindow(TRUE);
        } else {
            // The field can be changed just when the driver says it handles copies; the same holds
            // for collation below.
            SetCopies(mode->dmCopies, (mode->dmFields & DM_COPIES) != 0);
            m_wndCollate.SelectItem(mode->dmCollate == DMCOLLATE_TRUE ? 0 : 1);
            m_wndCollate.EnableWindow((mode->dmFields & DM_COLLATE) != 0);
        }
        const BOOL orientation = (mode->dmFields & DM_ORIENTATION) != 0;
        m_wndOrientation.SelectItem(orientation && mode->dmOrientation == DMORIENT_LANDSCAPE ? 1 : 0);
        m_wndOrientation.EnableWindow(orientation);
        // Stays -1 when the device mode's paper is not in the list. A later save then finds no
        // valid selection and leaves the paper size as it is.
        int paper = -1;
        for (size_t i = 0; i < m_arPapers.size(); ++i)
            if (m_arPapers[i].m_nPaper == WORD(mode->dmPaperSize)) {
                paper = int(i);
                break;
            }
        m_wndPapers.SelectItem(paper);
    }
    // Unlocked before the preview is rebuilt, and on both the saving and the loading path.
    UnlockDevMode();
    if (refreshPreview && m_pWndPreview != nullptr) {
        m_pWndPreview->RebuildPreview();
        UpdatePageLabel();
    }
}

// ---------------------------------------------------------------- handlers

void CKTRibbonBackstagePagePrint::OnPrinterChanged()
{
    CWinApp* app = AfxGetApp();
    CPrintDialog* job = GetJob();
    const int selected = m_wndPrinters.GetSelectedItem();
    if (app == nullptr || job == nullptr || selected < 0 || selected >= int(m_arPrinters.size())) return;
    // Makes OnLayoutChanged ignore commands while the job's blocks are being exchanged, and makes
    // the save below check the paper. No return may be put between this and the matching
    // decrement.
    ++m_nBusy;
    const XPrinterInfo& printer = m_arPrinters[size_t(selected)];
    const DeviceNames current = ReadDeviceNames(job->m_pd.hDevNames);
    // The platform's spooler drives every printer: the job names it as its driver.
    const CString spooler = "WINSPOOL";
    // Choosing the printer the job already uses changes nothing, so its settings are not replaced
    // by the defaults.
    if (current.driver.CompareNoCase(spooler) != 0 || current.device != printer.m_strPrinterName ||
        current.output != printer.m_strPortName) {
        WORD oldPaper = 0;
        // Read before the exchange, since the old device mode is freed below.
        if (LPDEVMODEA mode = LockDevMode()) {
            oldPaper = WORD(mode->dmPaperSize);
            UnlockDevMode();
        }
        HGLOBAL names = MakeDeviceNames({spooler, printer.m_strPrinterName, printer.m_strPortName});
        HGLOBAL mode = MakeDefaultDevMode(printer.m_strPrinterName);
        // The new blocks are the application's printer; the job borrows them,
        // freeing blocks it made itself (the application's old ones go here).
        const HGLOBAL oldNames = app->m_hDevNames, oldMode = app->m_hDevMode;
        // The job must let go of the old blocks before they are freed in the next lines.
        job->BorrowSettings(mode, names);
        if (oldNames != nullptr) ::GlobalFree(oldNames);
        if (oldMode != nullptr) ::GlobalFree(oldMode);
        app->m_hDevNames = names;
        app->m_hDevMode = mode;
        // The order carries the user's choices over to the new printer. The controls still hold
        // the old values and are saved into the new device mode; then the new printer's papers are
        // listed; then the controls are loaded with what the driver accepted. The preview is
        // rebuilt just if there are papers.
        TransferPrinterSettings(TRUE, FALSE);
        FillPapers(oldPaper);
        TransferPrinterSettings(FALSE, m_wndPapers.GetCount() > 0);
    }
    --m_nBusy;
}

void CKTRibbonBackstagePagePrint::OnPrinterProperties()
{
    CPrintDialog* job = GetJob();
    const int selected = m_wndPrinters.GetSelectedItem();
    if (AfxGetApp() == nullptr || job == nullptr || selected < 0 || selected >= int(m_arPrinters.size()) ||
        !HasDevMode())
        return;
    BeginWaitCursor();
    CString device = ReadDeviceNames(job->m_pd.hDevNames).device;
    HANDLE printer = nullptr;
    const BOOL opened = ::OpenPrinterA(device.GetBuffer(), &printer, nullptr);
    device.ReleaseBuffer();
    if (!opened) {
        EndWaitCursor();
        return;
    }
    // Saved first, so that the driver's dialog opens with what the page shows. It must come before
    // the lock below, as the transfer locks and unlocks the block itself.
    TransferPrinterSettings(TRUE, FALSE);
    // Stands as the answer if the device mode cannot be locked, so that nothing is reloaded.
    LONG answer = IDCANCEL;
    if (LPDEVMODEA mode = LockDevMode()) {
        CWnd* owner = GetParent();
        answer = ::DocumentPropertiesA(owner != nullptr ? owner->GetSafeHwnd() : nullptr, printer, device.GetBuffer(),
                                       mode, mode, DM_IN_BUFFER | DM_IN_PROMPT | DM_OUT_BUFFER);
        device.ReleaseBuffer();
        UnlockDevMode();
    }
    ::ClosePrinter(printer);
    EndWaitCursor();
    // After Cancel the device mode is unchanged and the controls already agree with it. After OK
    // they are loaded again and the preview is rebuilt.
    if (answer == IDOK) TransferPrinterSettings(FALSE, TRUE);
}

void CKTRibbonBackstagePagePrint::OnPrintToFile()
{
    // Flips the flag in the job itself; OnUpdatePrintToFile reads it back for the check mark.
    if (CPrintDialog* job = GetJob()) job->m_pd.Flags ^= kPrintToFile;
}

void CKTRibbonBackstagePagePrint::OnUpdatePrintToFile(CCmdUI* cmdUI)
{
    CPrintDialog* job = GetJob();
    cmdUI->Enable(job != nullptr);
    cmdUI->SetCheck(job != nullptr && (job->m_pd.Flags & kPrintToFile) != 0 ? 1 : 0);
}

BOOL CKTRibbonBackstagePagePrint::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    if (id == kIdPrintToFile && code == int(CN_UPDATE_COMMAND_UI) && extra != nullptr) {
        OnUpdatePrintToFile(static_cast<CCmdUI*>(extra));
        return TRUE;
    }
    return CKTDialog::OnCmdMsg(id, code, extra, handlerInfo);
}

void CKTRibbonBackstagePagePrint::OnLayoutChanged()
{
    // Selecting items while the printer changes may arrive here as a command; OnPrinterChanged
    // does its own transfers in that time.
    if (m_nBusy == 0) TransferPrinterSettings(TRUE, TRUE);
}

BOOL CKTRibbonBackstagePagePrint::PreparePrintInfo()
{
    CPrintDialog* job = GetJob();
    if (m_pWndPreview == nullptr || m_pWndPreview->GetSafeHwnd() == nullptr || job == nullptr) return FALSE;
    // A field that fails validation stops the printing before anything is written to the job.
    if (!UpdateData(TRUE)) return FALSE;
    TransferPrinterSettings(TRUE, FALSE);
    PRINTDLGA& pd = job->m_pd;
    // The chosen item says what it is: the gallery holds only the ranges the job allows.
    const int selected = m_wndPages.GetSelectedItem();
    const PageRange range =
        selected >= 0 && selected < int(m_arPageRanges.size()) ? m_arPageRanges[size_t(selected)] : kAllPages;
    // Both range flags are cleared first, so a range from the job's earlier state cannot remain
    // beside the new one. All pages is the state with neither set.
    pd.Flags &= ~(kSelection | kPageNums);
    switch (range) {
    case kAllPages: break;
    case kSelectionRange: pd.Flags |= kSelection; break;
    case kCurrentPage:
        pd.Flags |= kPageNums;
        pd.nFromPage = pd.nToPage = WORD(m_pWndPreview->GetCurrentPage());
        break;
    case kCustomRange:
        pd.Flags |= kPageNums;
        pd.nFromPage = m_nFromPage;
        // A blank last page means a single page: from 4 with nothing after it prints 4 to 4.
        pd.nToPage = m_nToPage == kToNotSet ? m_nFromPage : m_nToPage;
        break;
    }
    // The handle is kept, not the view pointer, so the destructor can test whether the window
    // still exists.
    m_hViewToPrint = m_pWndPreview->GetView() != nullptr ? m_pWndPreview->GetView()->GetSafeHwnd() : nullptr;
    g_ktPrintInfo.m_dwFlags = pd.Flags & CKTPrintInfo::kFlagsMask;
    g_ktPrintInfo.m_nFromPage = pd.nFromPage;
    g_ktPrintInfo.m_nToPage = pd.nToPage;
    g_ktPrintInfo.m_nCopies = pd.nCopies;
    // Set last, when the flags, pages and copies are in place.
    g_ktPrintInfo.m_bValid = TRUE;
    return TRUE;
}

void CKTRibbonBackstagePagePrint::OnPrint()
{
    if (!PreparePrintInfo()) return;
    // Posted, so this handler returns before the view starts to close and take the page down.
    if (auto* view = dynamic_cast<CKTRibbonBackstageView*>(GetParent())) view->PostMessage(WM_CLOSE);
}

void CKTRibbonBackstagePagePrint::OnPrevPage()
{
    // The limits are not tested here; UpdatePageLabel disables the button on the first page, and
    // the next button on the last.
    if (m_pWndPreview != nullptr) m_pWndPreview->GoToPage(m_pWndPreview->GetCurrentPage() - 1);
}

void CKTRibbonBackstagePagePrint::OnNextPage()
{
    if (m_pWndPreview != nullptr) m_pWndPreview->GoToPage(m_pWndPreview->GetCurrentPage() + 1);
}

CString CKTRibbonBackstagePagePrint::PageLabelText(const CString& description, UINT page)
{
    CString format = description;
    // The description may hold a second line for a range of pages; a single page needs the first.
    // "Page %u\nPages %u-%u" is cut to "Page %u". An empty description gives the bare number.
    if (const int feed = format.Find('\n'); feed >= 0) format = format.Left(feed);
    if (format.IsEmpty()) format = "%d";
    // The text is the application's: only what a page number fills is formatted.
    return FormatPageNumbers(format, page, page);
}

void CKTRibbonBackstagePagePrint::UpdatePageLabel()
{
    if (m_pWndPreview == nullptr || m_pWndPreview->GetPrintInfo() == nullptr) {
        m_btnPrev.EnableWindow(FALSE);
        m_btnNext.EnableWindow(FALSE);
        m_wndPageLabel.SetWindowText("");
        m_wndPageLabel.EnableWindow(FALSE);
        return;
    }
    const UINT page = m_pWndPreview->GetCurrentPage();
    m_wndPageLabel.SetWindowText(PageLabelText(m_pWndPreview->GetPrintInfo()->m_strPageDesc, page));
    m_wndPageLabel.EnableWindow(TRUE);
    // On page 1 of 1 to 5 just the next button is enabled, on page 5 just the previous one.
    m_btnPrev.EnableWindow(m_pWndPreview->GetMinPage() < page);
    m_btnNext.EnableWindow(page < m_pWndPreview->GetMaxPage());
}

void CKTRibbonBackstagePagePrint::UpdateZoom()
{
    if (m_pWndPreview == nullptr) {
        m_wndZoomLabel.SetWindowText("");
        m_wndZoomLabel.EnableWindow(FALSE);
        m_wndZoom.EnableWindow(FALSE);
        return;
    }
    // The preview's zoom is a factor and the slider works in percent: 0.5 becomes 50, and a
    // fraction of a percent is cut off.
    const int zoom = int(m_pWndPreview->GetZoom() * 100);
    m_wndZoom.SetPos(zoom);
    CString label;
    label.Format("%d %%", zoom);
    m_wndZoomLabel.SetWindowText(label);
}

void CKTRibbonBackstagePagePrint::OnHScroll(HWND scrollBar)
{
    if (m_pWndPreview == nullptr) return;
    const int zoom = m_wndZoom.GetPos();
    // The slider's position is passed on as it stands, as a percentage; the label is written from
    // the same number.
    m_pWndPreview->SetZoom(zoom);
    CString label;
    label.Format("%d %%", zoom);
    m_wndZoomLabel.SetWindowText(label);
    (void)scrollBar;
}

void CKTRibbonBackstagePagePrint::OnDpiChangedAfterParent()
{
    LoadPrinterIcons();
    // A gallery that never received pictures, because no printers were found, is left without
    // them.
    if (m_wndPrinters.GetGallery().GetImages()->GetCount() > 0)
        m_PrinterImages.CopyTo(*m_wndPrinters.GetGallery().GetImages());
    ApplyHeaderFonts();
    FitPrinterPropertiesLink();
}

void CKTRibbonBackstagePagePrint::FitPrinterPropertiesLink()
{
    CKTURLLinkButton& link = m_btnPrinterProperties;
    if (link.GetSafeHwnd() == nullptr) return;
    CString text;
    link.GetWindowText(text);
    CClientDC dc(&link);
    CFont* font = link.GetFont();
    // Measured in the link's own font; without one, in the toolkit's regular font for this window.
    // The old font goes back before the device context is released.
    CFont* old = dc.SelectObject(font != nullptr ? font : &globalUtils.GetRegularFont(link.GetSafeHwnd()));
    CRect measured(0, 0, 0, 0);
    dc.DrawText(text, measured, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    dc.SelectObject(old);
    // The text in the page's font may be wider than the template's width at this DPI:
    // the link grows to the left, its right edge staying in line with the printer list.
    const int margin = globalUtils.ScaleIntForWindow(3, link.GetSafeHwnd());
    CRect window;
    link.GetWindowRect(window);
    ScreenToClient(window);
    if (window.Width() >= measured.Width() + margin) return;
    // For a text of 100 and a margin of 3, a link 90 wide is below 103 and becomes 106 wide, its
    // left edge at the right edge minus 106.
    const int wanted = measured.Width() + 2 * margin;
    link.SetWindowPos(nullptr, window.right - wanted, window.top, wanted, window.Height(),
                      SWP_NOZORDER | SWP_NOACTIVATE);
}

void CKTRibbonBackstagePagePrint::OnSettingChange() { ApplyHeaderFonts(); }

BOOL CKTRibbonBackstagePagePrint::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Looks at the control id alone; the notification code in the high word plays no part.
    switch (LOWORD(wParam)) {
    case kIdPrinters: OnPrinterChanged(); return TRUE;
    case kIdPrintToFile: OnPrintToFile(); return TRUE;
    case kIdPrinterProperties: OnPrinterProperties(); return TRUE;
    case kIdCollate: OnCollateChanged(); return TRUE;
    // Choosing a range needs no work at once; PreparePrintInfo reads the selection when Print is
    // pressed.
    case kIdPages: return TRUE;
    case kIdOrientation:
    case kIdPapers: OnLayoutChanged(); return TRUE;
    case kIdPrint: OnPrint(); return TRUE;
    case kIdPrev: OnPrevPage(); return TRUE;
    case kIdNext: OnNextPage(); return TRUE;
    case kIdPageLabel: UpdatePageLabel(); return TRUE;
    case kIdZoomLabel: UpdateZoom(); return TRUE;
    default: return CKTDialog::OnCommand(wParam, lParam);
    }
}

LRESULT CKTRibbonBackstagePagePrint::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_HSCROLL:
        // The test for zero matters when the slider has no window: its handle is null as well and
        // would equal the null of a message from the dialog's own scroll bar.
        if (reinterpret_cast<HWND>(lParam) == m_wndZoom.GetSafeHwnd() && lParam != 0) {
            OnHScroll(reinterpret_cast<HWND>(lParam));
            return 0;
        }
        break;
    case WM_SETTINGCHANGE: {
        OnSettingChange();
        return CKTDialog::WindowProc(message, wParam, lParam);
    }
    case WM_DPICHANGED_AFTERPARENT: {
        // The base class handles the change first; the icons, fonts and link are then fitted to
        // the result.
        const LRESULT result = CKTDialog::WindowProc(message, wParam, lParam);
        OnDpiChangedAfterParent();
        return result;
    }
    default: break;
    }
    return CKTDialog::WindowProc(message, wParam, lParam);
}
