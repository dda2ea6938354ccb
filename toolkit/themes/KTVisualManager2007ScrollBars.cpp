// The skinned look's scroll bars: the back, button, thumb and thumb-icon
// skins chosen by orientation and variant, by state, with the arrow glyphs.
// Without skins the gradient look draws them, as every other part.
#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/controls/KTScrollBar.h"
#include "toolkit/controls/KTScrollBarImpl.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/themes/KTVisualManager2007.h"

namespace {

constexpr int kPlainVariantStyle = 2;
// Glyph variants of CMenuGlyphs: the style's recoloured one, light grey.
constexpr int kGlyphStateNormal = CMenuGlyphs::kRecolored, kGlyphStateBlackIdle = CMenuGlyphs::kLightGray;
// The arrows: down and up on a vertical bar, right and left on a horizontal one.
constexpr int kArrowDown = 13, kArrowUp = 24, kArrowRight = 20, kArrowLeft = 21;

}  // namespace

CKTVisualManager2007::ScrollBarSkins CKTVisualManager2007::ScrollBarSkinsFor(CWnd* scrollBar, BOOL horizontal)
{
    const auto* bar = dynamic_cast<const CKTScrollBar*>(scrollBar);
    const int variant = bar != nullptr && bar->m_nStyle == kPlainVariantStyle ? 0 : 1;
    const int orientation = horizontal ? 0 : 1;
    return {variant, &m_ctrlScrollBarBack[orientation][variant], &m_ctrlScrollBarItem[orientation][variant],
            &m_ctrlScrollBarThumbBack[orientation][variant], &m_ctrlScrollBarThumbIcon[orientation][variant]};
}

// The pointer is over the bar or one of its parts.
BOOL CKTVisualManager2007::IsScrollBarHot(CWnd* scrollBar)
{
    const auto* impl = dynamic_cast<const CKTScrollBarImpl*>(scrollBar);
    return impl != nullptr && impl->GetHotPart() != CKTScrollBarImpl::kPartNone;
}

// The arrow glyph and its variant for a button: the first (top or left)
// button points up or left, the second down or right; the style's recoloured
// variant, or light grey for an idle bar of the plain variant in the black
// style.
void CKTVisualManager2007::ScrollBarGlyph(const ScrollBarSkins& skins, CWnd* scrollBar, BOOL horizontal, BOOL first,
                                          int& glyph, int& state)
{
    glyph = horizontal ? (first ? kArrowLeft : kArrowRight) : (first ? kArrowUp : kArrowDown);
    state = kGlyphStateNormal;
    if (!IsScrollBarHot(scrollBar) && skins.variant == 0 && m_nColorStyle == ColorStyleBlack)
        state = kGlyphStateBlackIdle;
}

void CKTVisualManager2007::DrawScrollBarTrack(CDC* dc, CWnd* scrollBar, CRect rect, BOOL horizontal, BOOL upper,
                                              BOOL hot, BOOL pressed, BOOL disabled)
{
    if (!CanDrawSkins() || dc == nullptr) {
        CKTVisualManager2003::DrawScrollBarTrack(dc, scrollBar, rect, horizontal, upper, hot, pressed, disabled);
        return;
    }
    ScrollBarSkinsFor(scrollBar, horizontal).back->Draw(dc, rect, pressed ? 1 : 0);
}

void CKTVisualManager2007::DrawScrollBarButton(CDC* dc, CWnd* scrollBar, CRect rect, BOOL horizontal, BOOL hot,
                                               BOOL pressed, BOOL first, BOOL disabled)
{
    if (!CanDrawSkins() || dc == nullptr) {
        CKTVisualManager2003::DrawScrollBarButton(dc, scrollBar, rect, horizontal, hot, pressed, first, disabled);
        return;
    }
    const ScrollBarSkins skins = ScrollBarSkinsFor(scrollBar, horizontal);
    skins.back->Draw(dc, rect, 0);
    CRect item = rect;
    if (m_nStyleType > 19) {
        if (horizontal)
            item.DeflateRect(0, 1);
        else
            item.DeflateRect(1, 0);
    }
    skins.item->Draw(dc, item, disabled ? 3 : pressed ? 2 : IsScrollBarHot(scrollBar) ? 1 : 0);
    int glyph = 0, state = 0;
    ScrollBarGlyph(skins, scrollBar, horizontal, first, glyph, state);
    CMenuGlyphs::DrawCentered(dc, glyph, rect, state);
}

void CKTVisualManager2007::DrawScrollBarThumb(CDC* dc, CWnd* scrollBar, CRect rect, BOOL horizontal, BOOL hot,
                                              BOOL pressed, BOOL disabled)
{
    if (!CanDrawSkins() || dc == nullptr) {
        CKTVisualManager2003::DrawScrollBarThumb(dc, scrollBar, rect, horizontal, hot, pressed, disabled);
        return;
    }
    const ScrollBarSkins skins = ScrollBarSkinsFor(scrollBar, horizontal);
    skins.back->Draw(dc, rect, 0);
    if (m_nStyleType > 19) {
        if (horizontal)
            rect.DeflateRect(0, 1);
        else
            rect.DeflateRect(1, 0);
    }
    const UINT image = pressed ? 2 : hot ? 1 : 0;
    skins.thumb->Draw(dc, rect, image);
    // The icon only where it is at least 4 pixels smaller both ways.
    const CSize icon = skins.icon->GetParams().m_rectImage.Size();
    if (!skins.icon->IsValid() || icon.cx > rect.Width() - 4 || icon.cy > rect.Height() - 4) return;
    rect.OffsetRect(1, 1);
    const CPoint origin(rect.left + (rect.Width() - icon.cx) / 2, rect.top + (rect.Height() - icon.cy) / 2);
    skins.icon->Draw(dc, CRect(origin, icon), image);
}
