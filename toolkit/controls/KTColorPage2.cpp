/*
 * Carries a change made in the spectrum, the luminance bar or a numeric edit to the rest of the
 * page, to the dialog and to its standard page. Clicks and EN_CHANGE arrive in OnCommand; the
 * handlers work out the values that did not come from the user, store the six fields and write
 * them to the edits. They hold m_bInUpdate meanwhile, because writing an edit sends EN_CHANGE
 * again. Typing is ignored until OnInitDialog has set m_bIsReady.
 */
#include "toolkit/controls/KTColorPage2.h"

#include <algorithm>

#include "platform/afxdlg/DataExchange.h"
#include "platform/controls/CommCtrl.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/dialogs/KTColorDialog.h"

IMPLEMENT_DYNAMIC(CKTColorPage2, CKTPropertyPage)

namespace colorpage2 {
namespace {

enum : UINT {
    kRedEdit = 16964,
    kGreenEdit = 16965,
    kBlueEdit = 16966,
    kLumEdit = 16967,
    kSatEdit = 16968,
    kHueEdit = 16969,
    kLuminanceBar = 16973,
    kFirstSpin = 16976,
    kLastSpin = 16981,
    kLuminanceBarWidth = 14,
};

constexpr UINT kRgbEdits[3] = {kRedEdit, kGreenEdit, kBlueEdit};
constexpr UINT kHlsEdits[3] = {kHueEdit, kLumEdit, kSatEdit};

// Sets the flag for the scope and puts back what it was.
class UpdateGuard {
public:
    // Guards nest: when WriteEdits runs inside a handler that already holds the flag, its guard
    // puts back TRUE, and the flag drops only when the outer guard ends.
    explicit UpdateGuard(BOOL& flag) : m_flag(flag), m_previous(flag) { m_flag = TRUE; }
    ~UpdateGuard() { m_flag = m_previous; }
    UpdateGuard(const UpdateGuard&) = delete;
    UpdateGuard& operator=(const UpdateGuard&) = delete;

private:
    BOOL& m_flag;
    BOOL m_previous;
};

}  // namespace
}  // namespace colorpage2

using colorpage2::UpdateGuard;

CKTColorPage2::CKTColorPage2() : CKTPropertyPage(kTemplateId)
{
    m_psp.hInstance = KTGetResourceModule();
    EnableThemedLook(globalData.bDialogsThemed);
}

CKTColorPage2::~CKTColorPage2() = default;

int CKTColorPage2::ToField(double value)
{
    // Adding 0.5 before the cut rounds to the nearest field: 0.5 gives 128 and 1.0 gives 255.
    return std::min(255, int(value * 255.0 + 0.5));
}

double CKTColorPage2::FromField(int value)
{
    // Half a step is added before dividing, so 0 becomes about 0.002 and 100 about 0.394; 255
    // would pass 1.0 and is held there.
    return std::min(1.0, (double(value) + 0.5) / 255.0);
}

void CKTColorPage2::DoDataExchange(CDataExchange* dx)
{
    CKTPropertyPage::DoDataExchange(dx);
    DDX_Control(dx, int(colorpage2::kLuminanceBar), m_wndLuminance);
    DDX_Control(dx, int(CKTColorDialog::kPreviewId), m_wndHexColors);
    // When reading, the exchange stops at the first edit that holds no valid number, with the
    // earlier ones already stored. The change handlers therefore keep a copy of all six fields.
    DDX_Text(dx, int(colorpage2::kRedEdit), m_r);
    DDX_Text(dx, int(colorpage2::kBlueEdit), m_b);
    DDX_Text(dx, int(colorpage2::kGreenEdit), m_g);
    DDX_Text(dx, int(colorpage2::kLumEdit), m_l);
    DDX_Text(dx, int(colorpage2::kHueEdit), m_h);
    DDX_Text(dx, int(colorpage2::kSatEdit), m_s);
}

BOOL CKTColorPage2::OnInitDialog()
{
    {
        // The first exchange writes the fields into the edits: not typing.
        UpdateGuard guard(m_bInUpdate);
        CKTPropertyPage::OnInitDialog();
    }
    CPalette* palette = m_pDialog != nullptr ? m_pDialog->GetPalette() : nullptr;
    m_wndHexColors.SetPalette(palette);
    m_wndHexColors.SetType(CKTColorPickerCtrl::kSpectrum);
    m_wndLuminance.SetPalette(palette);
    m_wndLuminance.SetType(CKTColorPickerCtrl::kLuminanceBar);
    double hue = 0, luminance = 0, saturation = 0;
    // The bar starts from the spectrum's values, so both show one colour even if SetColorRGB has
    // not been called yet.
    m_wndHexColors.GetHLS(&hue, &luminance, &saturation);
    m_wndLuminance.SetHLS(hue, luminance, saturation);
    m_wndLuminance.SetLuminanceBarWidth(colorpage2::kLuminanceBarWidth);
    for (UINT id = colorpage2::kFirstSpin; id <= colorpage2::kLastSpin; ++id)
        SendDlgItemMessage(int(id), UDM_SETRANGE32, 0, 255);
    // Set last, so that change notices sent during the set-up are not handled as input.
    m_bIsReady = TRUE;
    return TRUE;
}

// The dialog's copy keys work while the focus is on the page.
BOOL CKTColorPage2::PreTranslateMessage(MSG* msg)
{
    if (m_pDialog != nullptr) m_pDialog->CopyOnKey(msg);
    return CKTPropertyPage::PreTranslateMessage(msg);
}

BOOL CKTColorPage2::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    // Notices caused by the page's own writes come here too; the handlers drop them by the flag,
    // and the message still counts as handled.
    if (code == EN_CHANGE) {
        if (id == colorpage2::kRedEdit || id == colorpage2::kGreenEdit || id == colorpage2::kBlueEdit) {
            OnRgbChanged();
            return TRUE;
        }
        if (id == colorpage2::kLumEdit || id == colorpage2::kSatEdit || id == colorpage2::kHueEdit) {
            OnHlsChanged();
            return TRUE;
        }
    }
    if (id == CKTColorDialog::kPreviewId && code == BN_CLICKED) {
        OnSpectrumClicked();
        return TRUE;
    }
    if (id == colorpage2::kLuminanceBar && code == BN_CLICKED) {
        OnLuminanceClicked();
        return TRUE;
    }
    if (id == CKTColorDialog::kPreviewId && code == BN_DOUBLECLICKED) {
        // The double click brings no colour of its own: the dialog ends with the one last given to
        // SetNewColor.
        if (m_pDialog != nullptr) m_pDialog->EndDialog(IDOK);
        return TRUE;
    }
    return CKTPropertyPage::OnCommand(wParam, lParam);
}

void CKTColorPage2::SetHlsFields(double hue, double luminance, double saturation)
{
    m_h = ToField(hue);
    m_l = ToField(luminance);
    m_s = ToField(saturation);
}

void CKTColorPage2::SetRgbFields(COLORREF color)
{
    m_r = GetRValue(color);
    m_g = GetGValue(color);
    m_b = GetBValue(color);
}

void CKTColorPage2::WriteEdits()
{
    UpdateGuard guard(m_bInUpdate);
    // Before the window exists the fields simply wait for the first exchange in OnInitDialog.
    if (GetSafeHwnd() != nullptr) UpdateData(FALSE);
}

void CKTColorPage2::SetColorRGB(BYTE red, BYTE green, BYTE blue)
{
    UpdateGuard guard(m_bInUpdate);
    double hue = 0, saturation = 0, luminance = 0;
    // RgbToHls returns saturation before luminance, while SetHLS, GetHLS and HlsToRgb put
    // luminance second. All are doubles, so a swapped pair would compile unnoticed.
    CKTDrawManager::RgbToHls(RGB(red, green, blue), hue, saturation, luminance);
    m_wndHexColors.SetHLS(hue, luminance, saturation, TRUE);
    m_wndLuminance.SetHLS(hue, luminance, saturation, TRUE);
    m_r = red;
    m_g = green;
    m_b = blue;
    SetHlsFields(hue, luminance, saturation);
    WriteEdits();
}

void CKTColorPage2::OnSpectrumClicked()
{
    UpdateGuard guard(m_bInUpdate);
    SetRgbFields(m_wndHexColors.GetColor());
    double hue = 0, luminance = 0, saturation = 0;
    m_wndHexColors.GetHLS(&hue, &luminance, &saturation);
    // The -1 keeps the bar's own luminance; only its hue and saturation follow the spectrum.
    m_wndLuminance.SetHLS(hue, -1, saturation, FALSE);
    if (m_wndLuminance.GetSafeHwnd() != nullptr) m_wndLuminance.Invalidate();
    SetHlsFields(hue, luminance, saturation);
    if (m_pDialog != nullptr) {
        m_pDialog->SetNewColor(CKTDrawManager::HlsToRgb(hue, luminance, saturation));
        m_pDialog->UpdateStandardPage(BYTE(m_r), BYTE(m_g), BYTE(m_b));
    }
    WriteEdits();
}

void CKTColorPage2::OnLuminanceClicked()
{
    UpdateGuard guard(m_bInUpdate);
    // Only the luminance moves into the spectrum. Reading all three values back then joins it with
    // the hue and saturation last chosen there.
    m_wndHexColors.SetHLS(-1, m_wndLuminance.GetLuminance(), -1, TRUE);
    double hue = 0, luminance = 0, saturation = 0;
    m_wndHexColors.GetHLS(&hue, &luminance, &saturation);
    SetHlsFields(hue, luminance, saturation);
    const COLORREF color = CKTDrawManager::HlsToRgb(hue, luminance, saturation);
    // Has to come before UpdateStandardPage, which is given the red, green and blue fields.
    SetRgbFields(color);
    if (m_pDialog != nullptr) {
        m_pDialog->SetNewColor(color);
        m_pDialog->UpdateStandardPage(BYTE(m_r), BYTE(m_g), BYTE(m_b));
    }
    WriteEdits();
}

BOOL CKTColorPage2::EditsHoldText(const UINT (&ids)[3]) const
{
    for (UINT id : ids)
        if (::GetWindowTextLengthA(::GetDlgItem(GetSafeHwnd(), int(id))) == 0) return FALSE;
    return TRUE;
}

void CKTColorPage2::OnHlsChanged()
{
    // An edit emptied to type a new number has no text for a moment; reading it then would fail
    // the exchange.
    if (m_bInUpdate || !m_bIsReady || !EditsHoldText(colorpage2::kHlsEdits)) return;
    const int saved[6] = {m_r, m_g, m_b, m_h, m_l, m_s};
    if (!UpdateData(TRUE)) {
        // Undoes a partly completed read, so the fields again match the colour last shown.
        m_r = saved[0], m_g = saved[1], m_b = saved[2], m_h = saved[3], m_l = saved[4], m_s = saved[5];
        return;
    }
    UpdateGuard guard(m_bInUpdate);
    // A typed 300 becomes 255, and WriteEdits shows the corrected number in the edit.
    m_h = std::clamp(m_h, 0, 255);
    m_l = std::clamp(m_l, 0, 255);
    m_s = std::clamp(m_s, 0, 255);
    const double hue = FromField(m_h), luminance = FromField(m_l), saturation = FromField(m_s);
    const COLORREF color = CKTDrawManager::HlsToRgb(hue, luminance, saturation);
    SetRgbFields(color);
    WriteEdits();
    if (m_pDialog != nullptr) {
        m_pDialog->SetNewColor(color);
        m_pDialog->UpdateStandardPage(BYTE(m_r), BYTE(m_g), BYTE(m_b));
    }
    // The pickers get the typed hue, luminance and saturation, not values derived from the colour:
    // a grey has no hue of its own, so the marker would lose its place.
    m_wndHexColors.SetHLS(hue, luminance, saturation, TRUE);
    m_wndLuminance.SetHLS(hue, luminance, saturation, TRUE);
}

void CKTColorPage2::OnRgbChanged()
{
    if (m_bInUpdate || !m_bIsReady || !EditsHoldText(colorpage2::kRgbEdits)) return;
    const int saved[6] = {m_r, m_g, m_b, m_h, m_l, m_s};
    if (!UpdateData(TRUE)) {
        m_r = saved[0], m_g = saved[1], m_b = saved[2], m_h = saved[3], m_l = saved[4], m_s = saved[5];
        return;
    }
    UpdateGuard guard(m_bInUpdate);
    // Clamping comes before RGB and the BYTE casts, which would otherwise keep just the low eight
    // bits: 300 would turn into 44.
    m_r = std::clamp(m_r, 0, 255);
    m_g = std::clamp(m_g, 0, 255);
    m_b = std::clamp(m_b, 0, 255);
    const COLORREF color = RGB(m_r, m_g, m_b);
    if (m_pDialog != nullptr) {
        m_pDialog->SetNewColor(color);
        m_pDialog->UpdateStandardPage(BYTE(m_r), BYTE(m_g), BYTE(m_b));
    }
    double hue = 0, saturation = 0, luminance = 0;
    CKTDrawManager::RgbToHls(color, hue, saturation, luminance);
    // Only the other three fields are derived; red, green and blue stay as typed.
    SetHlsFields(hue, luminance, saturation);
    WriteEdits();
    m_wndHexColors.SetHLS(hue, luminance, saturation, TRUE);
    m_wndLuminance.SetHLS(hue, luminance, saturation, TRUE);
}
