/*
 * Opens a printer DC with one started page and, on destruction, ends the document before deleting
 * its files.
 */
#include "platform/testkit/PrinterPage.h"

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

#include "platform/print/Printer.h"

namespace marlevo::testkit {

PrinterPage::PrinterPage() : m_dc(CreateDCA("WINSPOOL", "PDF", nullptr, nullptr))
{
    char folder[] = "/tmp/marlevo-page-XXXXXX";
    // An early return leaves m_folder empty, which tells the destructor that there is no folder to
    // remove.
    if (m_dc == nullptr || mkdtemp(folder) == nullptr) return;
    m_folder = folder;
    const std::string output = m_folder + "/page.png";
    DOCINFOA info{sizeof(DOCINFOA), "Page", output.c_str(), nullptr, 0};
    m_open = StartDocA(m_dc, &info) > 0 && StartPage(m_dc) > 0;
}

PrinterPage::~PrinterPage()
{
    if (m_open) {
        EndPage(m_dc);
        EndDoc(m_dc);
    }
    if (m_dc != nullptr) DeleteDC(m_dc);
    if (m_folder.empty()) return;
    // The printer writes one image per page beside the named output.
    std::remove((m_folder + "/page-1.png").c_str());
    std::remove((m_folder + "/page.png").c_str());
    // rmdir removes only an empty folder, so the images go first.
    rmdir(m_folder.c_str());
}

}  // namespace marlevo::testkit
