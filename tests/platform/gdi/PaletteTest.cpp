// Logical palettes: creation and entries, the default palette, nearest entries,
// PALETTEINDEX colours in drawing, and the system palette of a palette display.
#include <gtest/gtest.h>

#include <vector>

#include <windows.h>

#include "platform/afxgdi/Dc.h"
#include "platform/gdi/DeviceProfile.h"
#include "platform/testkit/PixelCanvas.h"

using marlevo::testkit::PixelCanvas;

namespace {

// A palette of the given colours (COLORREF values).
HPALETTE MakePalette(const std::vector<COLORREF>& colors)
{
    // LOGPALETTE already contains one entry, so the block has room for one more than is needed,
    // and stays valid for an empty list.
    std::vector<BYTE> block(sizeof(LOGPALETTE) + colors.size() * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = WORD(colors.size());
    for (size_t i = 0; i < colors.size(); ++i)
        lp->palPalEntry[i] = PALETTEENTRY{GetRValue(colors[i]), GetGValue(colors[i]), GetBValue(colors[i]), 0};
    // CreatePalette copies the entries, so the block may go away on return. The caller owns the
    // palette and deletes it.
    return CreatePalette(lp);
}

// Switches the display profile's depth for one test and puts it back.
class ProfileDepth {
public:
    // The current profile is saved in the initializer, before the body changes anything; only the
    // depth differs in the profile that is set.
    explicit ProfileDepth(int bits) : m_saved(marlevo::gdi::GetDeviceProfile())
    {
        marlevo::gdi::DeviceProfile p = m_saved;
        p.bitsPerPixel = bits;
        marlevo::gdi::SetDeviceProfile(p);
    }
    // Restoring in the destructor also works when a failed ASSERT leaves the test early, so later
    // tests do not run at the changed depth.
    ~ProfileDepth() { marlevo::gdi::SetDeviceProfile(m_saved); }

private:
    marlevo::gdi::DeviceProfile m_saved;
};

}  // namespace

TEST(GdiPalette, CreateReadAndWriteEntries)
{
    LOGPALETTE bad{0x200, 1, {{1, 2, 3, 0}}};
    EXPECT_EQ(CreatePalette(&bad), nullptr) << "only version 0x300";
    LOGPALETTE empty{0x300, 0, {}};
    EXPECT_EQ(CreatePalette(&empty), nullptr);
    HPALETTE pal = MakePalette({RGB(10, 20, 30), RGB(200, 0, 0), RGB(0, 0, 255)});
    ASSERT_NE(pal, nullptr);
    EXPECT_EQ(GetObjectType(pal), DWORD(OBJ_PAL));
    // With a count of 0 and no buffer the call returns the number of entries.
    EXPECT_EQ(GetPaletteEntries(pal, 0, 0, nullptr), 3u);
    WORD count = 0;
    // For a palette, GetObject delivers just a WORD with the entry count, not a structure.
    EXPECT_EQ(GetObjectA(pal, sizeof count, &count), int(sizeof count));
    EXPECT_EQ(count, 3);
    PALETTEENTRY e[4] = {};
    // Starting at 1 in a palette of three leaves two entries, although four were asked for.
    EXPECT_EQ(GetPaletteEntries(pal, 1, 4, e), 2u) << "only what is there";
    EXPECT_EQ(e[0].peRed, 200);
    EXPECT_EQ(e[1].peBlue, 255);
    const PALETTEENTRY green{0, 255, 0, 0};
    EXPECT_EQ(SetPaletteEntries(pal, 2, 1, &green), 1u);
    EXPECT_EQ(GetPaletteEntries(pal, 2, 1, e), 1u);
    EXPECT_EQ(e[0].peGreen, 255);
    // Index 3 is one past the end, so nothing is copied and the result is 0.
    EXPECT_EQ(GetPaletteEntries(pal, 3, 1, e), 0u);
    EXPECT_TRUE(DeleteObject(pal));
    EXPECT_EQ(GetPaletteEntries(pal, 0, 0, nullptr), 0u) << "a deleted palette is refused";
}

TEST(GdiPalette, DefaultPaletteHoldsTheTwentyStaticColours)
{
    // A stock object is shared and is not deleted here, unlike the palettes the tests create.
    HPALETTE def = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    ASSERT_EQ(GetPaletteEntries(def, 0, 0, nullptr), 20u);
    PALETTEENTRY e[20] = {};
    ASSERT_EQ(GetPaletteEntries(def, 0, 20, e), 20u);
    EXPECT_EQ(RGB(e[0].peRed, e[0].peGreen, e[0].peBlue), RGB(0, 0, 0));
    EXPECT_EQ(RGB(e[7].peRed, e[7].peGreen, e[7].peBlue), RGB(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(RGB(e[19].peRed, e[19].peGreen, e[19].peBlue), RGB(255, 255, 255));
    const PALETTEENTRY red{255, 0, 0, 0};
    EXPECT_EQ(SetPaletteEntries(def, 0, 1, &red), 0u) << "the stock palette stays as it is";
}

TEST(GdiPalette, NearestIndexTable)
{
    HPALETTE pal = MakePalette({RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 0, 0), RGB(250, 0, 0)});
    struct Case {
        COLORREF color;
        UINT index;
        const char* why;
    };
    // By squared distance, (252, 1, 1) is 9 + 1 + 1 = 11 from entry 2 and 4 + 1 + 1 = 6 from entry
    // 3, so 3 wins. For (253, 0, 0) the distances are 4 and 9, so 2 wins.
    const Case cases[] = {
        {RGB(0, 0, 0), 0, "exact"},
        {RGB(240, 240, 240), 1, "light grey is nearest white"},
        {RGB(252, 1, 1), 3, "the closer of two reds"},
        {RGB(253, 0, 0), 2, "and the brighter red when that one is closer"},
        {RGB(100, 100, 100), 0, "dark grey is nearest black"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetNearestPaletteIndex(pal, c.color), c.index) << c.why;
    EXPECT_EQ(GetNearestPaletteIndex(nullptr, RGB(1, 2, 3)), CLR_INVALID);
    DeleteObject(pal);
}

TEST(GdiPalette, PaletteIndexColoursTakeTheSelectedPalettesEntry)
{
    PixelCanvas c(8, -4, 0x00FFFFFFu);
    HPALETTE first = MakePalette({RGB(0, 0, 0), RGB(0, 128, 0), RGB(10, 20, 200)});
    HPALETTE second = MakePalette({RGB(0, 0, 0), RGB(255, 255, 0)});
    HPALETTE old = SelectPalette(c.dc(), first, FALSE);
    EXPECT_EQ(old, GetStockObject(DEFAULT_PALETTE));
    // The brush keeps the index, not a colour. It is resolved when painting, through the palette
    // then selected, so the same brush gives two different colours below.
    HBRUSH brush = CreateSolidBrush(PALETTEINDEX(2));
    const RECT left{0, 0, 4, 4}, right{4, 0, 8, 4};
    FillRect(c.dc(), &left, brush);
    EXPECT_EQ(c.rgb(1, 1), 0x0A14C8u) << "entry 2 of the selected palette";
    // SelectPalette returns the palette it replaces, which confirms that the first one was still
    // selected.
    EXPECT_EQ(SelectPalette(c.dc(), second, FALSE), first);
    FillRect(c.dc(), &right, brush);
    EXPECT_EQ(c.rgb(5, 1), 0x000000u) << "an index past the end gives the first entry";
    SetTextColor(c.dc(), PALETTEINDEX(1));
    SetPixel(c.dc(), 0, 0, PALETTEINDEX(1));
    // Entry 1 of the second palette is yellow; the first palette would have given dark green.
    EXPECT_EQ(c.rgb(0, 0), 0xFFFF00u);
    SetPixel(c.dc(), 1, 0, PALETTERGB(1, 2, 3));
    EXPECT_EQ(c.rgb(1, 0), 0x010203u) << "a palette-relative RGB is its RGB on a true-colour surface";
    // Both palettes have to be out of the DC before they are deleted, so the one found at the
    // start goes back in.
    SelectPalette(c.dc(), old, FALSE);
    DeleteObject(brush);
    DeleteObject(first);
    DeleteObject(second);
}

TEST(GdiPalette, SystemPaletteOnlyOnAPaletteDisplay)
{
    PixelCanvas c(4, -4);
    HPALETTE pal = MakePalette({RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 255)});
    SelectPalette(c.dc(), pal, FALSE);
    EXPECT_EQ(GetSystemPaletteEntries(c.dc(), 0, 0, nullptr), 0u) << "a true-colour display has none";
    EXPECT_EQ(RealizePalette(c.dc()), 0u);
    // On a true-colour surface each RGB can be shown as it is, so the nearest colour is the colour
    // itself.
    EXPECT_EQ(GetNearestColor(c.dc(), RGB(10, 10, 240)), RGB(10, 10, 240));
    {
        // The 8-bit depth holds only inside this block. The canvas DC was created before it, so
        // the checks also show that an existing DC follows the profile.
        ProfileDepth depth(8);
        EXPECT_NE(GetDeviceCaps(c.dc(), RASTERCAPS) & RC_PALETTE, 0);
        EXPECT_EQ(GetSystemPaletteEntries(c.dc(), 0, 0, nullptr), 256u);
        PALETTEENTRY e[256] = {};
        ASSERT_EQ(GetSystemPaletteEntries(c.dc(), 0, 256, e), 256u);
        EXPECT_EQ(RGB(e[0].peRed, e[0].peGreen, e[0].peBlue), RGB(0, 0, 0));
        EXPECT_EQ(RGB(e[255].peRed, e[255].peGreen, e[255].peBlue), RGB(255, 255, 255));
        // The twenty static colours are split, ten at each end of the 256 entries. The upper ten
        // are 246 to 255, so default entry 13, red, sits at 236 + 13 = 249.
        EXPECT_EQ(RGB(e[249].peRed, e[249].peGreen, e[249].peBlue), RGB(255, 0, 0)) << "static colours at the end";
        // The result counts the entries mapped into the system palette, here all three of the
        // selected palette.
        EXPECT_EQ(RealizePalette(c.dc()), 3u);
        EXPECT_EQ(GetNearestColor(c.dc(), RGB(10, 10, 240)), RGB(0, 0, 255)) << "snaps to the DC's palette";
    }
    // The stock palette replaces the test's own, which can then be deleted.
    SelectPalette(c.dc(), static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    DeleteObject(pal);
}

TEST(GdiPalette, ClassLibraryPaletteWrapper)
{
    CPalette palette;
    std::vector<BYTE> block(sizeof(LOGPALETTE) + 2 * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 2;
    lp->palPalEntry[0] = PALETTEENTRY{255, 0, 0, 0};
    lp->palPalEntry[1] = PALETTEENTRY{0, 0, 255, 0};
    ASSERT_TRUE(palette.CreatePalette(lp));
    EXPECT_EQ(palette.GetEntryCount(), 2);
    // (0, 0, 200) is 55 away from the blue entry and much further from red, so index 1 is
    // returned.
    EXPECT_EQ(palette.GetNearestPaletteIndex(RGB(0, 0, 200)), 1u);
    EXPECT_EQ(CPalette::FromHandle(palette)->GetSafeHandle(), palette.GetSafeHandle());
    PixelCanvas canvas(2, -2);
    CDC dc;
    // The wrapper only borrows the canvas's DC. Detach at the end gives it back, since a CDC
    // deletes the DC it still holds when it is destroyed.
    dc.Attach(canvas.dc());
    CPalette* old = dc.SelectPalette(&palette, FALSE);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->GetSafeHandle(), GetStockObject(DEFAULT_PALETTE));
    EXPECT_EQ(old->GetEntryCount(), 20);
    // Selecting the old palette again frees the new one from the DC before its wrapper object is
    // destroyed.
    dc.SelectPalette(old, FALSE);
    dc.Detach();
}
