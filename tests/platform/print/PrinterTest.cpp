/*
 * Prints through the Win32 printing calls and checks the results from outside: what a device
 * context reports, which files a document leaves, and what the spooler queries answer. The
 * document tests follow one path: CreateDC, StartDoc, a StartPage and EndPage pair for each page,
 * then EndDoc or AbortDoc, after which the PNG or PDF is read back from a folder of the test's
 * own. The PDF checks need poppler-utils and are passed over without them. The spooler tests ask
 * for a size first and call again with a buffer that large. The list of installed printers is
 * shared state: most tests count on its single "PDF" printer, and the last one puts other lists in
 * its place.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <windows.h>

#include "platform/display/Png.h"
#include "platform/print/Printer.h"
#include "platform/print/PrinterList.h"
#include "tests/platform/print/CommandOutput.h"

namespace {

// The folder's name comes from the running test, so call this only inside a test body; a second
// call in the same test gives the same folder. Each test removes the folder in its last steps, so
// one that stops early at an ASSERT leaves its files there to look at.
std::filesystem::path TempFolder()
{
    // One folder per process and test, so tests run side by side never share files.
    auto dir = std::filesystem::temp_directory_path() /
               ("marlevo-print-" + std::to_string(GetCurrentProcessId()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    return dir;
}

using print_read_back::Capture;
using print_read_back::HaveTool;

// The value of one "Key:   value" line of pdfinfo's report.
std::string InfoField(const std::string& info, const std::string& key)
{
    // The line break in front and the colon behind keep the key from matching inside another line,
    // so "Page size" is not taken for "Pages". A key on the report's very first line is not found.
    const size_t at = info.find("\n" + key + ":");
    if (at == std::string::npos)
        return std::string();
    // Skips the line break, the key and the colon: for "Pages" the value is looked for from at +
    // 7.
    const size_t start = info.find_first_not_of(' ', at + key.size() + 2);
    const size_t end = info.find('\n', start);
    // On a last line without a line break the value runs to the end of the report.
    return info.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Prints pages filled with one colour box each into the named output.
void PrintBoxes(const std::string& output, const std::vector<COLORREF>& colors)
{
    HDC dc = CreateDCA("WINSPOOL", "PDF", nullptr, nullptr);
    // An ASSERT here leaves only this helper, not the test that called it, so the caller goes on
    // and must check the output itself.
    ASSERT_NE(dc, nullptr);
    DOCINFOA info{sizeof(DOCINFOA), "Boxes", output.c_str(), nullptr, 0};
    ASSERT_GT(StartDocA(dc, &info), 0);
    for (COLORREF color : colors) {
        ASSERT_GT(StartPage(dc), 0);
        // The right and bottom edges are not filled: the box covers x 100 to 599 and y 100 to 399.
        // The pixels the PDF test reads are chosen by these numbers.
        const RECT box{100, 100, 600, 400};
        HBRUSH brush = CreateSolidBrush(color);
        FillRect(dc, &box, brush);
        DeleteObject(brush);
        ASSERT_GT(EndPage(dc), 0);
    }
    // EXPECT rather than ASSERT, so that the DC is still deleted when ending the document fails.
    EXPECT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
}

}  // namespace

TEST(Printer, OnlyThePdfPrinterAndItsName)
{
    EXPECT_EQ(CreateDCA("WINSPOOL", "Laser", nullptr, nullptr), nullptr);
    // The printer's name alone is not enough: a driver other than WINSPOOL is refused, while a
    // null driver is accepted further down.
    EXPECT_EQ(CreateDCA("DISPLAY", "PDF", nullptr, nullptr), nullptr);
    DWORD size = 0;
    // Without a buffer the call fails but reports the size to bring: "PDF" and its NUL make 4.
    EXPECT_FALSE(GetDefaultPrinterA(nullptr, &size));
    EXPECT_EQ(size, 4u);
    char name[8];
    size = sizeof name;
    ASSERT_TRUE(GetDefaultPrinterA(name, &size));
    EXPECT_STREQ(name, "PDF");
    HDC dc = CreateDCA(nullptr, name, nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 150);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1240);  // A4 at 150 DPI
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 1754);
    // Millimetres, unlike HORZRES: 210 mm / 25.4 * 150 is 1240.2, hence the 1240 pixels above.
    EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), 210);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETX), 0);
    DeleteDC(dc);
}

TEST(Printer, EachPageBecomesAPngFile)
{
    const auto dir = TempFolder();
    const std::string output = (dir / "report.png").string();
    HDC dc = CreateDCA("WINSPOOL", "PDF", nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(StartPage(dc), SP_ERROR);  // no document yet
    DOCINFOA noOutput{sizeof(DOCINFOA), "Report", nullptr, nullptr, 0};
    // A document without an output name is refused, and the DC stays usable: the next StartDocA on
    // it must succeed.
    EXPECT_EQ(StartDocA(dc, &noOutput), SP_ERROR);
    DOCINFOA info{sizeof(DOCINFOA), "Report", output.c_str(), nullptr, 0};
    ASSERT_GT(StartDocA(dc, &info), 0);
    for (int page = 0; page < 2; ++page) {
        ASSERT_GT(StartPage(dc), 0);
        const RECT box{100, 100, 300, 200};
        HBRUSH brush = CreateSolidBrush(page == 0 ? RGB(255, 0, 0) : RGB(0, 0, 255));
        FillRect(dc, &box, brush);
        DeleteObject(brush);
        ASSERT_GT(EndPage(dc), 0);
    }
    EXPECT_GT(EndDoc(dc), 0);
    // The first EndDoc closed the document, so there is none left to end.
    EXPECT_EQ(EndDoc(dc), SP_ERROR);
    DeleteDC(dc);
    for (int page = 1; page <= 2; ++page) {
        // The page number, counted from 1, goes before the extension: report.png becomes
        // report-1.png and report-2.png.
        auto png = marlevo::display::ReadPng((dir / ("report-" + std::to_string(page) + ".png")).string());
        ASSERT_NE(png, nullptr) << page;
        EXPECT_EQ(png->width(), 1240);
        // Pixel (150, 150) lies inside the box. The mask drops the top byte, and red is the high
        // byte here, whereas a COLORREF keeps it in the low one: RGB(255, 0, 0) is 0x0000FF but
        // reads back as 0xFF0000.
        EXPECT_EQ(png->row32(150)[150] & 0x00FFFFFFu, page == 1 ? 0xFF0000u : 0x0000FFu);
        EXPECT_EQ(png->row32(10)[10] & 0x00FFFFFFu, 0xFFFFFFu);  // a new page starts white
    }
    std::filesystem::remove_all(dir);
}

TEST(Printer, DocumentsBecomeRealPdfFiles)
{
    // Asked before the folder is made, so a skipped test leaves nothing behind.
    if (!HaveTool("pdfinfo") || !HaveTool("pdftoppm"))
        GTEST_SKIP() << "poppler-utils (pdfinfo, pdftoppm) not installed";
    const auto dir = TempFolder();
    const std::string output = (dir / "report.pdf").string();
    PrintBoxes(output, {RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 128, 0)});
    const std::string info = Capture("pdfinfo '" + output + "' 2>&1");
    EXPECT_EQ(InfoField(info, "Pages"), "3") << info;
    // The paper's exact size, 210 mm / 25.4 * 72 = 595.276 points, not one worked back from whole
    // pixels, where 1240 * 0.48 would give 595.2.
    EXPECT_EQ(InfoField(info, "Page size"), "595.276 x 841.89 pts (A4)") << info;
    // Rendered back by an independent reader at the printer's resolution, page 2 shows its box.
    const std::string stem = (dir / "page").string();
    // With -singlefile the output is the stem plus ".png", with no page number. Capture returns
    // only after the command has ended, so the file can be read at once.
    Capture("pdftoppm -png -r 150 -f 2 -l 2 -singlefile '" + output + "' '" + stem + "' 2>&1");
    auto png = marlevo::display::ReadPng(stem + ".png");
    ASSERT_NE(png, nullptr);
    // 595.276 points at 150 DPI are 1240.16 pixels, which a reader may round either way.
    EXPECT_NEAR(png->width(), 1240, 1);
    // Indexed by row, then column: (350, 250) is the middle of the box, and (350, 500) further
    // down lies below it.
    EXPECT_EQ(png->row32(250)[350] & 0x00FFFFFFu, 0x0000FFu);
    EXPECT_EQ(png->row32(20)[20] & 0x00FFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(png->row32(500)[350] & 0x00FFFFFFu, 0xFFFFFFu);
    std::filesystem::remove_all(dir);
}

TEST(Printer, PdfThatCannotBeWrittenOrIsAbortedLeavesNoFile)
{
    HDC dc = CreateDCA(nullptr, "PDF", nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    DOCINFOA nowhere{sizeof(DOCINFOA), "Lost", "/nonexistent-folder/x/report.pdf", nullptr, 0};
    // The missing folder shows at StartDoc, before a page is drawn. Both refusals leave the DC
    // free for the document that follows.
    EXPECT_EQ(StartDocA(dc, &nowhere), SP_ERROR);
    DOCINFOA nowherePages{sizeof(DOCINFOA), "Lost", "/nonexistent-folder/x/pages.png", nullptr, 0};
    EXPECT_EQ(StartDocA(dc, &nowherePages), SP_ERROR) << "page files without a folder fail at the start";
    const auto dir = TempFolder();
    const std::string output = (dir / "aborted.pdf").string();
    DOCINFOA info{sizeof(DOCINFOA), "Aborted", output.c_str(), nullptr, 0};
    ASSERT_GT(StartDocA(dc, &info), 0);
    ASSERT_GT(StartPage(dc), 0);
    ASSERT_GT(EndPage(dc), 0);
    // Aborted after a finished page, so there is already output to take back. The abort also
    // closes the document, which is why EndDoc fails afterwards.
    EXPECT_GT(AbortDoc(dc), 0);
    EXPECT_FALSE(std::filesystem::exists(output)) << "an aborted document is removed";
    EXPECT_EQ(EndDoc(dc), SP_ERROR);
    DeleteDC(dc);
    std::filesystem::remove_all(dir);
}

TEST(PrinterSettings, EnumeratesThePdfPrinterAtEachLevel)
{
    DWORD needed = 0, returned = 0;
    EXPECT_FALSE(EnumPrintersA(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 2, nullptr, 0, &needed, &returned));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    // The size covers more than the record and its DEVMODE, because the strings travel in the same
    // buffer.
    ASSERT_GT(needed, DWORD(sizeof(PRINTER_INFO_2A) + sizeof(DEVMODEA)));
    // One byte too few must fail as a whole. The failing call writes the full size to needed
    // again, and the next buffer relies on that.
    std::vector<BYTE> small(needed - 1);
    EXPECT_FALSE(EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, small.data(), needed - 1, &needed, &returned));
    std::vector<BYTE> buffer(needed);
    ASSERT_TRUE(EnumPrintersA(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 2, buffer.data(), needed, &needed,
                              &returned));
    ASSERT_EQ(returned, 1u);
    // The record's pointers lead into this buffer, so it must outlive every use of info.
    const auto* info = reinterpret_cast<const PRINTER_INFO_2A*>(buffer.data());
    EXPECT_EQ(info->pServerName, nullptr) << "a local printer";
    EXPECT_STREQ(info->pPrinterName, "PDF");
    EXPECT_STREQ(info->pPortName, "FILE:");
    EXPECT_NE(info->Attributes & PRINTER_ATTRIBUTE_DEFAULT, 0u);
    EXPECT_EQ(info->Attributes & (PRINTER_ATTRIBUTE_NETWORK | PRINTER_ATTRIBUTE_FAX), 0u);
    ASSERT_NE(info->pDevMode, nullptr);
    EXPECT_EQ(info->pDevMode->dmPaperSize, DMPAPER_A4);
    const BYTE* end = buffer.data() + buffer.size();
    // The DEVMODE is tested by the address just past it, which may equal the buffer's end; hence
    // "at most" and not "less than".
    for (const void* p : {static_cast<const void*>(info->pPrinterName), static_cast<const void*>(info->pDriverName),
                          static_cast<const void*>(info->pDevMode + 1)})
        EXPECT_LE(static_cast<const BYTE*>(p), end) << "everything lies inside the caller's buffer";

    for (DWORD level : {1u, 4u}) {
        // Called only for the size; the failure it returns is expected and not checked.
        EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, level, nullptr, 0, &needed, &returned);
        std::vector<BYTE> b(needed);
        ASSERT_TRUE(EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, level, b.data(), needed, &needed, &returned));
        EXPECT_EQ(returned, 1u);
        const char* name = level == 1 ? reinterpret_cast<PRINTER_INFO_1A*>(b.data())->pName
                                      : reinterpret_cast<PRINTER_INFO_4A*>(b.data())->pPrinterName;
        EXPECT_STREQ(name, "PDF") << level;
    }
    EXPECT_FALSE(EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 3, nullptr, 0, &needed, &returned));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_LEVEL);
    // Succeeds even without a buffer, since an empty answer needs no room.
    EXPECT_TRUE(EnumPrintersA(PRINTER_ENUM_NETWORK, nullptr, 2, nullptr, 0, &needed, &returned));
    EXPECT_EQ(returned, 0u) << "no network printers";
}

TEST(PrinterSettings, OpenDocumentPropertiesAndCapabilities)
{
    HANDLE printer = nullptr;
    char wrong[] = "Laser";
    EXPECT_FALSE(OpenPrinterA(wrong, &printer, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
    char name[] = "PDF";
    ASSERT_TRUE(OpenPrinterA(name, &printer, nullptr));
    // With no mode flags the call only tells how large a DEVMODE to bring.
    EXPECT_EQ(DocumentPropertiesA(nullptr, printer, name, nullptr, nullptr, 0), LONG(sizeof(DEVMODEA)));
    DEVMODEA mode{};
    ASSERT_EQ(DocumentPropertiesA(nullptr, printer, name, &mode, nullptr, DM_OUT_BUFFER), IDOK);
    EXPECT_EQ(mode.dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(mode.dmCopies, 1);
    EXPECT_NE(mode.dmFields & DM_PAPERSIZE, 0u);
    // Starts from the printer's own mode, so that dmSize and dmFields are filled in before single
    // values are changed.
    DEVMODEA asked = mode;
    asked.dmOrientation = DMORIENT_LANDSCAPE;
    asked.dmPaperSize = DMPAPER_LETTER;
    asked.dmCopies = 3;
    asked.dmCollate = DMCOLLATE_TRUE;
    DEVMODEA merged{};
    ASSERT_EQ(DocumentPropertiesA(nullptr, printer, name, &merged, &asked, DM_IN_BUFFER | DM_OUT_BUFFER), IDOK);
    EXPECT_EQ(merged.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(merged.dmPaperSize, DMPAPER_LETTER);
    EXPECT_EQ(merged.dmCopies, 3);
    EXPECT_EQ(merged.dmCollate, DMCOLLATE_TRUE);
    asked.dmPaperSize = 200;  // a paper this printer does not have
    ASSERT_EQ(DocumentPropertiesA(nullptr, printer, name, &merged, &asked, DM_IN_BUFFER | DM_OUT_BUFFER | DM_PROMPT),
              IDOK);
    // merged still held Letter from the call before, so A4 shows that the mode was written anew.
    EXPECT_EQ(merged.dmPaperSize, DMPAPER_A4) << "an unknown paper keeps the default";
    EXPECT_TRUE(ClosePrinter(printer));
    EXPECT_FALSE(ClosePrinter(printer)) << "closed once";
    // A closed handle is refused even though the name beside it is valid.
    EXPECT_EQ(DocumentPropertiesA(nullptr, printer, name, &merged, nullptr, DM_OUT_BUFFER), -1);

    // Without an output buffer the answer is the number of papers. The three lists run in
    // parallel: entry i of each describes the same paper.
    const int count = DeviceCapabilitiesA("PDF", "FILE:", DC_PAPERS, nullptr, nullptr);
    ASSERT_GT(count, 1);
    EXPECT_EQ(DeviceCapabilitiesA("PDF", "FILE:", DC_PAPERNAMES, nullptr, nullptr), count);
    EXPECT_EQ(DeviceCapabilitiesA("PDF", "FILE:", DC_PAPERSIZE, nullptr, nullptr), count);
    std::vector<WORD> codes(static_cast<size_t>(count));
    std::vector<POINT> sizes(static_cast<size_t>(count));
    // Each name has a fixed slot of 64 characters, so the second one starts at offset 64.
    std::vector<char> names(size_t(count) * 64);
    DeviceCapabilitiesA("PDF", "FILE:", DC_PAPERS, reinterpret_cast<LPSTR>(codes.data()), nullptr);
    DeviceCapabilitiesA("PDF", "FILE:", DC_PAPERSIZE, reinterpret_cast<LPSTR>(sizes.data()), nullptr);
    DeviceCapabilitiesA("PDF", "FILE:", DC_PAPERNAMES, names.data(), nullptr);
    EXPECT_EQ(codes[0], DMPAPER_A4);
    // Tenths of a millimetre: A4 is 210 by 297 mm.
    EXPECT_EQ(sizes[0].x, 2100);
    EXPECT_EQ(sizes[0].y, 2970);
    EXPECT_STREQ(names.data(), "A4");
    EXPECT_STREQ(names.data() + 64, "Letter");
    EXPECT_EQ(DeviceCapabilitiesA("Laser", "LPT1:", DC_PAPERS, nullptr, nullptr), -1);
    EXPECT_EQ(DeviceCapabilitiesA("PDF", "FILE:", 9999, nullptr, nullptr), -1);
}

TEST(PrinterSettings, DeviceModeChoosesThePage)
{
    DEVMODEA mode{};
    char name[] = "PDF";
    ASSERT_EQ(DocumentPropertiesA(nullptr, nullptr, name, &mode, nullptr, DM_OUT_BUFFER), IDOK);
    mode.dmOrientation = DMORIENT_LANDSCAPE;
    mode.dmPaperSize = DMPAPER_LETTER;
    HDC dc = CreateDCA("WINSPOOL", "PDF", nullptr, &mode);
    ASSERT_NE(dc, nullptr);
    // Landscape swaps Letter's sides: 11 * 150 = 1650 across and 8.5 * 150 = 1275 down.
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1650) << "11 inches at 150 DPI";
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 1275);
    if (HaveTool("pdfinfo")) {
        const auto dir = TempFolder();
        const std::string output = (dir / "letter.pdf").string();
        DOCINFOA info{sizeof(DOCINFOA), "Letter", output.c_str(), nullptr, 0};
        ASSERT_GT(StartDocA(dc, &info), 0);
        ASSERT_GT(StartPage(dc), 0);
        ASSERT_GT(EndPage(dc), 0);
        ASSERT_GT(EndDoc(dc), 0);
        const std::string size = InfoField(Capture("pdfinfo '" + output + "' 2>&1"), "Page size");
        // rfind from position 0 tests the beginning only, so a paper name after the size does not
        // matter. 11 and 8.5 inches at 72 points are 792 and 612.
        EXPECT_EQ(size.rfind("792 x 612 pts", 0), 0u) << size;
        std::filesystem::remove_all(dir);
    }
    DeleteDC(dc);
}

TEST(Printer, EscapesAnswerThePhysicalPageAndOffsetOnlyForThePrinter)
{
    HDC dc = CreateDCA(nullptr, "PDF", nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    const int asked = GETPHYSPAGESIZE;
    // The input is the number of the escape being asked about, not a text, hence the cast.
    EXPECT_EQ(Escape(dc, QUERYESCSUPPORT, sizeof(asked), reinterpret_cast<LPCSTR>(&asked), nullptr), 1);
    POINT size{};
    EXPECT_GT(Escape(dc, GETPHYSPAGESIZE, 0, nullptr, &size), 0);
    EXPECT_EQ(size.x, GetDeviceCaps(dc, PHYSICALWIDTH));
    EXPECT_EQ(size.y, 1754);  // A4 at 150 DPI
    // Starts at -1 so that a 0 afterwards proves the call wrote it.
    POINT offset{-1, -1};
    EXPECT_GT(Escape(dc, GETPRINTINGOFFSET, 0, nullptr, &offset), 0);
    EXPECT_EQ(offset.x, 0);
    EXPECT_EQ(Escape(dc, 4242, 0, nullptr, &offset), 0);
    DeleteDC(dc);
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(Escape(screen, GETPHYSPAGESIZE, 0, nullptr, &size), 0);
    ReleaseDC(nullptr, screen);
}

// A list of printers set for the spooler: enumeration in order with the
// local ones apart from another machine's, the default printer, each
// printer's own papers and defaults, a paper name that fills its slot, and
// no printer at all.
TEST(PrinterSettings, TheSpoolerAnswersForTheInstalledPrinters)
{
    marlevo::print::InstalledPrinter office;
    office.server = "\\\\office";
    office.name = "\\\\office\\Laser";
    office.port = "IP_10.0.0.7";
    office.driver = "Laser Driver";
    // Network without the local flag: this printer must be missing when only local ones are
    // listed.
    office.attributes = PRINTER_ATTRIBUTE_NETWORK | PRINTER_ATTRIBUTE_DEFAULT;
    office.status = 0x8;
    // The second name has 70 characters, more than a slot of 64 can hold.
    office.papers = {{DMPAPER_LETTER, {2159, 2794}, "Letter"}, {300, {1000, 1000}, std::string(70, 'R')}};
    marlevo::print::InstalledPrinter plotter;
    plotter.name = "Plotter";
    plotter.port = "USB001";
    plotter.driver = "Plot Driver";
    plotter.attributes = PRINTER_ATTRIBUTE_LOCAL;
    plotter.papers = {{DMPAPER_A3, {2970, 4200}, "A3"}};
    // This list replaces the usual one rather than adding to it, so "PDF" cannot be opened below.
    // Other tests need "PDF", so the list must not outlast this test.
    marlevo::print::ScopedInstalledPrinters installed({office, plotter});

    const struct Row {
        const char* why;
        DWORD flags;
        std::vector<std::string> names;
    } rows[] = {
        {"local ones only", PRINTER_ENUM_LOCAL, {"Plotter"}},
        {"local ones and connections, in order", PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS,
         {"\\\\office\\Laser", "Plotter"}},
        {"the default one", PRINTER_ENUM_DEFAULT, {"\\\\office\\Laser"}},
    };
    for (const Row& row : rows) {
        DWORD needed = 0, returned = 0;
        EnumPrintersA(row.flags, nullptr, 2, nullptr, 0, &needed, &returned);
        std::vector<BYTE> buffer(needed);
        ASSERT_TRUE(EnumPrintersA(row.flags, nullptr, 2, buffer.data(), needed, &needed, &returned)) << row.why;
        std::vector<std::string> names;
        const auto* records = reinterpret_cast<const PRINTER_INFO_2A*>(buffer.data());
        // The records stand side by side at the start of the buffer; returned says how many there
        // are.
        for (DWORD i = 0; i < returned; ++i) names.emplace_back(records[i].pPrinterName);
        EXPECT_EQ(names, row.names) << row.why;
        if (!names.empty() && names.front() == office.name) {
            EXPECT_STREQ(records[0].pServerName, "\\\\office");
            EXPECT_STREQ(records[0].pPortName, "IP_10.0.0.7");
            EXPECT_EQ(records[0].Status, 0x8u);
            EXPECT_EQ(records[0].pDevMode->dmPaperSize, DMPAPER_LETTER) << "its first paper is its default";
        }
    }
    char name[64] = {};
    DWORD size = sizeof name;
    ASSERT_TRUE(GetDefaultPrinterA(name, &size));
    EXPECT_STREQ(name, "\\\\office\\Laser");

    EXPECT_EQ(DeviceCapabilitiesA("Plotter", "USB001", DC_PAPERS, nullptr, nullptr), 1);
    std::vector<char> names(2 * 64);
    ASSERT_EQ(DeviceCapabilitiesA("\\\\office\\Laser", nullptr, DC_PAPERNAMES, names.data(), nullptr), 2);
    // Read with an explicit length: the slot has no NUL and is the last in the buffer, so reading
    // it as a C string would run past the end.
    EXPECT_EQ(std::string(names.data() + 64, 64), std::string(64, 'R')) << "a long name fills its slot, no NUL";
    DEVMODEA in{};
    in.dmSize = sizeof in;
    in.dmFields = DM_PAPERSIZE;
    in.dmPaperSize = DMPAPER_A4;  // not the plotter's
    DEVMODEA out{};
    EXPECT_EQ(DocumentPropertiesA(nullptr, nullptr, const_cast<LPSTR>("Plotter"), &out, &in, DM_IN_BUFFER | DM_OUT_BUFFER),
              1);
    EXPECT_EQ(out.dmPaperSize, DMPAPER_A3) << "a paper the printer lacks is not taken";
    EXPECT_STREQ(reinterpret_cast<const char*>(out.dmDeviceName), "Plotter");
    HDC dc = CreateDCA("WINSPOOL", "Plotter", nullptr, &out);
    ASSERT_NE(dc, nullptr) << "every installed printer draws";
    // Tenths of a millimetre to pixels, with 254 to the inch; adding 127, half of that, rounds to
    // the nearest. At 150 DPI, (445500 + 127) / 254 gives 1754.
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), (2970 * MARLEVO_PRINTER_DPI + 127) / 254);
    DeleteDC(dc);
    EXPECT_EQ(CreateDCA(nullptr, "PDF", nullptr, nullptr), nullptr) << "the PDF printer is not in this list";

    marlevo::print::SetInstalledPrinters({});
    // Both start at 1, so that the 0 in returned must come from the call.
    DWORD needed = 1, returned = 1;
    EXPECT_TRUE(EnumPrintersA(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 2, nullptr, 0, &needed, &returned));
    EXPECT_EQ(returned, 0u);
    size = sizeof name;
    EXPECT_FALSE(GetDefaultPrinterA(name, &size)) << "no printer, no default";
}
