/*
 * Edits a subtitle processor's global fields and its list of items. Each row carries the address
 * of its item; selecting a row shows the item in the controls, and ItemControls gathers them again
 * for ReadSubtitleItem to check. Add, update, delete and clear hand their change to ChangeItems,
 * which stops the output around it, saves and refills the list. The global fields take another
 * path: OnOK checks them as a set and stores them itself. Writes to the item vector, to listed
 * items and to the global fields are made under the application's lists lock.
 */
#include "ui/panes/SubtitleSettings.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "app/MarlevoApp.h"
#include "core/ExecutableFolder.h"
#include "engine/DVBOutputContainer.h"
#include "engine/TSInputContainer.h"
#include "platform/afxdlg/DataExchange.h"
#include "processors/SubtitleLanguages.h"
#include "processors/SubtitleProcessor.h"
#include "toolkit/core/KTColor.h"
#include "toolkit/dialogs/dialog/KTFitDialog.h"
#include "ui/panes/PaneStops.h"

namespace {

// In these tables the position of a text is the number stored in the item: ShowItem selects a row
// by that number and ItemControls reads the row back. Reordering a table would change what saved
// items mean, and the combos have to stay unsorted for the same reason.
constexpr const char* kInputTypes[] = {"Teletext", "Closed Captioning"};
constexpr const char* kStuffingModes[] = {"Off", "TS Adaptation", "Empty Subtitle(Clear)"};
constexpr const char* kTeletextStuffingModes[] = {"Disabled", "Enabled"};
constexpr const char* kBackgroundModes[] = {"Transparent", "Ghost Box", "Solid Box"};
// Rows 0 to 4 are the normal types and 5 to 9 the same displays for the hard of hearing, so a type
// and its counterpart lie five apart: 4 and 9 are the high definition pair.
constexpr const char* kSubtitleTypes[] = {
    "DVB subtitles (normal) with no monitor aspect ratio criticality",
    "DVB subtitles (normal) for display on 4:3 aspect ratio monitor",
    "DVB subtitles (normal) for display on 16:9 aspect ratio monitor",
    "DVB subtitles (normal) for display on 2,21:1 aspect ratio monitor",
    "DVB subtitles (normal) for display on a high definition monitor",
    "DVB subtitles (for the hard of hearing) with no monitor aspect ratio criticality",
    "DVB subtitles (for the hard of hearing) for display on 4:3 aspect ratio monitor",
    "DVB subtitles (for the hard of hearing) for display on 16:9 aspect ratio monitor",
    "DVB subtitles (for the hard of hearing) for display on 2,21:1 aspect ratio monitor",
    "DVB subtitles (for the hard of hearing) for display on a high definition monitor",
};
constexpr const char* kFontPatterns[] = {"Fonts\\*.ttf", "Fonts\\*.otf"};  // in the program folder
constexpr const char* kDefaultLanguage = "eng";
constexpr const char* kNumberFormat = "%04d";

struct ItemColumn {
    const char* heading;
    int width;
};
constexpr ItemColumn kItemColumns[] = {{"Label", 200}, {"Input PID", 80}, {"Output PID", 80}};

template <size_t N>
void FillCombo(CComboBox& combo, const char* const (&texts)[N])
{
    for (const char* text : texts)
        combo.AddString(text);
}

// The format must consume exactly one int. The buffer holds the widest int in the formats used
// here, and snprintf would cut a longer text rather than overrun.
std::string Formatted(const char* format, int value)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// FillInputs adds entries with this text and InputIndex searches for it, so both have to build it
// here: ID 7 with the name News gives "0007 News".
std::string InputText(int id, const std::string& name)
{
    return Formatted(kNumberFormat, id) + " " + name;
}

BOOL Flag(bool on)
{
    return on ? BST_CHECKED : BST_UNCHECKED;
}

}  // namespace

BEGIN_MESSAGE_MAP(CSubtitleSettings, CDialog)
    ON_NOTIFY(LVN_ITEMCHANGED, CSubtitleSettings::kListId, OnItemChanged)
    ON_COMMAND(CSubtitleSettings::kAddId, OnAdd)
    ON_COMMAND(CSubtitleSettings::kUpdateId, OnUpdate)
    ON_COMMAND(CSubtitleSettings::kDeleteId, OnDelete)
    ON_COMMAND(CSubtitleSettings::kClearId, OnClear)
    ON_CONTROL(BN_CLICKED, CSubtitleSettings::kOutputTeletextId, OnOutputTeletextPid)
    ON_CONTROL(CBN_SELCHANGE, CSubtitleSettings::kSubtitleTypeId, OnSubtitleTypeChanged)
END_MESSAGE_MAP()

CSubtitleSettings::CSubtitleSettings(SubtitleProcessor& processor, CMarlevoApp& app, CDVBOutputContainer& output,
                                     CWnd* parent)
    : CDialog(kTemplateId, parent),
      m_processor(processor),
      m_app(app),
      m_output(output),
      m_applicationFolder(ExecutableFolder())
{
}

CSubtitleSettings::~CSubtitleSettings() = default;

void CSubtitleSettings::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kInputTypeId, m_inputType);
    DDX_Control(dx, kSubtitleTypeId, m_subtitleType);
    DDX_Control(dx, kBackgroundId, m_background);
    DDX_Control(dx, kListId, m_list);
    DDX_Control(dx, kLanguageId, m_language);
    DDX_Control(dx, kColourId, m_colour);
    DDX_Control(dx, kFontId, m_font);
    DDX_Control(dx, kInputId, m_input);
    DDX_Control(dx, kStuffingModeId, m_stuffingMode);
    DDX_Control(dx, kTeletextStuffingId, m_teletextStuffing);
}

// An ID that isn't one of the seven cases, kInputId included, gives the input combo.
CComboBox& CSubtitleSettings::Combo(int id)
{
    switch (id) {
    case kInputTypeId:
        return m_inputType;
    case kSubtitleTypeId:
        return m_subtitleType;
    case kBackgroundId:
        return m_background;
    case kLanguageId:
        return m_language;
    case kFontId:
        return m_font;
    case kStuffingModeId:
        return m_stuffingMode;
    case kTeletextStuffingId:
        return m_teletextStuffing;
    default:
        return m_input;
    }
}

BOOL CSubtitleSettings::OnInitDialog()
{
    CDialog::OnInitDialog();
    ShowGlobalFields();
    FillCombos();
    // The combos are filled before the defaults are selected, since SetCurSel on an empty combo
    // selects nothing.
    ShowItemDefaults();
    SetUpColourButton();
    InsertColumns();
    EnableTeletextOutput(false);
    RefreshList(nullptr);
    // Wider than a small screen: it takes the work area and scrolls.
    KTFitDialogOntoWorkArea(GetSafeHwnd());
    return TRUE;
}

void CSubtitleSettings::ShowGlobalFields()
{
    CheckDlgButton(kOnlyPsiSubId, Flag(m_processor.m_onlyOutputPsiSub));
    // TRUE has the value shown as signed, so a stored -1 comes back from the UINT cast as "-1" and
    // not as 4294967295.
    SetDlgItemInt(kSourcePmtPidId, UINT(m_processor.m_inputPmtPid), TRUE);
    SetDlgItemInt(kOutputPmtPidId, UINT(m_processor.m_outputPmtPid), TRUE);
    SetDlgItemText(kOutputProgramId, Formatted("%d", m_processor.m_outputProgramNumber).c_str());
    SetDlgItemText(kOutputTsIdId, Formatted("%d", m_processor.m_outputTsId).c_str());
    SetDlgItemText(kExtraPmtBytesId, m_processor.m_extraPmtBytes.c_str());
}

void CSubtitleSettings::FillCombos()
{
    FillCombo(m_inputType, kInputTypes);
    FillCombo(m_stuffingMode, kStuffingModes);
    FillCombo(m_teletextStuffing, kTeletextStuffingModes);
    FillCombo(m_subtitleType, kSubtitleTypes);
    FillCombo(m_background, kBackgroundModes);
    // One entry per table row in table order, because the combo's index is used as an index into
    // g_subtitleLanguages.
    for (const CSubtitleLanguage& language : g_subtitleLanguages)
        m_language.AddString((std::string(language.code) + " - " + language.name).c_str());
    FillInputs();
    FillFonts();
}

// Every input as "%04d %s" with its ID as item data; the output's source is
// preselected, as the generator reads the output's source unless told otherwise.
void CSubtitleSettings::FillInputs()
{
    // The lock keeps the input list from changing while it is walked.
    CLockHold lock(m_app.ListsLock());
    for (const auto& input : m_app.Inputs()) {
        const int index = m_input.AddString(InputText(input->m_id, input->m_name).c_str());
        m_input.SetItemData(index, DWORD_PTR(input->m_id));
        // The first match wins; when no input has the output's source ID, nothing is preselected.
        if (input->m_id == m_output.m_sourceInputId && m_input.GetCurSel() < 0)
            m_input.SetCurSel(index);
    }
}

void CSubtitleSettings::FillFonts()
{
    for (const char* pattern : kFontPatterns) {
        // The pattern is appended as it is, so m_applicationFolder has to end with a backslash.
        const std::string path = m_applicationFolder + pattern;  // any length
        WIN32_FIND_DATAA found{};
        HANDLE find = ::FindFirstFileA(path.c_str(), &found);
        if (find == INVALID_HANDLE_VALUE)
            continue;
        do {
            // Bare file names go in, without the folder, which is the form ShowItem looks for.
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
                m_font.AddString(found.cFileName);
        } while (::FindNextFileA(find, &found));
        ::FindClose(find);
    }
}

void CSubtitleSettings::ShowItemDefaults()
{
    // A default-constructed set of controls supplies the presets. The label, the input and output
    // PIDs, the input type, the subtitle type and the font are left unset here.
    const CSubtitleItemControls defaults;
    SetDlgItemText(kTeletextPageId, defaults.teletextPage.c_str());
    m_stuffingMode.SetCurSel(defaults.stuffingMode);
    SetDlgItemText(kStuffingTimeoutId, defaults.subtitleTimeout.c_str());
    m_teletextStuffing.SetCurSel(defaults.teletextStuffing);
    SetDlgItemText(kTeletextTimeoutId, defaults.teletextTimeout.c_str());
    m_language.SetCurSel(FindSubtitleLanguage(kDefaultLanguage));
    SetDlgItemText(kSpacingXId, defaults.spacingX.c_str());
    SetDlgItemText(kSpacingYId, defaults.spacingY.c_str());
    SetDlgItemText(kWidthId, defaults.width.c_str());
    SetDlgItemText(kHeightId, defaults.height.c_str());
    SetDlgItemText(kFontHeightId, defaults.fontSize.c_str());
    SetDlgItemText(kOutlineId, defaults.outlineThickness.c_str());
    SetDlgItemText(kBottomOffsetId, defaults.bottomOffset.c_str());
    m_background.SetCurSel(defaults.backgroundMode);
    SetDlgItemText(kPtsOffsetId, defaults.ptsOffset.c_str());
    SetDlgItemText(kPageIdId, defaults.pageId.c_str());
}

void CSubtitleSettings::SetUpColourButton()
{
    // Automatic has a colour of its own here, light grey, which ItemControls passes on when the
    // operator picks Automatic.
    m_colour.SetAutomaticItem("Automatic", kLightGrey);
    m_colour.SetOtherItem("Other");
    m_colour.SetColorList(CKTColor::GetNamedColors());
    m_colour.m_nColumns = kColourColumns;
    m_colour.SetColor(kLightGrey);
}

void CSubtitleSettings::InsertColumns()
{
    int column = 0;
    for (const ItemColumn& c : kItemColumns)
        m_list.InsertColumn(column++, c.heading, LVCFMT_LEFT, c.width);
    // On the last column this width takes up the rest of the list, replacing the 80 it was
    // inserted with.
    m_list.SetColumnWidth(column - 1, LVSCW_AUTOSIZE_USEHEADER);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
}

void CSubtitleSettings::EnableTeletextOutput(bool enable)
{
    for (const int id : {kTeletextPidId, kSubtitleDescriptorId, kTeletextSubPageId})
        GetDlgItem(id)->EnableWindow(enable ? TRUE : FALSE);
}

std::string CSubtitleSettings::Text(int id) const
{
    CString text;
    GetDlgItemText(id, text);
    return static_cast<const char*>(text);
}

// Gathers the controls unchecked: texts stay as typed, and a combo without a choice gives -1.
// Judging them is left to ReadSubtitleItem.
CSubtitleItemControls CSubtitleSettings::ItemControls()
{
    CSubtitleItemControls c;
    c.label = Text(kLabelId);
    c.inputMode = m_inputType.GetCurSel();
    // The item data holds the input's own ID, which is passed on instead of the combo index;
    // without a choice inputId keeps its default.
    if (const int input = m_input.GetCurSel(); input >= 0)
        c.inputId = int(m_input.GetItemData(input));
    c.inputPid = Text(kInputPidId);
    c.teletextPage = Text(kTeletextPageId);
    c.outputTeletext = IsDlgButtonChecked(kOutputTeletextId) == BST_CHECKED;
    c.teletextOutputPid = Text(kTeletextPidId);
    c.outputSubtitleDescriptor = IsDlgButtonChecked(kSubtitleDescriptorId) == BST_CHECKED;
    c.teletextSubtitlePage = Text(kTeletextSubPageId);
    c.stuffingMode = m_stuffingMode.GetCurSel();
    c.subtitleTimeout = Text(kStuffingTimeoutId);
    c.teletextStuffing = m_teletextStuffing.GetCurSel();
    c.teletextTimeout = Text(kTeletextTimeoutId);
    c.subtitleStandard = m_subtitleType.GetCurSel();
    const int language = m_language.GetCurSel();
    // GetCurSel gives -1 without a choice, which must not be used as an index; the code is then
    // empty.
    c.languageCode = language >= 0 && size_t(language) < g_subtitleLanguages.size()
                         ? g_subtitleLanguages[size_t(language)].code
                         : "";
    if (const int font = m_font.GetCurSel(); font >= 0) {
        CString name;
        m_font.GetLBText(font, name);
        c.fontFile = static_cast<const char*>(name);
    }
    c.italic = IsDlgButtonChecked(kItalicId) == BST_CHECKED;
    c.bold = IsDlgButtonChecked(kBoldId) == BST_CHECKED;
    c.spacingX = Text(kSpacingXId);
    c.spacingY = Text(kSpacingYId);
    c.outputPid = Text(kOutputPidId);
    c.width = Text(kWidthId);
    c.height = Text(kHeightId);
    c.fontSize = Text(kFontHeightId);
    c.outlineThickness = Text(kOutlineId);
    c.bottomOffset = Text(kBottomOffsetId);
    c.backgroundMode = m_background.GetCurSel();
    c.overrideColour = IsDlgButtonChecked(kOverrideColourId) == BST_CHECKED;
    const COLORREF colour = m_colour.GetColor();
    // kAutomatic is a marker and not a colour, so the colour it stands for is passed on in its
    // place.
    c.colour = colour == CKTColorButton::kAutomatic ? m_colour.GetAutomaticColor() : colour;
    c.ptsOffset = Text(kPtsOffsetId);
    c.pageId = Text(kPageIdId);
    c.useDisplayDefinitionSegment = IsDlgButtonChecked(kDisplayDefinitionId) == BST_CHECKED;
    return c;
}

bool CSubtitleSettings::ReadItemFromControls(CSubProcessorSettings& settings)
{
    const std::optional<std::string> refusal = ReadSubtitleItem(ItemControls(), settings);
    if (!refusal)
        return true;
    AfxMessageBox(refusal->c_str());
    return false;
}

void CSubtitleSettings::ShowItem(const CSubProcessor& item)
{
    SetDlgItemText(kLabelId, item.m_label.c_str());
    m_inputType.SetCurSel(item.m_inputMode);
    m_input.SetCurSel(InputIndex(item.m_inputReaderId));
    SetDlgItemInt(kInputPidId, UINT(item.m_inputPid), TRUE);
    // The hexadecimal digits of the stored number are the page: 256 shows as "100" and 2184 as
    // "888".
    SetDlgItemText(kTeletextPageId, Formatted("%03X", item.m_teletextPage).c_str());
    CheckDlgButton(kOutputTeletextId, Flag(item.m_outputTeletext));
    SetDlgItemInt(kTeletextPidId, UINT(item.m_teletextOutputPid), TRUE);
    CheckDlgButton(kSubtitleDescriptorId, Flag(item.m_outputSubtitleDescriptor));
    SetDlgItemInt(kTeletextSubPageId, UINT(item.m_teletextSubtitlePage), TRUE);
    m_stuffingMode.SetCurSel(item.m_stuffingMode);
    SetDlgItemInt(kStuffingTimeoutId, UINT(item.m_subtitleClearTimeoutS), TRUE);
    m_teletextStuffing.SetCurSel(item.m_teletextStuffing ? 1 : 0);
    SetDlgItemInt(kTeletextTimeoutId, UINT(item.m_teletextClearTimeoutS), TRUE);
    m_subtitleType.SetCurSel(item.m_subtitleStandard);
    m_language.SetCurSel(FindSubtitleLanguage(item.m_languageCode.c_str()));
    // An empty name, or a font file that isn't in the combo, clears the selection.
    m_font.SetCurSel(item.m_fontFile.empty() ? -1 : m_font.FindStringExact(-1, item.m_fontFile.c_str()));
    CheckDlgButton(kItalicId, Flag(item.m_italic));
    CheckDlgButton(kBoldId, Flag(item.m_bold));
    SetDlgItemInt(kSpacingXId, UINT(item.m_spacingX), TRUE);
    SetDlgItemInt(kSpacingYId, UINT(item.m_spacingY), TRUE);
    SetDlgItemInt(kOutputPidId, UINT(item.m_outputPid), TRUE);
    SetDlgItemInt(kWidthId, UINT(item.m_width), TRUE);
    SetDlgItemInt(kHeightId, UINT(item.m_height), TRUE);
    SetDlgItemInt(kFontHeightId, UINT(item.m_fontSize), TRUE);
    char outline[32];
    std::snprintf(outline, sizeof outline, "%.2f", double(item.m_outlineThickness));
    SetDlgItemText(kOutlineId, outline);
    SetDlgItemInt(kBottomOffsetId, UINT(item.m_bottomYOffset), TRUE);
    m_background.SetCurSel(item.m_backgroundMode);
    CheckDlgButton(kOverrideColourId, Flag(item.m_overrideColour));
    // A COLORREF has its colour in the low 24 bits; the top byte is masked off, so 0xFF102030
    // becomes 0x00102030.
    m_colour.SetColor(COLORREF(item.m_textColour & 0x00FFFFFFu));
    SetDlgItemInt(kPtsOffsetId, UINT(item.m_ptsOffsetMs), TRUE);
    SetDlgItemInt(kPageIdId, UINT(item.m_pageId), TRUE);
    CheckDlgButton(kDisplayDefinitionId, Flag(item.m_useDisplayDefinitionSegment));
    // CheckDlgButton sends no BN_CLICKED, so the controls that depend on the box have to be
    // switched here.
    EnableTeletextOutput(item.m_outputTeletext);
}

// The input entry of that ID, found by its text; -1 when no input has it.
int CSubtitleSettings::InputIndex(int inputId)
{
    // An input renamed or added since the combo was filled has no entry with its present text,
    // which gives -1 as well.
    CLockHold lock(m_app.ListsLock());
    for (const auto& input : m_app.Inputs())
        if (input->m_id == inputId)
            return m_input.FindStringExact(-1, InputText(input->m_id, input->m_name).c_str());
    return -1;
}

void CSubtitleSettings::RefreshList(const CSubProcessor* select)
{
    m_list.DeleteAllItems();
    const auto& items = m_processor.Items();
    for (size_t i = 0; i < items.size(); ++i) {
        const CSubProcessor& item = *items[i];
        const int row = m_list.InsertItem(int(i), item.m_label.c_str());
        m_list.SetItemText(row, 1, Formatted(kNumberFormat, item.m_inputPid).c_str());
        m_list.SetItemText(row, 2, Formatted(kNumberFormat, item.m_outputPid).c_str());
        // The address is set before the row is selected, because selecting calls OnItemChanged,
        // which finds the item through it. It stays good for as long as the processor keeps the
        // item, even when the vector moves its pointers.
        m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(&item));
        if (&item == select) {
            m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            m_list.EnsureVisible(row, FALSE);
        }
    }
}

// The selected row's item, while the processor still lists it.
CSubProcessor* CSubtitleSettings::SelectedItem()
{
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0)
        return nullptr;
    // The pointer is only compared until it is found among the items, so a row left over from an
    // erased item gives null and not a dangling pointer.
    const auto* data = reinterpret_cast<const CSubProcessor*>(m_list.GetItemData(row));
    for (const auto& item : m_processor.Items())
        if (item.get() == data)
            return item.get();
    return nullptr;
}

void CSubtitleSettings::OnItemChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    // Deselecting leaves the controls as they are, so an item's values can serve as the start of a
    // new one.
    if (const CSubProcessor* item = SelectedItem())
        ShowItem(*item);
}

// The add, update, delete and clear buttons change the items through here. The output is stopped
// before the change runs, so that items are not altered or destroyed under it, and is restarted
// once the list is saved and shown. The change takes the lists lock itself and returns the item to
// select, or null for none.
void CSubtitleSettings::ChangeItems(const std::function<const CSubProcessor*()>& change)
{
    panestop::CStoppedObjects stopped;
    stopped.StopOutput(m_output);
    const CSubProcessor* select = change();
    m_app.SaveOutputsXml();
    RefreshList(select);
    stopped.Restart(m_app, m_hWnd);
}

void CSubtitleSettings::OnAdd()
{
    CSubProcessorSettings settings;
    // Checked before ChangeItems, so refused input doesn't interrupt the output.
    if (!ReadItemFromControls(settings))
        return;
    ChangeItems([&]() -> const CSubProcessor* {
        auto item = std::make_unique<CSubProcessor>();
        // Only the settings base is assigned; the rest of the new item is left as constructed and
        // to InitItem.
        static_cast<CSubProcessorSettings&>(*item) = settings;
        m_processor.InitItem(*item);
        // The item is built and initialised before the lock is taken, which is then held for the
        // insertion alone.
        CLockHold lock(m_app.ListsLock());
        m_processor.Items().push_back(std::move(item));
        return nullptr;
    });
}

void CSubtitleSettings::OnUpdate()
{
    CSubProcessor* selected = SelectedItem();
    if (selected == nullptr) {
        AfxMessageBox("No item selected to update!");
        return;
    }
    CSubProcessorSettings settings;
    if (!ReadItemFromControls(settings))
        return;
    // The next start of the output prepares the item with its new settings.
    ChangeItems([&]() -> const CSubProcessor* {
        CLockHold lock(m_app.ListsLock());
        // Assigning the base part in place keeps the object and its address, so the same pointer
        // can be returned to have its row selected again.
        static_cast<CSubProcessorSettings&>(*selected) = settings;
        return selected;
    });
}

void CSubtitleSettings::OnDelete()
{
    const CSubProcessor* selected = SelectedItem();
    if (selected == nullptr) {
        AfxMessageBox("No item selected to Delete!");
        return;
    }
    if (MessageBox("Are you sure to delete this processor?", "Warning:", MB_ICONWARNING | MB_YESNO) != IDYES)
        return;
    ChangeItems([&]() -> const CSubProcessor* {
        CLockHold lock(m_app.ListsLock());
        auto& items = m_processor.Items();
        for (auto it = items.begin(); it != items.end(); ++it)
            if (it->get() == selected) {
                // Erasing destroys the item and invalidates the iterator, so the loop has to end
                // at once; the selected pointer must not be followed after this.
                items.erase(it);
                break;
            }
        return nullptr;
    });
}

void CSubtitleSettings::OnClear()
{
    if (MessageBox("Are you sure to delete All processors?", "Warning:", MB_ICONWARNING | MB_YESNO) != IDYES)
        return;
    ChangeItems([&]() -> const CSubProcessor* {
        CLockHold lock(m_app.ListsLock());
        // The items are destroyed here, and the addresses in the rows are stale until RefreshList
        // empties the list.
        m_processor.Items().clear();
        return nullptr;
    });
}

void CSubtitleSettings::OnOutputTeletextPid()
{
    EnableTeletextOutput(IsDlgButtonChecked(kOutputTeletextId) == BST_CHECKED);
}

void CSubtitleSettings::OnSubtitleTypeChanged()
{
    // SetCurSel sends no CBN_SELCHANGE, so only the operator's choice resets this box, and
    // ShowItem can show the flag stored in the item.
    CheckDlgButton(kDisplayDefinitionId, Flag(SubtitleTypeWantsDisplayDefinition(m_subtitleType.GetCurSel())));
}

// The global fields are stored together, and only when every one is taken:
// a refused OK followed by Cancel leaves the processor as it was.
void CSubtitleSettings::OnOK()
{
    CSubtitleGlobalControls controls;
    controls.onlyOutputPsiSub = IsDlgButtonChecked(kOnlyPsiSubId) == BST_CHECKED;
    controls.sourcePmtPid = Text(kSourcePmtPidId);
    controls.outputPmtPid = Text(kOutputPmtPidId);
    controls.programNumber = Text(kOutputProgramId);
    controls.tsId = Text(kOutputTsIdId);
    controls.extraPmtBytes = Text(kExtraPmtBytesId);
    CSubtitleGlobals globals;
    if (const std::optional<std::string> refusal = ReadSubtitleGlobals(controls, globals)) {
        AfxMessageBox(refusal->c_str(), MB_ICONERROR);
        return;
    }
    // Held over all six assignments, so a reader under the same lock doesn't see a half-stored
    // set.
    CLockHold lock(m_app.ListsLock());
    m_processor.m_onlyOutputPsiSub = globals.onlyOutputPsiSub;
    m_processor.m_inputPmtPid = globals.inputPmtPid;
    m_processor.m_outputPmtPid = globals.outputPmtPid;
    m_processor.m_outputProgramNumber = globals.outputProgramNumber;
    m_processor.m_outputTsId = globals.outputTsId;
    m_processor.m_extraPmtBytes = globals.extraPmtBytes;
    CDialog::OnOK();
}
