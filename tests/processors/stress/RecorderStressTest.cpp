// The recorder and the SDT generator under their real threads, for the
// ThreadSanitizer tree: an input thread feeds the recorder while its own
// thread splits, rotates and deletes files every few milliseconds, and the
// recording is stopped while packets still arrive; the SDT generator is
// started and stopped while its sender writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "processors/RecorderProcessor.h"
#include "processors/SDTProcessor.h"

namespace {

constexpr size_t kPacket = 188;

// Gives an empty string when the folder can't be made, so a caller must check before building
// paths on it.
std::string MakeFolder()
{
    // mkdtemp overwrites the six X characters in place, so this has to be a writable array and not
    // a pointer to a literal.
    char pattern[] = "/tmp/marlevo-recorder-stressXXXXXX";
    const char* made = mkdtemp(pattern);
    return made != nullptr ? made : "";
}

void RemoveFolder(const std::string& folder)
{
    // A folder that can't be opened skips the loop. Only its direct files are unlinked, and rmdir
    // fails while anything is left inside.
    DIR* dir = opendir(folder.c_str());
    for (dirent* entry = dir != nullptr ? readdir(dir) : nullptr; entry != nullptr; entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            unlink((folder + "/" + name).c_str());
    }
    if (dir != nullptr)
        closedir(dir);
    rmdir(folder.c_str());
}

TEST(RecorderStress, SplitsAndStopWhileTheInputFeeds)
{
    const std::string folder = MakeFolder();
    ASSERT_FALSE(folder.empty());
    CRecorderSchedule item;
    item.Enabled = true;
    item.Name = "stress";
    item.OutputPath = folder;
    item.ScheduleMode = kScheduleAlways;
    item.RecordMode = kRecordBySize;
    item.FileMode = kMultipleFiles;
    item.FileSizeMB = 1;
    item.TotalFiles = 3;
    item.AutoEraseFiles = true;

    CRecorderProcessor recorder;
    recorder.m_schedules = {item};
    recorder.m_pidFilter = "100-200";
    recorder.m_positivePidFilter = true;
    recorder.Init(nullptr);

    std::atomic<bool> feeding{true};
    std::atomic<uint64_t> fed{0};
    std::thread input([&] {
        uint8_t packet[kPacket];
        std::memset(packet, 0, sizeof packet);
        packet[0] = 0x47;
        // Payload only, with the continuity counter left at 0 in every packet.
        packet[3] = 0x10;
        TSPacketHeader header;
        // The cap ends the thread even if the flag is never cleared. With a pause of at least 1 ms
        // per 50 packets, that takes 400 seconds or more.
        for (uint64_t number = 0; feeding.load() && number < 20000000; ++number) {
            // Pids run from 90 to 289, so 101 of every 200 packets fall within 100-200 and the
            // others outside it. Pid 289 is 0x121, written as bytes 0x01 and 0x21.
            const int pid = 90 + static_cast<int>(number % 200);
            packet[1] = static_cast<uint8_t>(pid >> 8);
            packet[2] = static_cast<uint8_t>(pid & 0xFF);
            recorder.ProcessPacket(1, &header, number, packet, kPacket, nullptr, true);
            fed.store(number + 1);
            // About 50,000 packets a second: a new 1 MB file every pass.
            if (number % 50 == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    // Stop comes before the flag is cleared so that it runs against live ProcessPacket calls; the
    // other order would lose that overlap. Release waits for the join, so no packet call can
    // overlap it.
    recorder.Stop();
    feeding.store(false);
    input.join();
    recorder.Release();
    EXPECT_GT(fed.load(), 0u);
    EXPECT_FALSE(recorder.IsRecording());
    RemoveFolder(folder);
}

class CCountingPort : public SDTProcessor::IPacketPort {
public:
    int PacketsPerWrite() override { return 7; }
    void WritePackets(const BYTE*, int count) override { m_packets.fetch_add(static_cast<uint64_t>(count)); }
    uint64_t Packets() const { return m_packets.load(); }

private:
    std::atomic<uint64_t> m_packets{0};
};

TEST(SdtGeneratorStress, RestartsWhileTheSenderWrites)
{
    SDTProcessor generator;
    generator.m_bitRate = 20000000;
    generator.m_services = {{1, "One", "P"}, {2, "Two", "P"}};
    CCountingPort port;
    for (int round = 0; round < 20; ++round) {
        ASSERT_TRUE(generator.Start(port));
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        // Even rounds stop, odd ones don't: round 1 starts a stopped generator, round 2 starts it
        // again without a Stop between, and round 19 leaves the stopping to Release.
        if (round % 2 == 0)
            generator.Stop();
    }
    // The port is destroyed before the generator, being declared later, so sending has to end
    // here.
    generator.Release();
    EXPECT_FALSE(generator.IsRunning());
    EXPECT_GT(port.Packets(), 0u);
}

}  // namespace
