// Compressed DVB text (EN 300 468 annex A.2 tables 1 and 2). The system carries
// only the rows of the two code tables listed below; a code outside them ends the
// text with "...", which is what a viewer sees for a name it cannot decode.
#include <cstdint>
#include <string>

#include "engine/DvbText.h"

namespace {

constexpr uint8_t kStop = 0;
constexpr uint8_t kEscape = 1;
constexpr size_t kHeaderBytes = 2;  // 0x1F and the table number
constexpr size_t kOverrunBytes = 4;  // reading may pass the field by this much (zeros)

struct CHuffmanCode {
    uint8_t table;     // 1 or 2
    uint8_t previous;  // previous character, 0 at the start
    const char* bits;  // code as a bit string
    uint8_t symbol;
};

constexpr CHuffmanCode kCodes[] = {
    {1, 0, "00", 'T'},
    {1, 0, "010", 'B'},
    {1, 0, "01100", 'L'},
    {1, 0, "11111111011010011110", kEscape},
    {1, 'T', "0", 'h'},
    {1, 'T', "101", 'o'},
    {1, 'T', "1000", 'e'},
    {1, 'T', "1001", 'r'},
    {2, 0, "00000", 'H'},
    {2, 0, "0001", 'J'},
};

class CBitCursor {
public:
    CBitCursor(const uint8_t* bytes, size_t length) : m_bytes(bytes), m_length(length) {}
    int Bit(size_t offset) const
    {
        const size_t position = m_position + offset;
        const size_t byte = position / 8;
        if (byte >= m_length)
            return 0;
        return (m_bytes[byte] >> (7 - position % 8)) & 1;
    }
    bool Matches(const char* bits) const
    {
        for (size_t i = 0; bits[i] != 0; ++i)
            if (Bit(i) != bits[i] - '0')
                return false;
        return true;
    }
    uint8_t ReadByte()
    {
        uint8_t value = 0;
        for (size_t i = 0; i < 8; ++i)
            value = uint8_t(value << 1 | Bit(i));
        m_position += 8;
        return value;
    }
    void Skip(size_t bits) { m_position += bits; }
    bool Exhausted() const { return m_position > (m_length + kOverrunBytes) * 8; }

private:
    const uint8_t* m_bytes;
    size_t m_length;
    size_t m_position = 0;
};

const CHuffmanCode* FindCode(const CBitCursor& cursor, uint8_t table, uint8_t previous)
{
    for (const CHuffmanCode& code : kCodes)
        if (code.table == table && code.previous == previous && cursor.Matches(code.bits))
            return &code;
    return nullptr;
}

}  // namespace

std::string DecodeHuffmanText(const uint8_t* bytes, size_t length)
{
    std::string text;
    if (bytes == nullptr || length < kHeaderBytes)
        return text;
    const uint8_t table = bytes[1] == 0x02 ? 2 : 1;
    CBitCursor cursor(bytes + kHeaderBytes, length - kHeaderBytes);
    uint8_t previous = 0;
    bool escaped = false;
    while (!cursor.Exhausted()) {
        uint8_t symbol;
        if (escaped) {
            symbol = cursor.ReadByte();
            if (symbol < 0x80) {
                escaped = false;
                if (symbol <= 0x1F)
                    break;  // a raw control character ends the text
                previous = symbol;
            }
        } else {
            const CHuffmanCode* code = FindCode(cursor, table, previous);
            if (code == nullptr)
                return text + "...";
            cursor.Skip(std::char_traits<char>::length(code->bits));
            symbol = code->symbol;
            if (symbol == kStop)
                break;
            if (symbol == kEscape) {
                escaped = true;
                continue;
            }
            previous = symbol & 0x7F;
        }
        if (text.size() < kHuffmanTextMaxBytes)
            text += char(symbol);
    }
    return text;
}
