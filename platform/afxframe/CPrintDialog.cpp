/*
 * Wraps the Windows print dialog record and tracks who owns its handles. The settings blocks come
 * from the dialog itself, from BorrowSettings or from the application through GetDefaults, and
 * m_ownsSettings says whether this object frees them. The printer DC in the record is deleted here
 * in each case. The name and copy getters read the settings blocks under a lock.
 */
#include "platform/afxframe/CPrintDialog.h"

#include <cstring>

#include "platform/afxwin/CWinApp.h"
#include "platform/afxwin/CWnd.h"
#include "platform/base/GlobalMemory.h"
#include "platform/commdlg/PrintDlg.h"
#include "platform/print/Printer.h"

IMPLEMENT_DYNAMIC(CPrintDialog, CObject)

CPrintDialog::CPrintDialog(BOOL printSetupOnly, DWORD flags, CWnd* parent)
{
    std::memset(&m_pd, 0, sizeof(m_pd));
    m_pd.lStructSize = sizeof(m_pd);
    m_pd.hwndOwner = parent ? parent->m_hWnd : nullptr;
    // The flag turns the dialog into printer setup; the caller's other flags stay.
    m_pd.Flags = flags | (printSetupOnly ? PD_PRINTSETUP : 0);
    m_pd.nCopies = 1;
}

CPrintDialog::~CPrintDialog()
{
    if (m_pd.hDC)
        ::DeleteDC(m_pd.hDC);
    if (m_ownsSettings) {
        if (m_pd.hDevMode)
            ::GlobalFree(m_pd.hDevMode);
        if (m_pd.hDevNames)
            ::GlobalFree(m_pd.hDevNames);
    }
}

INT_PTR CPrintDialog::DoModal()
{
    if (!m_pd.hwndOwner && AfxGetMainWnd())
        m_pd.hwndOwner = AfxGetMainWnd()->m_hWnd;
    // Noted before the call, since afterwards blocks passed in and blocks newly made by the dialog
    // look alike.
    const bool hadSettings = m_pd.hDevMode || m_pd.hDevNames;
    if (m_pd.hDC) {
        ::DeleteDC(m_pd.hDC);
        // The old DC is released first, because the dialog may store a new handle over it.
        m_pd.hDC = nullptr;
    }
    const BOOL chosen = ::PrintDlgA(&m_pd);
    // Blocks the dialog made (the record had none) belong to this object.
    if (!hadSettings && (m_pd.hDevMode || m_pd.hDevNames))
        m_ownsSettings = true;
    return chosen ? IDOK : IDCANCEL;
}

void CPrintDialog::BorrowSettings(HGLOBAL devMode, HGLOBAL devNames)
{
    if (m_ownsSettings) {
        // A handle passed back in is not freed, as it stays in use; from here on it counts as
        // borrowed.
        if (m_pd.hDevMode && m_pd.hDevMode != devMode)
            ::GlobalFree(m_pd.hDevMode);
        if (m_pd.hDevNames && m_pd.hDevNames != devNames)
            ::GlobalFree(m_pd.hDevNames);
    }
    m_pd.hDevMode = devMode;
    m_pd.hDevNames = devNames;
    m_ownsSettings = false;
}

BOOL CPrintDialog::GetDefaults()
{
    // The application keeps the printer's settings; the record borrows them.
    CWinApp* app = AfxGetApp();
    if (!app || !app->GetPrinterDeviceDefaults(&m_pd))
        return FALSE;
    m_ownsSettings = false;
    // A DC is made only when the flags ask for one, and failing to make it fails the whole call.
    if ((m_pd.Flags & PD_RETURNDC) && !CreatePrinterDC())
        return FALSE;
    return TRUE;
}

CString CPrintDialog::NameAt(WORD DEVNAMES::*offset) const
{
    auto* names = static_cast<DEVNAMES*>(::GlobalLock(m_pd.hDevNames));
    if (!names)
        return CString();
    // DEVNAMES holds offsets from the start of its own block, in characters: an offset of 20 means
    // the text begins 20 chars in. The text is copied into the CString before the unlock, after
    // which the pointer may not be used.
    CString text(reinterpret_cast<const char*>(names) + names->*offset);
    ::GlobalUnlock(m_pd.hDevNames);
    return text;
}

CString CPrintDialog::GetDeviceName() const
{
    return NameAt(&DEVNAMES::wDeviceOffset);
}

CString CPrintDialog::GetDriverName() const
{
    return NameAt(&DEVNAMES::wDriverOffset);
}

CString CPrintDialog::GetPortName() const
{
    return NameAt(&DEVNAMES::wOutputOffset);
}

LPDEVMODEA CPrintDialog::GetDevMode() const
{
    // A non-null result is locked, so the caller must call GlobalUnlock on hDevMode when finished.
    return m_pd.hDevMode ? static_cast<LPDEVMODEA>(::GlobalLock(m_pd.hDevMode)) : nullptr;
}

HDC CPrintDialog::CreatePrinterDC()
{
    if (!m_pd.hDevNames)
        return nullptr;
    if (m_pd.hDC) {
        ::DeleteDC(m_pd.hDC);
        m_pd.hDC = nullptr;
    }
    LPDEVMODEA mode = GetDevMode();
    // A null mode is allowed: CreateDCA then uses the driver's default settings. The new DC stays
    // in the record, so callers must not delete the one returned.
    m_pd.hDC = ::CreateDCA(GetDriverName(), GetDeviceName(), nullptr, mode);
    if (mode)
        ::GlobalUnlock(m_pd.hDevMode);
    return m_pd.hDC;
}

int CPrintDialog::GetCopies() const
{
    // With this flag the count is kept in the device mode, and 1 stands in when there is none.
    // Without it the record's own nCopies counts.
    if (m_pd.Flags & PD_USEDEVMODECOPIES) {
        LPDEVMODEA mode = GetDevMode();
        const int copies = mode ? mode->dmCopies : 1;
        if (mode)
            ::GlobalUnlock(m_pd.hDevMode);
        return copies;
    }
    return m_pd.nCopies;
}

int CPrintDialog::GetFromPage() const
{
    // -1 means that no page range was chosen; GetToPage does the same.
    return PrintRange() ? m_pd.nFromPage : -1;
}

int CPrintDialog::GetToPage() const
{
    return PrintRange() ? m_pd.nToPage : -1;
}
