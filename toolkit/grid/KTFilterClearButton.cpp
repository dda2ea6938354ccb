// The filter bar's clear button: its glyphs loaded with the window and
// drawn centred once the look has drawn the face.
#include "toolkit/grid/KTFilterClearButton.h"

#include "toolkit/controls/KTEdit.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTToolkitString.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

constexpr UINT kFilterClearGlyph = 17138;
constexpr UINT kFilterClearGlyphHighColor = 17139;
constexpr UINT kFilterClearTip = 17049;

}  // namespace

BOOL CKTFilterClearButton::LoadGlyphs()
{
    // High colour needs both the flag and a display of at least 16 bits per pixel. The result
    // fixes resource, image size and type together: 12 by 12 PNG, or 9 by 9 with no type named.
    const BOOL highColor = globalData.bHighColorImages && globalData.nBitsPerPixel >= 16;
    m_nGlyphId = highColor ? kFilterClearGlyphHighColor : kFilterClearGlyph;
    m_Images.Clear();
    m_Images.SetImageSize(highColor ? CSize(12, 12) : CSize(9, 9));
    if (!m_Images.LoadById(m_nGlyphId, KTGetResourceModule(), FALSE, highColor ? "PNG" : nullptr)) return FALSE;
    const COLORREF face = ::GetSysColor(COLOR_3DFACE);
    if (face != m_clrFace) m_clrFace = face;
    // Without a window there is no DPI to ask for, so the glyphs stay at their own size.
    const double scale = GetSafeHwnd() != nullptr ? globalUtils.GetDpiScaleForWindow(GetSafeHwnd()) : 1.0;
    if (scale != 1.0) m_Images.ScaleBy(scale);
    // The light set is copied after scaling, so both sets have the same size.
    m_ImagesLight.Clear();
    m_Images.CopyTo(m_ImagesLight);
    m_ImagesLight.RecolorImages(kGlyphColor, kLightGlyphColor);
    return TRUE;
}

LRESULT CKTFilterClearButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = CKTButton::WindowProc(message, wParam, lParam);
    // Creation has succeeded by now, so LoadGlyphs finds a window handle and can scale for it.
    if (message == WM_CREATE && result != -1) {
        LoadGlyphs();
        SetTooltipText(KTLoadToolkitString(kFilterClearTip));
        return 0;
    }
    return result;
}

void CKTFilterClearButton::OnDraw(CDC* dc, const CRect& rect, UINT /*state*/)
{
    // A pushed button with the pointer off it falls to 0, the same as at rest.
    const int state = IsPushed() && IsHighlighted() ? 1 : IsHighlighted() ? 2 : 0;
    CKTEdit edit;
    COLORREF glyph = globalData.clrBtnText;
    if (!CKTVisualManager::Current()->DrawEditClearButton(dc, rect, &edit, state, glyph)) return;
    // The colour is tested after the look has drawn the face. An empty light set falls back to the
    // normal glyph.
    const BOOL light = CKTDrawManager::IsLightColor(glyph) && m_ImagesLight.GetCount() > 0;
    (light ? m_ImagesLight : m_Images)
        .DrawInRect(dc->GetSafeHdc(), rect, 0, CKTToolBarImages::kCentre, CKTToolBarImages::kCentre);
}
