// "Input Buffers:" (template 198): once a second, how full each input's
// source buffer is now, and its lowest and highest fill since the input's
// thread started. One row per position in the inputs list, made the first
// time an input stands there; rows are never removed while the dialog is open.
//
// Thread contract: user-interface thread. The source's counters are read, and
// the input's lowest and highest fill written, while the input thread runs;
// the list is walked under the application's lists lock.
#pragma once

#include <vector>

#include "platform/afxdlg/CDialog.h"
#include "platform/afxwin/CListCtrl.h"

class CMarlevoApp;
class CTSInputContainer;

class CInputBuffersOverview : public CDialog {
public:
    static constexpr UINT kTemplateId = 198;
    static constexpr int kListId = 1197;
    static constexpr UINT_PTR kTimerId = 121;
    static constexpr UINT kTimerMs = 1000;
    static constexpr int kColumnWidth = 80;

    explicit CInputBuffersOverview(CMarlevoApp& app, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void UpdateRows();
    CListCtrl& List() { return m_list; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    void UpdateRow(int row, CTSInputContainer& input);

    CMarlevoApp& m_app;
    CListCtrl m_list;
    std::vector<int> m_rows;  // per list position, the row shown for it
};
