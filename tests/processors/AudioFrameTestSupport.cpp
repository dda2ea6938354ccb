/*
 * Builds synthetic AC-3 and Layer II frames bit by bit, wraps them in PES and TS packets, and
 * undoes both steps so a test can compare what went in with what came out. Writers and readers
 * share one bit cursor convention and the same field layout, so a layout change has to be made on
 * both sides. Frames go through Packetize, are altered in place by the test, then return through
 * ElementaryStream and SplitFrames. No state is kept between calls.
 */
#include "AudioFrameTestSupport.h"

#include <algorithm>
#include <cstring>

#include "processors/AudioCrc16.h"

namespace audiotest {

namespace {

// Bits are only ORed in, so the target bits must be zero beforehand. The cursor is advanced by
// count, which lets calls follow one another.
void PutBits(std::vector<uint8_t>& bytes, int& position, int value, int count)
{
    for (int i = count - 1; i >= 0; --i, ++position) {
        if ((value >> i) & 1)
            bytes[position >> 3] |= static_cast<uint8_t>(0x80 >> (position & 7));
    }
}

int GetBits(const std::vector<uint8_t>& bytes, int& position, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i, ++position)
        value = (value << 1) | ((bytes[position >> 3] >> (7 - (position & 7))) & 1);
    return value;
}

// Allocation bits per subband of the 27-subband Layer II table.
constexpr int kTable27[27] = {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 2, 2, 2};

// Offset of dialnorm from the start of acmod: 3 bits of acmod, the mix fields that this acmod
// carries, then lfeon. acmod 2 gives 3 + 2 + 1 = 6, acmod 7 gives 3 + 2 + 2 + 1 = 8.
int Ac3DialnormBit(int acmod)
{
    int bit = 3;
    bit += ((acmod & 1) && acmod != 1) ? 2 : 0;
    bit += (acmod & 4) ? 2 : 0;
    bit += acmod == 2 ? 2 : 0;
    return bit + 1;
}

}  // namespace

int Ac3FiveEighths(int frameBytes)
{
    // Halves and eighths are rounded down separately, in 16-bit words: 128 bytes are 64 words, so
    // 2 * (32 + 8) = 80.
    const int words = frameBytes / 2;
    return 2 * (words / 2 + words / 8);
}

void SealAc3Crc1(std::vector<uint8_t>& frame, Crc16Function crc16)
{
    // crc1: the value that zeroes the CRC of bytes 2 .. 5/8. The CRC is linear,
    // so it is the CRC with crc1 = 0 plus the effect of each crc1 bit (measured
    // one by one); every value is tried against that sum.
    frame[2] = frame[3] = 0;
    const size_t region = static_cast<size_t>(Ac3FiveEighths(static_cast<int>(frame.size())) - 2);
    const uint16_t withZero = crc16(frame.data() + 2, region);
    // The linear sum needs a CRC that starts from zero, so that an all-zero probe gives 0. The
    // probe has the region's full length because a bit's effect depends on how many bytes follow
    // it.
    std::vector<uint8_t> probe(region, 0);
    uint16_t bitEffect[16];
    for (int bit = 0; bit < 16; ++bit) {
        probe[0] = static_cast<uint8_t>((1 << bit) >> 8);
        probe[1] = static_cast<uint8_t>((1 << bit) & 0xFF);
        bitEffect[bit] = crc16(probe.data(), region);
    }
    // The counter is an int because 0x10000 does not fit in 16 bits. The lowest matching value
    // wins.
    for (int crc = 0; crc < 0x10000; ++crc) {
        uint16_t sum = withZero;
        for (int bit = 0; bit < 16; ++bit)
            sum = static_cast<uint16_t>(sum ^ (((crc >> bit) & 1) ? bitEffect[bit] : 0));
        if (sum == 0) {
            frame[2] = static_cast<uint8_t>(crc >> 8);
            frame[3] = static_cast<uint8_t>(crc & 0xFF);
            return;
        }
    }
}

std::vector<uint8_t> MakeAc3Frame(int frameSizeCode, int acmod, int dialnorm, uint8_t seed)
{
    const int bitrates[19] = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 448, 512, 576, 640};
    // At 48 kHz a frame lasts 32 ms, which is 4 bytes per kbit/s. Two neighbouring codes share a
    // rate: codes 20 and 21 both give 192 * 4 = 768 bytes. Codes above 37 would run past the
    // table.
    const int length = bitrates[frameSizeCode / 2] * 4;
    std::vector<uint8_t> frame(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i)
        frame[static_cast<size_t>(i)] = static_cast<uint8_t>(seed * 31 + i * 7);
    frame[0] = 0x0B;
    frame[1] = 0x77;
    frame[2] = frame[3] = 0;
    frame[4] = static_cast<uint8_t>(frameSizeCode);  // fscod 0
    frame[5] = 8 << 3;
    // Clears the filler for PutBits. acmod and dialnorm end at bit 13 at the latest, within these
    // two bytes.
    frame[6] = frame[7] = 0;
    int position = 6 * 8;
    PutBits(frame, position, acmod, 3);
    position = 6 * 8 + Ac3DialnormBit(acmod);
    PutBits(frame, position, dialnorm, 5);
    // Sealing comes last because crc1 covers the dialnorm written above.
    SealAc3Crc1(frame, [](const uint8_t* bytes, size_t count) { return AudioCrc16(bytes, count); });
    return frame;
}

int Ac3Dialnorm(const std::vector<uint8_t>& frame)
{
    int position = 6 * 8 + Ac3DialnormBit(frame[6] >> 5);
    return GetBits(frame, position, 5);
}

std::vector<uint8_t> MakeLayer2Frame(int first)
{
    std::vector<uint8_t> frame(576);
    frame[0] = 0xFF;
    frame[1] = 0xFD;  // MPEG-1, Layer II, no CRC
    frame[2] = 0xA4;  // 192 kbit/s, 48 kHz, no padding
    frame[3] = 0x00;  // stereo
    int position = 32;
    // A nonzero allocation in every subband means that scfsi and scale factors follow for all 54
    // subband and channel pairs.
    for (int sb = 0; sb < 27; ++sb)
        for (int ch = 0; ch < 2; ++ch)
            PutBits(frame, position, 1, kTable27[sb]);
    for (int i = 0; i < 27 * 2; ++i)
        PutBits(frame, position, 0, 2);
    // scfsi 0 sends three scale factors per pair, hence 162 values of 6 bits.
    for (int i = 0; i < 27 * 2 * 3; ++i)
        PutBits(frame, position, (first + i) % 60, 6);
    return frame;
}

std::vector<int> Layer2ScaleFactors(const std::vector<uint8_t>& frame)
{
    int position = 32;
    for (int sb = 0; sb < 27; ++sb)
        position += 2 * kTable27[sb];
    // Skips scfsi. The allocation took 2 * 88 = 176 bits, so the scale factors start at bit 32 +
    // 176 + 108 = 316.
    position += 27 * 2 * 2;
    std::vector<int> factors;
    for (int i = 0; i < 27 * 2 * 3; ++i)
        factors.push_back(GetBits(frame, position, 6));
    return factors;
}

std::vector<Packet> Packetize(const std::vector<std::vector<uint8_t>>& frames, int framesPerPes, int adaptationBytes)
{
    std::vector<Packet> packets;
    int counter = 0;
    // framesPerPes must be positive for the loop to advance; the last PES may hold fewer frames.
    for (size_t first = 0; first < frames.size(); first += static_cast<size_t>(framesPerPes)) {
        std::vector<uint8_t> pes = {0, 0, 1, 0xC0, 0, 0, 0x80, 0x80, 5, 0x21, 0, 1, 0, 1};
        for (size_t f = first; f < std::min(frames.size(), first + static_cast<size_t>(framesPerPes)); ++f)
            pes.insert(pes.end(), frames[f].begin(), frames[f].end());
        for (size_t at = 0; at < pes.size();) {
            Packet packet;
            packet.fill(0xFF);
            packet[0] = 0x47;
            packet[1] = static_cast<uint8_t>((at == 0 ? 0x40 : 0) | (kAudioPid >> 8));
            packet[2] = kAudioPid & 0xFF;
            // adaptationBytes must stay below 184 to leave room for payload, and at most 170 if
            // ElementaryStream is to find the whole 14-byte PES header in the first packet.
            const size_t room = 184 - static_cast<size_t>(adaptationBytes);
            const size_t count = std::min(room, pes.size() - at);
            // A short last chunk enlarges the field so that payload ends at byte 188. One 128-byte
            // frame makes a 142-byte PES: field is 42, the length byte 41, and payload starts at
            // byte 46.
            const size_t field = 184 - count;  // adaptation field bytes, length byte included
            // The continuity counter runs on across PES boundaries and wraps after 15.
            packet[3] = static_cast<uint8_t>((field > 0 ? 0x30 : 0x10) | (counter++ & 0x0F));
            if (field > 0) {
                packet[4] = static_cast<uint8_t>(field - 1);
                // A field of one byte is just its length byte, 0, with no flags byte. In longer
                // ones the 0xFF fill after the flags serves as stuffing.
                if (field > 1)
                    packet[5] = 0;
            }
            std::memcpy(packet.data() + 4 + field, pes.data() + at, count);
            at += count;
            packets.push_back(packet);
        }
    }
    return packets;
}

std::vector<uint8_t> ElementaryStream(const std::vector<Packet>& packets)
{
    std::vector<uint8_t> stream;
    for (const Packet& packet : packets) {
        // Payload starts after the 4-byte header and, if flagged, the adaptation field with its
        // length byte.
        size_t at = 4 + ((packet[3] & 0x20) ? 1 + packet[4] : 0);
        // A packet that starts a PES also skips 9 fixed header bytes plus the length stored in the
        // ninth, here 9 + 5 = 14.
        if (packet[1] & 0x40)
            at += 9 + packet[at + 8];
        stream.insert(stream.end(), packet.begin() + static_cast<std::ptrdiff_t>(at), packet.end());
    }
    return stream;
}

std::vector<std::vector<uint8_t>> SplitFrames(const std::vector<uint8_t>& stream, size_t frameLength)
{
    std::vector<std::vector<uint8_t>> frames;
    // An incomplete tail is dropped: 300 bytes at length 128 give two frames. frameLength must not
    // be zero, or the loop would not advance.
    for (size_t at = 0; at + frameLength <= stream.size(); at += frameLength)
        frames.emplace_back(stream.begin() + static_cast<std::ptrdiff_t>(at),
                            stream.begin() + static_cast<std::ptrdiff_t>(at + frameLength));
    return frames;
}

}  // namespace audiotest
