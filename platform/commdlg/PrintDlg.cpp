/*
 * Runs the print and print setup dialogs and gives the caller device mode and device name blocks,
 * and a printer DC when asked. PrintDlgA checks the record, then either returns the default
 * printer's settings without a dialog or calls RunDialog. There StartingMode picks a printer and
 * its settings, and PrintProc edits them in a PrintChoice shared by the dialog's helpers. The mode
 * is stored in the caller's blocks after OK; a cancelled dialog leaves the record as it was.
 */
#include "platform/commdlg/PrintDlg.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/GlobalMemory.h"
#include "platform/commdlg/CommDlgRes.h"
#include "platform/controls/ButtonMessages.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/EditMessages.h"
#include "platform/print/Printer.h"

namespace marlevo::commdlg {

namespace {

constexpr size_t kPaperNameSize = 64;

// What the dialog works on while it runs; written to the record on OK.
struct PrintChoice {
    // The caller's record, not a copy: TakePrintOptions writes into it directly once the numbers
    // have passed their checks.
    LPPRINTDLGA record;
    bool setup;
    std::vector<WORD> papers;  // the paper codes in the paper list's order
    // The working settings. The device name in it also tells which printer is current, and
    // DeviceOf reads it from here.
    DEVMODEA mode;
};

// The default printer's name, or empty without one.
std::string DefaultPrinter()
{
    DWORD length = 0;
    // The first call only asks for the length, which counts the terminator. The second fills the
    // string, and the resize below drops the terminator so that comparisons with other names work.
    GetDefaultPrinterA(nullptr, &length);
    if (length == 0) return {};
    std::string name(length, '\0');
    if (!GetDefaultPrinterA(name.data(), &length)) return {};
    name.resize(std::strlen(name.c_str()));
    return name;
}

std::vector<std::string> PrinterNames()
{
    DWORD needed = 0;
    DWORD count = 0;
    // Asks for the size first. The buffer holds both the structures and the strings they point to,
    // so the names are copied out before it is released.
    EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 4, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed);
    std::vector<std::string> names;
    if (needed == 0 || !EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 4, buffer.data(), needed, &needed, &count))
        return names;
    const auto* printers = reinterpret_cast<const PRINTER_INFO_4A*>(buffer.data());
    for (DWORD i = 0; i < count; ++i) names.emplace_back(printers[i].pPrinterName);
    return names;
}

// A DEVNAMES block for a printer: driver, device and an empty port.
HGLOBAL MakeDevNames(const std::string& device, bool isDefault)
{
    const char driver[] = "WINSPOOL";
    const size_t header = sizeof(DEVNAMES);
    // The two extra bytes are the device name's terminator and the empty port. With an 8-byte
    // header and the device "Laser", the driver starts at 8, the device at 17 and the port at 23,
    // and the size is 24.
    const size_t size = header + sizeof driver + device.size() + 2;
    // Zeroed memory supplies the port's NUL, which is not written separately.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* names = static_cast<DEVNAMES*>(GlobalLock(memory));
    if (names == nullptr) {
        if (memory != nullptr) GlobalFree(memory);
        return nullptr;
    }
    char* text = reinterpret_cast<char*>(names);
    names->wDriverOffset = WORD(header);
    names->wDeviceOffset = WORD(header + sizeof driver);
    names->wOutputOffset = WORD(header + sizeof driver + device.size() + 1);
    names->wDefault = isDefault ? DN_DEFAULTPRN : 0;
    std::memcpy(text + names->wDriverOffset, driver, sizeof driver);
    std::memcpy(text + names->wDeviceOffset, device.c_str(), device.size() + 1);
    GlobalUnlock(memory);
    return memory;
}

// The printer's default settings, merged with `input`'s when given.
bool DefaultMode(const std::string& device, const DEVMODEA* input, DEVMODEA& mode)
{
    std::string name = device;
    const LONG size = DocumentPropertiesA(nullptr, nullptr, name.data(), nullptr, nullptr, 0);
    // A driver whose settings need more than a plain DEVMODEA is refused, because the call below
    // would write past the end of mode.
    if (size <= 0 || size_t(size) > sizeof mode) return false;
    std::memset(&mode, 0, sizeof mode);
    // With DM_IN_BUFFER the driver starts from its defaults and applies the members that the input
    // marks in dmFields.
    const DWORD how = DM_OUT_BUFFER | (input != nullptr ? DM_IN_BUFFER : 0);
    return DocumentPropertiesA(nullptr, nullptr, name.data(), &mode, const_cast<DEVMODEA*>(input), how) >= 0;
}

// Copies the data into a new movable block and returns it unlocked. Null means that nothing is
// left allocated.
HGLOBAL MakeBlock(const void* data, size_t size)
{
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    void* bytes = GlobalLock(memory);
    if (bytes == nullptr) {
        if (memory != nullptr) GlobalFree(memory);
        return nullptr;
    }
    std::memcpy(bytes, data, size);
    GlobalUnlock(memory);
    return memory;
}

// Writes `data` into the caller's block (grown when short) or a new one.
bool StoreBlock(HGLOBAL& block, const void* data, size_t size)
{
    if (block == nullptr) {
        block = MakeBlock(data, size);
        return block != nullptr;
    }
    if (GlobalSize(block) < size) {
        // Reallocation may return another handle, which is why block is a reference. When it
        // fails, the old block is still valid and stays with the caller. A block that is already
        // large enough keeps its size.
        HGLOBAL grown = GlobalReAlloc(block, size, GMEM_MOVEABLE);
        if (grown == nullptr) return false;
        block = grown;
    }
    void* bytes = GlobalLock(block);
    if (bytes == nullptr) return false;
    std::memcpy(bytes, data, size);
    GlobalUnlock(block);
    return true;
}

// The caller's device mode, when its block holds a whole one.
bool ReadMode(HGLOBAL block, DEVMODEA& mode)
{
    if (block == nullptr || GlobalSize(block) < sizeof mode) return false;
    const void* bytes = GlobalLock(block);
    if (bytes == nullptr) return false;
    std::memcpy(&mode, bytes, sizeof mode);
    GlobalUnlock(block);
    return true;
}

bool StoreNames(HGLOBAL& block, const std::string& device)
{
    HGLOBAL made = MakeDevNames(device, device == DefaultPrinter());
    if (made == nullptr) return false;
    const SIZE_T size = GlobalSize(made);
    // The names are copied out so that the temporary block can be freed before StoreBlock runs; a
    // failure there then leaves nothing behind.
    std::vector<BYTE> bytes(size);
    std::memcpy(bytes.data(), GlobalLock(made), size);
    GlobalUnlock(made);
    GlobalFree(made);
    return StoreBlock(block, bytes.data(), size);
}

std::string DeviceOf(const DEVMODEA& mode)
{
    // A name that fills all the bytes of dmDeviceName has no terminator, so the length is bounded
    // by the array.
    return std::string(reinterpret_cast<const char*>(mode.dmDeviceName),
                       strnlen(reinterpret_cast<const char*>(mode.dmDeviceName), CCHDEVICENAME));
}

// The printer DC (or information context) the record asked for.
bool MakeDC(LPPRINTDLGA record, const std::string& device, const DEVMODEA& mode)
{
    // With neither flag there is nothing to make: hDC is left alone and the call succeeds.
    if ((record->Flags & (PD_RETURNDC | PD_RETURNIC)) == 0) return true;
    record->hDC = CreateDCA("WINSPOOL", device.c_str(), nullptr, &mode);
    if (record->hDC != nullptr) return true;
    SetExtendedError(PDERR_CREATEICFAILURE);
    return false;
}

BOOL ReturnDefault(LPPRINTDLGA record)
{
    // Both handles have to be null on entry, because this path allocates new blocks and would lose
    // the caller's.
    if (record->hDevMode != nullptr || record->hDevNames != nullptr) {
        SetExtendedError(PDERR_RETDEFFAILURE);
        return FALSE;
    }
    const std::string device = DefaultPrinter();
    DEVMODEA mode;
    if (device.empty() || !DefaultMode(device, nullptr, mode)) {
        SetExtendedError(PDERR_NODEFAULTPRN);
        return FALSE;
    }
    record->hDevMode = MakeBlock(&mode, sizeof mode);
    record->hDevNames = MakeDevNames(device, true);
    // It is both blocks or neither: if one allocation failed, the other is freed and both handles
    // go back to null.
    if (record->hDevMode == nullptr || record->hDevNames == nullptr) {
        if (record->hDevMode != nullptr) GlobalFree(record->hDevMode);
        if (record->hDevNames != nullptr) GlobalFree(record->hDevNames);
        record->hDevMode = record->hDevNames = nullptr;
        SetExtendedError(CDERR_INITIALIZATION);
        return FALSE;
    }
    return MakeDC(record, device, mode) ? TRUE : FALSE;
}

// ---- the dialog ----

void FillPapers(HWND dialog, PrintChoice& choice)
{
    const std::string device = DeviceOf(choice.mode);
    HWND list = GetDlgItem(dialog, cmb2);
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    // Cleared together with the list, so that an early return below leaves both empty. TakePaper
    // then finds no valid index and keeps the paper size the mode already has.
    choice.papers.clear();
    const int count = DeviceCapabilitiesA(device.c_str(), nullptr, DC_PAPERS, nullptr, nullptr);
    if (count <= 0) return;
    std::vector<WORD> codes(static_cast<size_t>(count));
    // Each name has a fixed slot of kPaperNameSize characters, so the name with index 2 starts at
    // 128. A name that fills its slot has no terminator, hence the strnlen below.
    std::vector<char> names(size_t(count) * kPaperNameSize);
    if (DeviceCapabilitiesA(device.c_str(), nullptr, DC_PAPERS, reinterpret_cast<LPSTR>(codes.data()), nullptr) !=
            count ||
        DeviceCapabilitiesA(device.c_str(), nullptr, DC_PAPERNAMES, names.data(), nullptr) != count)
        return;
    int selected = 0;
    for (int i = 0; i < count; ++i) {
        const std::string name(&names[size_t(i) * kPaperNameSize],
                               strnlen(&names[size_t(i) * kPaperNameSize], kPaperNameSize));
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        // A list index is later used as an index into papers, so the two have to grow in step and
        // the list has to keep the order of adding.
        choice.papers.push_back(codes[size_t(i)]);
        if (codes[size_t(i)] == WORD(choice.mode.dmPaperSize)) selected = i;
    }
    // When no code matches the mode's paper, the first entry is selected.
    SendMessageA(list, CB_SETCURSEL, WPARAM(selected), 0);
}

void FillPrinters(HWND dialog, const PrintChoice& choice)
{
    HWND list = GetDlgItem(dialog, cmb1);
    const std::string current = DeviceOf(choice.mode);
    int selected = 0;
    int index = 0;
    for (const std::string& name : PrinterNames()) {
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        if (name == current) selected = index;
        ++index;
    }
    // Setting the selection by message sends no CBN_SELCHANGE, so filling the list does not run
    // ChangePrinter.
    SendMessageA(list, CB_SETCURSEL, WPARAM(selected), 0);
}

void Hide(HWND dialog, int id) { ShowWindow(GetDlgItem(dialog, id), SW_HIDE); }
void Disable(HWND dialog, int id) { EnableWindow(GetDlgItem(dialog, id), FALSE); }

void InitialisePrint(HWND dialog, const PrintChoice& choice)
{
    const LPPRINTDLGA record = choice.record;
    const DWORD flags = record->Flags;
    if ((flags & PD_NOSELECTION) != 0) Disable(dialog, rad2);
    if ((flags & PD_NOPAGENUMS) != 0) {
        for (int id : {rad3, stc3, edt1, stc4, edt2}) Disable(dialog, id);
    }
    // All pages is the default. A range the caller has disabled is ignored, and page numbers win
    // over a selection when both flags are set.
    int range = rad1;
    if ((flags & PD_SELECTION) != 0 && (flags & PD_NOSELECTION) == 0) range = rad2;
    if ((flags & PD_PAGENUMS) != 0 && (flags & PD_NOPAGENUMS) == 0) range = rad3;
    CheckRadioButton(dialog, rad1, rad3, range);
    if ((flags & PD_NOPAGENUMS) == 0) {
        SetDlgItemInt(dialog, edt1, record->nFromPage, FALSE);
        SetDlgItemInt(dialog, edt2, record->nToPage, FALSE);
    }
    const bool modeCopies = (flags & PD_USEDEVMODECOPIES) != 0;
    // The device mode's count is used when the caller asked for that and it is positive, then the
    // record's, then 1. A dmCopies of 0 with nCopies 2 shows 2.
    SetDlgItemInt(dialog, edt3, modeCopies && choice.mode.dmCopies > 0 ? UINT(choice.mode.dmCopies)
                                : record->nCopies > 0                  ? record->nCopies
                                                                       : 1u,
                  FALSE);
    const bool collate = modeCopies ? choice.mode.dmCollate == DMCOLLATE_TRUE : (flags & PD_COLLATE) != 0;
    CheckDlgButton(dialog, chx2, collate ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, chx1, (flags & PD_PRINTTOFILE) != 0 ? BST_CHECKED : BST_UNCHECKED);
    if ((flags & PD_HIDEPRINTTOFILE) != 0) Hide(dialog, chx1);
    else if ((flags & PD_DISABLEPRINTTOFILE) != 0) Disable(dialog, chx1);
}

void Initialise(HWND dialog, PrintChoice& choice)
{
    FillPrinters(dialog, choice);
    FillPapers(dialog, choice);
    // The two templates share control ids: in setup rad1 and rad2 choose the orientation, in the
    // print dialog they belong to the print range.
    if (choice.setup)
        CheckRadioButton(dialog, rad1, rad2, choice.mode.dmOrientation == DMORIENT_LANDSCAPE ? rad2 : rad1);
    else
        InitialisePrint(dialog, choice);
    if ((choice.record->Flags & PD_SHOWHELP) == 0) Hide(dialog, pshHelp);
}

// A number typed in an edit, within [low, high]; else the user is told and
// the edit gets the focus.
bool ReadNumber(HWND dialog, int id, UINT low, UINT high, const char* what, UINT& value)
{
    BOOL translated = FALSE;
    value = GetDlgItemInt(dialog, id, &translated, FALSE);
    // Translation fails on empty or non-numeric text, so an edit left blank is refused like a
    // number out of range. The value is set even when false is returned, so callers must not use
    // it then.
    if (translated && value >= low && value <= high) return true;
    char text[128];
    std::snprintf(text, sizeof text, "%s must be a number between %u and %u.", what, low, high);
    MessageBoxA(dialog, text, "Print", MB_OK | MB_ICONEXCLAMATION);
    SetFocus(GetDlgItem(dialog, id));
    // Selects the whole text, so that typing replaces the refused number.
    SendDlgItemMessageA(dialog, id, EM_SETSEL, 0, -1);
    return false;
}

// Reads the print options into the record; false (nothing written) when a number is out of range.
bool TakePrintOptions(HWND dialog, PrintChoice& choice)
{
    LPPRINTDLGA record = choice.record;
    const std::string device = DeviceOf(choice.mode);
    const int most = DeviceCapabilitiesA(device.c_str(), nullptr, DC_COPIES, nullptr, nullptr);
    UINT copies = 1;
    // A driver that reports no copy limit gives zero or less, and then 1 is the only number
    // accepted.
    if (!ReadNumber(dialog, edt3, 1, most > 0 ? UINT(most) : 1u, "The number of copies", copies)) return false;
    const bool pages = IsDlgButtonChecked(dialog, rad3) == BST_CHECKED;
    UINT from = record->nFromPage;
    UINT to = record->nToPage;
    if (pages) {
        const UINT low = record->nMinPage;
        // A maximum below the minimum is raised to it, so the range holds at least one page.
        const UINT high = record->nMaxPage >= low ? record->nMaxPage : low;
        if (!ReadNumber(dialog, edt1, low, high, "The first page", from)) return false;
        // The first page is the lower bound for the last one. With pages 1 to 10 and a first page
        // of 4, the last must be 4 to 10.
        if (!ReadNumber(dialog, edt2, from, high, "The last page", to)) return false;
    }
    // The record is changed only from here on, after the last check that can fail. The four answer
    // flags are cleared first, and if neither range flag is set again, all pages are meant.
    DWORD flags = record->Flags & ~(PD_SELECTION | PD_PAGENUMS | PD_COLLATE | PD_PRINTTOFILE);
    if (pages) flags |= PD_PAGENUMS;
    else if (IsDlgButtonChecked(dialog, rad2) == BST_CHECKED) flags |= PD_SELECTION;
    if (IsDlgButtonChecked(dialog, chx1) == BST_CHECKED) flags |= PD_PRINTTOFILE;
    const bool collate = IsDlgButtonChecked(dialog, chx2) == BST_CHECKED;
    if ((flags & PD_USEDEVMODECOPIES) != 0) {
        choice.mode.dmCopies = short(copies);
        choice.mode.dmCollate = collate ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
        choice.mode.dmFields |= DM_COPIES | DM_COLLATE;
        // The copies are now in the device mode, so the record says 1; otherwise the caller would
        // multiply them again. PD_COLLATE stays clear for the same reason.
        record->nCopies = 1;
    } else {
        if (collate) flags |= PD_COLLATE;
        record->nCopies = WORD(copies);
    }
    record->Flags = flags;
    record->nFromPage = WORD(from);
    record->nToPage = WORD(to);
    return true;
}

void TakePaper(HWND dialog, PrintChoice& choice)
{
    const LRESULT paper = SendDlgItemMessageA(dialog, cmb2, CB_GETCURSEL, 0, 0);
    // The index is negative when nothing is selected. The size and orientation are also marked in
    // dmFields, because a driver goes by that mask to tell which members are set.
    if (paper >= 0 && size_t(paper) < choice.papers.size()) {
        choice.mode.dmPaperSize = short(choice.papers[size_t(paper)]);
        choice.mode.dmFields |= DM_PAPERSIZE;
    }
    if (choice.setup) {
        choice.mode.dmOrientation =
            IsDlgButtonChecked(dialog, rad2) == BST_CHECKED ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        choice.mode.dmFields |= DM_ORIENTATION;
    }
}

// The printer chosen in the list takes the dialog's settings over.
void ChangePrinter(HWND dialog, PrintChoice& choice)
{
    char name[CCHDEVICENAME + 1] = {};
    HWND list = GetDlgItem(dialog, cmb1);
    const LRESULT index = SendMessageA(list, CB_GETCURSEL, 0, 0);
    // The buffer has room for CCHDEVICENAME characters and a NUL. A longer name is refused before
    // CB_GETLBTEXT, which takes no buffer size.
    if (index < 0 || SendMessageA(list, CB_GETLBTEXTLEN, WPARAM(index), 0) > CCHDEVICENAME) return;
    SendMessageA(list, CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(name));
    // Choosing the current printer again keeps the settings already in the mode.
    if (DeviceOf(choice.mode) == name) return;
    DEVMODEA mode;
    // No input mode is passed, so the new printer starts from its own defaults. Only the paper
    // list is refilled; the other controls keep what they show and are read on OK.
    if (!DefaultMode(name, nullptr, mode)) return;
    choice.mode = mode;
    FillPapers(dialog, choice);
}

INT_PTR CALLBACK PrintProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        // The pointer refers to a local of RunDialog. It stays valid because the dialog is modal,
        // and nothing has to be freed here.
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        Initialise(dialog, *reinterpret_cast<PrintChoice*>(lParam));
        return TRUE;
    }
    auto* choice = reinterpret_cast<PrintChoice*>(GetWindowLongPtrA(dialog, DWLP_USER));
    if (choice == nullptr || message != WM_COMMAND) return FALSE;
    switch (LOWORD(wParam)) {
    case IDOK:
        // A refused number leaves the dialog open, with the message handled but EndDialog not
        // called. Setup has no such options and goes straight to the paper.
        if (!choice->setup && !TakePrintOptions(dialog, *choice)) return TRUE;
        TakePaper(dialog, *choice);
        EndDialog(dialog, IDOK);
        return TRUE;
    case IDCANCEL:
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    case cmb1:
        if (HIWORD(wParam) == CBN_SELCHANGE) ChangePrinter(dialog, *choice);
        return TRUE;
    default:
        return FALSE;
    }
}

// The settings the dialog starts from: the caller's device mode, else the
// printer its names give, else the default printer's.
bool StartingMode(LPPRINTDLGA record, DEVMODEA& mode)
{
    DEVMODEA given;
    const bool haveGiven = ReadMode(record->hDevMode, given);
    // A block that is given but cannot be read is an error; it is not treated as if none had been
    // given.
    if (record->hDevMode != nullptr && !haveGiven) {
        SetExtendedError(CDERR_INITIALIZATION);
        return false;
    }
    std::string device = haveGiven ? DeviceOf(given) : std::string();
    // The names block is consulted only when the device mode names no printer.
    if (device.empty() && record->hDevNames != nullptr && GlobalSize(record->hDevNames) > sizeof(DEVNAMES)) {
        const SIZE_T size = GlobalSize(record->hDevNames);
        const auto* bytes = static_cast<const char*>(GlobalLock(record->hDevNames));
        const WORD offset = reinterpret_cast<const DEVNAMES*>(bytes)->wDeviceOffset;
        // The offset comes from the caller's block, so it is checked against the block's size, and
        // the name is read no further than its end.
        if (offset < size) device.assign(bytes + offset, strnlen(bytes + offset, size - offset));
        GlobalUnlock(record->hDevNames);
    }
    bool known = false;
    for (const std::string& name : PrinterNames()) known = known || name == device;
    // A name not among the listed printers, such as one saved before its printer was removed, is
    // replaced by the default printer.
    if (!known) device = DefaultPrinter();
    if (device.empty()) {
        SetExtendedError(PrinterNames().empty() ? PDERR_NODEVICES : PDERR_NODEFAULTPRN);
        return false;
    }
    if (!DefaultMode(device, haveGiven ? &given : nullptr, mode)) {
        SetExtendedError(PDERR_GETDEVMODEFAIL);
        return false;
    }
    return true;
}

BOOL RunDialog(LPPRINTDLGA record)
{
    // DialogBoxParamA returns 0 for an invalid owner, which would look like a cancel below, so the
    // handle is checked first.
    if (record->hwndOwner != nullptr && !IsWindow(record->hwndOwner)) {
        SetExtendedError(CDERR_INITIALIZATION);
        return FALSE;
    }
    PrintChoice choice{record, (record->Flags & PD_PRINTSETUP) != 0, {}, {}};
    if (!StartingMode(record, choice.mode)) return FALSE;
    const INT_PTR answer =
        DialogBoxParamA(GetModuleHandleA("comdlg32.dll"), MAKEINTRESOURCEA(choice.setup ? IDD_PRINTSETUP : IDD_PRINT),
                        record->hwndOwner, PrintProc, reinterpret_cast<LPARAM>(&choice));
    if (answer == -1) {
        SetExtendedError(CDERR_FINDRESFAILURE);
        return FALSE;
    }
    // Cancel returns FALSE with the extended error still 0, which is how a caller tells it from a
    // failure.
    if (answer != IDOK) return FALSE;
    const std::string device = DeviceOf(choice.mode);
    // The caller's handles may change here, since StoreBlock creates a block that is absent and
    // grows one that is too short.
    if (!StoreBlock(record->hDevMode, &choice.mode, sizeof choice.mode) || !StoreNames(record->hDevNames, device)) {
        SetExtendedError(CDERR_INITIALIZATION);
        return FALSE;
    }
    return MakeDC(record, device, choice.mode) ? TRUE : FALSE;
}

}  // namespace

}  // namespace marlevo::commdlg

BOOL PrintDlgA(LPPRINTDLGA record)
{
    using namespace marlevo::commdlg;
    // Cleared before the record is checked, so that a code from an earlier dialog cannot be
    // mistaken for this call's result.
    SetExtendedError(0);
    if (record == nullptr || record->lStructSize != sizeof(PRINTDLGA)) {
        SetExtendedError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    if ((record->Flags & PD_RETURNDEFAULT) != 0) return ReturnDefault(record);
    return RunDialog(record);
}
