/*
 * Runs a colour dialog with two pages of colours, a preview and a way to pick a colour from the
 * screen. m_NewColor holds the choice so far: SetNewColor changes it and refreshes the preview,
 * while the two Update methods carry a colour into the pages. Picking is a message loop of its own
 * inside PickFromScreen, kept going by m_bPickerMode, which EndPicking clears from the loop or
 * from a message handler. Preview and pages share m_pPalette, and m_bIsMyPalette records whether
 * the dialog owns its handle. Displays below 8 bits per pixel get the system's colour dialog
 * instead.
 */
#include "toolkit/dialogs/KTColorDialog.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/afxdlg/DataExchange.h"
#include "platform/afxwin/CWinThread.h"
#include "platform/commdlg/CColorDialog.h"
#include "toolkit/controls/KTColorPage1.h"
#include "toolkit/controls/KTColorPage2.h"
#include "toolkit/controls/KTPropertySheetCtrl.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTLocalResource.h"
#include "toolkit/dialogs/KTScreenWnd.h"

IMPLEMENT_DYNAMIC(CKTColorDialog, CKTDialog)

namespace colordialog {
namespace {

constexpr int kSystemPaletteSize = 256;
constexpr WORD kLogicalPaletteVersion = 0x300;

}  // namespace
}  // namespace colordialog

CKTColorDialog::CKTColorDialog(COLORREF color, DWORD /*flags*/, CWnd* parent, HPALETTE palette)
    : CKTDialog(kTemplateId, parent), m_CurrentColor(color), m_NewColor(color)
{
    // The pick cursor is the application's: remember where it lives before
    // the toolkit's resources are made current.
    m_hCursorModule = AfxGetResourceHandle();
    if (palette != nullptr) {
        m_pPalette = new CPalette;
        m_pPalette->Attach(palette);
        // The handle stays the caller's: it must be detached before the wrapper is deleted, or the
        // caller's palette would be destroyed with it.
        m_bIsMyPalette = FALSE;
    }
    SetUseToolkitResources(TRUE);
    EnableThemedLook(globalData.bDialogsThemed, TRUE);
}

CKTColorDialog::~CKTColorDialog()
{
    // Normally null, since EndPicking clears it; set only if the dialog object goes away while a
    // pick is under way.
    if (m_pScreenWnd != nullptr) {
        if (m_pScreenWnd->GetSafeHwnd() != nullptr) m_pScreenWnd->DestroyWindow();
        delete m_pScreenWnd;
    }
    // The sheet was given pointers to both pages, so it is deleted while they still exist.
    delete m_pPropSheet;
    delete m_pColourSheetOne;
    delete m_pColourSheetTwo;
    if (m_pPalette != nullptr && !m_bIsMyPalette) m_pPalette->Detach();
    delete m_pPalette;
}

int CKTColorDialog::BitsPerPixel()
{
    HDC screen = ::GetDC(nullptr);
    // Depth is bits per plane times planes: 4 planes of 1 bit give 4 and lead to the system
    // dialog, 1 plane of 32 bits gives 32. It is asked anew each time, so a changed display mode
    // is noticed.
    const int bits = ::GetDeviceCaps(screen, BITSPIXEL) * ::GetDeviceCaps(screen, PLANES);
    ::ReleaseDC(nullptr, screen);
    return bits;
}

void CKTColorDialog::DoDataExchange(CDataExchange* dx)
{
    CKTDialog::DoDataExchange(dx);
    DDX_Control(dx, int(kPickButtonId), m_btnColorSelect);
    DDX_Control(dx, int(kPlaceholderId), m_wndStaticPlaceHolder);
    DDX_Control(dx, int(kPreviewId), m_wndColors);
}

BOOL CKTColorDialog::OnInitDialog()
{
    CKTLocalResource toolkitResources;
    // Comes before InitColorPages, which needs the controls bound by DoDataExchange.
    CKTDialog::OnInitDialog();
    // The dialog is mirrored like the main window, and before the sheet is made, because child
    // windows take the mirrored layout from their parent at creation.
    CWnd* mainWindow = AfxGetMainWnd();
    if (mainWindow != nullptr && mainWindow->GetSafeHwnd() != nullptr &&
        (mainWindow->GetExStyle() & WS_EX_LAYOUTRTL) != 0)
        ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    if (BitsPerPixel() > 7) InitColorPages();
    else RunSystemDialog();
    return TRUE;
}

void CKTColorDialog::InitColorPages()
{
    if (m_pPalette == nullptr) {
        RebuildPalette();
        m_bIsMyPalette = TRUE;
    }
    m_wndColors.SetType(CKTColorPickerCtrl::kPreview);
    m_wndColors.SetPalette(m_pPalette);
    // The old colour stays fixed as the comparison; SetNewColor later changes only the other one.
    m_wndColors.SetOldColor(m_CurrentColor);
    m_wndColors.SetColor(m_NewColor);
    // Must precede the two updates below: they return without effect while the pages are null.
    CreateSheet();
    const BYTE red = GetRValue(m_CurrentColor), green = GetGValue(m_CurrentColor), blue = GetBValue(m_CurrentColor);
    UpdateStandardPage(red, green, blue);
    UpdateCustomPage(red, green, blue);
    m_btnColorSelect.SetImageFromResource(kPickBitmapId);
    // The module is named outright because the toolkit's resources are current by now, and the
    // cursor is not among them.
    m_hcurPicker = ::LoadCursorA(m_hCursorModule, MAKEINTRESOURCEA(kPickCursorId));
}

void CKTColorDialog::CreateSheet()
{
    m_pPropSheet = new CKTPropertySheetCtrl("", this);
    // The dialog owns the control and deletes it with itself.
    m_pPropSheet->SetAutoDelete(FALSE);
    m_pPropSheet->EnableThemedLook(globalData.bDialogsThemed);
    if (globalData.bDialogsThemed) m_pPropSheet->SetLook(CKTPropertySheet::LookSlantedTabs, 100, TRUE, TRUE);
    m_pColourSheetOne = new CKTColorPage1;
    m_pColourSheetOne->SetDialog(this);
    m_pColourSheetTwo = new CKTColorPage2;
    m_pColourSheetTwo->SetDialog(this);
    m_pPropSheet->AddPage(m_pColourSheetOne);
    m_pPropSheet->AddPage(m_pColourSheetTwo);
    // If this fails, the sheet and page objects remain for the destructor to delete, and the
    // placeholder is left as it was.
    if (!m_pPropSheet->Create(this, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0)) return;
    m_pPropSheet->SetActivePage(0);
    CRect sheetRect;
    m_pPropSheet->GetWindowRect(sheetRect);
    CRect place;
    m_wndStaticPlaceHolder.GetWindowRect(place);
    // The sheet is a child window, so its position must be in the dialog's client coordinates.
    ScreenToClient(place);
    // A sheet 300 high over a placeholder 260 high gives 40, and both the place and the dialog
    // grow by that. A sheet that is lower gives a negative value and is stretched to the
    // placeholder instead. The width is the placeholder's in either case.
    const int excess = sheetRect.Height() - place.Height();
    if (excess > 0) {
        place.bottom += excess;
        CRect dialog;
        GetWindowRect(dialog);
        SetWindowPos(nullptr, 0, 0, dialog.Width(), dialog.Height() + excess,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The placeholder only marks the place: the sheet takes its place first
    // among the controls (so it is not clipped under it and comes first in the
    // tab order) and the placeholder's text is hidden.
    ::SetWindowPos(m_pPropSheet->GetSafeHwnd(), HWND_TOP, place.left, place.top, place.Width(), place.Height(),
                   SWP_NOACTIVATE);
    m_wndStaticPlaceHolder.ShowWindow(SW_HIDE);
}

void CKTColorDialog::RebuildPalette()
{
    if (m_pPalette != nullptr) {
        // A palette handed in by the caller is only let go; the new one belongs to the dialog.
        if (!m_bIsMyPalette) m_pPalette->Detach();
        delete m_pPalette;
        m_pPalette = nullptr;
    }
    std::vector<BYTE> bytes(sizeof(LOGPALETTE) + colordialog::kSystemPaletteSize * sizeof(PALETTEENTRY));
    auto* logical = reinterpret_cast<LOGPALETTE*>(bytes.data());
    logical->palVersion = colordialog::kLogicalPaletteVersion;
    logical->palNumEntries = WORD(colordialog::kSystemPaletteSize);
    HDC screen = ::GetDC(nullptr);
    ::GetSystemPaletteEntries(screen, 0, UINT(colordialog::kSystemPaletteSize), logical->palPalEntry);
    ::ReleaseDC(nullptr, screen);
    m_pPalette = new CPalette;
    m_pPalette->CreatePalette(logical);
    m_bIsMyPalette = TRUE;
    // The controls were using the palette object deleted above, so each must be handed the new one
    // before it paints. A further control that shares m_pPalette has to be added here.
    m_wndColors.SetPalette(m_pPalette);
    if (m_pColourSheetOne != nullptr) {
        m_pColourSheetOne->m_hexColors.SetPalette(m_pPalette);
        m_pColourSheetOne->m_hexGreyScale.SetPalette(m_pPalette);
    }
    if (m_pColourSheetTwo != nullptr) {
        m_pColourSheetTwo->m_wndHexColors.SetPalette(m_pPalette);
        m_pColourSheetTwo->m_wndLuminance.SetPalette(m_pPalette);
    }
}

void CKTColorDialog::RunSystemDialog()
{
    CColorDialog system(m_CurrentColor, kSystemDialogFlags, this);
    const INT_PTR result = system.DoModal();
    // On Cancel m_NewColor keeps its value.
    if (result == IDOK) m_NewColor = system.GetColor();
    // The system dialog's result becomes this dialog's own, so the caller sees the same IDOK or
    // IDCANCEL whichever dialog was shown.
    EndDialog(int(result));
}

void CKTColorDialog::SetNewColor(COLORREF color)
{
    const COLORREF previous = m_NewColor;
    m_NewColor = color;
    // Only the preview gets the palette index. m_NewColor keeps the true RGB value, which the
    // pages and the clipboard text take apart into red, green and blue.
    COLORREF shown = color;
    if (BitsPerPixel() == 8 && m_pPalette != nullptr)
        shown = PALETTEINDEX(m_pPalette->GetNearestPaletteIndex(color));
    m_wndColors.SetColor(shown);
    if (m_wndColors.GetSafeHwnd() != nullptr) {
        m_wndColors.Invalidate();
        // Painted at once, because paint messages wait behind the stream of mouse moves while
        // picking.
        m_wndColors.UpdateWindow();
    }
    OnColorChanged(previous, color);
}

void CKTColorDialog::UpdateStandardPage(BYTE red, BYTE green, BYTE blue)
{
    // Null when the dialog never built its pages, as on a low-depth display.
    if (m_pColourSheetOne == nullptr) return;
    m_pColourSheetOne->m_hexColors.SetColorRGB(red, green, blue);
    m_pColourSheetOne->m_hexGreyScale.SetColorRGB(red, green, blue);
}

void CKTColorDialog::UpdateCustomPage(BYTE red, BYTE green, BYTE blue)
{
    if (m_pColourSheetTwo != nullptr) m_pColourSheetTwo->SetColorRGB(red, green, blue);
}

// ---- messages ----

BOOL CKTColorDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == kPickButtonId && HIWORD(wParam) == BN_CLICKED) {
        // Returns only when picking is over, as the loop runs inside this call.
        PickFromScreen();
        return TRUE;
    }
    return CKTDialog::OnCommand(wParam, lParam);
}

// Ctrl+C or Ctrl+Insert copies; a negative GetKeyState value means that Ctrl is down. Returns
// whether it copied.
BOOL CKTColorDialog::CopyOnKey(const MSG* msg)
{
    if (msg->message != WM_KEYDOWN || (msg->wParam != 'C' && msg->wParam != VK_INSERT) ||
        ::GetKeyState(VK_CONTROL) >= 0)
        return FALSE;
    CopyColorToClipboard();
    return TRUE;
}

BOOL CKTColorDialog::PreTranslateMessage(MSG* msg)
{
    // Keys of the pages were seen by the pages.
    const HWND sheet = m_pPropSheet != nullptr ? m_pPropSheet->GetSafeHwnd() : nullptr;
    if (sheet == nullptr || (msg->hwnd != sheet && !::IsChild(sheet, msg->hwnd))) CopyOnKey(msg);
    // The result of CopyOnKey is ignored above, so a key that copied still takes its usual way.
    return CKTDialog::PreTranslateMessage(msg);
}

void CKTColorDialog::CopyColorToClipboard()
{
    if (!::OpenClipboard(GetSafeHwnd())) return;
    ::EmptyClipboard();
    char text[64];
    // The length leaves out the terminator, which is why 1 is added below: "RGB(0, 128, 255)" has
    // 16 characters and takes 17 bytes.
    const int length = std::snprintf(text, sizeof text, "RGB(%d, %d, %d)", GetRValue(m_NewColor),
                                     GetGValue(m_NewColor), GetBValue(m_NewColor));
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, SIZE_T(length) + 1);
    if (block != nullptr) {
        if (void* bytes = ::GlobalLock(block)) {
            std::memcpy(bytes, text, SIZE_T(length) + 1);
            ::GlobalUnlock(block);
            // Once the clipboard accepts the block the system owns it, so it is freed here only on
            // failure.
            if (::SetClipboardData(CF_TEXT, block) == nullptr) ::GlobalFree(block);
        } else {
            ::GlobalFree(block);
        }
    }
    ::CloseClipboard();
}

LRESULT CKTColorDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DESTROY:
        if (m_bIsMyPalette && m_pPalette != nullptr) {
            delete m_pPalette;
            // Cleared so that the destructor does not delete it again. A caller's palette stays
            // attached until then.
            m_pPalette = nullptr;
        }
        break;
    case WM_SYSCOLORCHANGE:
        OnSysColorChange();
        // OnSysColorChange has already passed the message to the base class, so it must not go
        // there again.
        return 0;
    case WM_SETCURSOR:
        if (m_bPickerMode) {
            ::SetCursor(m_hcurPicker);
            // TRUE stops further handling, which would put the normal cursor back.
            return TRUE;
        }
        break;
    case WM_MOUSEMOVE:
        // With the mouse captured, positions left of or above the client area are negative, so the
        // signed macros are needed.
        if (m_bPickerMode) OnMouseMoveWhilePicking(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        break;
    case WM_LBUTTONDOWN: {
        // The left button ends a pick and keeps the colour. The pages are updated only now; during
        // the moves just the preview follows.
        if (m_bPickerMode) EndPicking();
        const COLORREF color = m_NewColor;
        UpdateStandardPage(GetRValue(color), GetGValue(color), GetBValue(color));
        UpdateCustomPage(GetRValue(color), GetGValue(color), GetBValue(color));
        break;
    }
    case WM_ACTIVATEAPP: {
        const LRESULT result = CKTDialog::WindowProc(message, wParam, lParam);
        // Switching applications ends the pick, after the base class has handled the message.
        if (m_bPickerMode) EndPicking();
        return result;
    }
    default:
        break;
    }
    return CKTDialog::WindowProc(message, wParam, lParam);
}

void CKTColorDialog::OnSysColorChange()
{
    CKTDialog::WindowProc(WM_SYSCOLORCHANGE, 0, 0);
    // Done even with a caller's palette, before the return below.
    globalData.UpdateSysColors();
    if (!m_bIsMyPalette) return;
    if (BitsPerPixel() > 7) {
        RebuildPalette();
        Invalidate();
        return;
    }
    // The display has dropped below 8 bits per pixel, so the system's dialog takes over and its
    // result ends this one.
    ShowWindow(SW_HIDE);
    RunSystemDialog();
}

// ---- picking from the screen ----

void CKTColorDialog::PickFromScreen()
{
    // The loop below dispatches messages, so the pick button could be pressed again during a pick;
    // the flag stops a second loop. Without a thread object there is nothing to pump.
    if (m_bPickerMode || AfxGetThread() == nullptr) return;
    m_bPickerMode = TRUE;
    ::SetCursor(m_hcurPicker);
    m_pScreenWnd = new CKTScreenWnd;
    if (!m_pScreenWnd->Create(this, m_hcurPicker)) {
        // Undoes the flag set above and deletes the screen window object.
        EndPicking();
        return;
    }
    SetForegroundWindow();
    BringWindowToTop();
    // Capture brings moves and clicks from outside the dialog to its WindowProc.
    SetCapture();
    // Kept for Escape, which goes back to this colour.
    m_PickStartColor = m_NewColor;
    while (m_bPickerMode && PickStep()) {
    }
}

BOOL CKTColorDialog::PickStep()
{
    MSG msg;
    // The message is only looked at and stays queued, so that PumpMessage can fetch and dispatch
    // it in the usual way.
    if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        ::WaitMessage();
        return TRUE;
    }
    BOOL ends = FALSE;
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN) {
        ends = TRUE;
    } else if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
        // Goes through SetNewColor so that the preview and OnColorChanged follow the return to the
        // old colour.
        SetNewColor(m_PickStartColor);
        ends = TRUE;
    } else if (msg.message == WM_RBUTTONDOWN || msg.message == WM_MBUTTONDOWN) {
        ends = TRUE;
    }
    if (ends) {
        ::PeekMessageA(&msg, msg.hwnd, msg.message, msg.message, PM_REMOVE);
        EndPicking();
        return FALSE;
    }
    // A false result means the quit message was consumed here. It is posted again because the
    // outer loops would otherwise never see it.
    if (!AfxGetThread()->PumpMessage()) {
        // The quit goes on to the loop outside; picking ends with the loop.
        int code = 0;
        if (!CWinThread::TakePendingQuit(&code)) code = int(msg.wParam);
        ::PostQuitMessage(code);
        EndPicking();
        return FALSE;
    }
    // The message just dispatched may have ended the pick, by a left click for example, so the
    // flag is returned and not TRUE.
    return m_bPickerMode;
}

void CKTColorDialog::OnMouseMoveWhilePicking(CPoint point)
{
    // The position is relative to the dialog, but the device context covers the screen.
    ClientToScreen(&point);
    HDC screen = ::GetDC(nullptr);
    const COLORREF color = ::GetPixel(screen, point.x, point.y);
    ::ReleaseDC(nullptr, screen);
    // A point whose pixel can't be read leaves the last colour in place.
    if (color != CLR_INVALID) SetNewColor(color);
}

void CKTColorDialog::EndPicking()
{
    // Cleared first, because releasing the capture and destroying the window can send messages
    // whose handlers test it.
    m_bPickerMode = FALSE;
    if (GetSafeHwnd() != nullptr && ::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
    if (m_pScreenWnd != nullptr) {
        CKTScreenWnd* screen = m_pScreenWnd;
        // Cleared before the window is destroyed, so a nested call finds null and does not delete
        // it twice.
        m_pScreenWnd = nullptr;
        if (screen->GetSafeHwnd() != nullptr) screen->DestroyWindow();
        delete screen;
    }
    CWnd* mainWindow = AfxGetMainWnd();
    if (mainWindow != nullptr && mainWindow->GetSafeHwnd() != nullptr) mainWindow->SetForegroundWindow();
}
