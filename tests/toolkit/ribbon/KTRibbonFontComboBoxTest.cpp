// The ribbon's font boxes on the platform's bundled fonts: the names
// listed (a face given twice with its script), the type filter, every
// description kept or deleted (LeakSanitizer sees a refused duplicate),
// copies that share the original's descriptions, the entries' drawing and
// size, and the size box's numeric order.
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/ribbon/EditRibbonHost.h"
#include "toolkit/controls/KTFontDesc.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/elements/KTRibbonFontComboBox.h"
#include "toolkit/ribbon/elements/KTRibbonFontSizeComboBox.h"
#include "toolkit/toolbars/KTToolbarFontCombo.h"

namespace font_combo_test {
namespace {

namespace rf = ribbon_fixture;
using rf::EditRibbonHost;

// Reads the entries back through the combo's own index access, so comparing two of these vectors
// checks the texts, their order and the count at once.
std::vector<std::string> Items(const CKTRibbonComboBox& combo)
{
    std::vector<std::string> items;
    for (int i = 0; i < combo.GetCount(); ++i) items.emplace_back(combo.GetItem(i).GetString());
    return items;
}

// The faces the platform enumerates for a type filter, as its toolbar combo lists them.
std::vector<std::string> EnumeratedFaces(int fontTypes)
{
    // The combo's constructor fills the list, and the inner block destroys the combo before the
    // list is emptied. The descriptions outlive it and belong to this function, so each one is
    // deleted, including those whose type the filter passes over.
    CObList list;
    { const CKTToolbarFontCombo enumerate(&list, CKTToolbarFontCombo::kAllFontTypes, DEFAULT_CHARSET, 0); }
    std::vector<std::string> faces;
    while (!list.IsEmpty()) {
        auto* desc = static_cast<CKTFontDesc*>(list.RemoveHead());
        // The type is a set of bits: one bit shared with the filter is enough to list the face.
        if ((desc->m_nType & fontTypes) != 0) faces.emplace_back(desc->m_strName.GetString());
        delete desc;
    }
    return faces;
}

// Makes a description on the heap. Whoever takes the list it is put in has to keep or delete it;
// here that is AddFontDescriptions.
CKTFontDesc* Desc(const char* face, const char* script, int type = CKTFontDesc::kTrueType, DWORD flags = 0)
{
    return new CKTFontDesc(face, script, ANSI_CHARSET, 0, type, flags);
}

TEST(KTRibbonFontComboBox, ListsTheEnumeratedFacesOfItsTypes)
{
    EditRibbonHost h;
    const auto all = EnumeratedFaces(CKTRibbonFontComboBox::kDefaultFontTypes);
    ASSERT_GE(all.size(), 3u) << "the bundled test fonts";
    CKTRibbonFontComboBox font(1);
    EXPECT_EQ(Items(font), all);
    EXPECT_TRUE(font.CompletesFromItems());
    EXPECT_EQ(font.GetDropDownHeight(), 400);
    for (int i = 0; i < font.GetCount(); ++i) ASSERT_NE(font.GetFontDesc(i), nullptr);
    EXPECT_EQ(font.GetFontDesc(0)->m_strName, CString(all.front().c_str()));

    // Building the list again must replace the entries, not add to them. The comparison with a
    // fresh enumeration would show leftovers or doubled faces.
    font.RebuildFontList(CKTFontDesc::kTrueType, DEFAULT_CHARSET, 0);
    EXPECT_EQ(Items(font), EnumeratedFaces(CKTFontDesc::kTrueType));
    for (int i = 0; i < font.GetCount(); ++i)
        EXPECT_NE(font.GetFontDesc(i)->m_nType & CKTFontDesc::kTrueType, 0) << font.GetItem(i).GetString();
}

TEST(KTRibbonFontComboBox, EveryDescriptionIsKeptOrDeleted)
{
    CKTRibbonFontComboBox font;
    font.RebuildFontList(CKTFontDesc::kTrueType, DEFAULT_CHARSET, 0);
    // Drops the enumerated fonts so that only the five below can appear. The TrueType filter of
    // the rebuild stays in force, which is why the raster description is turned away.
    font.RemoveAllItems();
    CObList fonts;
    fonts.AddTail(Desc("Arial", "Western"));
    fonts.AddTail(Desc("Arial", "Greek"));
    fonts.AddTail(Desc("Courier", ""));
    fonts.AddTail(Desc("COURIER", ""));                    // the same text: refused, deleted
    fonts.AddTail(Desc("Fixedsys", "", CKTFontDesc::kRaster));  // outside the filter: deleted
    font.AddFontDescriptions(fonts);
    EXPECT_TRUE(fonts.IsEmpty());
    // The script is added to the text only where two descriptions share a face: both Arial entries
    // carry it, and Courier stays plain. "COURIER" differs only in case and makes no fourth entry.
    EXPECT_EQ(Items(font), (std::vector<std::string>{"Arial (Western)", "Arial (Greek)", "Courier"}));
    EXPECT_EQ(font.GetFontDesc(2)->m_strName, CString("Courier")) << "the first description keeps the item";
}

TEST(KTRibbonFontComboBox, ACopySharesTheDescriptionsAndDeletesNone)
{
    EditRibbonHost h;
    auto* font = new CKTRibbonFontComboBox(rf::kFontBox + 10);
    h.panel->Add(font);
    h.Relayout();
    std::unique_ptr<CKTBaseRibbonElement> copied(font->CreateCopy());
    auto* copy = dynamic_cast<CKTRibbonFontComboBox*>(copied.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Items(*copy), Items(*font));
    // The same pointer is expected, not an equal description, so destroying the copy must leave
    // the descriptions to the original.
    EXPECT_EQ(copy->GetFontDesc(1), font->GetFontDesc(1)) << "shared";
    copied.reset();
    // The original's descriptions are still alive (AddressSanitizer would see a freed one).
    EXPECT_FALSE(font->GetFontDesc(1)->m_strName.IsEmpty());

    // An entry: the type image after a gap, the name after another.
    CClientDC dc(&h.bar());
    // The text has to be measured in the font the entries use, so it is selected first; the old
    // font goes back before the context is released.
    CFont* old = dc.SelectObject(&globalUtils.GetRegularFont(h.bar().GetSafeHwnd()));
    const CSize text = dc.GetTextExtent(font->GetItem(0));
    // a ribbon description loaded before may have turned the previews on
    const BOOL previews = CKTRibbonFontComboBox::s_bDrawUsingFont;
    // The switch is static and holds for every font box in the process, so both settings are tried
    // here and the value found is put back afterwards.
    CKTRibbonFontComboBox::s_bDrawUsingFont = FALSE;
    EXPECT_EQ(font->GetListItemSize(text), CSize(text.cx + 2 * 6 + 16, text.cy)) << "previews off";
    CKTRibbonFontComboBox::s_bDrawUsingFont = TRUE;
    // With previews the width gets half as much again before the gaps and the image are added: a
    // text 40 wide needs 40 + 12 + 16 = 68 without previews and 60 + 12 + 16 = 88 with them.
    EXPECT_EQ(font->GetListItemSize(text), CSize(text.cx * 3 / 2 + 2 * 6 + 16, text.cy)) << "previews on";
    CKTRibbonFontComboBox::s_bDrawUsingFont = previews;
    dc.SelectObject(old);
    marlevo::testkit::PixelCanvas canvas(200, -20);
    CDC paint;
    paint.Attach(canvas.dc());
    EXPECT_TRUE(font->DrawListItem(&paint, 0, CRect(0, 0, 200, 20)));
    EXPECT_FALSE(font->DrawListItem(&paint, font->GetCount(), CRect(0, 0, 200, 20))) << "no such entry";
    // The context belongs to the canvas. A CDC still attached would delete it in its destructor,
    // before the pixels are read below.
    paint.Detach();
    const RECT drawn = canvas.boundsExcept(0xFFFFFFu);
    EXPECT_GE(drawn.left, 6) << "the first gap stays empty";
    // Counts the pixels that are not white in columns 6 to 21, between the two gaps. Of those 320,
    // more than 20 must be drawn, which tells an image from a stray dot without fixing its exact
    // shape.
    int imagePixels = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 6; x < 6 + 16; ++x) imagePixels += canvas.rgb(x, y) != 0xFFFFFFu ? 1 : 0;
    EXPECT_GT(imagePixels, 20) << "the TrueType image in its column";
}

TEST(KTRibbonFontSizeComboBox, SizesStayInNumericOrder)
{
    CKTRibbonFontSizeComboBox size(1);
    EXPECT_EQ(Items(size), (std::vector<std::string>{"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24",
                                                      "26", "28", "36", "48", "72"}));
    const struct {
        const char* text;
        int index;
        const char* why;
    } rows[] = {
        {"13", 5, "between 12 and 14"},
        {"12", 4, "already there: nothing added, its index answered"},
        {"10.5", 3, "between 10 and 11"},
        {"abc", 18, "no number: at the end"},
        {"100", 19, "the text that is no number equals every size: 100 goes after it"},
    };
    // The rows run on one combo, so every index depends on the rows before. The sixteen sizes
    // become 17 with "13", stay 17 with "12" and become 18 with "10.5", which puts "abc" at index
    // 18 and "100" at 19.
    for (const auto& row : rows) EXPECT_EQ(size.AddItem(row.text), row.index) << row.why;
    EXPECT_EQ(Items(size), (std::vector<std::string>{"8", "9", "10", "10.5", "11", "12", "13", "14", "16", "18", "20",
                                                      "22", "24", "26", "28", "36", "48", "72", "abc", "100"}));
}

}  // namespace
}  // namespace font_combo_test
