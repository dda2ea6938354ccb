// The printers the spooler answers for. Normally the one "PDF" printer; a
// program that needs other printers (a test standing in for a site's
// printers) sets its own list. Every printer draws its pages the way the
// PDF printer does; what differs is what the spooler reports: server,
// port, driver, attributes, status and the papers the printer lists.
// Thread contract: the list is shared under a lock; readers get copies.
#pragma once

#include <string>
#include <vector>

#include "platform/base/Types.h"

namespace marlevo::print {

struct PaperForm {
    short code = 0;       // DMPAPER_*
    SIZE size{0, 0};      // tenths of a millimetre, portrait
    std::string name;     // a name of 64 characters or more fills its slot without a NUL
};

struct InstalledPrinter {
    std::string server;   // "\\\\host" for a printer of another machine; empty for a local one
    std::string name;     // as enumerated (another machine's printer starts with its server)
    std::string port;
    std::string driver;
    DWORD attributes = 0; // PRINTER_ATTRIBUTE_*; the default printer carries PRINTER_ATTRIBUTE_DEFAULT
    DWORD status = 0;     // the spooler's status bits (0: ready)
    std::vector<PaperForm> papers;  // the first is the printer's default paper
};

// The printers in enumeration order.
std::vector<InstalledPrinter> InstalledPrinters();
// The printer of that name (names compared without case); false when none.
bool FindInstalledPrinter(const char* name, InstalledPrinter& printer);
// Replaces the list; an empty list means no printer is installed.
void SetInstalledPrinters(std::vector<InstalledPrinter> printers);
// Back to the "PDF" printer alone.
void ResetInstalledPrinters();

// Sets a list while it lives and restores the "PDF" printer after.
class ScopedInstalledPrinters {
public:
    explicit ScopedInstalledPrinters(std::vector<InstalledPrinter> printers);
    ~ScopedInstalledPrinters();
    ScopedInstalledPrinters(const ScopedInstalledPrinters&) = delete;
    ScopedInstalledPrinters& operator=(const ScopedInstalledPrinters&) = delete;
};

}  // namespace marlevo::print
