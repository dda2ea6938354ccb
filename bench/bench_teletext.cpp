// Teletext decoding and subtitle rendering speed: packets per second through
// the decoder, and lines per second through the renderer at the default
// settings with the pinned DejaVu Sans.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "processors/SubtitleRenderer.h"
#include "processors/TeletextDecoder.h"
#include "processors/TeletextTables.h"

namespace {

using CField = std::array<BYTE, kTeletextPacketSize>;

// The code word of a Hamming 8/4 value: the byte whose every one-bit
// neighbour still decodes to it.
BYTE Ham84(int value)
{
    for (int b = 0; b < 256; ++b) {
        // The table decodes, and it maps bytes with one wrong bit to the same value, so a match
        // alone is not enough. Only the byte whose eight neighbours match as well is the code word
        // itself.
        bool word = g_teletextHamming84[b] == value;
        for (int bit = 0; word && bit < 8; ++bit) {
            word = g_teletextHamming84[b ^ (1 << bit)] == value;
        }
        if (word) {
            return static_cast<BYTE>(b);
        }
    }
    // Reached when no byte qualifies, as for a value the table does not hold.
    return 0;
}

BYTE WithParity(char c)
{
    const auto b = static_cast<BYTE>(c & 0x7F);
    // Sets the top bit only if the count of ones is even: 'A' (0x41, two ones) becomes 0xC1, while
    // 'C' (0x43, three ones) stays.
    return g_teletextOddParity[b] ? b : static_cast<BYTE>(b | 0x80);
}

CField Packet(int row, const std::string& text, bool header)
{
    CField field{};
    // Magazine 8 becomes 0 in three bits, with the lowest row bit above it: row 19 gives 8 here
    // and 9 in the next byte.
    field[2] = Ham84((8 & 7) | ((row & 1) << 3));
    field[3] = Ham84(row >> 1);
    for (int i = 0; i < 40; ++i) {
        field[4 + i] = WithParity(i < static_cast<int>(text.size()) ? text[i] : ' ');
    }
    if (header) {
        // A header's first eight columns hold control bytes instead of text, so bytes 4 to 11 are
        // replaced.
        field[4] = Ham84(8);
        field[5] = Ham84(8);
        for (int i = 2; i < 7; ++i) {
            field[4 + i] = Ham84(0);
        }
        field[11] = Ham84(1);  // serial
    }
    return field;
}

void BM_TeletextDecodePage(benchmark::State& state)
{
    std::vector<CField> page{Packet(0, "", true)};
    // Rows 19, 21 and 23 follow the header, so one iteration decodes four packets.
    for (int row = 19; row <= 23; row += 2) {
        page.push_back(Packet(row, "\x0d\x0b\x0b\x03Subtitle row with some text\x0a\x0a", false));
    }
    // One decoder serves all iterations, so each repeated header meets the state left by the pass
    // before.
    CTeletextDecoder decoder;
    int64_t packets = 0;
    for (auto _ : state) {
        for (const CField& field : page) {
            benchmark::DoNotOptimize(decoder.ProcessPacket(2, field.data()));
        }
        packets += static_cast<int64_t>(page.size());
    }
    state.SetItemsProcessed(packets);
}
BENCHMARK(BM_TeletextDecodePage);

void BM_SubtitleRenderLine(benchmark::State& state)
{
    const std::filesystem::path root = std::filesystem::temp_directory_path() / ("marlevo-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "Fonts");
    std::filesystem::create_symlink("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", root / "Fonts" / "Arial.ttf");
    CSubtitleRenderer renderer;
    std::string folder = root.string() + "/";
    // The renderer is given its folder with backslashes and a closing separator.
    std::replace(folder.begin(), folder.end(), '/', '\\');
    renderer.SetApplicationFolder(folder);
    CSubProcessorSettings settings;
    settings.m_width = static_cast<int>(state.range(0));
    settings.m_height = settings.m_width == 720 ? 576 : 1080;
    if (!renderer.LoadFont(settings)) {
        // There is no return here: the loop below does not run for a skipped state, and the
        // temporary folder is still removed.
        state.SkipWithError("the pinned font is missing");
    }
    for (auto _ : state) {
        CSubtitleRegion region;
        benchmark::DoNotOptimize(renderer.RenderText(u"Ein Untertitel mit Umlauten: Größe", region, nullptr, false));
    }
    state.SetItemsProcessed(state.iterations());
    // Needed for the next size, since creating the link again would fail while the old one exists.
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_SubtitleRenderLine)->Arg(720)->Arg(1920)->Unit(benchmark::kMicrosecond);

}  // namespace
