#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <windows.h>

#include "platform/display/Png.h"
#include "platform/print/Printer.h"

namespace {

std::filesystem::path TempFolder()
{
    auto dir = std::filesystem::temp_directory_path() /
               ("marlevo-print-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                std::to_string(reinterpret_cast<uintptr_t>(&TempFolder)));
    std::filesystem::create_directories(dir);
    return dir;
}

// Runs a command and gives its standard output (empty when it could not run).
std::string Capture(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

// The value of one "Key:   value" line of pdfinfo's report.
std::string InfoField(const std::string& info, const std::string& key)
{
    const size_t at = info.find("\n" + key + ":");
    if (at == std::string::npos)
        return std::string();
    const size_t start = info.find_first_not_of(' ', at + key.size() + 2);
    const size_t end = info.find('\n', start);
    return info.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

bool HaveTool(const char* name)
{
    return !Capture(std::string("command -v ") + name + " 2>/dev/null").empty();
}

// Prints pages filled with one colour box each into the named output.
void PrintBoxes(const std::string& output, const std::vector<COLORREF>& colors)
{
    HDC dc = CreateDCA("WINSPOOL", "PDF", nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    DOCINFOA info{sizeof(DOCINFOA), "Boxes", output.c_str(), nullptr, 0};
    ASSERT_GT(StartDocA(dc, &info), 0);
    for (COLORREF color : colors) {
        ASSERT_GT(StartPage(dc), 0);
        const RECT box{100, 100, 600, 400};
        HBRUSH brush = CreateSolidBrush(color);
        FillRect(dc, &box, brush);
        DeleteObject(brush);
        ASSERT_GT(EndPage(dc), 0);
    }
    EXPECT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
}

}  // namespace

TEST(Printer, OnlyThePdfPrinterAndItsName)
{
    EXPECT_EQ(CreateDCA("WINSPOOL", "Laser", nullptr, nullptr), nullptr);
    EXPECT_EQ(CreateDCA("DISPLAY", "PDF", nullptr, nullptr), nullptr);
    DWORD size = 0;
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
    EXPECT_EQ(EndDoc(dc), SP_ERROR);
    DeleteDC(dc);
    for (int page = 1; page <= 2; ++page) {
        auto png = marlevo::display::ReadPng((dir / ("report-" + std::to_string(page) + ".png")).string());
        ASSERT_NE(png, nullptr) << page;
        EXPECT_EQ(png->width(), 1240);
        EXPECT_EQ(png->row32(150)[150] & 0x00FFFFFFu, page == 1 ? 0xFF0000u : 0x0000FFu);
        EXPECT_EQ(png->row32(10)[10] & 0x00FFFFFFu, 0xFFFFFFu);  // a new page starts white
    }
    std::filesystem::remove_all(dir);
}

TEST(Printer, DocumentsBecomeRealPdfFiles)
{
    if (!HaveTool("pdfinfo") || !HaveTool("pdftoppm"))
        GTEST_SKIP() << "poppler-utils (pdfinfo, pdftoppm) not installed";
    const auto dir = TempFolder();
    const std::string output = (dir / "report.pdf").string();
    PrintBoxes(output, {RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 128, 0)});
    const std::string info = Capture("pdfinfo '" + output + "' 2>&1");
    EXPECT_EQ(InfoField(info, "Pages"), "3") << info;
    EXPECT_EQ(InfoField(info, "Page size"), "595.276 x 841.89 pts (A4)") << info;
    // Rendered back by an independent reader at the printer's resolution, page 2 shows its box.
    const std::string stem = (dir / "page").string();
    Capture("pdftoppm -png -r 150 -f 2 -l 2 -singlefile '" + output + "' '" + stem + "' 2>&1");
    auto png = marlevo::display::ReadPng(stem + ".png");
    ASSERT_NE(png, nullptr);
    EXPECT_NEAR(png->width(), 1240, 1);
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
    EXPECT_EQ(StartDocA(dc, &nowhere), SP_ERROR);
    const auto dir = TempFolder();
    const std::string output = (dir / "aborted.pdf").string();
    DOCINFOA info{sizeof(DOCINFOA), "Aborted", output.c_str(), nullptr, 0};
    ASSERT_GT(StartDocA(dc, &info), 0);
    ASSERT_GT(StartPage(dc), 0);
    ASSERT_GT(EndPage(dc), 0);
    EXPECT_GT(AbortDoc(dc), 0);
    EXPECT_FALSE(std::filesystem::exists(output)) << "an aborted document is removed";
    EXPECT_EQ(EndDoc(dc), SP_ERROR);
    DeleteDC(dc);
    std::filesystem::remove_all(dir);
}
