// Teletext subtitle page decoder: follows one page of one teletext stream,
// fills a 25 x 40 page buffer from row packets and X/26 enhancements, and
// hands back the page's visible text as runs of one colour per row.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/base/Types.h"
#include "processors/TeletextCharset.h"

// One run of text of one teletext foreground colour on one row.
struct CTeletextLine {
    BYTE row = 0;          // 1..24
    BYTE colour = 7;       // 0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white
    std::u16string text;   // never empty, no leading or trailing white space
};

constexpr BYTE kCellDoubleHeight = 0x01;
constexpr BYTE kCellFlash = 0x04;
constexpr BYTE kCellConceal = 0x08;
constexpr BYTE kCellMosaic = 0x10;
constexpr BYTE kCellSeparated = 0x20;

// One decoded row position.
struct CTeletextCell {
    uint16_t character = 0x20;
    BYTE foreground = 7;
    BYTE background = 0;
    BYTE flags = 0;  // kCell* bits
};

constexpr int kTeletextColumns = 40;
constexpr int kTeletextPageRows = 25;
constexpr int kTeletextPacketSize = 44;  // data field of one EBU teletext data unit

using CTeletextRowCells = std::array<CTeletextCell, kTeletextColumns>;

// Applies the Level 1 spacing attributes of one page-buffer row.
CTeletextRowCells DecodeTeletextRow(const char16_t* row);

// Removes trailing wide white space in place.
void TrimRight(std::u16string& text);

// Thread contract: a decoder belongs to the one thread that runs its
// subtitle item; it shares no state with other decoders, so items on other
// threads or with other national subsets never influence it.
class CTeletextDecoder {
public:
    static constexpr int kDefaultPage = 0x888;

    CTeletextDecoder();

    // `packet` is the 44-byte data field of a data unit (id 2 or 3), every
    // byte already bit-reversed. True exactly when this packet was a page
    // header that closed the page being received; Lines() then hold it.
    bool ProcessPacket(int dataUnitId, const BYTE* packet);

    // Rebuilds the lines from the page buffer.
    void PageToLines();

    const std::vector<CTeletextLine>& Lines() const { return m_lines; }
    // Magazine in bits 8..11 (1..8), tens in 4..7, units in 0..3 (0x888).
    void SetConfiguredPage(int page) { m_configuredPage = page; }
    int ConfiguredPage() const { return m_configuredPage; }
    bool IsReceiving() const { return m_receiving; }
    // Clears the page buffer and stops receiving; the character set stays.
    void Reset();

    void RemapG0Charset(BYTE code) { m_charset.RemapG0Charset(code); }
    const CTeletextCharset& Charset() const { return m_charset; }

private:
    bool ProcessHeader(int dataUnitId, int magazine, const BYTE* data);
    void ProcessDisplayRow(int row, const BYTE* data);
    void ProcessEnhancements(const BYTE* data);
    void ProcessDesignation(int designationCode, const BYTE* data);
    char16_t EnhancedCharacter(int mode, int value) const;
    void WriteEnhancedCell(int row, int column, char16_t character);
    void ClearPage();
    int ConfiguredMagazine() const { return (m_configuredPage >> 8) & 0x0F; }

    std::vector<CTeletextLine> m_lines;
    int m_configuredPage = kDefaultPage;
    bool m_receiving = false;
    char16_t m_page[kTeletextPageRows][kTeletextColumns];  // characters; kUnwrittenCell until written
    CTeletextCharset m_charset;
    int m_m29Designation = -1;  // last M/29 designation, -1 before the first
};
