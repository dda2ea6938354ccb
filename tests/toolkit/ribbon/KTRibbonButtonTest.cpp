// The ribbon button: its three sizes at several DPIs with and without a menu,
// the label split over two lines, images from its category, copies for the
// quick access toolbar, what a copy does to owned handles, sub-items and the
// record it gives accessibility clients.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/afxgdi/Dc.h"
#include "tests/toolkit/ribbon/HomeCategory.h"
#include "tests/toolkit/ribbon/RibbonHost.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonCheckBox.h"
#include "toolkit/ribbon/KTRibbonRadioButton.h"

namespace {

using ribbon_fixture::RibbonHost;

// A menu kept as a handle that the button owns (as a resource menu kept so).
void GiveOwnedMenu(CKTRibbonButton& button)
{
    button.SetMenu(::CreatePopupMenu(), FALSE, FALSE, TRUE);
    // The flag is set by hand so that the button counts as the menu's owner whatever SetMenu
    // recorded. CopyFromLeavesNoHandleItDestroyed depends on it: its target has to destroy this
    // menu.
    button.m_bOwnsMenu = TRUE;
}

// A client DC of the bar with the toolkit's font for the bar's DPI selected.
class BarDC {
public:
    explicit BarDC(CWnd& bar) : m_dc(&bar) { m_old = m_dc.SelectObject(&globalUtils.GetRegularFont(bar.GetSafeHwnd())); }
    // The old font goes back in the destructor body, which runs before m_dc is destroyed, so the
    // DC is not released with the toolkit's font still selected.
    ~BarDC() { m_dc.SelectObject(m_old); }
    CDC* operator->() { return &m_dc; }
    CDC* get() { return &m_dc; }

private:
    CClientDC m_dc;
    CFont* m_old = nullptr;
};

int Width(CDC* dc, const char* text) { return dc->GetTextExtent(text).cx; }

// ---- sizes --------------------------------------------------------------------------------------------------------

TEST(KTRibbonButtonTest, SizesFollowModeMenuSplitAndDpi)
{
    enum Mode { kLarge, kIntermediate, kCompact };
    for (int dpi : {96, 120, 144, 192}) {
        RibbonHost host(dpi);
        auto home = ribbon_fixture::MakeHomeCategory(&host.bar);
        BarDC dc(host.bar);
        // Measures in the expected sizes are written for 96 DPI and scaled here to the bar's DPI.
        // At 144, 16 becomes 24 and 32 becomes 48.
        auto s = [&](int value) { return globalUtils.ScaleIntForWindow(value, host.bar.GetSafeHwnd()); };
        const CSize small = home->GetImageSize(CKTRibbonCategory::kSmallImages);
        const CSize large = home->GetImageSize(CKTRibbonCategory::kLargeImages);
        ASSERT_EQ(small, CSize(s(16), s(16))) << "the default-size strip is scaled, " << dpi;
        ASSERT_EQ(large, CSize(s(32), s(32))) << dpi;
        TEXTMETRIC metrics{};
        dc->GetTextMetrics(&metrics);
        const int lineHeight = dc->GetTextExtent("Wg").cy;
        const int arrow = s(CMenuGlyphs::kGlyphSize);
        for (Mode mode : {kLarge, kIntermediate, kCompact}) {
            for (bool menu : {false, true}) {
                for (bool split : {false, true}) {
                    CKTRibbonButton button(ribbon_fixture::kStartProcessor, "Start Processor", 7, 7);
                    button.SetParentCategory(home.get());
                    if (menu) GiveOwnedMenu(button);
                    button.m_bDefaultCommand = split;
                    // Large has no flag of its own: it is the state with both mode flags off.
                    button.m_bIntermediateMode = mode == kIntermediate;
                    button.m_bCompactMode = mode == kCompact;
                    CSize expected;
                    const int label = Width(dc.get(), "Start Processor");
                    if (mode == kLarge) {
                        // The label breaks at its one blank, and the menu arrow belongs to the
                        // second line, so "Processor" gets the arrow's width and "Start" does not.
                        // The mask rounds the wider line down to an even number: 57 becomes 56.
                        const int twoLines =
                            std::max(Width(dc.get(), "Start"), Width(dc.get(), "Processor") + (menu ? arrow : 0)) & ~1;
                        const bool tall = metrics.tmHeight >= 15 && dpi == 96;
                        expected.cx = std::max(int(large.cx) + 2 * s(5), twoLines + 5);
                        // The part below the image is at least as high as the image plus 1. With
                        // two lines of 15 at 96 DPI, 33 beats 30 and the tall font gives 32 + 33 +
                        // 5 = 70.
                        expected.cy = large.cy + std::max(int(large.cy) + 1, 2 * lineHeight) + (tall ? 5 : 1);
                    } else if (mode == kIntermediate) {
                        // At 96 DPI without a menu this is 16 + 6 + 3 + label + 1, so the label's
                        // width plus 26: padding at both sides, a gap between image and label, and
                        // one more pixel.
                        expected.cx = (menu ? arrow : 0) + small.cx + 2 * s(3) + s(3) + label + 1;
                        expected.cy = std::max(lineHeight, int(small.cy)) + 2 * s(3);
                    } else {
                        // The split changes the expected size in compact mode alone. At 96 DPI
                        // half of s(3) rounds down to 1, so a split button adds the arrow plus 2
                        // and an unsplit one the arrow minus 2.
                        const int extra = !menu ? 0 : split ? arrow + 1 + s(3) / 2 : arrow - (s(3) / 2 + 1);
                        expected.cx = 2 * s(3) + small.cx + extra;
                        expected.cy = 2 * s(3) + small.cy;
                    }
                    EXPECT_EQ(button.GetSize(dc.get()), expected)
                        << "dpi " << dpi << " mode " << mode << " menu " << menu << " split " << split;
                }
            }
        }
    }
}

TEST(KTRibbonButtonTest, ALargeButtonAtNinetySixDpiIsTwiceItsImageHighWithATallFont)
{
    RibbonHost host;
    auto home = ribbon_fixture::MakeHomeCategory(&host.bar);
    CClientDC dc(&host.bar);
    LOGFONT base{};
    globalUtils.GetRegularFont(host.bar.GetSafeHwnd()).GetLogFont(&base);
    // A font 15 or 16 pixels high (two lines no higher than the image + 1)
    // adds 5 below the label, a lower one 1.
    bool tallSeen = false, shortSeen = false;
    // A negative lfHeight gives the em height, while the rule under test goes by the cell height
    // in tmHeight, which includes the internal leading. The loop therefore tries a range of sizes
    // and sorts the fonts by what they measure.
    for (int em = 8; em <= 16; ++em) {
        LOGFONT logFont = base;
        logFont.lfHeight = -em;
        CFont font;
        ASSERT_TRUE(font.CreateFontIndirect(&logFont));
        CFont* old = dc.SelectObject(&font);
        TEXTMETRIC metrics{};
        dc.GetTextMetrics(&metrics);
        const int lineHeight = dc.GetTextExtent("Wg").cy;
        CKTRibbonButton button(1, "Start Processor", 7, 7);
        button.SetParentCategory(home.get());
        const int height = button.GetRegularSize(&dc).cy;
        // The old font returns before `font` is destroyed at the end of the pass, and before the
        // `continue` below, since a font must not be deleted while a DC has it selected.
        dc.SelectObject(old);
        // Two lines higher than 33 pixels, the image plus 1, would decide the height themselves.
        // Lines of 16 give 32 and are tested, lines of 17 give 34 and are skipped.
        if (2 * lineHeight > 33) continue;
        if (metrics.tmHeight >= 15) {
            EXPECT_EQ(height, 2 * 32 + 1 + 5) << "font of " << metrics.tmHeight << " pixels";
            tallSeen = true;
        } else {
            EXPECT_EQ(height, 2 * 32 + 1 + 1) << "font of " << metrics.tmHeight << " pixels";
            shortSeen = true;
        }
    }
    // Without these two checks the test would pass even if the loop had skipped every font or met
    // one kind alone.
    EXPECT_TRUE(tallSeen) << "no font of 15 or 16 pixels was tried";
    EXPECT_TRUE(shortSeen);
}

// A button with its large image beside its label (a menu's command) is as
// wide as its large drawing needs: the large margin before the image,
// between image and label and after the label, so that a holder that adds
// nothing around it (the application menu of a look without panel margins)
// shows the whole label, not its first letter and an ellipsis.
TEST(KTRibbonButtonTest, ALabelBesideALargeImageFitsTheButtonsRegularWidth)
{
    for (int dpi : {96, 144}) {
        RibbonHost host(dpi);
        auto home = ribbon_fixture::MakeHomeCategory(&host.bar);
        BarDC dc(host.bar);
        auto s = [&](int value) { return globalUtils.ScaleIntForWindow(value, host.bar.GetSafeHwnd()); };
        for (const char* label : {"E&xit", "Configure Input", "W"}) {
            CKTRibbonButton button(1, label, 7, 7);
            button.SetParentCategory(home.get());
            button.SetStyle(1);
            const CSize size = button.GetRegularSize(dc.get());
            button.SetRect(CRect(CPoint(0, 0), size));
            button.UpdateAfterLayout(dc.get());
            ASSERT_TRUE(button.IsLargeButton()) << label;
            // DT_CALCRECT draws nothing and fits the rectangle to the text's width, so 1000 is
            // just a start. Without DT_NOPREFIX the ampersand of "E&xit" adds no width.
            CRect measured(0, 0, 1000, 100);
            dc->DrawText(CString(label), &measured, DT_CALCRECT | DT_SINGLELINE);
            // At 96 DPI this is the button's width less 15 for the three margins and 32 for the
            // image, 47 pixels in total.
            const int room = size.cx - 3 * s(5) - int(home->GetImageSize(CKTRibbonCategory::kLargeImages).cx);
            EXPECT_GE(room, measured.Width()) << label << " at " << dpi;
        }
    }
}

TEST(KTRibbonButtonTest, ASmallImageOnlyButtonFallsBackToItsIntermediateSize)
{
    RibbonHost host;
    auto home = ribbon_fixture::MakeHomeCategory(&host.bar);
    BarDC dc(host.bar);
    CKTRibbonButton smallOnly(ribbon_fixture::kAddInput, "Add Input", 1, -1);
    smallOnly.SetParentCategory(home.get());
    EXPECT_FALSE(smallOnly.HasLargeImage());
    EXPECT_TRUE(smallOnly.HasSmallImage());
    EXPECT_EQ(smallOnly.GetRegularSize(dc.get()), smallOnly.GetIntermediateSize(dc.get()));
    CKTRibbonButton beyondStrip(1, "Beyond", 40, 40);
    beyondStrip.SetParentCategory(home.get());
    EXPECT_FALSE(beyondStrip.HasSmallImage()) << "an index past the strip has no image";
    // The index alone is not enough: without a category there is no strip to take the image from.
    CKTRibbonButton noCategory(1, "Alone", 1, 1);
    EXPECT_FALSE(noCategory.HasLargeImage());
}

// ---- the label under a large image ----------------------------------------------------------------------------------

TEST(KTRibbonButtonTest, TheLabelSplitsAtTheBlankThatGivesTheNarrowestTwoLines)
{
    RibbonHost host;
    auto home = ribbon_fixture::MakeHomeCategory(&host.bar);
    BarDC dc(host.bar);
    // Where a label has two blanks, each split is judged by its wider line: "A B A" can give "A"
    // over "B A" or "A B" over "A". A label without a blank, or with the single-line flag, leaves
    // the second line empty.
    const struct {
        const char* label;
        BOOL singleLine;
        const char* first;
        const char* second;
    } rows[] = {
        {"Start Processor", FALSE, "Start", "Processor"},
        {"Configure Input", FALSE, "Configure", "Input"},
        {"A B A", FALSE, "A", "B A"},  // both blanks give the same width: the first wins
        {"Preferences", FALSE, "Preferences", ""},
        {"Start Processor", TRUE, "Start Processor", ""},
        {"&Add Input", FALSE, "Add", "Input"},
    };
    for (const auto& row : rows) {
        CKTRibbonButton button(1, row.label, 0, 0);
        button.SetParentCategory(home.get());
        button.m_bSingleLineText = row.singleLine;
        // The flag must be set before this call, which settles the split that GetLabelLines then
        // reads.
        button.OnCalcTextSize(dc.get());
        CString first, second;
        button.GetLabelLines(first, second);
        EXPECT_STREQ(first.GetString(), row.first) << row.label;
        EXPECT_STREQ(second.GetString(), row.second) << row.label;
    }
}

TEST(KTRibbonButtonTest, ASingleLineLabelTooWideIsDrawnWithAnEllipsis)
{
    RibbonHost host;
    auto home = ribbon_fixture::MakeHomeCategory(&host.bar);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateBitmap(200, 100, 1, 32, nullptr);
    CBitmap* oldBitmap = dc.SelectObject(&bitmap);
    CFont* oldFont = dc.SelectObject(&globalUtils.GetRegularFont(host.bar.GetSafeHwnd()));
    // Both drawings start from the same white ground, black text and transparent mode, so a
    // difference between the strings comes from the drawing itself. The string has one character
    // per pixel, row after row, 20000 in total.
    auto render = [&](auto draw) {
        dc.FillSolidRect(CRect(0, 0, 200, 100), RGB(255, 255, 255));
        dc.SetTextColor(RGB(0, 0, 0));
        dc.SetBkMode(TRANSPARENT);
        draw();
        std::string pixels;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) pixels += dc.GetPixel(x, y) == RGB(255, 255, 255) ? '.' : '#';
        return pixels;
    };
    CKTRibbonButton button(1, "Start Processor Now", 0, 0);
    button.SetParentCategory(home.get());
    button.m_bSingleLineText = TRUE;
    button.m_rect = CRect(10, 0, 60, 90);
    const std::string drawn = render([&] { button.DrawBottomText(&dc, FALSE); });
    const int lineHeight = dc.GetTextExtent("Wg").cy;
    // The line starts 32 + 5 = 37 pixels below the button's top, under the space of a large image
    // and a margin, and spans the button's full width from 10 to 60.
    CRect line(10, 32 + 5, 60, 32 + 5 + lineHeight);
    const std::string ellipsis = render([&] {
        dc.DrawText(CString("Start Processor Now"), &line, DT_SINGLELINE | DT_END_ELLIPSIS);
    });
    // The two strings would also be equal if neither call had drawn, so ink is checked first.
    EXPECT_NE(drawn.find('#'), std::string::npos) << "the label is drawn";
    EXPECT_EQ(drawn, ellipsis) << "the one line ends in an ellipsis within the button";
    // Being declared after `dc`, `bitmap` is destroyed before it and has to be deselected here.
    // The toolkit's font is put back as well.
    dc.SelectObject(oldFont);
    dc.SelectObject(oldBitmap);
}

// ---- copies -------------------------------------------------------------------------------------------------------

TEST(KTRibbonButtonTest, ToolbarCopiesTakeTheKindTheButtonAsksFor)
{
    RibbonHost host;
    const struct {
        int kind;
        CRuntimeClass* made;  // null: no copy
        int checkStyle;
    } rows[] = {
        {CKTRibbonButton::kQATButton, RUNTIME_CLASS(CKTRibbonButton), -1},
        {CKTRibbonButton::kQATCheckBox, RUNTIME_CLASS(CKTRibbonCheckBox), CKTRibbonCheckBox::kCheckBox},
        {CKTRibbonButton::kQATRadioButton, RUNTIME_CLASS(CKTRibbonRadioButton), CKTRibbonCheckBox::kCheckBox},
        {CKTRibbonButton::kQATSwitch, RUNTIME_CLASS(CKTRibbonCheckBox), CKTRibbonCheckBox::kSwitch},
        {7, nullptr, -1},
    };
    for (const auto& row : rows) {
        CKTRibbonButton original(ribbon_fixture::kLogPane, "Log View\no", 0, -1);
        original.SetParentWnd(&host.bar);
        original.m_nQATKind = row.kind;
        // The caller owns the copy. It is declared after `original`, so it is deleted first and
        // its link to the original stays valid for its whole life.
        std::unique_ptr<CKTBaseRibbonElement> copy(original.CreateQATCopy());
        if (row.made == nullptr) {
            EXPECT_EQ(copy, nullptr) << row.kind;
            continue;
        }
        ASSERT_NE(copy, nullptr) << row.kind;
        EXPECT_EQ(copy->GetRuntimeClass(), row.made) << row.kind;
        EXPECT_EQ(copy->GetOriginal(), &original);
        EXPECT_TRUE(copy->IsOnQAT());
        if (auto* box = dynamic_cast<CKTRibbonCheckBox*>(copy.get())) {
            EXPECT_EQ(box->GetCheckStyle(), row.checkStyle);
        }
        // Cleared so that the list afterwards holds what this copy sent: one command with the
        // original's ID.
        host.frame->commands.clear();
        EXPECT_TRUE(copy->ExecuteCommand(FALSE));
        EXPECT_EQ(host.frame->commands, std::vector<UINT>{ribbon_fixture::kLogPane}) << row.kind;
    }
}

TEST(KTRibbonButtonTest, CopyFromLeavesNoHandleItDestroyed)
{
    for (BOOL noMnemonic : {FALSE, TRUE}) {
        CKTRibbonButton target(2, "Target", 0, 0);
        target.m_bNoMnemonicText = noMnemonic;
        GiveOwnedMenu(target);
        // The handle is saved because CopyFrom removes it from the target, and IsMenu below needs
        // it to tell whether the menu itself was destroyed.
        const HMENU ownedMenu = target.GetMenu();
        // LoadIcon returns a shared system icon that must not be destroyed. CopyIcon makes a
        // separate one that the button can own and destroy.
        target.m_hLargeIcon = ::CopyIcon(::LoadIcon(nullptr, IDI_APPLICATION));
        target.m_hSmallIcon = ::CopyIcon(::LoadIcon(nullptr, IDI_APPLICATION));
        target.m_bOwnsIcons = TRUE;
        // The source has no menu and no icons, so a handle still found in the target after the
        // copy would be a stale one of its own.
        CKTRibbonButton source(3, "Source", 1, 1);
        target.CopyFrom(source);
        EXPECT_FALSE(::IsMenu(ownedMenu)) << "the owned menu is destroyed, noMnemonic " << noMnemonic;
        EXPECT_EQ(target.GetMenu(), nullptr) << "and its handle is gone, noMnemonic " << noMnemonic;
        EXPECT_FALSE(target.OwnsMenu());
        EXPECT_EQ(target.GetLargeIcon(), nullptr) << noMnemonic;
        EXPECT_EQ(target.GetSmallIcon(), nullptr) << noMnemonic;
        EXPECT_FALSE(target.OwnsIcons());
        EXPECT_EQ(target.GetID(), 3u);
        EXPECT_EQ(target.m_nSmallImageIndex, 1);
    }
    // A shared menu stays with its owner: the copy never destroys it.
    CKTRibbonButton owner(4, "Owner", 0, 0);
    GiveOwnedMenu(owner);
    {
        // The inner scope destroys the copy before the IsMenu check. Had it deleted the shared
        // menu, the owner's handle would no longer name a menu.
        CKTRibbonButton copy;
        copy.CopyFrom(owner);
        EXPECT_EQ(copy.GetMenu(), owner.GetMenu());
        EXPECT_FALSE(copy.OwnsMenu());
    }
    EXPECT_TRUE(::IsMenu(owner.GetMenu()));
}

TEST(KTRibbonButtonTest, ImagesBecomeIconsFromTheCategoryOrTheButtonsOwnIcons)
{
    RibbonHost host;
    auto home = ribbon_fixture::MakeHomeCategory(&host.bar);
    CKTRibbonButton fromStrip(1, "Start", 7, 7);
    fromStrip.SetParentCategory(home.get());
    const HICON icon = ::CopyIcon(::LoadIcon(nullptr, IDI_APPLICATION));
    CKTRibbonButton withIcon(2, icon, "About", TRUE);
    CKTRibbonButton none(3, "Nothing", -1, -1);
    const struct {
        const char* why;
        CKTRibbonButton* button;
        BOOL large;
        CSize size;  // (0, 0): no icon
    } rows[] = {
        {"small strip image", &fromStrip, FALSE, {16, 16}},
        {"large strip image", &fromStrip, TRUE, {32, 32}},
        {"the button's own icon", &withIcon, FALSE, CKTGlobalUtils::GetIconSize(icon)},
        {"no image", &none, TRUE, {0, 0}},
    };
    for (const auto& row : rows) {
        // CopyImageIcon gives the caller an icon to destroy, which happens below. Null stands for
        // no image, and GetIconSize then reports (0, 0), as the last row expects.
        const HICON copy = row.button->CopyImageIcon(row.large);
        EXPECT_EQ(CKTGlobalUtils::GetIconSize(copy), row.size) << row.why;
        if (copy != nullptr) {
            EXPECT_NE(copy, icon) << "a new icon for the caller, " << row.why;
            ::DestroyIcon(copy);
        }
    }
    // Unlike the result of CopyImageIcon, this icon stays with the button, so the test does not
    // destroy it.
    const HICON scaled = fromStrip.GetScaledImageIcon();
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(fromStrip.GetScaledImageIcon(), scaled) << "made once and kept";
    std::unique_ptr<CKTBaseRibbonElement> copy(fromStrip.CreateQATCopy());
    EXPECT_EQ(static_cast<CKTRibbonButton*>(copy.get())->GetScaledImageIcon(), scaled) << "a copy shows its original's";
    EXPECT_EQ(none.GetScaledImageIcon(), nullptr);
}

TEST(KTRibbonButtonTest, ReplaceSubItemFindsNestedItemsAndTakesTheirProperties)
{
    CKTRibbonButton button(10, "Help\nh", -1, -1);
    // The button takes over the items passed to AddSubItem, so the test does not delete them.
    auto* nested = new CKTRibbonButton(20, "More", -1, -1);
    nested->AddSubItem(new CKTRibbonButton(21, "&Manual (F1)", 4, -1));
    button.AddSubItem(nested);
    button.AddSubItem(new CKTRibbonButton(30, "&About", -1, -1));

    auto* replacement = new CKTRibbonButton;
    // Item 21 lies under item 20, so the search has to go down a level. With TRUE the replacement
    // takes the old item's text and image index.
    EXPECT_TRUE(button.ReplaceSubItem(21, replacement, TRUE));
    EXPECT_EQ(button.FindByID(21), replacement);
    EXPECT_STREQ(replacement->GetText().GetString(), "&Manual (F1)");
    EXPECT_EQ(replacement->m_nSmallImageIndex, 4);

    // An ID of 0 counts as missing. With FALSE the replacement keeps what it already has: here it
    // gains the ID 30 but not the label "&About".
    auto* partial = new CKTRibbonButton(0, "Own label", -1, -1);
    EXPECT_TRUE(button.ReplaceSubItem(30, partial, FALSE));
    EXPECT_EQ(partial->GetID(), 30u) << "a missing id is taken";
    EXPECT_STREQ(partial->GetText().GetString(), "Own label") << "its own label stays";

    // A refused replacement stays with the caller, so it is held in a unique_ptr, unlike the two
    // that the button accepted.
    std::unique_ptr<CKTRibbonButton> unused(new CKTRibbonButton);
    EXPECT_FALSE(button.ReplaceSubItem(99, unused.get(), TRUE));
    EXPECT_TRUE(button.HasMenu());
}

TEST(KTRibbonButtonTest, AccessibilityNamesADropDownAndItsOpenState)
{
    // Over its command part the button still has the role of a drop-down, but its action is
    // "Press" and it reports no popup. Elsewhere the action of a button with a menu follows
    // whether that menu is open.
    const struct {
        bool menu, dropped, commandPart;
        int role;
        const char* action;
        int stateBits;
    } rows[] = {
        {false, false, false, ROLE_SYSTEM_PUSHBUTTON, "Press", 0},
        {true, false, false, ROLE_SYSTEM_BUTTONDROPDOWN, "Open", STATE_SYSTEM_HASPOPUP},
        {true, true, false, ROLE_SYSTEM_BUTTONDROPDOWN, "Close", STATE_SYSTEM_HASPOPUP | STATE_SYSTEM_PRESSED},
        {true, false, true, ROLE_SYSTEM_BUTTONDROPDOWN, "Press", 0},
    };
    for (const auto& row : rows) {
        CKTRibbonButton button(5, "&Start", 0, -1);
        button.m_rect = CRect(0, 0, 40, 20);
        if (row.menu) button.AddSubItem(new CKTRibbonButton(6, "Item", -1, -1));
        button.m_bIsDroppedDown = row.dropped;
        button.m_bIsHighlighted = row.commandPart;
        button.m_bCommandAreaHighlighted = row.commandPart;
        CKTAccessibilityData data;
        button.FillAccessibilityData(nullptr, data);
        EXPECT_STREQ(data.m_strAccName.GetString(), "Start");
        EXPECT_EQ(data.m_nAccRole, row.role);
        EXPECT_STREQ(data.m_strAccDefAction.GetString(), row.action);
        EXPECT_EQ(data.m_bAccState & (STATE_SYSTEM_HASPOPUP | STATE_SYSTEM_PRESSED), row.stateBits);
    }
}

}  // namespace
