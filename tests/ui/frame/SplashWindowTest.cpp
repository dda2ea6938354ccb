// The splash picture and the about box, probed pixel by pixel over a known
// background on the headless screen: where it stands, what shows through it,
// the lines written into it, how the pointer moves and closes it, and what a
// missing picture or font leaves.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>

#include "platform/com/ComSupport.h"
#include "platform/display/Screen.h"
#include "platform/res/Resource.h"
#include "platform/testkit/ColouredWindows.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageBoxAnswerer.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/wic/WinCodec.h"
#include "processors/FontRasterizer.h"
#include "ui/frame/AboutBox.h"
#include "ui/frame/SplashWindow.h"

HINSTANCE MarlevoResources_app();
HINSTANCE MarlevoResources_toolkit();

namespace {

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PumpUntilIdle;

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kPictureWidth = 612;
constexpr int kPictureHeight = 380;
constexpr COLORREF kBackground = RGB(40, 160, 60);
constexpr int kGoldenTolerance = 2;  // per channel: the same pipeline, only rounding may move
constexpr const char* kPinnedFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kTextRowHeight = 16;

// A folder holding "Fonts/Arial.TTF" (the pinned test font), or an empty "Fonts".
class FontFolder {
public:
    explicit FontFolder(bool withArial)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "marlevo-splash-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary folder");
        m_root = pattern;
        std::filesystem::create_directory(m_root / "Fonts");
        if (withArial)
            std::filesystem::create_symlink(kPinnedFont, m_root / "Fonts" / "Arial.TTF");
    }
    ~FontFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    FontFolder(const FontFolder&) = delete;
    FontFolder& operator=(const FontFolder&) = delete;
    // In the form the program keeps folders: backslashes, one at the end.
    std::string Folder() const
    {
        std::string folder = m_root.string() + "/";
        for (char& c : folder)
            if (c == '/')
                c = '\\';
        return folder;
    }

private:
    std::filesystem::path m_root;
};

// The bitmap's pixels, 0xAARRGGBB a pixel, top row first.
std::vector<uint32_t> PixelsOf(HBITMAP bitmap)
{
    DIBSECTION dib{};
    if (bitmap == nullptr || ::GetObjectA(bitmap, sizeof dib, &dib) != sizeof dib)
        return {};
    const auto* bits = static_cast<const uint32_t*>(dib.dsBm.bmBits);
    return std::vector<uint32_t>(bits, bits + size_t(dib.dsBm.bmWidth) * size_t(dib.dsBm.bmHeight));
}

// The picture as the program's resources hold it, straight alpha, decoded on its own.
std::vector<uint32_t> PlainPicture()
{
    HMODULE module = MarlevoResources_app();
    HRSRC found = ::FindResourceA(module, MAKEINTRESOURCEA(CSplashWindow::kPictureResource), "PNG");
    const auto* bytes = static_cast<const BYTE*>(::LockResource(::LoadResource(module, found)));
    CComPtr<IWICImagingFactory> factory;
    CComPtr<IWICStream> stream;
    CComPtr<IWICBitmapDecoder> decoder;
    CComPtr<IWICBitmapFrameDecode> frame;
    CComPtr<IWICBitmapSource> straight;
    std::vector<uint32_t> pixels(size_t(kPictureWidth) * kPictureHeight);
    if (FAILED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                  reinterpret_cast<void**>(&factory))) ||
        FAILED(factory->CreateStream(&stream)) ||
        FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(bytes), ::SizeofResource(module, found))) ||
        FAILED(factory->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnLoad, &decoder)) ||
        FAILED(decoder->GetFrame(0, &frame)) ||
        FAILED(::WICConvertBitmapSource(GUID_WICPixelFormat32bppBGRA, frame, &straight)) ||
        FAILED(straight->CopyPixels(nullptr, kPictureWidth * 4, UINT(pixels.size() * 4),
                                    reinterpret_cast<BYTE*>(pixels.data()))))
        return {};
    return pixels;
}

uint32_t Premultiplied(uint32_t pixel)
{
    const uint32_t alpha = pixel >> 24;
    uint32_t out = pixel & 0xFF000000u;
    for (int shift : {0, 8, 16})
        out |= (((pixel >> shift & 0xFFu) * alpha + 127) / 255) << shift;
    return out;
}

// What the splash should show: the plain picture with the four lines
// (notice of `year`), drawn here with a rasterizer of our own, premultiplied.
std::vector<uint32_t> ExpectedPicture(const FontFolder& fonts, std::optional<int> year)
{
    std::vector<uint32_t> pixels = PlainPicture();
    if (year) {
        CFontRasterizer rasterizer;
        rasterizer.SetApplicationFolder(fonts.Folder());
        EXPECT_TRUE(rasterizer.LoadFont(CFontRasterizer::LoadReport::StandardError));
        rasterizer.SetBold(true);
        auto* target = reinterpret_cast<BYTE*>(pixels.data());
        const std::u16string version = u"2.1.18.1";
        const struct {
            std::u16string text;
            CSplashWindow::TextLine line;
        } lines[] = {
            {CSplashWindow::NoticeText(*year), CSplashWindow::kNoticeLine},
            {u"www.korvadel.example", CSplashWindow::kWebLine},
            {u"Version", CSplashWindow::kVersionLabel},
            {version, CSplashWindow::kVersionNumber},
        };
        for (const auto& l : lines)
            rasterizer.RenderText(l.text, target, kPictureWidth, kPictureHeight, l.line.x, l.line.y, nullptr,
                                  l.line.colour);
    }
    for (uint32_t& p : pixels)
        p = Premultiplied(p);
    return pixels;
}

int CurrentYear()
{
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    return now.wYear;
}

// Pixels that differ between two pictures inside rows [top, bottom).
int DifferingPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int top, int bottom)
{
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < kPictureWidth; ++x)
            count += a[size_t(y) * kPictureWidth + x] != b[size_t(y) * kPictureWidth + x];
    return count;
}

RECT WindowRect(HWND window)
{
    RECT rect{};
    ::GetWindowRect(window, &rect);
    return rect;
}

class SplashWindowTest : public ::testing::Test {
protected:
    SplashWindowTest()
    {
        // Start-up's apartment, made before the splash. An earlier test of the
        // same process may have left this thread's apartment initialised (the
        // toolkit's global data keeps COM for the process): S_FALSE then, which
        // still counts one initialisation for the OleUninitialize below.
        const HRESULT ole = ::OleInitialize(nullptr);
        EXPECT_TRUE(ole == S_OK || ole == S_FALSE) << "start-up's apartment, made before the splash: " << ole;
        AfxSetResourceHandle(MarlevoResources_app());
        m_spy.SetHandler(marlevo::testkit::PaintInWindowColour());
        m_background = marlevo::testkit::CreateColouredWindow(m_spy, "background", WS_POPUP | WS_VISIBLE, 0, 0,
                                                              kScreenWidth, kScreenHeight, nullptr, kBackground);
        PumpUntilIdle();
        m_splash.SetFontFolder(m_fonts.Folder());
    }
    ~SplashWindowTest() override
    {
        m_splash.Destroy();
        ::DestroyWindow(m_background);
        PumpUntilIdle();
        ::OleUninitialize();
    }

    HeadlessDesktop m_desktop{kScreenWidth, kScreenHeight};
    marlevo::testkit::MessageSpy m_spy;
    HWND m_background = nullptr;
    FontFolder m_fonts{true};
    CSplashWindow m_splash;
};

TEST_F(SplashWindowTest, StandsCentredInThePrimaryWorkArea)
{
    struct Case {
        const char* why;
        RECT work;
        POINT topLeft;
    };
    const Case cases[] = {
        {"the whole screen but a task bar", {0, 0, 1024, 728}, {206, 174}},
        {"a work area away from the corner", {100, 40, 900, 700}, {194, 180}},
        {"a work area smaller than the picture", {0, 0, 500, 300}, {-56, -40}},
    };
    for (const Case& c : cases) {
        RECT work = c.work;
        ASSERT_TRUE(::SystemParametersInfoA(SPI_SETWORKAREA, 0, &work, 0));
        ASSERT_TRUE(m_splash.Show()) << c.why;
        const RECT rect = WindowRect(m_splash.GetSafeHwnd());
        EXPECT_EQ(rect.left, c.topLeft.x) << c.why;
        EXPECT_EQ(rect.top, c.topLeft.y) << c.why;
        EXPECT_EQ(rect.right - rect.left, kPictureWidth) << c.why;
        EXPECT_EQ(rect.bottom - rect.top, kPictureHeight) << c.why;
    }
    const LONG exStyle = ::GetWindowLongA(m_splash.GetSafeHwnd(), GWL_EXSTYLE);
    EXPECT_EQ(exStyle & (WS_EX_LAYERED | WS_EX_TOPMOST), LONG(WS_EX_LAYERED | WS_EX_TOPMOST));
    EXPECT_NE(::GetWindow(m_splash.GetSafeHwnd(), GW_OWNER), nullptr) << "owned by a hidden window";
    EXPECT_FALSE(::IsWindowVisible(::GetWindow(m_splash.GetSafeHwnd(), GW_OWNER)));
}

TEST_F(SplashWindowTest, ShowsThePictureWithItsLinesAndTheBackgroundThroughItsTransparentParts)
{
    RECT work{0, 0, 1024, 728};
    ASSERT_TRUE(::SystemParametersInfoA(SPI_SETWORKAREA, 0, &work, 0));
    ASSERT_TRUE(m_splash.Show());
    const POINT origin{206, 174};
    const std::vector<uint32_t> shown = PixelsOf(m_splash.GetBitmap());
    ASSERT_EQ(shown.size(), size_t(kPictureWidth) * kPictureHeight);

    // The lines with the local year, at their places and in their colours.
    EXPECT_EQ(shown, ExpectedPicture(m_fonts, CurrentYear()));
    const std::vector<uint32_t> otherYear = ExpectedPicture(m_fonts, CurrentYear() - 1);
    const int notice = CSplashWindow::kNoticeLine.y;
    EXPECT_GT(DifferingPixels(shown, otherYear, notice, notice + kTextRowHeight), 0) << "the year is drawn";
    EXPECT_EQ(DifferingPixels(shown, otherYear, notice + kTextRowHeight, kPictureHeight), 0);

    const std::vector<uint32_t> plain = ExpectedPicture(m_fonts, std::nullopt);
    const int version = CSplashWindow::kVersionLabel.y;
    EXPECT_GT(DifferingPixels(shown, plain, notice, notice + kTextRowHeight), 100) << "text in the notice row";
    EXPECT_GT(DifferingPixels(shown, plain, version, version + kTextRowHeight), 50) << "text in the version row";
    EXPECT_EQ(DifferingPixels(shown, plain, 0, notice), 0) << "nothing written above the notice";

    int transparent = 0;
    for (uint32_t p : shown) {
        const uint32_t alpha = p >> 24;
        ASSERT_LE(p & 0xFFu, alpha);
        ASSERT_LE(p >> 8 & 0xFFu, alpha);
        ASSERT_LE(p >> 16 & 0xFFu, alpha) << "premultiplied";
        transparent += alpha == 0;
    }
    ASSERT_GT(transparent, 0) << "the picture has see-through corners";

    // On the screen: the background through the corner, the picture's colour inside.
    EXPECT_EQ(HeadlessDesktop::Pixel(origin.x, origin.y), kBackground);
    EXPECT_EQ(HeadlessDesktop::Pixel(origin.x - 1, origin.y + 100), kBackground);
    // Inside, the picture is nearly opaque: its premultiplied colour over what little background shows.
    const uint32_t inside = shown[size_t(300) * kPictureWidth + 300];
    const uint32_t alpha = inside >> 24;
    ASSERT_GT(alpha, 0xC0u);
    const COLORREF onScreen = HeadlessDesktop::Pixel(origin.x + 300, origin.y + 300);
    const auto over = [&](uint32_t picture, uint32_t background) {
        return int(picture + (background * (255 - alpha) + 127) / 255);
    };
    EXPECT_NEAR(GetRValue(onScreen), over(inside >> 16 & 0xFF, GetRValue(kBackground)), 1);
    EXPECT_NEAR(GetGValue(onScreen), over(inside >> 8 & 0xFF, GetGValue(kBackground)), 1);
    EXPECT_NEAR(GetBValue(onScreen), over(inside & 0xFF, GetBValue(kBackground)), 1);

    // The picture and its frame of background, as a person sees it.
    const RECT area{origin.x - 8, origin.y - 8, origin.x + kPictureWidth + 8, origin.y + kPictureHeight + 8};
    auto capture = marlevo::gdi::Surface::create(area.right - area.left, area.bottom - area.top, 32, true);
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const COLORREF c = HeadlessDesktop::Pixel(x, y);
            capture->row32(y - area.top)[x - area.left] =
                0xFF000000u | uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
        }
    // The year is the only thing that changes from run to run: it is ignored.
    const marlevo::gdi::Region yearRow(
        RECT{8 + CSplashWindow::kNoticeLine.x, 8 + notice, 8 + kPictureWidth, 8 + notice + kTextRowHeight});
    EXPECT_TRUE(marlevo::testkit::MatchesGolden(
        *capture, std::string(MARLEVO_SOURCE_DIR) + "/tests/ui/frame/golden/splash.png", kGoldenTolerance,
        "splash", &yearRow));
}

TEST_F(SplashWindowTest, ALeftPressDragsItAndAClickLeavesIt)
{
    RECT work{0, 0, 1024, 728};
    ASSERT_TRUE(::SystemParametersInfoA(SPI_SETWORKAREA, 0, &work, 0));
    ASSERT_TRUE(m_splash.Show());
    HWND window = m_splash.GetSafeHwnd();
    const POINT grab{206 + 300, 174 + 300};
    marlevo::testkit::Drag(grab, {POINT{grab.x + 20, grab.y + 10}, POINT{grab.x + 50, grab.y + 30}});
    PumpUntilIdle();
    RECT rect = WindowRect(window);
    EXPECT_EQ(rect.left, 256);
    EXPECT_EQ(rect.top, 204) << "moved with the pointer";
    EXPECT_EQ(::GetCapture(), nullptr);

    marlevo::testkit::ClickAt(POINT{grab.x + 50, grab.y + 30});
    PumpUntilIdle();
    ASSERT_TRUE(::IsWindow(window)) << "a click does not close the splash";
    EXPECT_EQ(m_splash.GetSafeHwnd(), window);
    rect = WindowRect(window);
    EXPECT_EQ(rect.left, 256);
    EXPECT_EQ(rect.top, 204);
    EXPECT_TRUE(m_splash.Destroy());
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_FALSE(m_splash.Destroy()) << "nothing left to destroy";
}

TEST_F(SplashWindowTest, TheAboutBoxIsTheSplashClosedByAClick)
{
    EXPECT_TRUE(aboutbox::IsAboutCommand(57664));
    EXPECT_TRUE(aboutbox::IsAboutCommand(32879));
    EXPECT_FALSE(aboutbox::IsAboutCommand(32856));
    ASSERT_TRUE(m_splash.Show());
    HWND startUp = m_splash.GetSafeHwnd();
    ASSERT_TRUE(aboutbox::Show(m_splash));
    HWND about = m_splash.GetSafeHwnd();
    EXPECT_FALSE(::IsWindow(startUp)) << "shown again: one splash window at a time";
    const RECT rect = WindowRect(about);
    marlevo::testkit::ClickAt(POINT{rect.left + 300, rect.top + 300});
    PumpUntilIdle();
    EXPECT_FALSE(::IsWindow(about));
    EXPECT_EQ(m_splash.GetSafeHwnd(), nullptr);
    EXPECT_EQ(HeadlessDesktop::Pixel(rect.left + 300, rect.top + 300), kBackground);
}

TEST_F(SplashWindowTest, AMissingFontLeavesThePictureWithoutTextsAndAsksNothing)
{
    FontFolder empty{false};
    CSplashWindow splash;
    splash.SetFontFolder(empty.Folder());
    marlevo::testkit::ScriptedMessageBoxAnswerer noBoxes;  // any box fails the test
    testing::internal::CaptureStderr();
    ASSERT_TRUE(splash.Show()) << "start-up goes on with the plain picture";
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Error loading Font!"), std::string::npos);
    EXPECT_TRUE(noBoxes.Presented().empty());
    EXPECT_EQ(PixelsOf(splash.GetBitmap()), ExpectedPicture(m_fonts, std::nullopt));
}

TEST_F(SplashWindowTest, AMissingPictureShowsNothing)
{
    CSplashWindow splash;
    splash.SetFontFolder(m_fonts.Folder());
    splash.SetResourceModule(MarlevoResources_toolkit());
    EXPECT_FALSE(splash.Show());
    EXPECT_EQ(splash.GetSafeHwnd(), nullptr);
    EXPECT_EQ(splash.GetBitmap(), nullptr);
    EXPECT_EQ(HeadlessDesktop::Pixel(kScreenWidth / 2, kScreenHeight / 2), kBackground);
}

TEST(SplashWindowApartment, UsesTheThreadsApartmentAndMakesNoneOfItsOwn)
{
    // A thread without an apartment: the picture cannot be decoded, and the
    // splash leaves the thread free to make its single-threaded one afterwards.
    AfxSetResourceHandle(MarlevoResources_app());  // the picture is there to be decoded
    HRESULT oleAfterSplash = E_FAIL;
    bool shown = true;
    std::thread([&] {
        CSplashWindow splash;
        shown = splash.Show();
        oleAfterSplash = ::OleInitialize(nullptr);
        if (SUCCEEDED(oleAfterSplash))
            ::OleUninitialize();
    }).join();
    EXPECT_FALSE(shown);
    EXPECT_EQ(oleAfterSplash, S_OK) << "no multithreaded apartment was made by the splash";
}

}  // namespace

// The build puts the font the program loads into the "Fonts" folder beside
// it (this test's folder is the program's): it loads without a word, and the
// subtitles' default face ("Arial.ttf") is the same file.
TEST(ProgramFolderFont, TheBuildPutsTheFontTheProgramLoadsBesideIt)
{
    CFontRasterizer rasterizer;  // the executable's folder
    testing::internal::CaptureStderr();
    EXPECT_TRUE(rasterizer.LoadFont(CFontRasterizer::LoadReport::StandardError));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(rasterizer.HasFace());
    char module[4096] = {};
    ASSERT_GT(::readlink("/proc/self/exe", module, sizeof module - 1), 0);
    const std::filesystem::path font = std::filesystem::path(module).parent_path() / "Fonts" / "Arial.ttf";
    EXPECT_TRUE(std::filesystem::is_regular_file(font)) << font;
}
