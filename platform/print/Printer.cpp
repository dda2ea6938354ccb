/*
 * Implements the GDI printing calls over a page held in memory: CreateDCA makes a white surface at
 * a fixed resolution, drawing lands on it, and EndPage writes it out. StartDocA picks the output
 * by file name, numbered PNG files for ".png" and one PDF otherwise. A document runs as StartDocA,
 * pairs of StartPage and EndPage, then EndDoc or AbortDoc, and calls out of that order get
 * SP_ERROR. Jobs and paper sizes sit in tables keyed by DC under one lock, while the one surface
 * of a DC serves page after page.
 */
#include "platform/print/Printer.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/Kernel.h"
#include "platform/base/Path.h"
#include "platform/base/StringApi.h"
#include "platform/display/Png.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/SurfaceDc.h"
#include "platform/print/PdfWriter.h"
#include "platform/print/PrinterList.h"

namespace {

// An inch is 72 points or 254 tenths of a millimetre, so a width of 2100 tenths becomes about
// 595.3 points.
constexpr double kPointsPerTenthMm = 72 / 254.0;

// A length in tenths of a millimetre at the printer's resolution.
int ToPixels(LONG tenths)
{
    // Adding 127, half of 254, rounds to the nearest pixel; at 600 dpi, for instance, 2100 tenths
    // give 1260127 / 254 = 4961. The 64-bit product keeps large lengths from overflowing.
    return int((int64_t(tenths) * MARLEVO_PRINTER_DPI + 127) / 254);
}

struct PrintJob {
    std::string stem;                                // PNG output: path without ".png"
    // Null for PNG output, which is how EndPage and EndDoc tell the two apart. Shared, so EndPage
    // can go on using the writer after it has dropped the lock.
    std::shared_ptr<marlevo::print::PdfWriter> pdf;  // PDF output
    // Raised in EndPage before the file name is built, so the first PNG ends in "-1.png".
    int pages = 0;
    bool inPage = false;
};

// Thread contract: the tables are shared under the lock; each job belongs to its DC's thread.
struct Jobs {
    std::mutex lock;
    std::map<HDC, PrintJob> byDc;
    std::map<HDC, SIZE> paperByDc;  // each printer DC's page in tenths of a millimetre
    int nextId = 1;
};

Jobs& AllJobs()
{
    static Jobs jobs;
    return jobs;
}

// Only the path's tail is lowered, so `extension` must be given in lower case: "A.PNG" matches
// ".png".
bool EndsWith(const std::string& path, const char* extension)
{
    const size_t n = std::strlen(extension);
    if (path.size() < n)
        return false;
    std::string tail = path.substr(path.size() - n);
    for (char& c : tail)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return tail == extension;
}

bool IsPrinterName(LPCSTR device)
{
    marlevo::print::InstalledPrinter ignored;
    return marlevo::print::FindInstalledPrinter(device, ignored);
}

// The name of the installed printer marked as the default; empty when there is none.
std::string DefaultPrinterName()
{
    for (const marlevo::print::InstalledPrinter& p : marlevo::print::InstalledPrinters())
        if (p.attributes & PRINTER_ATTRIBUTE_DEFAULT)
            return p.name;
    return {};
}

}  // namespace

HDC CreateDCA(LPCSTR pwszDriver, LPCSTR pwszDevice, LPCSTR pszPort, const void* pdm)
{
    (void)pszPort;
    // A null driver is accepted, and "WINSPOOL" matches in any case; the device must name an
    // installed printer.
    if ((pwszDriver && lstrcmpiA(pwszDriver, "WINSPOOL") != 0) || !IsPrinterName(pwszDevice))
        return nullptr;
    // The device mode chooses the paper and orientation; the resolution is fixed.
    const SIZE paper = marlevo::print::PageSizeFor(static_cast<const DEVMODEA*>(pdm));
    const int width = ToPixels(paper.cx), height = ToPixels(paper.cy);
    auto page = marlevo::gdi::Surface::create(width, height, 32, true);
    if (!page)
        return nullptr;
    HDC dc = marlevo::gdi::CreatePrinterDc(std::move(page), MARLEVO_PRINTER_DPI);
    PatBlt(dc, 0, 0, width, height, WHITENESS);
    Jobs& jobs = AllJobs();
    std::lock_guard guard(jobs.lock);
    // Kept in tenths of a millimetre so that StartDocA sizes the PDF page from the paper itself,
    // not from rounded pixels.
    jobs.paperByDc[dc] = paper;
    return dc;
}

BOOL GetDefaultPrinterA(LPSTR pszBuffer, LPDWORD pcchBuffer)
{
    if (!pcchBuffer)
        return FALSE;
    const std::string name = DefaultPrinterName();
    if (name.empty()) {
        *pcchBuffer = 0;
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    // Counts the terminating null: a name of 3 characters needs 4. A null or short buffer gets
    // this size back along with FALSE, so the caller can allocate and ask again.
    const DWORD needed = DWORD(name.size() + 1);
    if (!pszBuffer || *pcchBuffer < needed) {
        *pcchBuffer = needed;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(pszBuffer, name.c_str(), needed);
    *pcchBuffer = needed;
    return TRUE;
}

int StartDocA(HDC hdc, const DOCINFOA* lpdi)
{
    std::shared_ptr<marlevo::gdi::Surface> page = marlevo::gdi::DcSurface(hdc, nullptr);
    if (!page || !lpdi || !lpdi->lpszOutput || GetDeviceCaps(hdc, TECHNOLOGY) != DT_RASPRINTER)
        return SP_ERROR;
    const std::string output = HostPath(lpdi->lpszOutput);
    const bool png = EndsWith(output, ".png");
    Jobs& jobs = AllJobs();
    std::lock_guard guard(jobs.lock);
    if (jobs.byDc.count(hdc))
        return SP_ERROR;  // one document at a time per DC
    PrintJob job;
    if (png) {
        // The pages are written one by one later; a folder that is not there fails now, not at the first page.
        const std::filesystem::path folder = std::filesystem::path(output).parent_path();
        // The error_code form reports a failed lookup as "not a directory" instead of throwing. An
        // empty folder means a bare file name and is let through.
        std::error_code error;
        if (!folder.empty() && !std::filesystem::is_directory(folder, error))
            return SP_ERROR;
        // Cuts the 4 characters of ".png", so "out.png" yields "out-1.png", "out-2.png" and so on.
        job.stem = output.substr(0, output.size() - 4);
    } else {
        auto paper = jobs.paperByDc.find(hdc);
        const SIZE size = paper != jobs.paperByDc.end() ? paper->second : marlevo::print::PageSizeFor(nullptr);
        job.pdf = std::make_shared<marlevo::print::PdfWriter>(output, size.cx * kPointsPerTenthMm,
                                                              size.cy * kPointsPerTenthMm);
        // The job is not in the table yet, so a failure here leaves the DC free for another
        // StartDocA.
        if (!job.pdf->ok())
            return SP_ERROR;
    }
    jobs.byDc[hdc] = std::move(job);
    return jobs.nextId++;
}

int StartPage(HDC hdc)
{
    {
        Jobs& jobs = AllJobs();
        std::lock_guard guard(jobs.lock);
        auto it = jobs.byDc.find(hdc);
        if (it == jobs.byDc.end() || it->second.inPage)
            return SP_ERROR;
        it->second.inPage = true;
    }
    std::shared_ptr<marlevo::gdi::Surface> page = marlevo::gdi::DcSurface(hdc, nullptr);
    // The program's clip region is lifted for the wipe, or the previous page would remain outside
    // it; RestoreDC then brings the region back.
    const int saved = SaveDC(hdc);
    SelectClipRgn(hdc, nullptr);
    PatBlt(hdc, 0, 0, page->width(), page->height(), WHITENESS);
    RestoreDC(hdc, saved);
    marlevo::gdi::BeginPageTexts(hdc);  // what was drawn before the page is not on it
    return 1;
}

int EndPage(HDC hdc)
{
    std::string path;
    std::shared_ptr<marlevo::print::PdfWriter> pdf;
    {
        // What the output needs is copied out under the lock, so the slow writing below does not
        // hold up other DCs.
        Jobs& jobs = AllJobs();
        std::lock_guard guard(jobs.lock);
        auto it = jobs.byDc.find(hdc);
        if (it == jobs.byDc.end() || !it->second.inPage)
            return SP_ERROR;
        it->second.inPage = false;
        ++it->second.pages;
        pdf = it->second.pdf;
        if (!pdf)
            path = it->second.stem + "-" + std::to_string(it->second.pages) + ".png";
    }
    // Taken for PNG output too, though only the PDF uses them, so that the DC's record is emptied
    // with each page.
    const std::vector<marlevo::gdi::PageTextRun> texts = marlevo::gdi::TakePageTexts(hdc);
    std::shared_ptr<marlevo::gdi::Surface> page = marlevo::gdi::DcSurface(hdc, nullptr);
    if (!page)
        return SP_ERROR;
    if (pdf)
        return pdf->addPage(*page, texts) ? 1 : SP_ERROR;
    return marlevo::display::WritePng(*page, path, false) ? 1 : SP_ERROR;
}

int EndDoc(HDC hdc)
{
    Jobs& jobs = AllJobs();
    std::lock_guard guard(jobs.lock);
    auto it = jobs.byDc.find(hdc);
    if (it == jobs.byDc.end() || it->second.inPage)
        return SP_ERROR;
    const std::shared_ptr<marlevo::print::PdfWriter> pdf = it->second.pdf;
    // Erased before finishing, so the DC can start a new document even when finish fails; the
    // local pointer keeps the writer alive until then. PNG pages are already on disk, so nothing
    // is left to do for them.
    jobs.byDc.erase(it);
    return !pdf || pdf->finish() ? 1 : SP_ERROR;
}

// Unlike EndDoc, this is allowed in the middle of a page. PNG pages written so far stay on disk;
// only a PDF is withdrawn.
int AbortDoc(HDC hdc)
{
    Jobs& jobs = AllJobs();
    std::lock_guard guard(jobs.lock);
    auto it = jobs.byDc.find(hdc);
    if (it == jobs.byDc.end())
        return SP_ERROR;
    if (it->second.pdf)
        it->second.pdf->abandon();
    jobs.byDc.erase(it);
    marlevo::gdi::TakePageTexts(hdc);  // an abandoned page keeps nothing
    return 1;
}

int Escape(HDC hdc, int escape, int inputSize, LPCSTR input, LPVOID output)
{
    const bool printer = GetDeviceCaps(hdc, TECHNOLOGY) == DT_RASPRINTER;
    switch (escape) {
    case QUERYESCSUPPORT: {
        if (inputSize < int(sizeof(int)) || !input)
            return 0;
        // The input is a plain char pointer that may not be aligned for an int, hence the memcpy.
        int asked = 0;
        std::memcpy(&asked, input, sizeof(asked));
        return printer && (asked == GETPHYSPAGESIZE || asked == GETPRINTINGOFFSET || asked == QUERYESCSUPPORT);
    }
    case GETPHYSPAGESIZE:
    case GETPRINTINGOFFSET: {
        if (!printer || !output)
            return 0;
        const POINT answer = escape == GETPHYSPAGESIZE
                                 ? POINT{GetDeviceCaps(hdc, PHYSICALWIDTH), GetDeviceCaps(hdc, PHYSICALHEIGHT)}
                                 : POINT{GetDeviceCaps(hdc, PHYSICALOFFSETX), GetDeviceCaps(hdc, PHYSICALOFFSETY)};
        std::memcpy(output, &answer, sizeof(answer));
        return 1;
    }
    default:
        return 0;  // not supported
    }
}
