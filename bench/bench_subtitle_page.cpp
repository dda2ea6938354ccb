// Time per teletext subtitle page through a subtitle item: PES intake, page
// decoding, layout and rendering of two rows, DVB subtitle encoding, PES and TS
// packets into the ring, at 720 x 576 and at 1920 x 1080, with the pinned
// DejaVu Sans.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "processors/SubProcessor.h"
#include "processors/TeletextClearPes.h"
#include "processors/TsPacketizer.h"

namespace {

// The material is built from the inside out: Field makes one teletext packet, Pes wraps several
// into a PES packet, and PageTs cuts two of those into TS packets on the input PID. The benchmark
// feeds these to a subtitle item whose output ends in a counting sink and whose clock it moves by
// hand. The font is supplied through a temporary application folder, which must exist before the
// item is initialised.
constexpr int kInputPid = 0x100;

// Adds up the lengths from all three output calls and keeps no data, so storing the output costs
// no time. PushToRing reports success each time.
class CCountingSink : public CSubtitleOutputSink {
public:
    bool PushToRing(int, const BYTE*, size_t length, bool) override
    {
        bytes += length;
        return true;
    }
    void Write(const BYTE*, size_t length) override { bytes += length; }
    void WriteWithStuffing(const BYTE*, size_t length) override { bytes += length; }
    size_t bytes = 0;
};

// Time stands still while a page is fed and moves only when the benchmark changes value.
class CSteppingClock : public CProgramClockSource {
public:
    bool ProgramClock(uint64_t& ticks) const override
    {
        ticks = value;
        return true;
    }
    uint64_t value = 900000;
};

// One teletext packet (address and 40 bytes) of magazine 8 as a data unit field.
std::array<BYTE, 44> Field(int row, const std::string& text, bool header)
{
    std::array<BYTE, 44> packet{};
    packet[0] = 0xE7;
    packet[1] = 0xE4;
    std::array<BYTE, 42> logical{};
    // Magazine 8 is coded as 0 in the low three bits. The row is split: its lowest bit goes to bit
    // 3 here, the rest to the next byte, so row 22 gives 0 and 11.
    logical[0] = TeletextHamming84(0 | ((row & 1) << 3));
    logical[1] = TeletextHamming84(row >> 1);
    for (int i = 0; i < 40; ++i)
        logical[2 + size_t(i)] = TeletextOddParity(i < int(text.size()) ? text[size_t(i)] : ' ');
    if (header) {
        // The text "close" only selects page 0x99. Its five characters are never sent, because the
        // header bytes below overwrite the first eight columns.
        const int page = row == 0 && text == "close" ? 0x99 : 0x88;
        logical[2] = TeletextHamming84(page & 0x0F);
        logical[3] = TeletextHamming84(page >> 4);
        for (int i = 4; i < 9; ++i)
            logical[size_t(i)] = TeletextHamming84(0);
        logical[9] = TeletextHamming84(1);  // magazine serial
    }
    // Each byte goes into the data unit with its bits in reverse order; the two lead bytes stay as
    // they are.
    for (size_t i = 0; i < logical.size(); ++i)
        packet[2 + i] = ReverseBits(logical[i]);
    return packet;
}

std::vector<BYTE> Pes(const std::vector<std::array<BYTE, 44>>& fields)
{
    // The last byte, 0x24, announces 36 more header bytes, so the header must end at 9 + 36 = 45.
    // The PTS takes bytes 9 to 13 and 0xFF fills the rest.
    std::vector<BYTE> pes = {0x00, 0x00, 0x01, 0xBD, 0, 0, 0x84, 0x80, 0x24};
    pes.resize(14, 0);
    WritePesPtsField(&pes[9], 90000);
    pes.resize(45, 0xFF);
    pes.push_back(0x10);
    for (const auto& field : fields) {
        pes.push_back(0x02);
        pes.push_back(0x2C);
        pes.insert(pes.end(), field.begin(), field.end());
    }
    // Known only once the fields are in, and counted without the first 6 bytes: four fields make
    // 46 + 4 * 46 = 230 bytes, so the length is 224.
    const size_t length = pes.size() - 6;
    pes[4] = BYTE(length >> 8);
    pes[5] = BYTE(length);
    return pes;
}

std::vector<BYTE> PageTs()
{
    // The literals are split after the colour codes because E and F are hex digits and would
    // otherwise be read as part of the escape.
    const std::vector<std::array<BYTE, 44>> page = {
        Field(0, "", true), Field(20, "\x03" "Ein Untertitel mit zwei Zeilen", false),
        Field(22, "\x07" "und einer zweiten \x06" "Farbe darin", false), Field(0, "close", true)};
    std::vector<BYTE> ts;
    BYTE counter = 0;
    for (const auto& pes : {Pes(page), Pes({Field(0, "close", true)})}) {
        std::vector<BYTE> out(PesPacketCount(pes.size()) * kTsPacketSize);
        // Shrinks the buffer to the bytes written. The counter is shared by both PES packets, so
        // it runs on from one to the next.
        out.resize(PesToTsPackets(kInputPid, pes.data(), pes.size(), out.data(), out.size(), counter));
        ts.insert(ts.end(), out.begin(), out.end());
    }
    return ts;
}

void BM_SubtitlePage(benchmark::State& state)
{
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("marlevo-bench-page-" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "Fonts");
    // The item finds the pinned font under the name Arial.ttf.
    std::filesystem::create_symlink("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", root / "Fonts" / "Arial.ttf");
    std::string folder = root.string() + "/";
    std::replace(folder.begin(), folder.end(), '/', '\\');

    CCountingSink sink;
    CSteppingClock clock;
    CSubProcessor item;
    item.m_inputPid = kInputPid;
    item.m_outputPid = 0x200;
    item.m_width = int(state.range(0));
    item.m_height = item.m_width == 720 ? 576 : 1080;
    item.m_fontSize = item.m_width == 720 ? 34 : 64;
    CSubItemContext context;
    context.sink = &sink;
    context.clock = &clock;
    context.applicationFolder = folder;
    item.Init(context);
    const std::vector<BYTE> ts = PageTs();
    for (auto _ : state) {
        // The material's counters restart each pass; the unit start of the page resumes collection.
        for (size_t at = 0; at < ts.size(); at += kTsPacketSize)
            item.CollectPes(&ts[at], int(kTsPacketSize));
        // Moves the clock on by 1,800,000 ticks, while the PTS in the material stays at 90000.
        clock.value += 90000 * 20;
    }
    // Two display sets count as one page.
    state.SetItemsProcessed(int64_t(item.DisplaySetsSent()) / 2);
    state.counters["bytes_per_page"] =
        benchmark::Counter(double(sink.bytes) / double(std::max<uint64_t>(1, item.DisplaySetsSent() / 2)));
    if (item.DisplaySetsSent() == 0)
        state.SkipWithError("no page was encoded");
    // The link cannot be created twice, so the folder must be gone before the next size runs in
    // this process.
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_SubtitlePage)->Arg(720)->Arg(1920)->Unit(benchmark::kMillisecond);

}  // namespace
