/*
 * CreateFor makes the window before it loads the glyph, because LoadGlyph scales by the DPI of
 * that window; OnDraw then paints the stored glyph over the themed button, and OnChildNotify
 * carries a click over to the ribbon edit held by reference.
 */
#include "toolkit/ribbon/elements/KTClearButton.h"

#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/ribbon/elements/KTRibbonEdit.h"
#include "toolkit/ribbon/elements/KTRibbonEditCtrl.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

// The toolkit's clear cross: 12 pixels with alpha, 9 for low colour depths.
constexpr UINT kClearBitmap = 17138, kClearPng = 17139;
constexpr int kClearAlphaDepth = 16;

}  // namespace

BOOL CKTClearButton::CreateFor(CWnd* parent, BOOL onQAT)
{
    if (!Create("", WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 0, 0), parent, UINT(-1))) return FALSE;
    SetHandCursor();
    m_bOnGlass = onQAT && CKTDrawOnGlass::IsDrawOnGlass();  // the caption's glass, while it draws
    LoadGlyph();
    return TRUE;
}

void CKTClearButton::LoadGlyph()
{
    // The PNG needs both alpha icons and 16 bits per pixel or more; at 8 bits the 9 x 9 bitmap is
    // taken even when alpha icons are on.
    const bool alpha = globalData.bUseAlphaIcons && globalData.nBitsPerPixel >= kClearAlphaDepth;
    m_glyph.Clear();
    m_glyph.SetImageSize(alpha ? CSize(12, 12) : CSize(9, 9));
    if (!m_glyph.LoadById(alpha ? kClearPng : kClearBitmap, KTGetResourceModule(), FALSE, alpha ? "PNG" : nullptr))
        return;
    const double scale = globalUtils.GetDpiScaleForWindow(GetSafeHwnd());
    // A scale of 1.5 takes the 12 pixel glyph to 18.
    if (scale != 1.0) m_glyph.ScaleBy(scale);
}

void CKTClearButton::OnDraw(CDC* dc, const CRect& rect, UINT)
{
    const CKTDrawOnGlass glass(m_bOnGlass || CKTDrawOnGlass::IsDrawOnGlass());
    CKTVisualManager::Current()->DrawClearButton(dc, this, rect);
    if (m_glyph.GetCount() > 0)
        m_glyph.DrawInRect(dc->GetSafeHdc(), rect, 0, CKTToolBarImages::kCentre, CKTToolBarImages::kCentre);
}

BOOL CKTClearButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // The button's own WM_COMMAND is reflected back to it here; TRUE marks it handled, so the
    // parent does not go on to route a command with id -1.
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        if (CKTRibbonEditCtrl* edit = m_edit.GetEditWindow()) edit->SetFocus();
        m_edit.SetEditText("");
        return TRUE;
    }
    return CKTButton::OnChildNotify(message, wParam, lParam, result);
}
