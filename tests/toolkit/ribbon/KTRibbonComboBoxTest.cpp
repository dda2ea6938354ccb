// The ribbon combo box: sorted and unsorted insertion with the index each
// call answers, separators, finding without regard to case, dropping the
// list down (with and without an edit box), a choice from the list, copies
// kept in step, and the calculator's starting value.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>
#include <vector>

#include "platform/testkit/InputScript.h"
#include "platform/user/Inject.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/ribbon/EditRibbonHost.h"
#include "toolkit/controls/KTCalculatorButton.h"
#include "toolkit/controls/KTCalculatorPopup.h"
#include "toolkit/controls/KTDropDownList.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/dialog/KTDialog.h"
#include "toolkit/ribbon/KTRibbonMessages.h"
#include "toolkit/ribbon/elements/KTRibbonEditCtrl.h"
#include "toolkit/themes/KTVisualManager.h"

// The dialog a combo box drops down in place of its list (template 171 of the tests' resources).
class CComboDropDialog : public CKTDialog {
    // The dynamic-creation macros give the class the run-time class object that the dialog test
    // stores in m_pPopupDialogClass. Creation through it needs a default constructor, so a
    // constructor added here with arguments would need one without arguments beside it.
    DECLARE_DYNCREATE(CComboDropDialog)
};
IMPLEMENT_DYNCREATE(CComboDropDialog, CKTDialog)

namespace combo_test {
namespace {

namespace rf = ribbon_fixture;
namespace tk = marlevo::testkit;
using rf::EditRibbonHost;

// Joins the item texts in index order, each followed by one space, so expected strings end in a
// space and an empty box gives an empty string. Separators are not counted by GetCount and so
// never show up here.
std::string Items(const CKTRibbonComboBox& combo)
{
    std::string items;
    for (int i = 0; i < combo.GetCount(); ++i) items += std::string(combo.GetItem(i).GetString()) + " ";
    return items;
}

TEST(KTRibbonComboBox, InsertionAnswersWhereTheItemStands)
{
    // Each answer is the index at the moment of that call, not the final one. Ascending b, a, c: b
    // lands at 0, a goes in front of it at 0, and c lands at 2. Descending: b at 0, a behind it at
    // 1, c in front at 0.
    const struct {
        const char* why;
        int sort;
        std::vector<const char*> added;
        std::vector<int> answers;
        const char* order;
    } rows[] = {
        {"unsorted: appended", CKTRibbonComboBox::kUnsorted, {"b", "a", "c"}, {0, 1, 2}, "b a c "},
        {"ascending", CKTRibbonComboBox::kAscending, {"b", "a", "c"}, {0, 0, 2}, "a b c "},
        {"descending", CKTRibbonComboBox::kDescending, {"b", "a", "c"}, {0, 1, 0}, "c b a "},
        {"a duplicate answers the existing item", CKTRibbonComboBox::kAscending, {"b", "a", "c", "B"}, {0, 0, 2, 1},
         "a b c "},
        {"case is ignored when sorting", CKTRibbonComboBox::kAscending, {"beta", "Alpha", "gamma"}, {0, 0, 2},
         "Alpha beta gamma "},
    };
    for (const auto& row : rows) {
        CKTRibbonComboBox combo(1, TRUE, -1, "", -1, row.sort);
        std::vector<int> answers;
        // The data is the code of the text's first character, so every item can later be checked
        // against its own text wherever sorting moved it. In the duplicate row the late "B" brings
        // 66, but the check expects the existing "b" to keep its 98.
        for (const char* text : row.added) answers.push_back(combo.AddItem(text, DWORD_PTR(text[0])));
        EXPECT_EQ(answers, row.answers) << row.why;
        EXPECT_EQ(Items(combo), row.order) << row.why;
        for (int i = 0; i < combo.GetCount(); ++i)
            EXPECT_EQ(combo.GetItemData(i), DWORD_PTR(combo.GetItem(i)[0])) << row.why << ": data stays with its item";
    }
    // The constructor without a width argument falls back on the default width.
    EXPECT_EQ(CKTRibbonComboBox(1, TRUE, -1).GetWidth(), CKTRibbonComboBox::kDefaultWidth);
}

TEST(KTRibbonComboBox, SeparatorsAndInsertion)
{
    // A sorted box takes no separators, since a fixed position means nothing once items move: both
    // calls answer -1 and the separator list stays empty.
    CKTRibbonComboBox sorted(1, TRUE, -1, "", -1, CKTRibbonComboBox::kAscending);
    sorted.AddItem("a");
    EXPECT_EQ(sorted.AddSeparator(), -1);
    EXPECT_EQ(sorted.InsertSeparator(0), -1);
    EXPECT_TRUE(sorted.GetSeparators().empty());

    CKTRibbonComboBox combo(1);
    for (const char* text : {"one", "two", "three"}) combo.AddItem(text);
    // The separators are kept in the order they were added, not by position: first 3 (behind the
    // three items), then 1. The item inserted at 1 pushes both up by one, which gives {4, 2}.
    EXPECT_EQ(combo.AddSeparator(), 3);
    EXPECT_EQ(combo.InsertSeparator(1), 1);
    EXPECT_EQ(combo.InsertItem(1, "half"), 1) << "inserted before the entry";
    EXPECT_EQ(Items(combo), "one half two three ");
    EXPECT_EQ(combo.GetSeparators(), (std::vector<int>{4, 2})) << "separators at or after it move up";
    // An existing text wins over the position asked for: "TWO" matches "two" at index 2, so the 0
    // is ignored and neither items nor separators shift.
    EXPECT_EQ(combo.InsertItem(0, "TWO"), 2) << "an existing text: its index, nothing changes";
    EXPECT_EQ(Items(combo), "one half two three ");
    EXPECT_EQ(combo.GetSeparators(), (std::vector<int>{4, 2}));
    // Four items stand at 0 to 3, so 9 is past the end and the new item is appended at 4.
    EXPECT_EQ(combo.InsertItem(9, "four"), 4) << "out of range: appended";
    EXPECT_EQ(combo.FindItem("THREE"), 3);
    EXPECT_EQ(combo.FindItem("thre"), -1) << "the whole text";
    // Selecting by index also fills in the edit text, and GetItem(-1) answers the selected item.
    combo.SelectItem(3);
    EXPECT_EQ(combo.GetItem(-1), CString("three"));
    EXPECT_EQ(combo.GetEditText(), CString("three"));
    // With five items the last valid index is 4, so 5 is refused.
    EXPECT_FALSE(combo.SelectItem(5));
    // Emptying the box has to drop the selection and the edit text as well, or both would refer to
    // an item that is gone.
    combo.RemoveAllItems();
    EXPECT_EQ(combo.GetCount(), 0);
    EXPECT_EQ(combo.GetCurSel(), -1);
    EXPECT_TRUE(combo.GetEditText().IsEmpty());
}

TEST(KTRibbonComboBox, ABoxWithoutAnEditBoxDropsDownAllItsItems)
{
    EditRibbonHost h;
    CKTRibbonComboBox& list = *h.list;
    // The host's list box comes with three items of its own; the separator goes in before the
    // third.
    list.InsertSeparator(2);
    EXPECT_EQ(list.GetEditWindow(), nullptr);
    // Without an edit box a click anywhere on the box drops the list, so the centre will do. The
    // pump then lets the queued click arrive.
    tk::ClickAt(h.host.CenterOf(list.GetRect()));
    rf::RibbonFrameHost::PumpTranslated();
    auto* popup = dynamic_cast<CKTDropDownList*>(list.GetPopupMenu());
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->GetSafeHwnd(), nullptr);
    EXPECT_EQ(popup->GetCount(), 4) << "three items and the separator";
    CString text;
    // GetCount includes the separator, but item indexes do not: the separator was put at 2, yet
    // index 2 still answers the text of the third item.
    popup->GetItemText(2, text);
    EXPECT_EQ(text, CString("Processor"));

    // A choice selects the item, notifies with reason 4 and closes the list.
    popup->SelectItem(1);
    // SelectItem only moves the highlight; the Return key makes the choice. SendMessage returns
    // after the key is handled, so the command, the selection and the closing are checked without
    // pumping.
    popup->SendMessage(WM_KEYDOWN, VK_RETURN);
    EXPECT_EQ(h.TakeCommands(), (std::vector<EditRibbonHost::Command>{{rf::kListBox, 4}}));
    EXPECT_EQ(list.GetCurSel(), 1);
    EXPECT_EQ(list.GetEditText(), CString("Output"));
    EXPECT_FALSE(list.IsDroppedDown());
}

TEST(KTRibbonComboBox, TheListKeepsToTheDropDownHeightAndTheBoxsWidthAndTakesAGripperWhenAsked)
{
    const struct {
        const char* why;
        BOOL resizable;
    } rows[] = {{"with a gripper", TRUE}, {"without one", FALSE}};
    for (const auto& row : rows) {
        EditRibbonHost h;
        CKTRibbonComboBox& list = *h.list;
        // Forty more entries ensure that the list is far taller than the limit set next, so that
        // the scroll bar is needed. Height and gripper are set before the list drops, because they
        // are read when it is built.
        for (int i = 0; i < 40; ++i) list.AddItem(CString("Entry ") + CString(std::to_string(i).c_str()));
        list.SetDropDownHeight(120);
        list.m_bResizeDropDownList = row.resizable;
        list.DropDownList();
        rf::RibbonFrameHost::PumpTranslated();
        auto* popup = dynamic_cast<CKTDropDownList*>(list.GetPopupMenu());
        ASSERT_NE(popup, nullptr) << row.why;
        ASSERT_NE(popup->GetSafeHwnd(), nullptr) << row.why;
        CRect window, entries;
        popup->GetWindowRect(window);
        popup->GetMenuBar()->GetWindowRect(entries);
        // The upper bound shows that the limit is kept; the lower one catches a list that
        // collapsed to a row or so and would pass the first check trivially.
        EXPECT_LE(entries.Height(), 120) << row.why << ": 40 entries do not fit";
        EXPECT_GT(entries.Height(), 40) << row.why;
        const int scrollBar = globalUtils.GetSystemMetricsForWindow(h.bar().GetSafeHwnd(), SM_CXVSCROLL);
        // The scroll bar's width comes on top of the box's width, so it takes no room from the
        // entries. It is asked for the bar's window, because the metric depends on that window's
        // DPI.
        EXPECT_GE(window.Width(), list.GetRect().Width() + scrollBar) << row.why;
        EXPECT_EQ(popup->IsResizable(), row.resizable) << row.why;
        list.ClosePopupMenu();
        rf::RibbonFrameHost::PumpTranslated();
    }
}

TEST(KTRibbonComboBox, TheApplicationHearsTheEntryTheKeysMoveTo)
{
    EditRibbonHost h;
    CKTRibbonComboBox& list = *h.list;
    list.InsertSeparator(2);
    list.DropDownList();
    auto* popup = dynamic_cast<CKTDropDownList*>(list.GetPopupMenu());
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->GetSafeHwnd(), nullptr);
    // A reference to the frame's own record, cleared once the list is down, so that messages sent
    // while it opened are not counted among those of the keys.
    auto& registered = h.host.frame->registered;
    registered.clear();
    // Nothing is selected at first, so three Down keys visit entries 0, 1 and 2 and step over the
    // separator between 1 and 2.
    for (int i = 0; i < 3; ++i) popup->SendMessage(WM_KEYDOWN, VK_DOWN);
    std::vector<std::pair<int, LPARAM>> seen;
    for (const auto& message : registered)
        if (message.message == VIVI_ON_HIGHLIGHT_RIBBON_LIST_ITEM()) seen.emplace_back(int(message.wParam), message.lParam);
    // The message carries the address as a base element pointer. The static_cast comes first
    // because a base part may lie at another address than the whole object, and reinterpret_cast
    // alone would not adjust for that.
    const LPARAM element = reinterpret_cast<LPARAM>(static_cast<CKTBaseRibbonElement*>(&list));
    EXPECT_EQ(seen, (std::vector<std::pair<int, LPARAM>>{{0, element}, {1, element}, {2, element}}))
        << "entry indexes: the separator is no entry";
    popup->SendMessage(WM_CLOSE);
    rf::RibbonFrameHost::Pump();
}

// A combo box whose popup dialog closes with its value applied chooses its first
// item as the user would (selected, reason 4, the popup gone); closed
// without applying, nothing is chosen and nothing runs.
TEST(KTRibbonComboBox, ADialogClosedWithItsValueAppliedChoosesTheFirstItem)
{
    for (const BOOL apply : {TRUE, FALSE}) {
        SCOPED_TRACE(apply ? "applied" : "not applied");
        EditRibbonHost h;
        CKTRibbonComboBox& list = *h.list;
        list.m_nPopupDialogTemplate = 171;
        list.m_pPopupDialogClass = RUNTIME_CLASS(CComboDropDialog);
        // Starting from item 2 makes the two outcomes differ: 0 after applying, 2 when nothing is
        // chosen. Commands recorded so far are then thrown away, so that only those of the closing
        // are compared.
        list.SelectItem(2);
        h.TakeCommands();
        ASSERT_TRUE(list.ShowPopupDialog(list.GetHostWindow()));
        rf::RibbonFrameHost::Pump();
        CWnd* dialog = list.m_pPopupDialogWnd;
        ASSERT_NE(dialog, nullptr);
        // The popup is the dialog's parent. Its handle is fetched before the closing, since the
        // dialog pointer must not be used afterwards, while IsWindow can still be asked about a
        // plain handle.
        const HWND popup = dialog->GetParent()->GetSafeHwnd();
        list.ClosePopupDialog(nullptr, apply);
        rf::RibbonFrameHost::PumpTranslated();
        EXPECT_FALSE(::IsWindow(popup));
        EXPECT_FALSE(list.IsDroppedDown());
        if (apply) {
            EXPECT_EQ(list.GetCurSel(), 0);
            EXPECT_EQ(list.GetEditText(), list.GetItem(0));
            EXPECT_EQ(h.TakeCommands(), (std::vector<EditRibbonHost::Command>{{rf::kListBox, 4}}));
        } else {
            EXPECT_EQ(list.GetCurSel(), 2);
            EXPECT_TRUE(h.TakeCommands().empty());
        }
    }
}

TEST(KTRibbonComboBox, TheListSelectsTheTypedItem)
{
    EditRibbonHost h;
    CKTRibbonComboBox& font = *h.font;
    for (const char* face : {"Arial", "Courier", "Times"}) font.AddItem(face);
    // Only the text is set here, as if typed. Dropping the list looks the text up among the items
    // and selects the match, index 1.
    font.SetEditText("Courier");
    font.DropDownList();
    auto* popup = dynamic_cast<CKTDropDownList*>(font.GetPopupMenu());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetCount(), 3);
    EXPECT_EQ(popup->GetCurSel(), 1);
    // The focus stays in the edit window while the list is down, so the user can go on typing.
    EXPECT_EQ(::GetFocus(), font.GetEditWindow()->GetSafeHwnd());
    popup->SendMessage(WM_CLOSE);
    rf::RibbonFrameHost::Pump();
    EXPECT_FALSE(font.IsDroppedDown());
}

TEST(KTRibbonComboBox, CopiesSelectTheSameItem)
{
    EditRibbonHost h;
    CKTRibbonComboBox& font = *h.font;
    for (const char* face : {"Arial", "Courier", "Times"}) font.AddItem(face);
    auto* copy = h.QATCopy<CKTRibbonComboBox>(rf::kFontBox);
    ASSERT_NE(copy, nullptr);
    // Both boxes now hold the same three faces in the same order, so an index means the same face
    // in either. The selection is then passed in both directions: from the box to its copy, and
    // from the copy back.
    for (const char* face : {"Arial", "Courier", "Times"}) copy->AddItem(face);
    font.SelectItem(2);
    EXPECT_EQ(copy->GetCurSel(), 2);
    EXPECT_EQ(copy->GetEditText(), CString("Times"));
    copy->SelectItem(0);
    EXPECT_EQ(font.GetCurSel(), 0);
}

// Drops the box's calculator down over the text; the popup, or null.
CKTCalculatorPopup* DropCalculator(CKTRibbonComboBox& box, const char* text)
{
    // The mode is switched on before the drop, since it decides whether a calculator or the item
    // list opens; the text is set before it too, because the calculator takes its starting value
    // from it.
    box.EnableCalculatorMode(TRUE);
    box.SetEditText(text);
    box.DropDownList();
    return box.GetCalculatorPopup();
}

TEST(KTRibbonComboBox, TheCalculatorStartsFromTheNumberInTheBox)
{
    // Comma and point both serve as the decimal sign, a leading minus is kept, and text without a
    // number, or none at all, counts as 0.
    const struct {
        const char* text;
        double value;
    } rows[] = {{"1,5", 1.5}, {"2.25", 2.25}, {"", 0.0}, {"abc", 0.0}, {"-3", -3.0}};
    for (const auto& row : rows)
        EXPECT_DOUBLE_EQ(CKTRibbonComboBox::ParseCalculatorValue(row.text), row.value) << row.text;

    EditRibbonHost h;
    CKTRibbonComboBox& font = *h.font;
    CKTCalculatorPopup* popup = DropCalculator(font, "1,5");
    ASSERT_NE(popup, nullptr);
    EXPECT_DOUBLE_EQ(popup->GetCalculator().GetValue(), 1.5);
    EXPECT_EQ(font.GetPopupMenu(), popup);
    // DropDownList toggles: called while the calculator is open, it closes it. The popup goes only
    // when messages are pumped, so its pointer must not be used after that.
    font.DropDownList();
    rf::RibbonFrameHost::Pump();
    EXPECT_EQ(font.GetCalculatorPopup(), nullptr) << "a second drop closes it";
}

TEST(KTRibbonComboBox, TheCalculatorsResultLandsInTheBoxAndTheFocusGoesBackToTheHost)
{
    EditRibbonHost h;
    CKTRibbonComboBox& font = *h.font;
    CKTCalculatorPopup* popup = DropCalculator(font, "1,5");
    ASSERT_NE(popup, nullptr);
    CKTCalculator& calculator = popup->GetCalculator();
    // A key is found by command or by digit: operators pass a digit of -1, digits pass command 0.
    // The sequence times, 4, equals works on the starting 1.5 and gives 6, written without
    // decimals.
    for (const auto& [command, digit] : {std::pair{UINT(CKTCalculator::kMultiply), -1}, std::pair{0u, 4},
                                         std::pair{UINT(CKTCalculator::kEquals), -1}}) {
        const int index = calculator.FindKey(command, digit);
        ASSERT_GE(index, 0);
        calculator.OnSendCommand(calculator.KeyAt(index));
    }
    // The result is in the box before any message is pumped. The popup closes in the pump below,
    // so the calculator reference is good only up to there.
    EXPECT_EQ(font.GetEditText(), CString("6"));
    rf::RibbonFrameHost::Pump();
    EXPECT_EQ(font.GetCalculatorPopup(), nullptr) << "\"=\" closes the popup";
    ASSERT_NE(font.GetHostWindow(), nullptr);
    EXPECT_EQ(CWnd::GetFocus(), font.GetHostWindow()) << "the focus is back on the window that hosts the box";
}

TEST(KTRibbonComboBox, ABoxRemovedWithItsPopupOpenClosesThePopupFirst)
{
    // Both kinds of popup are tried, because the box opens them in different ways but must let go
    // of either when it is removed.
    for (const bool calculator : {true, false}) {
        SCOPED_TRACE(calculator ? "calculator" : "list");
        EditRibbonHost h;
        CKTRibbonComboBox& box = *h.font;
        box.AddItem("Arial");
        box.AddItem("Times");
        if (calculator) {
            ASSERT_NE(DropCalculator(box, "2"), nullptr);
        } else {
            box.DropDownList();
        }
        CKTPopupMenu* popup = box.GetPopupMenu();
        ASSERT_NE(popup, nullptr);
        // The plain handle is kept, since neither the popup object nor the box may be touched once
        // the box has been removed.
        const HWND popupWindow = popup->GetSafeHwnd();
        ASSERT_TRUE(::IsWindow(popupWindow));
        // The popup's last messages come while the box goes: they must not reach it.
        ASSERT_TRUE(h.panel->RemoveElement(h.panel->IndexOf(&box)));
        // The removed box is gone from the panel, so the host's pointer to it is cleared before
        // messages run and before the host is taken down.
        h.font = nullptr;
        rf::RibbonFrameHost::Pump();
        EXPECT_FALSE(::IsWindow(popupWindow)) << "the popup went with its box";
        EXPECT_EQ(h.panel->FindElementByID(rf::kFontBox), nullptr);
    }
}

// The look's drop button of a ribbon combo box, as the box asks for it:
// the states the base look hands on to the combo drop button.
class DropButtonLook : public CKTVisualManager {
public:
    // The three states of one call, in the order in which the drawing method receives them.
    struct States {
        BOOL disabled, pressed, hot;
    };
    std::vector<States> drawn;
    // Records the states, then passes the call on unchanged, so the button is still drawn as the
    // base look draws it.
    void DrawComboDropButton(CDC* dc, CRect rect, BOOL disabled, BOOL pressed, BOOL hot, CWnd* button) override
    {
        drawn.push_back({disabled, pressed, hot});
        CKTVisualManager::DrawComboDropButton(dc, rect, disabled, pressed, hot, button);
    }
};

// A box under the mouse has its drop button drawn lit, not pressed; a box
// whose list is down has it drawn pressed.
TEST(KTRibbonComboBox, TheDropButtonIsLitUnderTheMouseAndPressedWhileTheListIsDown)
{
    EditRibbonHost h;
    CKTRibbonComboBox& list = *h.list;
    // The current look is dropped first so that the recording one created next takes its place.
    // The pointer kept here is good only until the second DestroyCurrent at the end.
    CKTVisualManager::DestroyCurrent();
    auto* look = new DropButtonLook;  // the current look from here on; the next test's look replaces it
    marlevo::user::InjectMouseMove(h.host.CenterOf(list.GetRect()));
    rf::RibbonFrameHost::PumpTranslated();
    // These two checks secure the starting state: without the highlight, or with the list already
    // down, the states recorded below would prove nothing.
    ASSERT_TRUE(list.IsHighlighted());
    ASSERT_FALSE(list.IsDroppedDown());
    marlevo::testkit::PixelCanvas canvas(400, -100);
    CDC* dc = CDC::FromHandle(canvas.dc());
    // The pumped mouse move may have made the bar paint itself, which records calls too. After
    // clearing, a single OnDraw must leave exactly one entry.
    look->drawn.clear();  // the bar's own paints so far
    list.OnDraw(dc);
    ASSERT_EQ(look->drawn.size(), 1u);
    EXPECT_FALSE(look->drawn[0].pressed) << "under the mouse";
    EXPECT_TRUE(look->drawn[0].hot);
    tk::ClickAt(h.host.CenterOf(list.GetRect()));
    rf::RibbonFrameHost::PumpTranslated();
    ASSERT_TRUE(list.IsDroppedDown());
    // Cleared again because the click and the opening list cause paints of their own.
    look->drawn.clear();
    list.OnDraw(dc);
    ASSERT_EQ(look->drawn.size(), 1u);
    EXPECT_TRUE(look->drawn[0].pressed) << "the list is down";
    list.ClosePopupMenu();
    CKTVisualManager::DestroyCurrent();
}

TEST(KTRibbonComboBox, TheCommandSearchLightBulbIsTintedForTheEditColour)
{
    // Two scales, so that the image size is seen to follow the DPI: 16 pixels at 96 and 24 at 144.
    for (const int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        EditRibbonHost h(dpi);
        CKTVisualManager* look = CKTVisualManager::Current();
        CKTToolBarImages bulb;
        // Starts from a value that is no ordinary colour, so the comparison below passes only if
        // the call really fills it in.
        COLORREF tint = COLORREF(-1);
        look->LoadRibbonCommandsComboImages(h.font, bulb, tint);
        ASSERT_EQ(bulb.GetCount(), 1) << "image 17319 is in the toolkit's resources";
        EXPECT_EQ(tint, look->GetRibbonEditColorForward());
        // Multiplying before dividing keeps the whole-number result exact: 16 * 144 / 96 is 24,
        // while 144 / 96 first would cut to 1 and give 16.
        const int side = 16 * dpi / 96;
        EXPECT_EQ(bulb.GetImageSize(), CSize(side, side));
        // On black every drawn pixel is the tint times its coverage.
        marlevo::testkit::PixelCanvas canvas(side, -side, 0xFF000000u);
        bulb.DrawInRect(canvas.dc(), CRect(0, 0, side, side), 0, CKTToolBarImages::kNear, CKTToolBarImages::kNear);
        int brightest = 0;
        COLORREF probe = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const uint32_t p = canvas.rgb(x, y);
                // Brightness is the sum of the three channels. The brightest pixel is the one most
                // fully covered by a stroke, so it shows the tint with the least of the black
                // ground mixed in. RGB() reorders the channels, because the canvas keeps red in
                // the high byte and a COLORREF in the low one.
                const int level = int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF);
                if (level > brightest) brightest = level, probe = RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
            }
        ASSERT_GT(brightest, 0) << "the bulb is drawn";
        // Coverage is the pixel's channel sum over the tint's: a sum of 540 under a tint of 600
        // gives 0.9. A black tint would leave nothing brighter than the ground, so the assertion
        // above also keeps this divisor from being zero.
        const double coverage = double(brightest) / (GetRValue(tint) + GetGValue(tint) + GetBValue(tint));
        EXPECT_GT(coverage, 0.8) << "the bulb has opaque strokes";
        // Each channel must be dimmed by the same share, or the hue is off even though the sum
        // fits. Three levels are allowed for rounding.
        EXPECT_NEAR(GetRValue(probe), GetRValue(tint) * coverage, 3);
        EXPECT_NEAR(GetGValue(probe), GetGValue(tint) * coverage, 3);
        EXPECT_NEAR(GetBValue(probe), GetBValue(tint) * coverage, 3);
        // Loaded once per colour.
        COLORREF again = tint;
        // The second call passes the same colour and the list already filled; loading again would
        // add a second image and make the count 2.
        look->LoadRibbonCommandsComboImages(h.font, bulb, again);
        EXPECT_EQ(bulb.GetCount(), 1);
    }
}

}  // namespace
}  // namespace combo_test
