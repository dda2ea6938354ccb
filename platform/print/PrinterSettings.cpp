/*
 * Answers the spooler calls for enumeration, handles, device modes and capabilities out of a table
 * in memory. That table has one lock and its readers take copies, so a list replaced meanwhile
 * does not disturb a call under way. An open handle stands for a printer's name in a second table
 * with its own lock, and using the handle looks the printer up again by that name. A device mode
 * is the printer's defaults with the caller's acceptable fields merged over them, and PageSizeFor
 * reads the page from that result. Enumeration runs the same writing code twice, to measure and
 * then to fill.
 */
#include "platform/print/PrinterSettings.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <map>
#include <string>
#include <vector>

#include "platform/base/Kernel.h"
#include "platform/base/StringApi.h"
#include "platform/print/Printer.h"
#include "platform/print/PrinterList.h"

// The fields up to dmLogPixels take 104 bytes and the 13 DWORDs after them 52, with no padding.
// The struct is exchanged with callers as raw bytes, so a field added or resized has to fail here.
static_assert(sizeof(DEVMODEA) == 156, "the documented size of the 8-bit device mode");

namespace {

constexpr const char* kPortName = "FILE:";
constexpr const char* kDriverName = "PDF Writer";
constexpr const char* kComment = "Writes each document as a PDF file";
constexpr WORD kSpecVersion = 0x0401;
constexpr short kMaxCopies = 999;
constexpr size_t kPaperNameLength = 64;
constexpr LONG kDialogOk = 1;  // IDOK: the settings were accepted

using marlevo::print::InstalledPrinter;
using marlevo::print::PaperForm;

// The PDF printer's papers, A4 first (its default).
std::vector<PaperForm> PdfPapers()
{
    return {{DMPAPER_A4, {2100, 2970}, "A4"},
            {DMPAPER_LETTER, {2159, 2794}, "Letter"},
            {DMPAPER_LEGAL, {2159, 3556}, "Legal"},
            {DMPAPER_A3, {2970, 4200}, "A3"},
            {DMPAPER_A5, {1480, 2100}, "A5"}};
}

InstalledPrinter PdfPrinter()
{
    InstalledPrinter p;
    p.name = MARLEVO_PRINTER_NAME;
    p.port = kPortName;
    p.driver = kDriverName;
    p.attributes = PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_DEFAULT;
    p.papers = PdfPapers();
    return p;
}

struct PrinterTable {
    std::mutex lock;
    // Starts with the PDF printer, so calls made before any list is set already find one.
    std::vector<InstalledPrinter> printers{PdfPrinter()};
};

PrinterTable& Printers()
{
    // Built on first use, so it is ready even for a call made while other static objects are being
    // constructed.
    static PrinterTable table;
    return table;
}

// The pointer leads into the given vector and lasts only as long as that vector is unchanged. With
// a code listed twice the first entry wins; null means the printer does not list it.
const PaperForm* FindPaper(const std::vector<PaperForm>& papers, short code)
{
    for (const PaperForm& p : papers)
        if (p.code == code)
            return &p;
    return nullptr;
}

bool IsOurPrinter(LPCSTR name)
{
    // The copy is thrown away; only the answer counts. A null name gives false, which OpenPrinterA
    // relies on before it stores the name as a string.
    InstalledPrinter ignored;
    return marlevo::print::FindInstalledPrinter(name, ignored);
}

// Open printer handles: never reused, so a closed handle stays refused.
struct OpenHandles {
    std::mutex lock;
    std::map<uintptr_t, std::string> open;  // handle -> printer name
    // Counts up under the lock: 0x7E000001, then 0x7E000002, whether or not the first has been
    // closed by then.
    uintptr_t next = 0x7E000001;
};

OpenHandles& Handles()
{
    static OpenHandles handles;
    return handles;
}

// The printer an open handle names; false for a handle not open.
bool OpenedPrinter(HANDLE h, std::string& name)
{
    OpenHandles& handles = Handles();
    std::lock_guard guard(handles.lock);
    const auto it = handles.open.find(reinterpret_cast<uintptr_t>(h));
    if (it == handles.open.end())
        return false;
    // Copied while the lock is held, since a ClosePrinter on another thread may erase the entry
    // right after.
    name = it->second;
    return true;
}

DEVMODEA DefaultMode(const InstalledPrinter& printer)
{
    DEVMODEA m{};
    // At most 31 characters are copied into the zeroed struct, so the last byte stays NUL; a
    // longer name is cut.
    std::strncpy(reinterpret_cast<char*>(m.dmDeviceName), printer.name.c_str(), CCHDEVICENAME - 1);
    m.dmSpecVersion = kSpecVersion;
    m.dmSize = sizeof(DEVMODEA);
    // Tells the caller which fields are meaningful. DC_FIELDS answers these same bits, so a field
    // added here shows up there too.
    m.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_COLLATE | DM_PRINTQUALITY | DM_YRESOLUTION | DM_COLOR;
    m.dmOrientation = DMORIENT_PORTRAIT;
    // The first listed paper is the default; front() may not be called on an empty list, so a
    // printer without papers gets A4.
    m.dmPaperSize = printer.papers.empty() ? short(DMPAPER_A4) : printer.papers.front().code;
    m.dmScale = 100;
    m.dmCopies = 1;
    m.dmPrintQuality = MARLEVO_PRINTER_DPI;
    m.dmYResolution = MARLEVO_PRINTER_DPI;
    m.dmColor = DMCOLOR_COLOR;
    m.dmCollate = DMCOLLATE_FALSE;
    return m;
}

// The fields of an input mode the printer takes over; values it cannot print are left as they were.
void Merge(DEVMODEA& out, const DEVMODEA& in, const std::vector<PaperForm>& papers)
{
    // The fields read below all lie before dmFormName, at offset 70, so that is the least dmSize
    // accepted. A mode whose dmSize was left at 0 changes nothing, and a longer one is fine.
    if (in.dmSize < offsetof(DEVMODEA, dmFormName))
        return;  // too short to hold the printer fields
    if ((in.dmFields & DM_ORIENTATION) &&
        (in.dmOrientation == DMORIENT_PORTRAIT || in.dmOrientation == DMORIENT_LANDSCAPE))
        out.dmOrientation = in.dmOrientation;
    // The code must be on this printer's own list: asking for Legal on a printer that lists only
    // A4 leaves A4 in place.
    if ((in.dmFields & DM_PAPERSIZE) && FindPaper(papers, in.dmPaperSize))
        out.dmPaperSize = in.dmPaperSize;
    // A request for 1500 copies becomes 999, while 0 or a negative count keeps the default of 1.
    if ((in.dmFields & DM_COPIES) && in.dmCopies >= 1)
        out.dmCopies = std::min<short>(in.dmCopies, kMaxCopies);
    if ((in.dmFields & DM_COLLATE) && (in.dmCollate == DMCOLLATE_FALSE || in.dmCollate == DMCOLLATE_TRUE))
        out.dmCollate = in.dmCollate;
    if ((in.dmFields & DM_COLOR) && (in.dmColor == DMCOLOR_MONOCHROME || in.dmColor == DMCOLOR_COLOR))
        out.dmColor = in.dmColor;
}

// Lays records out at the start of a buffer and their strings after them.
class RecordWriter {
public:
    // recordBytes is the room of all fixed records together, and the strings start right behind
    // it. With a null buffer nothing is stored and only the total grows, which is how the
    // measuring pass uses it.
    RecordWriter(LPBYTE buffer, DWORD size, DWORD recordBytes)
        : m_buffer(buffer), m_size(size), m_tail(recordBytes), m_needed(recordBytes)
    {
    }
    LPSTR text(const char* s)
    {
        const DWORD n = DWORD(std::strlen(s) + 1);
        LPSTR at = fits(n) ? reinterpret_cast<LPSTR>(m_buffer + m_tail) : nullptr;
        if (at)
            std::memcpy(at, s, n);
        // Advances even when the string did not fit, so the total is right whatever the buffer's
        // size.
        advance(n);
        return at;
    }
    LPDEVMODEA mode(const DEVMODEA& m)
    {
        // Rounds up to a multiple of 8 from the buffer's start (13 becomes 16, 16 stays), because
        // callers read the mode's DWORDs through the returned pointer. The padding counts towards
        // the needed size.
        m_tail = (m_tail + 7) & ~DWORD(7);
        m_needed = std::max(m_needed, m_tail);
        LPDEVMODEA at = fits(sizeof m) ? reinterpret_cast<LPDEVMODEA>(m_buffer + m_tail) : nullptr;
        if (at)
            std::memcpy(at, &m, sizeof m);
        advance(sizeof m);
        return at;
    }
    DWORD needed() const { return m_needed; }

private:
    // A null buffer holds nothing, so both passes can share the code above without asking which
    // one is running.
    bool fits(DWORD n) const { return m_buffer && m_tail + n <= m_size; }
    void advance(DWORD n)
    {
        m_tail += n;
        m_needed = std::max(m_needed, m_tail);
    }
    LPBYTE m_buffer;
    DWORD m_size;
    // Offset of the next free byte behind the records.
    DWORD m_tail;
    // Furthest offset reached, which is the size of the whole answer.
    DWORD m_needed;
};

DWORD RecordSize(DWORD level)
{
    switch (level) {
    case 1: return sizeof(PRINTER_INFO_1A);
    case 2: return sizeof(PRINTER_INFO_2A);
    case 4: return sizeof(PRINTER_INFO_4A);
    // EnumPrintersA takes 0 as a level it does not offer.
    default: return 0;
    }
}

// Writes one printer's record; the strings land only when the whole answer fits.
void WritePrinter(const InstalledPrinter& printer, DWORD level, LPBYTE buffer, RecordWriter& w)
{
    // A null buffer marks the measuring pass. It has to make the same text and mode calls in the
    // same order as the writing pass, or the measured size would not match.
    const bool store = buffer != nullptr;
    const char* name = printer.name.c_str();
    switch (level) {
    case 1: {
        // Filled in a zeroed local and copied as bytes, so members not set here read as 0 and the
        // caller's buffer needs no alignment for the copy.
        PRINTER_INFO_1A r{};
        // For the PDF printer this gives "PDF,PDF Writer,".
        r.pDescription = w.text((printer.name + "," + printer.driver + ",").c_str());
        r.pName = w.text(name);
        r.pComment = w.text(printer.name == MARLEVO_PRINTER_NAME ? kComment : "");
        if (store)
            std::memcpy(buffer, &r, sizeof r);
        break;
    }
    case 2: {
        PRINTER_INFO_2A r{};
        // A local printer gets a null pointer here, not an empty string.
        r.pServerName = printer.server.empty() ? nullptr : w.text(printer.server.c_str());
        r.pPrinterName = w.text(name);
        r.pShareName = w.text("");
        r.pPortName = w.text(printer.port.c_str());
        r.pDriverName = w.text(printer.driver.c_str());
        r.pComment = w.text(printer.name == MARLEVO_PRINTER_NAME ? kComment : "");
        r.pLocation = w.text("");
        r.pSepFile = w.text("");
        r.pPrintProcessor = w.text("");
        r.pDatatype = w.text("RAW");
        r.pParameters = w.text("");
        // Each record points to its own copy of the printer's default mode, placed among the
        // strings.
        r.pDevMode = w.mode(DefaultMode(printer));
        r.Attributes = printer.attributes;
        r.Status = printer.status;
        r.Priority = 1;
        r.DefaultPriority = 1;
        if (store)
            std::memcpy(buffer, &r, sizeof r);
        break;
    }
    case 4: {
        PRINTER_INFO_4A r{};
        r.pPrinterName = w.text(name);
        r.pServerName = printer.server.empty() ? nullptr : w.text(printer.server.c_str());
        r.Attributes = printer.attributes;
        if (store)
            std::memcpy(buffer, &r, sizeof r);
        break;
    }
    default: break;
    }
}

// The printer a device-mode call is about: the open handle's, else the name given.
bool PrinterFor(HANDLE handle, LPCSTR deviceName, InstalledPrinter& printer)
{
    std::string opened;
    if (handle) {
        if (!OpenedPrinter(handle, opened))
            return false;
        // With both a handle and a name, the two must agree apart from case; a mismatch is refused
        // instead of one being preferred.
        if (deviceName && lstrcmpiA(deviceName, opened.c_str()) != 0)
            return false;
        // Looked up anew, so a handle whose printer has left the list since it was opened finds
        // nothing here, although it can still be closed.
        return marlevo::print::FindInstalledPrinter(opened.c_str(), printer);
    }
    return marlevo::print::FindInstalledPrinter(deviceName, printer);
}

}  // namespace

namespace marlevo::print {

std::vector<InstalledPrinter> InstalledPrinters()
{
    PrinterTable& table = Printers();
    std::lock_guard guard(table.lock);
    // The copy is made before the guard releases the lock.
    return table.printers;
}

bool FindInstalledPrinter(const char* name, InstalledPrinter& printer)
{
    if (!name)
        return false;
    PrinterTable& table = Printers();
    std::lock_guard guard(table.lock);
    for (const InstalledPrinter& p : table.printers)
        if (lstrcmpiA(p.name.c_str(), name) == 0) {
            // A full copy, papers included, made under the lock. On a miss the caller's object
            // stays as it was.
            printer = p;
            return true;
        }
    return false;
}

void SetInstalledPrinters(std::vector<InstalledPrinter> printers)
{
    PrinterTable& table = Printers();
    std::lock_guard guard(table.lock);
    // Open handles are not touched: they keep their names and work with whatever printer of that
    // name the new list holds.
    table.printers = std::move(printers);
}

void ResetInstalledPrinters()
{
    SetInstalledPrinters({PdfPrinter()});
}

ScopedInstalledPrinters::ScopedInstalledPrinters(std::vector<InstalledPrinter> printers)
{
    SetInstalledPrinters(std::move(printers));
}

ScopedInstalledPrinters::~ScopedInstalledPrinters()
{
    // Goes back to the PDF printer, not to the list that stood before, so the end of an inner
    // scope also ends the list of an outer one.
    ResetInstalledPrinters();
}

SIZE PageSizeFor(const DEVMODEA* mode)
{
    InstalledPrinter printer = PdfPrinter();
    if (mode) {
        // dmDeviceName may use all 32 bytes without a NUL; the extra zero byte ends the string in
        // that case too.
        char device[CCHDEVICENAME + 1] = {};
        std::memcpy(device, mode->dmDeviceName, CCHDEVICENAME);
        InstalledPrinter named;
        // An unknown name, or a printer that lists no papers, keeps the PDF printer and its
        // papers.
        if (FindInstalledPrinter(device, named) && !named.papers.empty())
            printer = named;
    }
    DEVMODEA m = DefaultMode(printer);
    if (mode)
        Merge(m, *mode, printer.papers);
    const PaperForm* paper = FindPaper(printer.papers, m.dmPaperSize);
    const SIZE portrait = paper ? paper->size : SIZE{2100, 2970};
    // The listed sizes are portrait, so landscape swaps the sides: A4 turns from 2100 x 2970 into
    // 2970 x 2100.
    return m.dmOrientation == DMORIENT_LANDSCAPE ? SIZE{portrait.cy, portrait.cx} : portrait;
}

}  // namespace marlevo::print

BOOL EnumPrintersA(DWORD Flags, LPSTR Name, DWORD Level, LPBYTE pPrinterEnum, DWORD cbBuf, LPDWORD pcbNeeded,
                   LPDWORD pcReturned)
{
    if (!pcbNeeded || !pcReturned) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *pcbNeeded = 0;
    *pcReturned = 0;
    // The level is checked before the flags, so an unsupported level fails even where no printer
    // would be listed.
    const DWORD record = RecordSize(Level);
    if (!record) {
        SetLastError(ERROR_INVALID_LEVEL);
        return FALSE;
    }
    // The installed printers are this machine's and its connections; a named server other than ours has none.
    const bool local = (Flags & (PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS | PRINTER_ENUM_DEFAULT)) ||
                       ((Flags & PRINTER_ENUM_NAME) && (!Name || !*Name));
    // Having no printers to list is a success with both counts at 0, not an error.
    if (!local)
        return TRUE;
    std::vector<InstalledPrinter> printers = marlevo::print::InstalledPrinters();
    // Only the default flag by itself selects this branch; combined with other flags it does not
    // narrow the list.
    if (Flags == PRINTER_ENUM_DEFAULT) {
        // Only the default printer.
        std::erase_if(printers, [](const InstalledPrinter& p) { return !(p.attributes & PRINTER_ATTRIBUTE_DEFAULT); });
        // A list set by a program may mark several printers as default; the first one is answered.
        if (printers.size() > 1)
            printers.resize(1);
    } else if (!(Flags & (PRINTER_ENUM_CONNECTIONS | PRINTER_ENUM_NAME))) {
        // Local printers only: another machine's are connections.
        std::erase_if(printers, [](const InstalledPrinter& p) { return !p.server.empty(); });
    }
    const DWORD records = record * DWORD(printers.size());
    // A first pass measures; the records are written only into a buffer that holds them all.
    RecordWriter measure(nullptr, 0, records);
    for (const InstalledPrinter& p : printers)
        WritePrinter(p, Level, nullptr, measure);
    *pcbNeeded = measure.needed();
    // Nothing is needed for an empty list, so a null buffer is no error then.
    if (printers.empty())
        return TRUE;
    // The needed size is already stored and pcReturned is still 0. The list may change between a
    // caller's sizing call and its second one, which then ends here again with the new size.
    if (!pPrinterEnum || cbBuf < measure.needed()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    RecordWriter writer(pPrinterEnum, cbBuf, records);
    // Record i lies at i times the record size, while one writer carries the string position on
    // from printer to printer.
    for (size_t i = 0; i < printers.size(); ++i)
        WritePrinter(printers[i], Level, pPrinterEnum + i * record, writer);
    *pcReturned = DWORD(printers.size());
    return TRUE;
}

BOOL OpenPrinterA(LPSTR pPrinterName, LPHANDLE phPrinter, LPPRINTER_DEFAULTSA pDefault)
{
    (void)pDefault;  // access rights are not checked: every caller may use the printer
    if (!phPrinter)
        return FALSE;
    *phPrinter = nullptr;
    if (!IsOurPrinter(pPrinterName)) {
        SetLastError(ERROR_INVALID_PRINTER_NAME);
        return FALSE;
    }
    OpenHandles& handles = Handles();
    std::lock_guard guard(handles.lock);
    const uintptr_t id = handles.next++;
    // Kept as the caller spelled it; later lookups ignore case, so "pdf" still finds "PDF".
    handles.open[id] = pPrinterName;
    *phPrinter = reinterpret_cast<HANDLE>(id);
    return TRUE;
}

BOOL ClosePrinter(HANDLE hPrinter)
{
    OpenHandles& handles = Handles();
    std::lock_guard guard(handles.lock);
    // erase answers 0 for a handle that is not open, so closing one twice fails the second time.
    if (!handles.open.erase(reinterpret_cast<uintptr_t>(hPrinter))) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

LONG DocumentPropertiesA(HWND hWnd, HANDLE hPrinter, LPSTR pDeviceName, PDEVMODEA pDevModeOutput,
                         PDEVMODEA pDevModeInput, DWORD fMode)
{
    (void)hWnd;  // no driver dialog: the settings are taken as given
    InstalledPrinter printer;
    // Comes before the size query below, so an unknown printer answers -1 even with fMode 0.
    if (!PrinterFor(hPrinter, pDeviceName, printer)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return -1;
    }
    if (fMode == 0)
        return LONG(sizeof(DEVMODEA));
    if (!(fMode & DM_OUT_BUFFER))
        return kDialogOk;
    if (!pDevModeOutput)
        return -1;
    // Built apart from the output because a caller may pass one struct as both input and output;
    // the input has been read in full before the copy below overwrites it.
    DEVMODEA result = DefaultMode(printer);
    if ((fMode & DM_IN_BUFFER) && pDevModeInput)
        Merge(result, *pDevModeInput, printer.papers);
    std::memcpy(pDevModeOutput, &result, sizeof result);
    return kDialogOk;
}

int DeviceCapabilitiesA(LPCSTR pDevice, LPCSTR pPort, WORD fwCapability, LPSTR pOutput, const DEVMODEA* pDevMode)
{
    (void)pPort;
    (void)pDevMode;  // the papers and limits do not depend on the current settings
    InstalledPrinter printer;
    if (!marlevo::print::FindInstalledPrinter(pDevice, printer))
        return -1;
    const std::vector<PaperForm>& forms = printer.papers;
    const int papers = int(forms.size());
    switch (fwCapability) {
    case DC_PAPERS:
        if (pOutput)
            for (int i = 0; i < papers; ++i)
                std::memcpy(pOutput + i * sizeof(WORD), &forms[size_t(i)].code, sizeof(WORD));
        return papers;
    case DC_PAPERSIZE:
        if (pOutput)
            for (int i = 0; i < papers; ++i) {
                // Width goes into x and height into y, portrait: A4 is 2100, 2970.
                const POINT p{forms[size_t(i)].size.cx, forms[size_t(i)].size.cy};
                std::memcpy(pOutput + i * sizeof(POINT), &p, sizeof p);
            }
        return papers;
    case DC_PAPERNAMES:
        // Each name in a slot of 64 characters, NUL-padded; a name that long fills it without a NUL.
        if (pOutput)
            for (int i = 0; i < papers; ++i) {
                // Five papers fill 320 bytes. The zeroed slot supplies the padding, and a name
                // over 64 characters is cut.
                char name[kPaperNameLength] = {};
                const std::string& text = forms[size_t(i)].name;
                std::memcpy(name, text.data(), std::min(text.size(), kPaperNameLength));
                std::memcpy(pOutput + size_t(i) * kPaperNameLength, name, kPaperNameLength);
            }
        return papers;
    case DC_ORIENTATION: return 90;  // landscape turns the page a quarter counter-clockwise
    case DC_COPIES: return kMaxCopies;
    case DC_COLLATE: return 1;
    case DC_COLORDEVICE: return 1;
    case DC_FIELDS: return int(DefaultMode(printer).dmFields);
    case DC_SIZE: return int(sizeof(DEVMODEA));
    case DC_EXTRA: return 0;
    case DC_VERSION: return kSpecVersion;
    case DC_DRIVER: return 1;
    default: return -1;
    }
}
