#include "platform/print/PrinterSettings.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/base/Kernel.h"
#include "platform/base/StringApi.h"
#include "platform/print/Printer.h"

static_assert(sizeof(DEVMODEA) == 156, "the documented size of the 8-bit device mode");

namespace {

constexpr const char* kPortName = "FILE:";
constexpr const char* kDriverName = "PDF Writer";
constexpr const char* kComment = "Writes each document as a PDF file";
constexpr WORD kSpecVersion = 0x0401;
constexpr short kMaxCopies = 999;
constexpr size_t kPaperNameLength = 64;
constexpr LONG kDialogOk = 1;  // IDOK: the settings were accepted

struct Paper {
    short code;
    SIZE size;  // tenths of a millimetre, portrait
    const char* name;
};

const Paper kPapers[] = {
    {DMPAPER_A4, {2100, 2970}, "A4"},          {DMPAPER_LETTER, {2159, 2794}, "Letter"},
    {DMPAPER_LEGAL, {2159, 3556}, "Legal"},    {DMPAPER_A3, {2970, 4200}, "A3"},
    {DMPAPER_A5, {1480, 2100}, "A5"},
};

const Paper* FindPaper(short code)
{
    for (const Paper& p : kPapers)
        if (p.code == code)
            return &p;
    return nullptr;
}

bool IsOurPrinter(LPCSTR name)
{
    return name && lstrcmpiA(name, MARLEVO_PRINTER_NAME) == 0;
}

// Open printer handles: never reused, so a closed handle stays refused.
struct OpenHandles {
    std::mutex lock;
    std::set<uintptr_t> open;
    uintptr_t next = 0x7E000001;
};

OpenHandles& Handles()
{
    static OpenHandles handles;
    return handles;
}

bool IsOpen(HANDLE h)
{
    OpenHandles& handles = Handles();
    std::lock_guard guard(handles.lock);
    return handles.open.count(reinterpret_cast<uintptr_t>(h)) != 0;
}

DEVMODEA DefaultMode()
{
    DEVMODEA m{};
    std::memcpy(m.dmDeviceName, MARLEVO_PRINTER_NAME, sizeof MARLEVO_PRINTER_NAME);
    m.dmSpecVersion = kSpecVersion;
    m.dmSize = sizeof(DEVMODEA);
    m.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_COLLATE | DM_PRINTQUALITY | DM_YRESOLUTION | DM_COLOR;
    m.dmOrientation = DMORIENT_PORTRAIT;
    m.dmPaperSize = DMPAPER_A4;
    m.dmScale = 100;
    m.dmCopies = 1;
    m.dmPrintQuality = MARLEVO_PRINTER_DPI;
    m.dmYResolution = MARLEVO_PRINTER_DPI;
    m.dmColor = DMCOLOR_COLOR;
    m.dmCollate = DMCOLLATE_FALSE;
    return m;
}

// The fields of an input mode the printer takes over; values it cannot print are left as they were.
void Merge(DEVMODEA& out, const DEVMODEA& in)
{
    if (in.dmSize < offsetof(DEVMODEA, dmFormName))
        return;  // too short to hold the printer fields
    if ((in.dmFields & DM_ORIENTATION) &&
        (in.dmOrientation == DMORIENT_PORTRAIT || in.dmOrientation == DMORIENT_LANDSCAPE))
        out.dmOrientation = in.dmOrientation;
    if ((in.dmFields & DM_PAPERSIZE) && FindPaper(in.dmPaperSize))
        out.dmPaperSize = in.dmPaperSize;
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
        advance(n);
        return at;
    }
    LPDEVMODEA mode(const DEVMODEA& m)
    {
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
    bool fits(DWORD n) const { return m_buffer && m_tail + n <= m_size; }
    void advance(DWORD n)
    {
        m_tail += n;
        m_needed = std::max(m_needed, m_tail);
    }
    LPBYTE m_buffer;
    DWORD m_size;
    DWORD m_tail;
    DWORD m_needed;
};

DWORD RecordSize(DWORD level)
{
    switch (level) {
    case 1: return sizeof(PRINTER_INFO_1A);
    case 2: return sizeof(PRINTER_INFO_2A);
    case 4: return sizeof(PRINTER_INFO_4A);
    default: return 0;
    }
}

// Writes the one printer's record; the strings land only when the whole answer fits.
void WritePrinter(DWORD level, LPBYTE buffer, RecordWriter& w)
{
    const DWORD attributes = PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_DEFAULT;
    const bool store = buffer != nullptr;
    switch (level) {
    case 1: {
        PRINTER_INFO_1A r{};
        r.pDescription = w.text((std::string(MARLEVO_PRINTER_NAME) + "," + kDriverName + ",").c_str());
        r.pName = w.text(MARLEVO_PRINTER_NAME);
        r.pComment = w.text(kComment);
        if (store)
            std::memcpy(buffer, &r, sizeof r);
        break;
    }
    case 2: {
        PRINTER_INFO_2A r{};
        r.pServerName = nullptr;  // a local printer
        r.pPrinterName = w.text(MARLEVO_PRINTER_NAME);
        r.pShareName = w.text("");
        r.pPortName = w.text(kPortName);
        r.pDriverName = w.text(kDriverName);
        r.pComment = w.text(kComment);
        r.pLocation = w.text("");
        r.pSepFile = w.text("");
        r.pPrintProcessor = w.text("");
        r.pDatatype = w.text("RAW");
        r.pParameters = w.text("");
        r.pDevMode = w.mode(DefaultMode());
        r.Attributes = attributes;
        r.Priority = 1;
        r.DefaultPriority = 1;
        if (store)
            std::memcpy(buffer, &r, sizeof r);
        break;
    }
    case 4: {
        PRINTER_INFO_4A r{};
        r.pPrinterName = w.text(MARLEVO_PRINTER_NAME);
        r.pServerName = nullptr;
        r.Attributes = attributes;
        if (store)
            std::memcpy(buffer, &r, sizeof r);
        break;
    }
    default: break;
    }
}

}  // namespace

BOOL EnumPrintersA(DWORD Flags, LPSTR Name, DWORD Level, LPBYTE pPrinterEnum, DWORD cbBuf, LPDWORD pcbNeeded,
                   LPDWORD pcReturned)
{
    if (!pcbNeeded || !pcReturned) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *pcbNeeded = 0;
    *pcReturned = 0;
    const DWORD record = RecordSize(Level);
    if (!record) {
        SetLastError(ERROR_INVALID_LEVEL);
        return FALSE;
    }
    // Only the local machine's own printer exists; a named server other than ours has none.
    const bool local = (Flags & (PRINTER_ENUM_LOCAL | PRINTER_ENUM_DEFAULT)) ||
                       ((Flags & PRINTER_ENUM_NAME) && (!Name || !*Name));
    if (!local)
        return TRUE;
    // A first pass measures; the records are written only into a buffer that holds them all.
    RecordWriter measure(nullptr, 0, record);
    WritePrinter(Level, nullptr, measure);
    *pcbNeeded = measure.needed();
    if (!pPrinterEnum || cbBuf < measure.needed()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    RecordWriter writer(pPrinterEnum, cbBuf, record);
    WritePrinter(Level, pPrinterEnum, writer);
    *pcReturned = 1;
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
    handles.open.insert(id);
    *phPrinter = reinterpret_cast<HANDLE>(id);
    return TRUE;
}

BOOL ClosePrinter(HANDLE hPrinter)
{
    OpenHandles& handles = Handles();
    std::lock_guard guard(handles.lock);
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
    if ((hPrinter && !IsOpen(hPrinter)) || (!hPrinter && !IsOurPrinter(pDeviceName)) ||
        (pDeviceName && !IsOurPrinter(pDeviceName))) {
        SetLastError(ERROR_INVALID_HANDLE);
        return -1;
    }
    if (fMode == 0)
        return LONG(sizeof(DEVMODEA));
    if (!(fMode & DM_OUT_BUFFER))
        return kDialogOk;
    if (!pDevModeOutput)
        return -1;
    DEVMODEA result = DefaultMode();
    if ((fMode & DM_IN_BUFFER) && pDevModeInput)
        Merge(result, *pDevModeInput);
    std::memcpy(pDevModeOutput, &result, sizeof result);
    return kDialogOk;
}

int DeviceCapabilitiesA(LPCSTR pDevice, LPCSTR pPort, WORD fwCapability, LPSTR pOutput, const DEVMODEA* pDevMode)
{
    (void)pPort;
    (void)pDevMode;  // the papers and limits do not depend on the current settings
    if (!IsOurPrinter(pDevice))
        return -1;
    const int papers = int(sizeof kPapers / sizeof kPapers[0]);
    switch (fwCapability) {
    case DC_PAPERS:
        if (pOutput)
            for (int i = 0; i < papers; ++i)
                std::memcpy(pOutput + i * sizeof(WORD), &kPapers[i].code, sizeof(WORD));
        return papers;
    case DC_PAPERSIZE:
        if (pOutput)
            for (int i = 0; i < papers; ++i) {
                const POINT p{kPapers[i].size.cx, kPapers[i].size.cy};
                std::memcpy(pOutput + i * sizeof(POINT), &p, sizeof p);
            }
        return papers;
    case DC_PAPERNAMES:
        if (pOutput)
            for (int i = 0; i < papers; ++i) {
                char name[kPaperNameLength] = {};
                std::strncpy(name, kPapers[i].name, kPaperNameLength - 1);
                std::memcpy(pOutput + size_t(i) * kPaperNameLength, name, kPaperNameLength);
            }
        return papers;
    case DC_ORIENTATION: return 90;  // landscape turns the page a quarter counter-clockwise
    case DC_COPIES: return kMaxCopies;
    case DC_COLLATE: return 1;
    case DC_COLORDEVICE: return 1;
    case DC_FIELDS: return int(DefaultMode().dmFields);
    case DC_SIZE: return int(sizeof(DEVMODEA));
    case DC_EXTRA: return 0;
    case DC_VERSION: return kSpecVersion;
    case DC_DRIVER: return 1;
    default: return -1;
    }
}

namespace marlevo::print {

SIZE PageSizeFor(const DEVMODEA* mode)
{
    DEVMODEA m = DefaultMode();
    if (mode)
        Merge(m, *mode);
    const SIZE portrait = FindPaper(m.dmPaperSize)->size;
    return m.dmOrientation == DMORIENT_LANDSCAPE ? SIZE{portrait.cy, portrait.cx} : portrait;
}

}  // namespace marlevo::print
