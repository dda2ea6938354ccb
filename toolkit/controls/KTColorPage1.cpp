/*
 * Keeps two cell pickers and the colour dialog on one colour. Initialisation attaches the pickers
 * by data exchange, hands both the dialog's palette and trims them to the page's width. After that
 * the pickers report by WM_COMMAND, and a click handler passes the colour to the dialog, to its
 * custom page and to the opposite picker. The dialog pointer has to be set before the page's
 * window is created for the palette to arrive; while it is null, the click handlers do nothing.
 */
#include "toolkit/controls/KTColorPage1.h"

#include "platform/afxdlg/DataExchange.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/dialogs/KTColorDialog.h"

IMPLEMENT_DYNAMIC(CKTColorPage1, CKTPropertyPage)

CKTColorPage1::CKTColorPage1() : CKTPropertyPage(kTemplateId)
{
    m_psp.hInstance = KTGetResourceModule();
    EnableThemedLook(globalData.bDialogsThemed);
}

CKTColorPage1::~CKTColorPage1() = default;

void CKTColorPage1::DoDataExchange(CDataExchange* dx)
{
    CKTPropertyPage::DoDataExchange(dx);
    DDX_Control(dx, int(CKTColorPickerCtrl::kGreyId), m_hexGreyScale);
    DDX_Control(dx, int(CKTColorPickerCtrl::kHexagonId), m_hexColors);
}

BOOL CKTColorPage1::OnInitDialog()
{
    // The base call runs the data exchange that attaches both pickers, so it comes before
    // everything that needs their windows.
    CKTPropertyPage::OnInitDialog();
    CPalette* palette = m_pDialog != nullptr ? m_pDialog->GetPalette() : nullptr;
    m_hexColors.SetPalette(palette);
    m_hexColors.SetType(CKTColorPickerCtrl::kColorHexagon);
    m_hexGreyScale.SetPalette(palette);
    m_hexGreyScale.SetType(CKTColorPickerCtrl::kGreyHexagons);
    FitPickerWidth(m_hexColors);
    FitPickerWidth(m_hexGreyScale);
    return TRUE;
}

void CKTColorPage1::FitPickerWidth(CKTColorPickerCtrl& picker)
{
    if (picker.GetSafeHwnd() == nullptr) return;
    CRect client;
    GetClientRect(client);
    CRect rect;
    picker.GetWindowRect(rect);
    ScreenToClient(rect);
    // With a client width of 300, a picker ending at 310 is cut to end at 299; one ending at 299
    // or less keeps its size.
    if (rect.right <= client.Width() - 1) return;
    rect.right = client.Width() - 1;
    picker.SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The dialog's copy keys work while the focus is on the page.
BOOL CKTColorPage1::PreTranslateMessage(MSG* msg)
{
    // The key is not swallowed here: the base class still gets it after the copy.
    if (m_pDialog != nullptr) m_pDialog->CopyOnKey(msg);
    return CKTPropertyPage::PreTranslateMessage(msg);
}

BOOL CKTColorPage1::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == CKTColorPickerCtrl::kHexagonId || id == CKTColorPickerCtrl::kGreyId) {
        if (code == BN_CLICKED) {
            if (id == CKTColorPickerCtrl::kHexagonId) OnHexagonClicked();
            else OnGreyClicked();
            return TRUE;
        }
        if (code == BN_DOUBLECLICKED) {
            OnDoubleClicked();
            return TRUE;
        }
    }
    return CKTPropertyPage::OnCommand(wParam, lParam);
}

void CKTColorPage1::OnHexagonClicked()
{
    if (m_pDialog == nullptr) return;
    const COLORREF color = m_hexColors.GetColor();
    const BYTE red = GetRValue(color), green = GetGValue(color), blue = GetBValue(color);
    m_pDialog->SetNewColor(color);
    m_pDialog->UpdateCustomPage(red, green, blue);
    // SetColorRGB sends no notification, so the two pickers cannot set each other off in turn.
    m_hexGreyScale.SetColorRGB(red, green, blue);
    if (m_hexGreyScale.GetSafeHwnd() != nullptr) m_hexGreyScale.Invalidate();
}

void CKTColorPage1::OnGreyClicked()
{
    if (m_pDialog == nullptr) return;
    double hue = 0, luminance = 0, saturation = 0;
    m_hexGreyScale.GetHLS(&hue, &luminance, &saturation);
    // The picker's hue runs from 0.0 to 1.0 and this conversion takes degrees, so 0.5 goes in as
    // 180.
    const COLORREF color = CKTDrawManager::HlsDegreesToRgb(hue * 360.0, luminance, saturation);
    const BYTE red = GetRValue(color), green = GetGValue(color), blue = GetBValue(color);
    m_pDialog->SetNewColor(color);
    m_pDialog->UpdateCustomPage(red, green, blue);
    m_hexColors.SetColorRGB(red, green, blue);
    if (m_hexColors.GetSafeHwnd() != nullptr) m_hexColors.Invalidate();
}

void CKTColorPage1::OnDoubleClicked()
{
    if (m_pDialog == nullptr) return;
    // Without the handle test, a picker with no window would match a null focus.
    const BOOL greyFocused = m_hexGreyScale.GetSafeHwnd() != nullptr && ::GetFocus() == m_hexGreyScale.GetSafeHwnd();
    m_pDialog->SetNewColor(greyFocused ? m_hexGreyScale.GetColor() : m_hexColors.GetColor());
    m_pDialog->EndDialog(IDOK);
}
