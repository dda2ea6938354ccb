// The skinned look's MENU, EDIT and COMBO sections: popup menu colours,
// separators, item skins and marks, the menu glyph colours, and the borders
// and drop buttons of edit and combo boxes.
#include <cassert>

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/ribbon/description/KTTagManager.h"
#include "toolkit/themes/KTVisualManager2007.h"

// ---- style brushes and pens ----

void CKTVisualManager2007::MakeStyleBrush(CBrush& brush, COLORREF color)
{
    // Asserts vanish in release builds, so callers make sure first that they hold a real colour:
    // they come here after a successful read or, in SetRarelyUsedFallback, after testing for both
    // marks.
    assert(color != kNoColor && color != kDefaultColor);
    // The member may still hold the brush of an earlier load; it has to go before a new one is
    // created in the same object, or its GDI handle would leak.
    if (brush.GetSafeHandle() != nullptr) brush.DeleteObject();
    brush.CreateSolidBrush(color);
}

// Replaces the pen in place as MakeStyleBrush does the brush; the result is solid and one pixel
// wide.
void CKTVisualManager2007::MakeStylePen(CPen& pen, COLORREF color)
{
    assert(color != kNoColor && color != kDefaultColor);
    if (pen.GetSafeHandle() != nullptr) pen.DeleteObject();
    pen.CreatePen(PS_SOLID, 1, color);
}

// ---- MENU ----

BOOL CKTVisualManager2007::ReadMenuSection(const CString& text)
{
    // An empty section returns before a member is touched, so the values of an earlier load stay.
    if (text.IsEmpty()) return FALSE;
    CKTTagManager tags(text);
    // Brush and colour change together: without the tag neither is replaced.
    if (tags.ReadColor("Light", m_clrMenuFace)) MakeStyleBrush(m_brMenuFace, m_clrMenuFace);
    // Reset before the read, so that a style without "Rarely" does not keep the colour of the last
    // one. SetRarelyUsedFallback looks for this mark, and it makes the brush too, because the
    // colour is not final here.
    m_clrMenuRarelyUsed = kDefaultColor;
    tags.ReadColor("Rarely", m_clrMenuRarelyUsed);
    tags.ReadColor("Border", m_clrMenuBorder);
    if (tags.ReadColor("Separator1", m_clrMenuSeparator1)) MakeStylePen(m_penSeparator, m_clrMenuSeparator1);
    if (tags.ReadColor("Separator2", m_clrMenuSeparator2)) MakeStylePen(m_penMenuSeparator2, m_clrMenuSeparator2);
    // Only the brush is kept. DrawMenuGroupCaption uses the toolbar face brush while this one has
    // no handle.
    COLORREF group = kNoColor;
    if (tags.ReadColor("GroupBackground", group)) MakeStyleBrush(m_brMenuGroupBackground, group);
    tags.ReadColor("GroupText", m_clrMenuGroupText);
    // This also replaces the highlight border that SetEditDefaults and SetComboDefaults copy by
    // value; a call to them before this line would leave edit and combo boxes with the old colour.
    if (tags.ReadColor("ItemBorder", m_clrHighlightBorder)) MakeStylePen(m_penHighlightBorder, m_clrHighlightBorder);
    UINT borderSize = 0;
    if (tags.ReadUInt("BorderSize", borderSize)) m_nMenuBorderSize = static_cast<int>(borderSize);
    tags.ReadControlRenderer("ItemBack", m_ctrlMenuItemBack, MakeStyleResourceName("MENU_ITEM_BACK"));
    tags.ReadToolBarImages("ItemCheck", m_MenuItemCheckImages, MakeStyleResourceName("MENU_ITEM_MARKER_C"));
    tags.ReadToolBarImages("ItemRadio", m_MenuItemRadioImages, MakeStyleResourceName("MENU_ITEM_MARKER_R"));
    tags.ReadToolBarImages("ItemPin", m_MenuItemPinImages, MakeStyleResourceName("MENU_ITEM_PIN"));
    tags.ReadControlRenderer("ItemShowAll", m_ctrlMenuItemShowAll, MakeStyleResourceName("MENU_ITEM_SHOWALL"));
    tags.ReadControlRenderer("Highlighted", m_ctrlMenuHighlighted[0], MakeStyleResourceName("MENU_BTN"));
    tags.ReadControlRenderer("HighlightedDisabled", m_ctrlMenuHighlighted[1],
                             MakeStyleResourceName("MENU_BTN_DISABLED"));
    tags.ReadControlRenderer("ButtonBorder", m_ctrlMenuButtonBorder, MakeStyleResourceName("MENU_BTN_V_SEPARATOR"));
    // Index 0 is the upper button and index 1 the lower. DrawMenuScrollButton uses index 0 for
    // both directions if index 1 is not valid.
    tags.ReadControlRenderer("ScrollBtn_T", m_ctrlMenuScrollBtn[0], MakeStyleResourceName("MENU_BTN_SCROLL_T"));
    tags.ReadControlRenderer("ScrollBtn_B", m_ctrlMenuScrollBtn[1], MakeStyleResourceName("MENU_BTN_SCROLL_B"));
    tags.ReadColor("TextNormal", m_clrMenuTextNormal);
    tags.ReadColor("TextHighlighted", m_clrMenuTextHighlighted);
    tags.ReadColor("TextDisabled", m_clrMenuTextDisabled);
    // Has to follow the read of "TextNormal", which is the starting colour for the glyphs.
    ReadMenuGlyphColors(tags);
    return TRUE;
}

// Rebuilds the glyph variants from the COLORS subsection, or from the single "ImagesColor" if
// there is none. One local colour is handed from read to read, so a missing tag takes the value
// before it.
void CKTVisualManager2007::ReadMenuGlyphColors(CKTTagManager& menu)
{
    COLORREF color = m_clrMenuTextNormal;
    CString colors;
    if (!menu.ExcludeTag("COLORS", colors)) {
        // With neither COLORS nor "ImagesColor", both variants get the normal text colour. The
        // grey and white variants are not rebuilt on this path.
        menu.ReadColor("ImagesColor", color);
        CMenuGlyphs::BuildVariant(CMenuGlyphs::kBlack, color);
        CMenuGlyphs::BuildVariant(CMenuGlyphs::kRecolored, color);
        return;
    }
    CKTTagManager tags(colors);
    tags.ReadColor("Black", color);
    CMenuGlyphs::BuildVariant(CMenuGlyphs::kBlack, color);
    // The colour still holds the result of "Black" here: with "Black" red and no "Black2", the
    // recoloured variant is red as well.
    tags.ReadColor("Black2", color);
    CMenuGlyphs::BuildVariant(CMenuGlyphs::kRecolored, color);
    static constexpr struct {
        LPCSTR tag;
        int variant;
    } kOthers[] = {{"Gray", CMenuGlyphs::kGray},
                   {"LtGray", CMenuGlyphs::kLightGray},
                   {"White", CMenuGlyphs::kWhite},
                   {"DkGray", CMenuGlyphs::kDarkGray}};
    // These variants have no colour to fall back on, so one whose tag is missing is left as it
    // was.
    for (const auto& other : kOthers) {
        COLORREF read = kNoColor;
        if (tags.ReadColor(other.tag, read)) CMenuGlyphs::BuildVariant(other.variant, read);
    }
}

// The rarely-used items fall back to the bar background read by BARS; the
// brush is made only from a real colour.
void CKTVisualManager2007::SetRarelyUsedFallback()
{
    if (m_clrMenuRarelyUsed == kDefaultColor) m_clrMenuRarelyUsed = m_clrToolbarFace;
    // The bar background can itself be one of the two marks, so the test is repeated after the
    // fallback; MakeStyleBrush asserts on both.
    if (m_clrMenuRarelyUsed != kDefaultColor && m_clrMenuRarelyUsed != kNoColor)
        MakeStyleBrush(m_brMenuRarelyUsed, m_clrMenuRarelyUsed);
}

// ---- EDIT ----

void CKTVisualManager2007::SetEditDefaults()
{
    m_clrEditBorderNormal = globalData.clrWindow;
    m_clrEditBorderDisabled = globalData.clrBtnShadow;
    // Copied by value, so a later change of the highlight border does not reach the edit colours.
    m_clrEditBorderHighlighted = m_clrHighlightBorder;
    m_clrEditSelection = globalData.clrHilite;
}

// Overrides colour by colour: a tag that is missing leaves what SetEditDefaults or an earlier load
// put there, so the defaults belong before this call.
BOOL CKTVisualManager2007::ReadEditSection(const CString& text)
{
    if (text.IsEmpty()) return FALSE;
    CKTTagManager tags(text);
    tags.ReadColor("BorderNormal", m_clrEditBorderNormal);
    tags.ReadColor("BorderHighlighted", m_clrEditBorderHighlighted);
    tags.ReadColor("BorderDisabled", m_clrEditBorderDisabled);
    tags.ReadColor("Selection", m_clrEditSelection);
    return TRUE;
}

// ---- COMBO ----

void CKTVisualManager2007::SetComboDefaults()
{
    m_clrComboBorderNormal = globalData.clrWindow;
    m_clrComboBorderDisabled = globalData.clrBtnShadow;
    // Pressed and highlighted start out equal; ReadComboSection keeps that link for styles that
    // name only the highlighted border.
    m_clrComboBorderHighlighted = m_clrComboBorderPressed = m_clrHighlightBorder;
    m_clrComboSelection = globalData.clrHilite;
    m_clrComboBtnBorderNormal = globalData.clrWindow;
    m_clrComboBtnBorderHighlighted = m_clrComboBtnBorderPressed = m_clrHighlightBorder;
    m_clrComboBtnGradientStartNormal = m_clrToolbarGradientDark;
    m_clrComboBtnGradientFinishNormal = m_clrToolbarGradientLight;
    // The same colour at both ends makes the disabled button a flat fill instead of a gradient.
    m_clrComboBtnGradientStartDisabled = m_clrComboBtnGradientFinishDisabled = globalData.clrBtnFace;
    m_clrComboBtnGradientStartHighlighted = m_clrHighlightGradientDark;
    m_clrComboBtnGradientFinishHighlighted = m_clrHighlightGradientLight;
    m_clrComboBtnGradientStartPressed = m_clrHighlightDnGradientDark;
    m_clrComboBtnGradientFinishPressed = m_clrHighlightDnGradientLight;
}

BOOL CKTVisualManager2007::ReadComboSection(const CString& text)
{
    if (text.IsEmpty()) return FALSE;
    CKTTagManager tags(text);
    tags.ReadColor("BorderNormal", m_clrComboBorderNormal);
    tags.ReadColor("BorderHighlighted", m_clrComboBorderHighlighted);
    tags.ReadColor("BorderDisabled", m_clrComboBorderDisabled);
    // Must stand between the two reads: a style with only "BorderHighlighted" uses it for the
    // pressed border too, and "BorderPressed" can still override it.
    m_clrComboBorderPressed = m_clrComboBorderHighlighted;
    tags.ReadColor("BorderPressed", m_clrComboBorderPressed);
    tags.ReadColor("Selection", m_clrComboSelection);
    CString button;
    if (tags.ExcludeTag("BUTTON", button)) ReadComboButton(button);
    return TRUE;
}

// The three normal colours are read even for a skinned button. The other states are read only when
// "IMAGE" gives no skin; with one they keep their defaults.
void CKTVisualManager2007::ReadComboButton(const CString& text)
{
    CKTTagManager tags(text);
    tags.ReadColor("GradientStartNormal", m_clrComboBtnGradientStartNormal);
    tags.ReadColor("GradientFinishNormal", m_clrComboBtnGradientFinishNormal);
    tags.ReadColor("BtnBorderNormal", m_clrComboBtnBorderNormal);
    // A skinned button draws every state from its images.
    if (tags.ReadControlRenderer("IMAGE", m_ctrlComboBoxBtn, MakeStyleResourceName("COMBOBOX_BTN"))) return;
    tags.ReadColor("GradientStartHighlighted", m_clrComboBtnGradientStartHighlighted);
    tags.ReadColor("GradientFinishHighlighted", m_clrComboBtnGradientFinishHighlighted);
    tags.ReadColor("GradientStartDisabled", m_clrComboBtnGradientStartDisabled);
    tags.ReadColor("GradientFinishDisabled", m_clrComboBtnGradientFinishDisabled);
    tags.ReadColor("GradientStartPressed", m_clrComboBtnGradientStartPressed);
    tags.ReadColor("GradientFinishPressed", m_clrComboBtnGradientFinishPressed);
    tags.ReadColor("BtnBorderHighlighted", m_clrComboBtnBorderHighlighted);
    tags.ReadColor("BtnBorderDisabled", m_clrComboBtnBorderDisabled);
    // The same order as for the combo's own border: pressed follows highlighted unless
    // "BtnBorderPressed" is given.
    m_clrComboBtnBorderPressed = m_clrComboBtnBorderHighlighted;
    tags.ReadColor("BtnBorderPressed", m_clrComboBtnBorderPressed);
}
