/*
 * Lets a tab window's navigation buttons look like part of the tab row. Make and SetGlyph choose
 * the glyph before and after the window exists, while the painting overrides pass the inherited
 * pushed and highlighted flags to the current look. The accessible name comes from whatever text
 * the button has, with the base class as the last resort.
 */
#include "toolkit/docking/KTTabButton.h"

#include <string>

#include "platform/base/CodePage.h"
#include "platform/com/Variant.h"
#include "toolkit/docking/KTDockingStatics.h"
#include "toolkit/docking/KTTabWnd.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/themes/KTVisualManagerXP.h"

IMPLEMENT_DYNAMIC(CKTTabButton, CKTButton)

BOOL CKTTabButton::Make(CWnd* parent, int glyph, int option, int secondGlyph)
{
    // Runs before Create, so SetGlyph finds no window yet and skips its Invalidate.
    SetGlyph(glyph, option, secondGlyph);
    // Every tab-window button: flat (border only while hot or pressed), no focus rectangle.
    m_nFlatStyle = BUTTONSTYLE_FLAT;
    m_bDrawFocus = FALSE;
    return Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent, static_cast<UINT>(-1));
}

void CKTTabButton::SetGlyph(int glyph, int option, int secondGlyph)
{
    m_glyphOption = option;
    // An option outside the table is drawn black, but m_glyphOption keeps the number as given: -1
    // reads back as -1.
    const int variant = option >= 0 && option < CMenuGlyphs::kVariantCount ? option : CMenuGlyphs::kBlack;
    SetGlyphImage(glyph, CMenuGlyphs::VariantColor(variant), secondGlyph);
    if (GetSafeHwnd() != nullptr) Invalidate();
}

void CKTTabButton::ShowPressed(BOOL pressed)
{
    // Both flags must change together, because IsPressed and the painting code treat the button as
    // pressed only when both are set.
    m_bPushed = m_bHighlighted = pressed;
    if (GetSafeHwnd() != nullptr) RedrawWindow();
}

void CKTTabButton::OnFillBackground(CDC* dc, const CRect& rect)
{
    CWnd* parent = GetParent();
    auto* tabs = dynamic_cast<CKTTabWnd*>(parent);
    CWnd* owner = tabs != nullptr ? parent : nullptr;
    CKTVisualManager* look = CKTVisualManager::Current();
    // Only the XP look takes the pressed and hot states for the fill; the others get just the
    // owner, which is null when the parent is no tab window.
    if (auto* xp = dynamic_cast<CKTVisualManagerXP*>(look)) {
        xp->FillTabButton(dc, owner, rect, m_bPushed && m_bHighlighted, m_bHighlighted && IsWindowEnabled());
    } else {
        look->FillTabButton(dc, owner, rect);
    }
    if (tabs != nullptr) m_tabsAreaBorder = tabs->GetTabsAreaBorder();
}

void CKTTabButton::OnDrawBorder(CDC* dc, CRect& rect, UINT state)
{
    // The bits are added to the caller's state, so what the base button passed in survives.
    if (m_bPushed && m_bHighlighted) state |= ODS_SELECTED;
    if (m_bHighlighted && IsWindowEnabled()) state |= ODS_HOTLIGHT;
    CWnd* tabs = dynamic_cast<CKTTabWnd*>(GetParent());
    CKTVisualManager::Current()->DrawTabButtonBorder(dc, rect, m_bPushed && m_bHighlighted, state, tabs);
}

CString CKTTabButton::GetAccName() const
{
    CString text;
    if (GetSafeHwnd() != nullptr) GetWindowText(text);
    if (text.IsEmpty()) text = GetTooltipText();
    return text;
}

HRESULT CKTTabButton::get_accName(VARIANT child, BSTR* name)
{
    if (name == nullptr) return E_INVALIDARG;
    // Only the button itself is named here; other child ids go to the base class.
    if (child.vt != VT_I4 || child.lVal != CHILDID_SELF) return CKTButton::get_accName(child, name);
    const CString text = GetAccName();
    if (text.IsEmpty()) return CKTButton::get_accName(child, name);
    const std::u16string wide = Utf8ToUtf16(std::string_view(text.GetString(), size_t(text.GetLength())));
    *name = SysAllocString(wide.c_str());
    return S_OK;
}
