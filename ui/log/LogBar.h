// The docking pane "Log": the log toolbar with its view buttons and live
// counts, and the log list below it. It is the window subscribed to the log
// entries: each one goes to the list, is freed, and the counts follow. Its
// context menu copies the selected rows, switches the extended toolbar mode and
// clears the log.
//
// Thread contract: user-interface thread only; entries of other threads
// arrive as posted messages.
#pragma once

#include <string>

#include "toolkit/docking/KTDockingControlBar.h"
#include "ui/log/LogListCtrl.h"
#include "ui/log/LogToolBar.h"

class CMenu;

class CLogBar : public CKTDockingControlBar {
public:
    static constexpr UINT kPaneId = 32804;
    static constexpr UINT kToolBarId = 183;
    static constexpr UINT kToolBarImages = 186;
    static constexpr UINT kContextMenu = 160;
    static constexpr UINT kCommandErrors = 32890;
    static constexpr UINT kCommandMessages = 32889;
    static constexpr UINT kCommandAll = 116;
    static constexpr UINT kCommandCopy = 32850;
    static constexpr UINT kCommandExtended = 32908;
    static constexpr UINT kCommandClear = 32852;
    static constexpr UINT kFrameNotify = 1072;  // subscribed, without effect
    static constexpr int kAllImage = 3;
    static constexpr const char* kClipboardHeader = "Date/Time\tID\tInput\tPID\tService\tMessage\tCleared\r\n";

    CLogBar(CAppSettings& settings, CLogSourceDirectory* directory, CLogModel::Clock clock = CLogModel::Clock());

    CLogListCtrl& List() { return m_list; }
    CLogToolBar& ToolBar() { return m_toolBar; }
    // The context menu's popup, its items' states updated by the pane's handlers;
    // the caller keeps the menu alive while it uses the popup.
    CMenu* PrepareContextMenu(CMenu& menu);
    // The clipboard text of the selected rows; empty when none is selected.
    std::string SelectedRowsText() const;
    void UpdateCounters();

protected:
    int OnCreate(LPCREATESTRUCT create);
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    void OnContextMenu(CWnd* window, CPoint point);
    LRESULT OnLogEntry(WPARAM wParam, LPARAM lParam);
    LRESULT OnFrameNotify(WPARAM wParam, LPARAM lParam);
    void OnCopyToClipboard();
    void OnClearWindow();
    void OnShowMessages();
    void OnShowErrors();
    void OnShowAll();
    void OnExtendedLogBar();
    void OnUpdateShowMessages(CCmdUI* state);
    void OnUpdateShowErrors(CCmdUI* state);
    void OnUpdateShowAll(CCmdUI* state);
    void OnUpdateExtendedLogBar(CCmdUI* state);
    DECLARE_MESSAGE_MAP()

private:
    bool Extended() const;
    BOOL CreateToolBar();
    void SetButtonLabel(UINT command, const char* text);
    void ShowAllButton(bool shown);
    void RelayoutToolBar();

    CAppSettings& m_settings;
    CLogListCtrl m_list;
    CLogToolBar m_toolBar;
};
