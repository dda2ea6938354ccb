// A ready-made backstage page that stands in for the print dialog: on the
// left the Print button with the number of copies, the printer and the
// settings galleries (pages, collation, orientation, paper); on the right a
// live preview of the active view with page navigation and a zoom slider.
// It works on the print job the preview keeps for the view. Print fills the
// global print request, closes the backstage view and, once the page is
// gone, sends the print command to the view.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <vector>

#include "toolkit/controls/KTEdit.h"
#include "toolkit/controls/KTSliderCtrl.h"
#include "toolkit/controls/KTSpinButtonCtrl.h"
#include "toolkit/controls/KTStatic.h"
#include "toolkit/controls/KTURLLinkButton.h"
#include "toolkit/dialogs/KTButton.h"
#include "toolkit/dialogs/dialog/KTDialog.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/ribbon/elements/KTRibbonComboGalleryCtrl.h"

class CCmdUI;
class CKTPrintPreviewCtrl;
class CPrintDialog;
class CView;
struct _devicemodeA;

// The print request the Print button fills: the job's range and collation
// flags (selection, page numbers, collate, print to file), its pages and
// copies. Cleared whenever a preview starts.
struct CKTPrintInfo {
    static constexpr DWORD kFlagsMask = 0x33;
    DWORD m_dwFlags = 0;
    WORD m_nFromPage = 0;
    WORD m_nToPage = 0;
    WORD m_nCopies = 0;
    BOOL m_bValid = FALSE;
};
extern CKTPrintInfo g_ktPrintInfo;

class CKTRibbonBackstagePagePrint : public CKTDialog {
    DECLARE_DYNCREATE(CKTRibbonBackstagePagePrint)
public:
    // One enumerated printer.
    struct XPrinterInfo {
        CString m_strServerName;
        CString m_strPrinterName;
        CString m_strPortName;
        CString m_strDriverName;
        DWORD m_dwAttributes = 0;
        DWORD m_dwStatus = 0;

        // The printer's name ("%s on %s" for another machine's printer), a
        // line feed and its status.
        CString GetLabel() const;
        // The status bits' texts joined with "; "; "Ready" (or "Offline" for
        // a printer working offline) without any, "Status Unknown" for bits
        // none of the texts name.
        CString GetStatusText() const;
        // Fax 4 + network 2 + default 1.
        int GetImageIndex(LPCSTR defaultPrinter) const;
    };
    // One paper the printer lists.
    struct XPaperInfo {
        WORD m_nPaper = 0;
        CString m_strName;
        SIZE m_size{0, 0};  // tenths of a millimetre

        // The name, then a line feed and "%g cm x %g cm" when the size is known.
        CString GetLabel() const;
        // The papers gallery's picture of the paper code.
        int GetImageIndex() const;
    };

    static constexpr UINT kTemplate = 17174;
    // Job flags the page reads and writes.
    static constexpr DWORD kSelection = 0x1, kPageNums = 0x2, kNoSelection = 0x4, kNoPageNums = 0x8;
    static constexpr DWORD kCollate = 0x10, kPrintToFile = 0x20, kUseDevModeCopies = 0x40000;
    static constexpr WORD kToNotSet = 0xFFFF;
    // The page-range gallery's items, by what they are.
    enum PageRange { kAllPages = 0, kSelectionRange = 1, kCurrentPage = 2, kCustomRange = 3 };

    explicit CKTRibbonBackstagePagePrint(UINT templateId = kTemplate, CWnd* parent = nullptr);
    ~CKTRibbonBackstagePagePrint() override;
    CKTRibbonBackstagePagePrint(const CKTRibbonBackstagePagePrint&) = delete;
    CKTRibbonBackstagePagePrint& operator=(const CKTRibbonBackstagePagePrint&) = delete;

    // Before the window exists.
    void SetMaxZoom(int percent) { m_nMaxZoom = percent; }

    // ---- overridable behaviour, in slot order ----
    virtual void InitControls();
    virtual CView* GetPrintView() { return nullptr; }
    virtual void ApplyHeaderFonts();
    virtual void TransferPrinterSettings(BOOL save, BOOL refreshPreview);
    virtual CKTPrintPreviewCtrl* CreatePreviewCtrl();
    virtual void ResetPrintInfo();
    virtual BOOL PreparePrintInfo();

    BOOL OnInitDialog() override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;
    void DoDataExchange(CDataExchange* dx) override;

    // ---- what the page holds ----
    CKTPrintPreviewCtrl* GetPreview() const { return m_pWndPreview; }
    const std::vector<XPrinterInfo>& GetPrinters() const { return m_arPrinters; }
    const std::vector<XPaperInfo>& GetPapers() const { return m_arPapers; }
    // What each item of the page-range gallery is, in gallery order.
    const std::vector<PageRange>& GetPageRanges() const { return m_arPageRanges; }
    CKTRibbonComboGalleryCtrl& GetPrintersGallery() { return m_wndPrinters; }
    CKTRibbonComboGalleryCtrl& GetPagesGallery() { return m_wndPages; }
    CKTRibbonComboGalleryCtrl& GetCollateGallery() { return m_wndCollate; }
    CKTRibbonComboGalleryCtrl& GetOrientationGallery() { return m_wndOrientation; }
    CKTRibbonComboGalleryCtrl& GetPapersGallery() { return m_wndPapers; }
    CKTToolBarImages& GetPrinterImages() { return m_PrinterImages; }
    // The view the print command goes to, null until Print succeeds.
    HWND GetViewToPrint() const { return m_hViewToPrint; }
    WORD GetCopies() const { return m_nCopies; }

    // The printer-state icons from the system's icon libraries, at the page's DPI.
    void LoadPrinterIcons();
    // The printers gallery from the spooler's printers, then "Print to File".
    void FillPrinters();
    // The papers gallery from the job's printer (the preferred paper chosen when the job's is not listed).
    void FillPapers(WORD preferredPaper);

    // ---- handlers ----
    void OnPrinterChanged();
    void OnPrintToFile();
    // Enabled with a job, checked by its print-to-file flag.
    void OnUpdatePrintToFile(CCmdUI* cmdUI);
    void OnPrinterProperties();
    void OnCollateChanged() {}
    void OnLayoutChanged();
    void OnPrint();
    void OnPrevPage();
    void OnNextPage();
    void UpdatePageLabel();
    // The properties link at least as wide as its text, right edge kept.
    void FitPrinterPropertiesLink();
    void UpdateZoom();

    // The page-range items a job offers, by its flags and page range.
    static std::vector<PageRange> PageRangesFor(DWORD flags, UINT minPage, UINT maxPage);
    // The printer's name less a leading "\\server" and separator; the name
    // itself when it does not start with them.
    static CString StripServer(const CString& printer, const CString& server);
    // The page label from the first line of the job's page description
    // ("%d" without one): its number conversions show the page, "%%" a
    // percent sign; any other conversion stays as text.
    static CString PageLabelText(const CString& description, UINT page);

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    CPrintDialog* GetJob() const;
    _devicemodeA* LockDevMode() const;
    void UnlockDevMode() const;
    BOOL HasDevMode() const;
    BOOL HasDevNames() const;
    int GetCopiesValue();
    void SetCopies(int copies, BOOL enable);
    void OnHScroll(HWND scrollBar);
    void OnDpiChangedAfterParent();
    void OnSettingChange();

    CKTButton m_btnPrint;
    CKTStatic m_wndPrintHeader;
    CKTEdit m_wndCopies;
    CKTSpinButtonCtrl m_wndCopiesSpin;
    CKTStatic m_wndPrinterHeader;
    CKTRibbonComboGalleryCtrl m_wndPrinters;
    CKTURLLinkButton m_btnPrinterProperties;
    CKTStatic m_wndSettingsHeader;
    CKTRibbonComboGalleryCtrl m_wndPages;
    CKTEdit m_wndFrom;
    CKTEdit m_wndTo;
    CKTRibbonComboGalleryCtrl m_wndCollate;
    CKTRibbonComboGalleryCtrl m_wndOrientation;
    CKTRibbonComboGalleryCtrl m_wndPapers;
    CKTButton m_btnPrev;
    CKTStatic m_wndPageLabel;
    CKTButton m_btnNext;
    CKTStatic m_wndZoomLabel;
    CKTSliderCtrl m_wndZoom;

    CKTPrintPreviewCtrl* m_pWndPreview = nullptr;  // owned
    CKTToolBarImages m_PrinterImages;
    std::vector<XPrinterInfo> m_arPrinters;
    std::vector<XPaperInfo> m_arPapers;
    std::vector<PageRange> m_arPageRanges;
    HWND m_hViewToPrint = nullptr;  // the print command goes to it only while this window exists
    int m_nMaxZoom = 100;
    int m_nBusy = 0;  // set while the printer changes
    WORD m_nCopies = 1;
    WORD m_nFromPage = 1;
    WORD m_nToPage = kToNotSet;
    BOOL m_bControlsBound = FALSE;
};
