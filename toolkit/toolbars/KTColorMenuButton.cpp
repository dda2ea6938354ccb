#include "toolkit/toolbars/KTColorMenuButton.h"

#include <commdlg.h>

IMPLEMENT_DYNAMIC(CKTColorMenuButton, CKTToolbarMenuButton)

namespace {

// The full dialog, any colour.
constexpr DWORD kColorMenuDialogFlags = 0x102;

}  // namespace

std::map<UINT, COLORREF>& CKTColorMenuButton::ColorsByCommand()
{
    static std::map<UINT, COLORREF> colors;
    return colors;
}

COLORREF CKTColorMenuButton::GetColorByCmdID(UINT command)
{
    const auto found = ColorsByCommand().find(command);
    return found != ColorsByCommand().end() ? found->second : COLORREF(-1);
}

void CKTColorMenuButton::SetColor(COLORREF color, BOOL)
{
    m_Color = color;
    SetColorByCmdID(m_nID, color);
    if (m_pWndParent != nullptr && m_pWndParent->GetSafeHwnd() != nullptr) m_pWndParent->InvalidateRect(Rect());
}

BOOL CKTColorMenuButton::OpenColorDialog(COLORREF initial, COLORREF& chosen)
{
    static COLORREF custom[16] = {};
    CHOOSECOLORA record{};
    record.lStructSize = sizeof record;
    CWnd* parent = m_pWndParent != nullptr && m_pWndParent->GetSafeHwnd() != nullptr ? m_pWndParent : nullptr;
    record.hwndOwner = parent != nullptr ? parent->GetTopLevelParent()->GetSafeHwnd() : nullptr;
    record.rgbResult = initial;
    record.lpCustColors = custom;
    record.Flags = kColorMenuDialogFlags;
    if (!::ChooseColorA(&record)) return FALSE;
    chosen = record.rgbResult;
    return TRUE;
}
