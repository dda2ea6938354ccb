// The calendar and colour menu buttons: a value set in one button reaches
// every button of its command and none of another, their archives (with
// the take-over from a live button and the bounded palette count), the
// colour strip, the document colours and the calendar popup refused while
// customising; where the look places a calendar button's content, and
// pictures of both kinds.
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/toolbars/ArchiveBytes.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/themes/KTVisualManagerXP.h"
#include "toolkit/toolbars/KTCalendarMenuButton.h"
#include "toolkit/toolbars/KTCalendarPopup.h"
#include "toolkit/toolbars/KTColorBar.h"
#include "toolkit/toolbars/KTColorMenuButton.h"
#include "toolkit/toolbars/KTColorPopup.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTDowncast.h"

namespace kt_calendar_color_menu_button_test {

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PumpUntilIdle;

namespace {

// Each kind has two commands: the first is shared by several buttons, the second belongs to a
// button that must stay untouched.
constexpr UINT kDateCommand = 0x8401, kOtherDateCommand = 0x8402;
constexpr UINT kColorCommand = 0x8411, kOtherColorCommand = 0x8412;

// A frame that answers the document-colours message and counts the asks.
class DocumentFrame : public CFrameWnd {
public:
    int asks = 0;

protected:
    // The message carries a pointer to the sender's colour list in lParam. The frame only appends
    // to that list and does not keep the pointer; the message ends here without reaching the base
    // class.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CKTColorMenuButton::DocumentColorsMessage()) {
            ++asks;
            auto* colors = reinterpret_cast<CList<COLORREF, COLORREF>*>(lParam);
            colors->AddTail(RGB(10, 20, 30));
            colors->AddTail(RGB(40, 50, 60));
            return 0;
        }
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
};

// Two toolbars in one frame, so that buttons of the same command can sit in different bars and a
// value has to travel between them. The frame is on the heap because a CFrameWnd deletes itself
// when its window is destroyed; the bars are members and outlive their windows.
class KTCalendarColorMenuButtonTest : public toolbartest::ToolbarResourcesTest {
protected:
    void SetUp() override
    {
        toolbartest::ToolbarResourcesTest::SetUp();
        // The last date and colour of a command are recorded class-wide, not in a button. Values
        // left by an earlier test would otherwise answer GetDateByCmdID and GetColorByCmdID here,
        // so they are cleared before and after each test.
        CKTCalendarMenuButton::ForgetDates();
        CKTColorMenuButton::ForgetColors();
        frame = new DocumentFrame;
        ASSERT_TRUE(frame->Create(nullptr, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 300)));
        for (CKTToolBar* bar : {&first, &second}) {
            ASSERT_TRUE(bar->CreateToolBar(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, bar == &first ? 101 : 102));
            bar->SetOwner(frame);
        }
    }
    void TearDown() override
    {
        // The bars go before the frame that is their parent. The window check covers a SetUp that
        // stopped at a failed assertion before both bars existed.
        for (CKTToolBar* bar : {&first, &second})
            if (bar->GetSafeHwnd() != nullptr) bar->DestroyWindow();
        frame->DestroyWindow();
        CKTCalendarMenuButton::ForgetDates();
        CKTColorMenuButton::ForgetColors();
        toolbartest::ToolbarResourcesTest::TearDown();
    }
    // Puts a heap button into the bar and lays the bar out again. The tests keep using the
    // returned pointer to look at the button in the bar, so it is good only as long as the bar
    // holds that button.
    template <class Button>
    Button* Add(CKTToolBar& bar, Button* button)
    {
        bar.InsertButtonObject(button);
        bar.RecalcLayout();
        return button;
    }

    HeadlessDesktop desktop{640, 480};
    DocumentFrame* frame = nullptr;
    CKTToolBar first, second;
};

}  // namespace

TEST_F(KTCalendarColorMenuButtonTest, ADateReachesEveryButtonOfItsCommandAndNoneOfAnother)
{
    auto* one = Add(first, new CKTCalendarMenuButton(kDateCommand, -1, "Date"));
    auto* two = Add(second, new CKTCalendarMenuButton(kDateCommand, -1, "Date"));
    auto* other = Add(second, new CKTCalendarMenuButton(kOtherDateCommand, -1, "Other"));
    const COleDateTime before = other->GetDate();
    const struct Row {
        const char* why;
        CKTCalendarMenuButton* picked;
        BOOL notify;
        COleDateTime date;
        bool oneHas, twoHas;
    } rows[] = {
        {"picked in the first: both show it", one, TRUE, COleDateTime(2026, 3, 14, 0, 0, 0), true, true},
        {"picked in the second: both show it", two, TRUE, COleDateTime(2025, 12, 1, 0, 0, 0), true, true},
        {"set without notifying: only that one", one, FALSE, COleDateTime(2024, 2, 29, 0, 0, 0), true, false},
    };
    // The rows build on each other: after the second, both buttons hold 1 December 2025. The third
    // sets 29 February 2024 in the first button alone, so the second must still show the December
    // date.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // Taken before SetDate, as the row without notification compares the second button with
        // the date it had until then.
        const COleDateTime twoBefore = two->GetDate();
        row.picked->SetDate(row.date, row.notify);
        EXPECT_EQ(one->GetDate() == row.date, row.oneHas);
        EXPECT_EQ(two->GetDate() == (row.twoHas ? row.date : twoBefore), true);
        // The record follows the last SetDate even when the other buttons are not told, so after
        // the third row it differs from what the second button shows.
        COleDateTime recorded;
        ASSERT_TRUE(CKTCalendarMenuButton::GetDateByCmdID(kDateCommand, recorded));
        EXPECT_TRUE(recorded == row.date) << "the last date of the command";
        EXPECT_TRUE(other->GetDate() == before) << "another command is untouched";
    }
    COleDateTime none;
    EXPECT_FALSE(CKTCalendarMenuButton::GetDateByCmdID(0x9999, none));
}

TEST_F(KTCalendarColorMenuButtonTest, ACalendarButtonArchiveKeepsItsSettingsAndTakesALiveButtonsDate)
{
    auto* live = Add(first, new CKTCalendarMenuButton(kDateCommand, -1, "Date"));
    live->SetDate(COleDateTime(2026, 7, 4, 0, 0, 0), FALSE);
    // This button is never put into a bar, so the live one is the button of the command that the
    // load can find.
    CKTCalendarMenuButton saved(kDateCommand, 3, "Date");
    saved.m_nSettings[0] = 5;
    saved.m_nSettings[3] = 9;
    const toolbartest::Bytes bytes = toolbartest::Store([&](CArchive& archive) { saved.SerializeButton(archive); });
    CKTCalendarMenuButton loaded;
    ASSERT_TRUE(toolbartest::Load(bytes, [&](CArchive& archive) { loaded.SerializeButton(archive); }));
    EXPECT_EQ(loaded.m_nID, kDateCommand);
    EXPECT_EQ(loaded.m_nSettings[0], 5);
    // Left unset above: -1 is the default of a setting and has to survive the archive just as the
    // values 5 and 9 do.
    EXPECT_EQ(loaded.m_nSettings[1], -1);
    EXPECT_EQ(loaded.m_nSettings[3], 9);
    EXPECT_TRUE(loaded.GetDate() == live->GetDate()) << "the live button's date is taken over";

    CKTCalendarMenuButton copy;
    copy.CopyFrom(*live);
    COleDateTime recorded;
    ASSERT_TRUE(CKTCalendarMenuButton::GetDateByCmdID(kDateCommand, recorded));
    EXPECT_TRUE(recorded == live->GetDate()) << "a copy records its date";
}

TEST_F(KTCalendarColorMenuButtonTest, NoCalendarPopupWhileCustomising)
{
    auto* button = Add(first, new CKTCalendarMenuButton(kDateCommand, -1, "Date"));
    EXPECT_TRUE(button->IsEmptyMenuAllowed());
    EXPECT_FALSE(button->HasBadge());
    const struct Row {
        const char* why;
        BOOL customizing, forCustomize, opens;
    } rows[] = {
        {"normally it opens", FALSE, FALSE, TRUE},
        {"customising: refused", TRUE, FALSE, FALSE},
        {"customising, made for the customisation: opens", TRUE, TRUE, TRUE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        KTToolBarClass::SetCustomizeMode(row.customizing);
        // CreatePopupMenu makes just the object; its window comes with CreatePopup below. Until
        // then the unique_ptr owns the popup, and it goes on owning one whose window was refused.
        std::unique_ptr<CKTPopupMenu> made(button->CreatePopupMenu());
        auto* popup = DYNAMIC_DOWNCAST(CCalendarPopup, made.get());
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(popup->GetDate() == button->GetDate());
        EXPECT_EQ(popup->GetCommand(), kDateCommand);
        // Set between making the object and creating its window, because CreatePopup is the step
        // that refuses in customise mode.
        popup->m_bForCustomize = row.forCustomize;
        const BOOL created = popup->CreatePopup(frame, 50, 50, nullptr);
        EXPECT_EQ(created, row.opens);
        // Switched back before the popup is closed and before the next row, since the mode is
        // shared by the whole toolbar code.
        KTToolBarClass::SetCustomizeMode(FALSE);
        if (created) {
            popup->SendMessage(WM_CLOSE);  // the popup deletes itself
            // Gives up ownership without deleting: once its window has closed, the popup has
            // deleted itself, and the unique_ptr would delete it a second time at the end of the
            // row.
            made.release();
            PumpUntilIdle();
        }
    }
}

TEST_F(KTCalendarColorMenuButtonTest, AColourReachesEveryButtonOfItsCommandAndNoneOfAnother)
{
    auto* one = Add(first, new CKTColorMenuButton(kColorCommand, -1, "Colour"));
    auto* two = Add(second, new CKTColorMenuButton(kColorCommand, -1, "Colour"));
    auto* other = Add(second, new CKTColorMenuButton(kOtherColorCommand, -1, "Other"));
    one->SetColor(RGB(200, 0, 0), TRUE);
    EXPECT_EQ(two->GetColor(), RGB(200, 0, 0));
    // -1 is the value of a button for which no colour has been chosen; the notification for the
    // first command must not change it.
    EXPECT_EQ(other->GetColor(), COLORREF(-1));
    two->SetColor(RGB(0, 0, 200), FALSE);
    EXPECT_EQ(one->GetColor(), RGB(200, 0, 0)) << "not notified";
    // As with the dates, the record takes the newest colour even without notification: the first
    // button still shows red while the command's recorded colour is blue.
    EXPECT_EQ(CKTColorMenuButton::GetColorByCmdID(kColorCommand), RGB(0, 0, 200));
    EXPECT_EQ(CKTColorMenuButton::GetColorByCmdID(kOtherColorCommand), COLORREF(-1));
}

TEST_F(KTCalendarColorMenuButtonTest, AColourButtonArchiveTable)
{
    CArray<COLORREF, COLORREF> palette;
    for (COLORREF color : {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)}) palette.Add(color);
    CKTColorMenuButton saved(kColorCommand, 2, "Colour");
    saved.SetColors(palette);
    saved.SetColumnsNumber(3);
    saved.EnableAutomaticButton("Automatic", RGB(1, 2, 3));
    saved.EnableOtherButton("More...", FALSE);
    // Differs from each colour the rows expect, so it would show up in the loaded button if the
    // archive did carry the current colour.
    saved.SetColor(RGB(9, 9, 9), FALSE);
    const toolbartest::Bytes bytes = toolbartest::Store([&](CArchive& archive) { saved.SerializeButton(archive); });

    const struct Row {
        const char* why;
        COLORREF live;  // the colour of a live button of the command; -2: none
        COLORREF loaded;
    } rows[] = {
        {"the colour itself is not archived", COLORREF(-2), COLORREF(-1)},
        {"a live button's -1 is not taken over", COLORREF(-1), COLORREF(-1)},
        {"a live button's colour is taken over", RGB(7, 7, 7), RGB(7, 7, 7)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        CKTColorMenuButton* live = nullptr;
        // -2 serves this table alone as a mark for "no live button"; -1 could not, because it is a
        // real state of a button and has a row of its own.
        if (row.live != COLORREF(-2)) {
            live = Add(first, new CKTColorMenuButton(kColorCommand, -1, "Live"));
            live->SetColor(row.live, FALSE);
        }
        CKTColorMenuButton loaded;
        ASSERT_TRUE(toolbartest::Load(bytes, [&](CArchive& archive) { loaded.SerializeButton(archive); }));
        EXPECT_EQ(loaded.GetColor(), row.loaded);
        // The palette and the automatic colour come from the archive in each row, whatever the
        // live button holds.
        ASSERT_EQ(loaded.GetColors().GetSize(), 3);
        EXPECT_EQ(loaded.GetColors()[2], RGB(0, 0, 255));
        EXPECT_EQ(loaded.GetAutomaticColor(), RGB(1, 2, 3));
        // Takes the live button out again, so that the next row's load meets just the button that
        // row adds.
        if (live != nullptr) first.RemoveButtonAt(first.CommandToIndex(kColorCommand));
    }
}

TEST_F(KTCalendarColorMenuButtonTest, AnArchivedPaletteCountBeyondAPaletteFailsTheLoad)
{
    CKTColorMenuButton saved(kColorCommand, 2, "Colour");
    toolbartest::Bytes bytes = toolbartest::Store([&](CArchive& archive) { saved.SerializeButton(archive); });
    // The count follows the menu button's own part: find it as the stored
    // empty palette's count and make it huge.
    const toolbartest::Bytes menuPart =
        toolbartest::Store([&](CArchive& archive) { saved.CKTToolbarMenuButton::SerializeButton(archive); });
    ASSERT_LT(menuPart.size() + 4, bytes.size());
    const DWORD huge = 0x7FFFFFF0;
    // Replaces the count of 0 with 2,147,483,632. The load has to refuse it by throwing, which
    // Load reports as FALSE, and must leave the palette empty.
    memcpy(bytes.data() + menuPart.size(), &huge, sizeof huge);
    CKTColorMenuButton loaded;
    EXPECT_FALSE(toolbartest::Load(bytes, [&](CArchive& archive) { loaded.SerializeButton(archive); }));
    EXPECT_EQ(loaded.GetColors().GetSize(), 0) << "the defaults stay";
    EXPECT_EQ(loaded.GetAutomaticColor(), COLORREF(0));
}

TEST_F(KTCalendarColorMenuButtonTest, StripColoursTable)
{
    CKTColorMenuButton button(kColorCommand, 0, "Colour");
    button.EnableAutomaticButton("Automatic", RGB(0, 128, 0));
    const struct Row {
        const char* why;
        COLORREF color;
        BOOL disabled;
        COLORREF strip;
    } rows[] = {
        {"-1 shows the automatic colour", COLORREF(-1), FALSE, RGB(0, 128, 0)},
        {"a colour shows itself", RGB(200, 10, 10), FALSE, RGB(200, 10, 10)},
        {"disabled: the shadow colour", RGB(200, 10, 10), TRUE, globalData.clrBtnShadow},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        button.SetColor(row.color, FALSE);
        // SetStyle replaces the whole style, so 0 also clears a disabled state. The last two rows
        // use the same colour to show that the disabled state outweighs it.
        button.SetStyle(row.disabled ? CKTToolbarButton::kDisabled : 0);
        EXPECT_EQ(button.GetStripColor(), row.strip);
    }
}

TEST_F(KTCalendarColorMenuButtonTest, DocumentColoursAreAskedOncePerOpening)
{
    auto* button = Add(first, new CKTColorMenuButton(kColorCommand, -1, "Colour"));
    button->EnableDocumentColors("Document");
    // The document is asked while the popup object is made, not when its window opens. Neither
    // popup here gets a window, so the unique_ptrs delete them.
    std::unique_ptr<CKTPopupMenu> popup(button->CreatePopupMenu());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(frame->asks, 1);
    button->EnableDocumentColors("Document", FALSE);
    std::unique_ptr<CKTPopupMenu> plain(button->CreatePopupMenu());
    EXPECT_EQ(frame->asks, 1) << "not asked without document colours";
}

TEST_F(KTCalendarColorMenuButtonTest, GoldenColourButtons)
{
    // The sizes are class-wide and are set before painting, because the picture depends on them.
    CKTToolBar::SetSizes(CSize(30, 24), CSize(16, 15));
    CArray<COLORREF, COLORREF> palette;
    palette.Add(RGB(255, 0, 0));
    const struct Row {
        const char* why;
        COLORREF color;
        BOOL disabled;
    } rows[] = {{"automatic", COLORREF(-1), FALSE}, {"a colour", RGB(220, 40, 40), FALSE}, {"disabled", RGB(220, 40, 40), TRUE}};
    // Three cells of 40 by 30 pixels; the negative height makes the canvas top-down. The 32 pixel
    // wide buttons start at x = 4, 44 and 84, which leaves the background visible around each.
    marlevo::testkit::PixelCanvas canvas(3 * 40, -30, 0xFFF0F0F0u);
    CDC* dc = CDC::FromHandle(canvas.dc());
    int x = 4;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        CKTColorMenuButton button(kColorCommand, 0, "Colour");
        button.SetColors(palette);
        button.EnableAutomaticButton("Automatic", RGB(0, 0, 160));
        button.SetColor(row.color, FALSE);
        button.SetStyle(row.disabled ? CKTToolbarButton::kDisabled : 0);
        // These buttons are not in a bar, so the test makes the attach call itself before
        // painting.
        button.OnAttachToParent(nullptr);
        button.Paint(dc, CRect(x, 3, x + 32, 27), nullptr, TRUE, FALSE, FALSE, TRUE, TRUE);
        x += 40;
    }
    const char* name = "color_menu_buttons";
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(
        canvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/toolbars/golden/" + name + ".png", 0, name));
}

namespace {

// A calendar button that shows where it put its arrow.
class ArrowedCalendarButton : public CKTCalendarMenuButton {
public:
    using CKTCalendarMenuButton::CKTCalendarMenuButton;
    CRect Arrow() const { return m_rectArrow; }
};

// As plain numbers, the four edges are printed one by one when a comparison fails.
std::vector<LONG> Edges(const CRect& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

// A base look with a wider menu-button inset and a content offset.
class RoomyMenuButtonLook : public CKTVisualManager {
public:
    CSize GetMenuButtonContentOffset() override { return CSize(6, 4); }
    int GetMenuButtonInset() override { return 5; }
};

}  // namespace

TEST_F(KTCalendarColorMenuButtonTest, TheLookPlacesACalendarButtonsContent)
{
    const CSize glyph = CMenuGlyphs::GlyphSize();
    const CRect rect(0, 0, 60, 24);
    const struct Row {
        const char* why;
        bool roomy;
        int image;  // -1: text only
        BOOL horizontal;
        CRect arrow;
    } rows[] = {
        {"base, text: inset 2 across the bar", false, -1, TRUE, CRect(60 - glyph.cx - 2, 2, 60, 22)},
        {"base, image: one more pixel each side", false, 0, TRUE, CRect(59 - glyph.cx - 2, 3, 59, 21)},
        {"base, vertical bar: inset across it", false, -1, FALSE, CRect(2, 24 - glyph.cy - 2, 58, 24)},
        {"roomy, text: inset 5", true, -1, TRUE, CRect(60 - glyph.cx - 2, 5, 60, 19)},
        {"roomy, image: half the offset and a pixel", true, 0, TRUE, CRect(56 - glyph.cx - 2, 8, 56, 16)},
    };
    marlevo::testkit::PixelCanvas canvas(60, -24);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        CKTVisualManager::DestroyCurrent();
        // Constructing the look is what makes it current; nothing else hands it over. Without one,
        // the button falls back to the base look, since the previous look was destroyed just
        // above. The button is declared later and so goes before the look.
        std::unique_ptr<RoomyMenuButtonLook> roomy(row.roomy ? new RoomyMenuButtonLook : nullptr);
        ArrowedCalendarButton button(kDateCommand, row.image, "Date");
        // The image set passed to Paint is null, so this flag, not a real picture, is what selects
        // the layout with an image.
        button.m_bImage = row.image >= 0;
        button.Paint(CDC::FromHandle(canvas.dc()), rect, nullptr, row.horizontal, FALSE, FALSE, TRUE, TRUE);
        EXPECT_EQ(Edges(button.Arrow()), Edges(row.arrow));
    }
    CKTVisualManager::DestroyCurrent();
}

TEST_F(KTCalendarColorMenuButtonTest, GoldenCalendarButtons)
{
    const struct Row {
        const char* why;
        UINT style;
        BOOL highlighted, horizontal;
    } rows[] = {{"normal", 0, FALSE, TRUE},
                {"highlighted", 0, TRUE, TRUE},
                {"pressed", CKTToolbarButton::kPressed, FALSE, TRUE},
                {"disabled", CKTToolbarButton::kDisabled, FALSE, TRUE},
                {"on a vertical bar", 0, FALSE, FALSE}};
    // The base look above, the XP look (which frames hot and pressed buttons) below.
    marlevo::testkit::PixelCanvas canvas(5 * 64, -88, 0xFFF0F0F0u);
    CDC* dc = CDC::FromHandle(canvas.dc());
    // Each band is 44 pixels high and starts 4 pixels down: buttons begin at y = 4 and y = 48. The
    // 38 pixel high one for a vertical bar ends at 42 and 86, inside its band and the 88 pixel
    // canvas.
    for (const int band : {0, 1}) {
        CKTVisualManager::DestroyCurrent();
        std::unique_ptr<CKTVisualManager> xp(band == 1 ? new CKTVisualManagerXP : nullptr);
        int x = 4;
        for (const Row& row : rows) {
            SCOPED_TRACE(row.why);
            CKTCalendarMenuButton button(kDateCommand, -1, "Date");
            button.m_bText = TRUE;
            button.m_bImage = FALSE;
            button.SetStyle(row.style);
            const int top = 4 + band * 44;
            const CRect rect = row.horizontal ? CRect(x, top, x + 56, top + 24) : CRect(x, top, x + 56, top + 38);
            button.Paint(dc, rect, nullptr, row.horizontal, FALSE, row.highlighted, TRUE, TRUE);
            x += 64;
        }
    }
    // The XP look has already gone with its band; this leaves no current look behind for the next
    // test.
    CKTVisualManager::DestroyCurrent();
    const char* name = "calendar_menu_buttons";
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(
        canvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/toolbars/golden/" + name + ".png", 2, name));
}


// A colour button's popup tears off into a docking colour bar of the frame
// with the button's colours; a popup no colour button made tears off nothing.
TEST_F(KTCalendarColorMenuButtonTest, AColourPopupTearsOffOnlyForAColourButton)
{
    auto* button = Add(first, new CKTColorMenuButton(kColorCommand, -1, "Colour"));
    // The popup gets no window in this test: tearing off needs only the object and its parent
    // button, and the unique_ptr deletes it at the end.
    std::unique_ptr<CKTPopupMenu> made(button->CreatePopupMenu());
    auto* popup = DYNAMIC_DOWNCAST(CColorPopup, made.get());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->CreateTearOffBar(frame, 0xE901, "Colours"), nullptr) << "no parent button yet";
    popup->SetParentButton(button);
    std::unique_ptr<CKTToolBar> tornOff(popup->CreateTearOffBar(frame, 0xE901, "Colours"));
    ASSERT_NE(tornOff, nullptr);
    EXPECT_NE(DYNAMIC_DOWNCAST(CKTColorBar, tornOff.get()), nullptr);
    EXPECT_EQ(tornOff->GetDlgCtrlID(), 0xE901);
    CString title;
    tornOff->GetWindowText(title);
    EXPECT_EQ(title, CString("Colours"));
    EXPECT_NE(tornOff->GetBarStyle() & CBRS_TOOLTIPS, 0u);
    EXPECT_NE(tornOff->GetBarStyle() & CBRS_FLYBY, 0u);
    // The bar's window is destroyed while the object is still whole; the unique_ptr then deletes
    // the object, which is not tied to a window any more.
    tornOff->DestroyWindow();
    popup->SetParentButton(nullptr);
    CKTCalendarMenuButton calendar(kDateCommand, -1, "Date");
    popup->SetParentButton(&calendar);
    EXPECT_EQ(popup->CreateTearOffBar(frame, 0xE902, "Colours"), nullptr) << "another kind of button";
    // The calendar button is a local declared after the popup and is destroyed before it, so the
    // popup must not be left pointing to it.
    popup->SetParentButton(nullptr);
}


// Layout counts beyond what a palette holds (a damaged archive) load as
// "the palette lays itself out": a column count of 2^31 - 16 used to reach
// the bar's size arithmetic.
TEST_F(KTCalendarColorMenuButtonTest, ArchivedLayoutCountsBeyondAPaletteLoadAsAutomatic)
{
    CKTColorMenuButton saved(kColorCommand, 2, "Colour");
    saved.SetColumnsNumber(4);
    toolbartest::Bytes bytes = toolbartest::Store([&](CArchive& archive) { saved.SerializeButton(archive); });
    // The base part's length again gives the offset. An empty palette is a 4-byte count with no
    // colours after it, so the column count follows directly.
    const toolbartest::Bytes menuPart =
        toolbartest::Store([&](CArchive& archive) { saved.CKTToolbarMenuButton::SerializeButton(archive); });
    const size_t columnsAt = menuPart.size() + 4;  // after the empty palette's count
    ASSERT_LT(columnsAt + 4, bytes.size());
    // Loads the unchanged bytes first, so that the -1 below can be put down to the changed count
    // and not to a column count that never survives the archive.
    CKTColorMenuButton kept;
    ASSERT_TRUE(toolbartest::Load(bytes, [&](CArchive& archive) { kept.SerializeButton(archive); }));
    EXPECT_EQ(kept.GetColumnsNumber(), 4);
    const DWORD huge = 0x7FFFFFF0;
    memcpy(bytes.data() + columnsAt, &huge, sizeof huge);
    CKTColorMenuButton loaded;
    // Unlike a palette count that is too large, an impossible column count does not fail the load:
    // it is replaced with -1, and the rest of the button is still read.
    ASSERT_TRUE(toolbartest::Load(bytes, [&](CArchive& archive) { loaded.SerializeButton(archive); }));
    EXPECT_EQ(loaded.GetColumnsNumber(), -1);
}

}  // namespace kt_calendar_color_menu_button_test
