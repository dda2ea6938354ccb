// The log list inside the log pane: a report list that mirrors the rows of its
// window-free log (CLogModel) with their icons and colours.
//
// Painting is batched: a change only holds the list's redrawing and asks for
// one flush, posted to the list itself; the flush lets the list redraw once,
// scrolls the last row into view when no row is selected and invalidates. So a
// burst of entries costs one repaint per pass of the message loop, not one per
// entry.
//
// Thread contract: user-interface thread only.
#pragma once

#include "controls/ReportCtrl.h"
#include "controls/html/HtmlToolTip.h"
#include "platform/afxgdi/CImageList.h"
#include "ui/log/LogModel.h"

class CLogListCtrl : public CReportCtrl, public CLogRowListener {
public:
    static constexpr UINT kControlId = 1;
    static constexpr UINT kRowIconsBitmap = 161;
    static constexpr COLORREF kRowIconsMask = 0xFF00FF;
    static constexpr UINT kFlushMessage = WM_APP + 0x1F1;  // the batched repaint

    CLogListCtrl(const CAppSettings& settings, CLogSourceDirectory* directory,
                 CLogModel::Clock clock = CLogModel::Clock());
    ~CLogListCtrl() override;

    CLogModel& Model() { return m_model; }
    // After the window exists and the options are set: old files, columns,
    // row icons and list styles.
    void Initialize();
    void AddEntry(const CLogEntry* entry) { m_model.AddEntry(entry); }
    void RefillRows() { m_model.RefillRows(); }
    // The caller holds the model's lock and refills afterwards.
    void ClearEntries() { m_model.ClearEntries(); }
    // Carries out a pending flush at once (the posted one then does nothing).
    void FlushNow();
    bool IsFlushPending() const { return m_flushPending; }

    // The tip that shows every column of the row under the mouse.
    CHtmlToolTip& Tip() { return m_tip; }
    // The tip's markup for a row's seven texts: each text shows as written.
    static std::string TipMarkup(const std::vector<std::string>& texts);
    // A text that the tip's markup shows literally: no tag, link, image or entity forms from it.
    static std::string EscapeMarkup(const std::string& text);
    BOOL PreTranslateMessage(MSG* msg) override;

    // CLogRowListener
    void OnRowsReset() override;
    void OnRowAppended() override;
    void OnFirstRowRemoved() override;
    void OnRowChanged(size_t row) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnTipDisplay(NMTIPDISPLAY* display);
    void HoldRedraw();
    void AppendRow(const CLogRow& row);
    void ShowRow(int index, const CLogRow& row);
    void ColourRow(int index, const CLogRow& row);

    CLogModel m_model;
    CImageList m_images;
    bool m_flushPending = false;
    CHtmlToolTip m_tip;
};
