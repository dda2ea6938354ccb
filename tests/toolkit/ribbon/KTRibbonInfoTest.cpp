/*
 * Checks that ribbon descriptions are written as tagged text and read back without loss, and that
 * damaged or unknown text is refused or reported. Most cases build a description or a single
 * record, write it with ToTag, read the result with FromTag or a loader and compare fields, texts
 * or both. The rich fixture serves both as a golden text and as the source that the damage cases
 * alter in one place. The tag manager's format is a static setting which some cases change, so the
 * fixture class sets it back to 1 after each of its tests. Reading reports in two lists: problems
 * go with a refused text, left-out lines with one that loaded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "tests/toolkit/ribbon/RibbonFixture.h"
#include "toolkit/ribbon/description/KTRibbonInfoLoader.h"
#include "toolkit/ribbon/description/KTTagManager.h"

namespace {

using Info = CKTBaseRibbonInfo;

// Reads descriptions with the test module as the resource module, so the
// loader fills the image lists the fixture names.
class RibbonInfoTest : public ::testing::Test {
protected:
    // The format is static, so a test that writes compact text would otherwise change the output
    // of the tests after it.
    void TearDown() override { CKTTagManager::s_format = 1; }

    static CString Write(const CKTRibbonInfo& info)
    {
        CString text;
        info.ToTag(text);
        return text;
    }

    ribbon_fixture::ScopedTestResources m_resources;
};

TEST_F(RibbonInfoTest, NewDescriptionHasTheDefaults)
{
    CKTRibbonInfo info;
    EXPECT_EQ(info.GetVersion(), 1);
    EXPECT_EQ(info.GetVersionStamp(), 0);
    // The default covers both the ribbon bar and the status bar; the golden text of a new
    // description below contains both parts.
    EXPECT_EQ(info.GetFlags(), 3u);
    EXPECT_EQ(info.m_sizeImageMainButton.cx, 27);
    EXPECT_EQ(info.m_RibbonBar.m_Images.m_Image.GetImageSize().cx, 16);
    EXPECT_EQ(info.m_RibbonBar.m_ImagesMedium.m_Image.GetImageSize().cx, 20);
    EXPECT_TRUE(info.m_RibbonBar.m_Images.m_Image.IsAutoScale());
    EXPECT_EQ(info.m_RibbonBar.m_btnMain, nullptr);
    EXPECT_TRUE(info.m_RibbonBar.m_QAT.m_bOnTop);
    EXPECT_TRUE(info.m_RibbonBar.m_QAT.m_bVisible);
    EXPECT_FALSE(info.m_RibbonBar.m_QAT.m_bLabels);
    EXPECT_EQ(info.m_RibbonBar.m_QAT.m_dwEditFlags, 4u);
    std::vector<Info::XImage*> images;
    // The pointers lead into the description itself, so they are good only as long as it lives and
    // its lists stay unchanged.
    info.GetImages(images);
    EXPECT_EQ(images.size(), 3u) << "the bar's two and the status bar's one";
}

TEST_F(RibbonInfoTest, DefaultDescriptionGoldenTexts)
{
    CKTRibbonInfo info;
    // Format 0 writes everything on one line, while format 1 puts each record on lines of its own,
    // indented by tabs and ended by CR LF. The items are the same. Empty tooltip prompts are
    // written even by a new description.
    CKTTagManager::s_format = 0;
    EXPECT_EQ(Write(info),
              "<DAVI_RIBBON><HEADER><VERSION>1</VERSION></HEADER>"
              "<RIBBON_BAR><ELEMENT_NAME>RibbonBar</ELEMENT_NAME>"
              "<HELP_CONTEXT><TOOLTIP_PROMPT></TOOLTIP_PROMPT></HELP_CONTEXT>"
              "<COMMAND_SEARCH><TOOLTIP_PROMPT></TOOLTIP_PROMPT></COMMAND_SEARCH>"
              "<QAT_ELEMENTS><ELEMENT_NAME>QAT</ELEMENT_NAME></QAT_ELEMENTS>"
              "<TAB_ELEMENTS><ELEMENT_NAME>Group</ELEMENT_NAME></TAB_ELEMENTS></RIBBON_BAR>"
              "<STATUS_BAR><ELEMENT_NAME>StatusBar</ELEMENT_NAME></STATUS_BAR></DAVI_RIBBON>");
    CKTTagManager::s_format = 1;
    EXPECT_EQ(Write(info),
              "<DAVI_RIBBON>\r\n"
              "\t<HEADER>\r\n\t\t<VERSION>1</VERSION>\r\n\t</HEADER>\r\n"
              "\t<RIBBON_BAR>\r\n"
              "\t\t<ELEMENT_NAME>RibbonBar</ELEMENT_NAME>\r\n"
              "\t\t<HELP_CONTEXT>\r\n\t\t\t<TOOLTIP_PROMPT></TOOLTIP_PROMPT>\r\n\t\t</HELP_CONTEXT>\r\n"
              "\t\t<COMMAND_SEARCH>\r\n\t\t\t<TOOLTIP_PROMPT></TOOLTIP_PROMPT>\r\n\t\t</COMMAND_SEARCH>\r\n"
              "\t\t<QAT_ELEMENTS>\r\n\t\t\t<ELEMENT_NAME>QAT</ELEMENT_NAME>\r\n\t\t</QAT_ELEMENTS>\r\n"
              "\t\t<TAB_ELEMENTS>\r\n\t\t\t<ELEMENT_NAME>Group</ELEMENT_NAME>\r\n\t\t</TAB_ELEMENTS>\r\n"
              "\t</RIBBON_BAR>\r\n"
              "\t<STATUS_BAR>\r\n\t\t<ELEMENT_NAME>StatusBar</ELEMENT_NAME>\r\n\t</STATUS_BAR>\r\n"
              "</DAVI_RIBBON>");
    // The flags choose the parts that are written. Without the status bar flag its record is
    // missing, and with no flag at all not even the root or the header appears.
    info.SetFlags(CKTRibbonInfo::kFlagRibbonBar);
    EXPECT_EQ(Write(info).Find("STATUS_BAR"), -1);
    info.SetFlags(0);
    EXPECT_TRUE(Write(info).IsEmpty());
}

TEST_F(RibbonInfoTest, RichDescriptionReadsBackFieldByFieldAndWritesTheSameText)
{
    // Both forms are read back, so the line breaks and tabs of the indented one must not end up in
    // any value.
    for (int format : {1, 0}) {
        CKTTagManager::s_format = format;
        CKTRibbonInfo original;
        ribbon_fixture::FillRich(original);
        const CString first = Write(original);
        CKTRibbonInfo copy;
        CKTRibbonInfoLoader loader(copy, CKTRibbonInfo::kFlagRibbonBar | CKTRibbonInfo::kFlagStatusBar);
        ASSERT_TRUE(loader.LoadFromBuffer(first));
        ribbon_fixture::ExpectSameDescription(original, copy);
        // The second text is compared as well as the fields: a field that reads back in another
        // written form would pass the field comparison and show only here.
        EXPECT_EQ(Write(copy), first);
    }
}

// The rich description's text is kept beside the tests (it also seeds the
// description fuzzer); a change of the written form shows here.
TEST_F(RibbonInfoTest, RichDescriptionMatchesItsGoldenText)
{
    namespace fs = std::filesystem;
    CKTRibbonInfo info;
    ribbon_fixture::FillRich(info);
    const CString text = Write(info);
    const fs::path golden = fs::path(MARLEVO_SOURCE_DIR) / "tests/toolkit/ribbon/fixtures/rich.xml";
    // Opened in binary mode, so the CR LF line ends arrive as written. A missing file gives an
    // empty string, which differs from the text and fails the test below.
    std::ifstream file(golden, std::ios::binary);
    const std::string expected(std::istreambuf_iterator<char>(file), {});
    if (expected != text.str()) {
        // On a difference the new text goes to the build directory, where it can be compared with
        // the golden file. The golden file itself is never overwritten.
        const fs::path actual = fs::path(MARLEVO_BINARY_DIR) / "rich.actual.xml";
        std::ofstream(actual, std::ios::binary) << text.str();
        ADD_FAILURE() << "written text differs from " << golden << "; actual written to " << actual;
    }
}

// A description read where its bitmaps cannot be loaded (another module, a
// tool that edits the text) still writes every image it names.
TEST(RibbonInfoImages, ReadAndSavedKeepsEveryImageNameWithOrWithoutItsBitmaps)
{
    namespace fs = std::filesystem;
    const fs::path path = fs::path(MARLEVO_SOURCE_DIR) / "tests/toolkit/ribbon/fixtures/rich.xml";
    std::ifstream file(path, std::ios::binary);
    const std::string original(std::istreambuf_iterator<char>(file), {});
    // Counts openings by their start, so every tag whose name begins with IMAGE is included.
    // Closing tags begin with "</" and do not count.
    auto count = [](const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    };
    const size_t names = count(original, "<IMAGE");
    // An unreadable fixture would be empty and have no names to lose; this stops the test before
    // it compares nothing with nothing.
    ASSERT_GT(names, 10u);
    for (bool withBitmaps : {true, false}) {
        // Empty in the second round, so the names in the text have no module to load from. It is
        // declared before the description and therefore outlives it.
        std::optional<ribbon_fixture::ScopedTestResources> resources;
        if (withBitmaps)
            resources.emplace();
        CKTRibbonInfo info;
        CKTRibbonInfoLoader loader(info, CKTRibbonInfo::kFlagRibbonBar | CKTRibbonInfo::kFlagStatusBar);
        ASSERT_TRUE(loader.LoadFromBuffer(original.c_str()));
        // Shows that the two rounds really differ: the strip is there in the first and missing in
        // the second, while the saved text must be the same in both.
        EXPECT_EQ(info.m_RibbonBar.m_Images.m_Image.IsValid(), withBitmaps ? TRUE : FALSE);
        CString saved;
        info.ToTag(saved);
        // The count is checked before the full text because its failure message is short and says
        // directly that image names were lost.
        EXPECT_EQ(count(saved.str(), "<IMAGE"), names) << "with bitmaps: " << withBitmaps;
        EXPECT_EQ(saved.str(), original) << "with bitmaps: " << withBitmaps;
    }
}

// The rich description changed in one place. Damage (an item never closed,
// a number past 32 bits or of letters) refuses the text; an element the
// reader cannot take (an unknown kind, a kind out of place) and an item no
// reader knows are left out and said. Never an answer of success with
// something silently gone, through the loader or the description's own
// reading, whoever calls it.
TEST(RibbonInfoDamage, DamagedDescriptionsAreRefusedAndLeftOutElementsSaid)
{
    namespace fs = std::filesystem;
    std::ifstream file(fs::path(MARLEVO_SOURCE_DIR) / "tests/toolkit/ribbon/fixtures/rich.xml", std::ios::binary);
    const std::string whole(std::istreambuf_iterator<char>(file), {});
    // The text with `what`, the first one after `after`, replaced.
    auto replaced = [&](const std::string& after, const std::string& what, const std::string& with) {
        // An empty `after` is found at 0, so the search then starts at the beginning of the text.
        // A place that is not found fails the test but returns the text unchanged, since this
        // helper cannot stop the caller. For example, "</ELEMENT>" after "</BUTTON_LAUNCH>"
        // removes the closing tag of the first element behind a launch button.
        std::string text = whole;
        const size_t from = text.find(after);
        const size_t at = from == std::string::npos ? from : text.find(what, from);
        EXPECT_NE(at, std::string::npos) << what;
        if (at != std::string::npos) text.replace(at, what.size(), with);
        return text;
    };
    const struct {
        const char* why;
        std::string text;
        BOOL loads;
        const char* line;  // a part of the first problem, or of the first left-out line
    } cases[] = {
        {"the text as written", whole, TRUE, nullptr},
        {"a panel's element never closed", replaced("</BUTTON_LAUNCH>", "</ELEMENT>", ""), FALSE,
         "\"ELEMENT\" is never closed"},
        {"a panel's element list never closed", replaced("</BUTTON_LAUNCH>", "</ELEMENTS>", ""), FALSE,
         "\"ELEMENTS\" is never closed"},
        {"a command id beyond 32 bits", replaced("", "<VALUE>32060</VALUE>", "<VALUE>99999999999</VALUE>"), FALSE,
         "\"99999999999\" does not fit in 32 bits"},
        {"an element of an unknown kind",
         replaced("<PANEL>", "<ELEMENT_NAME>Button</ELEMENT_NAME>", "<ELEMENT_NAME>Button_Fancy</ELEMENT_NAME>"), TRUE,
         "\"Button_Fancy\" is unknown: left out"},
        {"a panel where an element belongs",
         replaced("<PANEL>", "<ELEMENT_NAME>Button</ELEMENT_NAME>", "<ELEMENT_NAME>Panel</ELEMENT_NAME>"), TRUE,
         "\"Panel\" in a list of \"ELEMENT\": left out"},
        {"a command id of letters", replaced("", "<VALUE>32060</VALUE>", "<VALUE>abc</VALUE>"), FALSE,
         "the number \"abc\" is no whole number"},
        {"an item no reader knows",
         replaced("<PANEL>", "<ELEMENT_NAME>Button</ELEMENT_NAME>", "<ELEMENT_NAME>Button</ELEMENT_NAME><SPARKLE>1</SPARKLE>"),
         TRUE, "the item \"SPARKLE\" is read by nothing: left out"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The loader and FromTag are separate ways in, and each has its own lists of problems and
        // left-out lines. A caller of either must learn the same about the text.
        for (const bool throughLoader : {true, false}) {
            SCOPED_TRACE(throughLoader ? "through the loader" : "through the description's own reading");
            CKTRibbonInfo info;
            CKTRibbonInfoLoader loader(info, CKTRibbonInfo::kFlagRibbonBar | CKTRibbonInfo::kFlagStatusBar);
            const BOOL loaded = throughLoader ? loader.LoadFromBuffer(c.text.c_str()) : info.FromTag(c.text.c_str());
            EXPECT_EQ(loaded, c.loads);
            const std::vector<CString>& problems = throughLoader ? loader.GetProblems() : info.GetProblems();
            const std::vector<CString>& leftOut = throughLoader ? loader.GetLeftOut() : info.GetLeftOut();
            // A loaded text may only have left-out lines and a refused one only problems, so the
            // list that does not belong to the outcome has to be empty.
            const std::vector<CString>& lines = c.loads ? leftOut : problems;
            EXPECT_TRUE((c.loads ? problems : leftOut).empty());
            if (c.line == nullptr) {
                EXPECT_TRUE(lines.empty()) << (lines.empty() ? "" : lines.front().GetString());
                // The unchanged text has nothing to report; there is no first line to look into.
                continue;
            }
            ASSERT_FALSE(lines.empty());
            // Looks for a part of the line, since the full one may say more, such as where in the
            // text the trouble lies.
            EXPECT_NE(lines.front().Find(c.line), -1) << lines.front().GetString();
        }
    }
}

// Read as the bar reads it (its part only), a description's status bar is
// passed over unread: nothing in it is said to be unknown, and damage in it
// does not refuse the bar.
TEST(RibbonInfoDamage, APartTheFlagsLeaveOutIsPassedOverUnread)
{
    namespace fs = std::filesystem;
    std::ifstream file(fs::path(MARLEVO_SOURCE_DIR) / "tests/toolkit/ribbon/fixtures/rich.xml", std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(file), {});
    const size_t status = text.find("<STATUS_BAR>");
    ASSERT_NE(status, std::string::npos);
    // The item goes directly behind the opening tag of the status bar. It is doubly wrong, an
    // unknown name around a number made of letters, so any look inside this part would leave a
    // trace in one of the two lists.
    text.insert(status + std::string("<STATUS_BAR>").size(), "<SPARKLE><VALUE>abc</VALUE></SPARKLE>");
    CKTRibbonInfo bar;
    bar.SetFlags(CKTRibbonInfo::kFlagRibbonBar);
    EXPECT_TRUE(bar.FromTag(text.c_str()));
    EXPECT_TRUE(bar.GetProblems().empty());
    EXPECT_TRUE(bar.GetLeftOut().empty()) << bar.GetLeftOut().front().GetString();
    // The default flags include the status bar, so here the item is met. Only its name is
    // reported; the "abc" inside is no problem because the content of an unknown item is skipped.
    CKTRibbonInfo whole;
    EXPECT_TRUE(whole.FromTag(text.c_str())) << "an unknown item is left out, its inside not looked at";
    ASSERT_FALSE(whole.GetLeftOut().empty());
    EXPECT_EQ(whole.GetLeftOut().front(), "the item \"SPARKLE\" is read by nothing: left out");
}

TEST_F(RibbonInfoTest, ElementsReadBackAsWrittenAgainstTheirOwnDefaults)
{
    // Compact text keeps the comparisons and searches below free of line breaks and tabs.
    CKTTagManager::s_format = 0;
    // Each case changes one field to a value that a reader could mistake for a missing one: zero,
    // -1, FALSE, or a number other than the kind's own default. The casts in the lambdas rely on
    // the kind name creating a record of that type, so the two have to be changed together.
    struct Case {
        const char* kind;
        void (*change)(Info::XElement&);
        const char* why;
    } const cases[] = {
        {"ComboBox_Font", [](Info::XElement& e) { static_cast<Info::XElementComboBox&>(e).m_bHasEditBox = FALSE; },
         "font combo box without edit box"},
        {"ComboBox", [](Info::XElement& e) { static_cast<Info::XElementEdit&>(e).m_nWidth = 0; }, "combo width 0"},
        {"ComboBox_Font",
         [](Info::XElement& e) { static_cast<Info::XElementComboBox&>(e).m_nDropDownHeight = 150; },
         "font combo drop-down height 150"},
        {"Button_Color", [](Info::XElement& e) { static_cast<Info::XElementButtonPalette&>(e).m_sizeIcon = {0, 0}; },
         "colour gallery icon size 0 x 0"},
        {"Button_Color", [](Info::XElement& e) { static_cast<Info::XElementButtonPalette&>(e).m_nIconsInRow = -1; },
         "colour gallery icons in row -1"},
        {"Slider",
         [](Info::XElement& e) {
             auto& s = static_cast<Info::XElementSlider&>(e);
             s.m_nMin = -50;
             s.m_nPos = -50;
         },
         "slider at a negative minimum"},
        {"Progress",
         [](Info::XElement& e) {
             auto& p = static_cast<Info::XElementProgressBar&>(e);
             p.m_nMin = -5;
             p.m_nPos = -5;
         },
         "progress bar at a negative minimum"},
        {"Button_Color",
         [](Info::XElement& e) {
             static_cast<Info::XElementButtonColor&>(e).m_clrAutomaticBtnColor = static_cast<COLORREF>(-1);
         },
         "the automatic colour -1 survives"},
    };
    for (const Case& c : cases) {
        // The path of each case is record, text, new record, text again. Equal texts show that
        // nothing was dropped or added on the way.
        auto original = Info::CreateElementRecord(c.kind);
        ASSERT_NE(original, nullptr) << c.kind;
        c.change(*original);
        CString text;
        original->ToTag(text);
        auto copy = Info::CreateRecordFromTag(text);
        ASSERT_NE(copy, nullptr) << c.why;
        CString again;
        copy->ToTag(again);
        EXPECT_EQ(again, text) << c.why;
        // The helper compares whole descriptions, so the two records are moved into the tab
        // elements of two otherwise new ones. After this the locals are empty, which is why the
        // texts were compared first.
        Info::XElementArray a, b;
        a.push_back(std::move(original));
        b.emplace_back(dynamic_cast<Info::XElement*>(copy.release()));
        CKTRibbonInfo left, right;
        left.m_RibbonBar.m_TabElements.m_arButtons = std::move(a);
        right.m_RibbonBar.m_TabElements.m_arButtons = std::move(b);
        ribbon_fixture::ExpectSameDescription(left, right);
    }
    // A kind whose own default differs from the documents' default writes its value every time.
    struct Written {
        // A null `present` or `absent` means that side is not checked for the row.
        const char* kind;
        void (*change)(Info::XElement&);
        const char* present;
        const char* absent;
    } const written[] = {
        {"ComboBox", [](Info::XElement&) {}, "<WIDTH>108</WIDTH>", "<EDIT_BOX>"},
        {"ComboBox_Font", [](Info::XElement&) {}, "<EDIT_BOX>TRUE</EDIT_BOX>", nullptr},
        {"ComboBox_Font", [](Info::XElement&) {}, "<DROPDOWN_HEIGHT>400</DROPDOWN_HEIGHT>", nullptr},
        {"ComboBox_FontSize", [](Info::XElement&) {}, "<EDIT_BOX>TRUE</EDIT_BOX>", "<DROPDOWN_HEIGHT>"},
        {"Button_Color", [](Info::XElement&) {}, "<SIZE_ICON>22, 22</SIZE_ICON>", nullptr},
        {"Button_Color", [](Info::XElement&) {}, "<ICONS_IN_ROW>5</ICONS_IN_ROW>", nullptr},
        {"Button_Palette", [](Info::XElement&) {}, nullptr, "<SIZE_ICON>"},
        {"Progress",
         [](Info::XElement& e) {
             // The position equals the minimum of 10 and is left out. A slider differs: it leaves
             // out position 0 and writes one that equals its minimum, as the last two rows show.
             auto& p = static_cast<Info::XElementProgressBar&>(e);
             p.m_nMin = p.m_nPos = 10;
             p.m_nMax = 20;
         },
         "<MIN>10</MIN>", "<POS>"},
        {"Slider",
         [](Info::XElement& e) {
             // Position 0 is left out although the minimum is -50, so a reader has to take a
             // missing position as 0 and not as the minimum.
             auto& s = static_cast<Info::XElementSlider&>(e);
             s.m_nMin = -50;
             s.m_nPos = 0;
         },
         "<MIN>-50</MIN>", "<POS>"},
        {"Slider",
         [](Info::XElement& e) {
             auto& s = static_cast<Info::XElementSlider&>(e);
             s.m_nMin = s.m_nPos = -50;
         },
         "<POS>-50</POS>", nullptr},
    };
    for (const Written& w : written) {
        auto record = Info::CreateElementRecord(w.kind);
        ASSERT_NE(record, nullptr) << w.kind;
        w.change(*record);
        CString text;
        record->ToTag(text);
        if (w.present != nullptr) EXPECT_NE(text.Find(w.present), -1) << w.kind << ": " << text.GetString();
        if (w.absent != nullptr) EXPECT_EQ(text.Find(w.absent), -1) << w.kind << ": " << text.GetString();
    }
}

TEST_F(RibbonInfoTest, ElementReadingRules)
{
    // Reads one record without a document around it; its kind comes from ELEMENT_NAME.
    auto read = [](const char* text) { return Info::CreateRecordFromTag(text); };

    auto gallery = read("<ELEMENT_NAME>Button_Gallery</ELEMENT_NAME>");
    ASSERT_NE(gallery, nullptr);
    // The gallery name is accepted as another name for the palette button, and the record takes
    // the palette's name, so it is written as "Button_Palette" from then on.
    EXPECT_EQ(gallery->m_strElementName, "Button_Palette");

    auto check = read("<ELEMENT_NAME>Button_Check</ELEMENT_NAME><ALWAYS_DESCRIPTION>TRUE</ALWAYS_DESCRIPTION>");
    // The item is valid for other buttons, but a check button keeps its default of FALSE even when
    // the text says TRUE.
    EXPECT_FALSE(dynamic_cast<Info::XElementButton&>(*check).m_bIsAlwaysShowDescription);

    // Both the edit box and its ID have an item called VALUE. Each must be taken from its own
    // level: "text" for the box and 7 for the ID.
    auto edit = read("<ELEMENT_NAME>Edit</ELEMENT_NAME><VALUE>text</VALUE><ID><NAME>ID_E</NAME><VALUE>7</VALUE></ID>");
    EXPECT_EQ(dynamic_cast<Info::XElementEdit&>(*edit).m_ID.m_Value, 7);
    EXPECT_EQ(dynamic_cast<Info::XElementEdit&>(*edit).m_strValue, "text");

    // Numbers out of range are moved to the nearest limit instead of refusing the text: with a
    // range of 10 to 20, position 30 becomes 20 and 5 becomes 10. Simplified mode and QAT type end
    // at 3, the label location at 2.
    struct Clamp {
        const char* text;
        int expected;
        int (*get)(const Info::XBase&);
    } const clamps[] = {
        {"<ELEMENT_NAME>Progress</ELEMENT_NAME><MIN>10</MIN><MAX>20</MAX><POS>30</POS>", 20,
         [](const Info::XBase& r) { return dynamic_cast<const Info::XElementProgressBar&>(r).m_nPos; }},
        {"<ELEMENT_NAME>Progress</ELEMENT_NAME><MIN>10</MIN><MAX>20</MAX><POS>5</POS>", 10,
         [](const Info::XBase& r) { return dynamic_cast<const Info::XElementProgressBar&>(r).m_nPos; }},
        {"<ELEMENT_NAME>Button</ELEMENT_NAME><SIMPLIFIEDMODE_TYPE>7</SIMPLIFIEDMODE_TYPE>", 3,
         [](const Info::XBase& r) { return dynamic_cast<const Info::XElement&>(r).m_nSimplifiedModeType; }},
        {"<ELEMENT_NAME>Button</ELEMENT_NAME><SIMPLIFIEDMODE_TYPE>-2</SIMPLIFIEDMODE_TYPE>", 0,
         [](const Info::XBase& r) { return dynamic_cast<const Info::XElement&>(r).m_nSimplifiedModeType; }},
        {"<ELEMENT_NAME>Button</ELEMENT_NAME><QAT_TYPE>9</QAT_TYPE>", 3,
         [](const Info::XBase& r) { return dynamic_cast<const Info::XElementButton&>(r).m_QATType; }},
        {"<ELEMENT_NAME>Button_Palette</ELEMENT_NAME><LABEL_LOCATION>5</LABEL_LOCATION>", 2,
         [](const Info::XBase& r) { return dynamic_cast<const Info::XElementButtonPalette&>(r).m_nLabelLocation; }},
        {"<ELEMENT_NAME>Button_Palette</ELEMENT_NAME><SIZE_ICON>5, 5</SIZE_ICON><SIZE_BOX>9, 9</SIZE_BOX>", 9,
         [](const Info::XBase& r) {
             // Here the limit comes from another item: the icon of 5 x 5 may not be smaller than
             // the box of 9 x 9, so its width reads as 9.
             return static_cast<int>(dynamic_cast<const Info::XElementButtonPalette&>(r).m_sizeIcon.cx);
         }},
    };
    for (const Clamp& c : clamps) {
        auto record = read(c.text);
        ASSERT_NE(record, nullptr) << c.text;
        EXPECT_EQ(c.get(*record), c.expected) << c.text;
    }

    auto tips = read("<ELEMENT_NAME>Button_Palette</ELEMENT_NAME><TOOLTIPS>a&#09;&#09;b</TOOLTIPS>");
    // The tooltips are split at tabs after decoding. Two tabs in a row enclose an empty text,
    // which counts, so that later tooltips stay with their icons: "a", "" and "b" make three.
    EXPECT_EQ(dynamic_cast<Info::XElementButtonPalette&>(*tips).m_arToolTips.GetSize(), 3);
    auto calculator = read(
        "<ELEMENT_NAME>ComboBox</ELEMENT_NAME><CALCULATOR_MODE>TRUE</CALCULATOR_MODE>"
        "<CALCULATOR_CMD_EXT> sqrt ;;Nope; PI </CALCULATOR_CMD_EXT>");
    const auto& ids = dynamic_cast<Info::XElementComboBox&>(*calculator).m_lstCalculatorExt;
    // Names are trimmed and looked up one by one. The empty entry and "Nope" are dropped without
    // disturbing the rest, so the four entries give two commands, in the order of the text.
    ASSERT_EQ(ids.GetSize(), 2);
    EXPECT_EQ(ids[0], 12u);
    EXPECT_EQ(ids[1], 59u);

    Info::XElementButtonLaunch launch;
    CString nothing;
    launch.ToTag(nothing);
    EXPECT_TRUE(nothing.IsEmpty()) << "a launch button without id writes nothing";
}

TEST_F(RibbonInfoTest, MalformedDocumentsFailOrKeepDefaults)
{
    // `ok` is the answer of the reading and `categories` the number left afterwards. Structural
    // damage refuses the whole document, while an entry of a wrong or unknown kind costs only that
    // entry.
    struct Case {
        const char* text;
        bool ok;
        size_t categories;
        const char* why;
    } const cases[] = {
        {"", false, 0, "no text"},
        {"<HEADER><VERSION>1</VERSION></HEADER>", false, 0, "no root"},
        {"<DAVI_RIBBON><RIBBON_BAR></RIBBON_BAR></DAVI_RIBBON>", false, 0, "no header"},
        {"<AFX_RIBBON><HEADER></HEADER><RIBBON_BAR><CATEGORIES><CATEGORY><ELEMENT_NAME>Category</ELEMENT_NAME>"
         "</CATEGORY></CATEGORIES></RIBBON_BAR></AFX_RIBBON>",
         true, 1, "legacy root"},
        {"<DAVI_RIBBON><HEADER></HEADER><RIBBON_BAR><CATEGORIES><CATEGORY><ELEMENT_NAME>Panel</ELEMENT_NAME>"
         "</CATEGORY><CATEGORY><ELEMENT_NAME>Category</ELEMENT_NAME></CATEGORY></CATEGORIES></RIBBON_BAR>"
         "</DAVI_RIBBON>",
         true, 1, "a panel among categories is dropped"},
        {"<DAVI_RIBBON><HEADER></HEADER><RIBBON_BAR><CATEGORIES><CATEGORY></CATEGORY><CATEGORY><ELEMENT_NAME>"
         "</ELEMENT_NAME></CATEGORY><CATEGORY><ELEMENT_NAME>Nothing</ELEMENT_NAME></CATEGORY></CATEGORIES>"
         "</RIBBON_BAR></DAVI_RIBBON>",
         true, 0, "missing, empty and unknown kind names"},
        {"<DAVI_RIBBON><HEADER></HEADER><RIBBON_BAR><CATEGORIES><CATEGORY><CATEGORY></CATEGORY></CATEGORIES>"
         "</RIBBON_BAR></DAVI_RIBBON>",
         false, 0, "unbalanced same-name nesting: an item never closed is damage, whoever reads"},
        {"<DAVI_RIBBON><HEADER><VERSION>1</VERSION></HEADER><RIBBON_BAR><CATEGORIES><CATEGORY>", false, 0,
         "truncated text"},
    };
    for (const Case& c : cases) {
        CKTRibbonInfo info;
        EXPECT_EQ(info.FromTag(c.text), c.ok ? TRUE : FALSE) << c.why;
        EXPECT_EQ(info.m_RibbonBar.m_arCategories.size(), c.categories) << c.why;
    }
    // With no part chosen there is nothing to read, and that counts as a failure even though the
    // text itself is well formed.
    CKTRibbonInfo none;
    none.SetFlags(0);
    EXPECT_FALSE(none.FromTag("<DAVI_RIBBON><HEADER></HEADER></DAVI_RIBBON>")) << "no flag set";
}

TEST_F(RibbonInfoTest, WrongKindsInElementListsAreDropped)
{
    // Panels and categories have records of their own, so the reader can create them, but they are
    // no elements. The list must refuse them and still take the button behind them.
    CKTRibbonInfo info;
    ASSERT_TRUE(info.FromTag(
        "<DAVI_RIBBON><HEADER></HEADER><RIBBON_BAR><TAB_ELEMENTS><ELEMENTS>"
        "<ELEMENT><ELEMENT_NAME>Panel</ELEMENT_NAME></ELEMENT>"
        "<ELEMENT><ELEMENT_NAME>Category</ELEMENT_NAME></ELEMENT>"
        "<ELEMENT><ELEMENT_NAME>Button</ELEMENT_NAME></ELEMENT>"
        "</ELEMENTS></TAB_ELEMENTS></RIBBON_BAR></DAVI_RIBBON>"));
    ASSERT_EQ(info.m_RibbonBar.m_TabElements.m_arButtons.size(), 1u);
    EXPECT_EQ(info.m_RibbonBar.m_TabElements.m_arButtons[0]->m_strElementName, "Button");
}

TEST_F(RibbonInfoTest, NestingBeyondTheLimitIsSkipped)
{
    // Builds 200 buttons, each in the sub-item list of the one before, under one group. The text
    // is balanced, so only the depth can stop the reading.
    std::string open, close;
    for (int i = 0; i < 200; ++i) {
        open += "<ELEMENTS><ELEMENT><ELEMENT_NAME>Button</ELEMENT_NAME>";
        close += "</ELEMENT></ELEMENTS>";
    }
    const std::string text = "<ELEMENT_NAME>Group</ELEMENT_NAME>" + open + close;
    auto record = Info::CreateRecordFromTag(CString(text));
    ASSERT_NE(record, nullptr);
    int depth = 0;
    // Follows the first child of each level down from the group until a list is empty. The record
    // itself is still made; the levels past the limit are simply not there, which keeps hostile
    // depth from using up the stack.
    const Info::XElementArray* level = &dynamic_cast<Info::XElementGroup&>(*record).m_arButtons;
    while (!level->empty()) {
        ++depth;
        level = &dynamic_cast<Info::XElementButton&>(*level->front()).m_arSubItems;
    }
    EXPECT_EQ(depth, Info::kMaxNesting);
}

TEST_F(RibbonInfoTest, ReadingIntoAFilledDescriptionReplacesSingleRecords)
{
    const char* text =
        "<DAVI_RIBBON><HEADER></HEADER><RIBBON_BAR><BUTTON_MAIN><TEXT>new</TEXT></BUTTON_MAIN>"
        "<CATEGORY_MAIN><NAME>main</NAME></CATEGORY_MAIN><CATEGORY_BACKSTAGE><NAME>stage</NAME>"
        "</CATEGORY_BACKSTAGE></RIBBON_BAR></DAVI_RIBBON>";
    CKTRibbonInfo info;
    ASSERT_TRUE(info.FromTag(text));
    // The values below would be right even if the first records were lost. It is the leak check at
    // the end of the run that shows whether the second reading deleted them.
    ASSERT_TRUE(info.FromTag(text)) << "the first records are deleted, not leaked";
    EXPECT_EQ(info.m_RibbonBar.m_btnMain->m_strText, "new");
    EXPECT_EQ(info.m_RibbonBar.m_MainCategory->m_strName, "main");
    EXPECT_EQ(info.m_RibbonBar.m_BackstageCategory->m_strName, "stage");
}

TEST_F(RibbonInfoTest, DocumentRules)
{
    // One document gathers several small rules, each checked on its own below.
    CKTRibbonInfo info;
    ASSERT_TRUE(info.FromTag(
        "<DAVI_RIBBON><HEADER><VERSION>7</VERSION><SIZES><IMAGE_SMALL>24, 24</IMAGE_SMALL></SIZES></HEADER>"
        "<APPLICATION_MODES><MODE>a&amp;b</MODE><MODE></MODE></APPLICATION_MODES>"
        "<RIBBON_BAR><QAT_ELEMENTS><ITEM><ID><VALUE>5</VALUE></ID></ITEM><ITEMS><ITEM><ID>"
        "<NAME>X</NAME></ID><VISIBLE>FALSE</VISIBLE></ITEM><ITEM></ITEM></ITEMS></QAT_ELEMENTS>"
        "<COMMAND_SEARCH><COMMAND_SEARCH_OPTIONS><LOCATION>7</LOCATION><ICON>-3</ICON></COMMAND_SEARCH_OPTIONS>"
        "</COMMAND_SEARCH><CONTEXTS><CONTEXT><ELEMENT_NAME>Context</ELEMENT_NAME><CATEGORIES><CATEGORY>"
        "<ELEMENT_NAME>Category</ELEMENT_NAME><COLLAPSE_ORDER>2; 0;;1</COLLAPSE_ORDER></CATEGORY></CATEGORIES>"
        "</CONTEXT></CONTEXTS></RIBBON_BAR></DAVI_RIBBON>"));
    EXPECT_EQ(info.GetVersion(), 7);
    // The empty mode is kept as an entry, so the names keep their positions; "&amp;" is decoded to
    // "&".
    ASSERT_EQ(info.m_ApplicationModes.m_arModeNames.GetSize(), 2);
    EXPECT_EQ(info.m_ApplicationModes.m_arModeNames[0], "a&b");
    const auto& qat = info.m_RibbonBar.m_QAT.m_arItems;
    // The entries come in the order of the text: the one outside ITEMS first, then the two inside.
    // The last has neither ID nor VISIBLE and is still kept, visible by default.
    ASSERT_EQ(qat.size(), 3u) << "items inside and outside ITEMS, and one without ID";
    EXPECT_EQ(qat[0].m_ID.m_Value, 5);
    EXPECT_FALSE(qat[1].m_bVisible);
    EXPECT_TRUE(qat[2].m_bVisible);
    // Both options are moved into range: 7 becomes 2 and -3 becomes 0.
    EXPECT_EQ(info.m_RibbonBar.m_CommandSearchOptions.nLocation, 2);
    EXPECT_EQ(info.m_RibbonBar.m_CommandSearchOptions.nIcon, 0);
    const auto& category = *info.m_RibbonBar.m_arContexts.at(0)->m_arCategories.at(0);
    // Unlike the modes above, empty entries of a collapse order are dropped and blanks ignored:
    // "2; 0;;1" gives 2, 0 and 1.
    ASSERT_EQ(category.m_arCollapseOrder.GetSize(), 3);
    EXPECT_EQ(category.m_arCollapseOrder[2], 1);
    EXPECT_EQ(category.m_SmallImages.m_Image.GetImageSize().cx, 24) << "context categories get the image sizes";
}

// Image sizes are read only within 1..256 a side; any other keeps the
// default and is said as left out, before any image is made at that size.
TEST_F(RibbonInfoTest, ImageSizesOutsideTheirRangeKeepTheDefault)
{
    // One side out of range refuses the whole pair: "257, 32" keeps the default of 32 for the
    // width, and "0, 16" fails by its first number alone. Both ends of the range, tried with 256
    // here, are allowed.
    const struct {
        const char* size;
        LONG expected;  // the large image side read
        bool leftOut;
    } cases[] = {
        {"24, 24", 24, false},  {"256, 256", 256, false}, {"257, 32", 32, true},
        {"8000, 8000", 32, true}, {"0, 16", 32, true},    {"-5, 16", 32, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        CKTRibbonInfo info;
        const CString text = CString("<DAVI_RIBBON><HEADER><VERSION>1</VERSION><SIZES><IMAGE_LARGE>") + c.size +
                             "</IMAGE_LARGE></SIZES></HEADER><RIBBON_BAR><CATEGORIES><CATEGORY><ELEMENT_NAME>"
                             "Category</ELEMENT_NAME></CATEGORY></CATEGORIES></RIBBON_BAR></DAVI_RIBBON>";
        // A refused size is no damage: the document still loads, reports no problem and says one
        // line about what was left out.
        ASSERT_TRUE(info.FromTag(text));
        EXPECT_EQ(info.m_sizeImageLarge.cx, c.expected);
        // The size has to reach the category's own image list as well as the description's field,
        // since the list is what later loads the strip.
        EXPECT_EQ(info.m_RibbonBar.m_arCategories.at(0)->m_LargeImages.m_Image.GetImageSize().cx, c.expected);
        EXPECT_TRUE(info.GetProblems().empty());
        ASSERT_EQ(info.GetLeftOut().size(), c.leftOut ? 1u : 0u);
        if (c.leftOut)
            EXPECT_NE(info.GetLeftOut().front().Find("\"IMAGE_LARGE\": the default kept"), -1)
                << info.GetLeftOut().front().GetString();
    }
}

// Found by fuzzing: version 0 was left out, so the text read back as 1, or not at all.
TEST_F(RibbonInfoTest, VersionZeroReadsBack)
{
    CKTRibbonInfo info;
    ASSERT_TRUE(info.FromTag("<DAVI_RIBBON><HEADER><VERSION>0</VERSION></HEADER></DAVI_RIBBON>"));
    // Version 0 must appear in the written text, because a reader without the item assumes 1.
    const CString text = Write(info);
    CKTRibbonInfo again;
    EXPECT_TRUE(again.FromTag(text));
    EXPECT_EQ(again.GetVersion(), 0);
}

// Found by fuzzing: items of a button's sub-items were taken for the
// button's own (the application button's image, a command's menu mode).
TEST_F(RibbonInfoTest, SubItemsNeverLendTheirItemsToTheirButton)
{
    // The button and its sub-item group each name an image. If the reader searched the whole text
    // instead of the button's own level, it could take the group's strip for the button's image.
    Info::XElementButtonMain main;
    main.m_Image.m_ID.m_Name = "MAIN";
    main.m_Image.m_Image.LoadResource("MAIN");
    auto group = std::make_unique<Info::XElementGroup>();
    group->m_Images.m_ID.m_Name = "STRIP24";
    group->m_Images.m_Image.LoadResource("STRIP24");
    main.m_arSubItems.push_back(std::move(group));
    // A second sub-item of another kind checks that both come back, in their order.
    auto command = std::make_unique<Info::XElementButtonCommand>();
    command->m_bIsMenuMode = TRUE;
    main.m_arSubItems.push_back(std::move(command));
    CString text;
    main.ToTag(text);
    Info::XElementButtonMain copy;
    copy.FromTag(text);
    EXPECT_EQ(copy.m_Image.m_ID.m_Name, "MAIN");
    ASSERT_EQ(copy.m_arSubItems.size(), 2u);
    EXPECT_EQ(dynamic_cast<Info::XElementGroup&>(*copy.m_arSubItems[0]).m_Images.m_ID.m_Name, "STRIP24");

    // The outer command keeps its default mode, so the only TRUE in the text belongs to the inner
    // one. Reading it at the wrong level would turn the outer command into a menu as well.
    Info::XElementButtonCommand outer;
    auto inner = std::make_unique<Info::XElementButtonCommand>();
    inner->m_bIsMenuMode = TRUE;
    outer.m_arSubItems.push_back(std::move(inner));
    CString commandText;
    outer.ToTag(commandText);
    Info::XElementButtonCommand outerCopy;
    outerCopy.FromTag(commandText);
    EXPECT_FALSE(outerCopy.m_bIsMenuMode);
    EXPECT_TRUE(dynamic_cast<Info::XElementButtonCommand&>(*outerCopy.m_arSubItems.at(0)).m_bIsMenuMode);
}

// A raw value that holds markup is written encoded, so it can never pass
// for an item of its record when the text is read again.
TEST_F(RibbonInfoTest, MarkupInRawValuesNeverBecomesItems)
{
    CKTTagManager::s_format = 0;
    // The name of the ID contains a whole INDEX_SMALL item with 7, while the button's own index is
    // 3. Reading 7 would mean that part of a value had been taken for an item.
    auto record = Info::CreateRecordFromTag(
        "<ELEMENT_NAME>Button</ELEMENT_NAME><INDEX_SMALL>3</INDEX_SMALL>"
        "<ID><NAME><INDEX_SMALL>7</INDEX_SMALL></NAME></ID>");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(dynamic_cast<Info::XElementButton&>(*record).m_nSmallImageIndex, 3);
    CString first;
    record->ToTag(first);
    // The written text is read once more, because the markup in the name could come loose in
    // writing just as well as in the first reading.
    auto again = Info::CreateRecordFromTag(first);
    EXPECT_EQ(dynamic_cast<Info::XElementButton&>(*again).m_nSmallImageIndex, 3);
    CString second;
    again->ToTag(second);
    // Equal texts also show that the encoding is stable: a value encoded again on every save would
    // grow each time.
    EXPECT_EQ(second, first);
}

TEST_F(RibbonInfoTest, StatusBarGroupsContributeOneImageEach)
{
    CKTRibbonInfo info;
    // A new description has three images, so the group in the status bar makes it four, and its
    // image comes last.
    info.m_StatusBar.m_ExElements.Add(std::make_unique<Info::XElementGroup>(), "", TRUE);
    std::vector<Info::XImage*> images;
    info.GetImages(images);
    ASSERT_EQ(images.size(), 4u);
    // Compares addresses, so the entry must be the group's own record: whoever fills the image
    // through this list fills it in the group.
    EXPECT_EQ(images.back(), &dynamic_cast<Info::XElementGroup&>(*info.m_StatusBar.m_ExElements.m_arElements[0])
                                  .m_Images);
}

}  // namespace
