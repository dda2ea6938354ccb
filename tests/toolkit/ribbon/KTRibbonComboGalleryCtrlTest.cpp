// The combo gallery control in a frame beside the application's ribbon:
// rows with and without descriptions, the selection kept to itself, the
// drop-down a click opens and closes, the command a chosen row gives the
// parent, and emptying.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <vector>

#include "tests/toolkit/ribbon/RibbonFrameHost.h"
#include "platform/afxgdi/Dc.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPaletteIcon.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonPanelMenu.h"
#include "toolkit/ribbon/elements/KTRibbonComboGalleryCtrl.h"

namespace combo_gallery_test {
namespace {

namespace rf = ribbon_fixture;
using rf::RibbonFrameHost;

// The first is the control's own id, which the frame receives as the command when a row is chosen.
constexpr UINT kPrinterId = 4400, kSubItemId = 4401;

// Null when no menu is active or the active one is of another kind. It is asked afresh each time,
// because a popup that has closed must not be reached through an old pointer.
CKTRibbonPanelMenu* OpenPopup() { return dynamic_cast<CKTRibbonPanelMenu*>(CKTPopupMenu::GetActiveMenu()); }

// Sets up the frame, makes it the main window and creates the control on it. Members are built in
// declaration order and destroyed in reverse, so the control goes first and the frame last.
struct ComboHost {
    ComboHost()
    {
        // EXPECT rather than ASSERT, since the fatal form returns from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(combo.Create("", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(20, 220, 220, 260), host.frame,
                                 kPrinterId));
    }
    ~ComboHost()
    {
        // An open drop-down is closed and its last messages are pumped while the control's window
        // still exists; only then is that window destroyed.
        if (OpenPopup() != nullptr) OpenPopup()->SendMessage(WM_CLOSE);
        RibbonFrameHost::Pump();
        combo.DestroyWindow();
    }
    void Click()
    {
        // The point lies well inside the 200 by 40 control. Pumping afterwards lets the drop-down
        // finish opening or closing before a test looks at it.
        combo.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
        combo.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
        RibbonFrameHost::Pump();
    }
    RibbonFrameHost host;
    // Without a main window the control finds no ribbon bar and opens nothing, so the scope must
    // last as long as the control is used.
    rf::MainWindowScope main{host.frame};
    CKTRibbonComboGalleryCtrl combo;
};

TEST(KTRibbonComboGalleryCtrl, TheFirstDescriptionGivesEveryRowTwoLines)
{
    // Once one row has a description, rows without one hold a single space instead of an empty
    // text, so that all keep two lines. In the second case "Printer A" gets its space afterwards,
    // when B arrives, and "Printer C" gets it on being added.
    const struct {
        const char* name;
        std::vector<const char*> texts;
        std::vector<CString> descriptions;
    } cases[] = {
        {"none", {"Printer A", "Printer B"}, {"", ""}},
        {"the second brings one", {"Printer A", "Printer B\nReady", "Printer C"}, {" ", "Ready", " "}},
        {"the first brings one", {"Printer A\nOffline", "Printer B"}, {"Offline", " "}},
    };
    for (const auto& c : cases) {
        ComboHost h;
        for (size_t i = 0; i < c.texts.size(); ++i) EXPECT_EQ(h.combo.AddItem(c.texts[i], 0), int(i)) << c.name;
        // The last row is enough to tell: if any row has a description, the last holds at least a
        // space, and otherwise it is empty.
        EXPECT_EQ(h.combo.HasDescriptions(), c.descriptions.back() != CString("")) << c.name;
        std::vector<CKTRibbonPaletteIcon*> items = h.combo.GetGallery().GetItemIcons();
        ASSERT_EQ(items.size(), c.texts.size()) << c.name;
        for (size_t i = 0; i < items.size(); ++i) {
            // The part before the first line break is the row's text and the rest its description;
            // without a line break the whole string is the text.
            const CString text = c.texts[i];
            EXPECT_EQ(items[i]->GetText(), text.Left(text.Find('\n') < 0 ? text.GetLength() : text.Find('\n')))
                << c.name;
            EXPECT_EQ(items[i]->GetDescription(), c.descriptions[i]) << c.name << " row " << i;
        }
    }
}

TEST(KTRibbonComboGalleryCtrl, SelectItemAnswersThePreviousAndLeavesOtherGalleriesOfTheIdAlone)
{
    ComboHost h;
    // A ribbon gallery with the control's id.
    CKTRibbonPanel* panel = h.host.bar->GetActiveCategory()->AddPanel("Printers", nullptr);
    // The gallery is handed to the panel and not deleted here. It shares the control's id, so a
    // selection passed on by id would reach it.
    auto* other = new CKTRibbonPaletteButton(kPrinterId, "Printers", -1, -1, CSize(20, 20), 6);
    panel->Add(other);
    h.host.bar->RecalcLayout();
    other->SelectItem(4, FALSE, FALSE);
    for (const char* text : {"A", "B", "C"}) h.combo.AddItem(text);
    EXPECT_EQ(h.combo.GetSelectedItem(), -1);
    // The answer is the earlier selection: -1 as nothing was selected, then 2 from the call
    // before.
    EXPECT_EQ(h.combo.SelectItem(2), -1);
    EXPECT_EQ(h.combo.SelectItem(0), 2);
    EXPECT_EQ(h.combo.GetSelectedItem(), 0);
    // Neither 2 nor 0, so a selection leaking over from the control would show.
    EXPECT_EQ(other->GetSelectedItem(), 4);
    EXPECT_EQ(h.combo.GetGallery().GetID(), kPrinterId) << "the gallery took the control's id";
}

TEST(KTRibbonComboGalleryCtrl, AClickTogglesTheDropDownAndAChosenRowPostsTheControlsId)
{
    ComboHost h;
    // The control is still empty at this point.
    h.Click();
    EXPECT_EQ(OpenPopup(), nullptr) << "no items, no drop-down";
    for (const char* text : {"Letter", "A4\n210 x 297 mm", "A5"}) h.combo.AddItem(text);
    h.Click();
    CKTRibbonPanelMenu* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    CRect window, face;
    popup->GetWindowRect(&window);
    h.combo.GetWindowRect(&face);
    // The drop-down's top left corner meets the bottom left corner of the control, both in screen
    // coordinates.
    EXPECT_EQ(window.TopLeft(), CPoint(face.left, face.bottom)) << "below the control";
    EXPECT_GE(window.Width(), face.Width()) << "at least as wide as the control";
    h.Click();
    EXPECT_EQ(OpenPopup(), nullptr) << "a second click closes it";

    h.Click();
    ASSERT_NE(OpenPopup(), nullptr);
    // Fetched from the new popup; the pointer taken earlier belongs to the one the second click
    // closed.
    CKTRibbonPanel* rows = OpenPopup()->GetPanelMenuBar().GetPanel();
    CKTRibbonPaletteIcon* second = nullptr;
    for (int i = 0; i < rows->GetElementCount(); ++i) {
        auto* icon = dynamic_cast<CKTRibbonPaletteIcon*>(rows->GetElement(i));
        // The row is found by its own index rather than its place in the panel, since the panel
        // may also hold elements that are not icons.
        if (icon != nullptr && icon->GetIndex() == 1) second = icon;
    }
    ASSERT_NE(second, nullptr);
    // Cleared so that only the command of the chosen row is compared.
    h.host.frame->commands.clear();
    OpenPopup()->GetPanelMenuBar().OnClickElement(second);
    // Nothing has arrived yet because the command is posted, not sent; it reaches the frame in the
    // pump below. The frame gets only the control's id, so which row was chosen has to be read
    // from GetSelectedItem.
    EXPECT_TRUE(h.host.frame->commands.empty()) << "posted";
    RibbonFrameHost::Pump();
    EXPECT_EQ(h.host.frame->commands, std::vector<UINT>{kPrinterId});
    EXPECT_EQ(h.combo.GetSelectedItem(), 1);
    EXPECT_EQ(OpenPopup(), nullptr);
}

// Hosted by a control, the gallery opens only with the main window's ribbon
// bar to belong to; its drop-down then answers to that bar.
TEST(KTRibbonComboGalleryCtrl, TheDropDownNeedsTheMainWindowsRibbonBar)
{
    // ComboHost is not used here, as it would make the frame the main window from the start.
    RibbonFrameHost host;
    CKTRibbonComboGalleryCtrl combo;
    ASSERT_TRUE(combo.Create("", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(20, 220, 220, 260), host.frame,
                             kPrinterId));
    // With items present, an empty control cannot be the reason that the first click opens
    // nothing.
    for (const char* text : {"Letter", "A4"}) combo.AddItem(text);
    const auto click = [&] {
        combo.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
        combo.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
        RibbonFrameHost::Pump();
    };
    click();
    EXPECT_EQ(OpenPopup(), nullptr) << "no main window, no ribbon bar: nothing opens";
    {
        // The frame is the main window only within this block, so the drop-down is also closed and
        // pumped before the block ends.
        rf::MainWindowScope main(host.frame);
        click();
        ASSERT_NE(OpenPopup(), nullptr);
        EXPECT_EQ(OpenPopup()->GetPanelMenuBar().GetParentRibbonBar(), host.bar.get());
        OpenPopup()->SendMessage(WM_CLOSE);
        RibbonFrameHost::Pump();
    }
    combo.DestroyWindow();
}

TEST(KTRibbonComboGalleryCtrl, RemoveAllEmptiesItemsAndSubItemsAndTheSelection)
{
    ComboHost h;
    h.combo.AddItem("A\nfirst");
    h.combo.AddItem("B");
    // Sub-items are kept apart from the rows, so emptying has to clear a second list as well.
    h.combo.AddSubItem(kSubItemId, "Add Printer...");
    h.combo.SelectItem(1);
    h.combo.RemoveAll();
    EXPECT_EQ(h.combo.GetCount(), 0);
    EXPECT_TRUE(h.combo.GetGallery().GetElements().empty());
    EXPECT_TRUE(h.combo.GetGallery().GetSubItems().empty());
    EXPECT_EQ(h.combo.GetSelectedItem(), -1);
    EXPECT_FALSE(h.combo.HasDescriptions());
    // A row added after emptying gets an empty description, not the single space: the two-line
    // state was reset along with the items.
    h.combo.AddItem("C");
    EXPECT_EQ(h.combo.GetGallery().GetItemIcons()[0]->GetDescription(), CString()) << "one line again";
}

}  // namespace
}  // namespace combo_gallery_test

namespace combo_gallery_test {
namespace {

// A row with a description measures its first line in the bold font and the
// description in the control's regular font; a row without one in the font given.
TEST(KTRibbonComboGalleryCtrl, AFirstLineOverADescriptionIsBold)
{
    ComboHost h;
    // Only this row brings a description; the next gets a single space on being added and so
    // counts as a row with one.
    h.combo.AddItem("Wide first line of the row\nnote", 0);
    h.combo.AddItem("Plain", 0);
    CClientDC dc(&h.combo);
    // The former font is remembered, because it must be put back before the device context is
    // released.
    CFont* old = dc.SelectObject(&globalUtils.GetRegularFont(h.combo.GetSafeHwnd()));
    std::vector<CKTRibbonPaletteIcon*> items = h.combo.GetGallery().GetItemIcons();
    ASSERT_EQ(items.size(), 2u);
    const CSize regular = dc.GetTextExtent("Wide first line of the row");
    // The width of one space in the regular font, which is the second row's whole description.
    const CSize plain = dc.GetTextExtent(" ");
    dc.SelectObject(&globalUtils.GetBoldFont(h.combo.GetSafeHwnd()));
    const CSize bold = dc.GetTextExtent("Wide first line of the row");
    // The regular font is selected again before the gallery measures, so a bold width can only
    // come from the gallery switching fonts itself.
    dc.SelectObject(&globalUtils.GetRegularFont(h.combo.GetSafeHwnd()));
    // If both fonts were equally wide, the next check would pass for either and prove nothing.
    ASSERT_GT(bold.cx, regular.cx) << "the bold font is wider";
    // The row is as wide as its wider line; "note" is far shorter, so the bold first line decides.
    EXPECT_EQ(h.combo.GetGallery().GetItemTextSize(&dc, items[0]).cx, bold.cx);
    // The second row got a one-space description: its first line is bold too.
    dc.SelectObject(&globalUtils.GetBoldFont(h.combo.GetSafeHwnd()));
    const CSize boldPlain = dc.GetTextExtent("Plain");
    dc.SelectObject(&globalUtils.GetRegularFont(h.combo.GetSafeHwnd()));
    // The wider of the two lines again: "Plain" in bold against one space in the regular font.
    EXPECT_EQ(h.combo.GetGallery().GetItemTextSize(&dc, items[1]).cx, std::max(boldPlain.cx, plain.cx));
    dc.SelectObject(old);
}

}  // namespace
}  // namespace combo_gallery_test
