/*
 * Collects the rows of one configured teletext page and turns them into coloured runs of text.
 * ProcessPacket sorts packets by row number: headers open and close the page, display rows and
 * X/26 triplets fill m_page, and M/29 selects the character set. Bytes are converted as they
 * arrive, so the character set must be chosen before the rows it applies to. The next accepted
 * header closes the page; PageToLines then runs the rows through DecodeTeletextRow and cuts them
 * where the foreground colour changes. While m_receiving is false, rows and triplets are dropped.
 */
#include "processors/TeletextDecoder.h"

#include <algorithm>
#include <iterator>
#include <cwctype>

#include "processors/TeletextTables.h"

namespace {

constexpr int kHeaderRow = 0;
constexpr int kLastDisplayRow = 23;
constexpr int kEnhancementRow = 26;
constexpr int kDesignationRow = 29;
constexpr int kEnhancementOnlyRow = 24;  // filled by X/26 alone
constexpr int kTripletsPerPacket = 13;
constexpr int kModeSetActivePosition = 0x04;
constexpr int kModeG2Character = 0x0F;
constexpr int kModeG0Character = 0x10;  // G0 character without diacritical mark
constexpr int kModeFirstDiacritic = 0x11;
constexpr int kModeLastDiacritic = 0x1F;
constexpr BYTE kControlBitSerial = 0x01;  // C11 in the last header control byte
// A cell no packet has written yet. Zero cannot mark it: 0x00 is the alpha
// black attribute that a row packet may carry.
constexpr char16_t kUnwrittenCell = 0xFFFF;

bool IsSpace(char16_t c)
{
    // iswspace follows the C locale, so which characters beyond ASCII count as white space depends
    // on the process locale.
    return std::iswspace(static_cast<wint_t>(c)) != 0;
}

void TrimLeft(std::u16string& text)
{
    size_t first = 0;
    while (first < text.size() && IsSpace(text[first])) {
        ++first;
    }
    text.erase(0, first);
}

// Ends a run: trims `text` in place, stores it unless it was all blank, and empties it so the
// caller can gather the next run in the same string.
void AppendTrimmedLine(std::vector<CTeletextLine>& lines, int row, int colour, std::u16string& text)
{
    TrimRight(text);
    TrimLeft(text);
    if (!text.empty()) {
        lines.push_back(CTeletextLine{static_cast<BYTE>(row), static_cast<BYTE>(colour), text});
    }
    text.clear();
}

uint32_t TripletAt(const BYTE* bytes)
{
    return bytes[0] | (static_cast<uint32_t>(bytes[1]) << 8) | (static_cast<uint32_t>(bytes[2]) << 16);
}

}  // namespace

void TrimRight(std::u16string& text)
{
    size_t end = text.size();
    while (end > 0 && IsSpace(text[end - 1])) {
        --end;
    }
    text.resize(end);
}

// Walks the row left to right with the state a row starts in: white on black, no flags, hold off.
// Codes that change `flags`, `background` or `hold` directly already count for their own cell; the
// others wait in the next/After variables until the cell is stored.
CTeletextRowCells DecodeTeletextRow(const char16_t* row)
{
    CTeletextRowCells cells;
    BYTE foreground = 7;
    BYTE background = 0;
    BYTE flags = 0;
    bool hold = false;
    uint16_t held = 0x20;

    for (int column = 0; column < kTeletextColumns; ++column) {
        const char16_t ch = row[column];
        CTeletextCell& cell = cells[column];
        // Set-after attributes take effect from the following cell.
        BYTE nextForeground = foreground;
        BYTE setAfter = 0;
        BYTE clearAfter = 0;
        bool releaseAfter = false;
        bool neverHeld = false;

        if (ch < 0x20) {
            switch (ch) {
            case 0x00: case 0x01: case 0x02: case 0x03: case 0x04: case 0x05: case 0x06: case 0x07:
                nextForeground = static_cast<BYTE>(ch);
                clearAfter = kCellConceal | kCellMosaic | kCellSeparated;
                break;
            case 0x08: setAfter = kCellFlash; break;
            case 0x09: clearAfter = kCellFlash; break;
            case 0x0C: clearAfter = kCellDoubleHeight; break;
            case 0x0D: setAfter = kCellDoubleHeight; break;
            // These three codes show a space even while hold is on.
            case 0x0E: case 0x0F: case 0x1B: neverHeld = true; break;
            case 0x10: case 0x11: case 0x12: case 0x13: case 0x14: case 0x15: case 0x16: case 0x17:
                nextForeground = static_cast<BYTE>(ch & 7);
                setAfter = kCellMosaic;
                clearAfter = kCellConceal;
                break;
            case 0x18: flags |= kCellConceal; break;
            case 0x19: flags &= static_cast<BYTE>(~kCellSeparated); break;
            case 0x1A: flags |= kCellSeparated; break;
            case 0x1C: background = 0; break;
            // Takes the colour in force before this cell. After 0x01 then 0x1D the background is
            // red from the 0x1D cell on, because the red took effect at the end of the cell
            // before.
            case 0x1D: background = foreground; break;
            case 0x1E: hold = true; break;
            case 0x1F:
                releaseAfter = true;
                clearAfter = kCellSeparated;
                break;
            default: break;  // 0x0A, 0x0B: boxing does not reach the text
            }
        }

        cell.foreground = foreground;
        cell.background = background;
        cell.flags = flags;
        const bool mosaic = (flags & kCellMosaic) != 0;
        if (ch < 0x20) {
            cell.character = (hold && mosaic && !neverHeld) ? held : 0x20;
        } else if (mosaic && (ch & 0xA0) == 0x20) {
            // Mosaic codes are packed into 0x00..0x1F and 0x80..0x9F: 0x35 becomes 0x15 and 0x7F
            // becomes 0x9F. Codes 0x40..0x5F fail the test above and stay letters in mosaic mode.
            // The value is kept for later attribute cells under hold.
            held = static_cast<uint16_t>(ch < 0x40 ? ch - 0x20 : ch + 0x20);
            cell.character = held;
        } else {
            cell.character = ch;
        }

        foreground = nextForeground;
        flags = static_cast<BYTE>((flags | setAfter) & ~clearAfter);
        if (releaseAfter) {
            hold = false;
        }
    }
    return cells;
}

CTeletextDecoder::CTeletextDecoder()
{
    // m_page has no initializer, so it must be filled before the first packet.
    ClearPage();
}

void CTeletextDecoder::ClearPage()
{
    for (auto& row : m_page) {
        std::fill(std::begin(row), std::end(row), kUnwrittenCell);
    }
}

void CTeletextDecoder::Reset()
{
    // m_lines and m_m29Designation are left alone, so the last closed page stays readable and an
    // M/29 choice still overrides later headers.
    ClearPage();
    m_receiving = false;
}

bool CTeletextDecoder::ProcessPacket(int dataUnitId, const BYTE* packet)
{
    const BYTE a0 = TeletextHammingOrZero(packet[2]);
    const BYTE a1 = TeletextHammingOrZero(packet[3]);
    // The low three bits are the magazine, with 0 standing for 8, and the upper five the row. With
    // a0 = 8 and a1 = 14 the address is 0xE8, giving row 29 of magazine 8.
    const int address = ((a0 & 0x0F) | (a1 << 4)) & 0xFF;
    const int row = address >> 3;
    const int magazine = (a0 & 7) == 0 ? 8 : (a0 & 7);
    const BYTE* data = packet + 4;

    // Headers go first, ahead of the magazine test, because a header of another magazine can also
    // close the page being received.
    if (row == kHeaderRow) {
        return ProcessHeader(dataUnitId, magazine, data);
    }
    if (magazine != ConfiguredMagazine()) {
        return false;
    }
    if (row <= kLastDisplayRow) {
        ProcessDisplayRow(row, data);
    } else if (row == kEnhancementRow) {
        ProcessEnhancements(data);
    } else if (row == kDesignationRow) {
        ProcessDesignation(TeletextHammingOrZero(data[0]) & 0x0F, data);
    }
    return false;
}

bool CTeletextDecoder::ProcessHeader(int dataUnitId, int magazine, const BYTE* data)
{
    const BYTE units = TeletextHammingOrZero(data[0]);
    const BYTE tens = TeletextHammingOrZero(data[1]);
    const BYTE control = TeletextHammingOrZero(data[7]);

    // Subtitle filter: in parallel transmission only subtitle data units
    // carry headers that concern us.
    if ((control & kControlBitSerial) == 0 && dataUnitId != 3) {
        return false;
    }
    bool completed = false;
    // A header that passed the filter ends the page whatever its number, even a repeat of the same
    // page, which is then opened again below. The lines must be built before the buffer is
    // cleared.
    if (m_receiving) {
        PageToLines();
        ClearPage();
        m_receiving = false;
        completed = true;
    }
    const int page = (magazine << 8) | ((tens & 0x0F) << 4) | (units & 0x0F);
    if (page != m_configuredPage) {
        return completed;
    }
    ClearPage();
    m_receiving = true;
    // An M/29 designation, once seen, wins over the three bits in the header. Without one, a
    // control value of 0x09 means serial transmission and designation 4.
    const int designation = m_m29Designation >= 0 ? m_m29Designation : (control >> 1) & 7;
    m_charset.RemapG0Charset(static_cast<BYTE>(designation));
    return completed;
}

void CTeletextDecoder::ProcessDisplayRow(int row, const BYTE* data)
{
    if (!m_receiving) {
        return;
    }
    for (int column = 0; column < kTeletextColumns; ++column) {
        // Only unwritten cells are filled, so an X/26 character that came before its row survives,
        // and a repeated row does not replace the first copy.
        if (m_page[row][column] == kUnwrittenCell) {
            m_page[row][column] = m_charset.Convert(data[column]);
        }
    }
}

void CTeletextDecoder::ProcessEnhancements(const BYTE* data)
{
    if (!m_receiving) {
        return;
    }
    // Each packet starts at row 0, which PageToLines does not read, so characters sent before a
    // row address never reach the text.
    int workingRow = 0;
    for (int k = 0; k < kTripletsPerPacket; ++k) {
        // data[0] is skipped; the 13 triplets fill the remaining 39 bytes. A triplet that cannot
        // be corrected is passed over and the rest are still applied.
        const int32_t triplet = UnHam2418(TripletAt(data + 1 + 3 * k));
        if (triplet < 0) {
            continue;
        }
        const int address = triplet & 0x3F;
        const int mode = (triplet >> 6) & 0x1F;
        const int value = (triplet >> 11) & 0x7F;
        const bool rowAddress = address >= kTeletextColumns;
        const bool diacritic = mode >= kModeFirstDiacritic && mode <= kModeLastDiacritic;

        if (mode == kModeSetActivePosition) {
            if (rowAddress) {
                // Address 40 means row 24 and 41..63 mean rows 1..23. Address 61 selects row 21; a
                // following triplet with address 10, mode 0x12 and value 'e' then puts é in column
                // 10 of that row.
                workingRow = address == kTeletextColumns ? kEnhancementOnlyRow : address - kTeletextColumns;
            }
        } else if (diacritic && rowAddress) {
            return;  // termination
        } else if (mode == kModeG2Character && !rowAddress && value > 0x1F) {
            WriteEnhancedCell(workingRow, address, TeletextG2Character(value));
        } else if ((diacritic || mode == kModeG0Character) && !rowAddress) {
            WriteEnhancedCell(workingRow, address, EnhancedCharacter(mode, value));
        }
    }
}

void CTeletextDecoder::ProcessDesignation(int designationCode, const BYTE* data)
{
    if ((designationCode & 0xFB) != 0) {
        return;  // only M/29/0 and M/29/4 designate the default set
    }
    const int32_t triplet = UnHam2418(TripletAt(data + 1));
    // Bits 0..6 are the page function and coding; only a basic Level 1
    // page in 7-bit odd parity has a designation we can apply.
    if (triplet < 0 || (triplet & 0x7F) != 0) {
        return;
    }
    // Kept for later headers and also applied at once, so rows still to come use it, while cells
    // already converted keep their characters.
    m_m29Designation = (triplet >> 7) & 0x7F;
    m_charset.RemapG0Charset(static_cast<BYTE>(m_m29Designation));
}

// Overwrites whatever the cell holds, unlike ProcessDisplayRow. Values below 0x20 must not be
// stored, since DecodeTeletextRow would take them for attributes and could change the rest of the
// row. Callers pass a column below 40.
void CTeletextDecoder::WriteEnhancedCell(int row, int column, char16_t character)
{
    // An enhancement without a character shows a space, never an attribute.
    m_page[row][column] = character < 0x20 ? u' ' : character;
}

char16_t CTeletextDecoder::EnhancedCharacter(int mode, int value) const
{
    const bool letter = (value >= 'A' && value <= 'Z') || (value >= 'a' && value <= 'z');
    // Mode 0x12 with 'e' gives é. A letter without a precomposed form for the mark yields 0 here,
    // which WriteEnhancedCell turns into a space; digits and signs fall through to plain G0.
    if (letter && mode != kModeG0Character) {
        return TeletextDiacriticLetter(mode, value);
    }
    // Triplet data is protected by its Hamming code and has no parity bit:
    // the character is taken as it is, without the mark we cannot compose.
    return m_charset.G0(value);
}

void CTeletextDecoder::PageToLines()
{
    m_lines.clear();
    // Starts at 1 because row 0 is the header, and includes row 24, which only enhancements can
    // fill.
    for (int row = 1; row <= kEnhancementOnlyRow; ++row) {
        char16_t shown[kTeletextColumns];
        for (int column = 0; column < kTeletextColumns; ++column) {
            const char16_t c = m_page[row][column];
            shown[column] = c == kUnwrittenCell ? u' ' : c;
        }
        const CTeletextRowCells cells = DecodeTeletextRow(shown);
        std::u16string text;
        int previousColour = 7;
        for (const CTeletextCell& cell : cells) {
            // A colour code's own cell still has the old colour, so it ends the old run as a space
            // that trimming removes. "AB", 0x01, "CD" gives "AB" in colour 7 and "CD" in colour 1.
            // Starting from 7 matches the decoder's initial foreground.
            if (cell.foreground != previousColour) {
                AppendTrimmedLine(m_lines, row, previousColour, text);
            }
            const bool blank = cell.character == 0 || (cell.flags & kCellMosaic) != 0;
            text.push_back(blank ? u' ' : static_cast<char16_t>(cell.character));
            previousColour = cell.foreground;
        }
        AppendTrimmedLine(m_lines, row, previousColour, text);
    }
}
