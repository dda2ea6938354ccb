// The font combo box standing alone: its icons, its fill from the system's
// fonts, drawing in the fonts' own faces, and what it shows dropped down.
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "platform/afxwin/WindowDc.h"
#include "platform/gdi/SurfaceDc.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/ImageCompare.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/controls/KTFontComboBox.h"
#include "toolkit/controls/KTFontDesc.h"
#include "toolkit/core/KTGlobalUtils.h"

namespace {

using controls_test::Stage;
using marlevo::testkit::PumpAppUntilIdle;

// Used by the dropped-down picture only; the icon picture is compared with tolerance 0.
constexpr int kFontComboTolerance = 2;  // antialiased text; fills and icons exact
// CBS_HASSTRINGS makes the owner-drawn combo store its strings, so GetLBText can return the face
// names. CBS_SORT is absent, so added strings keep the order in which they were added.
constexpr DWORD kFontComboStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;

// Creates a combo that is ready to draw: style flag, window, font, then a run of the message
// queue. The caller owns the result, and the parent must outlive it, which is why the tests
// declare the Stage first.
std::unique_ptr<CKTFontComboBox> MakeFontCombo(CWnd& parent, const CRect& rect)
{
    auto combo = std::make_unique<CKTFontComboBox>();
    // Set before Create, so messages handled during creation already see it.
    combo->m_bVisualManagerStyle = TRUE;
    // EXPECT, not ASSERT: a fatal assertion returns without a value, which a function returning a
    // pointer can't do.
    EXPECT_TRUE(combo->Create(kFontComboStyle, rect, &parent, 300));
    // The window only borrows this font; it remains the property of globalUtils.
    combo->SendMessage(WM_SETFONT, WPARAM(globalUtils.GetDefaultGuiFont(parent.GetSafeHwnd()).GetSafeHandle()));
    PumpAppUntilIdle();
    return combo;
}

// Draws one item of the combo into a picture of its own.
std::unique_ptr<marlevo::testkit::PixelCanvas> DrawnItem(CKTFontComboBox& combo, int index, const CSize& size)
{
    // Each call starts from a fresh white canvas, so two results can be compared pixel by pixel.
    auto canvas = std::make_unique<marlevo::testkit::PixelCanvas>(size.cx, -size.cy, 0xFFFFFFFFu);
    HDC dc = canvas->dc();
    // The zeroed itemState means the item is drawn neither selected nor focused.
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_COMBOBOX;
    item.itemID = UINT(index);
    item.itemAction = ODA_DRAWENTIRE;
    item.hwndItem = combo.GetSafeHwnd();
    item.hDC = dc;
    item.rcItem = CRect(CPoint(0, 0), size);
    item.itemData = combo.GetItemData(index);
    // Called directly rather than through a paint of the window, so the picture holds this one
    // item and nothing of the combo around it.
    combo.DrawItem(&item);
    return canvas;
}

}  // namespace

// Runs each row through the static function and through the member of a description built from the
// same type and flags; both must give the same icon. The rows with two matching bits fix the
// precedence: device before everything, raster before the OpenType flags, PostScript before
// TrueType.
TEST(KTFontComboBoxTest, IconTableIsAPureFunctionOfTypeAndFlags)
{
    const struct Row {
        const char* why;
        int type;
        DWORD flags;
        int icon;
    } rows[] = {
        {"device font", CKTFontDesc::kDevice, 0, 0},
        {"device TrueType font: the device wins", CKTFontDesc::kDevice | TRUETYPE_FONTTYPE, CKTFontDesc::kType1, 0},
        {"plain TrueType", TRUETYPE_FONTTYPE, 0, 1},
        {"PostScript OpenType", TRUETYPE_FONTTYPE, CKTFontDesc::kPostScriptOpenType, 2},
        {"TrueType OpenType", TRUETYPE_FONTTYPE, CKTFontDesc::kTrueTypeOpenType, 3},
        {"Type 1", TRUETYPE_FONTTYPE, CKTFontDesc::kType1, 4},
        {"both OpenType bits: PostScript first", TRUETYPE_FONTTYPE,
         CKTFontDesc::kPostScriptOpenType | CKTFontDesc::kTrueTypeOpenType, 2},
        {"raster font", CKTFontDesc::kRaster, 0, CKTFontDesc::kNoIcon},
        {"raster with an OpenType flag: still none", CKTFontDesc::kRaster, CKTFontDesc::kTrueTypeOpenType, CKTFontDesc::kNoIcon},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(CKTFontDesc::IconIndex(row.type, row.flags), row.icon);
        EXPECT_EQ(CKTFontDesc("Face", "", ANSI_CHARSET, 0, row.type, row.flags).IconIndex(), row.icon);
    }
}

// Checks that list entries and descriptions stay paired by index, that filling never doubles an
// entry, and who owns which description. The filters of FillFonts narrow the list to fixed-pitch
// TrueType faces.
TEST(KTFontComboBoxTest, FillsEachFaceOnceAndARefillFreesTheOldDescriptions)
{
    Stage stage(96, 300, 240);
    auto combo = MakeFontCombo(stage.Parent(), CRect(10, 10, 210, 230));
    ASSERT_FALSE(combo->IsToolbarMode());
    const int filled = combo->GetCount();
    EXPECT_EQ(filled, 13) << "the platform's faces, filled at creation";
    // insert().second is false when the name is already in the set, which is how a face listed
    // twice shows up.
    std::set<std::string> seen;
    for (int i = 0; i < filled; ++i) {
        CString text;
        combo->GetLBText(i, text);
        EXPECT_TRUE(seen.insert(text.GetString()).second) << "listed twice: " << text.GetString();
        // Fatal, because the next line dereferences the description.
        ASSERT_NE(combo->GetDescription(i), nullptr);
        EXPECT_STREQ(combo->GetDescription(i)->m_strName, text);
    }
    // A refill empties the list first (LeakSanitizer sees the old descriptions freed).
    EXPECT_TRUE(combo->FillFonts(TRUETYPE_FONTTYPE, DEFAULT_CHARSET, FIXED_PITCH));
    // Two fixed-pitch faces remain of the 13. Had the refill only appended to the old list, the
    // count could not have dropped.
    EXPECT_EQ(combo->GetCount(), 2);
    CString first;
    combo->GetLBText(0, first);
    EXPECT_STREQ(first, "Courier New");
    // The same fill again must give 2, not 4 for a list that wasn't emptied, nor 3 if one entry
    // slipped past the duplicate check.
    EXPECT_TRUE(combo->FillFonts(TRUETYPE_FONTTYPE, DEFAULT_CHARSET, FIXED_PITCH));
    EXPECT_EQ(combo->GetCount(), 2) << "the first entry is not added again either";
    // A copy of an item's description is the caller's.
    std::unique_ptr<CKTFontDesc> copy(reinterpret_cast<CKTFontDesc*>(combo->GetItemDataValue(1)));
    ASSERT_NE(copy, nullptr);
    // The addresses must differ: the unique_ptr deletes the copy, so sharing the combo's own
    // pointer would delete one description twice.
    EXPECT_NE(copy.get(), combo->GetDescription(1));
    EXPECT_STREQ(copy->m_strName, "DejaVu Sans Mono");
    combo->DestroyWindow();  // frees the rest
}

// Uses three items with the same text and face, so any difference between their pictures comes
// from the font type, the character set or the own-face switch alone.
TEST(KTFontComboBoxTest, RasterFontsAreIndentedAsTheOthersAndSymbolFontsDrawInTheNormalFont)
{
    Stage stage(96, 300, 240);
    auto combo = MakeFontCombo(stage.Parent(), CRect(10, 10, 210, 230));
    // Drops the system's faces so that the test's items get indices 0, 1 and 2, which the drawing
    // calls below rely on.
    combo->ClearFonts();
    const struct Item {
        const char* face;
        BYTE charSet;
        int type;
    } items[] = {
        {"DejaVu Serif", ANSI_CHARSET, TRUETYPE_FONTTYPE},   // 0: an icon
        {"DejaVu Serif", ANSI_CHARSET, CKTFontDesc::kRaster},     // 1: none, same indentation
        {"DejaVu Serif", SYMBOL_CHARSET, TRUETYPE_FONTTYPE}, // 2: a symbol font
    };
    std::vector<std::unique_ptr<CKTFontDesc>> descriptions;  // the test's own, outlasting the combo's items
    for (const Item& item : items) {
        const int index = combo->AddString("Sample");
        descriptions.push_back(std::make_unique<CKTFontDesc>(item.face, "", item.charSet, 0, item.type, 0));
        // The item holds a plain pointer; the vector keeps ownership. Growing the vector moves the
        // unique_ptrs but not the descriptions, so pointers stored earlier remain valid.
        combo->SetItemData(index, DWORD_PTR(descriptions.back().get()));
    }
    const CSize size(160, 20);
    // Text right of the icon column for both: the pictures differ only in the icon.
    auto trueType = DrawnItem(*combo, 0, size);
    auto raster = DrawnItem(*combo, 1, size);
    // Columns 0 to 15 may differ because of the icon; columns 16 to 159 must match exactly.
    const int iconColumn = 16;
    int outsideIcon = 0;
    for (int y = 0; y < size.cy; ++y)
        for (int x = iconColumn; x < size.cx; ++x) outsideIcon += trueType->pixel(x, y) != raster->pixel(x, y);
    EXPECT_EQ(outsideIcon, 0) << "the raster font's text starts where the others' does";
    // With no difference from column 16 on, whatever differs here must lie in the icon column.
    EXPECT_GT(controls_test::DifferingPixels(*trueType, *raster), 0) << "only the TrueType font has an icon";

    // In own faces: the symbol font keeps the combo's font, the others change.
    auto symbolPlain = DrawnItem(*combo, 2, size);
    // A static switch shared by all font combos. It is put back to FALSE after each use, or later
    // tests would draw in own faces too.
    CKTFontComboBox::m_bDrawUsingFont = TRUE;
    auto symbolOwn = DrawnItem(*combo, 2, size);
    auto serifOwn = DrawnItem(*combo, 0, size);
    CKTFontComboBox::m_bDrawUsingFont = FALSE;
    EXPECT_EQ(controls_test::DifferingPixels(*symbolPlain, *symbolOwn), 0);
    EXPECT_GT(controls_test::DifferingPixels(*trueType, *serifOwn), 0);
    // Measured as drawn: the list's width follows the same faces.
    CClientDC dc(combo.get());
    // Both sizes are taken with the switch off, then again with it on, using the same device
    // context, so only the choice of face can change them.
    const CSize symbolPlainSize = combo->MeasureItemSize(&dc, 2), serifPlainSize = combo->MeasureItemSize(&dc, 0);
    CKTFontComboBox::m_bDrawUsingFont = TRUE;
    const CSize symbolOwnSize = combo->MeasureItemSize(&dc, 2), serifOwnSize = combo->MeasureItemSize(&dc, 0);
    CKTFontComboBox::m_bDrawUsingFont = FALSE;
    EXPECT_EQ(symbolOwnSize, symbolPlainSize);
    EXPECT_NE(serifOwnSize, serifPlainSize);
    // Destroyed by hand while the descriptions still exist: locals die in reverse order, so the
    // vector would otherwise go before the combo whose items point into it.
    combo->DestroyWindow();
}

// Counts live GDI objects before and after many draws and measurements. The canvas exists at both
// counts and so cancels out.
TEST(KTFontComboBoxTest, PaintingInOwnFacesLeavesNoGdiObjectBehind)
{
    Stage stage(96, 300, 240);
    auto combo = MakeFontCombo(stage.Parent(), CRect(10, 10, 210, 230));
    CKTFontComboBox::m_bDrawUsingFont = TRUE;
    marlevo::testkit::PixelCanvas canvas(160, -20, 0xFFFFFFFFu);
    CDC* dc = CDC::FromHandle(canvas.dc());
    // The returned canvas is a temporary that dies at the end of this statement, so it isn't
    // counted either.
    DrawnItem(*combo, 0, CSize(160, 20));  // the icons are loaded once, before counting
    const size_t before = marlevo::gdi::LiveObjectCount();
    // With 13 faces, each is drawn 76 or 77 times. One font left behind per draw would raise the
    // count by 1000, far beyond any doubt.
    for (int i = 0; i < 1000; ++i) {
        const int index = i % combo->GetCount();
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_COMBOBOX;
        item.itemID = UINT(index);
        item.hwndItem = combo->GetSafeHwnd();
        item.hDC = canvas.dc();
        item.rcItem = CRect(0, 0, 160, 20);
        combo->DrawItem(&item);
        combo->MeasureItemSize(dc, index);
    }
    CKTFontComboBox::m_bDrawUsingFont = FALSE;
    EXPECT_EQ(marlevo::gdi::LiveObjectCount(), before) << "each sample font is deleted after its item";
    combo->DestroyWindow();
}

TEST(KTFontComboBoxTest, GoldenDroppedDown)
{
    Stage stage(96, 240, 260);
    auto combo = MakeFontCombo(stage.Parent(), CRect(10, 10, 210, 250));
    // Makes the fourth entry the current one before the list opens.
    combo->SetCurSel(3);
    combo->ShowDropDown(TRUE);
    PumpAppUntilIdle();
    // Fatal, since the picture below is taken from the list's own window, not from the combo.
    ASSERT_TRUE(combo->GetDroppedState());
    const char* name = "font_combo_dropped";
    auto list = controls_test::ScreenOf(combo->GetDropDownList());
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(*list, controls_test::Golden(name), kFontComboTolerance, name));
    combo->ShowDropDown(FALSE);
    combo->DestroyWindow();
}

namespace {

// Every font-type icon of the combo, side by side on white, enlarged four
// times so that each pixel can be told apart.
TEST(KTFontComboBoxTest, GoldenEveryFontTypeIcon)
{
    // Draws the icons into 20-pixel cells, enlarges the strip without smoothing and compares it
    // exactly.
    Stage stage(96, 240, 260);
    auto combo = MakeFontCombo(stage.Parent(), CRect(10, 10, 210, 250));
    DrawnItem(*combo, 0, CSize(160, 20));  // loads the icons
    CKTToolBarImages& images = combo->GetFontTypeImages();
    const int count = images.GetCount();
    // Also guards the canvases below, whose width is a multiple of the count.
    ASSERT_GT(count, 0);
    constexpr int kCell = 20, kScale = 4;
    marlevo::testkit::PixelCanvas icons(count * kCell, -kCell, 0xFFFFFFFFu);
    for (int index = 0; index < count; ++index) {
        // Each icon sits 2 pixels inside its cell: icon 0 starts at x = 2, icon 1 at x = 22.
        const CRect cell(index * kCell + 2, 2, index * kCell + 2 + CKTFontComboBox::kIconWidth,
                         2 + CKTFontComboBox::kIconHeight);
        EXPECT_TRUE(images.DrawInRect(icons.dc(), cell, index, CKTToolBarImages::kNear, CKTToolBarImages::kCentre,
                                      CRect(), 255));
    }
    marlevo::testkit::PixelCanvas enlarged(count * kCell * kScale, -kCell * kScale, 0xFFFFFFFFu);
    // Integer division maps each 4 by 4 block to one source pixel: x = 88 to 91 and y = 8 to 11
    // all read (22, 2), the top left corner of icon 1. y / kScale must be divided before it is
    // multiplied by the row width, or the index would land inside a row.
    for (int y = 0; y < kCell * kScale; ++y)
        for (int x = 0; x < count * kCell * kScale; ++x) enlarged.bits()[y * count * kCell * kScale + x] =
            icons.bits()[(y / kScale) * count * kCell + x / kScale];
    const char* name = "font_type_icons";
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(enlarged, controls_test::Golden(name), 0, name));
    combo->DestroyWindow();
}

}  // namespace
