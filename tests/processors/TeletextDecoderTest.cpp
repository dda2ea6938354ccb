// Behaviour of the teletext decoder on packets composed one by one.
#include <gtest/gtest.h>

#include "TeletextReference.h"
#include "processors/TeletextTables.h"

namespace teletext_decoder_test {

namespace {

constexpr int kMagazine = 8;

// The defaults describe the page that a newly built decoder in these tests receives: magazine 8,
// page 0x88, serial mode. Tests pass other values to close that page or to send something the
// decoder should ignore.
CTeletextPacket Header(int national = 0, bool serial = true, int magazine = kMagazine, int page = 0x88)
{
    CHeaderOptions options;
    options.magazine = magazine;
    options.page = page;
    options.national = national;
    options.serial = serial;
    return ComposeHeader(options);
}

// Runs a page of `rows` through a fresh decoder and returns its lines.
std::vector<CTeletextLine> Decode(const std::vector<CTeletextPacket>& rows, int national = 0)
{
    CTeletextDecoder decoder;
    // FeedPacket returns true only when a packet completes a page. The opening header has nothing
    // to close, and rows never complete a page.
    EXPECT_FALSE(FeedPacket(decoder, Header(national)));
    for (const CTeletextPacket& row : rows) {
        EXPECT_FALSE(FeedPacket(decoder, row));
    }
    // Lines are read only after a closing header, here that of page 0x00 in magazine 1. In serial
    // mode a header of any magazine ends the page.
    EXPECT_TRUE(FeedPacket(decoder, Header(0, true, 1, 0x00)));
    return decoder.Lines();
}

std::string Text(const std::vector<CTeletextLine>& lines)
{
    return Describe(lines);
}

}  // namespace

// The last argument of FeedPacket is the data unit id. The same parallel-mode header is sent twice
// and only the id changes from 2 to 3, so nothing else can explain the different result.
TEST(TeletextDecoderHeaders, ParallelHeaderCountsOnlyInSubtitleDataUnits)
{
    CTeletextDecoder decoder;
    FeedPacket(decoder, Header(0, false), 2);
    EXPECT_FALSE(decoder.IsReceiving()) << "a parallel-mode header in a non-subtitle unit is ignored";
    FeedPacket(decoder, Header(0, false), 3);
    EXPECT_TRUE(decoder.IsReceiving());
}

TEST(TeletextDecoderHeaders, FirstHeaderOpensAndTheNextOneClosesThePage)
{
    CTeletextDecoder decoder;
    EXPECT_FALSE(FeedPacket(decoder, Header()));
    FeedPacket(decoder, ComposeRow(kMagazine, 22, "first"));
    EXPECT_TRUE(FeedPacket(decoder, Header())) << "the configured page's own header closes it";
    EXPECT_EQ(Text(decoder.Lines()), "[row 22 colour 7 \"first\"]");
    EXPECT_TRUE(decoder.IsReceiving()) << "and opens the next transmission";
    FeedPacket(decoder, ComposeRow(kMagazine, 22, "second"));
    EXPECT_TRUE(FeedPacket(decoder, Header(0, true, 3, 0x21))) << "another magazine's header closes it too";
    EXPECT_EQ(Text(decoder.Lines()), "[row 22 colour 7 \"second\"]");
    EXPECT_FALSE(decoder.IsReceiving());
    // The same foreign header now reports nothing, because no page is open any more.
    EXPECT_FALSE(FeedPacket(decoder, Header(0, true, 3, 0x21)));
}

TEST(TeletextDecoderHeaders, RowsOfOtherMagazinesAndPagesAreIgnored)
{
    CTeletextDecoder decoder;
    FeedPacket(decoder, ComposeRow(kMagazine, 3, "before the header"));
    FeedPacket(decoder, Header());
    FeedPacket(decoder, ComposeRow(2, 4, "other magazine"));
    FeedPacket(decoder, ComposeRow(kMagazine, 5, "ours"));
    // Same magazine but another page: this closes ours and stops reception, so row 6 must not be
    // added. After the next header Lines() still gives the page that was closed here.
    FeedPacket(decoder, Header(0, true, kMagazine, 0x89));
    FeedPacket(decoder, ComposeRow(kMagazine, 6, "other page"));
    FeedPacket(decoder, Header());
    EXPECT_EQ(Text(decoder.Lines()), "[row 5 colour 7 \"ours\"]");
}

TEST(TeletextDecoderRows, ColourChangesSplitARowAndSpacesAreTrimmed)
{
    struct Case {
        const char* row;
        const char* expected;
        const char* why;
    };
    // Some literals are split because a hexadecimal escape takes in all the hex digits that
    // follow: "\x12abc" would be read as one oversized character. Colour codes occupy a cell that
    // shows as a space, which is why A and B around a repeated colour come out as "A B".
    const Case cases[] = {
        {"Hello\x01World", "[row 5 colour 7 \"Hello\"][row 5 colour 1 \"World\"]", "alpha red is set-after"},
        {"   padded   ", "[row 5 colour 7 \"padded\"]", "both ends trimmed"},
        {"          ", "", "a row of spaces gives no line"},
        {"\x12" "abc\x07 shown", "[row 5 colour 7 \"shown\"]", "mosaic letters read as spaces"},
        {"\x02" "A\x02" "B", "[row 5 colour 2 \"A B\"]", "a repeated colour continues the run"},
        {"\x03\x0d" "big", "[row 5 colour 3 \"big\"]", "double height does not reach the text"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Text(Decode({ComposeRow(kMagazine, 5, c.row)})), c.expected) << c.why;
    }
}

TEST(TeletextDecoderRows, ParityErrorsReadAsSpaces)
{
    CTeletextPacket row = ComposeRow(kMagazine, 7, "abXcd");
    // Two address bytes precede the characters, and X is the third character, hence index 2 + 2.
    // Flipping a single bit is enough to break odd parity.
    row[2 + 2] ^= 0x01;  // break the parity of X
    EXPECT_EQ(Text(Decode({row})), "[row 7 colour 7 \"ab cd\"]");
}

TEST(TeletextDecoderEnhancements, X26WinsOverRowPacketsInEitherOrder)
{
    // The first triplet selects the row as 40 plus its number, so 49 is row 9. The second puts an
    // acute accent on an e at column 3, where "Cafe" has its plain e.
    const auto acute = ComposeEnhancement(kMagazine, 0, {EnhancementTriplet(40 + 9, 0x04, 0),
                                                         EnhancementTriplet(3, 0x12, 'e')});
    const auto row = ComposeRow(kMagazine, 9, "Cafe");
    EXPECT_EQ(Text(Decode({acute, row})), "[row 9 colour 7 \"Café\"]") << "a row packet keeps an X/26 cell";
    EXPECT_EQ(Text(Decode({row, acute})), "[row 9 colour 7 \"Café\"]") << "X/26 overwrites a row character";
}

TEST(TeletextDecoderEnhancements, RowAddress40IsRow24AndAMarkOnARowAddressEndsThePacket)
{
    // Row address 40 means row 24, not row 0. The third triplet has a row address, 45, together
    // with a character mode; that ends the packet, so the second euro sign at column 1 must not
    // appear. No row packet is sent, so the line consists of the one enhanced cell.
    const auto enhancement = ComposeEnhancement(
        kMagazine, 0,
        {EnhancementTriplet(40, 0x04, 0), EnhancementTriplet(0, 0x0F, 0x56),  // € on row 24
         EnhancementTriplet(45, 0x12, 'a'),                                   // ends the packet
         EnhancementTriplet(1, 0x0F, 0x56)});
    const auto lines = Decode({enhancement});
    EXPECT_EQ(Text(lines), "[row 24 colour 7 \"€\"]") << "cells no packet wrote read as white spaces";
}

TEST(TeletextDecoderEnhancements, CharactersUnderAMarkKeepTheirValueWhateverTheirParity)
{
    // '.' (0x2E) has even parity, ',' (0x2C) odd: triplet data carries no parity bit.
    const auto marks = ComposeEnhancement(kMagazine, 0, {EnhancementTriplet(40 + 4, 0x04, 0),
                                                         EnhancementTriplet(1, 0x12, '.'),
                                                         EnhancementTriplet(2, 0x12, ','),
                                                         EnhancementTriplet(3, 0x10, '@'),
                                                         EnhancementTriplet(4, 0x12, 0x01)});
    // Decoding the row without the enhancement first shows that the changes in the next check come
    // from the marks. There columns 1 to 4 are replaced, while the x at column 0 and the y at
    // column 5 stay. A parity check on triplet data would turn the full stop into a space.
    EXPECT_EQ(Text(Decode({ComposeRow(kMagazine, 4, "xxxxxy")})), "[row 4 colour 7 \"xxxxxy\"]");
    EXPECT_EQ(Text(Decode({ComposeRow(kMagazine, 4, "xxxxxy"), marks})), "[row 4 colour 7 \"x.,@ y\"]")
        << "and a control code under a mark shows a space, not an attribute";
}

TEST(TeletextDecoderCharacterSets, HeaderControlBitsSelectTheNationalSubset)
{
    // The same three characters are sent each time, and only the header's national option differs.
    // They are codes whose meaning depends on the subset.
    EXPECT_EQ(Text(Decode({ComposeRow(kMagazine, 1, "{@}")}, 1)), "[row 1 colour 7 \"âàû\"]") << "C12: French";
    EXPECT_EQ(Text(Decode({ComposeRow(kMagazine, 1, "{@}")}, 4)), "[row 1 colour 7 \"ä§ü\"]") << "C14: German";
    EXPECT_EQ(Text(Decode({ComposeRow(kMagazine, 1, "{@}")}, 0)), "[row 1 colour 7 \"¼@¾\"]") << "English";
}

TEST(TeletextDecoderCharacterSets, UnknownDesignationIsReportedAndKeepsTheSubset)
{
    CTeletextDecoder decoder;
    decoder.RemapG0Charset(0x09);
    EXPECT_EQ(decoder.Charset().CurrentCode(), 0x09);
    EXPECT_EQ(decoder.Charset().G0('@'), u'à') << "0x09 installs French";
    // Capture starts after the successful change, so the expected text covers only the rejected
    // code. In that text 0x0D is split into its upper bits and its lowest three: 0x0D is 1 times 8
    // plus 5, printed as 0x1.5.
    testing::internal::CaptureStderr();
    decoder.RemapG0Charset(0x0D);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "- G0 Latin National Subset ID 0x1.5 is not implemented\n");
    EXPECT_EQ(decoder.Charset().CurrentCode(), 0x09);
    EXPECT_EQ(decoder.Charset().G0('@'), u'à');
}

TEST(TeletextDecoderCharacterSets, M29DesignationOverridesTheHeaderAndDamagedOnesAreIgnored)
{
    CTeletextDecoder decoder;
    FeedPacket(decoder, ComposeDesignation(kMagazine, 0x1D));  // Serbian, an odd national option
    EXPECT_EQ(decoder.Charset().CurrentCode(), 0x1D);
    CTeletextPacket damaged = ComposeDesignation(kMagazine, 0x08);
    // Two flipped bits are needed: the triplet's Hamming code repairs a single error, and the
    // designation would then be valid and take effect.
    damaged[3] ^= 0x03;  // two bit errors in the triplet
    FeedPacket(decoder, damaged);
    EXPECT_EQ(decoder.Charset().CurrentCode(), 0x1D);
    FeedPacket(decoder, ComposeDesignation(3, 0x08));  // another magazine
    EXPECT_EQ(decoder.Charset().CurrentCode(), 0x1D);
    // Option 4 alone would select German, as in the header test above. The Serbian letters
    // expected below show that the earlier designation takes precedence over it.
    FeedPacket(decoder, Header(4));
    FeedPacket(decoder, ComposeRow(kMagazine, 2, "[\\]"));
    FeedPacket(decoder, Header());
    EXPECT_EQ(Text(decoder.Lines()), "[row 2 colour 7 \"ĆŽĐ\"]");
}

TEST(TeletextDecoderRowAttributes, SpacingAttributesFollowTheirSetAtAndSetAfterRules)
{
    char16_t row[kTeletextColumns];
    // Each escape fills one column, so the 17 characters stand in columns 0 to 16: B is in column
    // 2, the hold code in column 6, the mosaic d in column 7 and H in column 16. The pieces are
    // separate literals because letters such as B would otherwise be read as part of the escape
    // before them.
    const std::u16string text = u"A\x01" "B\x1d" "C\x11\x1e" "d\x07\x18" "E\x1c" "F\x1a" "G\x0d" "H";
    // The spaces go in first, because the text covers only 17 of the columns and the decoder reads
    // the whole row.
    std::fill(std::begin(row), std::end(row), u' ');
    std::copy(text.begin(), text.end(), row);
    const CTeletextRowCells cells = DecodeTeletextRow(row);
    struct Expect {
        int column;
        uint16_t character;
        int foreground;
        int background;
        BYTE flags;
        const char* why;
    };
    // Set-at codes change their own cell, set-after codes only the next one. Column 8 shows both
    // together: alpha white stands there, yet the cell still repeats the held mosaic in red, and
    // white begins at column 9. The held d, 0x64, appears as 0x84, which is 0x20 higher. Flags are
    // compared as a whole, so an unexpected extra attribute fails too.
    const Expect expected[] = {
        {1, 0x20, 7, 0, 0, "alpha red shows a space in the old colour"},
        {2, 'B', 1, 0, 0, "and colours the following cell"},
        {3, 0x20, 1, 1, 0, "new background takes effect at its own cell"},
        {5, 0x20, 1, 1, 0, "mosaic red is set-after"},
        {6, 0x20, 1, 1, kCellMosaic, "hold before any mosaic shows a space"},
        {7, 0x84, 1, 1, kCellMosaic, "a mosaic character is held"},
        {8, 0x84, 1, 1, kCellMosaic, "an attribute under hold repeats it"},
        {9, 0x20, 7, 1, kCellConceal, "conceal is set-at; alpha white ended mosaics"},
        {10, 'E', 7, 1, kCellConceal, ""},
        {11, 0x20, 7, 0, kCellConceal, "black background is set-at"},
        {14, 'G', 7, 0, kCellConceal | kCellSeparated, "separated is set-at"},
        {15, 0x20, 7, 0, kCellConceal | kCellSeparated, "double height is set-after"},
        {16, 'H', 7, 0, kCellConceal | kCellSeparated | kCellDoubleHeight, ""},
    };
    for (const Expect& e : expected) {
        const CTeletextCell& cell = cells[e.column];
        EXPECT_EQ(cell.character, e.character) << "column " << e.column << ": " << e.why;
        EXPECT_EQ(cell.foreground, e.foreground) << "column " << e.column << ": " << e.why;
        EXPECT_EQ(cell.background, e.background) << "column " << e.column << ": " << e.why;
        EXPECT_EQ(cell.flags, e.flags) << "column " << e.column << ": " << e.why;
    }
}

}  // namespace teletext_decoder_test
