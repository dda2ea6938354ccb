// Pictures of the Open dialog over a small folder on the scratch desktop
// (fixed names, sizes and times, the UTC zone) in the details view and with
// large icons, and of the folder browser (without its path edit, whose text
// would name the scratch folder), in the base look at 96 and 144 DPI.
// Text may differ from the golden by 8 levels a channel, everything else
// (fills, lines, icons, borders) by 2.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <string>
#include <vector>

#include "FileDialogTestSupport.h"
#include "platform/afxwin/AfxMsg.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ListView.h"
#include "platform/controls/TreeView.h"
#include "platform/display/Png.h"
#include "platform/gdi/Region.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/testkit/ScopedTimeZone.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/dialogs/file/KTFileDialogIds.h"
#include "toolkit/dialogs/shell/KTBrowseForFolderDlg.h"

namespace filedlg_test {
namespace {

constexpr int kTextTolerance = 8;   // per channel, inside the text areas
constexpr int kPictureTolerance = 2;  // per channel, everywhere else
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

std::string ClassOf(HWND window)
{
    char name[64] = {};
    ::GetClassNameA(window, name, sizeof name);
    return name;
}

// Where text is drawn in a window and its children, in the window's own
// coordinates (frame included): the caption left of its buttons, the labels
// of list and tree items and of header columns, and the fields of statics,
// buttons, edits, combo boxes and the address bar inside their borders.
class TextAreas {
public:
    explicit TextAreas(HWND top)
    {
        ::GetWindowRect(top, m_window);
        CPoint client(0, 0);
        ::ClientToScreen(top, &client);
        const int captionBottom = client.y - m_window.top;
        Add(top, CRect(0, 0, m_window.Width() - 2 * captionBottom, captionBottom), false);
        Walk(top);
    }
    marlevo::gdi::Region Region() const { return marlevo::gdi::Region::fromRects(m_rects); }
    size_t Count() const { return m_rects.size(); }

private:
    // A rectangle in the child's client coordinates (or, for the top
    // window, its window coordinates), clipped to the child's client area.
    void Add(HWND child, CRect rect, bool clientCoordinates = true)
    {
        if (clientCoordinates) {
            CRect client;
            ::GetClientRect(child, client);
            rect.IntersectRect(rect, client);
            ::MapWindowPoints(child, nullptr, reinterpret_cast<POINT*>(&rect), 2);
            rect.OffsetRect(-m_window.left, -m_window.top);
        }
        if (!rect.IsRectEmpty()) m_rects.push_back(rect);
    }
    void Walk(HWND parent)
    {
        for (HWND child = ::GetWindow(parent, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
            if (!::IsWindowVisible(child)) continue;
            AddOwnText(child);
            Walk(child);
        }
    }
    void AddOwnText(HWND child)
    {
        const std::string kind = ClassOf(child);
        CRect client;
        ::GetClientRect(child, client);
        if (kind == WC_LISTVIEWA) {
            AddListLabels(child);
        } else if (kind == WC_HEADERA) {
            const int columns = int(::SendMessageA(child, HDM_GETITEMCOUNT, 0, 0));
            for (int column = 0; column < columns; ++column) {
                CRect item;
                ::SendMessageA(child, HDM_GETITEMRECT, WPARAM(column), reinterpret_cast<LPARAM>(&item));
                item.DeflateRect(2, 2);
                Add(child, item);
            }
        } else if (kind == WC_TREEVIEWA) {
            for (auto item = HTREEITEM(::SendMessageA(child, TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0)); item != nullptr;
                 item = HTREEITEM(::SendMessageA(child, TVM_GETNEXTITEM, TVGN_NEXTVISIBLE, LPARAM(item)))) {
                CRect label;
                *reinterpret_cast<HTREEITEM*>(&label) = item;
                if (::SendMessageA(child, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&label))) Add(child, label);
            }
        } else if (kind == "ComboBox") {
            COMBOBOXINFO info{};
            info.cbSize = sizeof info;
            if (::GetComboBoxInfo(child, &info)) Add(child, info.rcItem);
        } else if (kind == "Static" || kind == "Button" || kind == "Edit" ||
                   kind.find("Breadcrumb") != std::string::npos) {
            client.DeflateRect(2, 2);
            Add(child, client);
        }
    }
    void AddListLabels(HWND list)
    {
        const int items = int(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
        const bool details = ::SendMessageA(list, LVM_GETVIEW, 0, 0) == LV_VIEW_DETAILS;
        HWND header = reinterpret_cast<HWND>(::SendMessageA(list, LVM_GETHEADER, 0, 0));
        const int columns = details && header != nullptr ? int(::SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 1;
        for (int item = 0; item < items; ++item) {
            for (int column = 0; column < columns; ++column) {
                CRect label;
                label.top = column;
                label.left = LVIR_LABEL;
                const UINT message = details ? LVM_GETSUBITEMRECT : LVM_GETITEMRECT;
                if (::SendMessageA(list, message, WPARAM(item), reinterpret_cast<LPARAM>(&label))) Add(list, label);
            }
        }
    }

    CRect m_window;
    std::vector<RECT> m_rects;
};

// The picture against its golden: within the text tolerance everywhere and
// within the picture tolerance outside the text areas.
::testing::AssertionResult MatchesFileDialogGolden(const marlevo::testkit::PixelCanvas& picture,
                                                   const TextAreas& text, const std::string& name)
{
    const std::string path = GoldenPath(name);
    auto whole = marlevo::testkit::CanvasMatchesGolden(picture, path, kTextTolerance, name);
    if (!whole) return whole;
    const auto golden = marlevo::display::ReadPng(path);
    if (golden == nullptr) return ::testing::AssertionFailure() << name << ": no golden";
    auto actual = marlevo::gdi::Surface::create(picture.width(), std::abs(picture.height()), 32, true);
    for (int y = 0; y < std::abs(picture.height()); ++y)
        for (int x = 0; x < picture.width(); ++x) actual->row32(y)[x] = picture.pixel(x, y) | 0xFF000000u;
    const marlevo::gdi::Region areas = text.Region();
    const marlevo::testkit::ImageDiff diff = marlevo::testkit::CompareImages(*actual, *golden, kPictureTolerance, &areas);
    if (diff.mismatches == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << name << ": " << diff.mismatches
                                         << " pixels outside the text differ by more than " << kPictureTolerance
                                         << " (at most " << diff.maxDelta << ")";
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
        KTRebuildGlobalDataForTest();  // the fonts of this DPI, as a start on such a screen makes them
    }
    void ExpectPicture(HWND window, const std::string& name)
    {
        Pump();
        ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME | RDW_ALLCHILDREN);
        Pump();
        auto picture = PictureOf(window);
        const TextAreas text(window);
        EXPECT_GT(text.Count(), 5u) << "the dialog's labels are found";
        EXPECT_TRUE(MatchesFileDialogGolden(*picture, text, name));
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
