// "Recorder" (template 263): a recorder's name, its pre-record buffer, its
// PID filter (through "PID Filter", template 264) and its schedule list,
// under a header band. The schedule buttons change the recorder's list at
// once, sort it by start and save Outputs.xml; the name and the buffer are
// stored when the dialog's window goes.
//
// The outputs pane stops the recorder's output before it opens this dialog
// and starts it again afterwards: nothing here runs while the recorder's
// threads read its fields.
//
// Thread contract: user-interface thread.
#pragma once

#include <string>

#include "controls/DialogHeader.h"
#include "controls/MaskedEdit.h"
#include "controls/ReportCtrl.h"
#include "platform/afxwin/CDateTimeCtrl.h"
#include "processors/RecorderSettingsRules.h"
#include "toolkit/dialogs/KTButton.h"
#include "toolkit/dialogs/dialog/KTDialog.h"

class CMarlevoApp;
class CRecorderProcessor;

class CRecorderSettings : public CKTDialog {
public:
    static constexpr UINT kTemplateId = 263;
    static constexpr UINT kIconId = 128;
    static constexpr UINT kRedPinId = 256;
    static constexpr UINT kGreenPinId = 267;
    static constexpr int kNameId = 1300;
    static constexpr int kBufferId = 1301;
    static constexpr int kPidFilterId = 1302;
    static constexpr int kListId = 1303;
    static constexpr int kEnabledId = 1304;
    static constexpr int kItemNameId = 1305;
    static constexpr int kSingleId = 1306;  // then "Day of the Week", "Every Day", "Allways"
    static constexpr int kAlwaysId = 1309;
    static constexpr int kDateId = 1310;
    static constexpr int kTimeId = 1311;
    static constexpr int kMondayId = 1312;  // to Sunday, 1318
    static constexpr int kByDurationId = 1319;
    static constexpr int kDurationId = 1320;
    static constexpr int kBySizeId = 1321;
    static constexpr int kFileSizeId = 1322;
    static constexpr int kSingleFileId = 1323;
    static constexpr int kMultipleFilesId = 1324;
    static constexpr int kTotalFilesId = 1325;
    static constexpr int kAutoEraseId = 1326;
    static constexpr int kOutputPathId = 1327;
    static constexpr int kBrowseId = 1328;
    static constexpr int kAddId = 1329;
    static constexpr int kUpdateId = 1330;
    static constexpr int kDeleteId = 1331;
    static constexpr int kClearId = 1332;
    static constexpr const char* kMakerLine = "Marlevo Transport Stream Head-End";
    static constexpr const char* kDescription = "Recorder Configuration";
    static constexpr COLORREF kOddRowColour = RGB(235, 255, 235);

    CRecorderSettings(CRecorderProcessor& recorder, CMarlevoApp& app, CWnd* parent = nullptr);
    ~CRecorderSettings() override;

    BOOL OnInitDialog() override;
    // The schedule editor, as the checks read it, and written from an item's fields.
    CScheduleEditorFields EditorFields();
    void ShowEditorFields(const CScheduleEditorFields& fields);
    // One row per schedule item in list order, the row of `selectIndex` selected.
    void RefreshList(int selectIndex);
    // Whether the PID filter button shows the green pin.
    bool ShowsFilterPin() const { return m_showsFilterPin; }

    CDialogHeader& Header() { return m_header; }
    CReportCtrl& List() { return m_list; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnItemChanged(NMHDR* notify, LRESULT* result);
    void OnAdd();
    void OnUpdate();
    void OnDelete();
    void OnClear();
    void OnBrowse();
    void OnPidFilter();
    // The name and the buffer are stored into the recorder, once both are taken.
    void OnOK() override;
    DECLARE_MESSAGE_MAP()

private:
    void InsertColumns();
    void PresetEditor();
    void ShowPidFilterPicture();
    int SelectedIndex() const;
    // The editor read into `item`, or false after its message was shown.
    bool ReadEditor(CRecorderSchedule& item);
    // Sorts, saves Outputs.xml and refills the list after a change.
    void ListChanged();

    CRecorderProcessor& m_recorder;
    CMarlevoApp& m_app;
    CDialogHeader m_header;
    CKTButton m_pidFilterButton;
    CReportCtrl m_list;
    CmEdit m_duration;
    CDateTimeCtrl m_date;
    CDateTimeCtrl m_time;
    HICON m_icon = nullptr;
    bool m_showsFilterPin = false;
};
