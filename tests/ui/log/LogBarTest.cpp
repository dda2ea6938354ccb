// The log pane in a frame: its views and their check marks in both button
// modes, the counts on the buttons, clearing, the clipboard copy, the context
// menu and what it paints.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <future>
#include <thread>

#include "LogPaneFixture.h"
#include "platform/afxwin/CMenu.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/MenuItems.h"
#include "platform/testkit/PixelCanvas.h"

using namespace logtest;
using marlevo::testkit::MenuItem;

namespace {

// An empty result can mean that the clipboard would not open or that it holds no CF_TEXT, so
// callers compare with a text they expect to find. The block still belongs to the clipboard: it is
// unlocked here but not freed.
std::string ClipboardText()
{
    std::string text;
    if (!::OpenClipboard(nullptr))
        return text;
    if (HANDLE block = ::GetClipboardData(CF_TEXT)) {
        const SIZE_T size = ::GlobalSize(block);
        const char* bytes = static_cast<const char*>(::GlobalLock(block));
        if (bytes != nullptr) {
            // GlobalSize may be more than was asked for, so the text ends at the first NUL. With
            // no NUL in the block, strnlen stops at the block's size, and the check below then
            // fails because the two sizes are equal.
            text.assign(bytes, strnlen(bytes, size));
            EXPECT_LT(text.size(), size) << "the text ends in a NUL";
            ::GlobalUnlock(block);
        }
    }
    ::CloseClipboard();
    return text;
}

// The block has room for the closing NUL. SetClipboardData hands it over to the system, so it is
// not freed here. The ASSERT leaves this helper alone, not the test that called it.
void PutClipboardText(const std::string& text)
{
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    std::memcpy(::GlobalLock(block), text.c_str(), text.size() + 1);
    ::GlobalUnlock(block);
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    ::SetClipboardData(CF_TEXT, block);
    ::CloseClipboard();
}

class LogBarTest : public ::testing::Test {
protected:
    // Runs before m_pane is destroyed, so the clipboard is emptied while the pane still exists.
    ~LogBarTest() override
    {
        // What the clipboard holds at the end is freed with it.
        if (::OpenClipboard(nullptr)) {
            ::EmptyClipboard();
            ::CloseClipboard();
        }
    }
    // Two messages, an error, a cleared error and a warning.
    void PostMixture()
    {
        m_pane.Post(MakeEntry(0, "Starting Outputs..."));
        m_pane.Post(MakeEntry(1, "Input Lost Detected"));
        m_pane.Post(MakeEntry(0, "Output: Studio Started"));
        m_pane.Post(MakeEntry(1, "Sync Loss Detected"));
        // The clock moves on before the error is resolved. The resolving entry marks the earlier
        // "Sync Loss Detected" row as cleared and adds no row of its own: six posts give five
        // rows, with levels 0, 1, 0, 1, 2.
        m_pane.now += 5;
        m_pane.Post(MakeEntry(0, "Sync Loss Resolved"));
        m_pane.Post(MakeEntry(2, "PCR jitter"));
    }
    // Reads the model's rows, not the list control's, so the result does not depend on FlushNow.
    std::vector<int> RowLevels()
    {
        std::vector<int> levels;
        for (const CLogRow& row : m_pane.Bar().List().Model().Rows())
            levels.push_back(row.level);
        return levels;
    }

    LogPaneFixture m_pane;
};

TEST_F(LogBarTest, ViewsAndCheckMarksInBothButtonModes)
{
    PostMixture();
    // The steps run in order on one pane and build on each other, so moving one changes what the
    // later ones expect. The third leaves every level shown; from there, in extended mode, Errors
    // takes level 1 away (0, 0, 2), Messages takes level 0 away (2), All changes nothing, and
    // Errors brings level 1 back (1, 1, 2).
    const struct {
        bool extended;
        UINT command;
        std::vector<int> levels;
        bool errors, messages, all;
        const char* why;
    } steps[] = {
        {false, CLogBar::kCommandErrors, {1, 1}, true, false, false, "Errors alone"},
        {false, CLogBar::kCommandMessages, {0, 0}, false, true, false, "Messages alone"},
        {false, CLogBar::kCommandAll, {0, 1, 0, 1, 2}, true, true, true, "All: every level, three marks"},
        {true, CLogBar::kCommandErrors, {0, 0, 2}, false, true, true,
         "extended: Errors toggles level 1 off; All marks levels 0 and 2 shown"},
        {true, CLogBar::kCommandMessages, {2}, false, false, false, "extended: Messages toggles level 0 off"},
        {true, CLogBar::kCommandAll, {2}, false, false, false, "extended: All is inert"},
        {true, CLogBar::kCommandErrors, {1, 1, 2}, true, false, false, "extended: Errors back on"},
    };
    for (const auto& step : steps) {
        // The command is a toggle, so it is sent only when the mode differs from the step's: in
        // this table once, before the fourth step.
        if ((m_pane.Settings().m_extendedLogBar != 0) != step.extended)
            m_pane.Command(CLogBar::kCommandExtended);
        m_pane.Command(step.command);
        m_pane.UpdateButtons();
        EXPECT_EQ(RowLevels(), step.levels) << step.why;
        EXPECT_EQ(m_pane.IsChecked(CLogBar::kCommandErrors), step.errors) << step.why;
        EXPECT_EQ(m_pane.IsChecked(CLogBar::kCommandMessages), step.messages) << step.why;
        EXPECT_EQ(m_pane.IsChecked(CLogBar::kCommandAll), step.all) << step.why;
        EXPECT_EQ(m_pane.IsShown(CLogBar::kCommandAll), !step.extended) << step.why << ": All hidden when extended";
    }
}

TEST_F(LogBarTest, CountsOnTheButtonsAndClearingLeavesTheFiles)
{
    // Before the first entry the captions carry no counts; after clearing they show zeros instead
    // of going back to this bare form.
    EXPECT_EQ(m_pane.ButtonText(CLogBar::kCommandErrors), "Errors");
    EXPECT_EQ(m_pane.ButtonText(CLogBar::kCommandMessages), "Messages");
    EXPECT_EQ(m_pane.ButtonText(CLogBar::kCommandAll), "All");
    ScratchFolder folder;
    // The folder is set before the entries are posted, so that they go to the file compared below.
    m_pane.Bar().List().Model().LogFile().SetFolder(folder.Path(), false, 0, m_pane.now);
    PostMixture();
    // Open errors come first, cleared ones second: of the two posted, "Input Lost" is still open
    // and "Sync Loss" was resolved. The resolving entry has level 0 but is not counted as a
    // message, hence 2 below and not 3.
    EXPECT_EQ(m_pane.ButtonText(CLogBar::kCommandErrors), "1/1 Errors");
    EXPECT_EQ(m_pane.ButtonText(CLogBar::kCommandMessages), "2 Messages");
    const std::string file = ReadBytes(m_pane.Bar().List().Model().LogFile().Path());
    m_pane.Command(CLogBar::kCommandClear);
    EXPECT_EQ(m_pane.ButtonText(CLogBar::kCommandErrors), "0/0 Errors");
    EXPECT_EQ(m_pane.ButtonText(CLogBar::kCommandMessages), "0 Messages");
    EXPECT_EQ(m_pane.Bar().List().GetItemCount(), 0);
    EXPECT_EQ(ReadBytes(m_pane.Bar().List().Model().LogFile().Path()), file) << "the files are untouched";
}

// The list mirrors the model: texts, icons, colours and the item's sequence
// number as the row's data, and the first row goes with the 301st entry.
TEST_F(LogBarTest, TheListMirrorsTheRowsOfTheLog)
{
    // Entries 1, 4, 7 and so on are errors. As entry 0 drops out, row r holds entry r + 1: of the
    // rows checked below, 0 and 150 (entries 1 and 151) are errors, 1 and 299 (entries 2 and 300)
    // are messages, so both colour branches run.
    for (int n = 0; n < 301; ++n)
        m_pane.Post(MakeEntry(n % 3 == 1 ? 1 : 0, "entry " + std::to_string(n)));
    // Brings the list control up to date with the model before the two are compared.
    m_pane.Bar().List().FlushNow();
    CLogListCtrl& list = m_pane.Bar().List();
    const auto& rows = list.Model().Rows();
    ASSERT_EQ(list.GetItemCount(), 300);
    ASSERT_EQ(rows.size(), 300u);
    for (int row : {0, 1, 150, 299}) {
        for (int column = 0; column < 7; ++column)
            EXPECT_EQ(std::string(list.GetItemText(row, column)), rows[row].texts[column]) << row << "/" << column;
        EXPECT_EQ(list.GetRowData(row), rows[row].sequence) << row;
        LVITEMA item{};
        item.mask = LVIF_IMAGE;
        item.iItem = row;
        ASSERT_TRUE(list.GetItem(&item));
        EXPECT_EQ(item.iImage, rows[row].image) << row;
        const CReportRowColors* colours = list.GetRowColors(row);
        ASSERT_NE(colours, nullptr);
        if (rows[row].level == 1) {
            // A COLORREF keeps red in its lowest byte, so this is pure red.
            EXPECT_EQ(colours->backColors[5], COLORREF(0x0000FF)) << row;
            EXPECT_EQ(colours->textColors[5], RGB(255, 255, 255)) << row;
        } else {
            EXPECT_EQ(colours->backColors[5], rows[row].background) << row;
        }
    }
    EXPECT_EQ(std::string(list.GetItemText(0, 5)), "entry 1");
}

TEST_F(LogBarTest, EntriesPostedToTheLogReachThePane)
{
    PostLogEntry(nullptr, UM_LOG_ENTRY, 1, -1, 0, 0, 0, "Backup %s", "Detected");
    // The list is read only after the message queue has been worked off, which brings the posted
    // entry to the pane.
    marlevo::testkit::PumpUntilIdle();
    ASSERT_EQ(m_pane.Bar().List().GetItemCount(), 1);
    EXPECT_EQ(std::string(m_pane.Bar().List().GetItemText(0, 5)), "Backup Detected");
    EXPECT_EQ(m_pane.ButtonText(CLogBar::kCommandErrors), "1/0 Errors");
}

TEST_F(LogBarTest, TheSelectedRowsGoToTheClipboard)
{
    // A known text, so that a copy which wrongly emptied or replaced the clipboard would show.
    PutClipboardText("kept");
    m_pane.Post(MakeEntry(0, "one"));
    // 0x44 is 68, copied as "0068" in the fourth of the seven tab-separated columns.
    m_pane.Post(MakeEntry(1, "two", 0x44, -1));
    m_pane.Post(MakeEntry(0, "three"));
    m_pane.Post(MakeEntry(0, "four"));
    m_pane.Command(CLogBar::kCommandCopy);
    EXPECT_EQ(ClipboardText(), "kept") << "nothing selected leaves the clipboard";
    CLogListCtrl& list = m_pane.Bar().List();
    // Row 2 is left out, which shows that the copy takes the selected rows and not the whole span
    // between the first and the last.
    for (int row : {0, 1, 3})
        list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    m_pane.Command(CLogBar::kCommandCopy);
    EXPECT_EQ(ClipboardText(), std::string(CLogBar::kClipboardHeader) +
                                   "05/03/2024 12:00:00\t\t\t\t\tone\t\r\n"
                                   "05/03/2024 12:00:00\t\t\t0068\t\ttwo\t\r\n"
                                   "05/03/2024 12:00:00\t\t\t\t\tfour\t\r\n");
}

// A clipboard held open elsewhere refuses the copy; the block made for it is
// freed (the leak checker at exit would tell otherwise).
TEST_F(LogBarTest, ACopyTheClipboardRefusesLosesNothing)
{
    PutClipboardText("kept");
    m_pane.Post(MakeEntry(0, "one"));
    m_pane.Bar().List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    // Two promises fix the order: the copy starts after the other thread has made its open call,
    // and that thread closes the clipboard after the copy has returned.
    std::promise<void> opened;
    std::promise<void> copied;
    std::thread holder([&] {
        ::OpenClipboard(nullptr);
        opened.set_value();
        copied.get_future().wait();
        ::CloseClipboard();
    });
    opened.get_future().wait();
    m_pane.Command(CLogBar::kCommandCopy);
    copied.set_value();
    // Joined before the clipboard is read; while the other thread still held it, ClipboardText
    // could not open it and would return an empty text.
    holder.join();
    EXPECT_EQ(ClipboardText(), "kept");
}

TEST_F(LogBarTest, TheContextMenuAndItsMarks)
{
    CMenu menu;
    CMenu* popup = m_pane.Bar().PrepareContextMenu(menu);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(marlevo::testkit::MenuItemsOf(popup->GetSafeHmenu()),
              (std::vector<MenuItem>{{CLogBar::kCommandCopy, "Copy to Clipboard"},
                                     {CLogBar::kCommandExtended, "Extended Log Bar"},
                                     {0, ""},
                                     {CLogBar::kCommandClear, "Clear Window"}}));
    EXPECT_EQ(::GetMenuState(popup->GetSafeHmenu(), CLogBar::kCommandExtended, MF_BYCOMMAND) & MF_CHECKED, 0u);
    m_pane.Command(CLogBar::kCommandExtended);
    // The mark is looked up in a menu prepared after the command, not in the first one.
    CMenu again;
    popup = m_pane.Bar().PrepareContextMenu(again);
    EXPECT_NE(::GetMenuState(popup->GetSafeHmenu(), CLogBar::kCommandExtended, MF_BYCOMMAND) & MF_CHECKED, 0u);
}

// Tolerance 0: the frame is drawn by this process alone, on the bundled faces.
class LogPaneGoldenTest : public ::testing::TestWithParam<int> {};

TEST_P(LogPaneGoldenTest, ThePaneDockedWithEveryRowColour)
{
    const int dpi = GetParam();
    LogPaneFixture pane(dpi);
    pane.Post(MakeEntry(0, "Starting Outputs..."));
    pane.Post(MakeEntry(0, "Output: Studio Started"));
    pane.Post(MakeEntry(1, "Input Lost Detected", -1, 7));
    // Shares 0x100 and 7 with the resolving entry below, which clears it; "Input Lost Detected"
    // has -1 in place of 0x100 and stays open. The picture thus holds an open and a cleared error
    // beside the warning and the messages.
    pane.Post(MakeEntry(1, "Sync Loss Detected", 0x100, 7));
    pane.now += 125;
    pane.Post(MakeEntry(0, "Sync Loss Resolved", 0x100, 7));
    pane.Post(MakeEntry(2, "PCR jitter", 0x100, 7));
    pane.Post(MakeEntry(0, "Stopping Done..."));
    pane.Bar().List().FlushNow();
    CRect window;
    pane.Frame().GetWindowRect(window);
    // RDW_UPDATENOW paints the frame and its children before the call returns, so the copy from
    // the screen does not catch an older picture.
    pane.Frame().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    marlevo::testkit::PumpUntilIdle();
    // What the screen shows: the view behind the pane paints only when asked to paint.
    marlevo::testkit::PixelCanvas canvas(window.Width(), window.Height());
    HDC screen = ::GetDC(nullptr);
    // The source is the whole screen, so the frame's own corner is the offset and lands at 0, 0 of
    // the canvas.
    ASSERT_TRUE(::BitBlt(canvas.dc(), 0, 0, window.Width(), window.Height(), screen, window.left, window.top, SRCCOPY));
    ::ReleaseDC(nullptr, screen);
    const std::string name = "log_pane_" + std::to_string(dpi);
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(
        canvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/ui/log/golden/" + name + ".png", 0, name));
}

// Each value needs its own golden picture, here log_pane_96.png and log_pane_144.png, for 100% and
// 150% scaling.
INSTANTIATE_TEST_SUITE_P(Dpi, LogPaneGoldenTest, ::testing::Values(96, 144));

}  // namespace
