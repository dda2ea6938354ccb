#include "toolkit/graphics/MenuGlyphs.h"

#include <algorithm>
#include <memory>

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/graphics/KTBitmapBits.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/graphics/svg/KTSVGImageList.h"

namespace {

constexpr COLORREF kVariantColors[CMenuGlyphs::kVariantCount] = {
    RGB(0, 0, 0), RGB(128, 128, 128), RGB(192, 192, 192), RGB(255, 255, 255), RGB(72, 72, 72), RGB(0, 0, 0)};
constexpr COLORREF kMagenta = RGB(255, 0, 255);

struct GlyphStore {
    std::unique_ptr<CKTToolBarImages> lists[CMenuGlyphs::kVariantCount];
    COLORREF colors[CMenuGlyphs::kVariantCount] = {};
    BOOL built = FALSE;
    BOOL building = FALSE;
    BOOL released = FALSE;
    BOOL imageScaling = TRUE;
    int scalableLoads = -1;  // whether the scalable strip reads; -1 until tried
    CMenuGlyphs::StripChoice choice;
    // What the loaded strip was drawn for besides the choice: white glyphs for
    // high contrast, mirrored ones for right-to-left.
    BOOL highContrast = FALSE;
    BOOL rightToLeft = FALSE;
    std::unique_ptr<CKTToolBarImages> tinted;  // the base in tintedColor
    COLORREF tintedColor = 0;
    // The strip as loaded and scaled, before any tint: variants built
    // again are copied from it instead of loading (and parsing) it again.
    std::unique_ptr<CKTToolBarImages> plain;

    GlyphStore() { std::copy(std::begin(kVariantColors), std::end(kVariantColors), colors); }
};

GlyphStore& Store()
{
    static GlyphStore store;
    return store;
}

// Every drawn pixel of a premultiplied 32-bit strip takes the colour at its
// own coverage; the glyphs are single-coloured, so this is an exact re-tint.
void Tint(CKTToolBarImages& list, COLORREF color)
{
    CKTBitmapBits bits;
    if (!bits.AttachBitmap(list.GetImageWell()) || bits.BytesPerPixel() != 4) return;
    auto scaled = [](int component, int alpha) { return BYTE((component * alpha + 127) / 255); };
    for (int line = 0; line < bits.Height(); ++line) {
        BYTE* pixel = bits.Row(line);
        for (int x = 0; x < bits.Width(); ++x, pixel += 4) {
            const int alpha = pixel[3];
            pixel[0] = scaled(GetBValue(color), alpha);
            pixel[1] = scaled(GetGValue(color), alpha);
            pixel[2] = scaled(GetRValue(color), alpha);
        }
    }
}

BOOL ScalableStripLoads()
{
    GlyphStore& store = Store();
    if (store.scalableLoads < 0) {
        CKTSVGImageList strip;
        const BOOL loads = strip.LoadFromResource(MAKEINTRESOURCE(CMenuGlyphs::kScalableStripId), KTGetResourceModule());
        store.scalableLoads = loads && strip.GetCount() > 0 ? 1 : 0;
    }
    return store.scalableLoads == 1;
}

CMenuGlyphs::StripInputs CurrentInputs()
{
    KTGLOBAL_DATA& data = KTGetGlobalData();
    CMenuGlyphs::StripInputs inputs;
    inputs.scale = data.GetDpiScale(nullptr);
    inputs.perMonitorAware = data.IsPerMonitorDpiAware();
    inputs.scalableStripLoads = ScalableStripLoads();
    inputs.imageScaling = Store().imageScaling;
    inputs.bitsPerPixel = data.nBitsPerPixel > 0 ? data.nBitsPerPixel : 32;
    return inputs;
}

// A fresh strip of the chosen size, black glyphs on transparency, as the
// base list holds it: high contrast turns it white, a right-to-left layout
// mirrors it. FALSE when no strip loads.
BOOL LoadStrip(CKTToolBarImages& list, const CMenuGlyphs::StripChoice& choice)
{
    list.Clear();
    list.SetMapTo3DColors(FALSE);
    list.SetImageSize(choice.glyphSize);
    const HINSTANCE module = KTGetResourceModule();
    if (choice.fallbackId == 0) {
        // The scalable strip is drawn at the glyph size of the DPI; the
        // cells keep the drawing and the sources go, so that recolouring
        // acts on what is drawn.
        const double scale = KTGetGlobalData().GetDpiScale(nullptr);
        const int side = std::max(1, int(choice.glyphSize.cx * scale + 0.5));
        list.SetImageSize(CSize(side, side));
        if (!list.LoadById(CMenuGlyphs::kScalableStripId, module, FALSE, "svg")) return FALSE;
        list.ClearSvgImages();
    } else if (!list.LoadById(choice.fallbackId, module)) {
        return FALSE;
    }
    if (list.GetBitsPerPixel() < 32) list.ConvertTo32Bit(kMagenta);
    KTGLOBAL_DATA& data = KTGetGlobalData();
    if (data.bIsBlackHighContrast || data.bIsWhiteHighContrast) Tint(list, RGB(255, 255, 255));
    if (CKTToolBarImages::IsRightToLeft()) list.MirrorAll();
    return TRUE;
}

bool SameChoice(const CMenuGlyphs::StripChoice& a, const CMenuGlyphs::StripChoice& b)
{
    return a.glyphSize == b.glyphSize && a.fallbackId == b.fallbackId && a.leftoverScale == b.leftoverScale;
}

// The base list and the five recoloured copies, made again whenever the
// strip choice changes.
BOOL BuildAll()
{
    GlyphStore& store = Store();
    if (store.released || store.building) return FALSE;
    const CMenuGlyphs::StripChoice choice = CMenuGlyphs::ChooseStrip(CurrentInputs());
    const KTGLOBAL_DATA& data = KTGetGlobalData();
    const BOOL highContrast = data.bIsBlackHighContrast || data.bIsWhiteHighContrast;
    const BOOL rightToLeft = CKTToolBarImages::IsRightToLeft();
    if (store.built) {
        if (SameChoice(choice, store.choice) && highContrast == store.highContrast && rightToLeft == store.rightToLeft)
            return store.lists[0] != nullptr;
        // The DPI, the options, high contrast or the reading order changed
        // since the strips were made: make them again, keeping the variant colours.
        for (auto& list : store.lists) list.reset();
        store.tinted.reset();
        store.plain.reset();
    }
    store.building = TRUE;
    store.built = TRUE;
    store.choice = choice;
    store.highContrast = highContrast;
    store.rightToLeft = rightToLeft;
    auto base = std::make_unique<CKTToolBarImages>();
    if (LoadStrip(*base, store.choice)) {
        if (store.choice.leftoverScale != 1.0) base->ScaleBy(store.choice.leftoverScale);
        auto plain = std::make_unique<CKTToolBarImages>();
        if (base->CopyTo(*plain)) store.plain = std::move(plain);
        for (int variant = 1; variant < CMenuGlyphs::kVariantCount; ++variant) {
            auto copy = std::make_unique<CKTToolBarImages>();
            if (!base->CopyTo(*copy)) continue;
            Tint(*copy, store.colors[variant]);
            store.lists[variant] = std::move(copy);
        }
        if (store.colors[0] != kVariantColors[0]) Tint(*base, store.colors[0]);
        store.lists[0] = std::move(base);
    }
    store.building = FALSE;
    return store.lists[0] != nullptr;
}

CKTToolBarImages* ListFor(int variant)
{
    if (!BuildAll()) return nullptr;
    const int index = variant >= 0 && variant < CMenuGlyphs::kVariantCount ? variant : CMenuGlyphs::kRecolored;
    return Store().lists[index].get();
}

}  // namespace

BOOL CMenuGlyphs::HasGlyph(int glyph)
{
    const CKTToolBarImages* list = ListFor(kBlack);
    return list != nullptr && glyph >= 0 && glyph < list->GetCount();
}

void CMenuGlyphs::SetImageScaling(BOOL scaling)
{
    Store().imageScaling = scaling;
}

CMenuGlyphs::StripChoice CMenuGlyphs::ChooseStrip(const StripInputs& inputs)
{
    StripChoice choice;
    choice.glyphSize = CSize(kGlyphSize, kGlyphSize);
    if (inputs.perMonitorAware && inputs.scalableStripLoads) return choice;  // it scales itself
    choice.fallbackId = kBitmapStripId;
    choice.leftoverScale = inputs.scale;
    if (!inputs.imageScaling || inputs.bitsPerPixel <= 15) return choice;
    // Ready-drawn larger strips: 18, 13, 11 and 9 pixels.
    const double s = inputs.scale;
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
    const GlyphStore& store = Store();
    if (store.released) return CSize(0, 0);
    if (store.building) {
        const double s = store.choice.leftoverScale;
        const CSize size = store.choice.glyphSize;
        if (s == 1.0) return size;
        return CSize(static_cast<int>(size.cx * s + 0.5), static_cast<int>(size.cy * s + 0.5));
    }
    BuildAll();
    return globalUtils.ScaleSizeForWindow(CSize(kGlyphSize, kGlyphSize), KTPaintingWindow());
}

COLORREF CMenuGlyphs::VariantColor(int variant)
{
    const int index = variant >= 0 && variant < kVariantCount ? variant : kRecolored;
    return Store().colors[index];
}

void CMenuGlyphs::BuildVariant(int variant, COLORREF color)
{
    if (variant < 0 || variant >= kVariantCount) return;
    GlyphStore& store = Store();
    if (!BuildAll()) return;
    store.colors[variant] = color == COLORREF(-1) ? kVariantColors[variant] : color;
    auto list = std::make_unique<CKTToolBarImages>();
    if (store.plain == nullptr || !store.plain->CopyTo(*list)) {
        list = std::make_unique<CKTToolBarImages>();
        if (!LoadStrip(*list, store.choice)) return;
        if (store.choice.leftoverScale != 1.0) list->ScaleBy(store.choice.leftoverScale);
    }
    Tint(*list, store.colors[variant]);
    store.lists[variant] = std::move(list);
}

void CMenuGlyphs::Reset(BOOL released)
{
    GlyphStore& store = Store();
    for (auto& list : store.lists) list.reset();
    store.tinted.reset();
    store.plain.reset();
    std::copy(std::begin(kVariantColors), std::end(kVariantColors), store.colors);
    store.built = FALSE;
    store.released = released;
    store.scalableLoads = -1;
}

int CMenuGlyphs::VariantForBackground(COLORREF color, BOOL background)
{
    if (color == COLORREF(-1) || CKTDrawOnGlass::IsDrawOnGlass()) return kBlack;
    const BOOL dark = CKTDrawManager::IsDarkColor(color);
    if (background) return dark ? kWhite : kBlack;
    return dark ? kBlack : kWhite;
}

namespace {

BOOL DrawFrom(CKTToolBarImages* list, CDC* dc, int glyph, CPoint point)
{
    if (dc == nullptr || list == nullptr || glyph < 0 || glyph >= list->GetCount()) return FALSE;
    const CRect cell(point, list->GetImageSize());
    return list->DrawInRect(dc->GetSafeHdc(), cell, glyph, CKTToolBarImages::kNear, CKTToolBarImages::kNear);
}

// Where a cell of the size goes centred in the rect: an odd free pixel
// before the glyph.
CPoint CentredCorner(const CRect& rect, const CSize& cell)
{
    const int freeX = rect.Width() - cell.cx;
    const int freeY = rect.Height() - cell.cy;
    return CPoint(rect.left + freeX / 2 + freeX % 2, rect.top + freeY / 2 + freeY % 2);
}

}  // namespace

BOOL CMenuGlyphs::DrawAt(CDC* dc, int glyph, CPoint point, int variant)
{
    return DrawFrom(ListFor(variant), dc, glyph, point);
}

void CMenuGlyphs::DrawCentered(CDC* dc, int glyph, const CRect& rect, int variant, const CSize* size)
{
    if (dc == nullptr || Store().released) return;
    DrawAt(dc, glyph, CentredCorner(rect, size != nullptr ? *size : GlyphSize()), variant);
}

void CMenuGlyphs::DrawCenteredInColor(CDC* dc, int glyph, const CRect& rect, COLORREF color)
{
    if (dc == nullptr || !BuildAll()) return;
    GlyphStore& store = Store();
    if (store.tinted == nullptr || store.tintedColor != color) {
        auto copy = std::make_unique<CKTToolBarImages>();
        if (!store.lists[0]->CopyTo(*copy)) return;
        Tint(*copy, color);
        store.tinted = std::move(copy);
        store.tintedColor = color;
    }
    DrawFrom(store.tinted.get(), dc, glyph, CentredCorner(rect, GlyphSize()));
}
