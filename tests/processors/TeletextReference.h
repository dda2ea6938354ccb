// Test material for the teletext decoder: packets composed with libzvbi's
// own Hamming and parity coders, multiplexed into DVB PES by libzvbi, and
// decoded both by our decoder and by libzvbi's page decoder.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "processors/TeletextDecoder.h"

using CTeletextPacket = std::array<uint8_t, 42>;  // address + 40 data bytes, as transmitted

struct CHeaderOptions {
    int magazine = 8;
    int page = 0x88;          // tens and units
    int national = 0;         // C12..C14, C12 as bit 0
    bool serial = true;       // C11
    bool subtitle = true;     // C6
};

CTeletextPacket ComposeHeader(const CHeaderOptions& options);
// `characters` are 7-bit codes; the row is padded with spaces.
CTeletextPacket ComposeRow(int magazine, int row, const std::vector<uint8_t>& characters);
CTeletextPacket ComposeRow(int magazine, int row, const std::string& ascii);
// X/26 with up to 13 triplets of 18 data bits (address | mode << 6 | data << 11);
// the rest are filled with termination markers.
CTeletextPacket ComposeEnhancement(int magazine, int designation, const std::vector<uint32_t>& triplets);
uint32_t EnhancementTriplet(int address, int mode, int data);
// M/29/0 designating `g0` (7-bit designation) as the default G0 set.
CTeletextPacket ComposeDesignation(int magazine, int g0);

// PES packets as libzvbi's DVB multiplexer builds them, one frame of lines
// per PES packet.
std::vector<std::vector<uint8_t>> MultiplexPes(const std::vector<CTeletextPacket>& packets);

// The data units of a PES packet: id and the 44-byte data field.
struct CDataUnit {
    int id = 0;
    std::array<uint8_t, 44> field{};
};
std::vector<CDataUnit> DataUnitsOfPes(const std::vector<uint8_t>& pes);

// Feeds the data units of the PES packets to a decoder, bit-reversed as
// a subtitle item does; returns how many calls completed a page.
int FeedDecoder(CTeletextDecoder& decoder, const std::vector<std::vector<uint8_t>>& pes);

// Hands one composed packet straight to a decoder as data unit `dataUnitId`.
bool FeedPacket(CTeletextDecoder& decoder, const CTeletextPacket& packet, int dataUnitId = 2);

// Decodes the PES packets with libzvbi and returns page `pgno` (e.g. 0x888)
// as lines built by the same run rule as ours (mosaics and cells hidden
// under double height read as spaces). Empty when libzvbi has no page.
std::vector<CTeletextLine> ReferenceLines(const std::vector<std::vector<uint8_t>>& pes, int pgno);

std::string Utf8(const std::u16string& text);
std::string Describe(const std::vector<CTeletextLine>& lines);
