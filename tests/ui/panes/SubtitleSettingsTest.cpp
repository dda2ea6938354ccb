// The subtitle generator's dialog on a generator whose output is stopped: the
// controls and their defaults, the thirteen checks in their order, the values
// clamped and raised on the way, the teletext switches, the extra PMT bytes
// refused after the global fields are stored, items round-tripped through the
// controls and Outputs.xml, the list buttons around a running output, the
// outputs pane's Configure with its table versions, and the dialog's picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "PaneFixture.h"
#include "app/OutputsXml.h"
#include "app/ProcessorFactory.h"
#include "engine/DVBOutputContainer.h"
#include "platform/testkit/MessageBoxAnswerer.h"
#include "processors/SubtitleLanguages.h"
#include "processors/SubtitleProcessor.h"
#include "res/app/resource.h"
#include "tests/core/TempFolder.h"
#include "toolkit/core/KTColor.h"
#include "ui/panes/PaneCommands.h"
#include "ui/panes/SubtitleSettings.h"

namespace subtitletest {
namespace {

using marlevo::testkit::ScriptedMessageBoxAnswerer;
using panetest::PaneFixture;
using panetest::Press;
using panetest::SetText;
using SS = CSubtitleSettings;

// Tolerance 2: drawn by this process alone on the bundled faces; the margin
// covers rounding in the colour button's box and arrow.
constexpr int kGoldenTolerance = 2;
// ID of the second input made in SetUp and the source of the stopped output. A new item therefore
// opens with "0007 Satellite" selected, which tests rely on when they leave the input combo alone.
constexpr int kSourceInputId = 7;
// SetUp copies its fonts from here. The copy_file overload it uses throws when a source is
// missing, so without these faces a test fails in SetUp, before any dialog opens.
constexpr const char* kFaces = "/usr/share/fonts/truetype/dejavu/";

// Compares the dialog class's template number with the resource header at compile time, so a
// mismatch stops the build rather than a test.
static_assert(SS::kTemplateId == IDD_SUBTITLE_SETTINGS);

// Returns at most 511 characters and cuts longer text without notice, so it does not suit checks
// on longer entries such as the 5,000 character label.
std::string Text(HWND dialog, int id)
{
    char text[512] = {};
    ::GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

// Compares with BST_CHECKED, so the third state of a three-state box would count as not checked.
bool Checked(HWND dialog, int id)
{
    return ::IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

// A control ID that the dialog lacks also reads as disabled, because IsWindowEnabled returns FALSE
// for a null handle.
bool Enabled(HWND dialog, int id)
{
    return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE;
}

// Picks a combo entry as a person does: the selection, then its notification.
void Select(HWND dialog, int id, int index)
{
    // CB_SETCURSEL changes the selection without notifying the parent, so the handler runs only
    // because WM_COMMAND is sent as well. An index of -1 clears the selection, which is how the
    // cases leave a combo without a choice.
    HWND combo = ::GetDlgItem(dialog, id);
    ::SendMessageA(combo, CB_SETCURSEL, WPARAM(index), 0);
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

// Gives the text of the selected entry, or "(none)" when CB_GETCURSEL returns CB_ERR, which is -1.
// The marker lets a table of expected texts state that nothing is selected.
std::string Selected(HWND dialog, int id)
{
    HWND combo = ::GetDlgItem(dialog, id);
    const auto index = int(::SendMessageA(combo, CB_GETCURSEL, 0, 0));
    // Must come before the text is fetched: an index of -1 names no entry to copy.
    if (index < 0)
        return "(none)";
    char text[256] = {};
    ::SendMessageA(combo, CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text));
    return text;
}

// Copies the entries in list order, so that one comparison checks their content, number and
// sorting together.
std::vector<std::string> Entries(CComboBox& combo)
{
    std::vector<std::string> entries;
    for (int i = 0; i < combo.GetCount(); ++i) {
        CString text;
        combo.GetLBText(i, text);
        entries.emplace_back(static_cast<const char*>(text));
    }
    return entries;
}

// Sets a check box and tells the dialog it was clicked.
void Tick(HWND dialog, int id, bool on)
{
    ::CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED);
    // CheckDlgButton changes the mark without a notification, so controls that depend on the box
    // are switched by this press and not by the line above.
    Press(dialog, id);
}

// An item every check accepts: teletext page 888 of PID 101 into PID 201.
void FillValidItem(HWND w, const char* label = "News")
{
    // Sets just the six fields named here. Input, size, fonts, stuffing and the teletext box keep
    // what the dialog held before, so a test that runs several cases in one dialog must reset
    // whatever an earlier case has spoiled.
    SetText(w, SS::kLabelId, label);
    Select(w, SS::kInputTypeId, 0);
    SetText(w, SS::kInputPidId, "101");
    // The page is read as hexadecimal digits: "888" is stored as 0x888, not as decimal 888.
    SetText(w, SS::kTeletextPageId, "888");
    SetText(w, SS::kOutputPidId, "201");
    Select(w, SS::kSubtitleTypeId, 0);
}

// Joins the three columns of each row as label|input PID|output PID. The list pads PIDs to four
// digits, so 101 into 201 appears as "one|0101|0201".
std::vector<std::string> Rows(CListCtrl& list)
{
    std::vector<std::string> rows;
    for (int row = 0; row < list.GetItemCount(); ++row)
        rows.push_back(std::string(list.GetItemText(row, 0)) + "|" + std::string(list.GetItemText(row, 1)) + "|" +
                       std::string(list.GetItemText(row, 2)));
    return rows;
}

// Every stored field of two items, side by side.
void ExpectSameSettings(const CSubProcessorSettings& a, const CSubProcessorSettings& b)
{
    // These are EXPECT checks, so one run reports every field that differs. A field added to the
    // settings needs a line here, or its loss on the way through the controls or the XML goes
    // unnoticed.
    EXPECT_EQ(a.m_label, b.m_label);
    EXPECT_EQ(a.m_inputMode, b.m_inputMode);
    EXPECT_EQ(a.m_inputReaderId, b.m_inputReaderId);
    EXPECT_EQ(a.m_backgroundMode, b.m_backgroundMode);
    EXPECT_EQ(a.m_languageCode, b.m_languageCode);
    EXPECT_EQ(a.m_inputPid, b.m_inputPid);
    EXPECT_EQ(a.m_teletextPage, b.m_teletextPage);
    EXPECT_EQ(a.m_outputPid, b.m_outputPid);
    EXPECT_EQ(a.m_subtitleStandard, b.m_subtitleStandard);
    EXPECT_EQ(a.m_width, b.m_width);
    EXPECT_EQ(a.m_height, b.m_height);
    EXPECT_EQ(a.m_fontSize, b.m_fontSize);
    // The thickness passes through text in the dialog and in the file, so it is compared with the
    // few-ulp tolerance of EXPECT_FLOAT_EQ instead of bit for bit.
    EXPECT_FLOAT_EQ(a.m_outlineThickness, b.m_outlineThickness);
    EXPECT_EQ(a.m_overrideColour, b.m_overrideColour);
    EXPECT_EQ(a.m_textColour, b.m_textColour);
    EXPECT_EQ(a.m_ptsOffsetMs, b.m_ptsOffsetMs);
    EXPECT_EQ(a.m_fontFile, b.m_fontFile);
    EXPECT_EQ(a.m_outputTeletext, b.m_outputTeletext);
    EXPECT_EQ(a.m_teletextOutputPid, b.m_teletextOutputPid);
    EXPECT_EQ(a.m_bottomYOffset, b.m_bottomYOffset);
    EXPECT_EQ(a.m_italic, b.m_italic);
    EXPECT_EQ(a.m_bold, b.m_bold);
    EXPECT_EQ(a.m_spacingX, b.m_spacingX);
    EXPECT_EQ(a.m_spacingY, b.m_spacingY);
    EXPECT_EQ(a.m_pageId, b.m_pageId);
    EXPECT_EQ(a.m_useDisplayDefinitionSegment, b.m_useDisplayDefinitionSegment);
    EXPECT_EQ(a.m_stuffingMode, b.m_stuffingMode);
    EXPECT_EQ(a.m_subtitleClearTimeoutS, b.m_subtitleClearTimeoutS);
    EXPECT_EQ(a.m_teletextStuffing, b.m_teletextStuffing);
    EXPECT_EQ(a.m_teletextClearTimeoutS, b.m_teletextClearTimeoutS);
    EXPECT_EQ(a.m_outputSubtitleDescriptor, b.m_outputSubtitleDescriptor);
    EXPECT_EQ(a.m_teletextSubtitlePage, b.m_teletextSubtitlePage);
}

// Holds a pane with two inputs and one stopped output that carries a subtitle generator. A dialog
// here is modal, so a test first queues what shall happen in it through Then and only afterwards
// opens it, either by RunDialog or by the pane's Configure command.
class SubtitleSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order of these two calls matters to the tests: Studio becomes index 0 of the input
        // combo and Satellite index 1, and tests select them by these positions.
        pane.AddInput(3, "Studio");
        pane.AddInput(kSourceInputId, "Satellite");
        output = &pane.AddOutput(1, "Transcoded", 0, kSourceInputId);
        output->AddProcessor(std::make_unique<SubtitleProcessor>());
        // The output owns the processor just handed over, and this is a borrowed pointer to it.
        // The cast holds because a SubtitleProcessor was the first one added.
        generator = static_cast<SubtitleProcessor*>(&*output->Processors()[0]);
        // Real faces, so that items prepare without a font message; Arial.ttf
        // is what an item without a font file uses.
        std::filesystem::create_directories(fonts.Path() / "Fonts" / "folder.ttf");
        // The names are deliberately listed unsorted, since the font combo is expected to sort
        // them. The folder.ttf created above is a directory with a font's extension; it must not
        // appear there, which leaves four entries.
        const struct {
            const char* name;
            const char* face;
        } files[] = {{"Arial.ttf", "DejaVuSans.ttf"},
                     {"Sans.ttf", "DejaVuSans.ttf"},
                     {"Mono.otf", "DejaVuSansMono.ttf"},
                     {"Bold.ttf", "DejaVuSans-Bold.ttf"}};
        for (const auto& file : files)
            std::filesystem::copy_file(std::string(kFaces) + file.face, fonts.Path() / "Fonts" / file.name);
        // A file with another extension in the same folder, which the font combo must leave out.
        fonts.Write("Fonts/readme.txt", "not a font");
        // Without this the generator would not find the copied faces. RunDialog gives the dialog
        // the same folder, so the list offered and the fonts used by the items agree.
        generator->SetApplicationFolder(fonts.Folder());
    }
    void TearDown() override
    {
        // Checks both directions: no dialog opened without a queued step, and, in the next line,
        // no queued step was left because its dialog did not open. The second case would otherwise
        // pass silently, as the checks inside that step would not have run.
        EXPECT_EQ(pane.Frame().unexpected, 0) << "a dialog nobody expected";
        EXPECT_TRUE(pane.Frame().steps.empty()) << "steps left over";
    }
    // Steps are queued, not run at once. Call this before the command that opens the dialog,
    // because that command does not return until the dialog has closed.
    void Then(std::function<void(HWND)> step) { pane.Frame().steps.push_back(std::move(step)); }
    // Runs the dialog on `target`'s generator with the steps given, then the button.
    int RunDialog(std::function<void(HWND, CSubtitleSettings&)> steps, int button = IDOK,
                  SubtitleProcessor* on = nullptr, CDVBOutputContainer* target = nullptr)
    {
        // Without `on` and `target` the dialog works on the fixture's stopped output. Give both
        // together, so that the generator edited belongs to the output that is stopped and started
        // around a change.
        CSubtitleSettings dialog(on ? *on : *generator, pane.App(), target ? *target : *output, &pane.Outputs());
        dialog.SetApplicationFolder(fonts.Folder());
        // The step captures the local dialog, `steps` and `button` by reference. They are still
        // alive when it runs, because that happens inside the DoModal call below.
        Then([&, button](HWND window) {
            steps(window, dialog);
            // A button of 0 means that the steps close the dialog themselves; if they don't,
            // DoModal does not return. A failed ASSERT inside `steps` leaves only that lambda, so
            // the button is still pressed and the dialog still ends.
            if (button != 0)
                Press(window, button);
        });
        // The result is the ID of the button that ended the dialog, which the PMT bytes test uses
        // to tell a stored OK from a cancelled refusal.
        return int(dialog.DoModal());
    }
    // Presses Add and returns the message box texts shown meanwhile.
    std::vector<std::string> AddAnswered(HWND window, const char* expected)
    {
        // Lives for this one press only, so boxes are counted for each case separately and an
        // answer cannot carry over to the next one.
        ScriptedMessageBoxAnswerer answers;
        // With a null `expected` no answer is prepared, and the caller then requires the returned
        // list to be empty.
        if (expected)
            answers.Expect(expected, MessageBoxAnswer{IDOK});
        Press(window, SS::kAddId);
        std::vector<std::string> texts;
        for (const auto& box : answers.Presented())
            texts.push_back(box.text);
        return texts;
    }

    PaneFixture pane;
    TempFolder fonts;
    // Borrowed, as is `generator` below: the pane holds the output, and the output owns its
    // processors.
    CDVBOutputContainer* output = nullptr;
    SubtitleProcessor* generator = nullptr;
};

// Sets the six global fields on the generator before the dialog exists, so that reading the
// controls shows they were loaded from it. The item fields have no item behind them and must show
// the defaults.
TEST_F(SubtitleSettingsTest, OpensWithTheGlobalFieldsTheItemDefaultsAndFilledLists)
{
    generator->m_onlyOutputPsiSub = true;
    generator->m_inputPmtPid = 100;
    generator->m_outputPmtPid = 300;
    generator->m_outputProgramNumber = 5;
    generator->m_outputTsId = 1234;
    generator->m_extraPmtBytes = "06 00 65 F0 00";
    // Ends with the default button, OK, so the values set above also have to pass the check of the
    // global fields.
    RunDialog([&](HWND w, CSubtitleSettings& dialog) {
        char caption[64] = {};
        ::GetWindowTextA(w, caption, sizeof caption);
        EXPECT_STREQ(caption, "Subtitle Transcoder");
        EXPECT_TRUE(Checked(w, SS::kOnlyPsiSubId));
        EXPECT_EQ(Text(w, SS::kSourcePmtPidId), "100");
        EXPECT_EQ(Text(w, SS::kOutputPmtPidId), "300");
        EXPECT_EQ(Text(w, SS::kOutputProgramId), "5");
        EXPECT_EQ(Text(w, SS::kOutputTsIdId), "1234");
        EXPECT_EQ(Text(w, SS::kExtraPmtBytesId), "06 00 65 F0 00");

        // Defaults of the item fields while no row is selected. The label and the PIDs start
        // empty, so pressing Add at once would be refused, whereas page, size and time-outs
        // already hold usable values.
        const struct {
            int id;
            const char* text;
        } edits[] = {{SS::kLabelId, ""},          {SS::kInputPidId, ""},       {SS::kTeletextPageId, "888"},
                     {SS::kTeletextPidId, ""},    {SS::kTeletextSubPageId, ""}, {SS::kStuffingTimeoutId, "20"},
                     {SS::kTeletextTimeoutId, "20"}, {SS::kSpacingXId, "0"},   {SS::kSpacingYId, "0"},
                     {SS::kOutputPidId, ""},      {SS::kWidthId, "720"},       {SS::kHeightId, "576"},
                     {SS::kFontHeightId, "30"},   {SS::kOutlineId, "0.1"},     {SS::kBottomOffsetId, "50"},
                     {SS::kPtsOffsetId, "40"},    {SS::kPageIdId, "1"}};
        for (const auto& edit : edits)
            EXPECT_EQ(Text(w, edit.id), edit.text) << edit.id;
        // Expected selection and number of entries per combo. Input type, subtitle type and font
        // start without a selection; the input is preselected from the output's source, ID 7.
        const struct {
            int id;
            const char* selected;
            size_t count;
        } combos[] = {{SS::kInputTypeId, "(none)", 2},
                      {SS::kInputId, "0007 Satellite", 2},
                      {SS::kStuffingModeId, "Off", 3},
                      {SS::kTeletextStuffingId, "Disabled", 2},
                      {SS::kSubtitleTypeId, "(none)", 10},
                      {SS::kLanguageId, "eng - English", kSubtitleLanguageCount},
                      {SS::kFontId, "(none)", 4},
                      {SS::kBackgroundId, "Transparent", 3}};
        for (const auto& combo : combos) {
            EXPECT_EQ(Selected(w, combo.id), combo.selected) << combo.id;
            EXPECT_EQ(size_t(dialog.Combo(combo.id).GetCount()), combo.count) << combo.id;
        }
        EXPECT_EQ(Entries(dialog.Combo(SS::kInputId)), (std::vector<std::string>{"0003 Studio", "0007 Satellite"}));
        // The ID travels as item data, so the dialog can store the reader's ID 3 although the
        // entry's index is 0.
        EXPECT_EQ(dialog.Combo(SS::kInputId).GetItemData(0), DWORD_PTR(3)) << "each input carries its ID";
        EXPECT_EQ(Entries(dialog.Combo(SS::kFontId)), (std::vector<std::string>{"Arial.ttf", "Bold.ttf", "Mono.otf", "Sans.ttf"}))
            << "font files only, sorted, without their folder";
        EXPECT_EQ(Entries(dialog.Combo(SS::kLanguageId)).front(), "aar - Afar");
        EXPECT_EQ(Entries(dialog.Combo(SS::kLanguageId)).back(), "dd. - Dolby Digital");
        // Index 4 is one of the two types, with 9, that turn on the display definition segment in
        // a later test; its text fixes which entry that index means.
        EXPECT_EQ(Entries(dialog.Combo(SS::kSubtitleTypeId))[4],
                  "DVB subtitles (normal) for display on a high definition monitor");

        CKTColorButton& colour = dialog.ColourButton();
        // The button starts on its automatic colour. An item added without touching it stores
        // 0xFFDCDCDC, as the clamping test expects.
        EXPECT_EQ(colour.GetColor(), RGB(0xDC, 0xDC, 0xDC));
        EXPECT_EQ(colour.GetAutomaticColor(), RGB(0xDC, 0xDC, 0xDC));
        EXPECT_EQ(colour.m_nColumns, 14);
        EXPECT_EQ(colour.GetColorList().GetSize(), CKTColor::GetNamedColors().GetSize());

        // These three belong to the teletext output, whose box starts unticked.
        for (const int id : {SS::kTeletextPidId, SS::kSubtitleDescriptorId, SS::kTeletextSubPageId})
            EXPECT_FALSE(Enabled(w, id)) << id;
        // Hidden but still in use: the subtitle type sets this box, and Add reads it into the
        // item.
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(w, SS::kDisplayDefinitionId)));
        char heading[32] = {};
        // One structure serves all columns: each GetColumn call writes its text into `heading`
        // through pszText. The call fails for the index after the last column, and that ends the
        // loop, so an additional column would show up in the comparison.
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = heading;
        column.cchTextMax = sizeof heading;
        std::vector<std::string> headings;
        for (int i = 0; dialog.List().GetColumn(i, &column); ++i)
            headings.push_back(heading);
        EXPECT_EQ(headings, (std::vector<std::string>{"Label", "Input PID", "Output PID"}));
        EXPECT_EQ(dialog.List().GetItemCount(), 0);
    });
}

// Runs all cases in one open dialog. Each starts from a valid item, spoils one field or several,
// and presses Add; the message shown tells which check came first.
TEST_F(SubtitleSettingsTest, TheThirteenChecksGiveTheirMessagesInOrder)
{
    struct Case {
        const char* what;
        std::function<void(HWND)> edit;  // on a valid item
        const char* message;             // null: added
    };
    // The number in a name is the position of the check. The first case is the control that must
    // be added, and the last three break several checks at once, so that they fix the order as
    // well as the texts.
    const Case cases[] = {
        {"valid", [](HWND) {}, nullptr},
        {"1 label", [](HWND w) { SetText(w, SS::kLabelId, ""); }, "Please enter an Identification Label!"},
        {"1 a label of 5,000 characters", [](HWND w) { SetText(w, SS::kLabelId, std::string(5000, 'L')); },
         "The Identification Label is too long: please enter at most 260 characters!"},
        {"2 input PID 0", [](HWND w) { SetText(w, SS::kInputPidId, "0"); }, "Please enter an valid Input PID!"},
        {"2 input PID 8191", [](HWND w) { SetText(w, SS::kInputPidId, "8191"); }, "Please enter an valid Input PID!"},
        {"3 page 900", [](HWND w) { SetText(w, SS::kTeletextPageId, "900"); }, "Please enter an valid TxT Page"},
        {"4 output PID", [](HWND w) { SetText(w, SS::kOutputPidId, ""); }, "Please enter an valid Output PID!"},
        {"5 input type", [](HWND w) { Select(w, SS::kInputTypeId, -1); }, "Please enter an Input Mode!"},
        {"6 subtitle type", [](HWND w) { Select(w, SS::kSubtitleTypeId, -1); }, "Please enter an Subtitle Standard!"},
        {"7 height", [](HWND w) { SetText(w, SS::kHeightId, "0"); }, "Please enter an valid Width/Height!"},
        {"8 bottom", [](HWND w) { SetText(w, SS::kBottomOffsetId, "-1"); }, "Invalid Bottom YOffset!"},
        {"9 font height", [](HWND w) { SetText(w, SS::kFontHeightId, "0"); }, "Please enter an valid Font Size!"},
        {"10 background", [](HWND w) { Select(w, SS::kBackgroundId, -1); }, "Please enter an valid Background mode!"},
        {"11 language", [](HWND w) { Select(w, SS::kLanguageId, -1); }, "Please select a subtitle Language!"},
        {"12 input", [](HWND w) { Select(w, SS::kInputId, -1); }, "Please select a Input!"},
        {"13 teletext PID",
         [](HWND w) {
             // The box has to be ticked, because the PID is checked only for an item that outputs
             // teletext; unticked, the same 29 is stored.
             Tick(w, SS::kOutputTeletextId, true);
             SetText(w, SS::kTeletextPidId, "29");
         },
         "Please enter a valid Teletext output PID!"},
        {"the label before the PIDs",
         [](HWND w) {
             // Breaks checks 1, 2 and 4 together. Only the label's message may appear, which shows
             // that the first failure ends the checking.
             SetText(w, SS::kLabelId, "");
             SetText(w, SS::kInputPidId, "0");
             SetText(w, SS::kOutputPidId, "0");
         },
         "Please enter an Identification Label!"},
        {"the input mode before the width",
         [](HWND w) {
             // Breaks check 5 and check 7, so a width tested too early would give the wrong
             // message.
             Select(w, SS::kInputTypeId, -1);
             SetText(w, SS::kWidthId, "0");
         },
         "Please enter an Input Mode!"},
        {"the language before the input",
         [](HWND w) {
             // Breaks checks 11 and 12, two neighbours that single-fault cases could not put in
             // order.
             Select(w, SS::kLanguageId, -1);
             Select(w, SS::kInputId, -1);
         },
         "Please select a subtitle Language!"},
    };
    RunDialog([&](HWND w, CSubtitleSettings&) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // Counted anew for each case, because the item of the valid case stays in the
            // generator for the rest of the table.
            const size_t before = generator->Items().size();
            // The controls keep the edits of the previous case, so this line and the ones below
            // restore each field that a case may spoil. A new case that spoils another field needs
            // its reset here too.
            FillValidItem(w);
            SetText(w, SS::kWidthId, "720");
            SetText(w, SS::kHeightId, "576");
            SetText(w, SS::kBottomOffsetId, "50");
            SetText(w, SS::kFontHeightId, "30");
            Select(w, SS::kBackgroundId, 0);
            // Looked up by code, so the case does not depend on where English stands in the
            // language table.
            Select(w, SS::kLanguageId, FindSubtitleLanguage("eng"));
            Select(w, SS::kInputId, 1);
            // Neutralises what the teletext case leaves behind: its 29 stays in the PID field, but
            // is not checked while the box is unticked.
            Tick(w, SS::kOutputTeletextId, false);
            c.edit(w);
            const auto shown = AddAnswered(w, c.message);
            // Compares the whole list of boxes, so a second message after the first one fails the
            // case just as a wrong text does.
            EXPECT_EQ(shown, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
            EXPECT_EQ(generator->Items().size(), before + (c.message ? 0 : 1)) << "a refusal changes no list";
        }
    });
    // Checked again after OK has closed the dialog: the whole table has added the item of the
    // valid case and nothing else.
    EXPECT_EQ(generator->Items().size(), 1u);
}

// Separates the three ways a bad value is handled: some are silently replaced, some raised to a
// minimum and others refused with a message. Accepted cases look at the item just added, refused
// ones at the message and the unchanged number of items.
TEST_F(SubtitleSettingsTest, ValuesAreClampedRaisedOrRefusedAsTheyAreRead)
{
    struct Case {
        const char* what;
        std::function<void(HWND)> edit;
        const char* message;                                   // null: added
        // Empty for refused cases, which add no item to look at.
        std::function<bool(const CSubProcessorSettings&)> stored;  // on the added item
    };
    using S = const CSubProcessorSettings&;
    // Pairs of cases sit on either side of a limit, such as 29 and 30 for the teletext PID or 8FF
    // and 900 for the page, so a limit moved by one makes a case fail.
    const Case cases[] = {
        {"spacing X 45 becomes 0", [](HWND w) { SetText(w, SS::kSpacingXId, "45"); }, nullptr,
         [](S s) { return s.m_spacingX == 0; }},
        {"spacing X -30 stays", [](HWND w) { SetText(w, SS::kSpacingXId, "-30"); }, nullptr,
         [](S s) { return s.m_spacingX == -30; }},
        {"spacing Y -1 becomes 0", [](HWND w) { SetText(w, SS::kSpacingYId, "-1"); }, nullptr,
         [](S s) { return s.m_spacingY == 0; }},
        {"page id 0 is raised to 1", [](HWND w) { SetText(w, SS::kPageIdId, "0"); }, nullptr,
         [](S s) { return s.m_pageId == 1; }},
        {"TS adaptation stuffing: time-out 1 raised to 3",
         [](HWND w) {
             // The minimum of 3 applies only with stuffing on: here 1 is raised to 3, while the
             // next case switches stuffing off and keeps 1.
             Select(w, SS::kStuffingModeId, 1);
             SetText(w, SS::kStuffingTimeoutId, "1");
         },
         nullptr, [](S s) { return s.m_stuffingMode == 1 && s.m_subtitleClearTimeoutS == 3; }},
        {"stuffing off: time-out 1 kept",
         [](HWND w) {
             // Has to be set explicitly, since the mode chosen by the previous case is still
             // selected and would raise the 1 to 3.
             Select(w, SS::kStuffingModeId, 0);
             SetText(w, SS::kStuffingTimeoutId, "1");
         },
         nullptr, [](S s) { return s.m_stuffingMode == 0 && s.m_subtitleClearTimeoutS == 1; }},
        {"teletext stuffing enabled: time-out 2 raised to 3",
         [](HWND w) {
             // The teletext time-out follows its own switch in the same way: 2 becomes 3 when
             // enabled and stays 2 in the case after this.
             Select(w, SS::kTeletextStuffingId, 1);
             SetText(w, SS::kTeletextTimeoutId, "2");
         },
         nullptr, [](S s) { return s.m_teletextStuffing && s.m_teletextClearTimeoutS == 3; }},
        {"teletext stuffing disabled: time-out 2 kept",
         [](HWND w) {
             Select(w, SS::kTeletextStuffingId, 0);
             SetText(w, SS::kTeletextTimeoutId, "2");
         },
         nullptr, [](S s) { return !s.m_teletextStuffing && s.m_teletextClearTimeoutS == 2; }},
        {"page 888", [](HWND w) { SetText(w, SS::kTeletextPageId, "888"); }, nullptr,
         [](S s) { return s.m_teletextPage == 0x888; }},
        {"page 8FF", [](HWND w) { SetText(w, SS::kTeletextPageId, "8FF"); }, nullptr,
         [](S s) { return s.m_teletextPage == 0x8FF; }},
        {"page 900", [](HWND w) { SetText(w, SS::kTeletextPageId, "900"); }, "Please enter an valid TxT Page", nullptr},
        {"page 0FF", [](HWND w) { SetText(w, SS::kTeletextPageId, "0FF"); }, "Please enter an valid TxT Page", nullptr},
        {"page not hexadecimal", [](HWND w) { SetText(w, SS::kTeletextPageId, "8G8"); },
         "Please enter an valid TxT Page", nullptr},
        {"teletext PID 29 ticked",
         [](HWND w) {
             Tick(w, SS::kOutputTeletextId, true);
             SetText(w, SS::kTeletextPidId, "29");
         },
         "Please enter a valid Teletext output PID!", nullptr},
        {"teletext PID 30 ticked",
         [](HWND w) {
             Tick(w, SS::kOutputTeletextId, true);
             SetText(w, SS::kTeletextPidId, "30");
         },
         nullptr, [](S s) { return s.m_outputTeletext && s.m_teletextOutputPid == 30; }},
        {"teletext PID 8190 ticked",
         [](HWND w) {
             // The highest PID accepted here. 8191 is the null packet PID in a transport stream.
             Tick(w, SS::kOutputTeletextId, true);
             SetText(w, SS::kTeletextPidId, "8190");
         },
         nullptr, [](S s) { return s.m_outputTeletext && s.m_teletextOutputPid == 8190; }},
        {"teletext PID 8192 ticked would go out as the PAT's PID",
         [](HWND w) {
             // A PID has 13 bits, and 8192 is 0x2000, so its low 13 bits are 0, the PID of the
             // PAT. The value must be refused before it is cut to that width.
             Tick(w, SS::kOutputTeletextId, true);
             SetText(w, SS::kTeletextPidId, "8192");
         },
         "Please enter a valid Teletext output PID!", nullptr},
        {"teletext PID 70000 ticked",
         [](HWND w) {
             // Cut to 16 bits, 70000 would become 4464 and look like a valid PID, so the range
             // must be tested on the number as typed.
             Tick(w, SS::kOutputTeletextId, true);
             SetText(w, SS::kTeletextPidId, "70000");
         },
         "Please enter a valid Teletext output PID!", nullptr},
        {"bottom offset below the screen", [](HWND w) { SetText(w, SS::kBottomOffsetId, "100000"); },
         "Invalid Bottom YOffset!", nullptr},
        {"width beyond any screen", [](HWND w) { SetText(w, SS::kWidthId, "100000"); },
         "Please enter an valid Width/Height!", nullptr},
        {"font size 12abc", [](HWND w) { SetText(w, SS::kFontHeightId, "12abc"); }, "Please enter an valid Font Size!",
         nullptr},
        {"PTS offset of days", [](HWND w) { SetText(w, SS::kPtsOffsetId, "99999999"); },
         "PTS Offset (ms) is too large (above 60000): please enter a whole number from -60000 to 60000!", nullptr},
        {"teletext PID 29 not ticked", [](HWND w) { SetText(w, SS::kTeletextPidId, "29"); }, nullptr,
         [](S s) { return !s.m_outputTeletext && s.m_teletextOutputPid == 29; }},
        {"automatic colour is light grey with full alpha",
         [](HWND) {}, nullptr,
         [](S s) { return s.m_textColour == 0xFFDCDCDCu; }},
    };
    RunDialog([&](HWND w, CSubtitleSettings&) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // Restores the item for each case. Spacing, page ID and stuffing are not reset here:
            // what the cases leave in them is still accepted, and each check of a stored item
            // looks only at the fields its own case has set.
            FillValidItem(w);
            Tick(w, SS::kOutputTeletextId, false);
            // Puts back the numbers that refused cases spoil; an offset of 100000 left in its
            // field would refuse every case after it.
            for (const auto& [id, text] : {std::pair{SS::kWidthId, "720"}, std::pair{SS::kHeightId, "576"},
                                           std::pair{SS::kBottomOffsetId, "50"}, std::pair{SS::kFontHeightId, "30"},
                                           std::pair{SS::kPtsOffsetId, "40"}})
                SetText(w, id, text);
            c.edit(w);
            const size_t before = generator->Items().size();
            const auto shown = AddAnswered(w, c.message);
            EXPECT_EQ(shown.size(), c.message ? 1u : 0u);
            // An ASSERT, because after a wrong count back() below could be the item of an earlier
            // case, or the list could be empty.
            ASSERT_EQ(generator->Items().size(), before + (c.message ? 0 : 1));
            // A std::function made from nullptr tests as false, so refused cases skip the check.
            if (c.stored) {
                EXPECT_TRUE(c.stored(*generator->Items().back()));
            }
        }
    });
}

// Covers controls that follow another control: the teletext fields follow their check box, and the
// hidden display definition box follows the subtitle type.
TEST_F(SubtitleSettingsTest, TeletextSwitchAndTheDisplayDefinitionFollowTheirControls)
{
    RunDialog([&](HWND w, CSubtitleSettings&) {
        const int teletext[] = {SS::kTeletextPidId, SS::kSubtitleDescriptorId, SS::kTeletextSubPageId};
        // The fields start disabled, so on, off, on covers both changes and a return to the first.
        for (const bool on : {true, false, true}) {
            ::CheckDlgButton(w, SS::kOutputTeletextId, on ? BST_CHECKED : BST_UNCHECKED);
            Press(w, SS::kOutputTeletextId);
            for (const int id : teletext)
                EXPECT_EQ(Enabled(w, id), on) << id;
        }
        // Goes through all ten types in order, so after 4 has ticked the box, type 5 must clear it
        // again.
        for (int type = 0; type < 10; ++type) {
            Select(w, SS::kSubtitleTypeId, type);
            EXPECT_EQ(Checked(w, SS::kDisplayDefinitionId), type == 4 || type == 9) << type;
        }
        FillValidItem(w);
        // The loop above ends with teletext on while its PID field is still empty, so without this
        // line the Add below would be refused.
        Tick(w, SS::kOutputTeletextId, false);
        // Comes after FillValidItem, which selects type 0 and would undo the choice.
        Select(w, SS::kSubtitleTypeId, 9);
        Press(w, SS::kAddId);
        ASSERT_EQ(generator->Items().size(), 1u);
        EXPECT_TRUE(generator->Items()[0]->m_useDisplayDefinitionSegment) << "the hidden check box is stored";
    });
}

// Each case types valid values into all global fields, so the extra PMT bytes alone decide whether
// OK is accepted. A refusal has to leave the other five fields as they were.
TEST_F(SubtitleSettingsTest, ExtraPmtBytesAreCheckedWithTheGlobalFieldsAndARefusalStoresNone)
{
    // Spaces and line breaks around the text are dropped, and text of blanks alone is stored as
    // empty. The longer accepted text is refused once its 03 becomes 04 or its 01 becomes 02.
    const struct {
        const char* text;
        const char* stored;  // null: refused
    } cases[] = {
        {"06 00 65 F0 00", "06 00 65 F0 00"},
        {"  06 00 65 F0 03 0A 01 65 \r\n", "06 00 65 F0 03 0A 01 65"},
        {"06 00 65", nullptr},
        {"06 00 65 F0 04 0A 01 65", nullptr},
        {"06 00 65 F0 03 0A 02 65", nullptr},
        {"   ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Start values that differ from everything typed below, so a field stored in spite of a
        // refusal is noticed. The reset is needed because accepted cases change the same
        // generator.
        generator->m_inputPmtPid = generator->m_outputPmtPid = 0;
        generator->m_outputProgramNumber = generator->m_outputTsId = 0;
        generator->m_extraPmtBytes = "before";
        generator->m_onlyOutputPsiSub = false;
        // Opens a new dialog per case, as an accepted OK ends it. The button passed is 0, because
        // the step itself decides whether Cancel is needed.
        const int result = RunDialog(
            [&](HWND w, CSubtitleSettings&) {
                ::CheckDlgButton(w, SS::kOnlyPsiSubId, BST_CHECKED);
                SetText(w, SS::kSourcePmtPidId, "100");
                SetText(w, SS::kOutputPmtPidId, "200");
                SetText(w, SS::kOutputProgramId, "12");
                SetText(w, SS::kOutputTsIdId, "77");
                SetText(w, SS::kExtraPmtBytesId, c.text);
                ScriptedMessageBoxAnswerer answers;
                if (!c.stored)
                    answers.Expect("Subtitle Processor: Error with Extra PMT ES Bytes!", MessageBoxAnswer{IDOK});
                Press(w, IDOK);
                EXPECT_EQ(answers.Presented().size(), c.stored ? 0u : 1u);
                if (!c.stored) {
                    EXPECT_NE(answers.Presented()[0].type & MB_ICONERROR, 0u);
                    EXPECT_TRUE(::IsWindow(w)) << "the dialog stays open";
                    // After a refusal the dialog is still open, and without this press DoModal
                    // would not return.
                    Press(w, IDCANCEL);
                }
            },
            0);
        EXPECT_EQ(result, c.stored ? IDOK : IDCANCEL);
        // An accepted text turns the flag on and a refused one leaves it off, so the expected
        // value is simply whether the case stores anything.
        EXPECT_EQ(generator->m_onlyOutputPsiSub, c.stored != nullptr) << "all global fields or none";
        EXPECT_EQ(generator->m_inputPmtPid, c.stored ? 100 : 0);
        EXPECT_EQ(generator->m_outputPmtPid, c.stored ? 200 : 0);
        EXPECT_EQ(generator->m_outputProgramNumber, c.stored ? 12 : 0);
        EXPECT_EQ(generator->m_outputTsId, c.stored ? 77 : 0);
        EXPECT_EQ(generator->m_extraPmtBytes, c.stored ? c.stored : "before");
    }
}

// Goes through the outputs pane's Configure rather than RunDialog, so that what the pane does
// around the dialog is covered too. Each case runs twice: typed and cancelled, then typed and
// confirmed with OK.
TEST_F(SubtitleSettingsTest, GlobalFieldsAreRefusedByNameAndCancelLeavesOutputsXmlByteIdentical)
{
    struct Case {
        int field;
        const char* typed;
        const char* refusal;  // the field's name starts it; null: stored on OK
        int stored;
    };
    // Marks the limits of each field. A source PMT PID may be 0 or 16 to 8190, so 15 and 8191 are
    // refused by name; the program number may use the full 16 bits, up to 65535. 99999999999
    // doesn't fit a 32-bit int and must be called too large, not wrapped round.
    const Case cases[] = {
        {SS::kSourcePmtPidId, "0", nullptr, 0},
        {SS::kSourcePmtPidId, "16", nullptr, 16},
        {SS::kSourcePmtPidId, "8190", nullptr, 8190},
        {SS::kSourcePmtPidId, "-1", "Source PMT PID is too small", 0},
        {SS::kSourcePmtPidId, "15", "Source PMT PID is too small", 0},
        {SS::kSourcePmtPidId, "8191", "Source PMT PID is too large", 0},
        {SS::kOutputPmtPidId, "abc", "Output PMT PID is not a number", 0},
        {SS::kOutputPmtPidId, "", "Output PMT PID is empty", 0},
        {SS::kOutputPmtPidId, "-1", "Output PMT PID is too small", 0},
        {SS::kOutputProgramId, "65535", nullptr, 65535},
        {SS::kOutputProgramId, "-1", "Output PMT Program is too small", 0},
        {SS::kOutputProgramId, "65536", "Output PMT Program is too large", 0},
        {SS::kOutputTsIdId, "12abc", "Output TS_ID has text after the number", 0},
        {SS::kOutputTsIdId, "99999999999", "Output TS_ID is too large", 0},
    };
    // Maps a control ID to the generator field it is stored in; the default branch stands for the
    // output TS_ID, the one field of the table without its own case.
    auto field = [](SubtitleProcessor& g, int id) -> int& {
        switch (id) {
        case SS::kSourcePmtPidId: return g.m_inputPmtPid;
        case SS::kOutputPmtPidId: return g.m_outputPmtPid;
        case SS::kOutputProgramId: return g.m_outputProgramNumber;
        default: return g.m_outputTsId;
        }
    };
    CTreeCtrlEx& tree = pane.Outputs().Tree();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.field) + " \"" + c.typed + "\"");
        // Accepted cases change one of these fields, so all four are set again and saved before
        // the file is read as the reference.
        generator->m_inputPmtPid = 100;
        generator->m_outputPmtPid = 200;
        generator->m_outputProgramNumber = 12;
        generator->m_outputTsId = 77;
        pane.App().SaveOutputsXml();
        std::ifstream file(pane.App().OutputsXmlPath(), std::ios::binary);
        // Read in binary mode, so that a changed line ending counts as a difference. The extra
        // parentheses around the first iterator keep the compiler from taking this for a function
        // declaration.
        const std::string before((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // Typed, OK pressed (refused or not), then Cancel through the outputs pane's Configure.
        for (const bool ok : {false, true}) {
            pane.Outputs().RefreshTree();
            // Configure acts on the selected tree item. It is looked up again after each refresh:
            // the first child below the output's processors is the generator.
            tree.SelectItem(tree.GetChildItem(pane.Outputs().ProcessorsItemOf(output)));
            // Lets messages that are still waiting be handled, so the pane has settled before the
            // command is sent.
            marlevo::testkit::PumpUntilIdle();
            ScriptedMessageBoxAnswerer answers;
            if (ok && c.refusal)
                answers.Expect(c.refusal, MessageBoxAnswer{IDOK});
            // Queued before the command below, which blocks while the dialog is open.
            Then([&](HWND w) {
                SetText(w, c.field, c.typed);
                if (ok)
                    Press(w, IDOK);
                // Cancel is needed when OK was not pressed or was refused; after an accepted OK
                // the window is already gone.
                if (!ok || c.refusal)
                    Press(w, IDCANCEL);
            });
            pane.Command(pane.Outputs(), panecmd::kConfigureOutput);
            EXPECT_EQ(answers.Presented().size(), ok && c.refusal ? 1u : 0u);
            if (ok && !c.refusal) {
                EXPECT_EQ(field(*generator, c.field), c.stored);
                // The value was meant to change here, so the checks for unchanged fields and an
                // unchanged file don't apply.
                continue;
            }
            // rfind with position 0 can match only at the start, so this tests that the message
            // begins with the field's name and the reason; the rest of the text is left open.
            if (ok)
                EXPECT_EQ(answers.Presented()[0].text.rfind(c.refusal, 0), 0u) << answers.Presented()[0].text;
            // All four fields are checked, not just the one typed into, so a partial store would
            // show as well.
            EXPECT_EQ(generator->m_inputPmtPid, 100);
            EXPECT_EQ(generator->m_outputPmtPid, 200);
            EXPECT_EQ(generator->m_outputProgramNumber, 12);
            EXPECT_EQ(generator->m_outputTsId, 77);
            std::ifstream after(pane.App().OutputsXmlPath(), std::ios::binary);
            EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), before)
                << "Outputs.xml byte-identical after Cancel";
        }
    }
}

// Follows one item along its whole way: from the controls into the generator, into Outputs.xml and
// back, then from the list into the controls and through Update. The values differ from the
// defaults, so a field dropped on the way shows as a difference.
TEST_F(SubtitleSettingsTest, AnItemRoundTripsThroughTheControlsAndOutputsXml)
{
    // Declared outside the step, because the copy is compared after the dialog has closed, and
    // again after the second dialog.
    CSubProcessorSettings added;
    RunDialog([&](HWND w, CSubtitleSettings& dialog) {
        SetText(w, SS::kLabelId, "Nachrichten");
        Select(w, SS::kInputTypeId, 1);
        Select(w, SS::kInputId, 0);
        SetText(w, SS::kInputPidId, "1234");
        // Typed in lower case on purpose of the comparison below: it is stored as 0x1A7 and shown
        // again as "1A7".
        SetText(w, SS::kTeletextPageId, "1a7");
        Tick(w, SS::kOutputTeletextId, true);
        SetText(w, SS::kTeletextPidId, "4321");
        ::CheckDlgButton(w, SS::kSubtitleDescriptorId, BST_CHECKED);
        SetText(w, SS::kTeletextSubPageId, "777");
        Select(w, SS::kStuffingModeId, 2);
        SetText(w, SS::kStuffingTimeoutId, "9");
        Select(w, SS::kTeletextStuffingId, 1);
        SetText(w, SS::kTeletextTimeoutId, "11");
        Select(w, SS::kSubtitleTypeId, 7);
        Select(w, SS::kLanguageId, FindSubtitleLanguage("ger"));
        // Index 3 of the sorted font list is Sans.ttf, the name stored without its folder.
        Select(w, SS::kFontId, 3);
        ::CheckDlgButton(w, SS::kItalicId, BST_CHECKED);
        ::CheckDlgButton(w, SS::kBoldId, BST_CHECKED);
        SetText(w, SS::kSpacingXId, "-5");
        SetText(w, SS::kSpacingYId, "6");
        SetText(w, SS::kOutputPidId, "2001");
        SetText(w, SS::kWidthId, "1920");
        SetText(w, SS::kHeightId, "1080");
        SetText(w, SS::kFontHeightId, "44");
        SetText(w, SS::kOutlineId, "0.25");
        SetText(w, SS::kBottomOffsetId, "70");
        Select(w, SS::kBackgroundId, 2);
        ::CheckDlgButton(w, SS::kOverrideColourId, BST_CHECKED);
        dialog.ColourButton().SetColor(RGB(255, 215, 0));
        SetText(w, SS::kPtsOffsetId, "-120");
        SetText(w, SS::kPageIdId, "3");
        // Removes any older file, so that its existence after the press shows that Add itself
        // saved.
        std::filesystem::remove(pane.App().OutputsXmlPath());
        Press(w, SS::kAddId);
        ASSERT_EQ(generator->Items().size(), 1u);
        // Copies the settings, not the pointer, so that the Update further down can be compared
        // with the state right after Add.
        added = *generator->Items()[0];
        EXPECT_EQ(Rows(dialog.List()), std::vector<std::string>{"Nachrichten|1234|2001"});
        EXPECT_TRUE(std::filesystem::exists(pane.App().OutputsXmlPath())) << "Add saves the outputs";
    });
    EXPECT_EQ(added.m_label, "Nachrichten");
    EXPECT_EQ(added.m_inputMode, 1);
    EXPECT_EQ(added.m_inputReaderId, 3);
    EXPECT_EQ(added.m_teletextPage, 0x1A7);
    EXPECT_EQ(added.m_teletextSubtitlePage, 777);
    EXPECT_EQ(added.m_stuffingMode, 2);
    EXPECT_EQ(added.m_subtitleStandard, 7);
    EXPECT_EQ(added.m_languageCode, "ger");
    EXPECT_EQ(added.m_fontFile, "Sans.ttf");
    EXPECT_FLOAT_EQ(added.m_outlineThickness, 0.25f);
    // RGB(255, 215, 0) is the COLORREF 0x0000D7FF, with red in the lowest byte; setting the top
    // byte to FF gives 0xFF00D7FF.
    EXPECT_EQ(added.m_textColour, 0xFF00D7FFu) << "the button's colour with full alpha";
    EXPECT_EQ(added.m_ptsOffsetMs, -120);

    // What Outputs.xml holds reads back as the same item.
    const COutputList saved = ReadOutputsXml(pane.App().OutputsXmlPath(), ProcessorCodec());
    ASSERT_EQ(saved.size(), 1u);
    ASSERT_EQ(saved[0]->Processors().size(), 1u);
    // Must hold before the static_cast below, which does not check the type itself.
    ASSERT_EQ(saved[0]->Processors()[0]->Type(), kProcessorSubtitle);
    const auto& reread = static_cast<const SubtitleProcessor&>(*saved[0]->Processors()[0]);
    ASSERT_EQ(reread.Items().size(), 1u);
    ExpectSameSettings(*reread.Items()[0], added);

    // Selecting the row shows every field again; Update without a change stores the same item.
    RunDialog([&](HWND w, CSubtitleSettings& dialog) {
        // Changing the state makes the list send its notification, as a click would, and the
        // dialog fills its controls from the row.
        dialog.List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        EXPECT_EQ(Text(w, SS::kTeletextPageId), "1A7");
        EXPECT_EQ(Text(w, SS::kOutlineId), "0.25");
        EXPECT_EQ(Selected(w, SS::kInputId), "0003 Studio");
        EXPECT_EQ(Selected(w, SS::kLanguageId), "ger - German");
        EXPECT_EQ(Selected(w, SS::kFontId), "Sans.ttf");
        EXPECT_EQ(dialog.ColourButton().GetColor(), RGB(255, 215, 0));
        for (const int id : {SS::kTeletextPidId, SS::kSubtitleDescriptorId, SS::kTeletextSubPageId})
            EXPECT_TRUE(Enabled(w, id)) << "the item outputs teletext";
        // Update builds the item from the controls alone, so a field that the selection failed to
        // show would be stored wrongly and be found by the comparison after the dialog.
        Press(w, SS::kUpdateId);
        EXPECT_EQ(dialog.List().GetNextItem(-1, LVNI_SELECTED), 0) << "the updated item stays selected";
    });
    ExpectSameSettings(*generator->Items()[0], added);
}

// Checks that Update and Delete refuse without a selected row, and that Delete and Clear change
// the list only after Yes.
TEST_F(SubtitleSettingsTest, UpdateDeleteAndClearAskOrRefuse)
{
    RunDialog([&](HWND w, CSubtitleSettings& dialog) {
        for (const char* label : {"one", "two"}) {
            FillValidItem(w, label);
            Press(w, SS::kAddId);
        }
        {
            // The block ends this answerer before the loops below create their own.
            ScriptedMessageBoxAnswerer answers;
            answers.Expect("No item selected to update!", MessageBoxAnswer{IDOK});
            answers.Expect("No item selected to Delete!", MessageBoxAnswer{IDOK});
            SetText(w, SS::kLabelId, "changed");
            Press(w, SS::kUpdateId);
            Press(w, SS::kDeleteId);
            EXPECT_EQ(answers.Presented().size(), 2u) << "no question without a selected row";
        }
        dialog.List().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        // No comes first and must leave the row both present and selected, or the second press
        // would report that no item is selected instead of asking again.
        for (const int answer : {IDNO, IDYES}) {
            ScriptedMessageBoxAnswerer answers;
            answers.Expect("Are you sure to delete this processor?", MessageBoxAnswer{answer});
            Press(w, SS::kDeleteId);
            ASSERT_EQ(answers.Presented().size(), 1u);
            EXPECT_EQ(answers.Presented()[0].caption, "Warning:");
            EXPECT_NE(answers.Presented()[0].type & MB_ICONWARNING, 0u);
        }
        EXPECT_EQ(Rows(dialog.List()), std::vector<std::string>{"one|0101|0201"});
        // Clear asks although no row is selected; No keeps the one remaining item and Yes removes
        // it.
        for (const int answer : {IDNO, IDYES}) {
            ScriptedMessageBoxAnswerer answers;
            answers.Expect("Are you sure to delete All processors?", MessageBoxAnswer{answer});
            Press(w, SS::kClearId);
            ASSERT_EQ(answers.Presented().size(), 1u);
            EXPECT_EQ(answers.Presented()[0].caption, "Warning:");
            EXPECT_EQ(generator->Items().size(), answer == IDYES ? 0u : 1u);
        }
        EXPECT_EQ(dialog.List().GetItemCount(), 0);
    });
}

// A start re-reads the items (the teletext re-insertion among them); a start
// of an output that runs changes nothing. So a flag that follows the list
// shows that each change stopped the output and started it again.
TEST_F(SubtitleSettingsTest, EachListChangeStopsAndRestartsARunningOutput)
{
    CDVBOutputContainer& running = pane.AddPluginOutput(10, "Live", -1);
    running.AddProcessor(std::make_unique<SubtitleProcessor>());
    auto& live = static_cast<SubtitleProcessor&>(*running.Processors()[0]);
    live.SetApplicationFolder(fonts.Folder());
    ASSERT_TRUE(pane.App().StartOutput(pane.Owner(), &running));
    // The starting point of the flag: there are no items yet, so the first start has nothing to
    // re-insert.
    ASSERT_FALSE(live.TeletextReinserted());
    RunDialog(
        [&](HWND w, CSubtitleSettings& dialog) {
            // Fills the controls with a valid item whose only varying parts are the label and the
            // teletext box. PID 300 is typed either way, but takes effect only with the box
            // ticked.
            const auto teletextItem = [&](const char* label, bool on) {
                FillValidItem(w, label);
                Select(w, SS::kInputId, 0);  // the output has no source to preselect
                Tick(w, SS::kOutputTeletextId, on);
                SetText(w, SS::kTeletextPidId, "300");
            };
            // A plain item leaves the flag false, so this Add shows only that the output runs
            // afterwards. From the next Add on, the flag flips with each change: true, false,
            // true, false.
            teletextItem("plain", false);
            Press(w, SS::kAddId);
            EXPECT_TRUE(running.IsStarted());
            EXPECT_FALSE(live.TeletextReinserted());
            teletextItem("with teletext", true);
            Press(w, SS::kAddId);
            EXPECT_TRUE(running.IsStarted()) << "Add";
            EXPECT_TRUE(live.TeletextReinserted()) << "Add";

            dialog.List().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
            // Serves the rest of the step: it answers the question of Delete here and that of
            // Clear at the end.
            ScriptedMessageBoxAnswerer answers;
            answers.Expect("Are you sure to delete this processor?", MessageBoxAnswer{IDYES});
            Press(w, SS::kDeleteId);
            EXPECT_TRUE(running.IsStarted()) << "Delete";
            EXPECT_FALSE(live.TeletextReinserted()) << "Delete";

            dialog.List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
            // Must follow the selection above, because selecting a row loads its values into the
            // controls and would overwrite these.
            teletextItem("plain", true);
            Press(w, SS::kUpdateId);
            EXPECT_TRUE(running.IsStarted()) << "Update";
            EXPECT_TRUE(live.TeletextReinserted()) << "Update";

            answers.Expect("Are you sure to delete All processors?", MessageBoxAnswer{IDYES});
            Press(w, SS::kClearId);
            EXPECT_TRUE(running.IsStarted()) << "Clear";
            // The item removed had teletext on, so false here shows that the output was started
            // again with the empty list.
            EXPECT_FALSE(live.TeletextReinserted()) << "Clear";
        },
        IDCANCEL, &live, &running);
    // Stops the started output before the fixture is taken down.
    pane.App().StopAll();
}

// Runs Configure on a running output three times and checks that it is stopped while the dialog is
// open, runs again afterwards, and steps its table versions only on OK.
TEST_F(SubtitleSettingsTest, ConfigureStopsTheOutputAroundTheDialogAndStepsTheTableVersions)
{
    CDVBOutputContainer& running = pane.AddPluginOutput(10, "Live", -1);
    running.AddProcessor(std::make_unique<SubtitleProcessor>());
    auto& live = static_cast<SubtitleProcessor&>(*running.Processors()[0]);
    live.SetApplicationFolder(fonts.Folder());
    // Chosen next to the wrap: versions count from 1 to 30 and then return to 1. The first OK
    // takes 29 to 30 and 30 to 1, Cancel keeps both, and the second OK takes 30 to 1 and 1 to 2.
    live.m_pmtVersionNumber = 29;
    live.m_patVersionNumber = 30;
    ASSERT_TRUE(pane.App().StartOutput(pane.Owner(), &running));
    CTreeCtrlEx& tree = pane.Outputs().Tree();
    const struct {
        int button;
        BYTE pmt, pat;
    } steps[] = {{IDOK, 30, 1}, {IDCANCEL, 30, 1}, {IDOK, 1, 2}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.button);
        pane.Outputs().RefreshTree();
        tree.SelectItem(tree.GetChildItem(pane.Outputs().ProcessorsItemOf(&running)));
        marlevo::testkit::PumpUntilIdle();
        // Each round must begin with a running output, or finding it stopped inside the dialog
        // would show nothing.
        ASSERT_TRUE(running.IsStarted());
        // Removed in every round, so the file found at the end was written by this round and not
        // by an earlier one.
        std::filesystem::remove(pane.App().OutputsXmlPath());
        Then([&](HWND w) {
            EXPECT_FALSE(running.IsStarted()) << "the generator's output is stopped while the dialog is open";
            Press(w, step.button);
        });
        pane.Command(pane.Outputs(), panecmd::kConfigureOutput);
        EXPECT_TRUE(running.IsStarted()) << "and runs again afterwards";
        EXPECT_EQ(live.m_pmtVersionNumber, step.pmt);
        EXPECT_EQ(live.m_patVersionNumber, step.pat);
        EXPECT_TRUE(std::filesystem::exists(pane.App().OutputsXmlPath())) << "saved, OK or Cancel";
    }
    pane.App().StopAll();

    // A stopped output stays stopped, and its generator keeps no thread of the preparation.
    pane.Outputs().RefreshTree();
    // Now the fixture's own output, which was not started.
    tree.SelectItem(tree.GetChildItem(pane.Outputs().ProcessorsItemOf(output)));
    marlevo::testkit::PumpUntilIdle();
    Then([&](HWND w) {
        EXPECT_EQ(generator->Owner(), output) << "Configure prepares the generator for its output";
        Press(w, IDCANCEL);
    });
    pane.Command(pane.Outputs(), panecmd::kConfigureOutput);
    EXPECT_FALSE(output->IsStarted());
    // Preparing the generator for the dialog must not leave its thread behind when the output
    // isn't started again.
    EXPECT_FALSE(generator->IsThreadRunning());
}

// Compares the drawn dialog with a stored picture, using fixed content so that only the drawing
// can differ.
TEST_F(SubtitleSettingsTest, SubtitleDialogPicture)
{
    generator->m_inputPmtPid = 100;
    generator->m_outputProgramNumber = 5;
    generator->m_extraPmtBytes = "06 00 65 F0 00";
    // The items are put straight into the generator before the dialog opens, so the picture does
    // not depend on the Add button or its checks.
    for (const char* label : {"English subtitles", "Deutsch"}) {
        auto item = std::make_unique<CSubProcessor>();
        item->m_label = label;
        item->m_inputPid = 101;
        item->m_outputPid = item->m_label == "Deutsch" ? 202 : 201;
        item->m_inputReaderId = kSourceInputId;
        item->m_languageCode = "eng";
        // The gold of RGB(255, 215, 0) with full alpha, so the colour button shows something other
        // than its automatic grey.
        item->m_textColour = 0xFF00D7FF;
        item->m_overrideColour = true;
        generator->Items().push_back(std::move(item));
    }
    RunDialog(
        [&](HWND w, CSubtitleSettings& dialog) {
            dialog.List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);  // the fields show the first item
            ::SetWindowPos(w, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);  // wholly on the screen
            // Called inside the step, while the window still exists; the dialog is then left by
            // Cancel.
            panetest::ExpectDialogMatchesGolden(w, "subtitle_settings", kGoldenTolerance);
        },
        IDCANCEL);
}

}  // namespace
}  // namespace subtitletest
