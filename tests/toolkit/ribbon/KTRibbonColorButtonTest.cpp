// The colour gallery on the application's ribbon in a frame: two galleries
// with one command on a panel of "Home". The drop-down's items and groups,
// the colour a choice gives every gallery of the id, the document colours
// asked at each opening, the image's colour bar, and the themed colour
// button made in ribbon-style mode opening the gallery it embeds.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "platform/afxgdi/Dc.h"
#include "tests/toolkit/ribbon/RibbonFrameHost.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/dialogs/KTColorButton.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonMessages.h"
#include "toolkit/ribbon/KTRibbonPaletteIcon.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonPanelMenu.h"
#include "toolkit/ribbon/elements/KTRibbonColorButton.h"
#include "toolkit/ribbon/elements/KTRibbonColorMenuButton.h"
#include "toolkit/ribbon/elements/KTRibbonFloaty.h"
#include "toolkit/toolbars/KTColorMenuButton.h"

namespace color_button_test {
namespace {

namespace rf = ribbon_fixture;
using rf::RibbonFrameHost;

// Both galleries carry kFontColorId, and that shared id is what makes a colour set on one reach
// the other.
constexpr UINT kFontColorId = 4350, kColorButtonCtrlId = 4351;
// Both galleries start out red, so setting kRed on a fresh one changes nothing, while kTeal is a
// real change.
constexpr COLORREF kRed = RGB(255, 0, 0), kTeal = RGB(0, 128, 128);

// Gives null both when no menu is open and when the active one is of another class, so a non-null
// result also proves which kind of popup was opened.
CKTRibbonPanelMenu* OpenPopup() { return dynamic_cast<CKTRibbonPanelMenu*>(CKTPopupMenu::GetActiveMenu()); }

// The elements the open drop-down shows, in order.
std::vector<CKTBaseRibbonElement*> PopupElements()
{
    // Call this only while a drop-down is open, because OpenPopup() is used unchecked; the tests
    // assert that ShowPopupMenu succeeded first. The elements still belong to the panel, so the
    // pointers are of use only as long as the popup lives.
    std::vector<CKTBaseRibbonElement*> out;
    CKTRibbonPanel* panel = OpenPopup()->GetPanelMenuBar().GetPanel();
    for (int i = 0; i < panel->GetElementCount(); ++i) out.push_back(panel->GetElement(i));
    return out;
}

CKTRibbonPaletteIcon* PopupItem(int index)
{
    // Searches by the icon's own index, not by its position in the panel, since the special items
    // stand among the elements too. Null means that no such box is shown, which the document
    // colour test uses to find the end of the list.
    for (CKTBaseRibbonElement* element : PopupElements()) {
        auto* icon = dynamic_cast<CKTRibbonPaletteIcon*>(element);
        if (icon != nullptr && icon->GetIndex() == index) return icon;
    }
    return nullptr;
}

void ClosePopup()
{
    // Does nothing when no drop-down is open. Pumping afterwards lets the queued messages run, so
    // that the next opening starts from a settled state.
    if (CKTRibbonPanelMenu* popup = OpenPopup()) popup->SendMessage(WM_CLOSE);
    RibbonFrameHost::Pump();
}

UINT DocumentColorsMessage() { return CKTColorMenuButton::DocumentColorsMessage(); }

// Counts its redraws.
class CountingColorButton : public CKTRibbonColorButton {
public:
    CountingColorButton() : CKTRibbonColorButton(kFontColorId, "Font Color", FALSE, -1, -1, kRed) {}
    void Redraw() override
    {
        // Counts first and then redraws as usual, so the gallery behaves just as an uncounted one
        // would.
        ++redraws;
        CKTRibbonColorButton::Redraw();
    }
    int redraws = 0;
};

// A ribbon with the two galleries laid out and ready to open. The galleries are handed to the
// panel, and first and second are plain pointers that this struct never deletes.
struct ColorRibbon {
    ColorRibbon()
    {
        panel = host.bar->GetActiveCategory()->AddPanel("Font", nullptr);
        first = new CountingColorButton;
        second = new CountingColorButton;
        panel->Add(first);
        panel->Add(second);
        // The redraw counts are not reset after the layout; the colour test expects them still to
        // be zero at its start.
        host.bar->RecalcLayout();
        // Cleared last, so that a test sees only the commands it causes itself.
        host.frame->commands.clear();
    }
    RibbonFrameHost host;
    CKTRibbonPanel* panel = nullptr;
    CountingColorButton* first = nullptr;
    CountingColorButton* second = nullptr;
};

TEST(KTRibbonColorButton, TheDropDownHasTheMainColoursAndTheSpecialItemsInTheirPlaces)
{
    // The rows cover both special items, either one alone and neither, with the automatic item on
    // each side of the grid. Where kAutomatic is the colour, the automatic item must show as
    // checked.
    const struct {
        const char* name;
        BOOL automatic, above, more;
        COLORREF color;
    } cases[] = {{"both, automatic above, automatic chosen", TRUE, TRUE, TRUE, CKTRibbonColorButton::kAutomatic},
                 {"both, automatic below, red chosen", TRUE, FALSE, TRUE, kRed},
                 {"automatic only", TRUE, TRUE, FALSE, CKTRibbonColorButton::kAutomatic},
                 {"other colours only", FALSE, TRUE, TRUE, kRed},
                 {"neither", FALSE, TRUE, FALSE, kRed}};
    for (const auto& c : cases) {
        ColorRibbon ribbon;
        CKTRibbonColorButton& gallery = *ribbon.first;
        // The third argument decides whether the item exists at all and the fifth whether it
        // stands above the grid. In the rows without the item, the value of above has no effect.
        gallery.SetAutomaticColorItem("&Automatic", RGB(0, 0, 0), c.automatic, nullptr, c.above);
        // A null label leaves the other-colours item out.
        gallery.SetMoreColorsItem(c.more ? "&More Colors..." : nullptr);
        gallery.SetColor(c.color);
        ASSERT_EQ(gallery.ShowPopupMenu(), 1) << c.name;
        // The special items are not part of this count: it stays 20 in every row, with or without
        // them.
        EXPECT_EQ(gallery.GetItemCount(), 20) << c.name << ": the default palette";
        // Where each shows: above or below the grid of boxes.
        const std::vector<CKTBaseRibbonElement*> shown = PopupElements();
        CKTBaseRibbonElement* automatic = nullptr;
        CKTBaseRibbonElement* more = nullptr;
        // Start values at the far ends, so that the first box measured replaces both.
        int gridTop = INT_MAX, gridBottom = INT_MIN;
        for (CKTBaseRibbonElement* element : shown) {
            // Both special items share one class and only their kind tells them apart, so the
            // conditional picks which of the two pointers to set.
            if (auto* item = dynamic_cast<CKTRibbonColorMenuButton*>(element))
                (item->GetKind() == CKTRibbonColorMenuButton::kAutomaticItem ? automatic : more) = item;
            // Boxes with an empty rectangle are left out. One at 0, 0 would pull gridTop down to 0
            // and make an automatic item correctly placed above the grid fail.
            if (dynamic_cast<CKTRibbonPaletteIcon*>(element) != nullptr && !element->GetRect().IsRectEmpty()) {
                // The cast is needed because RECT members are LONG, and std::min takes two
                // arguments of one type.
                gridTop = std::min(gridTop, int(element->GetRect().top));
                gridBottom = std::max(gridBottom, int(element->GetRect().bottom));
            }
        }
        EXPECT_EQ(automatic != nullptr, bool(c.automatic)) << c.name;
        EXPECT_EQ(more != nullptr, bool(c.more)) << c.name;
        if (automatic != nullptr) {
            EXPECT_EQ(automatic->IsChecked(), c.color == CKTRibbonColorButton::kAutomatic) << c.name;
            if (c.above)
                EXPECT_LE(automatic->GetRect().bottom, gridTop) << c.name;
            else
                EXPECT_GE(automatic->GetRect().top, gridBottom) << c.name;
        }
        if (more != nullptr) {
            EXPECT_FALSE(more->IsChecked()) << c.name;
            EXPECT_GE(more->GetRect().top, gridBottom) << c.name << ": the other-colours item is always below";
        }
        if (automatic != nullptr && more != nullptr) {
            // The automatic item comes first in the sub-items, and first below the grid too.
            const auto& items = gallery.GetSubItems();
            // The size is asserted before the two entries are indexed.
            ASSERT_EQ(items.size(), 2u) << c.name;
            EXPECT_EQ(items[0], gallery.GetAutomaticElement()) << c.name;
            EXPECT_EQ(items[1], gallery.GetMoreColorsElement()) << c.name;
            if (!c.above) EXPECT_LT(automatic->GetRect().top, more->GetRect().top) << c.name;
        }
        // The tooltips lose the mnemonic.
        if (c.automatic) EXPECT_EQ(gallery.GetAutomaticElement()->GetToolTipText(), CString("Automatic")) << c.name;
        ClosePopup();
    }
}

TEST(KTRibbonColorButton, SetColorGivesEveryGalleryOfTheIdTheColourOnce)
{
    ColorRibbon ribbon;
    CountingColorButton& first = *ribbon.first;
    CountingColorButton& second = *ribbon.second;
    // The same colour again: no redraw, nothing passed on.
    first.SetColor(kRed);
    // These zeros also show that building and laying out the ribbon did not redraw either gallery
    // through Redraw.
    EXPECT_EQ(first.redraws, 0);
    EXPECT_EQ(second.redraws, 0);
    // A new one: stored, given to the other gallery of the id, both redrawn once.
    first.SetColor(kTeal);
    EXPECT_EQ(first.GetColor(), kTeal);
    EXPECT_EQ(second.GetColor(), kTeal);
    EXPECT_EQ(first.redraws, 1);
    EXPECT_EQ(second.redraws, 1);
    // Now from the other side: the colour passes in both directions, and the first gallery's count
    // goes from 1 to 2.
    second.SetColor(RGB(1, 2, 3));
    EXPECT_EQ(first.GetColor(), RGB(1, 2, 3));
    EXPECT_EQ(first.redraws, 2);
    // What the SetColor calls may have left behind is dropped, so the list checked below comes
    // from the click alone.
    ribbon.host.frame->commands.clear();

    // Chosen in the drop-down: the colour, the command, the drop-down closed.
    ASSERT_EQ(first.ShowPopupMenu(), 1);
    CKTRibbonPaletteIcon* box = PopupItem(5);
    ASSERT_NE(box, nullptr);
    // The click goes straight to the menu bar, without mouse messages. The pump after it lets the
    // command arrive and the drop-down close before anything is checked.
    OpenPopup()->GetPanelMenuBar().OnClickElement(box);
    RibbonFrameHost::Pump();
    EXPECT_EQ(first.GetColor(), first.GetColorByIndex(5));
    EXPECT_EQ(second.GetColor(), first.GetColorByIndex(5));
    // A single command is expected, although two galleries took the colour.
    EXPECT_EQ(ribbon.host.frame->commands, std::vector<UINT>{kFontColorId});
    EXPECT_EQ(OpenPopup(), nullptr);
}

// A colour set on a gallery that stands on a popup closes that popup; on the
// floating mini toolbar the toolbar stays, so that more can be done from it.
TEST(KTRibbonColorButton, SettingTheColourClosesItsPopupExceptTheMiniToolbar)
{
    // The animation type is shared by all popup menus, so the old value is kept and put back at
    // the end of the test.
    const int saved = CKTPopupMenu::GetAnimationType();
    CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
    const struct {
        const char* name;
        bool floaty;
        bool staysOpen;
    } cases[] = {{"a popup menu", false, false}, {"the mini toolbar", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ColorRibbon ribbon;
        // The popup does not show this gallery itself but a copy made from it, which is why the
        // loop below searches the popup's panel for a colour button.
        CKTRibbonElementArray elements{ribbon.first};
        CKTRibbonPanelMenu* popup = c.floaty ? new CKTRibbonFloaty(ribbon.host.bar.get(), elements)
                                             : new CKTRibbonPanelMenu(ribbon.host.bar.get(), elements);
        ASSERT_TRUE(popup->CreatePopup(ribbon.host.frame, 300, 300, nullptr));
        RibbonFrameHost::Pump();
        // The handle is kept because the popup object may no longer exist once its window has
        // closed; IsWindow needs only the handle.
        const HWND window = popup->GetSafeHwnd();
        CKTRibbonPanel* panel = popup->GetPanelMenuBar().GetPanel();
        ASSERT_NE(panel, nullptr);
        CKTRibbonColorButton* copy = nullptr;
        for (int i = 0; i < panel->GetElementCount() && copy == nullptr; ++i)
            copy = dynamic_cast<CKTRibbonColorButton*>(panel->GetElement(i));
        ASSERT_NE(copy, nullptr);
        copy->SetColor(kTeal);
        // Read before the pump, while the popup and the copy in it are still there.
        EXPECT_EQ(copy->GetColor(), kTeal);
        EXPECT_EQ(ribbon.first->GetColor(), kTeal) << "the gallery the copy stands for";
        // The close goes through the message queue, so the window can be judged only after
        // pumping.
        RibbonFrameHost::Pump();
        EXPECT_EQ(bool(::IsWindow(window)), c.staysOpen);
        // The mini toolbar is still open here and has to be closed before its ribbon goes out of
        // scope.
        if (::IsWindow(window)) {
            ::SendMessage(window, WM_CLOSE, 0, 0);
            RibbonFrameHost::Pump();
        }
    }
    CKTPopupMenu::SetAnimationType(saved);
}

TEST(KTRibbonColorButton, TheAutomaticItemChoosesAutomaticAndPostsTheCommand)
{
    ColorRibbon ribbon;
    CKTRibbonColorButton& gallery = *ribbon.first;
    gallery.SetAutomaticColorItem("Automatic", RGB(0, 0, 0));
    ASSERT_EQ(gallery.ShowPopupMenu(), 1);
    CKTBaseRibbonElement* automatic = nullptr;
    // The class alone is enough to find the item, because no other-colours item was set on this
    // gallery.
    for (CKTBaseRibbonElement* element : PopupElements())
        if (dynamic_cast<CKTRibbonColorMenuButton*>(element) != nullptr) automatic = element;
    ASSERT_NE(automatic, nullptr);
    OpenPopup()->GetPanelMenuBar().OnClickElement(automatic);
    // Checked before the pump on purpose: the command must still be waiting in the queue at this
    // point and arrive only with the Pump below.
    EXPECT_TRUE(ribbon.host.frame->commands.empty()) << "posted, not sent";
    RibbonFrameHost::Pump();
    EXPECT_EQ(gallery.GetColor(), CKTRibbonColorButton::kAutomatic);
    EXPECT_EQ(ribbon.second->GetColor(), CKTRibbonColorButton::kAutomatic);
    EXPECT_EQ(ribbon.host.frame->commands, std::vector<UINT>{kFontColorId});
    EXPECT_EQ(OpenPopup(), nullptr);
}

TEST(KTRibbonColorButton, DocumentColoursAreAskedAtEachOpeningAndDroppedAfterwards)
{
    ColorRibbon ribbon;
    CKTRibbonColorButton& gallery = *ribbon.first;
    gallery.SetDocumentColorsCaption("Document Colors");
    // Counts the requests and at the same time sets how long the next answer is.
    int asked = 0;
    // Plays the application's part: it fills the list that lParam points to while the message is
    // being handled. The first opening gets RGB(10, 0, 0); the second gets RGB(20, 0, 0) and
    // RGB(20, 1, 0).
    ribbon.host.frame->onRegistered = [&](UINT message, WPARAM wParam, LPARAM lParam) {
        if (message != DocumentColorsMessage()) return;
        EXPECT_EQ(wParam, WPARAM(kFontColorId));
        // Each answer holds one colour more than the last.
        auto* colors = reinterpret_cast<CList<COLORREF, COLORREF>*>(lParam);
        ++asked;
        for (int i = 0; i < asked; ++i) colors->AddTail(RGB(10 * asked, i, 0));
    };
    for (int opening = 1; opening <= 2; ++opening) {
        ASSERT_EQ(gallery.ShowPopupMenu(), 1);
        EXPECT_EQ(asked, opening);
        // Had the first answer been kept, the second opening would hold three colours instead of
        // two.
        EXPECT_EQ(gallery.GetDocumentColors().size(), size_t(opening)) << "only the current answer";
        // The main palette takes indexes 0 to 19, so document colours start at 20. At the second
        // opening 21 is the last box and 22 must not exist.
        EXPECT_NE(PopupItem(20 + opening - 1), nullptr) << "the document colours follow the main ones";
        EXPECT_EQ(PopupItem(20 + opening), nullptr);
        // Index 20 holds the first colour of the current answer: a red of 10 at the first opening
        // and 20 at the second.
        EXPECT_EQ(gallery.GetColorByIndex(20), RGB(10 * opening, 0, 0));
        ClosePopup();
        EXPECT_EQ(gallery.GetItemCount(), 20) << "the item count is as before";
    }
    // Without a caption nothing is asked.
    gallery.SetDocumentColorsCaption("");
    ASSERT_EQ(gallery.ShowPopupMenu(), 1);
    // Still the count from the two openings above, so this third one sent no request.
    EXPECT_EQ(asked, 2);
    ClosePopup();
}

TEST(KTRibbonColorButton, TheHighlightedBoxIsReportedForPreview)
{
    ColorRibbon ribbon;
    CKTRibbonColorButton& gallery = *ribbon.first;
    ASSERT_EQ(gallery.ShowPopupMenu(), 1);
    // Calls directly what a highlight change would report: 3 stands for the box with that index
    // and -1 for no box, which reads back as kAutomatic.
    gallery.NotifyParent(3);
    EXPECT_EQ(gallery.GetHighlightedColor(), gallery.GetColorByIndex(3));
    gallery.NotifyParent(-1);
    EXPECT_EQ(gallery.GetHighlightedColor(), CKTRibbonColorButton::kAutomatic);
    std::vector<WPARAM> reported;
    // The frame records other registered messages too, so only the highlight ones are picked. The
    // exact comparison below also requires that opening the drop-down reported no highlight by
    // itself.
    for (const auto& message : ribbon.host.frame->registered)
        if (message.message == VIVI_ON_HIGHLIGHT_RIBBON_LIST_ITEM()) reported.push_back(message.wParam);
    EXPECT_EQ(reported, (std::vector<WPARAM>{3, WPARAM(-1)}));
    ClosePopup();
}

// The colour bar drawn under the button image, read back from a bitmap.
TEST(KTRibbonColorButton, TheImageBarShowsTheColourTheShadowWhenDisabledAndTheFrameWhenAutomatic)
{
    // fill is the colour expected in the middle of the bar and frame the one at its top left
    // corner. They differ only for automatic with a border. The zeros in the disabled row are
    // never compared, since the system shadow colour replaces them below.
    const struct {
        const char* name;
        BOOL small, disabled, border;
        COLORREF color;
        COLORREF fill, frame;
        BOOL glass = FALSE;  // on glass the bar stands one pixel in from its place
    } cases[] = {{"small, red", TRUE, FALSE, FALSE, kRed, kRed, kRed},
                 {"large, teal", FALSE, FALSE, FALSE, kTeal, kTeal, kTeal},
                 {"disabled", TRUE, TRUE, FALSE, kRed, 0, 0},
                 {"automatic with border", FALSE, FALSE, TRUE, CKTRibbonColorButton::kAutomatic, RGB(0, 0, 200),
                  0xC5C5C5},
                 {"automatic without border", FALSE, FALSE, FALSE, CKTRibbonColorButton::kAutomatic,
                  RGB(0, 0, 200), RGB(0, 0, 200)},
                 {"on glass, red", FALSE, FALSE, FALSE, kRed, kRed, kRed, TRUE},
                 {"on glass, automatic with border", FALSE, FALSE, TRUE, CKTRibbonColorButton::kAutomatic,
                  RGB(0, 0, 200), 0xC5C5C5, TRUE}};
    for (const auto& c : cases) {
        ColorRibbon ribbon;
        CKTRibbonColorButton& gallery = *ribbon.first;
        // RGB(0, 0, 200) is the colour that automatic stands for here, so the bar shows it when
        // kAutomatic is chosen. The last argument turns the border on.
        gallery.SetAutomaticColorItem("Automatic", RGB(0, 0, 200), TRUE, nullptr, TRUE, c.border);
        gallery.SetColor(c.color);
        gallery.m_bIsDisabled = c.disabled;
        // A 16 pixel square for the small image and a 32 pixel one for the large, both starting at
        // 4, 4 to leave room around them.
        const CRect image(4, 4, c.small ? 20 : 36, c.small ? 20 : 36);
        const CRect bar = gallery.GetColorBarRect(c.small, image);
        // The bar reaches one pixel below the image. For the small image, which ends at 20, it
        // runs from 16 to 21; for the large one, ending at 36, from 31 to 37.
        EXPECT_EQ(bar.Height(), c.small ? 5 : 6) << c.name;
        EXPECT_EQ(bar.bottom, image.bottom + 1) << c.name;
        CClientDC screen(ribbon.host.bar.get());
        CDC dc;
        dc.CreateCompatibleDC(&screen);
        CBitmap bitmap;
        // Made to match the screen DC, because a new memory DC holds only a monochrome bitmap and
        // would give a bitmap without colours. The 48 pixels leave room for the lowest bar, which
        // ends at 37.
        bitmap.CreateCompatibleBitmap(&screen, 48, 48);
        CBitmap* old = dc.SelectObject(&bitmap);
        // White differs from every expected bar colour, so a pixel that was not drawn can be told
        // apart.
        dc.FillSolidRect(0, 0, 48, 48, RGB(255, 255, 255));
        {
            // The block keeps the glass setting to this one DrawImage call.
            const CKTDrawOnGlass glass(c.glass);
            gallery.DrawImage(&dc, c.small, image);
        }
        const COLORREF fill = c.disabled ? globalData.clrBtnShadow : c.fill;
        const COLORREF frame = c.disabled ? globalData.clrBtnShadow : c.frame;
        // On glass the corner to test moves one pixel right and down, and the pixel at the bar's
        // own corner must still be white.
        const int in = c.glass ? 1 : 0;
        EXPECT_EQ(dc.GetPixel(bar.CenterPoint()), fill) << c.name;
        EXPECT_EQ(dc.GetPixel(bar.left + in, bar.top + in), frame) << c.name;
        if (c.glass) EXPECT_EQ(dc.GetPixel(bar.left, bar.top), RGB(255, 255, 255)) << c.name << ": the edge is left";
        // The bitmap is destroyed before the DC, as it was declared later, and GDI does not delete
        // a bitmap that is still selected.
        dc.SelectObject(old);
    }
}

// A themed colour button made in ribbon-style mode opens the gallery it
// embeds, below itself, and takes the colour chosen there.
TEST(KTRibbonColorButton, ARibbonStyleColourButtonOpensItsGalleryAndTakesItsChoice)
{
    RibbonFrameHost host;
    rf::MainWindowScope main(host.frame);
    // TRUE asks for ribbon-style mode, in which the button has a gallery of its own.
    CKTColorButton button(TRUE);
    ASSERT_NE(button.GetGallery(), nullptr);
    ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(20, 200, 120, 224), host.frame,
                              kColorButtonCtrlId));
    button.ShowColorPopup();
    CKTRibbonPanelMenu* popup = OpenPopup();
    ASSERT_NE(popup, nullptr) << "the gallery's drop-down, not the colour bar's popup";
    CRect window, face;
    popup->GetWindowRect(&window);
    button.GetWindowRect(&face);
    // Both rectangles are in screen coordinates, so they compare directly: the popup's top left
    // corner meets the button's bottom left one.
    EXPECT_EQ(window.TopLeft(), CPoint(face.left, face.bottom));
    CKTRibbonPaletteIcon* box = PopupItem(7);
    ASSERT_NE(box, nullptr);
    popup->GetPanelMenuBar().OnClickElement(box);
    RibbonFrameHost::Pump();
    // The choice was made in the gallery's drop-down, so this shows that the gallery passed it on
    // to the button that embeds it.
    EXPECT_EQ(button.GetColor(), button.GetGallery()->GetColorByIndex(7));
    EXPECT_EQ(OpenPopup(), nullptr);
    // Setting the button's colour keeps the gallery in step.
    button.SetColor(kTeal);
    EXPECT_EQ(button.GetGallery()->GetColor(), kTeal);
    // A second click closes an open drop-down.
    button.ShowColorPopup();
    ASSERT_NE(OpenPopup(), nullptr);
    // The same call that opened the drop-down now closes it, and the pump lets the close finish
    // before the check.
    button.ShowColorPopup();
    RibbonFrameHost::Pump();
    EXPECT_EQ(OpenPopup(), nullptr);
    button.DestroyWindow();
}

}  // namespace
}  // namespace color_button_test
