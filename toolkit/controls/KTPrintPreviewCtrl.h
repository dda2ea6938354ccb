// A child window that shows the print preview of a view without the
// frame's preview mode: it runs the view's printing protocol against a
// preview DC, renders pages on demand and shows one page or a grid of pages
// at a zoom, with scroll bars (by rows of pages, or by pixels for one page
// larger than the window), wheel scrolling, Ctrl+wheel zoom and page
// selection by click. OnEndPrinting runs exactly once for each
// OnBeginPrinting, always with a live preview DC.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <algorithm>
#include <memory>

#include "platform/afxframe/CPreviewDC.h"
#include "platform/afxframe/CPrintInfo.h"
#include "platform/afxgdi/GdiObject.h"
#include "toolkit/controls/KTInternalScrollBarWrapper.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/graphics/KTControlRenderer.h"

class CView;

class CKTPrintPreviewCtrl : public TKTInternalScrollBarWrapperWnd<CKTWnd> {
    DECLARE_DYNAMIC(CKTPrintPreviewCtrl)

public:
    static constexpr int kWholePage = 0, kPageWidth = 1, kPageHeight = 2;
    static constexpr int kMinGridZoom = 10;       // percent: from here pages form a grid
    static constexpr int kZoomStep = 10;          // percent per Ctrl+wheel notch
    static constexpr UINT kOpenRange = 0x7FFF;    // a larger range is open (the view sets it while printing)
    static constexpr UINT kUnknownLastPage = 0xFFFF;

    CKTPrintPreviewCtrl();
    ~CKTPrintPreviewCtrl() override;
    CKTPrintPreviewCtrl(const CKTPrintPreviewCtrl&) = delete;
    CKTPrintPreviewCtrl& operator=(const CKTPrintPreviewCtrl&) = delete;

    // ---- overridable behaviour, in slot order ----
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    virtual BOOL CreateEx(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id, LPVOID param = nullptr);
    virtual CPrintInfo* CreatePrintInfo();
    // FALSE for no view, or when the view refuses to prepare printing.
    virtual BOOL SetPrintView(CView* view, CPrintInfo* info = nullptr);
    virtual BOOL Initialize();
    // Ends the print job that began, once.
    virtual void EndPreview();
    virtual void OnDraw(CDC* dc);
    virtual void FillBackground(CDC* dc, const CRect& rect);
    virtual BOOL RenderPage(CDC* dc, const CRect& rect, UINT page);
    virtual void DrawPage(CDC* target, const CRect& targetRect, CDC* pageDC, const CRect& source);
    virtual void OnZoomChanged();
    virtual void OnPageChanged();
    virtual BOOL KeepPrinterScale() { return FALSE; }
    // The background behind a scroll bar; there the parent does not paint its own.
    BOOL EraseCompactScrollBarBackground(CDC* dc, CRect rect, BOOL horizontal, COLORREF& color) override;

    // The print job is ended and prepared again (printer settings changed).
    BOOL RebuildPreview();
    void GoToPage(UINT page, BOOL redraw = TRUE);
    void SetZoom(int zoom, BOOL redraw = TRUE);
    // Never below the smallest zoom the wheel steps to (10 %), so the zoom range is never empty.
    void SetMaxZoom(int percent) { m_nMaxZoom = std::max(percent, kMinGridZoom); }
    void RecalcLayout(BOOL updateScrollBars = TRUE);
    void UpdateScrollBars(BOOL redraw = TRUE);
    // The page of the grid cell under a client point, 0 when none.
    UINT HitTestPage(CPoint point) const;
    UINT GetFirstVisiblePage() const;

    UINT GetCurrentPage() const { return m_nCurrentPage; }
    int GetZoomMode() const { return m_nZoomMode; }
    double GetZoom() const { return m_dblZoom; }
    int GetColumns() const { return m_nColumns; }
    int GetRows() const { return m_nRows; }
    int GetTopRow() const { return m_nTopRow; }
    CPoint GetOffset() const { return CPoint(m_nHorzOffset, m_nVertOffset); }
    const CRect& GetPageRect() const { return m_rectPage; }
    BOOL IsPixelScrolling() const { return m_bPixelScroll; }
    BOOL IsVertScrollBarShown() const { return m_bVertScrollBar; }
    BOOL IsHorzScrollBarShown() const { return m_bHorzScrollBar; }
    CPrintInfo* GetPrintInfo() const { return m_pPrintInfo; }
    CView* GetView() const { return m_pView; }
    UINT GetMinPage() const;
    UINT GetMaxPage() const;
    // A closed range: the number of pages is known.
    BOOL IsPageCountKnown() const;

    // ---- settings, set directly by their owners ----
    int m_nMaxColumns = 0;            // 0: no limit
    int m_nMaxRows = 0;
    UINT m_nZoomChangedCommand = 0;   // WM_COMMAND to the parent after a zoom change (0: none)
    BOOL m_bPostZoomChanged = FALSE;
    UINT m_nPageChangedCommand = 0;   // WM_COMMAND to the parent after the current page changed
    BOOL m_bPostPageChanged = FALSE;
    BOOL m_bRenderAtDisplaySize = TRUE;
    BOOL m_bFocusRect = TRUE;
    BOOL m_bBackstageMode = FALSE;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The parent paints its background under the control, in the control's coordinates.
    void PaintParentBackground(CDC* dc, CWnd* parent);
    void ResizeBuffer();
    void SendCommand(UINT command, BOOL post);
    // The open range is run through once so that the view can close it.
    void RunThroughOpenRange();
    void ReleasePrintJob();
    CSize ScreenPageSize() const;  // the page at 100 %
    int FitZoom(const CRect& area, BOOL& needVert, BOOL& needHorz, CRect& available);
    void OnScroll(int bar, int code, int thumb);
    void OnWheel(WPARAM wParam, LPARAM lParam);
    CRect CellRect(int row, int column) const;

    CView* m_pView = nullptr;            // not owned
    HWND m_hView = nullptr;              // the view's window: a view whose window is gone is never called
    CPrintInfo* m_pPrintInfo = nullptr;  // owned when m_bOwnPrintInfo
    BOOL m_bOwnPrintInfo = FALSE;
    UINT m_nCurrentPage = 1;
    int m_nColumns = 1, m_nRows = 1;
    int m_nTopRow = 0;
    int m_nHorzOffset = 0, m_nVertOffset = 0;
    int m_nZoomMode = kWholePage;
    double m_dblZoom = 1.0;
    int m_nMaxZoom = 100;
    CRect m_rectPage;
    CSize m_sizePrinterPage{0, 0};
    CSize m_sizePrinterDpi{0, 0};
    double m_dblRatioX = 1.0, m_dblRatioY = 1.0;
    CSize m_sizeOuterMargin{10, 10};
    CSize m_sizePageGap{6, 6};
    CRect m_rectPageFrame;
    std::unique_ptr<CPreviewDC> m_pPreviewDC;
    BOOL m_bBegunPrinting = FALSE;       // OnBeginPrinting ran; OnEndPrinting is owed
    CDC m_dcPage;
    CBitmap m_bmpPage;
    CSize m_sizePageBitmap{0, 0};
    CDC m_dcBuffer;
    CBitmap m_bmpBuffer;
    CSize m_sizeBuffer{0, 0};
    BOOL m_bRebuild = FALSE;
    BOOL m_bHorzScrollBar = FALSE, m_bVertScrollBar = FALSE;
    BOOL m_bPixelScroll = FALSE;
    BOOL m_bLayingOut = FALSE;
    BOOL m_bSuppressZoomCommand = FALSE;
    BOOL m_bFillingBehindScrollBar = FALSE;
    CKTControlRenderer m_PageShadow;
};
