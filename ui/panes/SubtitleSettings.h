// "Subtitle Transcoder" (template 262): a subtitle generator's global PMT and
// PAT options and its list of items, each turning one teletext page into one
// DVB subtitle stream. Add, Update, Delete and Clear change the generator's
// items at once: the output stops first when it runs, Outputs.xml is saved,
// the list refilled and the output started again. The global fields are
// stored by OK. The rules live in `processors/SubtitleSettingsRules`.
//
// Thread contract: user-interface thread. The item list changes under the
// application's lists lock, with the output stopped, so no packet thread
// meets a half-changed list.
#pragma once

#include <functional>
#include <string>

#include "platform/afxdlg/CDialog.h"
#include "platform/afxwin/CComboBox.h"
#include "platform/afxwin/CListCtrl.h"
#include "processors/SubtitleSettingsRules.h"
#include "toolkit/dialogs/KTColorButton.h"

class CDVBOutputContainer;
class CMarlevoApp;
class CSubProcessor;
class SubtitleProcessor;

class CSubtitleSettings : public CDialog {
public:
    static constexpr UINT kTemplateId = 262;
    // Global fields.
    static constexpr int kOnlyPsiSubId = 1123;
    static constexpr int kSourcePmtPidId = 1067;
    static constexpr int kOutputPmtPidId = 1068;
    static constexpr int kOutputProgramId = 1072;
    static constexpr int kOutputTsIdId = 1073;
    static constexpr int kExtraPmtBytesId = 1126;
    // The item list and its buttons.
    static constexpr int kListId = 1197;
    static constexpr int kAddId = 1103;
    static constexpr int kUpdateId = 1104;
    static constexpr int kDeleteId = 1105;
    static constexpr int kClearId = 1106;
    // One item's fields.
    static constexpr int kLabelId = 1227;
    static constexpr int kInputTypeId = 1246;
    static constexpr int kInputId = 1252;
    static constexpr int kInputPidId = 1061;
    static constexpr int kTeletextPageId = 1069;
    static constexpr int kOutputTeletextId = 1052;
    static constexpr int kTeletextPidId = 1071;
    static constexpr int kSubtitleDescriptorId = 1225;
    static constexpr int kTeletextSubPageId = 1083;
    static constexpr int kStuffingModeId = 1253;
    static constexpr int kStuffingTimeoutId = 1081;
    static constexpr int kTeletextStuffingId = 1254;
    static constexpr int kTeletextTimeoutId = 1082;
    static constexpr int kSubtitleTypeId = 1247;
    static constexpr int kLanguageId = 1249;
    static constexpr int kFontId = 1251;
    static constexpr int kItalicId = 1075;
    static constexpr int kBoldId = 1076;
    static constexpr int kSpacingXId = 1078;
    static constexpr int kSpacingYId = 1079;
    static constexpr int kOutputPidId = 1062;
    static constexpr int kWidthId = 1063;
    static constexpr int kHeightId = 1064;
    static constexpr int kFontHeightId = 1065;
    static constexpr int kOutlineId = 1066;
    static constexpr int kBottomOffsetId = 1074;
    static constexpr int kBackgroundId = 1248;
    static constexpr int kOverrideColourId = 1077;
    static constexpr int kColourId = 1250;
    static constexpr int kPtsOffsetId = 1070;
    static constexpr int kPageIdId = 1080;
    static constexpr int kDisplayDefinitionId = 1224;

    static constexpr COLORREF kLightGrey = RGB(0xDC, 0xDC, 0xDC);
    static constexpr int kColourColumns = 14;

    // `output` owns the generator; it is stopped around every change of the items.
    CSubtitleSettings(SubtitleProcessor& processor, CMarlevoApp& app, CDVBOutputContainer& output,
                      CWnd* parent = nullptr);
    ~CSubtitleSettings() override;

    // The folder whose "Fonts" holds the font files offered (the executable's by default).
    void SetApplicationFolder(const std::string& folder) { m_applicationFolder = folder; }

    BOOL OnInitDialog() override;
    // Reads the item controls into `settings`; false after the first failed
    // check's message was shown.
    bool ReadItemFromControls(CSubProcessorSettings& settings);
    // One row per item in list order; the row of `select` (may be null) selected.
    void RefreshList(const CSubProcessor* select);

    CListCtrl& List() { return m_list; }
    CKTColorButton& ColourButton() { return m_colour; }
    CComboBox& Combo(int id);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnItemChanged(NMHDR* notify, LRESULT* result);
    void OnAdd();
    void OnUpdate();
    void OnDelete();
    void OnClear();
    void OnOutputTeletextPid();
    void OnSubtitleTypeChanged();
    DECLARE_MESSAGE_MAP()

private:
    void ShowGlobalFields();
    void ShowItemDefaults();
    void FillCombos();
    void FillInputs();
    void FillFonts();
    void SetUpColourButton();
    void InsertColumns();
    void EnableTeletextOutput(bool enable);
    CSubtitleItemControls ItemControls();
    void ShowItem(const CSubProcessor& item);
    int InputIndex(int inputId);
    CSubProcessor* SelectedItem();
    // Stops the output when it runs, makes the change (which takes the lists
    // lock around the list itself, not around preparing an item), saves
    // Outputs.xml, refills the list selecting what the change returns and
    // starts the output again.
    void ChangeItems(const std::function<const CSubProcessor*()>& change);
    std::string Text(int id) const;

    SubtitleProcessor& m_processor;
    CMarlevoApp& m_app;
    CDVBOutputContainer& m_output;
    std::string m_applicationFolder;
    CComboBox m_inputType;
    CComboBox m_subtitleType;
    CComboBox m_background;
    CComboBox m_language;
    CComboBox m_font;
    CComboBox m_input;
    CComboBox m_stuffingMode;
    CComboBox m_teletextStuffing;
    CListCtrl m_list;
    CKTColorButton m_colour;
};
