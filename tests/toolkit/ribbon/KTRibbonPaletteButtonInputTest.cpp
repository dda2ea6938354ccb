// The gallery's interactive side on the application's ribbon in a frame:
// two owner-drawn galleries with the same command on a panel of "Home";
// where the drop-down opens, the commands a click sends or posts, the
// selection shared by id, check boxes, the preview notification and the
// accessible value.
#include <gtest/gtest.h>

#include <afx.h>

#include <vector>

#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/ribbon/HomeCategory.h"
#include "tests/toolkit/ribbon/RibbonFrameHost.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonMessages.h"
#include "toolkit/ribbon/KTRibbonPaletteButton.h"
#include "toolkit/ribbon/KTRibbonPaletteIcon.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonPanelMenu.h"
#include "toolkit/ribbon/KTRibbonQuickAccessToolbar.h"

namespace palette_input_test {
namespace {

namespace rf = ribbon_fixture;
using rf::RibbonFrameHost;

// Drives a gallery's input on a ribbon in a frame, where the frame records the commands and
// registered messages it receives. Most tests build a GalleryRibbon, act on the first gallery or
// on its copy in the open drop-down, and then look at the selection, the recorded commands and the
// second gallery, which has the same id. Posted commands arrive only after Pump, while sent ones
// are there at once. An open drop-down is closed and its messages are pumped before the ribbon
// goes out of scope.
constexpr UINT kStylesId = 4200, kPaletteId = 4201, kSubItemId = 4202;

// A gallery that records the sub-item clicks it is shown first and keeps them.
class RecordingGallery : public CKTRibbonPaletteButton {
public:
    RecordingGallery(UINT id, int count) : CKTRibbonPaletteButton(id, "Styles", -1, -1, CSize(20, 20), count) {}
    // The return value decides what follows: TRUE keeps the click, so nothing is posted and the
    // drop-down stays open; FALSE lets the sub-item post its own command.
    BOOL OnClickSubItem(CKTBaseRibbonElement* item) override
    {
        subItemClicks.push_back(item->GetID());
        return keepSubItemClicks;
    }
    std::vector<UINT> subItemClicks;
    BOOL keepSubItemClicks = TRUE;
};

struct GalleryRibbon {
    // The panel owns both galleries. The layout is recalculated because the icons need rectangles
    // before they can be clicked, and the commands are cleared so that a test sees only its own.
    explicit GalleryRibbon(int items = 20)
    {
        panel = host.bar->GetActiveCategory()->AddPanel("Styles", nullptr);
        first = new RecordingGallery(kStylesId, items);
        second = new RecordingGallery(kStylesId, items);
        panel->Add(first);
        panel->Add(second);
        host.bar->RecalcLayout();
        host.frame->commands.clear();
    }
    static CKTRibbonPanelMenu* OpenPopup() { return dynamic_cast<CKTRibbonPanelMenu*>(CKTPopupMenu::GetActiveMenu()); }
    // The popup's copy of the element with the index (items) or id (sub-items).
    static CKTBaseRibbonElement* InPopup(int index, UINT id = 0)
    {
        // Needs an open drop-down, as the popup is not checked for null. The element found belongs
        // to the popup and goes away with it.
        CKTRibbonPanel* panel = OpenPopup()->GetPanelMenuBar().GetPanel();
        for (int i = 0; i < panel->GetElementCount(); ++i) {
            CKTBaseRibbonElement* element = panel->GetElement(i);
            auto* icon = dynamic_cast<CKTRibbonPaletteIcon*>(element);
            // An id of 0 means a search by index among the icons; any other id ignores the index
            // and skips the icons.
            if (id == 0 && icon != nullptr && icon->GetIndex() == index) return element;
            if (id != 0 && icon == nullptr && element->GetID() == id) return element;
        }
        return nullptr;
    }

    RibbonFrameHost host;
    CKTRibbonPanel* panel = nullptr;
    RecordingGallery* first = nullptr;
    RecordingGallery* second = nullptr;
};

TEST(KTRibbonPaletteButtonInput, TheDropDownOpensOverTheGridBelowTheButtonAndBesideOnAMenuPanel)
{
    // With a gallery from (100, 20) to (180, 80), the inline drop-down opens at (100, 23), the
    // button look's at (100, 80) and the one on a menu panel at (180, 20).
    const struct {
        const char* name;
        BOOL buttonLook, menuPanel;
    } cases[] = {{"inline", FALSE, FALSE}, {"button look", TRUE, FALSE}, {"menu-mode panel", TRUE, TRUE}};
    for (const auto& c : cases) {
        GalleryRibbon ribbon;
        RecordingGallery& gallery = *ribbon.first;
        gallery.SetDropDownOnly(c.buttonLook);
        // Set by hand, so the gallery takes the menu-panel path while it stays on the ribbon's
        // panel.
        gallery.m_bOnMenuModePanel = c.menuPanel;
        ASSERT_EQ(gallery.IsButtonLook(), c.buttonLook) << c.name;
        ASSERT_EQ(gallery.ShowPopupMenu(), 1) << c.name;
        CKTRibbonPanelMenu* popup = GalleryRibbon::OpenPopup();
        ASSERT_NE(popup, nullptr) << c.name;
        CRect window;
        popup->GetWindowRect(&window);
        const CRect rect = gallery.GetRect();
        CPoint expected = c.menuPanel ? CPoint(rect.right, rect.top)
                          : c.buttonLook ? CPoint(rect.left, rect.bottom)
                                         : CPoint(rect.left, rect.top + 3);
        // The window rectangle is in screen coordinates, so the expected corner is converted too.
        const POINT screen = ribbon.host.ScreenPoint(expected);
        EXPECT_EQ(window.TopLeft(), CPoint(screen)) << c.name;
        // The element that owns the drop-down: the gallery in button look, else its menu icon.
        CKTBaseRibbonElement* owning = c.buttonLook ? static_cast<CKTBaseRibbonElement*>(&gallery) : gallery.GetLastIcon();
        EXPECT_EQ(popup->GetParentRibbonElement(), owning) << c.name;
        // The link must hold both ways: the popup names its owner, and the owner names the popup.
        EXPECT_EQ(owning->GetPopupMenu(), popup) << c.name;
        popup->SendMessage(WM_CLOSE);
        RibbonFrameHost::Pump();
    }
}

TEST(KTRibbonPaletteButtonInput, CommandRouting)
{
    GalleryRibbon ribbon;
    RecordingGallery& gallery = *ribbon.first;
    // Differs from the element id, so the recorded command shows which way the click took.
    gallery.SetPaletteID(kPaletteId);
    gallery.AddSubItem(new CKTRibbonButton(kSubItemId, "More styles"));
    auto& commands = ribbon.host.frame->commands;

    // Inline: sent at once, with the element id.
    CKTRibbonPaletteIcon* item = gallery.GetItemIcons()[1];
    // No Pump before the check: the command has to be there when OnClick returns.
    item->OnClick(item->GetRect().CenterPoint());
    EXPECT_EQ(commands, std::vector<UINT>{kStylesId});
    EXPECT_EQ(gallery.GetSelectedItem(), 1);

    // Navigation icons scroll and send nothing.
    commands.clear();
    // The last icon opens the drop-down and the one before it scrolls down, hence size - 2.
    CKTBaseRibbonElement* down = gallery.GetIcon(int(gallery.GetElements().size()) - 2);
    static_cast<CKTRibbonPaletteIcon*>(down)->OnClick(down->GetRect().CenterPoint());
    // Pumped so that a command posted by mistake would show up as well.
    RibbonFrameHost::Pump();
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(gallery.GetScrollRow(), 1);

    // From the drop-down: posted once with the palette id; the next command carries the element id again.
    ASSERT_EQ(gallery.ShowPopupMenu(), 1);
    auto* copy = dynamic_cast<CKTRibbonPaletteIcon*>(GalleryRibbon::InPopup(4));
    ASSERT_NE(copy, nullptr);
    // The click goes through the popup's bar, the way a choice in the drop-down reaches the
    // gallery.
    GalleryRibbon::OpenPopup()->GetPanelMenuBar().OnClickElement(copy);
    EXPECT_TRUE(commands.empty()) << "posted, not sent";
    RibbonFrameHost::Pump();
    EXPECT_EQ(commands, std::vector<UINT>{kPaletteId});
    EXPECT_EQ(GalleryRibbon::OpenPopup(), nullptr) << "the drop-down closed";
    EXPECT_EQ(gallery.GetSelectedItem(), 4);
    commands.clear();
    // The palette id was for that one command only; the same inline icon must send 4200 again, not
    // 4201.
    item->OnClick(item->GetRect().CenterPoint());
    EXPECT_EQ(commands, std::vector<UINT>{kStylesId});

    // A sub-item goes to the gallery first, which keeps it here.
    commands.clear();
    ASSERT_EQ(gallery.ShowPopupMenu(), 1);
    CKTBaseRibbonElement* sub = GalleryRibbon::InPopup(0, kSubItemId);
    ASSERT_NE(sub, nullptr);
    GalleryRibbon::OpenPopup()->GetPanelMenuBar().OnClickElement(sub);
    RibbonFrameHost::Pump();
    // The gallery saw the sub-item's id exactly once, and since it kept the click the drop-down is
    // still open for the close below.
    EXPECT_EQ(gallery.subItemClicks, std::vector<UINT>{kSubItemId});
    EXPECT_TRUE(commands.empty());
    GalleryRibbon::OpenPopup()->SendMessage(WM_CLOSE);
    RibbonFrameHost::Pump();
}

// A press and release of the mouse over a sub-item of the drop-down reach
// the gallery first, as a key does: one it keeps runs nothing, one it lets
// pass posts its own command and closes the drop-down.
TEST(KTRibbonPaletteButtonInput, AMouseClickOnASubItemGoesToTheGalleryFirst)
{
    // Both cases show the gallery the click once; they differ in what is posted and whether the
    // popup survives.
    const struct {
        const char* name;
        BOOL galleryKeeps;
        std::vector<UINT> posted;
        BOOL stillOpen;
    } cases[] = {
        {"the gallery keeps it", TRUE, {}, TRUE},
        {"the gallery lets it pass", FALSE, {kSubItemId}, FALSE},
    };
    for (const auto& c : cases) {
        GalleryRibbon ribbon;
        RecordingGallery& gallery = *ribbon.first;
        gallery.keepSubItemClicks = c.galleryKeeps;
        gallery.AddSubItem(new CKTRibbonButton(kSubItemId, "More styles"));
        ASSERT_EQ(gallery.ShowPopupMenu(), 1) << c.name;
        CKTBaseRibbonElement* sub = GalleryRibbon::InPopup(0, kSubItemId);
        ASSERT_NE(sub, nullptr) << c.name;
        const CPoint at = sub->GetRect().CenterPoint();
        CKTRibbonPanelMenuBar& bar = GalleryRibbon::OpenPopup()->GetPanelMenuBar();
        // The three messages follow the order of a real click, at one point in the bar's client
        // coordinates. The bar is not used after Pump, because the popup may be gone by then.
        bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
        bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        RibbonFrameHost::Pump();
        EXPECT_EQ(gallery.subItemClicks, std::vector<UINT>{kSubItemId}) << c.name;
        EXPECT_EQ(ribbon.host.frame->commands, c.posted) << c.name;
        EXPECT_EQ(GalleryRibbon::OpenPopup() != nullptr, bool(c.stillOpen)) << c.name;
        // Only the kept click leaves a popup to close.
        if (CKTRibbonPanelMenu* popup = GalleryRibbon::OpenPopup()) popup->SendMessage(WM_CLOSE);
        RibbonFrameHost::Pump();
    }
}

TEST(KTRibbonPaletteButtonInput, SelectionScrollsIntoViewAndIsSharedByCommandId)
{
    GalleryRibbon ribbon;
    RecordingGallery& gallery = *ribbon.first;
    ASSERT_GT(gallery.GetColumns(), 0);
    ASSERT_GT(gallery.GetLastScrollRow(), 0);
    const int last = gallery.GetItemCount() - 1;
    // The last item must start out of view, or the scrolling below would prove nothing.
    ASSERT_TRUE(gallery.GetItemIcons()[size_t(last)]->GetRect().IsRectEmpty());
    // This call records the selection for the command id but leaves the second gallery alone,
    // which still has item 0 until its drop-down opens.
    gallery.SelectItem(last, TRUE, FALSE);
    // The row of the item, limited to the last row that can be scrolled to. Item 19 in 5 columns
    // is in row 19 / 5 = 3; if the last scroll row were 2, the result would be 2.
    EXPECT_EQ(gallery.GetScrollRow(), std::min(last / gallery.GetColumns(), gallery.GetLastScrollRow()));
    EXPECT_FALSE(gallery.GetItemIcons()[size_t(last)]->GetRect().IsRectEmpty());
    EXPECT_TRUE(gallery.GetItemIcons()[size_t(last)]->IsChecked());
    EXPECT_EQ(CKTRibbonPaletteButton::GetLastSelection(kStylesId), last);

    // The other gallery with the command opens with that item selected.
    EXPECT_EQ(ribbon.second->GetSelectedItem(), 0);
    ASSERT_EQ(ribbon.second->ShowPopupMenu(), 1);
    // Opening the drop-down is what makes the second gallery take over the stored selection.
    EXPECT_EQ(ribbon.second->GetSelectedItem(), last);
    auto* copy = dynamic_cast<CKTRibbonPaletteIcon*>(GalleryRibbon::InPopup(last));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsChecked());
    GalleryRibbon::OpenPopup()->SendMessage(WM_CLOSE);
    RibbonFrameHost::Pump();

    // Applied to the same id: the other gallery follows at once.
    gallery.SelectItem(2);
    EXPECT_EQ(ribbon.second->GetSelectedItem(), 2);
}

// An id of 0 means no command, so two such galleries have nothing in common. Nothing is stored for
// id 0, which reads as -1, and opening the second one leaves it at its own item 0.
TEST(KTRibbonPaletteButtonInput, AGalleryWithoutACommandKeepsItsSelectionToItself)
{
    RibbonFrameHost host;
    CKTRibbonPanel* panel = host.bar->GetActiveCategory()->AddPanel("Plain", nullptr);
    auto* a = new CKTRibbonPaletteButton(0, "A", -1, -1, CSize(20, 20), 6);
    auto* b = new CKTRibbonPaletteButton(0, "B", -1, -1, CSize(20, 20), 6);
    panel->Add(a);
    panel->Add(b);
    host.bar->RecalcLayout();
    a->SelectItem(3);
    EXPECT_EQ(CKTRibbonPaletteButton::GetLastSelection(0), -1);
    ASSERT_EQ(b->ShowPopupMenu(), 1);
    EXPECT_EQ(b->GetSelectedItem(), 0);
    GalleryRibbon::OpenPopup()->SendMessage(WM_CLOSE);
    RibbonFrameHost::Pump();
}

TEST(KTRibbonPaletteButtonInput, CheckBoxTogglesReachTheSameIdGalleryOnceWithoutEcho)
{
    GalleryRibbon ribbon;
    for (RecordingGallery* gallery : {ribbon.first, ribbon.second}) {
        gallery->SetCheckBoxOptions(TRUE, 3, TRUE);
        // No selection to begin with, so that the test can tell a click that selects from one that
        // only toggles.
        gallery->m_nSelected = -1;
        gallery->RemoveAllIcons();
        // The icons are made anew after the options change, so that they are built with check
        // boxes.
        gallery->CreateIcons();
    }
    CKTRibbonPaletteIcon* icon = ribbon.first->GetItemIcons()[2];
    // A large rectangle set by hand leaves room for the check box and for a point outside it, the
    // (5, 5) used below.
    icon->SetRect(CRect(0, 0, 60, 60));
    ASSERT_FALSE(icon->GetCheckBoxRect().IsRectEmpty());
    icon->OnClick(icon->GetCheckBoxRect().CenterPoint());
    // An echo from the second gallery that toggled this icon again would leave it unchecked.
    EXPECT_TRUE(icon->GetCheckState());
    EXPECT_TRUE(ribbon.second->GetItemIcons()[2]->GetCheckState());
    EXPECT_EQ(ribbon.first->GetSelectedItem(), -1) << "a check-box click selects nothing";
    EXPECT_TRUE(ribbon.host.frame->commands.empty());
    icon->OnClick(icon->GetCheckBoxRect().CenterPoint());
    EXPECT_FALSE(ribbon.second->GetItemIcons()[2]->GetCheckState());
    // Outside the box the click selects.
    icon->OnClick(CPoint(5, 5));
    EXPECT_EQ(ribbon.first->GetSelectedItem(), 2);
    // The click beside the box selected item 2 but left its check state as the second toggle had
    // set it.
    EXPECT_FALSE(icon->GetCheckState());
}

TEST(KTRibbonPaletteButtonInput, ThePreviewNotificationCarriesTheIndexAndMinusOneOnLeaving)
{
    GalleryRibbon ribbon;
    auto& registered = ribbon.host.frame->registered;
    // Messages received while the ribbon was built are dropped.
    registered.clear();
    CKTRibbonPaletteIcon* icon = ribbon.first->GetItemIcons()[3];
    icon->OnHighlight(TRUE);
    ::SetCursorPos(0, 0);
    // The cursor has been moved to the screen's corner first, so it does not rest on another item
    // when this one loses its highlight.
    icon->OnHighlight(FALSE);
    // A navigation icon reports nothing.
    static_cast<CKTRibbonPaletteIcon*>(ribbon.first->GetLastIcon())->OnHighlight(TRUE);
    std::vector<std::pair<int, LPARAM>> seen;
    for (const auto& message : registered)
        if (message.message == VIVI_ON_HIGHLIGHT_RIBBON_LIST_ITEM()) seen.emplace_back(int(message.wParam), message.lParam);
    // Converted to the base class before the cast to LPARAM: the message carries the address as
    // that type, and the address of a derived object need not be the same.
    const LPARAM gallery = reinterpret_cast<LPARAM>(static_cast<CKTBaseRibbonElement*>(ribbon.first));
    // Exactly two messages: index 3 on entering, -1 on leaving. The navigation icon adds none.
    EXPECT_EQ(seen, (std::vector<std::pair<int, LPARAM>>{{3, gallery}, {-1, gallery}}));
}

TEST(KTRibbonPaletteButtonInput, TheAccessibleValueNamesTheSelectedItemTheFirstToo)
{
    GalleryRibbon ribbon;
    RecordingGallery& gallery = *ribbon.first;
    gallery.SetDropDownOnly(TRUE);
    gallery.SetItemTexts({"Plain", "Heading"});
    const struct {
        int selected;
        // Index 0 is a real selection and must give its text; only -1 gives an empty value.
        const char* value;
    } cases[] = {{0, "Plain"}, {1, "Heading"}, {-1, ""}};
    for (const auto& c : cases) {
        gallery.SelectItem(c.selected, FALSE, FALSE);
        CKTAccessibilityData data;
        gallery.FillAccessibilityData(ribbon.host.bar.get(), data);
        EXPECT_EQ(data.m_nAccRole, ROLE_SYSTEM_BUTTONDROPDOWN);
        EXPECT_EQ(std::string(data.m_strAccValue), c.value) << c.selected;
    }
}

TEST(KTRibbonPaletteButtonInput, TheGalleryAnswersWithThePartInEachState)
{
    const struct {
        const char* name;
        BOOL buttonLook;
    } cases[] = {{"inline: the icon", FALSE}, {"button look: the gallery", TRUE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GalleryRibbon ribbon;
        RecordingGallery& gallery = *ribbon.first;
        gallery.SetDropDownOnly(c.buttonLook);
        ribbon.host.bar->RecalcLayout();
        CKTRibbonPaletteIcon* item = gallery.GetItemIcons()[1];
        // In button look the gallery itself takes the highlight and the press; inline, the icon
        // under the mouse does.
        CKTBaseRibbonElement* part = c.buttonLook ? static_cast<CKTBaseRibbonElement*>(&gallery) : item;
        EXPECT_EQ(gallery.GetHighlighted(), nullptr);
        EXPECT_EQ(gallery.GetPressed(), nullptr);
        part->m_bIsHighlighted = TRUE;
        EXPECT_EQ(gallery.GetHighlighted(), part);
        part->m_bIsPressed = TRUE;
        EXPECT_EQ(gallery.GetPressed(), part);
        // The flags are cleared so that the checks on the open drop-down start from a neutral
        // state.
        part->m_bIsHighlighted = part->m_bIsPressed = FALSE;

        // Open: the element that owns the drop-down, also for the bar.
        CKTBaseRibbonElement* owning = c.buttonLook ? static_cast<CKTBaseRibbonElement*>(&gallery) : gallery.GetLastIcon();
        ASSERT_EQ(gallery.ShowPopupMenu(), 1);
        EXPECT_EQ(gallery.GetDroppedDown(), owning);
        // The bar has to find the same element through its panels, not just the gallery itself.
        EXPECT_EQ(ribbon.host.bar->GetDroppedDownElement(), owning);
        GalleryRibbon::OpenPopup()->SendMessage(WM_CLOSE);
        RibbonFrameHost::Pump();
        EXPECT_EQ(gallery.GetDroppedDown(), nullptr);
        EXPECT_EQ(ribbon.host.bar->GetDroppedDownElement(), nullptr);
    }
}

TEST(KTRibbonPaletteButtonInput, FocusGoesToTheMenuIcon)
{
    GalleryRibbon ribbon;
    CKTBaseRibbonElement* menu = ribbon.first->GetLastIcon();
    // Inline, the gallery passes the focus on to its last icon, which opens the drop-down, and
    // does not report itself as focused. Taking the focus away must reach the same icon.
    ribbon.first->OnSetFocus(TRUE);
    EXPECT_TRUE(menu->IsFocused());
    EXPECT_FALSE(ribbon.first->IsFocused());
    ribbon.first->OnSetFocus(FALSE);
    EXPECT_FALSE(menu->IsFocused());
}

TEST(KTRibbonPaletteButtonInput, CleaningUpSizesForgetsTheGalleryAndItsCaptions)
{
    GalleryRibbon ribbon;
    RecordingGallery& gallery = *ribbon.first;
    gallery.AddGroup("Recent", 4);
    // The icons are rebuilt so that the new group gets its caption, which stands in front of the
    // group's items and is thus the first element.
    gallery.CreateIcons();
    ribbon.host.bar->RecalcLayout();
    CKTRibbonButton* caption = dynamic_cast<CKTRibbonButton*>(gallery.GetElements().front());
    ASSERT_NE(caption, nullptr);
    CClientDC dc(ribbon.host.bar.get());
    // A caption's size as its drop-down row measured it.
    caption->m_szTextSize = caption->m_szBottomTextSize = CSize(52, 13);
    gallery.OnCalcTextSize(&dc);
    // The gallery's own size must be non-zero here, or finding it zero after CleanUpSizes would
    // show nothing.
    ASSERT_NE(gallery.m_szTextSize, CSize(0, 0));
    gallery.CleanUpSizes();
    EXPECT_EQ(caption->m_szTextSize, CSize(0, 0));
    EXPECT_EQ(caption->m_szBottomTextSize, CSize(0, 0));
    EXPECT_EQ(gallery.m_szTextSize, CSize(0, 0));
}

// The bar's change of direction reaches the gallery on its panel: the item pictures are mirrored.
TEST(KTRibbonPaletteButtonInput, TheBarTurningRightToLeftMirrorsTheItemPictures)
{
    RibbonFrameHost host;
    CKTRibbonPanel* panel = host.bar->GetActiveCategory()->AddPanel("Pictures", nullptr);
    auto* gallery = new CKTRibbonPaletteButton(kStylesId, "Pictures", -1, -1, CSize(16, 16), 1);
    // One picture, red on its left half and blue on its right.
    constexpr int kSide = 16;
    HDC screen = ::GetDC(nullptr);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, kSide, kSide);
    HDC dc = ::CreateCompatibleDC(screen);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    CDC painter;
    // The painter only borrows the DC: it is detached again so that its destructor does not delete
    // the handle, which is deleted by hand further down.
    painter.Attach(dc);
    painter.FillSolidRect(CRect(0, 0, kSide / 2, kSide), RGB(200, 0, 0));
    painter.FillSolidRect(CRect(kSide / 2, 0, kSide, kSide), RGB(0, 0, 200));
    painter.Detach();
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    CKTToolBarImages pictures;
    pictures.SetImageSize(CSize(kSide, kSide));
    // The bitmap was selected out of its DC before this, since a bitmap held by one DC cannot be
    // selected into another.
    ASSERT_GE(pictures.AddImage(bitmap), 0);
    ::DeleteObject(bitmap);
    gallery->AssignItemImages(pictures);
    panel->Add(gallery);
    host.bar->RecalcLayout();
    // Draws the item picture on a fresh canvas and reads a pixel at x = 1, well inside the left
    // half, so the colour tells which half is on the left.
    const auto leftPixel = [&] {
        marlevo::testkit::PixelCanvas canvas(kSide, -kSide, 0xFF000000u);
        ImageDrawContext context;
        EXPECT_TRUE(gallery->GetImages()->BeginDraw(context));
        gallery->GetImages()->DrawAt(canvas.dc(), 0, 0, 0);
        gallery->GetImages()->EndDraw(context);
        return canvas.rgb(1, kSide / 2);
    };
    // Red 200 is 0xC8, and the canvas gives its colours as 0xRRGGBB: 0xC80000 means the red half
    // is on the left, 0x0000C8 the blue one.
    EXPECT_EQ(leftPixel(), 0xC80000u);
    host.bar->ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    EXPECT_EQ(leftPixel(), 0x0000C8u);
    // Turning back must mirror the pictures again, which restores the first state.
    host.bar->ModifyStyleEx(WS_EX_LAYOUTRTL, 0);
    EXPECT_EQ(leftPixel(), 0xC80000u);
}

// Adding an item icon to the quick access toolbar adds its gallery; an icon
// of a customised copy lets the bar's gallery with the id be added instead.
TEST(KTRibbonPaletteButtonInput, AnIconPutsItsWholeGalleryOnTheQuickAccessToolbar)
{
    const struct {
        const char* name;
        BOOL customisedCopy;
    } cases[] = {{"on the ribbon", FALSE}, {"a customised copy", TRUE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GalleryRibbon ribbon;
        CKTRibbonQuickAccessToolbar& toolbar = *ribbon.host.bar->GetQuickAccessToolbar();
        const int before = toolbar.GetCommandCount();
        // This gallery is on no panel, so it is given the category of the real one; it shares only
        // the command id with the ribbon's gallery.
        RecordingGallery copy(kStylesId, 20);
        copy.SetParentCategory(ribbon.first->GetParentCategory());
        RecordingGallery& gallery = c.customisedCopy ? copy : *ribbon.first;
        gallery.m_bAddedInCustomization = c.customisedCopy;
        gallery.CreateIcons();
        // Fetched after CreateIcons, which replaces the icons.
        CKTRibbonPaletteIcon* icon = gallery.GetItemIcons().at(2);
        EXPECT_TRUE(icon->AddToQAT(toolbar));
        ASSERT_EQ(toolbar.GetCommandCount(), before + 1);
        EXPECT_TRUE(toolbar.HasCommand(kStylesId));
        const CKTBaseRibbonElement* added = toolbar.m_items[size_t(toolbar.GetCommandCount() - 1)];
        EXPECT_NE(dynamic_cast<const CKTRibbonPaletteButton*>(added), nullptr) << "the gallery, not an icon";
        // In both cases the toolbar's entry must come from the gallery on the ribbon. In the
        // second this shows that it was looked up by id, since the icon belongs to the local copy,
        // which is destroyed at the end of the loop's pass.
        EXPECT_EQ(added->GetOriginal(), static_cast<CKTBaseRibbonElement*>(ribbon.first));
    }
}

}  // namespace
}  // namespace palette_input_test
