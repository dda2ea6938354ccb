/*
 * Runs the dialog that edits a recorder in place, through a reference and without a working copy.
 * The schedule editor's controls travel as one CScheduleEditorFields: EditorFields gathers them,
 * ReadEditor has them checked and turned into an item, and selecting a row goes the other way
 * through ShowEditorFields. Add, update, delete and clear change the recorder's vector and then
 * call ListChanged. Rows carry the index of their item as row data, so the list must be refilled
 * whenever the vector changes order or size. An accepted PID filter reaches the recorder at once,
 * while the name and the buffer wait for OK.
 */
#include "ui/panes/RecorderSettings.h"

#include <algorithm>
#include <string>
#include <ctime>
#include <mutex>

#include "app/MarlevoApp.h"
#include "platform/afxdlg/DataExchange.h"
#include "platform/shell/FolderBrowser.h"
#include "platform/shell/ItemIdList.h"
#include "platform/shell/SpecialFolders.h"
#include "processors/RecorderProcessor.h"
#include "ui/panes/RecorderPIDFilterSettings.h"

namespace {

constexpr const char* kDurationMask = "[0-9][0-9]:[0-9][0-9]:[0-9][0-9]";
constexpr const char* kPresetDuration = "00:02:00";
constexpr const char* kPresetFileSize = "200";
constexpr const char* kPresetTotalFiles = "2";
constexpr int kDays = 7;

// A width below zero is an autosize code for SetColumnWidth and no pixel count; InsertColumns
// tells the two apart by the sign.
struct ScheduleColumn {
    const char* heading;
    int format;
    int width;  // LVSCW_AUTOSIZE_USEHEADER: as wide as the heading
};

constexpr ScheduleColumn kScheduleColumns[] = {
    {"Date/Time", LVCFMT_LEFT, 120}, {"Enabled", LVCFMT_CENTER, 60}, {"Name", LVCFMT_LEFT, 60},
    {"Type", LVCFMT_CENTER, 100},    {"Days", LVCFMT_LEFT, LVSCW_AUTOSIZE_USEHEADER},
};

std::string DialogText(const CWnd& dialog, int id)
{
    CString text;
    dialog.GetDlgItemText(id, text);
    return static_cast<const char*>(text);
}

}  // namespace

BEGIN_MESSAGE_MAP(CRecorderSettings, CKTDialog)
    ON_NOTIFY(LVN_ITEMCHANGED, CRecorderSettings::kListId, OnItemChanged)
    ON_COMMAND(CRecorderSettings::kAddId, OnAdd)
    ON_COMMAND(CRecorderSettings::kUpdateId, OnUpdate)
    ON_COMMAND(CRecorderSettings::kDeleteId, OnDelete)
    ON_COMMAND(CRecorderSettings::kClearId, OnClear)
    ON_COMMAND(CRecorderSettings::kBrowseId, OnBrowse)
    ON_COMMAND(CRecorderSettings::kPidFilterId, OnPidFilter)
END_MESSAGE_MAP()

CRecorderSettings::CRecorderSettings(CRecorderProcessor& recorder, CMarlevoApp& app, CWnd* parent)
    : CKTDialog(kTemplateId, parent), m_recorder(recorder), m_app(app)
{
}

CRecorderSettings::~CRecorderSettings() = default;

// DDX_Control attaches each member to its window during the exchange that the base OnInitDialog
// runs; before that the members have no window to work on.
void CRecorderSettings::DoDataExchange(CDataExchange* dx)
{
    CKTDialog::DoDataExchange(dx);
    DDX_Control(dx, kPidFilterId, m_pidFilterButton);
    DDX_Control(dx, kListId, m_list);
    DDX_Control(dx, kDurationId, m_duration);
    DDX_Control(dx, kDateId, m_date);
    DDX_Control(dx, kTimeId, m_time);
}

BOOL CRecorderSettings::OnInitDialog()
{
    CKTDialog::OnInitDialog();
    m_icon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCE(kIconId));  // shared, never destroyed
    m_header.SetTitleText(kMakerLine);
    m_header.SetDescText(kDescription);
    m_header.SetIcon(m_icon);
    m_header.FitHeight();
    m_header.InsertIntoDialog(this);
    ShowPidFilterPicture();
    InsertColumns();
    PresetEditor();
    SetDlgItemText(kNameId, m_recorder.m_recorderName.c_str());
    SetDlgItemText(kBufferId, std::to_string(m_recorder.m_recorderBuffer).c_str());
    // -1 selects no row, so the editor keeps its presets instead of showing the first item.
    RefreshList(-1);
    return TRUE;
}

void CRecorderSettings::InsertColumns()
{
    int column = 0;
    for (const ScheduleColumn& c : kScheduleColumns) {
        // The autosize code is no valid width to insert with, so such a column starts at 60 and is
        // sized by a second call, once its heading exists.
        m_list.InsertColumn(column, c.heading, c.format, c.width < 0 ? 60 : c.width);
        if (c.width < 0)
            m_list.SetColumnWidth(column, c.width);
        ++column;
    }
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
}

// A new item: two minutes of one file, starting now.
void CRecorderSettings::PresetEditor()
{
    m_duration.SetValidCharacters(kDurationMask, "");
    m_duration.SetText(kPresetDuration);
    SetDlgItemText(kFileSizeId, kPresetFileSize);
    CheckRadioButton(kByDurationId, kBySizeId, kByDurationId);
    // The first two IDs bound the group and the third is the one checked: here 1306 out of 1306 to
    // 1309, which clears the other three.
    CheckRadioButton(kSingleId, kAlwaysId, kSingleId);
    CheckRadioButton(kSingleFileId, kMultipleFilesId, kSingleFileId);
    SetDlgItemText(kTotalFilesId, kPresetTotalFiles);
    CheckDlgButton(kAutoEraseId, BST_UNCHECKED);
}

void CRecorderSettings::ShowPidFilterPicture()
{
    // Only the null packet flag and the PID list are asked about; whether the list is a positive
    // one plays no part in the picture.
    m_showsFilterPin = IsPidFilterConfigured(m_recorder.m_dropNullPackets, m_recorder.m_pidFilter);
    m_pidFilterButton.SetImageFromResource(m_showsFilterPin ? kGreenPinId : kRedPinId);
    m_pidFilterButton.Invalidate();
}

CScheduleEditorFields CRecorderSettings::EditorFields()
{
    CScheduleEditorFields fields;
    fields.enabled = IsDlgButtonChecked(kEnabledId) == BST_CHECKED;
    fields.name = DialogText(*this, kItemNameId);
    // The mode is the button's distance from kSingleId: 1308 gives 2. With no button checked the
    // call returns 0, and max turns the negative result into 0, the single mode.
    fields.scheduleMode = std::max(0, GetCheckedRadioButton(kSingleId, kAlwaysId) - kSingleId);
    fields.autoEraseFiles = IsDlgButtonChecked(kAutoEraseId) == BST_CHECKED;
    SYSTEMTIME date{};
    SYSTEMTIME time{};
    m_date.GetTime(&date);
    m_time.GetTime(&time);
    fields.day = date.wDay;
    fields.month = date.wMonth;
    fields.year = date.wYear;
    fields.hour = time.wHour;
    fields.minute = time.wMinute;
    fields.second = time.wSecond;
    // Bit 0 stands for Monday and bit 6 for Sunday: Monday and Wednesday checked add 1 and 4,
    // which makes 5.
    for (int day = 0; day < kDays; ++day)
        if (IsDlgButtonChecked(kMondayId + day) == BST_CHECKED)
            fields.checkDay |= 1 << day;
    fields.bySize = IsDlgButtonChecked(kBySizeId) == BST_CHECKED;
    fields.fileSizeText = DialogText(*this, kFileSizeId);
    fields.durationText = DialogText(*this, kDurationId);
    fields.multipleFiles = IsDlgButtonChecked(kMultipleFilesId) == BST_CHECKED;
    fields.totalFilesText = DialogText(*this, kTotalFilesId);
    fields.outputPath = DialogText(*this, kOutputPathId);
    return fields;
}

// The reverse of EditorFields, control by control. A field added to one needs its line in the
// other, or an update would store what the editor held before the item was selected.
void CRecorderSettings::ShowEditorFields(const CScheduleEditorFields& fields)
{
    CheckDlgButton(kEnabledId, fields.enabled ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(kItemNameId, fields.name.c_str());
    // A mode outside 0 to 3 is clamped, as an ID beyond the group would leave none of its buttons
    // checked: 7 shows as 3, the button kAlwaysId.
    CheckRadioButton(kSingleId, kAlwaysId, kSingleId + std::clamp(fields.scheduleMode, 0, kAlwaysId - kSingleId));
    CheckDlgButton(kAutoEraseId, fields.autoEraseFiles ? BST_CHECKED : BST_UNCHECKED);
    SYSTEMTIME date{};
    date.wYear = WORD(fields.year);
    date.wMonth = WORD(fields.month);
    date.wDay = WORD(fields.day);
    // The time picker gets the date as well, because a SYSTEMTIME whose month and day are zero
    // isn't valid and the control would refuse it.
    SYSTEMTIME time = date;
    time.wHour = WORD(fields.hour);
    time.wMinute = WORD(fields.minute);
    time.wSecond = WORD(fields.second);
    m_date.SetTime(&date);
    m_time.SetTime(&time);
    for (int day = 0; day < kDays; ++day)
        CheckDlgButton(kMondayId + day, (fields.checkDay & (1 << day)) != 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckRadioButton(kByDurationId, kBySizeId, fields.bySize ? kBySizeId : kByDurationId);
    SetDlgItemText(kFileSizeId, fields.fileSizeText.c_str());
    m_duration.SetText(fields.durationText.c_str());
    CheckRadioButton(kSingleFileId, kMultipleFilesId, fields.multipleFiles ? kMultipleFilesId : kSingleFileId);
    SetDlgItemText(kTotalFilesId, fields.totalFilesText.c_str());
    SetDlgItemText(kOutputPathId, fields.outputPath.c_str());
}

void CRecorderSettings::RefreshList(int selectIndex)
{
    m_list.DeleteAllRows();
    const std::vector<CRecorderSchedule>& items = m_recorder.m_schedules;
    for (size_t i = 0; i < items.size(); ++i) {
        const CRecorderSchedule& item = items[i];
        const int row = m_list.InsertItem(int(i), ScheduleDateTimeText(item.StartDateTime).c_str());
        m_list.SetItemText(row, 1, item.Enabled ? "Yes" : "No");
        m_list.SetItemText(row, 2, item.Name.c_str());
        m_list.SetItemText(row, 3, ScheduleTypeText(item.ScheduleMode));
        m_list.SetItemText(row, 4, ScheduleDaysText(item).c_str());
        m_list.SetItemData(row, DWORD_PTR(i));
        m_list.AttachRowColors(row);
        m_list.SetRowBackground(row, i % 2 == 0 ? RGB(255, 255, 255) : kOddRowColour);
    }
    // An index out of range, -1 included, leaves nothing selected. Selecting a row notifies
    // OnItemChanged, which fills the editor.
    if (selectIndex >= 0 && selectIndex < m_list.GetItemCount()) {
        m_list.SetItemState(selectIndex, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_list.EnsureVisible(selectIndex, FALSE);
    }
}

int CRecorderSettings::SelectedIndex() const
{
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0)
        return -1;
    // An index past the end of the schedules counts as no selection, so callers may subscript with
    // a result that isn't negative.
    const auto index = int(m_list.GetRowData(row));
    return index < int(m_recorder.m_schedules.size()) ? index : -1;
}

void CRecorderSettings::OnItemChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    // The notification also comes for deselected rows and other changes, so the current selection
    // is asked for; with none, the editor keeps what it shows.
    const int index = SelectedIndex();
    if (index >= 0)
        ShowEditorFields(ScheduleEditorFieldsOf(m_recorder.m_schedules[size_t(index)]));
}

// The editor's checks, then the folder the recordings go to, then a start
// that has passed, which the operator may still want stored.
bool CRecorderSettings::ReadEditor(CRecorderSchedule& item)
{
    // Taken once, so that the editor's check and the question about a past start judge by the same
    // moment.
    const time_t now = std::time(nullptr);
    // Work goes on in a copy: a refused field, a refused folder or a No to the question leaves the
    // caller's item as it was.
    CRecorderSchedule read = item;
    std::string message = ReadScheduleEditor(EditorFields(), now, read);
    if (message.empty())
        message = CheckRecordingFolder(read.OutputPath);
    if (!message.empty()) {
        AfxMessageBox(message.c_str(), MB_ICONERROR);
        return false;
    }
    if (StartsInThePast(read, now) &&
        AfxMessageBox(StartInThePastQuestion(read).c_str(), MB_YESNO | MB_ICONWARNING) != IDYES)
        return false;
    item = read;
    return true;
}

void CRecorderSettings::ListChanged()
{
    // The sort comes first, since the row indexes follow the vector's order. It can move the
    // changed item to another index, and no row is selected afterwards.
    SortSchedules(m_recorder.m_schedules);
    m_app.SaveOutputsXml();
    RefreshList(-1);
}

void CRecorderSettings::OnAdd()
{
    CRecorderSchedule item;
    if (!ReadEditor(item))
        return;
    if (!CanAddSchedule(m_recorder.m_schedules)) {
        AfxMessageBox(kAlwaysPresentMessage);
        return;
    }
    m_recorder.m_schedules.push_back(item);
    ListChanged();
}

void CRecorderSettings::OnUpdate()
{
    const int index = SelectedIndex();
    if (index < 0)
        return;
    // ReadEditor and CanUpdateSchedule work on a copy, so the stored item changes only when both
    // have agreed.
    CRecorderSchedule item = m_recorder.m_schedules[size_t(index)];
    if (!ReadEditor(item))
        return;
    if (!CanUpdateSchedule(m_recorder.m_schedules, size_t(index), item)) {
        AfxMessageBox(kAlwaysPresentMessage);
        return;
    }
    m_recorder.m_schedules[size_t(index)] = item;
    ListChanged();
}

void CRecorderSettings::OnDelete()
{
    const int index = SelectedIndex();
    if (index < 0)
        return;
    if (AfxMessageBox("Are you sure to delete this item?", MB_YESNO) != IDYES)
        return;
    m_recorder.m_schedules.erase(m_recorder.m_schedules.begin() + index);
    ListChanged();
}

void CRecorderSettings::OnClear()
{
    if (AfxMessageBox("Are you sure to delete ALL items?", MB_YESNO) != IDYES)
        return;
    m_recorder.m_schedules.clear();
    ListChanged();
}

void CRecorderSettings::OnBrowse()
{
    BROWSEINFOA info{};
    info.hwndOwner = m_hWnd;
    info.lpszTitle = "Select Output Directory:";
    // The new dialog style needs COM initialised on the calling thread.
    info.ulFlags = BIF_NEWDIALOGSTYLE | BIF_EDITBOX;
    // The returned ID list belongs to the caller, who frees it with ILFree; null means the
    // operator cancelled.
    LPITEMIDLIST chosen = SHBrowseForFolderA(&info);
    if (chosen == nullptr)
        return;
    // The whole path, however long: a fixed buffer would refuse a deep folder.
    const std::string path = marlevo::shell::PathOfIdList(chosen);
    if (!path.empty())
        SetDlgItemText(kOutputPathId, path.c_str());
    ILFree(chosen);
}

void CRecorderSettings::OnPidFilter()
{
    CRecorderPIDFilterSettings dialog(m_recorder.m_dropNullPackets, m_recorder.m_positivePidFilter,
                                      m_recorder.m_pidFilter, this);
    if (dialog.DoModal() == IDOK) {
        m_recorder.m_dropNullPackets = dialog.m_dropNullPackets;
        m_recorder.m_positivePidFilter = dialog.m_positivePidFilter;
        m_recorder.m_pidFilter = dialog.m_pidFilter;
    }
    ShowPidFilterPicture();
}

// The name and buffer are stored on OK only, once both are taken: closing the
// dialog any other way leaves the recorder as it was.
void CRecorderSettings::OnOK()
{
    const std::string name = DialogText(*this, kNameId);
    std::string message = CheckRecorderName(name);
    const std::string bufferText = DialogText(*this, kBufferId);
    const std::optional<int> buffer = ParseRecorderBuffer(bufferText);
    // The name's refusal wins when both are wrong, so one message is shown.
    if (message.empty() && !buffer)
        message = RecorderBufferRefusal(bufferText);
    if (!message.empty()) {
        AfxMessageBox(message.c_str(), MB_ICONERROR);
        return;
    }
    m_recorder.m_recorderName = name;
    // The optional holds a value here because a missing buffer has set the message above, provided
    // RecorderBufferRefusal doesn't return an empty text.
    m_recorder.m_recorderBuffer = *buffer;
    CKTDialog::OnOK();
}
