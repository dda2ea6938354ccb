// The undo list on the application's ribbon in a frame: five actions; the
// rows highlighted from the top to the one under the mouse with the label
// counting them, the commands a row, the button part and the label give,
// and the rows' width from the widest text.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <vector>

#include "platform/afxgdi/Dc.h"
#include "tests/toolkit/ribbon/RibbonFrameHost.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPaletteIcon.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonPanelMenu.h"
#include "toolkit/ribbon/elements/KTRibbonUndoButton.h"
#include "toolkit/ribbon/elements/KTRibbonUndoLabel.h"

namespace undo_button_test {
namespace {

namespace rf = ribbon_fixture;
using rf::RibbonFrameHost;

// Serves both as the button's command ID and as the value expected in the frame's command log.
constexpr UINT kUndoId = 57643;
// Only the number of entries matters to the checks: five actions give five rows, and the row at
// index i stands for a count of i + 1.
const char* const kActions[] = {"Typing \"abc\"", "Delete", "Paste", "Format cells", "Insert row"};

// Gives null when no menu is active and also when the active one is of another type, so comparing
// with null tells that the popup has closed.
CKTRibbonPanelMenu* OpenPopup() { return dynamic_cast<CKTRibbonPanelMenu*>(CKTPopupMenu::GetActiveMenu()); }

// Collects the popup's elements of type T in panel order, so index i among the palette icons is
// row i. A popup must be open, as the result of OpenPopup is used directly. The pointers belong to
// the popup's panel and must not be used once it closes.
template <class T>
std::vector<T*> InPopup()
{
    std::vector<T*> out;
    CKTRibbonPanel* panel = OpenPopup()->GetPanelMenuBar().GetPanel();
    for (int i = 0; i < panel->GetElementCount(); ++i)
        if (auto* element = dynamic_cast<T*>(panel->GetElement(i))) out.push_back(element);
    return out;
}

// A ribbon whose added panel holds the undo button filled with kActions. The button is handed over
// to the panel with Add, so nothing is deleted here.
struct UndoRibbon {
    explicit UndoRibbon(int dpi = 96) : host(dpi)
    {
        panel = host.bar->GetActiveCategory()->AddPanel("Undo", nullptr);
        undo = new CKTRibbonUndoButton(kUndoId, "Undo", -1, -1);
        for (const char* action : kActions) undo->AddUndoAction(action);
        panel->Add(undo);
        // The layout has to run before a test uses the button's rectangle, for instance as the
        // point of a click.
        host.bar->RecalcLayout();
        // Drops whatever the set-up sent, so the log holds only what the test itself causes.
        host.frame->commands.clear();
    }
    RibbonFrameHost host;
    CKTRibbonPanel* panel = nullptr;
    CKTRibbonUndoButton* undo = nullptr;
};

TEST(KTRibbonUndoButton, HoveringARowCountsTheRowsFromTheTopAndTheLabelSaysSo)
{
    UndoRibbon ribbon;
    CKTRibbonUndoButton& undo = *ribbon.undo;
    EXPECT_EQ(undo.GetItemCount(), 5);
    ASSERT_EQ(undo.ShowPopupMenu(), 1);
    ASSERT_EQ(InPopup<CKTRibbonPaletteIcon>().size(), 5u);
    ASSERT_EQ(InPopup<CKTRibbonUndoLabel>().size(), 1u);
    CKTRibbonUndoLabel* label = InPopup<CKTRibbonUndoLabel>()[0];
    EXPECT_EQ(label->GetText(), CString("Cancel"));
    // The count is the row index plus one, so index 2 gives 3. Index 0 checks the singular form
    // and index 4 the whole list. The -1 comes last, so that there is a count of 5 to take back to
    // 0.
    const struct {
        int row;  // -1: the mouse left the rows
        int count;
        const char* label;
    } cases[] = {{2, 3, "Undo 3 Actions"}, {0, 1, "Undo 1 Action"}, {4, 5, "Undo 5 Actions"}, {-1, 0, "Cancel"}};
    for (const auto& c : cases) {
        undo.NotifyParent(c.row);
        EXPECT_EQ(undo.GetActionNumber(), c.count) << c.row;
        EXPECT_EQ(label->GetText(), CString(c.label)) << c.row;
    }

    // Drawn: the rows from the top to the one under the mouse are highlighted.
    undo.NotifyParent(2);
    // The bitmap is made compatible with the window's DC; made from the new memory DC it would be
    // monochrome.
    CClientDC screen(&OpenPopup()->GetPanelMenuBar());
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, 400, 40);
    CBitmap* old = dc.SelectObject(&bitmap);
    std::vector<CKTRibbonPaletteIcon*> rows = InPopup<CKTRibbonPaletteIcon>();
    // A marker colour: a pixel that still has it after the draw was not painted.
    const COLORREF blank = RGB(1, 2, 3);
    for (size_t i = 0; i < rows.size(); ++i) {
        dc.FillSolidRect(0, 0, 400, 40, blank);
        // The row is moved to the bitmap's corner for the draw and then put back, so one sample
        // point serves all rows and the open popup keeps its layout.
        const CRect saved = rows[i]->GetRect();
        rows[i]->SetRect(CRect(0, 0, 300, 30));
        undo.DrawItem(&dc, rows[i]->GetRect(), int(i), rows[i], COLORREF(-1));
        rows[i]->SetRect(saved);
        // The sample lies on the top edge, halfway along the 300-pixel row, where a highlighted
        // row draws its frame. NotifyParent(2) covers indexes 0 to 2, so rows 3 and 4 must leave
        // the marker colour there.
        EXPECT_EQ(dc.GetPixel(150, 0) != blank, i < 3) << "row " << i + 1 << ": its frame";
        EXPECT_FALSE(rows[i]->IsHighlighted()) << "the state is restored after drawing";
    }
    // GDI does not delete a bitmap that is still selected into a DC, and this one is destroyed
    // before the DC.
    dc.SelectObject(old);
    OpenPopup()->SendMessage(WM_CLOSE);
    RibbonFrameHost::Pump();
}

TEST(KTRibbonUndoButton, ARowSendsTheCommandWithTheCountTheButtonPartWithNoneAndTheLabelCloses)
{
    UndoRibbon ribbon;
    CKTRibbonUndoButton& undo = *ribbon.undo;
    auto& commands = ribbon.host.frame->commands;
    std::vector<int> counts;
    // Records the count at the moment the command arrives, which is when a handler would ask for
    // it, and not what is left after the popup has closed.
    ribbon.host.frame->onCommand = [&](UINT) { counts.push_back(undo.GetActionNumber()); };

    // A row: the command once, the count of rows up to it.
    ASSERT_EQ(undo.ShowPopupMenu(), 1);
    // The click below comes without mouse movement, so the hover is reported first and sets the
    // count to 4.
    undo.NotifyParent(3);
    OpenPopup()->GetPanelMenuBar().OnClickElement(InPopup<CKTRibbonPaletteIcon>()[3]);
    RibbonFrameHost::Pump();
    EXPECT_EQ(commands, std::vector<UINT>{kUndoId});
    EXPECT_EQ(counts, std::vector<int>{4});
    EXPECT_EQ(OpenPopup(), nullptr);

    // The label: closed, no command.
    commands.clear();
    counts.clear();
    ASSERT_EQ(undo.ShowPopupMenu(), 1);
    // The 4 of the previous popup must be gone. The value is -1 here, unlike the 0 that follows
    // when the mouse leaves the rows.
    EXPECT_EQ(undo.GetActionNumber(), -1) << "each opening starts without a count";
    OpenPopup()->GetPanelMenuBar().OnClickElement(InPopup<CKTRibbonUndoLabel>()[0]);
    RibbonFrameHost::Pump();
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(OpenPopup(), nullptr);

    // The button part: the command with no count.
    undo.NotifyParent(1);
    // The hover just before left a count of 2. The click has to discard it, so that the handler
    // sees -1.
    undo.OnClick(undo.GetRect().TopLeft());
    RibbonFrameHost::Pump();
    EXPECT_EQ(commands, std::vector<UINT>{kUndoId});
    EXPECT_EQ(counts, std::vector<int>{-1});
}

TEST(KTRibbonUndoButton, RowsAreAsWideAsTheWidestTextPlusTen)
{
    // In the first case an action is the widest text. In the second it is the format string,
    // measured as written with its %d in place.
    const struct {
        const char* name;
        const char* format;
        const char* action;
    } cases[] = {{"a long action", nullptr, "Replace every occurrence of the word in the whole document"},
                 {"a long format", "Undo the last %d actions of the document's history", "Cut"}};
    for (const auto& c : cases) {
        RibbonFrameHost host;
        CKTRibbonPanel* panel = host.bar->GetActiveCategory()->AddPanel("Undo", nullptr);
        auto* undo = new CKTRibbonUndoButton(kUndoId, "Undo", -1, -1, nullptr, nullptr, c.format);
        undo->AddUndoAction(c.action);
        // A short text added last shows that the maximum is kept and not the latest width.
        undo->AddUndoAction("Cut");
        panel->Add(undo);
        host.bar->RecalcLayout();
        ASSERT_EQ(undo->ShowPopupMenu(), 1) << c.name;
        CClientDC dc(host.bar.get());
        CFont* font = host.bar->GetFont();
        // The expected size only matches if it is measured in the font the rows use: the bar's
        // own, or the shared regular font when the bar has none.
        if (font == nullptr) font = &globalUtils.GetRegularFont(host.bar->GetSafeHwnd());
        CFont* old = dc.SelectObject(font);
        const int widest = int(dc.GetTextExtent(c.format != nullptr ? c.format : c.action).cx);
        const int tallest = int(dc.GetTextExtent(c.action).cy);
        dc.SelectObject(old);
        EXPECT_EQ(undo->GetTextSize(), CSize(widest + 10, tallest)) << c.name;
        // The actions changed: measured again at the next opening.
        OpenPopup()->SendMessage(WM_CLOSE);
        RibbonFrameHost::Pump();
        // Emptying the list also drops the measured size, so the widths of the old texts cannot be
        // reused.
        undo->CleanUpUndoList();
        EXPECT_EQ(undo->GetItemCount(), 0) << c.name;
        EXPECT_EQ(undo->GetTextSize(), CSize(0, 0)) << c.name;
    }
}

}  // namespace
}  // namespace undo_button_test
