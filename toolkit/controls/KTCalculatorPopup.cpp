/*
 * Hosts a calculator as the bar of a popup menu. The constructors hand the value, command and
 * owning field straight to the calculator member; OnCreate then makes its window, starts the popup
 * as a menu and places it. A torn-off bar is a separate calculator that takes over the member's
 * state.
 */
#include "toolkit/controls/KTCalculatorPopup.h"

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/toolbars/KTToolBarClass.h"

IMPLEMENT_DYNAMIC(CKTCalculatorPopup, CKTPopupMenu)

BEGIN_MESSAGE_MAP(CKTCalculatorPopup, CKTPopupMenu)
ON_WM_CREATE()
END_MESSAGE_MAP()

namespace {

constexpr DWORD kCalculatorBarStyle = 0x50402808 | CBRS_TOOLTIPS | CBRS_FLYBY;
// Lacks only the WS_VISIBLE bit (0x10000000) of the style above; OnCreate uses it when the popup
// will animate.
constexpr DWORD kHiddenCalculatorBarStyle = 0x40402808 | CBRS_TOOLTIPS | CBRS_FLYBY;
constexpr DWORD kTornOffCalculatorStyle = 0x50402808;

}  // namespace

CKTCalculatorPopup::CKTCalculatorPopup(double value, UINT command, CKTEdit* edit) : m_wndCalculator(value, command, edit)
{
}

CKTCalculatorPopup::CKTCalculatorPopup(double value, UINT command, CKTRibbonComboBox* combo)
    : m_wndCalculator(value, command, combo)
{
}

CKTCalculatorPopup::~CKTCalculatorPopup() = default;

int CKTCalculatorPopup::OnCreate(LPCREATESTRUCT create)
{
    // Names CMiniFrameWnd and so passes over CKTPopupMenu: what the popup needs at creation has to
    // be done in this method. Each -1 returned here makes the window's creation fail.
    if (CMiniFrameWnd::OnCreate(create) == -1) return -1;
    CWnd* parent = GetParent();
    if (parent != nullptr && (parent->GetExStyle() & WS_EX_LAYOUTRTL) != 0) ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    if (KTGetGlobalData().ApplyWindowCornerPreference(GetSafeHwnd(), GetRequestedCornerType())) m_iShadowSize = 0;
    const BOOL hidden = WillAnimate() && !KTToolBarClass::IsCustomizeMode();
    if (!m_wndCalculator.CreateToolBar(this, hidden ? kHiddenCalculatorBarStyle : kCalculatorBarStyle,
                                       kCalculatorBarId))
        return -1;
    m_wndCalculator.SetOwner(parent);
    m_wndCalculator.SetBarStyle(m_wndCalculator.GetBarStyle() | CBRS_TOOLTIPS);
    if (!ActivatePopupMenu(NotifyFrame(), this)) return -1;
    LayoutAndPosition();
    return 0;
}

CKTToolBar* CKTCalculatorPopup::CreateTearOffBar(CFrameWnd* frame, UINT id, LPCSTR title)
{
    if (frame == nullptr) return nullptr;
    auto* bar = new CKTCalculator;
    if (!bar->CreateToolBar(frame, kTornOffCalculatorStyle, id)) {
        delete bar;
        return nullptr;
    }
    // The state is copied only once the new bar has its window; the popup keeps no pointer to the
    // bar.
    bar->TakeStateOf(m_wndCalculator);
    bar->SetWindowText(title);
    bar->SetBarStyle(bar->GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY);
    return bar;
}
