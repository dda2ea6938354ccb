// Our teletext decoder against libzvbi: coding tables byte for byte, and
// pages multiplexed by libzvbi's DVB multiplexer decoded by both.
#include <gtest/gtest.h>
#include <libzvbi.h>

#include <map>
#include <random>
#include <set>

#include "TeletextReference.h"
#include "processors/TeletextTables.h"

namespace teletext_reference_test {

namespace {

constexpr int kMagazine = 8;

// A page of `rows` framed by its header and the header of another page.
std::vector<CTeletextPacket> Page(const CHeaderOptions& header, const std::vector<CTeletextPacket>& rows)
{
    std::vector<CTeletextPacket> packets{ComposeHeader(header)};
    packets.insert(packets.end(), rows.begin(), rows.end());
    CHeaderOptions next = header;
    next.page = 0x99;
    packets.push_back(ComposeHeader(next));
    return packets;
}

std::vector<CTeletextLine> OurLines(const std::vector<std::vector<uint8_t>>& pes, int page = 0x888)
{
    CTeletextDecoder decoder;
    decoder.SetConfiguredPage(page);
    EXPECT_EQ(FeedDecoder(decoder, pes), 1);
    return decoder.Lines();
}

void ExpectSameLines(const std::vector<CTeletextLine>& ours, const std::vector<CTeletextLine>& reference)
{
    ASSERT_FALSE(reference.empty()) << "libzvbi decoded no text";
    EXPECT_EQ(Describe(ours), Describe(reference));
}

// The national positions in the order of the subset tables.
const std::string kNationalCodes = "#$@[\\]^_`{|}~";

// Where our G0 subsets show a different character than libzvbi's, keyed by
// designation and code: the English and Italian arrows, dash and double bar
// become characters every subtitle font has; the rest are letters our
// tables give with the mark the language uses.
const std::map<int, std::set<char>> kDeliberateDifferences = {
    {0x00, {'[', ']', '^', '`', '|'}}, {0x10, {'[', ']', '^', '`', '|'}},
    {0x06, {']', '^'}}, {0x0E, {']', '^'}}, {0x16, {']', '^'}},
    {0x07, {'@', '[', '\\', ']', '^', '_', '`', '{', '|', '}', '~'}},  // Rumanian; libzvbi: none
    {0x08, {'['}},                                                       // Ż, libzvbi Ƶ
    {0x13, {'#'}}, {0x33, {'#'}},                                        // T, libzvbi a private glyph
    {0x1D, {']', '}'}},                                                  // Đ đ, libzvbi Ð ð
    {0x1F, {']', '^', '}'}},                                             // Ă Î ă, libzvbi Ǎ Í ǎ
    {0x26, {'\\'}},                                                      // ę, libzvbi ȩ
};

std::u16string Without(const std::u16string& text, const std::string& codes, const std::set<char>& skipped)
{
    std::u16string kept;
    for (size_t i = 0; i < codes.size() && i < text.size(); ++i) {
        if (!skipped.count(codes[i])) {
            kept.push_back(text[i]);
        }
    }
    return kept;
}

// Compares the national row of both decoders outside the deliberate
// differences, and checks that the differences are exactly those listed.
void ExpectNationalRowAgrees(int designation, const std::vector<std::vector<uint8_t>>& pes)
{
    const auto ours = OurLines(pes);
    const auto reference = ReferenceLines(pes, 0x888);
    ASSERT_EQ(ours.size(), 1u) << Describe(ours);
    ASSERT_EQ(reference.size(), 1u) << Describe(reference);
    const std::u16string& a = ours[0].text;
    const std::u16string& b = reference[0].text;
    ASSERT_EQ(a.size(), kNationalCodes.size() + 1);  // plus the trailing A
    const auto it = kDeliberateDifferences.find(designation);
    const std::set<char> skipped = it == kDeliberateDifferences.end() ? std::set<char>{} : it->second;
    std::set<char> differing;
    for (size_t i = 0; i < kNationalCodes.size(); ++i) {
        if (i >= b.size() || a[i] != b[i]) {
            differing.insert(kNationalCodes[i]);
        }
    }
    if (b.size() == a.size()) {
        EXPECT_EQ(Utf8(Without(a, kNationalCodes, skipped)), Utf8(Without(b, kNationalCodes, skipped)));
        EXPECT_EQ(differing, skipped) << Utf8(a) << " / " << Utf8(b);
    } else {
        // libzvbi's private glyph at 0x23 reads as a blank and is trimmed away.
        EXPECT_TRUE(skipped.count('#'));
        EXPECT_EQ(Utf8(a.substr(1)), Utf8(b));
    }
}

}  // namespace

TEST(TeletextCodingTables, Hamming84ParityAndBitReversalAgreeWithLibzvbiOnEveryByte)
{
    for (int b = 0; b < 256; ++b) {
        const int reference = vbi_unham8(static_cast<unsigned>(b));
        EXPECT_EQ(g_teletextHamming84[b], reference < 0 ? kHammingUncorrectable : reference) << "byte " << b;
        EXPECT_EQ(g_teletextOddParity[b] != 0, vbi_unpar8(static_cast<unsigned>(b)) >= 0) << "byte " << b;
        EXPECT_EQ(g_teletextReverseBits[b], vbi_rev8(static_cast<unsigned>(b))) << "byte " << b;
    }
}

TEST(TeletextCodingTables, Hamming2418AgreesWithLibzvbiWithNoneOneAndTwoBitErrors)
{
    std::mt19937 random(2418);
    int compared = 0;
    for (uint32_t data = 0; data < (1u << 18); data += 3) {
        uint8_t bytes[3];
        vbi_ham24p(bytes, data);
        const uint32_t triplet = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16);
        ASSERT_EQ(UnHam2418(triplet), static_cast<int32_t>(data));
        // One error anywhere is corrected; two are detected.
        const int first = static_cast<int>(random() % 24);
        int second = static_cast<int>(random() % 23);
        second += second >= first ? 1 : 0;
        for (uint32_t damaged : {triplet ^ (1u << first), triplet ^ (1u << first) ^ (1u << second)}) {
            const uint8_t p[3] = {static_cast<uint8_t>(damaged), static_cast<uint8_t>(damaged >> 8),
                                  static_cast<uint8_t>(damaged >> 16)};
            const int reference = vbi_unham24p(p);
            const int32_t ours = UnHam2418(damaged);
            ASSERT_EQ(ours < 0, reference < 0) << std::hex << damaged;
            if (reference >= 0) {
                ASSERT_EQ(ours, reference) << std::hex << damaged;
            }
            ++compared;
        }
    }
    EXPECT_GT(compared, 170000);
}

TEST(TeletextAgainstLibzvbi, ColoursBoxesAndDoubleHeightReadAlike)
{
    CHeaderOptions header;
    const std::vector<CTeletextPacket> rows = {
        ComposeRow(kMagazine, 2, "\x0d\x0b\x0b\x03Yellow double\x0a\x0a"),
        ComposeRow(kMagazine, 5, "\x0b\x0b Hello \x01World\x02green \x06cyan\x0a\x0a"),
        ComposeRow(kMagazine, 8, "\x0b\x0b\x04" "blue\x05magenta\x07white\x00" "black"),
        ComposeRow(kMagazine, 10, "\x0d\x0b\x0b\x02" "Big \x0c small \x0d big\x0a"),
        ComposeRow(kMagazine, 14, "\x0b\x0b\x16mosaic\x1e\x11held\x07Text \x1d\x04on cyan"),
        ComposeRow(kMagazine, 17, "\x0b\x0b\x08" "flash\x09steady\x18" "concealed"),
        ComposeRow(kMagazine, 20, "\x0d\x0b\x0b\x06" "Bottom line, \x03with, punctuation!"),
    };
    const auto pes = MultiplexPes(Page(header, rows));
    ExpectSameLines(OurLines(pes), ReferenceLines(pes, 0x888));
}

TEST(TeletextAgainstLibzvbi, NationalSubsetsFromHeaderControlBitsReadAlike)
{
    for (int national = 0; national < 8; ++national) {
        SCOPED_TRACE(national);
        CHeaderOptions header;
        header.national = national;
        const auto pes = MultiplexPes(Page(header, {ComposeRow(kMagazine, 21, "\x0b\x0b" + kNationalCodes + "A")}));
        ExpectNationalRowAgrees(national, pes);
    }
}

TEST(TeletextAgainstLibzvbi, M29DesignationsReadAlike)
{
    for (int designation : {0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0E, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x1D,
                            0x1F, 0x22, 0x23, 0x24, 0x26, 0x33}) {
        SCOPED_TRACE(designation);
        CHeaderOptions header;
        header.national = designation & 7;
        std::vector<CTeletextPacket> packets{ComposeDesignation(kMagazine, designation)};
        for (const CTeletextPacket& p : Page(header, {ComposeRow(kMagazine, 21, "\x0b\x0b" + kNationalCodes + "A")})) {
            packets.push_back(p);
        }
        ExpectNationalRowAgrees(designation, MultiplexPes(packets));
    }
}

// X/26 packets that write `characters` (mode, data) from column 2 of
// consecutive rows starting at `firstRow`, `perRow` to a row, 12 triplets
// after each set-active-position triplet.
std::vector<CTeletextPacket> Enhancements(int firstRow, int perRow, const std::vector<std::pair<int, int>>& characters,
                                          int firstColumn = 2)
{
    std::vector<CTeletextPacket> packets;
    for (size_t first = 0; first < characters.size();) {
        const int row = firstRow + static_cast<int>(first) / perRow;
        std::vector<uint32_t> triplets{EnhancementTriplet(40 + row, 0x04, 0)};
        size_t i = first;
        for (; i < characters.size() && i < first + 12 && static_cast<int>(i) / perRow == row - firstRow; ++i) {
            triplets.push_back(EnhancementTriplet(firstColumn + static_cast<int>(i) % perRow, characters[i].first,
                                                  characters[i].second));
        }
        // A termination marker ends the whole enhancement data, so only the
        // last packet may carry one; others repeat the position.
        while (i < characters.size() && triplets.size() < 13) {
            triplets.push_back(EnhancementTriplet(40 + row, 0x04, 0));
        }
        packets.push_back(ComposeEnhancement(kMagazine, static_cast<int>(packets.size()) & 15, triplets));
        first = i;
    }
    return packets;
}

// Writes `characters` (mode, data) by X/26 over fenced rows of `perRow`
// cells from `firstRow` on, decodes the page with both decoders and returns
// the indices of the characters they read differently.
std::vector<size_t> EnhancedCharactersThatDiffer(const std::vector<std::pair<int, int>>& characters, int firstRow,
                                                 int perRow)
{
    const size_t rowCount = (characters.size() + perRow - 1) / perRow;
    std::vector<CTeletextPacket> packets;
    for (size_t r = 0; r < rowCount; ++r) {
        // Fences keep every cell in its place in the trimmed text.
        packets.push_back(ComposeRow(kMagazine, firstRow + static_cast<int>(r),
                                     "\x0b\x0b(" + std::string(perRow, 'x') + ")"));
    }
    for (const CTeletextPacket& p : Enhancements(firstRow, perRow, characters, 3)) {
        packets.push_back(p);
    }
    const auto pes = MultiplexPes(Page(CHeaderOptions{}, packets));
    const auto ours = OurLines(pes);
    const auto reference = ReferenceLines(pes, 0x888);
    std::vector<size_t> differing;
    EXPECT_EQ(ours.size(), rowCount) << Describe(ours);
    EXPECT_EQ(reference.size(), rowCount) << Describe(reference);
    for (size_t i = 0; i < characters.size() && ours.size() == rowCount && reference.size() == rowCount; ++i) {
        const std::u16string& a = ours[i / perRow].text;
        const std::u16string& b = reference[i / perRow].text;
        if (a.size() != static_cast<size_t>(perRow) + 2 || b.size() != a.size()) {
            ADD_FAILURE() << "a fenced row lost its width: " << Utf8(a) << " / " << Utf8(b);
            break;
        }
        if (a[1 + i % perRow] != b[1 + i % perRow]) {
            differing.push_back(i);
        }
    }
    return differing;
}

// Letters for which our precomposed table and libzvbi's differ, per mode:
// acute g is the Latvian ģ in ours and cedilla g is not; libzvbi has more
// breve letters.
const std::map<int, std::string> kDiacriticDifferences = {
    {0x12, "g"}, {0x16, "EIOeio"}, {0x1B, "g"},
};

TEST(TeletextAgainstLibzvbi, X26DiacriticalMarksOnEveryLetterReadAlike)
{
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    for (int mode = 0x10; mode <= 0x1F; ++mode) {
        SCOPED_TRACE(mode);
        std::vector<std::pair<int, int>> marked;
        for (char letter : letters) {
            marked.emplace_back(mode, letter);
        }
        std::string differing;
        for (size_t i : EnhancedCharactersThatDiffer(marked, 3, 26)) {
            differing.push_back(letters[i]);
        }
        const auto it = kDiacriticDifferences.find(mode);
        EXPECT_EQ(differing, it == kDiacriticDifferences.end() ? "" : it->second);
    }
}

// G2 codes that our table gives otherwise: combining marks where libzvbi
// has spacing ones, the euro sign for the euro-currency sign, Latin alpha,
// omega and Eth letters, and blanks for the space, the code without a
// character and the block.
const std::set<int> kG2Differences = {0x20, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A,
                                      0x4B, 0x4C, 0x4D, 0x4E, 0x4F, 0x50, 0x56, 0x58, 0x60, 0x62, 0x7F};

TEST(TeletextAgainstLibzvbi, X26G2CharactersReadAlike)
{
    std::vector<std::pair<int, int>> g2;
    for (int code = 0x20; code < 0x80; ++code) {
        g2.emplace_back(0x0F, code);
    }
    std::set<int> differing;
    for (size_t i : EnhancedCharactersThatDiffer(g2, 6, 32)) {
        differing.insert(g2[i].second);
    }
    EXPECT_EQ(differing, kG2Differences);
}

TEST(TeletextAgainstLibzvbi, TwoDecodersWithDifferentSubsetsDecodeSideBySide)
{
    // Stream A: German by the header's control bits; stream B: Polish by M/29.
    CHeaderOptions german;
    german.national = 4;
    const auto streamA = MultiplexPes(Page(german, {ComposeRow(kMagazine, 21, "\x0b\x0b" + kNationalCodes + "A")}));
    CHeaderOptions polish;
    polish.magazine = 1;
    polish.page = 0x50;
    std::vector<CTeletextPacket> packetsB{ComposeDesignation(1, 0x08)};
    for (const CTeletextPacket& p : Page(polish, {ComposeRow(1, 21, "\x0b\x0b" + kNationalCodes + "A")})) {
        packetsB.push_back(p);
    }
    const auto streamB = MultiplexPes(packetsB);

    CTeletextDecoder a;
    CTeletextDecoder b;
    b.SetConfiguredPage(0x150);
    const auto unitsA = DataUnitsOfPes(streamA.at(0));
    const auto unitsB = DataUnitsOfPes(streamB.at(0));
    // Interleaved unit by unit, as two items on one output would run.
    for (size_t i = 0; i < std::max(unitsA.size(), unitsB.size()); ++i) {
        for (auto [decoder, units] : {std::pair{&a, &unitsA}, std::pair{&b, &unitsB}}) {
            if (i < units->size()) {
                std::array<BYTE, 44> field;
                for (size_t k = 0; k < field.size(); ++k) {
                    field[k] = g_teletextReverseBits[(*units)[i].field[k]];
                }
                decoder->ProcessPacket((*units)[i].id, field.data());
            }
        }
    }
    EXPECT_EQ(Describe(a.Lines()), Describe(ReferenceLines(streamA, 0x888)));
    ASSERT_EQ(b.Lines().size(), 1u);
    EXPECT_EQ(Utf8(b.Lines()[0].text), "#ńąŻŚŁćóężśłźA");
    // libzvbi agrees on every Polish letter but the stroked Z of 0x5B.
    const auto referenceB = ReferenceLines(streamB, 0x150);
    ASSERT_EQ(referenceB.size(), 1u);
    EXPECT_EQ(Utf8(referenceB[0].text), "#ńąƵŚŁćóężśłźA");
}

}  // namespace teletext_reference_test
