/*
 * Checks PrintDlgA: the settings, page range, copies and device context it hands back, and the
 * error codes for records it refuses. The dialog is modal, so a test queues its input with
 * m_script->Then before the call, and the steps run while PrintDlgA is waiting. Steps store what
 * they see in captured locals, which the test examines after the call returns. TearDown verifies
 * that the script was used up and releases the DC and global blocks held by m_record; handles kept
 * in another record must be freed by the test or moved into m_record.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <commdlg.h>
#include <windows.h>

#include "platform/base/GlobalMemory.h"
#include "platform/commdlg/CommDlgRes.h"
#include "platform/controls/ButtonMessages.h"
#include "platform/controls/ComboBox.h"
#include "platform/print/Printer.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageBoxAnswerer.h"
#include "platform/testkit/MessageSpy.h"
#include "tests/core/TempFolder.h"
#include "tests/platform/commdlg/DialogScript.h"

namespace {

using marlevo::testkit::PressKey;
using marlevo::testkit::TypeText;
using commdlgtest::Click;
using commdlgtest::Retype;

// Chooses a list entry by keys: Home, then Down to the entry.
void ChooseByKeys(HWND dialog, int id, const char* entry)
{
    HWND combo = GetDlgItem(dialog, id);
    // Passing -1 searches from the top, and the exact form does not accept an entry that merely
    // begins with the text.
    const LRESULT index = SendMessageA(combo, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(entry));
    // A failed ASSERT leaves this helper, not the calling test, which carries on with the old
    // selection.
    ASSERT_GE(index, 0) << entry;
    SetFocus(combo);
    // Home selects entry 0, so the index equals the number of Down presses: entry 2 takes two.
    PressKey(VK_HOME);
    for (LRESULT i = 0; i < index; ++i) PressKey(VK_DOWN);
}

// Returns an empty string when nothing is selected. CB_GETLBTEXT takes no buffer size, so the
// entries read here must fit into 64 bytes with their terminator.
std::string ComboText(HWND dialog, int id)
{
    char text[64] = {};
    const LRESULT index = SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0);
    if (index >= 0) SendDlgItemMessageA(dialog, id, CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text));
    return text;
}

// A DEVNAMES block holds offsets from its own start instead of pointers, so the name is found by
// adding wDeviceOffset to the block's address. It is copied before the unlock, because the address
// need not stay valid afterwards.
std::string DeviceName(HGLOBAL names)
{
    const auto* record = static_cast<const DEVNAMES*>(GlobalLock(names));
    if (record == nullptr) return {};
    std::string device = reinterpret_cast<const char*>(record) + record->wDeviceOffset;
    GlobalUnlock(names);
    return device;
}

// Copies the settings out so that no lock stays open. A block that cannot be locked gives an
// all-zero mode, and the caller's expectations then fail on values. The block must hold at least
// sizeof(DEVMODEA) bytes.
DEVMODEA ModeOf(HGLOBAL block)
{
    DEVMODEA mode{};
    if (const void* bytes = GlobalLock(block)) {
        std::memcpy(&mode, bytes, sizeof mode);
        GlobalUnlock(block);
    }
    return mode;
}

class PrintDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_script = std::make_unique<commdlgtest::DialogScript>();
        m_owner = m_script->Owner();
        ASSERT_NE(m_owner, nullptr);
        m_record = PRINTDLGA{};
        m_record.lStructSize = sizeof m_record;
        m_record.hwndOwner = m_owner;
        // The document has pages 1 to 9, all of them preselected; the range test relies on the 9
        // as its upper limit.
        m_record.nMinPage = 1;
        m_record.nMaxPage = 9;
        m_record.nFromPage = 1;
        m_record.nToPage = 9;
        m_record.nCopies = 1;
    }
    void TearDown() override
    {
        EXPECT_EQ(m_script->Unexpected(), 0) << "the dialog waited for more than the script gave";
        EXPECT_EQ(m_script->Left(), 0u) << "steps left over";
        // After a cancelled or refused call these handles may be null, so each is checked before
        // release.
        if (m_record.hDC != nullptr) DeleteDC(m_record.hDC);
        if (m_record.hDevMode != nullptr) GlobalFree(m_record.hDevMode);
        if (m_record.hDevNames != nullptr) GlobalFree(m_record.hDevNames);
        m_script.reset();
    }

    std::unique_ptr<commdlgtest::DialogScript> m_script;
    HWND m_owner = nullptr;
    PRINTDLGA m_record{};
};

TEST_F(PrintDlgTest, TheDefaultComesWithoutADialogInGlobalBlocks)
{
    // No step is queued, so a dialog appearing here would be noticed in TearDown.
    m_record.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
    ASSERT_TRUE(PrintDlgA(&m_record)) << CommDlgExtendedError();
    EXPECT_EQ(DeviceName(m_record.hDevNames), MARLEVO_PRINTER_NAME);
    const auto* names = static_cast<const DEVNAMES*>(GlobalLock(m_record.hDevNames));
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->wDefault, DN_DEFAULTPRN);
    EXPECT_STREQ(reinterpret_cast<const char*>(names) + names->wDriverOffset, "WINSPOOL");
    GlobalUnlock(m_record.hDevNames);
    const DEVMODEA mode = ModeOf(m_record.hDevMode);
    EXPECT_EQ(mode.dmPaperSize, DMPAPER_A4);
    EXPECT_EQ(mode.dmOrientation, DMORIENT_PORTRAIT);
    ASSERT_NE(m_record.hDC, nullptr);
    const SIZE page = marlevo::print::PageSizeFor(&mode);  // tenths of a millimetre
    // 254 tenths of a millimetre make an inch. A4 is 2100 of them wide, so the expected pixel
    // width is 2100 * DPI / 254; the tolerance of 2 covers rounding.
    EXPECT_NEAR(GetDeviceCaps(m_record.hDC, HORZRES), page.cx * MARLEVO_PRINTER_DPI / 254, 2);
}

TEST_F(PrintDlgTest, BadRecordsFailWithTheirCodesAndShowNothing)
{
    EXPECT_FALSE(PrintDlgA(nullptr));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_STRUCTSIZE));
    PRINTDLGA bad = m_record;
    bad.lStructSize = 40;
    EXPECT_FALSE(PrintDlgA(&bad));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_STRUCTSIZE));

    // The default is only given to a record without settings; what it had stays.
    bad = m_record;
    bad.Flags = PD_RETURNDEFAULT;
    // The block is large enough, so its mere presence is what makes the call fail.
    bad.hDevMode = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODEA));
    const HGLOBAL mine = bad.hDevMode;
    EXPECT_FALSE(PrintDlgA(&bad));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(PDERR_RETDEFFAILURE));
    EXPECT_EQ(bad.hDevMode, mine);
    EXPECT_EQ(bad.hDevNames, nullptr);
    // TearDown knows only m_record, so blocks given to the local copy are freed here.
    GlobalFree(mine);

    // Settings in a block too small for them are refused before any dialog.
    bad = m_record;
    bad.hDevMode = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 8);
    EXPECT_FALSE(PrintDlgA(&bad));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_INITIALIZATION));
    GlobalFree(bad.hDevMode);

    bad = m_record;
    bad.hwndOwner = reinterpret_cast<HWND>(0x7fff1234);
    EXPECT_FALSE(PrintDlgA(&bad));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_INITIALIZATION));
}

TEST_F(PrintDlgTest, ThePagesCopiesAndPrinterChosenComeBackWithADCThatPrints)
{
    m_record.Flags = PD_RETURNDC | PD_NOSELECTION | PD_HIDEPRINTTOFILE;
    // The flags start as the opposite of what is expected, so a step that did not run cannot pass
    // the checks.
    struct Seen {
        std::string printer;
        std::string paper;
        LRESULT papers = 0;
        bool selectionEnabled = true;
        bool toFileVisible = true;
        bool helpVisible = true;
    } seen;
    m_script->Then([&](HWND dialog) {
        seen.printer = ComboText(dialog, cmb1);
        seen.paper = ComboText(dialog, cmb2);
        seen.papers = SendDlgItemMessageA(dialog, cmb2, CB_GETCOUNT, 0, 0);
        seen.selectionEnabled = IsWindowEnabled(GetDlgItem(dialog, rad2));
        seen.toFileVisible = IsWindowVisible(GetDlgItem(dialog, chx1));
        seen.helpVisible = IsWindowVisible(GetDlgItem(dialog, pshHelp));
        // rad3 selects the page range and chx2 collating; PD_PAGENUMS and PD_COLLATE come back
        // from these two clicks.
        Click(dialog, rad3);
        Click(dialog, chx2);
        Retype(dialog, edt1, "2");
    });
    // Typing waits for the dialog to take the keys: one field a turn.
    m_script->Then([](HWND dialog) { Retype(dialog, edt2, "4"); });
    m_script->Then([](HWND dialog) { Retype(dialog, edt3, "3"); });
    // Enter gets its own turn so that the last typed field has arrived before the dialog closes.
    m_script->Then([](HWND) { PressKey(VK_RETURN); });
    ASSERT_TRUE(PrintDlgA(&m_record)) << CommDlgExtendedError();
    EXPECT_EQ(seen.printer, MARLEVO_PRINTER_NAME);
    EXPECT_EQ(seen.paper, "A4");
    EXPECT_EQ(seen.papers, DeviceCapabilitiesA(MARLEVO_PRINTER_NAME, nullptr, DC_PAPERS, nullptr, nullptr));
    EXPECT_FALSE(seen.selectionEnabled);
    EXPECT_FALSE(seen.toFileVisible);
    EXPECT_FALSE(seen.helpVisible);

    // The mask leaves out the input flags. Equality then shows that the two wanted bits are set
    // and that PD_SELECTION and PD_PRINTTOFILE are clear.
    EXPECT_EQ(m_record.Flags & (PD_PAGENUMS | PD_SELECTION | PD_COLLATE | PD_PRINTTOFILE), PD_PAGENUMS | PD_COLLATE);
    EXPECT_EQ(m_record.nFromPage, 2);
    EXPECT_EQ(m_record.nToPage, 4);
    EXPECT_EQ(m_record.nCopies, 3);
    EXPECT_EQ(DeviceName(m_record.hDevNames), MARLEVO_PRINTER_NAME);
    ASSERT_NE(m_record.hDC, nullptr);

    const TempFolder scratch;  // this run's own
    const std::filesystem::path folder = scratch.Path();
    const std::string output = (folder / "page.pdf").string();
    DOCINFOA document{};
    document.cbSize = sizeof document;
    document.lpszDocName = "chosen";
    document.lpszOutput = output.c_str();
    // The calls must run in this order, and the file is read only after EndDoc has completed the
    // document.
    ASSERT_GT(StartDocA(m_record.hDC, &document), 0);
    ASSERT_GT(StartPage(m_record.hDC), 0);
    Rectangle(m_record.hDC, 100, 100, 400, 300);
    ASSERT_GT(EndPage(m_record.hDC), 0);
    ASSERT_GT(EndDoc(m_record.hDC), 0);
    std::ifstream file(output, std::ios::binary);
    std::string head(5, '\0');
    file.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");
}

TEST_F(PrintDlgTest, APageOutsideTheRangeIsRefusedUntilCorrected)
{
    // The limits in the text come from two places: 2 is the first page set below, and 9 is
    // nMaxPage from SetUp.
    marlevo::testkit::ScriptedMessageBoxAnswerer answerer({{"last page must be a number between 2 and 9", {IDOK, 0}}});
    m_record.Flags = PD_PAGENUMS;
    m_record.nFromPage = 2;
    m_record.nToPage = 3;
    bool stillOpen = false;
    // 12 is above 9, so Enter brings up the message box and the dialog stays open. The next step
    // finds it still visible, enters 9 and can close it.
    m_script->Then([](HWND dialog) {
        Retype(dialog, edt2, "12");
        PressKey(VK_RETURN);
    });
    m_script->Then([&](HWND dialog) {
        stillOpen = IsWindowVisible(dialog) != FALSE;
        Retype(dialog, edt2, "9");
        PressKey(VK_RETURN);
    });
    ASSERT_TRUE(PrintDlgA(&m_record)) << CommDlgExtendedError();
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(answerer.Remaining(), 0u);
    EXPECT_EQ(m_record.nFromPage, 2);
    EXPECT_EQ(m_record.nToPage, 9);
    EXPECT_EQ(m_record.hDC, nullptr) << "no DC unless asked for";
}

TEST_F(PrintDlgTest, CancelLeavesTheRecordAsItWas)
{
    m_record.Flags = PD_NOPAGENUMS | PD_RETURNDC;
    bool pagesEnabled = true;
    bool fromEnabled = true;
    m_script->Then([&](HWND dialog) {
        pagesEnabled = IsWindowEnabled(GetDlgItem(dialog, rad3));
        fromEnabled = IsWindowEnabled(GetDlgItem(dialog, edt1));
        // The 5 is typed so that there is a change to discard; nCopies must still be 1 afterwards.
        Retype(dialog, edt3, "5");
        PressKey(VK_ESCAPE);
    });
    EXPECT_FALSE(PrintDlgA(&m_record));
    // A zero code is how a caller tells cancelling from a failure, as both return FALSE.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_FALSE(pagesEnabled);
    EXPECT_FALSE(fromEnabled);
    EXPECT_EQ(m_record.nCopies, 1);
    EXPECT_EQ(m_record.hDevMode, nullptr);
    EXPECT_EQ(m_record.hDevNames, nullptr);
    EXPECT_EQ(m_record.hDC, nullptr);
}

TEST_F(PrintDlgTest, SetupChangesPaperAndOrientationInTheCallersSettings)
{
    PRINTDLGA defaults{};
    defaults.lStructSize = sizeof defaults;
    defaults.Flags = PD_RETURNDEFAULT;
    ASSERT_TRUE(PrintDlgA(&defaults));
    // The blocks pass to m_record, so TearDown frees them once and this test must not.
    m_record.hDevMode = defaults.hDevMode;
    m_record.hDevNames = defaults.hDevNames;
    m_record.Flags = PD_PRINTSETUP | PD_RETURNDC;
    m_script->Then([](HWND dialog) {
        ChooseByKeys(dialog, cmb2, "Letter");
        // In the setup dialog rad2 means landscape, whereas in the print dialog it is the
        // selection choice.
        Click(dialog, rad2);
    });
    m_script->Then([](HWND) { PressKey(VK_RETURN); });
    ASSERT_TRUE(PrintDlgA(&m_record)) << CommDlgExtendedError();
    EXPECT_EQ(m_record.hDevMode, defaults.hDevMode) << "the caller's block, updated";
    const DEVMODEA mode = ModeOf(m_record.hDevMode);
    EXPECT_EQ(mode.dmPaperSize, DMPAPER_LETTER);
    EXPECT_EQ(mode.dmOrientation, DMORIENT_LANDSCAPE);
    ASSERT_NE(m_record.hDC, nullptr);
    EXPECT_GT(GetDeviceCaps(m_record.hDC, HORZRES), GetDeviceCaps(m_record.hDC, VERTRES));
    // Letter paper is 8.5 inches wide, which is 2159 tenths of a millimetre. Landscape turns that
    // side upright, so it is compared with VERTRES.
    EXPECT_NEAR(GetDeviceCaps(m_record.hDC, VERTRES), 2159 * MARLEVO_PRINTER_DPI / 254, 2);
}

TEST_F(PrintDlgTest, DeviceModeCopiesGoIntoTheSettings)
{
    // With this flag the copies and collating are left to the driver settings: the 4 arrives in
    // dmCopies, while the record keeps nCopies at 1 and PD_COLLATE clear.
    m_record.Flags = PD_USEDEVMODECOPIES;
    m_script->Then([](HWND dialog) {
        Retype(dialog, edt3, "4");
        Click(dialog, chx2);
    });
    m_script->Then([](HWND) { PressKey(VK_RETURN); });
    ASSERT_TRUE(PrintDlgA(&m_record)) << CommDlgExtendedError();
    const DEVMODEA mode = ModeOf(m_record.hDevMode);
    EXPECT_EQ(mode.dmCopies, 4);
    EXPECT_EQ(mode.dmCollate, DMCOLLATE_TRUE);
    EXPECT_EQ(m_record.nCopies, 1);
    EXPECT_EQ(m_record.Flags & PD_COLLATE, 0u);
}

}  // namespace
