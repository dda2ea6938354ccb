/*
 * Fills a four-column list with the buffer fill of each input's source, driven by a window timer.
 * OnInitDialog makes the columns and starts the timer; each tick goes through OnTimer to
 * UpdateRows, which walks the inputs under the lists lock and hands each one to UpdateRow. The
 * lowest and highest fill are kept in the input, not in the dialog, so UpdateRow both reads and
 * writes engine state.
 */
#include "ui/panes/InputBuffersOverview.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "app/MarlevoApp.h"
#include "engine/TSInputContainer.h"
#include "engine/TsSource.h"
#include "platform/afxdlg/DataExchange.h"

namespace {

constexpr const char* kNoValue = "-";

std::string Percent(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f %%", value);
    return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CInputBuffersOverview, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CInputBuffersOverview::CInputBuffersOverview(CMarlevoApp& app, CWnd* parent)
    : CDialog(kTemplateId, parent), m_app(app)
{
}

void CInputBuffersOverview::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kListId, m_list);
}

BOOL CInputBuffersOverview::OnInitDialog()
{
    CDialog::OnInitDialog();
    int column = 0;
    for (const char* heading : {"InputID", "Actual", "Min", "Max"})
        m_list.InsertColumn(column++, heading, LVCFMT_LEFT, kColumnWidth);
    // On the last column this width value stretches it over the rest of the list, so it has to
    // follow the loop that inserts the columns.
    m_list.SetColumnWidth(column - 1, LVSCW_AUTOSIZE_USEHEADER);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    SetTimer(kTimerId, kTimerMs, nullptr);
    return TRUE;
}

void CInputBuffersOverview::OnTimer(UINT_PTR id)
{
    if (id == kTimerId)
        UpdateRows();
    CDialog::OnTimer(id);
}

void CInputBuffersOverview::UpdateRows()
{
    CLockHold lock(m_app.ListsLock());
    const CInputList& inputs = m_app.Inputs();
    for (size_t position = 0; position < inputs.size(); ++position) {
        // Positions rise by one and m_rows never shrinks, so a single push_back is enough to make
        // m_rows[position] valid below.
        if (position >= m_rows.size()) {
            const int row = m_list.InsertItem(int(position), std::to_string(inputs[position]->m_id).c_str());
            m_list.SetItemData(row, position);
            m_rows.push_back(row);
        }
        UpdateRow(m_rows[position], *inputs[position]);
    }
}

// A source that gives no capacity has no fill to show.
void CInputBuffersOverview::UpdateRow(int row, CTSInputContainer& input)
{
    CTsSource* source = input.Reader().Source();
    const int capacity = source != nullptr ? source->GetBufferSize() : 0;
    if (capacity <= 0) {
        for (int column = 1; column <= 3; ++column)
            m_list.SetItemText(row, column, kNoValue);
        return;
    }
    const unsigned available = source->GetAvailable();
    // With a capacity of 2000 and 500 available this gives 100.0 / 2000 * 500 = 25, shown as
    // "25.00 %"; starting from 100.0 keeps the division out of integers.
    const double fill = available != 0 ? 100.0 / capacity * available : 0.0;
    m_list.SetItemText(row, 1, available == 0 ? "0%" : Percent(fill).c_str());
    // Both limits take in the current fill before they are shown, and an empty buffer counts as 0.
    input.m_lowestFillPercent = std::min(input.m_lowestFillPercent, fill);
    input.m_highestFillPercent = std::max(input.m_highestFillPercent, fill);
    m_list.SetItemText(row, 2, Percent(input.m_lowestFillPercent).c_str());
    m_list.SetItemText(row, 3, Percent(input.m_highestFillPercent).c_str());
}
