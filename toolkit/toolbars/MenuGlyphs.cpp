/*
 * Draws small monochrome symbols by index, each as one Marlett character in a variant's colour.
 * SymbolOf maps the index to the character, DrawCentered does the drawing and DrawAt reaches it
 * with a rect of exactly one cell. Two process-wide values are shared: the recoloured variant's
 * current colour, set by BuildVariant, and the released flag, set by Reset, which makes GlyphSize
 * return an empty size and stops drawing. ChooseStrip stands apart and computes its answer from
 * its inputs alone.
 */
#include "toolkit/toolbars/MenuGlyphs.h"

#include <algorithm>

#include "platform/afxgdi/GdiObject.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"

namespace {

constexpr COLORREF kVariantColors[CMenuGlyphs::kVariantCount] = {
    RGB(0, 0, 0), RGB(128, 128, 128), RGB(192, 192, 192), RGB(255, 255, 255), RGB(72, 72, 72), RGB(0, 0, 0)};

COLORREF g_recolored = kVariantColors[CMenuGlyphs::kRecolored];
BOOL g_released = FALSE;

// The symbol-set character of a glyph index; 0 for glyphs the set lacks.
char SymbolOf(int glyph)
{
    // 0 doubles as the "no shape" answer that HasGlyph and DrawCentered test for, so a new case
    // must return a non-zero character.
    switch (glyph) {
    case 0: return 't';             // small down arrow
    case 1: return '8';             // small right arrow
    case 2: return 'a';             // check mark
    case 3: case 51: return '0';    // minimise
    case 4: case 50: return '2';    // restore
    case 5: case 48: return 'r';    // close
    case 6: case 49: return '1';    // maximise
    case 7: return 'u';             // small up arrow
    case 9: return '7';             // small left arrow
    case 12: return 'i';            // dot
    case 13: return '6';            // large down arrow
    case 14: return '4';            // large right arrow
    case 17: return '3';            // large left arrow
    case 24: return '5';            // large up arrow
    default: return 0;
    }
}

}  // namespace

BOOL CMenuGlyphs::HasGlyph(int glyph) { return SymbolOf(glyph) != 0; }

CMenuGlyphs::StripChoice CMenuGlyphs::ChooseStrip(const StripInputs& inputs)
{
    StripChoice choice;
    choice.glyphSize = CSize(kGlyphSize, kGlyphSize);
    // fallbackId stays 0 and leftoverScale 1.0 here, so the caller has neither a bitmap to load
    // nor scaling left to do.
    if (inputs.perMonitorAware && inputs.scalableStripLoads) return choice;  // it scales itself
    choice.fallbackId = kBitmapStripId;
    choice.leftoverScale = inputs.scale;
    if (!inputs.imageScaling || inputs.bitsPerPixel <= 15) return choice;
    // Ready-drawn larger strips: 18, 13, 11 and 9 pixels.
    const double s = inputs.scale;
    // Each strip is already enlarged, so its own factor is divided out of the scale: at 2.0 the
    // 18-pixel strip leaves 2.0 * 0.5 = 1.0, at 1.75 it leaves 0.875, and at 1.5 the 13-pixel
    // strip leaves 1.0.
    if (s > 1.51) {
        choice = {CSize(18, 18), 17308, s * 0.5};
    } else if (s > 1.26) {
        choice = {CSize(13, 13), 17305, s / 1.5};
    } else if (s > 1.1) {
        choice = {CSize(11, 11), 17304, s / 1.25};
    } else {
        choice.fallbackId = 17080;
    }
    return choice;
}

CSize CMenuGlyphs::GlyphSize()
{
    if (g_released) return CSize(0, 0);
    return globalUtils.ScaleSizeForWindow(CSize(kGlyphSize, kGlyphSize), KTPaintingWindow());
}

COLORREF CMenuGlyphs::VariantColor(int variant)
{
    if (variant == kRecolored) return g_recolored;
    // Out-of-range variants are clamped rather than rejected: a negative one gives black, one
    // above 5 the table's last entry, whatever g_recolored holds.
    return kVariantColors[std::clamp(variant, 0, kVariantCount - 1)];
}

void CMenuGlyphs::BuildVariant(int variant, COLORREF color)
{
    if (variant != kRecolored) return;  // only the recoloured variant changes
    g_recolored = color == COLORREF(-1) ? kVariantColors[kRecolored] : color;
}

void CMenuGlyphs::Reset(BOOL released)
{
    g_recolored = kVariantColors[kRecolored];
    g_released = released;
}

int CMenuGlyphs::VariantForBackground(COLORREF color, BOOL background)
{
    if (color == COLORREF(-1) || CKTDrawOnGlass::IsDrawOnGlass()) return kBlack;
    const BOOL dark = CKTDrawManager::IsDarkColor(color);
    if (background) return dark ? kWhite : kBlack;
    return dark ? kBlack : kWhite;
}

void CMenuGlyphs::DrawAt(CDC* dc, int glyph, CPoint point, int variant)
{
    const CSize size = GlyphSize();
    DrawCentered(dc, glyph, CRect(point, size), variant, &size);
}

void CMenuGlyphs::DrawCentered(CDC* dc, int glyph, const CRect& rect, int variant, const CSize* size)
{
    const char symbol = SymbolOf(glyph);
    if (dc == nullptr || symbol == 0 || g_released) return;
    const CSize cell = size != nullptr ? *size : GlyphSize();
    const int freeX = rect.Width() - cell.cx;
    const int freeY = rect.Height() - cell.cy;
    // A 16-pixel width with a 9-pixel cell leaves 7 free: 3 + 1 = 4 pixels go before the glyph and
    // 3 after it.
    const CPoint corner(rect.left + freeX / 2 + freeX % 2, rect.top + freeY / 2 + freeY % 2);
    LOGFONT description{};
    // A positive height asks for the font's cell height, and the smaller side keeps the symbol
    // inside a cell that is not square.
    description.lfHeight = std::min(cell.cx, cell.cy);
    description.lfCharSet = SYMBOL_CHARSET;
    lstrcpyA(description.lfFaceName, "Marlett");
    CFont font;
    if (!font.CreateFontIndirect(&description)) return;
    CFont* oldFont = dc->SelectObject(&font);
    const COLORREF oldText = dc->SetTextColor(VariantColor(variant));
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CRect box(corner, cell);
    const char text[2] = {symbol, 0};
    dc->DrawText(text, 1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
    // The caller's mode, colour and font are put back, and the font must leave the DC before the
    // local CFont is destroyed.
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
    dc->SelectObject(oldFont);
}
