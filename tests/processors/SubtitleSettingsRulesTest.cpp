// The rules by which an item and the extra PMT bytes are accepted: each row
// changes one control of an otherwise valid item.
#include <gtest/gtest.h>

#include <functional>

#include "processors/SubtitleSettingsRules.h"

namespace {

CSubtitleItemControls ValidItem()
{
    CSubtitleItemControls c;
    c.label = "German subtitles";
    c.inputMode = 0;
    c.inputId = 3;
    c.inputPid = "101";
    c.outputPid = "301";
    c.subtitleStandard = 0;
    return c;
}

struct CRuleCase {
    std::function<void(CSubtitleItemControls&)> change;
    const char* message;  // null: accepted
    const char* why;
};

TEST(SubtitleSettingsRules, EachRuleRefusesWithItsOwnMessage)
{
    const CRuleCase cases[] = {
        {[](auto&) {}, nullptr, "the valid item"},
        {[](auto& c) { c.label.clear(); }, "Please enter an Identification Label!", "no label"},
        {[](auto& c) { c.inputPid = "0"; }, "Please enter an valid Input PID!", "PID 0"},
        {[](auto& c) { c.inputPid = "8191"; }, "Please enter an valid Input PID!", "null PID"},
        {[](auto& c) { c.teletextPage = "8FF"; }, nullptr, "last page"},
        {[](auto& c) { c.teletextPage = "900"; }, "Please enter an valid TxT Page", "magazine 9"},
        {[](auto& c) { c.teletextPage = "0FF"; }, "Please enter an valid TxT Page", "magazine 0"},
        {[](auto& c) { c.teletextPage = "8G8"; }, "Please enter an valid TxT Page", "not hexadecimal"},
        {[](auto& c) { c.outputPid = ""; }, "Please enter an valid Output PID!", "no output PID"},
        {[](auto& c) { c.inputMode = -1; }, "Please enter an Input Mode!", "no input type"},
        {[](auto& c) { c.subtitleStandard = -1; }, "Please enter an Subtitle Standard!", "no subtitle type"},
        {[](auto& c) { c.height = "0"; }, "Please enter an valid Width/Height!", "no height"},
        {[](auto& c) { c.bottomOffset = "-1"; }, "Invalid Bottom YOffset!", "negative offset"},
        {[](auto& c) { c.fontSize = "0"; }, "Please enter an valid Font Size!", "no font size"},
        {[](auto& c) { c.backgroundMode = -1; }, "Please enter an valid Background mode!", "no background"},
        {[](auto& c) { c.languageCode.clear(); }, "Please select a subtitle Language!", "no language"},
        {[](auto& c) { c.inputId.reset(); }, "Please select a Input!", "no input"},
        {[](auto& c) { c.outputTeletext = true; c.teletextOutputPid = "29"; },
         "Please enter a valid Teletext output PID!", "teletext PID 29"},
        {[](auto& c) { c.outputTeletext = true; c.teletextOutputPid = "30"; }, nullptr, "teletext PID 30"},
        {[](auto& c) { c.teletextOutputPid = "5"; }, nullptr, "unticked: any teletext PID"},
    };
    for (const CRuleCase& rule : cases) {
        CSubtitleItemControls controls = ValidItem();
        rule.change(controls);
        CSubProcessorSettings settings;
        const auto message = ReadSubtitleItem(controls, settings);
        if (rule.message == nullptr)
            EXPECT_FALSE(message) << rule.why << ": " << message.value_or("");
        else
            EXPECT_EQ(message.value_or("accepted"), rule.message) << rule.why;
    }
}

TEST(SubtitleSettingsRules, ValuesAreTakenAndCorrectedWithoutMessages)
{
    CSubtitleItemControls c = ValidItem();
    c.teletextPage = "888";
    c.spacingX = "45";
    c.spacingY = "-1";
    c.pageId = "0";
    c.stuffingMode = 1;
    c.subtitleTimeout = "1";
    c.teletextStuffing = 0;
    c.teletextTimeout = "1";
    c.colour = 0x00332211;
    CSubProcessorSettings s;
    ASSERT_FALSE(ReadSubtitleItem(c, s));
    EXPECT_EQ(s.m_teletextPage, 0x888);
    EXPECT_EQ(s.m_spacingX, 0) << "45 is outside -30..30";
    EXPECT_EQ(s.m_spacingY, 0) << "-1 is outside 0..30";
    EXPECT_EQ(s.m_pageId, 1);
    EXPECT_EQ(s.m_subtitleClearTimeoutS, 3) << "a stuffing mode waits at least 3 s";
    EXPECT_EQ(s.m_teletextClearTimeoutS, 1) << "disabled: stored as typed";
    EXPECT_EQ(s.m_textColour, 0xFF332211u);
    EXPECT_EQ(s.m_inputReaderId, 3);

    c.spacingX = "-30";
    c.stuffingMode = 0;
    ASSERT_FALSE(ReadSubtitleItem(c, s));
    EXPECT_EQ(s.m_spacingX, -30);
    EXPECT_EQ(s.m_subtitleClearTimeoutS, 1);
}

TEST(SubtitleSettingsRules, ExtraPmtBytesMustFormWholeEntries)
{
    const std::pair<const char*, bool> cases[] = {
        {"06 00 65 F0 00", true},
        {"  06 00 65 F0 03 0A 01 65 \r\n", true},
        {"06 00 65", false},
        {"06 00 65 F0 04 0A 01 65 00", false},
        {"06 00 65 F0 03 0A 05 65", false},
        {"06 00 65 F0 0Z", false},
        {"", true},
    };
    for (const auto& [text, accepted] : cases)
        EXPECT_EQ(!CheckExtraPmtBytes(text).has_value(), accepted) << '"' << text << '"';
    EXPECT_EQ(CheckExtraPmtBytes("06 00 65").value_or(""), "Subtitle Processor: Error with Extra PMT ES Bytes!");
    EXPECT_EQ(TrimExtraPmtBytes("  06 00 \r\n"), "06 00");
}

TEST(SubtitleSettingsRules, HighDefinitionTypesWantTheDisplayDefinition)
{
    for (int type = 0; type < 10; ++type)
        EXPECT_EQ(SubtitleTypeWantsDisplayDefinition(type), type == 4 || type == 9) << type;
}

}  // namespace
