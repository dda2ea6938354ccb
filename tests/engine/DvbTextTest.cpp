// DVB text fields become UTF-8 with every character kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/DvbText.h"

namespace {

// Feeds hand-made byte fields to the DVB text decoder and to two descriptor readers, and compares
// the UTF-8 text or language code that comes back. Text cases are table rows that go through
// Decode, and compressed ones are first packed from a string of bits by Compressed. The tests
// share no state and can run in any order.
struct CTextCase {
    const char* why;
    // The raw bytes, including the leading selector where the row has one.
    std::vector<uint8_t> field;
    std::string expected;
};

std::string Decode(const std::vector<uint8_t>& field) { return DecodeDvbText(field.data(), field.size()); }

TEST(DvbTextTest, SelectorsAndControlCodes)
{
    // In the one-byte ISO 8859 rows the part number is the selector plus 4: 0x01 gives part 5 and
    // 0x0B part 15. After 0x10 the next two bytes name the part, so 0x00 0x07 is part 7. UCS-2 has
    // the high byte first: 0x04 0x1F is U+041F.
    const CTextCase cases[] = {
        {"empty field", {}, ""},
        {"a selector alone is empty", {0x05}, ""},
        {"selector 0x05 (ISO 8859-9) before ASCII", {0x05, 'A', 'B', 'C'}, "ABC"},
        {"emphasis codes dropped", {'a', 0x86, 'w', 'o', 'r', 'd', 0x87, 'b'}, "awordb"},
        {"0x8A is a line break", {'A', 0x8A, 'B'}, "A\r\nB"},
        {"8859-5: no-break space, soft hyphen, Cyrillic A", {0x01, 0xA0, 0xAD, 0xB0}, "\u00A0\u00AD\u0410"},
        {"8859-5 word", {0x01, 0xBF, 0xD5, 0xE0, 0xD2, 0xEB, 0xD9}, "Первый"},
        {"8859-7 through the 0x10 selector", {0x10, 0x00, 0x07, 0xE1, 0xE2}, "αβ"},
        {"8859-15 euro sign", {0x0B, 0xA4}, "€"},
        {"default table: a non-spacing acute joins the next letter", {'C', 'a', 'f', 0xC2, 'e'}, "Café"},
        {"default table keeps characters above 0x7F", {0xFB}, "ß"},
        {"UCS-2", {0x11, 0x04, 0x1F, 0x00, 0x41, 0x4E, 0x2D}, "ПA中"},
        {"UCS-2 line break control", {0x11, 0x00, 'a', 0xE0, 0x8A, 0x00, 'b'}, "a\r\nb"},
        {"UTF-8 passed on without its selector", {0x15, 0xC3, 0x9C, 'n', 0xE4, 0xB8, 0xAD}, "Ün中"},
        {"UTF-8 keeps bytes 0x80-0x9F inside characters", {0x15, 0xD0, 0x9F}, "П"},
        {"broken UTF-8 becomes a replacement character", {0x15, 'a', 0xC3, 'b'}, "a\uFFFDb"},
        {"a reserved selector keeps ASCII", {0x1E, 'o', 'k', 0xE9}, "ok\uFFFD"},
    };
    for (const CTextCase& c : cases)
        EXPECT_EQ(Decode(c.field), c.expected) << c.why;
}

TEST(DvbTextTest, LongTextIsCutBetweenCharacters)
{
    std::vector<uint8_t> field{0x15};
    for (int i = 0; i < 100; ++i)
        field.insert(field.end(), {0xD0, 0x96});  // Ж, two bytes each
    // The 100 letters need 200 bytes, and a cut at exactly 127 would leave a lone 0xD0 at the end.
    const std::string text = Decode(field);
    EXPECT_EQ(text.size(), 126u);  // 63 whole characters fit 127 bytes
    EXPECT_EQ(text.substr(0, 2), "Ж");
}

// Bits written most significant first, padded with zeros.
std::vector<uint8_t> Compressed(uint8_t table, const std::string& bits)
{
    std::vector<uint8_t> field{0x1F, table};
    for (size_t i = 0; i < bits.size(); i += 8) {
        uint8_t byte = 0;
        // The bounds test comes before the access, so missing bits shift in as zeros: "001001"
        // becomes 00100100, which is 0x24.
        for (size_t k = 0; k < 8; ++k)
            byte = uint8_t(byte << 1 | (i + k < bits.size() && bits[i + k] == '1'));
        field.push_back(byte);
    }
    return field;
}

TEST(DvbTextTest, CompressedText)
{
    const std::string escape = "11111111011010011110";
    // Padding is decoded too: in the first row 00 is T, 0 is h, and the five added zeros are the
    // unknown code that ends the text with dots. After the escape eight bits are the character
    // itself, so 01010001 is 0x51, Q. The 0xFB row closes with a raw zero byte and therefore gets
    // no dots.
    const CTextCase cases[] = {
        {"T then h, then a code the tables do not hold", Compressed(1, "00" "0"), "Th..."},
        {"T then r", Compressed(1, "00" "1001"), "Tr..."},
        {"escape, raw Q", Compressed(1, escape + "01010001"), "Q..."},
        {"escape, raw control character stops", Compressed(1, escape + "00010000"), ""},
        {"escape, raw character above 0x7F stays escaped; default table", Compressed(1, escape + "11111011" + "00000000"), "ß"},
        {"table 2 at the start: H", Compressed(2, "00000"), "H..."},
        {"table 2 at the start: J", Compressed(2, "0001"), "J..."},
    };
    for (const CTextCase& c : cases)
        EXPECT_EQ(Decode(c.field), c.expected) << c.why;
}

TEST(DvbTextTest, LanguageCodes)
{
    // The zero in third place comes back as a dot, which keeps the code three characters long.
    const std::vector<uint8_t> german{0x52, 0x01, 0x07, 0x0A, 0x04, 'd', 'e', 0x00, 0x00};
    EXPECT_EQ(GetIso639Language(german.data(), german.size()), "de.");
    const std::vector<uint8_t> english{0x0A, 0x04, 'e', 'n', 'g', 0x00, 0x0A, 0x04, 'f', 'r', 'a', 0x00};
    EXPECT_EQ(GetIso639Language(english.data(), english.size()), "eng");
    const std::vector<uint8_t> none{0x52, 0x01, 0x07};
    EXPECT_EQ(GetIso639Language(none.data(), none.size()), "");
    // The first length claims nine bytes where six are left, so the search ends there although an
    // ISO 639 descriptor follows.
    const std::vector<uint8_t> cut{0x52, 0x09, 0x0A, 0x04, 'e', 'n', 'g', 0x00};  // first one does not fit
    EXPECT_EQ(GetIso639Language(cut.data(), cut.size()), "");
    const std::vector<uint8_t> control{0x0A, 0x04, 'e', 0x01, 'g', 0x00};
    EXPECT_EQ(GetIso639Language(control.data(), control.size()), "e.g");
}

TEST(DvbTextTest, SupplementaryAudioLanguage)
{
    struct Case {
        std::vector<uint8_t> descriptors;
        const char* language;
        const char* why;
    };
    // The byte after extension tag 0x06 carries the language flag in its lowest bit: 0x87 has it
    // set, 0x86 has it clear. The row that does not fit claims nine bytes with five left.
    const Case cases[] = {
        {{0x0A, 0x04, 'e', 'n', 'g', 0x00, 0x7F, 0x05, 0x06, 0x87, 'f', 'r', 'a'}, "fra", "its own language"},
        {{0x7F, 0x02, 0x06, 0x86}, "", "no language code present"},
        {{0x7F, 0x05, 0x06, 0x86, 'f', 'r', 'a'}, "", "the flag says none, whatever follows"},
        {{0x7F, 0x05, 0x07, 0x87, 'f', 'r', 'a'}, "", "another extension descriptor"},
        {{0x7F, 0x09, 0x06, 0x87, 'f', 'r', 'a'}, "", "a descriptor that does not fit"},
        {{0x0A, 0x04, 'e', 'n', 'g', 0x00}, "", "an ISO 639 descriptor alone"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetSupplementaryAudioLanguage(c.descriptors.data(), c.descriptors.size()), c.language) << c.why;
}

}  // namespace
