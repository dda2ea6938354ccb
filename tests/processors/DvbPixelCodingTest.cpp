// Exact code strings of the 2-, 4- and 8-bit pixel coders for lines whose
// coding the DVB subtitle standard fixes bit for bit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "processors/BitWriter.h"
#include "processors/DvbPixelCoding.h"

namespace {

// Checks the pixel coders by comparing their output with code strings written out by hand.
// EncodeLine runs one line through the coder of the chosen depth and turns the written bytes into
// a string of 0s and 1s; Aligned brings the expected codes into the same form, so both sides
// compare as text. The later tests work on bytes instead: whole fields from WritePixelDataField,
// and CBitWriter at the end of its buffer.
enum class Depth { k2Bit, k4Bit, k8Bit };

std::string Bits(const std::vector<BYTE>& buffer, size_t byteCount)
{
    std::string bits;
    for (size_t i = 0; i < byteCount; ++i) {
        // The highest bit comes first, so 0x0C reads 00001100, the order in which the codes are
        // written.
        for (int b = 7; b >= 0; --b)
            bits += ((buffer[i] >> b) & 1) ? '1' : '0';
    }
    return bits;
}

std::string Strip(std::string text)
{
    std::erase(text, ' ');
    return text;
}

// The bits one coder writes for a line, end code and alignment included.
std::string EncodeLine(Depth depth, const std::vector<BYTE>& line)
{
    std::vector<BYTE> buffer(4096, 0xA5);  // garbage: every bit must be written
    CBitWriter writer(buffer.data(), buffer.size());
    const int width = int(line.size());
    if (depth == Depth::k2Bit)
        Encode2BitPixelLine(writer, line.data(), width);
    else if (depth == Depth::k4Bit)
        Encode4BitPixelLine(writer, line.data(), width);
    else
        Encode8BitPixelLine(writer, line.data(), width);
    // Bits reads whole bytes, so the coder has to end its line on a byte boundary with the padding
    // written.
    EXPECT_TRUE(writer.IsByteAligned());
    return Bits(buffer, writer.BytesWritten());
}

std::vector<BYTE> PixelRun(size_t n, BYTE value)
{
    return std::vector<BYTE>(n, value);
}

std::vector<BYTE> Join(std::vector<BYTE> a, const std::vector<BYTE>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Pads a bit string with zeros to a whole number of bytes.
std::string Aligned(std::string bits)
{
    // Blanks have to go first, or they would count towards the length. A 2-bit pixel 01 with its
    // end code 000000 is already 8 bits and gets no padding.
    bits = Strip(bits);
    while (bits.size() % 8 != 0)
        bits += '0';
    return bits;
}

// Line end codes per depth. The blanks only group the bits for reading.
constexpr const char* kEnd2 = "00 0 0 00";
constexpr const char* kEnd4 = "0000 0000";
constexpr const char* kEnd8 = "00000000 0 0000000";

}  // namespace

TEST(DvbPixelCoding, LinesWithKnownCodeStrings)
{
    struct Case {
        Depth depth;
        std::vector<BYTE> line;
        std::string expected;  // before the end code
        const char* why;
    };
    // A run code holds the length minus the shortest length of its range. At 4 bits, 10 zeros give
    // 10 - 9 = 0001, 25 pixels give 25 - 25 = 0 and 280 give 255. At 2 bits, 10 gives 10 - 3 =
    // 111, 27 gives 27 - 12 = 1111 and 284 gives 284 - 29 = 255. The 8-bit code holds the length
    // itself: 73 is 1001001.
    const Case cases[] = {
        {Depth::k4Bit, PixelRun(3, 5), "0101 0101 0101", "three coloured pixels go singly"},
        {Depth::k4Bit, PixelRun(3, 0), "0000 0 001", "three pixels of 0 are a short zero run"},
        {Depth::k4Bit, PixelRun(8, 9), "1001 0000 1 0 11 1001", "a run of 8 is a single pixel and a run of 7"},
        {Depth::k4Bit, PixelRun(8, 0), "0000 1 1 00 0000 0 101", "also for pixel 0"},
        {Depth::k4Bit, PixelRun(1, 0), "0000 1 1 00", "one pixel of 0"},
        {Depth::k4Bit, PixelRun(2, 0), "0000 1 1 01", "two pixels of 0"},
        {Depth::k4Bit, PixelRun(10, 0), "0000 1 1 10 0001 0000", "zero run of 10 takes the 9-24 code"},
        {Depth::k4Bit, PixelRun(25, 3), "0000 1 1 11 00000000 0011", "25 is the shortest long run"},
        {Depth::k4Bit, Join(PixelRun(280, 1), PixelRun(1, 1)), "0000 1 1 11 11111111 0001 0001",
         "a run longer than 280 continues with the same colour"},
        {Depth::k2Bit, PixelRun(11, 2), "10 00 1 111 10", "a run of 11 is a single pixel and a run of 10"},
        {Depth::k2Bit, PixelRun(28, 1), "01 00 0 0 10 1111 01", "a run of 28 is a single pixel and a run of 27"},
        {Depth::k2Bit, PixelRun(1, 0), "00 0 1", "one pixel of 0"},
        {Depth::k2Bit, PixelRun(2, 0), "00 0 0 01", "two pixels of 0"},
        {Depth::k2Bit, PixelRun(2, 3), "11 11", "two coloured pixels go singly"},
        {Depth::k2Bit, PixelRun(284, 3), "00 0 0 11 11111111 11", "the longest 2-bit run"},
        {Depth::k8Bit, PixelRun(200, 7), "00000000 1 1111111 00000111 00000000 1 1001001 00000111",
         "127 pixels, then the remaining 73"},
        {Depth::k8Bit, PixelRun(2, 0xC4), "11000100 11000100", "two coloured pixels go singly"},
        {Depth::k8Bit, PixelRun(1, 0), "00000000 0 0000001", "one pixel of 0"},
        {Depth::k8Bit, PixelRun(127, 0), "00000000 0 1111111", "the longest zero run"},
        {Depth::k2Bit, {}, "", "a zero-width line has only its end code"},
        {Depth::k4Bit, {}, "", "a zero-width line has only its end code"},
        {Depth::k8Bit, {}, "", "a zero-width line has only its end code"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const char* end = c.depth == Depth::k2Bit ? kEnd2 : c.depth == Depth::k4Bit ? kEnd4 : kEnd8;
        // The end code is joined on before the padding, so the zeros stand behind it and not
        // between the pixels and the end code.
        EXPECT_EQ(EncodeLine(c.depth, c.line), Aligned(c.expected + end));
    }
}

TEST(DvbPixelCoding, OnlyTheLowBitsOfAPixelAreSent)
{
    // 0x15 and 0x05 share the low four bits 0101; 0x06 and 0x02 share the low two bits 10.
    EXPECT_EQ(EncodeLine(Depth::k4Bit, {0x15}), EncodeLine(Depth::k4Bit, {0x05}));
    EXPECT_EQ(EncodeLine(Depth::k2Bit, {0x06}), EncodeLine(Depth::k2Bit, {0x02}));
}

TEST(DvbPixelCoding, A720PixelBlankLineIsElevenBytes)
{
    const std::vector<BYTE> line = PixelRun(720, 0);
    const CSubtitlePixelView view{line.data(), 720, 720, 1};
    std::vector<BYTE> buffer(64, 0x5A);
    CBitWriter writer(buffer.data(), buffer.size());
    WritePixelDataField(writer, view, 16, true);
    ASSERT_EQ(writer.BytesWritten(), 11u);
    // 720 splits into 280 + 280 + 160, and 160 - 25 = 135 is 10000111. The type byte, three codes
    // of 20 bits and the end code make 76 bits, padded to 80; the line-end byte 0xF0 is the
    // eleventh byte.
    const std::string expected = Aligned(std::string("00010001") + "0000 1 1 11 11111111 0000" +
                                         "0000 1 1 11 11111111 0000" + "0000 1 1 11 10000111 0000" + kEnd4) +
                                 "11110000";
    EXPECT_EQ(Bits(buffer, 11), expected);

    CBitWriter bottom(buffer.data(), buffer.size());
    WritePixelDataField(bottom, view, 16, false);
    EXPECT_EQ(bottom.BytesWritten(), 0u) << "a region of height 1 has an empty bottom field";
}

TEST(DvbPixelCoding, FieldsTakeAlternateLinesWithTheDataTypeOfTheClut)
{
    // Four lines, each a single pixel of its own line number.
    const std::vector<BYTE> bitmap = {0, 1, 2, 3};
    const CSubtitlePixelView view{bitmap.data(), 1, 1, 4};
    struct Case {
        int entries;
        bool top;
        std::vector<BYTE> bytes;
    };
    const Case cases[] = {
        {16, true, {0x11, 0x0C, 0x00, 0xF0, 0x11, 0x20, 0x00, 0xF0}},  // 0000 1100 | 0000 0000; 0010 0000 0000 + pad
        {16, false, {0x11, 0x10, 0x00, 0xF0, 0x11, 0x30, 0x00, 0xF0}},
        {4, false, {0x10, 0x40, 0xF0, 0x10, 0xC0, 0xF0}},  // 01 000000 | 11 000000
        {256, true, {0x12, 0x00, 0x01, 0x00, 0x00, 0xF0, 0x12, 0x02, 0x00, 0x00, 0xF0}},
    };
    for (const Case& c : cases) {
        // With a fill of 0xFF, a padding bit that is never written shows up as a 1.
        std::vector<BYTE> buffer(64, 0xFF);
        CBitWriter writer(buffer.data(), buffer.size());
        WritePixelDataField(writer, view, c.entries, c.top);
        // The sizes must agree before the next line cuts that many bytes out of the buffer.
        ASSERT_EQ(writer.BytesWritten(), c.bytes.size()) << c.entries << (c.top ? " top" : " bottom");
        EXPECT_EQ(std::vector<BYTE>(buffer.begin(), buffer.begin() + c.bytes.size()), c.bytes);
    }
}

TEST(BitWriter, StopsAtTheBufferEndAndSaysSo)
{
    std::vector<BYTE> buffer(3, 0);
    // The writer is told of two bytes out of three; the third shows whether anything is written
    // past the end.
    CBitWriter writer(buffer.data(), 2);
    writer.WriteBits(0xABCD, 16);
    EXPECT_FALSE(writer.Overflowed());
    // The first 16 bits fill the two bytes exactly, which is not an overflow yet; these two are
    // the first that do not fit.
    writer.WriteBits(0x3, 2);
    EXPECT_TRUE(writer.Overflowed());
    EXPECT_EQ(buffer[2], 0) << "nothing lands behind the end";
    // A word at offset 1 would cover bytes 1 and 2, and byte 2 is outside.
    EXPECT_FALSE(writer.PatchWord16(1, 5)) << "a field must lie inside the buffer";
    EXPECT_FALSE(writer.PatchWord16(0, 0x10000)) << "a length above 65535 never wraps";
    // A patch inside the buffer still works after an overflow.
    EXPECT_TRUE(writer.PatchWord16(0, 0x1234));
    EXPECT_EQ(buffer[0], 0x12);
}
