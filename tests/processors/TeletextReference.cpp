/*
 * Builds teletext packets by hand, wraps them into DVB PES packets and reads them back, either
 * with the project's decoder or with libzvbi as the reference. The Compose functions give 42-byte
 * packets; MultiplexPes groups them into frames, and its output can go to both FeedDecoder and
 * ReferenceLines, so the two decoders see the same bytes. Both sides end in lists of
 * CTeletextLine, which Describe turns into comparable text. A page is closed by a following
 * header, so the packet list needs one after the rows.
 */
#include "TeletextReference.h"

#include <libzvbi.h>

#include <cwctype>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "processors/TeletextTables.h"

namespace {

constexpr int kLinesPerFrame = 16;
constexpr int kFirstLine = 7;

// Spreads the address over two Hamming 8/4 bytes: the first nibble holds the magazine and the
// lowest row bit, the second the remaining row bits. Magazine 8 is sent as 0. Magazine 8 with row
// 21 gives the nibbles 8 and 10.
void PutAddress(CTeletextPacket& p, int magazine, int row)
{
    p[0] = static_cast<uint8_t>(vbi_ham8((magazine & 7) | ((row & 1) << 3)));
    p[1] = static_cast<uint8_t>(vbi_ham8(row >> 1));
}

// Writes exactly `count` bytes, so short text is padded with spaces and long text is cut. The
// caller must keep first + count within 42. Bit 7 of a code is dropped to make room for odd
// parity.
void PutText(CTeletextPacket& p, int first, const std::vector<uint8_t>& characters, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const uint8_t c = i < characters.size() ? characters[i] : 0x20;
        p[first + i] = static_cast<uint8_t>(vbi_par8(c & 0x7F));
    }
}

struct CMuxSink {
    std::vector<std::vector<uint8_t>> pes;
};

// Copies the packet so that the result outlives the multiplexer. Returning FALSE instead would
// make vbi_dvb_mux_feed fail.
vbi_bool CollectPes(vbi_dvb_mux*, void* user, const uint8_t* packet, unsigned int size)
{
    static_cast<CMuxSink*>(user)->pes.emplace_back(packet, packet + size);
    return TRUE;
}

struct CReferenceDecoder {
    vbi_decoder* vbi = nullptr;
    double time = 0;
};

// Ignores the stream's timestamp and steps a clock by 40 ms a frame. vbi_decode takes an irregular
// step for dropped frames and resynchronises, which could lose the page being received.
vbi_bool DecodeFrame(vbi_dvb_demux*, void* user, const vbi_sliced* sliced, unsigned int lines, int64_t)
{
    auto* ref = static_cast<CReferenceDecoder*>(user);
    ref->time += 0.04;
    vbi_decode(ref->vbi, const_cast<vbi_sliced*>(sliced), static_cast<int>(lines), ref->time);
    return TRUE;
}

// Ends a run of one colour: trims both ends, stores it unless nothing is left, and empties `text`
// for the next run. A run of blanks therefore yields no line, and an empty run is harmless.
void FinishRun(std::vector<CTeletextLine>& lines, int row, int colour, std::u16string& text)
{
    TrimRight(text);
    size_t first = 0;
    while (first < text.size() && std::iswspace(text[first])) {
        ++first;
    }
    text.erase(0, first);
    if (!text.empty()) {
        lines.push_back(CTeletextLine{static_cast<BYTE>(row), static_cast<BYTE>(colour), text});
    }
    text.clear();
}

// True for the lower half of enlarged characters. Read as blanks, these cells keep the text from
// appearing again on the row below.
bool HiddenCell(const vbi_char& c)
{
    return c.size == VBI_DOUBLE_HEIGHT2 || c.size == VBI_DOUBLE_SIZE2 || c.size == VBI_OVER_BOTTOM;
}

}  // namespace

CTeletextPacket ComposeHeader(const CHeaderOptions& o)
{
    CTeletextPacket p{};
    PutAddress(p, o.magazine, 0);
    // The page number goes out units first: page 0x50 gives the nibbles 0 and 5.
    p[2] = static_cast<uint8_t>(vbi_ham8(o.page & 0x0F));
    p[3] = static_cast<uint8_t>(vbi_ham8((o.page >> 4) & 0x0F));
    p[4] = static_cast<uint8_t>(vbi_ham8(0));       // S1
    p[5] = static_cast<uint8_t>(vbi_ham8(0x8));     // S2, C4 erase page
    p[6] = static_cast<uint8_t>(vbi_ham8(0));       // S3
    p[7] = static_cast<uint8_t>(vbi_ham8(o.subtitle ? 0x8 : 0));  // S4, C5, C6 subtitle
    p[8] = static_cast<uint8_t>(vbi_ham8(0));       // C7..C10
    // The serial flag shares its nibble with the national bits: national 4 with serial set gives 1
    // | 8 = 9.
    p[9] = static_cast<uint8_t>(vbi_ham8((o.serial ? 1 : 0) | ((o.national & 7) << 1)));
    const std::string title = "Marlevo test 888";
    PutText(p, 10, std::vector<uint8_t>(title.begin(), title.end()), 32);
    return p;
}

CTeletextPacket ComposeRow(int magazine, int row, const std::vector<uint8_t>& characters)
{
    CTeletextPacket p{};
    PutAddress(p, magazine, row);
    PutText(p, 2, characters, 40);
    return p;
}

CTeletextPacket ComposeRow(int magazine, int row, const std::string& ascii)
{
    return ComposeRow(magazine, row, std::vector<uint8_t>(ascii.begin(), ascii.end()));
}

// Packs 6, 5 and 7 bits into 18. Address 61 (row 21 as 40 + 21) with mode 4 and data 0 gives 61 +
// 256 = 317.
uint32_t EnhancementTriplet(int address, int mode, int data)
{
    return static_cast<uint32_t>((address & 0x3F) | ((mode & 0x1F) << 6) | ((data & 0x7F) << 11));
}

CTeletextPacket ComposeEnhancement(int magazine, int designation, const std::vector<uint32_t>& triplets)
{
    CTeletextPacket p{};
    PutAddress(p, magazine, 26);
    p[2] = static_cast<uint8_t>(vbi_ham8(designation));
    // Thirteen triplets of three bytes fill bytes 3 to 41. Surplus triplets are dropped. A
    // termination marker ends the enhancement data, so a packet that another one continues needs
    // all 13 supplied.
    for (int k = 0; k < 13; ++k) {
        const uint32_t t = k < static_cast<int>(triplets.size()) ? triplets[k] : EnhancementTriplet(63, 0x1F, 0);
        vbi_ham24p(&p[3 + 3 * k], t);
    }
    return p;
}

CTeletextPacket ComposeDesignation(int magazine, int g0)
{
    CTeletextPacket p{};
    PutAddress(p, magazine, 29);
    p[2] = static_cast<uint8_t>(vbi_ham8(0));
    // Triplet 1: page function 0, coding 0, default G0/G2 designation,
    // second G0 set the same; further triplets: no side panels, CLUT defaults.
    vbi_ham24p(&p[3], static_cast<unsigned>((g0 & 0x7F) << 7) | (static_cast<unsigned>(g0 & 0x0F) << 14));
    // The second designation straddles two triplets: its low four bits end the first, its high
    // three begin this one. For 0x26 the first triplet is 0x1300 | 0x18000 = 0x19300 and the
    // second is 2.
    vbi_ham24p(&p[6], static_cast<unsigned>((g0 >> 4) & 7));
    for (int k = 2; k < 13; ++k) {
        vbi_ham24p(&p[3 + 3 * k], 0);
    }
    return p;
}

std::vector<std::vector<uint8_t>> MultiplexPes(const std::vector<CTeletextPacket>& packets)
{
    CMuxSink sink;
    std::unique_ptr<vbi_dvb_mux, decltype(&vbi_dvb_mux_delete)> mux(vbi_dvb_pes_mux_new(CollectPes, &sink),
                                                                    vbi_dvb_mux_delete);
    if (!mux) {
        throw std::runtime_error("libzvbi could not create a PES multiplexer");
    }
    int64_t pts = 90000;
    for (size_t first = 0; first < packets.size(); first += kLinesPerFrame) {
        std::vector<vbi_sliced> frame;
        for (size_t i = first; i < packets.size() && i < first + kLinesPerFrame; ++i) {
            vbi_sliced s{};
            s.id = VBI_SLICED_TELETEXT_B;
            s.line = static_cast<uint32_t>(kFirstLine + (i - first));
            std::copy(packets[i].begin(), packets[i].end(), s.data);
            frame.push_back(s);
        }
        if (!vbi_dvb_mux_feed(mux.get(), frame.data(), static_cast<unsigned>(frame.size()), VBI_SLICED_TELETEXT_B,
                              nullptr, nullptr, pts)) {
            throw std::runtime_error("libzvbi refused a frame of teletext lines");
        }
        // One frame of 40 ms is 3600 ticks of the 90 kHz clock.
        pts += 3600;
    }
    return sink.pes;
}

std::vector<CDataUnit> DataUnitsOfPes(const std::vector<uint8_t>& pes)
{
    std::vector<CDataUnit> units;
    if (pes.size() < 9 || pes[0] != 0 || pes[1] != 0 || pes[2] != 1) {
        return units;
    }
    // Byte 8 is the length of the optional header data. With 36 there, the first data unit starts
    // at 9 + 36 + 1 = 46.
    size_t pos = 9 + pes[8] + 1;  // PES header, then data_identifier
    while (pos + 2 <= pes.size()) {
        const int id = pes[pos];
        const size_t length = pes[pos + 1];
        // A unit that claims more bytes than remain ends the walk; the units found before it are
        // kept.
        if (pos + 2 + length > pes.size()) {
            break;
        }
        if ((id == 0x02 || id == 0x03) && length == 44) {
            CDataUnit unit;
            unit.id = id;
            std::copy(pes.begin() + pos + 2, pes.begin() + pos + 2 + 44, unit.field.begin());
            units.push_back(unit);
        }
        // Units of another id or length, such as stuffing, are stepped over by their own length.
        pos += 2 + length;
    }
    return units;
}

int FeedDecoder(CTeletextDecoder& decoder, const std::vector<std::vector<uint8_t>>& pes)
{
    int completed = 0;
    for (const auto& packet : pes) {
        for (const CDataUnit& unit : DataUnitsOfPes(packet)) {
            std::array<BYTE, 44> field;
            for (size_t i = 0; i < field.size(); ++i) {
                // The PES carries the bits of each byte in the opposite order to the one
                // ProcessPacket gets: framing code 0xE4 becomes 0x27.
                field[i] = g_teletextReverseBits[unit.field[i]];
            }
            if (decoder.ProcessPacket(unit.id, field.data())) {
                ++completed;
            }
        }
    }
    return completed;
}

// Bypasses the PES path. The composed bytes are already in the decoder's bit order, so nothing is
// reversed here.
bool FeedPacket(CTeletextDecoder& decoder, const CTeletextPacket& packet, int dataUnitId)
{
    std::array<BYTE, 44> field{};
    field[0] = 0xC0;  // field parity, undefined line
    field[1] = 0x27;  // framing code
    std::copy(packet.begin(), packet.end(), field.begin() + 2);
    return decoder.ProcessPacket(dataUnitId, field.data());
}

std::vector<CTeletextLine> ReferenceLines(const std::vector<std::vector<uint8_t>>& pes, int pgno)
{
    CReferenceDecoder ref;
    ref.vbi = vbi_decoder_new();
    vbi_teletext_set_default_region(ref.vbi, 0);
    vbi_teletext_set_level(ref.vbi, VBI_WST_LEVEL_2p5);
    // libzvbi decodes and caches teletext pages only while someone listens.
    vbi_event_handler_register(ref.vbi, VBI_EVENT_TTX_PAGE, [](vbi_event*, void*) {}, nullptr);
    vbi_dvb_demux* demux = vbi_dvb_pes_demux_new(DecodeFrame, &ref);
    for (const auto& packet : pes) {
        vbi_dvb_demux_feed(demux, packet.data(), static_cast<unsigned>(packet.size()));
    }
    // The demultiplexer hands a frame on only when the next one begins; the
    // start of a repeated last packet flushes the real last frame.
    if (!pes.empty()) {
        // The guard matters because back() on an empty vector is undefined.
        vbi_dvb_demux_feed(demux, pes.back().data(), static_cast<unsigned>(pes.back().size()));
    }
    std::vector<CTeletextLine> lines;
    vbi_page page{};
    if (vbi_fetch_vt_page(ref.vbi, &page, pgno, VBI_ANY_SUBNO, VBI_WST_LEVEL_2p5, 25, FALSE)) {
        // Starts at 1 to leave out the header row and stops before row 24.
        for (int row = 1; row < 24 && row < page.rows; ++row) {
            std::u16string text;
            // Each row starts as white. If its first cell has another colour, FinishRun gets an
            // empty run and stores nothing.
            int previous = 7;
            for (int column = 0; column < page.columns; ++column) {
                const vbi_char& c = page.text[row * page.columns + column];
                if (static_cast<int>(c.foreground) != previous) {
                    FinishRun(lines, row, previous, text);
                }
                const bool blank = HiddenCell(c) || vbi_is_gfx(c.unicode) || c.unicode == 0;
                text.push_back(blank ? u' ' : static_cast<char16_t>(c.unicode));
                previous = static_cast<int>(c.foreground);
            }
            FinishRun(lines, row, previous, text);
        }
        vbi_unref_page(&page);
    }
    vbi_dvb_demux_delete(demux);
    vbi_decoder_delete(ref.vbi);
    return lines;
}

// Takes each 16-bit unit as a whole code point, so text must stay below U+10000 without
// surrogates. U+0144 becomes 0xC5 0x84.
std::string Utf8(const std::u16string& text)
{
    std::string out;
    for (char16_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::string Describe(const std::vector<CTeletextLine>& lines)
{
    std::ostringstream out;
    for (const CTeletextLine& line : lines) {
        // Row and colour are bytes and would print as characters without the int conversion.
        out << "[row " << int(line.row) << " colour " << int(line.colour) << " \"" << Utf8(line.text) << "\"]";
    }
    return out.str();
}
