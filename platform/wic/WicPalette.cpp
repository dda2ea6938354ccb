// The imaging component's colour tables: custom ones, copies, and the fixed
// black-and-white and grey tables.
#include <algorithm>
#include <vector>

#include "platform/com/RefCounted.h"
#include "platform/wic/WicPicture.h"

namespace marlevo::wic {

namespace {

// Holds a colour table of at most 256 entries and the type it was made as, behind the IWICPalette
// interface. A palette starts out empty and custom; an initialiser replaces table and type
// together, and one that returns an error leaves both as they were. The questions about black and
// white, grey and alpha are answered from the entries at the time of the call, not from the stored
// type.
constexpr UINT kMaxColours = 256;

// A query's answer, or E_INVALIDARG without room for it.
template <class Value>
HRESULT Answer(Value* out, Value value)
{
    if (out == nullptr) return E_INVALIDARG;
    *out = value;
    return S_OK;
}

class Palette final : public RefCounted<IWICPalette> {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        if (iid == IID_IUnknown || iid == IID_IWICPalette) return Give(static_cast<IWICPalette*>(this), object);
        return E_NOINTERFACE;
    }
    STDMETHODIMP InitializePredefined(WICBitmapPaletteType type, BOOL addTransparent) override
    {
        UINT levels = 0;
        switch (type) {
        case WICBitmapPaletteTypeFixedBW: levels = 2; break;
        case WICBitmapPaletteTypeFixedGray4: levels = 4; break;
        case WICBitmapPaletteTypeFixedGray16: levels = 16; break;
        case WICBitmapPaletteTypeFixedGray256: levels = 256; break;
        default: return E_INVALIDARG;  // the colour tables of halftoning are not offered
        }
        m_colours.clear();
        for (UINT i = 0; i < levels; ++i) {
            // Spreads the levels evenly from 0 to 255: four levels give 0, 85, 170 and 255. The
            // divisor is at least 1 because the smallest table has two levels.
            const WICColor grey = i * 255 / (levels - 1);
            m_colours.push_back(0xFF000000u | grey << 16 | grey << 8 | grey);
        }
        // The 256-level table is already full, so there the request for a transparent entry is
        // passed over and the call still succeeds.
        if (addTransparent && m_colours.size() < kMaxColours) m_colours.push_back(0);
        m_type = type;
        return S_OK;
    }
    STDMETHODIMP InitializeCustom(const WICColor* colours, UINT count) override
    {
        // A null pointer is accepted with a count of zero, which empties the table.
        if ((colours == nullptr && count > 0) || count > kMaxColours) return E_INVALIDARG;
        m_colours.assign(colours, colours + count);
        m_type = WICBitmapPaletteTypeCustom;
        return S_OK;
    }
    STDMETHODIMP InitializeFromPalette(IWICPalette* other) override
    {
        if (other == nullptr) return E_INVALIDARG;
        // Both answers are collected in locals first, so a failure of either call leaves this
        // palette untouched. The room is the full 256 entries because GetColors refuses a buffer
        // shorter than the table.
        std::vector<WICColor> colours(kMaxColours);
        UINT count = 0;
        WICBitmapPaletteType type = WICBitmapPaletteTypeCustom;
        HRESULT step = other->GetColors(kMaxColours, colours.data(), &count);
        if (SUCCEEDED(step)) step = other->GetType(&type);
        if (FAILED(step)) return step;
        colours.resize(count);
        m_colours = std::move(colours);
        m_type = type;
        return S_OK;
    }
    STDMETHODIMP GetType(WICBitmapPaletteType* type) override { return Answer(type, m_type); }
    STDMETHODIMP GetColorCount(UINT* count) override { return Answer(count, UINT(m_colours.size())); }
    // Up to `count` colours; E_INVALIDARG (nothing written) when the room is short of the table.
    STDMETHODIMP GetColors(UINT count, WICColor* colours, UINT* actual) override
    {
        if (colours == nullptr || actual == nullptr || count < m_colours.size()) return E_INVALIDARG;
        std::copy(m_colours.begin(), m_colours.end(), colours);
        *actual = UINT(m_colours.size());
        return S_OK;
    }
    STDMETHODIMP IsBlackWhite(BOOL* isBlackWhite) override
    {
        // Black and white have opposite bits in all 24 colour bits, so their exclusive or is
        // 0xFFFFFF in either order. Alpha is masked off. A black-and-white table with the
        // transparent entry added has three entries and answers false.
        return Answer<BOOL>(isBlackWhite, m_colours.size() == 2 && Grey(m_colours[0]) && Grey(m_colours[1]) &&
                                              ((m_colours[0] & 0xFFFFFF) ^ (m_colours[1] & 0xFFFFFF)) == 0xFFFFFF);
    }
    STDMETHODIMP IsGrayscale(BOOL* isGrayscale) override
    {
        // An empty table needs its own test, since all_of is true for an empty range.
        return Answer<BOOL>(isGrayscale, !m_colours.empty() && std::all_of(m_colours.begin(), m_colours.end(), Grey));
    }
    STDMETHODIMP HasAlpha(BOOL* hasAlpha) override
    {
        return Answer<BOOL>(hasAlpha,
                            std::any_of(m_colours.begin(), m_colours.end(), [](WICColor c) { return c >> 24 != 0xFF; }));
    }

private:
    static bool Grey(WICColor c)
    {
        const WICColor r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
        return r == g && g == b;
    }

    std::vector<WICColor> m_colours;
    WICBitmapPaletteType m_type = WICBitmapPaletteTypeCustom;
};

}  // namespace

IWICPalette* NewPalette() { return new Palette; }

}  // namespace marlevo::wic
