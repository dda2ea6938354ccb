// A stand-alone chart legend: a visual object beside one or more charts
// that shows an entry for every series (or listed data point) of each chart
// it is related to, as a table with an optional title, scrolled by two
// arrow buttons when it does not fit. Presses and releases, drawing and new
// content are told to the owner of its host window.
// Thread contract: user-interface thread only.
#pragma once

#include <vector>

#include "toolkit/charts/DAVIChartFormatLegendTable.h"
#include "toolkit/charts/KTLegendScrollButton.h"
#include "toolkit/visual/KTBaseVisualObject.h"

class CKTChartLegendCell;
class CKTChartLegendEntry;
class CKTChartSeries;
class CKTChartVisualObject;

// What lies under a point of the legend: 0 nothing, 2 the title band, 4 a
// cell, 8 the back and 16 the forward button (4 added for a cell under one).
struct CKTChartLegendHitInfo {
    enum Code { kNone = 0, kTitle = 2, kCell = 4, kBackButton = 8, kForwardButton = 16 };
    int m_nHitCode = kNone;
    CKTChartLegendCell* m_pCell = nullptr;
    CKTPoint m_ptHit;
    int m_nButton = -1;
};

class CKTChartLegendVisualObject : public CKTBaseVisualObject {
    DECLARE_DYNCREATE(CKTChartLegendVisualObject)

public:
    static constexpr UINT kScrollEvent = 1001;

    CKTChartLegendVisualObject();
    ~CKTChartLegendVisualObject() override;

    // ---- the related charts (each side keeps the other; either removal
    // removes both links) ----
    // Appends the chart (and this legend to the chart) once; TRUE when new.
    BOOL AddRelatedChart(CKTChartVisualObject* chart, BOOL redraw = TRUE);
    BOOL RemoveRelatedChart(CKTChartVisualObject* chart, BOOL redraw = TRUE);
    CKTChartVisualObject* GetRelatedChart(int index) const;
    int GetRelatedChartCount() const { return static_cast<int>(m_lstRelatedCharts.size()); }

    // ---- content ----
    void InvalidateContent(BOOL redraw = FALSE);
    void InvalidateSize(BOOL redraw = FALSE);
    virtual void CreateContent();
    CKTChartLegendEntry* AddLegendEntry(CKTChartVisualObject* chart, CKTChartSeries* series, int dataPointIndex);
    virtual CKTChartLegendCell* CreateCell(CKTChartVisualObject* chart, CKTChartSeries* series, int dataPointIndex,
                                           int cellType);
    virtual CKTChartLegendEntry* CreateEntry();
    virtual void OnContentCreated();
    int GetEntryCount() const { return static_cast<int>(m_lstEntries.size()); }
    CKTChartLegendEntry* GetEntry(int index) const;
    BOOL IsContentCreated() const { return m_bContentCreated; }
    // Colours from the given chart (null: the first related one); with
    // force the program's own colours are overwritten too.
    void UpdateColors(BOOL force, CKTChartVisualObject* chart = nullptr);

    // ---- settings (each invalidates what it changes) ----
    void SetVerticalLayout(BOOL vertical);
    BOOL IsVerticalLayout() const { return m_bVerticalLayout; }
    void SetTitle(const CString& title);
    const CString& GetTitle() const { return m_strTitle; }
    void ShowTitle(BOOL show);
    void ShowChartName(BOOL show);
    void SetAlignment(int horizontal, int vertical);
    void SetScrollStep(double step) { m_dblScrollStep = step; }
    void HideScrollButtons(BOOL hide) { m_bHideScrollButtons = hide; }
    // A class that does not derive from CKTChartLegendCell is refused.
    BOOL SetCellClass(CRuntimeClass* cellClass);
    CRuntimeClass* GetCellClass() const { return m_pCellRTC; }
    // The look; a change to what is measured (padding, title format, show
    // flags) takes effect after InvalidateSize.
    DAVIChartFormatLegendTable& GetFormat() { return m_legendFormat; }
    const DAVIChartFormatLegendTable& GetFormat() const { return m_legendFormat; }

    // ---- measuring and layout ----
    virtual CKTSize GetLegendSize(BOOL withPadding, CKTGraphicsManager* gm);
    virtual CKTSize CalcContentSize(CKTGraphicsManager* gm);
    virtual CKTSize CalcTitleSize(CKTGraphicsManager* gm);
    void CalcTableRect(CKTGraphicsManager* gm);
    // Hook: TRUE when the program placed m_rectTable itself.
    virtual BOOL OnCalcTableRect(CKTGraphicsManager*) { return FALSE; }
    virtual void LayoutEntries(CKTGraphicsManager* gm);
    double GetColumnWidth(int index) const;
    int GetColumnCount() const { return static_cast<int>(m_arColumnWidths.size()); }
    const CKTRect& GetTableRect() const { return m_rectTable; }
    const CKTSize& GetTitleSize() const { return m_szTitle; }
    double GetMaxEntryHeight() const { return m_dblMaxEntryHeight; }

    // ---- drawing ----
    void OnDraw(CKTGraphicsManager* gm, const CKTRect& clip, DWORD flags) override;
    virtual void OnFillBackground(CKTGraphicsManager* gm, const CKTRect& rect);
    virtual void OnFillTable(CKTGraphicsManager* gm, const CKTRect& rect);
    virtual void OnDrawTitle(CKTGraphicsManager* gm, const CKTRect& rect);
    virtual void OnDrawEntries(CKTGraphicsManager* gm);
    virtual void OnDrawGridLines(CKTGraphicsManager* gm);
    virtual void OnDrawTitleSeparator(CKTGraphicsManager* gm, const CKTRect& rect);
    virtual void OnDrawOutline(CKTGraphicsManager* gm, const CKTRect& rect);
    virtual void OnAfterDraw(CKTGraphicsManager* gm, DWORD flags);
    // A line in the outline's brush, scaled width and style.
    void DrawOutlineLine(CKTGraphicsManager* gm, const CKTPoint& from, const CKTPoint& to) const;

    // ---- scrolling ----
    void UpdateScrollButtons(CKTGraphicsManager* gm);
    void ClampScrollOffset(CKTGraphicsManager* gm);
    virtual double GetScrollStep() const;
    virtual BOOL OnScrollButtonClick(const CKTPoint& point);
    double GetScrollOffset() const { return m_dblScrollOffset; }
    const CKTLegendScrollButton& GetBackButton() const { return m_btnScrollBack; }
    const CKTLegendScrollButton& GetForwardButton() const { return m_btnScrollForward; }

    // ---- hit testing, mouse and messages ----
    virtual BOOL HitTestLegend(const CKTPoint& point, CKTChartLegendHitInfo* hit);
    CKTChartLegendCell* FindCell(const CKTPoint& point) const;
    BOOL OnMouseDown(int button, const CKTPoint& point) override;
    void OnMouseUp(int button, const CKTPoint& point) override;
    void OnCancelMode() override;
    void OnClickAndHoldEvent(UINT id, const CKTPoint& point) override;
    virtual BOOL NotifyOwner(UINT message, int button, const CKTPoint& point, BOOL noHitTest = FALSE);
    const CKTChartLegendHitInfo& GetHitInfo() const { return m_hitInfo; }

    HRESULT get_accName(VARIANT child, BSTR* name) override;
    void OnScaleRatioChanged(const CKTSize& oldRatio) override;
    // A DPI change scales the legend as it scales the chart.
    void OnDpiChanged(UINT dpi) override;
    void SetRect(const CKTRect& rect, BOOL redraw = FALSE) override;

protected:
    // The window the legend's messages go to; null when there is none.
    HWND GetNotifyTarget() const;
    void DeleteEntries();
    // Draws the whole pass body; FALSE when it ended without the message.
    BOOL DrawPass(CKTGraphicsManager* gm, DWORD flags);

    DAVIChartFormatLegendTable m_legendFormat;
    std::vector<CKTChartLegendEntry*> m_lstEntries;  // owned
    CKTSize m_szContent;
    CKTSize m_szTitle;
    CKTRect m_rectTable;
    BOOL m_bVerticalLayout = 1;
    CString m_strTitle;
    BOOL m_bContentCreated = 0;
    BOOL m_bSizeValid = 0;
    CKTChartLegendHitInfo m_hitInfo;
    int m_nHorzAlign = 1;
    int m_nVertAlign = 1;
    std::vector<CKTChartVisualObject*> m_lstRelatedCharts;  // not owned
    CRuntimeClass* m_pCellRTC = nullptr;
    std::vector<double> m_arColumnWidths;
    double m_dblMaxEntryHeight = 0.0;
    CKTLegendScrollButton m_btnScrollBack{TRUE};
    CKTLegendScrollButton m_btnScrollForward{FALSE};
    double m_dblScrollOffset = 0.0;  // 0 or negative
    double m_dblScrollStep = 0.0;    // 0: half the visible extent
    BOOL m_bInDraw = 0;
    BOOL m_bHideScrollButtons = 0;

    friend class CKTLegendScrollButton;
};
