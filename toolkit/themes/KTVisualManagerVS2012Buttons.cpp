// The 2012 studio look's toolbar button texts and the colours of buttons
// and controls: hyperlink buttons, check glyphs, accents on highlights and
// the code editor's colours.
#include "platform/afxwin/CWnd.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/dialogs/KTButton.h"
#include "toolkit/docking/KTBaseControlBar.h"
#include "toolkit/docking/KTReBar.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/themes/KTLookWindowKinds.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace {

constexpr COLORREF kVs12NoGivenColor = 0xFF000000;

// A bar placed in a dialog that keeps the system's colours.
bool Vs12IsPlainDialogBar(CWnd* bar)
{
    const auto* controlBar = dynamic_cast<const CKTBaseControlBar*>(bar);
    return controlBar != nullptr && controlBar->IsInDialog() && !controlBar->IsVisualManagerStyle();
}

}  // namespace

bool CKTVisualManagerVS2012::IsOnPlainRebar(CWnd* bar)
{
    if (bar == nullptr) return false;
    auto* rebar = dynamic_cast<CKTReBar*>(bar);
    if (rebar == nullptr && bar->GetSafeHwnd() != nullptr) rebar = dynamic_cast<CKTReBar*>(bar->GetParent());
    return rebar != nullptr && !rebar->m_bVisualManagerStyle;
}

COLORREF CKTVisualManagerVS2012::TextOnAccent() const { return m_bLightAccent ? RGB(10, 10, 10) : RGB(255, 255, 255); }

COLORREF CKTVisualManagerVS2012::GetToolbarButtonTextColor(const CKTLookButtonState& button, int state)
{
    using Button = CKTLookButtonState;
    if (!IsNormalColorMode() || (IsBlue() && !button.ownDrawn))
        return CKTVisualManagerVS2010::GetToolbarButtonTextColor(button, state);
    const bool disabled = button.customizing ? !button.visible : button.IsDisabled();
    if (button.kind == Button::kOutlookButton) {
        if (IsDark() && button.IsChecked() && !disabled) return m_bLightAccent ? m_clrAccentHilight : m_clrAccentText;
        return CKTVisualManagerVS2010::GetToolbarButtonTextColor(button, state);
    }
    if (state == 0 && !button.dropped && IsOnPlainRebar(button.bar))
        return CKTVisualManagerVS2010::GetToolbarButtonTextColor(button, 0);
    if (Vs12IsPlainDialogBar(button.bar)) return disabled ? globalData.clrGrayText : globalData.clrBtnText;
    if (button.ownDrawn) {
        if (disabled) return m_clrTextDisabled;
        if (state == 1) return IsDark() ? m_clrAccentHilight : m_clrAccentText;
        if (state == 2) return IsDark() ? m_clrAccentText : m_clrAccentLight;
        return globalData.clrBarText;
    }
    if (disabled) return m_clrTextDisabled;
    const bool openOnMenuBar = button.kind == Button::kToolbarMenuButton && KTIsWindowOfClass(button.bar, "CKTMenuBar");
    if (!button.dropped || openOnMenuBar) {
        if ((button.style & Button::kPressed) == 0) return globalData.clrBarText;
        if (button.IsChecked()) return m_clrAccentText;
    }
    if (m_bLightAccent) return RGB(10, 10, 10);
    return IsDark() ? globalData.clrBarText : globalData.clrBarHilite;
}

COLORREF CKTVisualManagerVS2012::GetAccentHighlightColor(COLORREF background)
{
    if (!IsNormalColorMode()) return CKTVisualManagerVS2010::GetAccentHighlightColor(background);
    const bool dark = background == kVs12NoGivenColor ? IsDark() : CKTDrawManager::IsDarkColor(background) != FALSE;
    const COLORREF accent = AccentOrText();
    return dark ? CKTDrawManager::LightenColor(accent, 0.5, FALSE) : accent;
}

COLORREF CKTVisualManagerVS2012::GetDisabledTextColor()
{
    return IsNormalColorMode() ? m_clrTextDisabled : CKTVisualManagerVS2010::GetDisabledTextColor();
}

COLORREF CKTVisualManagerVS2012::GetLightTextColor()
{
    return IsNormalColorMode() ? m_clrGrayText : CKTVisualManagerVS2010::GetLightTextColor();
}

COLORREF CKTVisualManagerVS2012::GetButtonTextColor(CWnd* window, BOOL hot)
{
    const auto* button = dynamic_cast<const CKTButton*>(window);
    const bool ownColours = button == nullptr || !button->m_bVisualManagerStyle || button->m_bOnGlass;
    if (!IsNormalColorMode() || IsBlue() || ownColours) return CKTVisualManagerVS2010::GetButtonTextColor(window, hot);
    if (window->GetSafeHwnd() != nullptr && !window->IsWindowEnabled()) return m_clrTextDisabled;
    if (hot && button->IsPushed()) return m_clrHighlightText;
    if (hot) return m_clrAccentText;
    return m_bLightAccent && !IsDark() ? CKTDrawManager::DarkenColor(m_clrAccentText, 0.1, FALSE) : m_clrAccent;
}

BOOL CKTVisualManagerVS2012::IsButtonCheckFlat(CWnd* button, BOOL flag)
{
    if (!IsNormalColorMode() || !flag) return CKTVisualManagerVS2010::IsButtonCheckFlat(button, flag);
    return IsDark() ? CMenuGlyphs::kDarkGray : CMenuGlyphs::kLightGray;
}

COLORREF CKTVisualManagerVS2012::GetCodeEditorColor(BOOL flag)
{
    if (!IsNormalColorMode()) return CKTVisualManagerVS2010::GetCodeEditorColor(flag);
    switch (m_Style) {
    case VS2012_Dark: return flag ? RGB(254, 252, 200) : RGB(30, 30, 30);
    case VS2012_Blue: return flag ? RGB(255, 215, 0) : RGB(0, 0, 0);
    default: return flag ? RGB(208, 247, 255) : RGB(0, 37, 128);
    }
}
