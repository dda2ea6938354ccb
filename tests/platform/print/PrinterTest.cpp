#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
    const std::string pdfOutput = (dir / "report.pdf").string();
    DOCINFOA pdf{sizeof(DOCINFOA), "Report", pdfOutput.c_str(), nullptr, 0};
    EXPECT_EQ(StartDocA(dc, &pdf), SP_ERROR);  // not produced here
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
