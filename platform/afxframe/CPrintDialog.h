// CPrintDialog: the class library's print dialog over PrintDlg: DoModal
// shows it (Print, or Print Setup when made for setup only) and answers
// IDOK or IDCANCEL; GetDefaults takes the application's default printer
// settings and names without a dialog; the getters read the answer.
#pragma once

#include "platform/commdlg/PrintRecords.h"
#include "platform/print/PrinterSettings.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/Object.h"

class CWnd;

class CPrintDialog : public CObject {
    DECLARE_DYNAMIC(CPrintDialog)
public:
    explicit CPrintDialog(BOOL printSetupOnly,
                          DWORD flags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                                        PD_NOSELECTION,
                          CWnd* parent = nullptr);
    ~CPrintDialog() override;  // deletes the DC it made, frees the settings it got
    CPrintDialog(const CPrintDialog&) = delete;
    CPrintDialog& operator=(const CPrintDialog&) = delete;

    PRINTDLGA m_pd;

    // Shows the dialog owned by the parent (else the main window); IDOK with
    // the choice in m_pd (and its DC with PD_RETURNDC), else IDCANCEL.
    INT_PTR DoModal();
    // The default printer's settings and names (and DC with PD_RETURNDC); FALSE without a printer.
    BOOL GetDefaults();
    // Takes the application's settings and names as the record's, freeing
    // the blocks this object made itself; they stay the application's.
    void BorrowSettings(HGLOBAL devMode, HGLOBAL devNames);
    // A DC for the printer the record names (replacing one made before); null when none can be made.
    HDC CreatePrinterDC();
    HDC GetPrinterDC() const { return m_pd.hDC; }
    CString GetDeviceName() const;
    CString GetDriverName() const;
    CString GetPortName() const;
    LPDEVMODEA GetDevMode() const;  // locked; the caller unlocks m_pd.hDevMode
    int GetCopies() const;
    int GetFromPage() const;
    int GetToPage() const;
    BOOL PrintAll() const { return !PrintRange() && !PrintSelection(); }
    BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
    BOOL PrintSelection() const { return (m_pd.Flags & PD_SELECTION) != 0; }

private:
    CString NameAt(WORD DEVNAMES::*offset) const;
    bool m_ownsSettings = false;  // hDevMode and hDevNames were made here (not the application's)
};
