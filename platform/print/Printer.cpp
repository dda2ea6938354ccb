#include "platform/print/Printer.h"

#include <cctype>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "platform/base/Kernel.h"
#include "platform/base/Path.h"
#include "platform/base/StringApi.h"
#include "platform/display/Png.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/SurfaceDc.h"
#include "platform/print/PdfWriter.h"

namespace {

// A4 at the printer's resolution, and in points for the PDF page.
constexpr int kPageWidth = (210 * MARLEVO_PRINTER_DPI * 10 + 127) / 254;
constexpr int kPageHeight = (297 * MARLEVO_PRINTER_DPI * 10 + 127) / 254;
constexpr double kPageWidthPoints = 210 * 72 / 25.4;
constexpr double kPageHeightPoints = 297 * 72 / 25.4;

struct PrintJob {
    std::string stem;                                // PNG output: path without ".png"
    std::shared_ptr<marlevo::print::PdfWriter> pdf;  // PDF output
    int pages = 0;
    bool inPage = false;
};

// Thread contract: the table of jobs is shared; each job belongs to its DC's thread.
struct Jobs {
    std::mutex lock;
    std::map<HDC, PrintJob> byDc;
    int nextId = 1;
};

Jobs& AllJobs()
{
    static Jobs jobs;
    return jobs;
}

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
    return device && lstrcmpiA(device, MARLEVO_PRINTER_NAME) == 0;
}

}  // namespace

HDC CreateDCA(LPCSTR pwszDriver, LPCSTR pwszDevice, LPCSTR pszPort, const void* pdm)
{
    (void)pszPort;
    (void)pdm;  // the one paper size and resolution are fixed
    if ((pwszDriver && lstrcmpiA(pwszDriver, "WINSPOOL") != 0) || !IsPrinterName(pwszDevice))
        return nullptr;
    auto page = marlevo::gdi::Surface::create(kPageWidth, kPageHeight, 32, true);
    if (!page)
        return nullptr;
    HDC dc = marlevo::gdi::CreatePrinterDc(std::move(page), MARLEVO_PRINTER_DPI);
    PatBlt(dc, 0, 0, kPageWidth, kPageHeight, WHITENESS);
    return dc;
}

BOOL GetDefaultPrinterA(LPSTR pszBuffer, LPDWORD pcchBuffer)
{
    if (!pcchBuffer)
        return FALSE;
    const DWORD needed = DWORD(std::strlen(MARLEVO_PRINTER_NAME) + 1);
    if (!pszBuffer || *pcchBuffer < needed) {
        *pcchBuffer = needed;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(pszBuffer, MARLEVO_PRINTER_NAME, needed);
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
        job.stem = output.substr(0, output.size() - 4);
    } else {
        job.pdf = std::make_shared<marlevo::print::PdfWriter>(output, kPageWidthPoints, kPageHeightPoints);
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
    const int saved = SaveDC(hdc);
    SelectClipRgn(hdc, nullptr);
    PatBlt(hdc, 0, 0, page->width(), page->height(), WHITENESS);
    RestoreDC(hdc, saved);
    return 1;
}

int EndPage(HDC hdc)
{
    std::string path;
    std::shared_ptr<marlevo::print::PdfWriter> pdf;
    {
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
    std::shared_ptr<marlevo::gdi::Surface> page = marlevo::gdi::DcSurface(hdc, nullptr);
    if (!page)
        return SP_ERROR;
    if (pdf)
        return pdf->addPage(*page) ? 1 : SP_ERROR;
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
    jobs.byDc.erase(it);
    return !pdf || pdf->finish() ? 1 : SP_ERROR;
}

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
    return 1;
}
