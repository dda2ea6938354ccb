// What the ribbon's text-entry elements show in the base look, against
// golden pictures at 96 and 144 DPI: a size box with its label and spin
// buttons, an empty search box with its prompt, a combo box closed, then
// the search box holding text with its clear button and the combo box,
// emptied, with its list dropped down; a font name box's list on the
// bundled fonts, each name in its own typeface with its type image. The bar
// is printed with its child windows.
// Tolerance 2 levels per channel (the text's edges); the fills match
// exactly within it.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>

#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/ribbon/EditRibbonHost.h"
#include "toolkit/controls/KTDropDownList.h"
#include "toolkit/ribbon/KTRibbonPanelMenuBar.h"
#include "toolkit/ribbon/elements/KTRibbonFontComboBox.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"

namespace edit_golden_test {
namespace {

namespace rf = ribbon_fixture;
using rf::EditRibbonHost;

constexpr int kTolerance = 2;

::testing::AssertionResult MatchesGolden(marlevo::testkit::PixelCanvas& canvas, const std::string& name)
{
    return marlevo::testkit::CanvasMatchesGolden(
        canvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/ribbon/golden/" + name + ".png", kTolerance, name);
}

// The panel's part of the bar, its child windows included.
::testing::AssertionResult PanelPrintsAsGolden(EditRibbonHost& h, const std::string& name)
{
    h.Relayout();
    CRect client;
    h.bar().GetClientRect(client);
    marlevo::testkit::PixelCanvas whole(client.Width(), -client.Height());
    if (!::PrintWindow(h.bar().GetSafeHwnd(), whole.dc(), PW_RENDERFULLCONTENT))
        return ::testing::AssertionFailure() << "the bar did not print";
    const CRect panel = h.panel->GetRect();
    marlevo::testkit::PixelCanvas canvas(panel.Width(), -panel.Height());
    ::BitBlt(canvas.dc(), 0, 0, panel.Width(), panel.Height(), whole.dc(), panel.left, panel.top, SRCCOPY);
    return MatchesGolden(canvas, name);
}

::testing::AssertionResult ListPaintsAsGolden(CKTPopupMenu* popup, const std::string& name)
{
    if (popup == nullptr || popup->GetSafeHwnd() == nullptr) return ::testing::AssertionFailure() << "no list for " << name;
    CKTPopupMenuBar* bar = popup->GetMenuBar();
    CRect client;
    bar->GetClientRect(client);
    marlevo::testkit::PixelCanvas canvas(client.Width(), -client.Height());
    CDC dc;
    dc.Attach(canvas.dc());
    bar->DoPaint(&dc);
    dc.Detach();
    return MatchesGolden(canvas, name);
}

TEST(KTRibbonEditGolden, TextEntryElementsInTheBaseLook)
{
    for (const int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        const std::string suffix = "_" + std::to_string(dpi);
        EditRibbonHost h(dpi);
        h.size->SetEditText("12");
        for (const char* face : {"Arial", "Courier", "Times"}) h.font->AddItem(face);
        h.font->SelectItem(0);
        h.list->SelectItem(2);
        EXPECT_TRUE(PanelPrintsAsGolden(h, "ribbon_edits" + suffix));

        h.search->SetEditText("abc");
        h.font->SelectItem(-1);
        h.font->DropDownList();
        EXPECT_TRUE(PanelPrintsAsGolden(h, "ribbon_edits_search_dropped" + suffix));
        EXPECT_TRUE(ListPaintsAsGolden(h.font->GetPopupMenu(), "ribbon_combo_list" + suffix));
    }
}

TEST(KTRibbonEditGolden, AFontListShowsEachNameInItsTypeface)
{
    const BOOL saved = CKTRibbonFontComboBox::s_bDrawUsingFont;
    CKTRibbonFontComboBox::s_bDrawUsingFont = TRUE;
    for (const int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        EditRibbonHost h(dpi);
        auto* font = new CKTRibbonFontComboBox(33105);
        h.panel->Add(font);
        h.Relayout();
        font->DropDownList();
        EXPECT_TRUE(ListPaintsAsGolden(font->GetPopupMenu(), "ribbon_font_list_" + std::to_string(dpi)));
        font->ClosePopupMenu();
        rf::RibbonFrameHost::Pump();
    }
    CKTRibbonFontComboBox::s_bDrawUsingFont = saved;
}

}  // namespace
}  // namespace edit_golden_test
