// "Audio Level Controller" (template 258): the PIDs an audio level controller
// works on, each with its level adjustment, under a header band. Every button
// acts on the controller at once; "Add Service(s)" picks whole programs or
// audio components of the source input through "Select Audio Services".
//
// Thread contract: user-interface thread. The controller's selection and levels
// change under the application's lists lock; the source input is looked up
// under that lock and its tables read under its PSI lock.
#pragma once

#include <vector>

#include "controls/DialogHeader.h"
#include "platform/afxdlg/CDialog.h"
#include "platform/afxwin/CListCtrl.h"

class CMarlevoApp;
class CProcessorAudioLevelController;
class CTSInputContainer;

class CALCSettings : public CDialog {
public:
    static constexpr UINT kTemplateId = 258;
    static constexpr UINT kIconId = 259;
    static constexpr int kListId = 1049;
    static constexpr int kPidId = 1227;
    static constexpr int kAdjustmentId = 1061;
    static constexpr int kAddId = 1245;
    static constexpr int kUpdateId = 1246;
    static constexpr int kDeleteId = 1247;
    static constexpr int kClearId = 1248;
    static constexpr int kAddServicesId = 1249;
    static constexpr const char* kMakerLine = "Marlevo Transport Stream Head-End";
    static constexpr const char* kDescription = "Audio Level Controller Configuration";

    // `sourceId` is the ID of the input feeding the output, -1 for none.
    CALCSettings(CProcessorAudioLevelController& controller, CMarlevoApp& app, int sourceId, CWnd* parent = nullptr);
    ~CALCSettings() override;

    BOOL OnInitDialog() override;
    // Rows for the selected PIDs from 20 on; the row of `selectPid` selected and shown.
    void RefreshList(int selectPid);
    // Selects every audio PID of the source input's program with level 0.
    void AddProgram(int programNumber);
    CListCtrl& List() { return m_list; }
    CDialogHeader& Header() { return m_header; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnItemChanged(NMHDR* notify, LRESULT* result);
    void OnAddPid();
    void OnUpdatePid();
    void OnDeletePid();
    void OnClearPids();
    void OnAddServices();
    DECLARE_MESSAGE_MAP()

private:
    CTSInputContainer* SourceInput();
    int SelectedRow() const;
    bool ReadEntry(int& pid, int& level);
    bool AddComponents(int programNumber, const std::vector<int>& pids);

    CProcessorAudioLevelController& m_controller;
    CMarlevoApp& m_app;
    int m_sourceId;
    CDialogHeader m_header;
    CListCtrl m_list;
    HICON m_icon = nullptr;
};
