// The rich description (every kind of record, contexts, a backstage and a
// status bar) built from the test module into a bar and a status bar on a
// frame: the live tree written as text and compared with the text kept
// beside the fixture; built at 96 and at 144 DPI. And the application
// button's image given as a bitmap or as an SVG list of one image.
#include <gtest/gtest.h>

#include <afx.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "tests/toolkit/ribbon/RibbonFrameHost.h"
#include "toolkit/ribbon/KTRibbonButtonsGroup.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonMainButton.h"
#include "toolkit/ribbon/KTRibbonPaletteButton.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonQuickAccessToolbar.h"
#include "toolkit/ribbon/KTRibbonStatusBar.h"
#include "toolkit/ribbon/description/KTRibbonInfoLoader.h"

namespace ribbon_constructor_rich_test {
namespace {

namespace fs = std::filesystem;
namespace rf = ribbon_fixture;
using rf::RibbonFrameHost;

// Writes a live ribbon and status bar as indented text and compares that with a kept file; a
// second test follows the application button's image from the loader's records into a bar. DumpBar
// and DumpStatusBar walk the containers and pass what they find to DumpElement, which calls itself
// for children. Escaped turns line breaks and tabs into visible codes, so a caption with two lines
// cannot split a dump line. The same kept file serves both DPIs, so no value that changes with DPI
// may be written. A change to the dump's format also changes what the kept file has to hold.
std::string Escaped(const CString& text)
{
    std::string out;
    for (const char ch : std::string(text.GetString())) {
        if (ch == '\n') out += "\\n";
        else if (ch == '\r') out += "\\r";
        else if (ch == '\t') out += "\\t";
        else out += ch;
    }
    return out;
}

// Writes one line for the element, then its children one level deeper at two spaces per level, so
// depth 2 starts after four spaces. A null element writes nothing.
void DumpElement(std::ostringstream& out, CKTBaseRibbonElement* element, int depth)
{
    if (element == nullptr) return;
    out << std::string(size_t(depth) * 2, ' ') << element->GetRuntimeClass()->m_lpszClassName << " id=" << int(element->GetID())
        << " text=\"" << Escaped(element->GetText()) << "\" keys=\"" << Escaped(element->GetKeys()) << "/"
        << Escaped(element->GetMenuKeys()) << "\"";
    if (element->IsAlwaysLarge()) out << " large";
    if (element->m_bHiddenInNormalMode) out << " hidden-in-full";
    out << " simplified=" << element->m_nSimplifiedStyle;
    // The casts are separate tests and not a chain: an element that is of several of these types
    // gets the fields of each, in this order.
    if (auto* button = dynamic_cast<CKTRibbonButton*>(element)) {
        out << " images=" << button->m_nSmallImageIndex << "/" << button->m_nLargeImageIndex;
        if (!button->m_bDefaultCommand) out << " no-default";
    }
    if (auto* gallery = dynamic_cast<CKTRibbonPaletteButton*>(element))
        out << " items=" << gallery->GetItemCount() << " item-images=" << gallery->GetImages()->GetCount();
    if (auto* main = dynamic_cast<CKTRibbonMainButton*>(element))
        out << " image-count=" << main->GetImages().GetCount();
    out << "\n";
    // A group's buttons come first and a button's sub-items after them, both in their live order,
    // so a changed order shows up as a difference too.
    if (auto* group = dynamic_cast<CKTRibbonButtonsGroup*>(element))
        for (int i = 0; i < group->GetCount(); ++i) DumpElement(out, group->GetButton(i), depth + 1);
    if (auto* button = dynamic_cast<CKTRibbonButton*>(element))
        for (CKTBaseRibbonElement* item : button->GetSubItems()) DumpElement(out, item, depth + 1);
}

// Writes a heading with the given kind, then each panel with its elements. A null category writes
// not even the heading, so a bar without a backstage simply has no such section.
void DumpCategory(std::ostringstream& out, CKTRibbonCategory* category, const char* kind)
{
    if (category == nullptr) return;
    out << kind << " \"" << Escaped(category->GetName()) << "\" keys=\"" << Escaped(category->GetKeys())
        << "\" context-colour=" << category->GetContextColor()
        << " small-images=" << category->GetImages(CKTRibbonCategory::kSmallImages).GetCount() << "\n";
    for (int p = 0; p < category->GetPanelCount(); ++p) {
        CKTRibbonPanel* panel = category->GetPanel(p);
        // The panel's keys and id are read from its default button.
        out << "  panel \"" << Escaped(panel->GetName()) << "\" keys=\""
            << Escaped(panel->GetDefaultButton()->GetKeys()) << "\" default-id=" << int(panel->GetDefaultButton()->GetID())
            << "\n";
        // An id of 0 is taken to mean that the panel has no launch button; otherwise it is written
        // before the panel's elements, at the same depth.
        if (panel->GetLaunchButton()->GetID() != 0) DumpElement(out, panel->GetLaunchButton(), 2);
        for (int e = 0; e < panel->GetElementCount(); ++e) DumpElement(out, panel->GetElement(e), 2);
    }
}

std::string DumpBar(CKTRibbonBar& bar)
{
    std::ostringstream out;
    out << "application button\n";
    DumpElement(out, bar.GetApplicationButton(), 1);
    DumpCategory(out, bar.GetMainCategory(), "main");
    DumpCategory(out, bar.GetBackstageCategory(), "backstage");
    out << "tab row\n";
    for (int i = 0; i < bar.GetTabRowGroup().GetCount(); ++i) DumpElement(out, bar.GetTabRowGroup().GetButton(i), 1);
    for (int i = 0; i < bar.GetCategoryCount(); ++i) DumpCategory(out, bar.GetCategory(i), "category");
    out << "quick access default:";
    for (UINT id : bar.GetQuickAccessToolbar()->GetDefaultState().m_ids) out << " " << id;
    out << "\n";
    return out.str();
}

// The label and the visible flag stand on a line of their own above each main element. Extended
// elements are written without either, so a change to those two values there would go unnoticed.
std::string DumpStatusBar(CKTRibbonStatusBar& bar)
{
    std::ostringstream out;
    out << "status bar\n";
    for (int i = 0; i < bar.GetCount(); ++i) {
        out << "  label=\"" << Escaped(bar.GetLabel(i)) << "\" visible=" << bar.GetElement(i)->m_bVisible << "\n";
        DumpElement(out, bar.GetElement(i), 2);
    }
    out << "extended\n";
    for (int i = 0; i < bar.GetExtendedCount(); ++i) DumpElement(out, bar.GetExtendedElement(i), 2);
    return out.str();
}

// Binary mode keeps the bytes as they are: the dump ends its lines with a bare newline, so a kept
// file with carriage returns would differ. A file that cannot be opened gives an empty string,
// which fails the comparison instead of skipping it.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The live tree of the rich description matches the kept text at both DPIs
// (layout is left out: only what the description decides is written).
TEST(KTRibbonConstructorRich, TheRichDescriptionBuildsTheTreeTheKeptTextShows)
{
    const fs::path kept = fs::path(MARLEVO_SOURCE_DIR) / "tests/toolkit/ribbon/fixtures/rich.tree.txt";
    // Each pass builds a new frame, bar and status bar, so nothing carries over from 96 to 144
    // DPI.
    for (const int dpi : {96, 144}) {
        RibbonFrameHost host(dpi, 900, 500, FALSE);
        host.bar = std::make_unique<CKTRibbonBar>(TRUE);
        ASSERT_TRUE(host.bar->LoadFromResource("RICH")) << dpi;
        ASSERT_TRUE(host.bar->CreateBar(host.frame, rf::kMainRibbonStyle, rf::kMainRibbonId)) << dpi;
        auto status = std::make_unique<CKTRibbonStatusBar>();
        ASSERT_TRUE(status->LoadFromResource("RICH")) << dpi;
        ASSERT_TRUE(status->CreateStatusBar(host.frame, 0x50008200, 59393)) << dpi;
        // The tree is read only after the layout and the waiting messages have run.
        host.frame->RecalcLayout();
        RibbonFrameHost::Pump();
        const std::string tree = DumpBar(*host.bar) + DumpStatusBar(*status);
        // The failure is not fatal, so the other DPI is still tried. Both passes write to the same
        // file name: if both differ, the text left on disk is that of 144 DPI.
        if (tree != ReadFile(kept)) {
            const fs::path actual = fs::path(MARLEVO_BINARY_DIR) / "rich.tree.actual.txt";
            // The temporary stream closes at the end of this statement, so the file is complete
            // before the message names it.
            std::ofstream(actual, std::ios::binary) << tree;
            ADD_FAILURE() << "the tree at " << dpi << " DPI differs from " << kept << "; written to " << actual;
        }
        status->DestroyWindow();
    }
}

// A small description whose only content is the main button with its image name. The name is
// pasted in without escaping, so it must hold no markup characters.
std::string WithMainButton(const std::string& image)
{
    return "<DAVI_RIBBON><HEADER><VERSION>1</VERSION></HEADER><RIBBON_BAR><ELEMENT_NAME>RibbonBar</ELEMENT_NAME>"
           "<BUTTON_MAIN><ELEMENT_NAME>Button_Main</ELEMENT_NAME><IMAGE><NAME>" +
           image + "</NAME></IMAGE></BUTTON_MAIN></RIBBON_BAR></DAVI_RIBBON>";
}

TEST(KTRibbonConstructorRich, TheApplicationImageIsTheWholeBitmapOrOneSvgImageAt27)
{
    const struct {
        const char* name;
        std::string image;
        CSize size;
    } cases[] = {{"a bitmap: one image of its size", "MAIN", CSize(24, 24)},
                 {"an SVG list of one image: 27 x 27", "APPSVG", CSize(27, 27)}};
    for (const auto& c : cases) {
        RibbonFrameHost host(96, 900, 500, FALSE);
        CKTRibbonInfo info;
        CKTRibbonInfoLoader loader(info);
        // The records are checked first and the bar afterwards, so a wrong size can be traced
        // either to loading the image or to building the button from it.
        ASSERT_TRUE(loader.LoadFromBuffer(WithMainButton(c.image).c_str())) << c.name;
        const CKTToolBarImages& loaded = info.m_RibbonBar.m_btnMain->m_Image.m_Image;
        EXPECT_EQ(loaded.GetCount(), 1) << c.name;
        EXPECT_EQ(loaded.GetImageSize(), c.size) << c.name;
        // Built into a bar: the button shows that one image.
        host.bar = std::make_unique<CKTRibbonBar>(TRUE);
        ASSERT_TRUE(host.bar->LoadFromBuffer(WithMainButton(c.image).c_str())) << c.name;
        auto* button = dynamic_cast<CKTRibbonMainButton*>(host.bar->GetApplicationButton());
        ASSERT_NE(button, nullptr) << c.name;
        EXPECT_EQ(button->GetImages().GetCount(), 1) << c.name;
        EXPECT_EQ(button->GetImages().GetImageSize(), c.size) << c.name;
    }
}

}  // namespace
}  // namespace ribbon_constructor_rich_test
