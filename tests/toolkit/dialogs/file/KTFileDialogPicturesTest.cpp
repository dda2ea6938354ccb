// Pictures of the Open dialog over a small folder on the scratch desktop
// (fixed names, sizes and times, the UTC zone) in the details view and with
// large icons, and of the folder browser (without its path edit, whose text
// would name the scratch folder), in the base look at 96 and 144 DPI.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include "FileDialogTestSupport.h"
#include "platform/afxwin/AfxMsg.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/testkit/ScopedTimeZone.h"
#include "toolkit/dialogs/file/KTFileDialogIds.h"
#include "toolkit/dialogs/shell/KTBrowseForFolderDlg.h"

namespace filedlg_test {
namespace {

constexpr int kFileDialogTextTolerance = 8;  // per channel: text edges; fills and lines match exactly
constexpr time_t kPictureTime = 1767268800;  // 2026-01-01 12:00 UTC

std::string GoldenPath(const std::string& name)
{
    return std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/dialogs/golden/" + name + ".png";
}

// The window as it is on the screen, frame included.
std::unique_ptr<marlevo::testkit::PixelCanvas> PictureOf(HWND window)
{
    CRect rect;
    ::GetWindowRect(window, rect);
    auto canvas = std::make_unique<marlevo::testkit::PixelCanvas>(rect.Width(), -rect.Height());
    ::PrintWindow(window, canvas->dc(), PW_RENDERFULLCONTENT);
    return canvas;
}

class FileDialogPicturesTest : public FileDialogFixture {
protected:
    void SetUp() override
    {
        FileDialogFixture::SetUp();
        m_pictures = Home() + "/Desktop/recordings";
        MakeFolder(m_pictures);
        MakeFolder(m_pictures + "/archive");
        const std::pair<const char*, size_t> files[] = {{"Channel one.ts", 1500}, {"Channel two.ts", 2000000},
                                                        {"notes.txt", 120}, {"schedule.xml", 4096}};
        for (const auto& [name, size] : files) MakeFile(m_pictures + "/" + name, std::string(size, 'x'));
        for (const char* name : {"archive", "Channel one.ts", "Channel two.ts", "notes.txt", "schedule.xml"}) {
            utimbuf times{kPictureTime, kPictureTime};
            ASSERT_EQ(utime((m_pictures + "/" + name).c_str(), &times), 0);
        }
    }
    void UseDpi(int dpi)
    {
        m_desktop.reset();
        m_desktop = std::make_unique<marlevo::testkit::HeadlessDesktop>(1280, 900, dpi);
    }
    void ExpectPicture(HWND window, const std::string& name)
    {
        Pump();
        ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME | RDW_ALLCHILDREN);
        Pump();
        auto picture = PictureOf(window);
        EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(*picture, GoldenPath(name), kFileDialogTextTolerance, name));
    }
    std::string m_pictures;
};

TEST_F(FileDialogPicturesTest, TheOpenDialogInDetailsAndLargeIcons)
{
    marlevo::testkit::ScopedTimeZone zone("UTC0");
    for (int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        UseDpi(dpi);
        CKTFileDialogExParams params;
        params.m_nExpandToCurrentFolder = 1;
        params.m_nShowThumbnails = 0;
        ScriptedFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, "Streams|*.ts|All files|*.*||", nullptr,
                                  0, TRUE, &params);
        dialog.m_ofn.lpstrInitialDir = m_pictures.c_str();
        const std::string suffix = dpi == 96 ? "" : "_144";
        dialog.steps.push_back([&](ScriptedFileDialog& d) {
            d.SetWindowPos(nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            SelectNames(d.P(), {"Channel two.ts"});
            ExpectPicture(d.GetSafeHwnd(), "file_dialog_details" + suffix);
            d.P().SendMessage(WM_COMMAND, KTFileDialogIds::kViewLargeIcons);
            ExpectPicture(d.GetSafeHwnd(), "file_dialog_icons" + suffix);
            d.EndDialog(IDCANCEL);
        });
        dialog.DoModal();
    }
}

// The folder browser with its scripted step at the first idle.
class PictureBrowser : public CKTBrowseForFolderDlg {
public:
    using CKTBrowseForFolderDlg::CKTBrowseForFolderDlg;
    std::function<void(PictureBrowser&)> step;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_KICKIDLE && lParam == 0 && step) {
            auto once = std::move(step);
            step = nullptr;
            once(*this);
            return FALSE;
        }
        return CKTBrowseForFolderDlg::WindowProc(message, wParam, lParam);
    }
};

TEST_F(FileDialogPicturesTest, TheFolderBrowser)
{
    for (int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        UseDpi(dpi);
        PictureBrowser dialog(nullptr, m_pictures.c_str(), "Choose the folder for the recordings.", 0);
        dialog.step = [&](PictureBrowser& d) {
            d.SetWindowPos(nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            ExpectPicture(d.GetSafeHwnd(), dpi == 96 ? "folder_browser" : "folder_browser_144");
            d.EndDialog(IDCANCEL);
        };
        dialog.DoModal();
    }
}

}  // namespace
}  // namespace filedlg_test
