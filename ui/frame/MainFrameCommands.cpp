// The main window's commands and their update handlers: the pane toggles,
// the inputs and outputs commands it forwards to their panes, the manual,
// the dialogs it runs, login and logout. Every state comes from one table
// (FrameCommands.h), so a key of a disabled command does nothing.
#include <mutex>

#include "app/MarlevoApp.h"
#include "core/AppSettings.h"
#include "engine/DVBOutputContainer.h"
#include "engine/TSInputContainer.h"
#include "platform/shell/ShellExecute.h"
#include "ui/frame/DolbyTrademarkDialog.h"
#include "ui/frame/LoginDialog.h"
#include "ui/frame/MainFrame.h"
#include "ui/panes/InputBuffersOverview.h"

namespace {

constexpr const char* kManualFile = "Help/MarlevoManual.pdf";
constexpr const char* kNotImplementedText = "Not implemented yet!";

template <class List, class Item>
framecmd::CItemContext ItemContext(const List& list, const Item* current)
{
    framecmd::CItemContext item;
    if (current == nullptr)
        return item;
    item.selected = true;
    item.isFirst = !list.empty() && list.front().get() == current;
    item.isLast = !list.empty() && list.back().get() == current;
    return item;
}

bool PaneShown(const CWnd& pane)
{
    return pane.GetSafeHwnd() != nullptr && (::GetWindowLongA(pane.GetSafeHwnd(), GWL_STYLE) & WS_VISIBLE) != 0;
}

}  // namespace

framecmd::CFrameContext CMainFrame::CommandContext() const
{
    const CAppSettings& settings = m_app.Settings();
    framecmd::CFrameContext context;
    context.useConfigPassword = settings.m_useConfigPassword != 0;
    context.loggedIn = m_app.m_loggedIn.load() != 0;
    context.vantorelEnabled = settings.m_vantorelEnabled != 0;
    context.processingStarted = m_app.IsStarted();
    context.printPreview = m_pPrintPreviewFrame != nullptr;
    context.inputsShown = PaneShown(m_inputBar);
    context.outputsShown = PaneShown(m_outputBar);
    context.logShown = PaneShown(m_logBar);
    context.look = m_look;
    CLockHold lock(m_app.ListsLock());
    const CTSInputContainer* input = m_inputBar.CurrentInput();
    context.input = ItemContext(m_app.Inputs(), input);
    context.input.runs = input != nullptr && input->HasThread();
    context.output = ItemContext(m_app.Outputs(), m_outputBar.CurrentOutput());
    return context;
}

void CMainFrame::OnUpdateCommand(CCmdUI* state)
{
    const auto rule = framecmd::FrameCommandState(state->m_nID, CommandContext());
    if (!rule)
        return;
    state->Enable(rule->enabled ? TRUE : FALSE);
    if (rule->mark == framecmd::Mark::kCheck)
        state->SetCheck(rule->marked ? 1 : 0);
    else if (rule->mark == framecmd::Mark::kRadio)
        state->SetRadio(rule->marked ? TRUE : FALSE);
}

CKTBaseControlBar* CMainFrame::PaneOf(UINT id)
{
    switch (id) {
    case framecmd::kViewInputs:
        return &m_inputBar;
    case framecmd::kViewOutputs:
        return &m_outputBar;
    case framecmd::kViewLog:
        return &m_logBar;
    default:
        return nullptr;
    }
}

void CMainFrame::OnTogglePane(UINT id)
{
    CKTBaseControlBar* pane = PaneOf(id);
    if (pane == nullptr || pane->GetSafeHwnd() == nullptr)
        return;
    ShowControlBar(pane, PaneShown(*pane) ? FALSE : TRUE, FALSE, FALSE);
    RecalcLayout();
}

// The pane takes the command as if picked from its own menu, so a command
// that changes processing waits for its turn there.
void CMainFrame::OnForwardToInputs(UINT id)
{
    if (m_inputBar.GetSafeHwnd() != nullptr)
        m_inputBar.SendMessage(WM_COMMAND, id, 0);
}

void CMainFrame::OnForwardToOutputs(UINT id)
{
    if (m_outputBar.GetSafeHwnd() != nullptr)
        m_outputBar.SendMessage(WM_COMMAND, id, 0);
}

std::string CMainFrame::ManualPath() const
{
    return m_app.ExecutableFolderPath() + kManualFile;
}

// The shell reports a missing file itself; nothing is shown here.
void CMainFrame::OnHelpManual()
{
    const std::string manual = ManualPath();
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof info;
    info.hwnd = m_hWnd;
    info.lpVerb = "open";
    info.lpFile = manual.c_str();
    info.nShow = SW_SHOWNORMAL;
    ::ShellExecuteExA(&info);
}

void CMainFrame::OnNotImplemented()
{
    MessageBox(kNotImplementedText, nullptr, MB_OK);
}

void CMainFrame::OnInputBufferOverview()
{
    CInputBuffersOverview overview(m_app, this);
    overview.DoModal();
}

void CMainFrame::OnLogin()
{
    CLoginDialog login(this);
    if (login.DoModal() == IDOK)
        m_app.m_loggedIn = 1;
}

void CMainFrame::OnLogout()
{
    m_app.m_loggedIn = 0;
}

void CMainFrame::OnTrademarks()
{
    CDolbyTrademarkDialog trademarks(this);
    trademarks.DoModal();
}

// The log's lock is held while its entries go; the rows and counts follow.
void CMainFrame::ClearLog()
{
    CLogListCtrl& list = m_logBar.List();
    {
        std::lock_guard<std::recursive_mutex> lock(list.Model().Lock());
        list.ClearEntries();
    }
    list.RefillRows();
    m_logBar.UpdateCounters();
}
