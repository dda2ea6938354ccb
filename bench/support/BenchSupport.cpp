/*
 * Sets a registry path, moves 188-byte packets from an input's reader to its handler, and pairs a
 * DIB section with a memory DC. Warm-up and timed pump advance the same reader when given the same
 * input, so warming up comes first.
 */
#include "bench/support/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <windows.h>

#include <string>

#include "engine/TSInputContainer.h"
#include "platform/registry/Registry.h"

namespace bench {

void PointCommonFilesAtBuild()
{
    const std::string folder = std::string(MARLEVO_BINARY_DIR) + "/bin";
    HKEY key = nullptr;
    RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", 0, nullptr, 0,
                    KEY_ALL_ACCESS, nullptr, &key, nullptr);
    // The size of a REG_SZ value includes the terminating zero, hence the + 1.
    RegSetValueExA(key, "CommonFilesDir", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                   static_cast<DWORD>(folder.size() + 1));
    RegCloseKey(key);
}

void WarmUpInput(CTSInputContainer& input, size_t packets)
{
    uint8_t packet[188];
    for (size_t i = 0; i < packets; ++i) {
        input.Reader().ReadPacket(packet);
        input.HandlePacket(packet);
    }
}

uint64_t PumpInputPackets(benchmark::State& state, CTSInputContainer& input)
{
    uint8_t packet[188];
    uint64_t packets = 0;
    for (auto _ : state) {
        // Anything but a full packet ends the run with an error, and that packet is neither
        // handled nor counted.
        if (input.Reader().ReadPacket(packet) != 188) {
            state.SkipWithError("reader stopped");
            break;
        }
        input.HandlePacket(packet);
        ++packets;
    }
    return packets;
}

Surface32::Surface32(int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    m_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    m_dc = CreateCompatibleDC(nullptr);
    m_old = SelectObject(m_dc, m_bitmap);
}

Surface32::~Surface32()
{
    // The bitmap has to leave the DC before it can be deleted.
    SelectObject(m_dc, m_old);
    DeleteDC(m_dc);
    DeleteObject(m_bitmap);
}

}  // namespace bench
