// The rules by which an item and the extra PMT bytes are accepted: each row
// changes one control of an otherwise valid item.
#include <gtest/gtest.h>

#include <functional>

#include "processors/SubtitleSettingsRules.h"

namespace {

// Gives the item that each table row and the correction test start from. Only six controls are set
// here. Width, height, font size, teletext page, language and the rest keep the defaults of
// CSubtitleItemControls, so those defaults must pass the rules as well. If one stops being valid,
// the first row of the table, which changes nothing, fails together with the other accepted rows.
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

// One row of the item table. The change is applied to a fresh valid item, so a row should break a
// single rule; with two broken, the outcome would depend on the order in which ReadSubtitleItem
// checks them.
struct CRuleCase {
    std::function<void(CSubtitleItemControls&)> change;
    const char* message;  // null: accepted
    const char* why;
};

// Refusal texts are compared in full, so rewording a message in the rules means changing the same
// string here.
TEST(SubtitleSettingsRules, EachRuleRefusesWithItsOwnMessage)
{
    // Many rows sit on both sides of a limit, such as teletext PIDs 29 and 30, 8190 and 8191, or
    // bottom offsets 575 and 576. Others catch conversions that lose information: 70000 - 65536 =
    // 4464 is a legal PID, so narrowing to 16 bits before the range check would accept it. "nan"
    // compares false with both 0 and 1, so a check that only looks for values below or above the
    // range would let it pass. The teletext PID is checked only while outputTeletext is set, which
    // is why those rows set both controls.
    const CRuleCase cases[] = {
        {[](auto&) {}, nullptr, "the valid item"},
        {[](auto& c) { c.label.clear(); }, "Please enter an Identification Label!", "no label"},
        {[](auto& c) { c.label.assign(5000, 'L'); },
         "The Identification Label is too long: please enter at most 260 characters!", "a label of 5,000 characters"},
        {[](auto& c) { c.label.assign(260, 'L'); }, nullptr, "a label as long as a file name"},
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
        {[](auto& c) { c.outputTeletext = true; c.teletextOutputPid = "8190"; }, nullptr, "teletext PID 8190"},
        {[](auto& c) { c.outputTeletext = true; c.teletextOutputPid = "8191"; },
         "Please enter a valid Teletext output PID!", "the null PID"},
        {[](auto& c) { c.outputTeletext = true; c.teletextOutputPid = "8192"; },
         "Please enter a valid Teletext output PID!", "8192 would go out in 13 bits as the PAT's PID 0"},
        {[](auto& c) { c.outputTeletext = true; c.teletextOutputPid = "70000"; },
         "Please enter a valid Teletext output PID!", "70000 would go out as PID 4464"},
        {[](auto& c) { c.outputTeletext = true; c.teletextOutputPid = "300x"; },
         "Please enter a valid Teletext output PID!", "text after the teletext PID"},
        {[](auto& c) { c.inputPid = "101abc"; }, "Please enter an valid Input PID!", "text after the input PID"},
        {[](auto& c) { c.outputPid = "99999999999"; }, "Please enter an valid Output PID!", "a huge output PID"},
        {[](auto& c) { c.width = "100000"; }, "Please enter an valid Width/Height!", "a width beyond any screen"},
        {[](auto& c) { c.height = "-576"; }, "Please enter an valid Width/Height!", "a negative height"},
        {[](auto& c) { c.bottomOffset = "576"; }, "Invalid Bottom YOffset!", "an offset off the screen"},
        {[](auto& c) { c.bottomOffset = "575"; }, nullptr, "the last line"},
        {[](auto& c) { c.fontSize = "577"; }, "Please enter an valid Font Size!", "a font taller than the screen"},
        {[](auto& c) { c.fontSize = "3O"; }, "Please enter an valid Font Size!", "a letter O for a zero"},
        {[](auto& c) { c.outlineThickness = " 0.25 "; }, nullptr, "a quarter of the font height"},
        {[](auto& c) { c.outlineThickness = "0"; }, nullptr, "no outline"},
        {[](auto& c) { c.outlineThickness = "1e30"; },
         "Outline Thickness is no decimal number from 0 to 1: please enter a part of the font height like 0.1!",
         "an outline that overflows the stroker"},
        {[](auto& c) { c.outlineThickness = "abc"; },
         "Outline Thickness is no decimal number from 0 to 1: please enter a part of the font height like 0.1!",
         "letters are no longer no outline"},
        {[](auto& c) { c.outlineThickness = "nan"; },
         "Outline Thickness is no decimal number from 0 to 1: please enter a part of the font height like 0.1!",
         "not a number"},
        {[](auto& c) { c.outlineThickness = "1.5"; },
         "Outline Thickness is no decimal number from 0 to 1: please enter a part of the font height like 0.1!",
         "thicker than the letters"},
        {[](auto& c) { c.pageId = "70000"; },
         "PageID is too large (above 65535): please enter a whole number from 1 to 65535!", "page_id is 16 bits"},
        {[](auto& c) { c.ptsOffset = "99999999"; },
         "PTS Offset (ms) is too large (above 60000): please enter a whole number from -60000 to 60000!",
         "an offset of days"},
        {[](auto& c) { c.subtitleTimeout = "abc"; },
         "Subtiling Stuffing Timeout is not a number: please enter a whole number from 0 to 86400!",
         "a timeout in letters"},
        {[](auto& c) { c.teletextTimeout = "100000"; },
         "Teletext Page Stuffing Timeout is too large (above 86400): please enter a whole number from 0 to 86400!",
         "a timeout beyond a day"},
    };
    for (const CRuleCase& rule : cases) {
        // Controls and settings are built anew for each row, so neither a change nor a value read
        // earlier can affect the next row.
        CSubtitleItemControls controls = ValidItem();
        rule.change(controls);
        CSubProcessorSettings settings;
        // The result is an optional text: empty means the item was accepted, otherwise it holds
        // the reason for refusal.
        const auto message = ReadSubtitleItem(controls, settings);
        // The checks are EXPECT, not ASSERT, so one failing row does not hide the rows after it.
        // In the refusal branch the fallback "accepted" makes a wrongly accepted item readable in
        // the failure output, where calling value() on the empty optional would throw.
        if (rule.message == nullptr)
            EXPECT_FALSE(message) << rule.why << ": " << message.value_or("");
        else
            EXPECT_EQ(message.value_or("accepted"), rule.message) << rule.why;
    }
}

// Some fields are not refused when out of range but replaced by a usable value, and the caller
// gets no message about it. This test reads the stored settings, which the table test above does
// not look at.
TEST(SubtitleSettingsRules, ValuesAreTakenAndCorrectedWithoutMessages)
{
    CSubtitleItemControls c = ValidItem();
    // The page is typed as three hexadecimal digits, so "888" must be stored as 0x888 and not as
    // decimal 888.
    c.teletextPage = "888";
    // The two spacings have different ranges: -1 would be kept for X, whose range starts at -30,
    // but is replaced by 0 for Y.
    c.spacingX = "45";
    c.spacingY = "-1";
    c.pageId = "0";
    // Both timeouts are typed as 1 and only the modes differ. Mode 1 raises the subtitle timeout
    // to 3, while mode 0 leaves the teletext timeout at 1, so the minimum depends on the mode and
    // not on the number.
    c.stuffingMode = 1;
    c.subtitleTimeout = "1";
    c.teletextStuffing = 0;
    c.teletextTimeout = "1";
    // The lower 24 bits must arrive unchanged and in the same order, with the top byte set to FF:
    // 0x00332211 becomes 0xFF332211.
    c.colour = 0x00332211;
    CSubProcessorSettings s;
    // Stops the test on a refusal, because the comparisons below would then look at settings that
    // were not filled in.
    ASSERT_FALSE(ReadSubtitleItem(c, s));
    EXPECT_EQ(s.m_teletextPage, 0x888);
    EXPECT_EQ(s.m_spacingX, 0) << "45 is outside -30..30";
    EXPECT_EQ(s.m_spacingY, 0) << "-1 is outside 0..30";
    EXPECT_EQ(s.m_pageId, 1);
    EXPECT_EQ(s.m_subtitleClearTimeoutS, 3) << "a stuffing mode waits at least 3 s";
    EXPECT_EQ(s.m_teletextClearTimeoutS, 1) << "disabled: stored as typed";
    EXPECT_EQ(s.m_textColour, 0xFF332211u);
    EXPECT_EQ(s.m_inputReaderId, 3);

    // The second read reuses the same settings object, so it also shows that earlier results are
    // overwritten: spacing X goes from 0 to its lower limit -30, and the timeout from the
    // corrected 3 back to the typed 1 once stuffing is off.
    c.spacingX = "-30";
    c.stuffingMode = 0;
    ASSERT_FALSE(ReadSubtitleItem(c, s));
    EXPECT_EQ(s.m_spacingX, -30);
    EXPECT_EQ(s.m_subtitleClearTimeoutS, 1);
}

// An entry is one byte of stream type, two bytes with the PID, two bytes whose low 12 bits give
// the descriptor length, and then the descriptors. The text must end exactly where an entry ends.
TEST(SubtitleSettingsRules, ExtraPmtBytesMustFormWholeEntries)
{
    // In the second row F0 03 announces three bytes, and the descriptor 0A 01 65 fills them. The
    // fourth row announces four: the same descriptor uses three and leaves a lone 00, which is no
    // descriptor. In the fifth the length of three is right, but the descriptor inside claims five
    // bytes of content and has one. Empty text is accepted, since extra entries are optional.
    const std::pair<const char*, bool> cases[] = {
        {"06 00 65 F0 00", true},
        {"  06 00 65 F0 03 0A 01 65 \r\n", true},
        {"06 00 65", false},
        {"06 00 65 F0 04 0A 01 65 00", false},
        {"06 00 65 F0 03 0A 05 65", false},
        {"06 00 65 F0 0Z", false},
        {"", true},
    };
    // The check returns a message on error, so having no value means accepted and the result is
    // negated before the comparison.
    for (const auto& [text, accepted] : cases)
        EXPECT_EQ(!CheckExtraPmtBytes(text).has_value(), accepted) << '"' << text << '"';
    EXPECT_EQ(CheckExtraPmtBytes("06 00 65").value_or(""), "Subtitle Processor: Error with Extra PMT ES Bytes!");
    // Only the ends are trimmed; the space between the two bytes has to stay.
    EXPECT_EQ(TrimExtraPmtBytes("  06 00 \r\n"), "06 00");
}

struct CGlobalCase {
    std::function<void(CSubtitleGlobalControls&)> change;
    // Besides null there are two kinds of refusal: an empty string accepts whatever wording comes
    // back, and other text must match exactly.
    const char* message;  // null: taken
    const char* why;
};

// The global fields are read as a set: one bad field must leave the target as it was, so that a
// processor never runs with half of the new values.
TEST(SubtitleSettingsRules, GlobalFieldsAreAllTakenOrNoneWithTheFieldNamed)
{
    const CGlobalCase cases[] = {
        {[](auto&) {}, nullptr, "all zero: keep everything"},
        {[](auto& c) { c.sourcePmtPid = "256"; c.outputPmtPid = "8190"; c.programNumber = "65535"; c.tsId = "1"; },
         nullptr, "the highest PID and programme"},
        {[](auto& c) { c.sourcePmtPid = "16"; }, nullptr, "the first PID after the stream's own tables"},
        {[](auto& c) { c.sourcePmtPid = "-1"; },
         "Source PMT PID is too small (below 16): please enter 0 to keep the source's, or a PID from 16 to 8190!",
         "-1 would rewrite the PAT and send the PMT on the null PID"},
        {[](auto& c) { c.sourcePmtPid = "15"; }, "", "a PID of the stream's own tables"},
        {[](auto& c) { c.outputPmtPid = "8191"; },
         "Output PMT PID is too large (above 8190): please enter 0 to keep the source's, or a PID from 16 to 8190!",
         "the null PID"},
        {[](auto& c) { c.outputPmtPid = "abc"; },
         "Output PMT PID is not a number: please enter 0 to keep the source's, or a PID from 16 to 8190!",
         "letters no longer mean keep"},
        {[](auto& c) { c.outputPmtPid = ""; }, "", "empty is no number"},
        {[](auto& c) { c.programNumber = "65536"; },
         "Output PMT Program is too large (above 65535): please enter a whole number from 0 to 65535!",
         "programme numbers are 16 bits"},
        {[](auto& c) { c.programNumber = "-1"; }, "", "a negative programme"},
        {[](auto& c) { c.tsId = "12abc"; },
         "Output TS_ID has text after the number: please enter a whole number from 0 to 65535!", "a pasted TS_ID"},
        {[](auto& c) { c.tsId = "99999999999"; }, "", "a TS_ID past 32 bits"},
        {[](auto& c) { c.tsId = "x"; c.extraPmtBytes = "06 00"; }, "", "the first refused field is named"},
        {[](auto& c) { c.extraPmtBytes = "06 00 65"; }, "Subtitle Processor: Error with Extra PMT ES Bytes!",
         "extra bytes checked with the rest"},
    };
    for (const CGlobalCase& c : cases) {
        // Adds the row's reason to each failure reported until the end of this pass, so the checks
        // below need not repeat it.
        SCOPED_TRACE(c.why);
        CSubtitleGlobalControls controls;
        c.change(controls);
        CSubtitleGlobals globals;
        // No row types 77, so a refused set that still wrote this field would be noticed.
        globals.inputPmtPid = 77;  // what the processor held
        const auto message = ReadSubtitleGlobals(controls, globals);
        if (c.message == nullptr) {
            EXPECT_FALSE(message) << message.value_or("");
            continue;
        }
        // Has to be an ASSERT, because the message is dereferenced below and that is undefined for
        // an empty optional. A failure here ends the whole test, including the remaining rows.
        ASSERT_TRUE(message);
        if (*c.message != '\0')
            EXPECT_EQ(*message, c.message);
        EXPECT_EQ(globals.inputPmtPid, 77) << "nothing is taken from a refused set";
    }
    // The first field is valid and a later one is not, so the message must name the later one.
    // Calling rfind with position 0 can match only at the start and so acts as a prefix test; an
    // accepted set gives an empty string and npos, which fails too.
    CSubtitleGlobalControls mixed;
    mixed.sourcePmtPid = "300";
    mixed.tsId = "x";
    CSubtitleGlobals globals;
    EXPECT_EQ(ReadSubtitleGlobals(mixed, globals).value_or("").rfind("Output TS_ID", 0), 0u);
}

TEST(SubtitleSettingsRules, HighDefinitionTypesWantTheDisplayDefinition)
{
    // Runs through the types 0 to 9 and expects true for exactly 4 and 9, so a type wrongly added
    // to the rule is caught as well as one left out.
    for (int type = 0; type < 10; ++type)
        EXPECT_EQ(SubtitleTypeWantsDisplayDefinition(type), type == 4 || type == 9) << type;
}

}  // namespace
