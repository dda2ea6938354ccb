// "File Input" and "File Output" driven directly, as the engine's reader and
// output will drive them: a transport stream copied through both plug-ins
// comes out byte for byte, once or looped, including a tail that is not a
// whole packet, while another thread watches the input's buffer fill.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "PluginTestSupport.h"
#include "engine/PluginTsSource.h"
#include "engine/TSPacketReader.h"
#include "platform/registry/RegistryStore.h"

using namespace plugintest;

namespace {

// Exactly 1000 packets of 188 bytes, so a full batch splits without a remainder.
constexpr unsigned kReaderBuffer = 188000;  // what the engine's reader asks for at most
constexpr unsigned kPacket = 188;
// Keeps a stalled source from hanging the test: Pump then returns a short count and the caller's
// comparison fails.
constexpr auto kCopyDeadline = std::chrono::seconds(20);

// Gives the tests both file plug-ins from one manager, with helpers that return objects already
// opened and started. No common-files folder is set, so the project's own plug-ins are the ones
// found.
class FilePluginsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_manager.ScanInputPlugins();
        // Both pointers lead into the manager's record table, so a test must not rescan while it
        // still uses them.
        m_input = m_manager.FindInputPlugin("File Input");
        m_output = m_manager.FindOutputPlugin("File Output");
        ASSERT_NE(m_input, nullptr);
        ASSERT_NE(m_output, nullptr);
    }
    void TearDown() override { CRegistryStore::Instance().Reset(); }

    CSourcePluginObject OpenSource(const std::string& path, bool looped) {
        CDeviceParameters parameters{};
        SetText(parameters.szLastTSFile, path);
        parameters.Looped = looped ? 1 : 0;
        CSourcePluginObject source = CSourcePluginObject::Create(*m_input);
        // The parameters come before Open because Open takes the path from them. The record is a
        // local that is gone once this helper returns, while the source goes on running.
        source->SetParameters(&parameters);
        source->SetOption(0);
        // EXPECT and not ASSERT, because the fatal form needs a function that returns void. After
        // a failure the object is still returned and the test goes on.
        EXPECT_EQ(source->Open(nullptr, 0), 1);
        EXPECT_EQ(source->Start(), 1);
        return source;
    }

    COutputPluginObject OpenSink(const std::string& path) {
        CDeviceParameters parameters{};
        SetText(parameters.szLastTSFile, path);
        COutputPluginObject sink = COutputPluginObject::Create(*m_output);
        sink->SetParameters(&parameters);
        EXPECT_EQ(sink->Open(reinterpret_cast<HWND>(0x1)), 1);
        EXPECT_EQ(sink->Start(18000000), 1);
        return sink;
    }

    // Moves bytes from source to sink the way the engine does (batches read,
    // 188-byte writes) until the source ends or limit bytes have passed.
    static size_t Pump(CSourcePlugin* source, COutputPlugin* sink, size_t limit) {
        std::vector<unsigned char> buffer(kReaderBuffer);
        size_t moved = 0;
        const auto deadline = std::chrono::steady_clock::now() + kCopyDeadline;
        while (moved < limit && std::chrono::steady_clock::now() < deadline) {
            // A snapshot: the source may add more bytes while this batch is being moved.
            const unsigned available = source->GetAvailable();
            if (available == 0) {
                // The second GetAvailable closes a gap. The source may deliver its last bytes and
                // stop after the first call answered 0; with IsRunning alone the loop would leave
                // and lose them. Say 188 bytes arrive in between: the second call answers 188, and
                // the loop goes round again to read them.
                if (!source->IsRunning() && source->GetAvailable() == 0)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            // The smallest of the three, so Read is not asked for more than is ready, than the
            // buffer holds or than the limit leaves. With 5000 bytes ready and 1000 left to the
            // limit, count is 1000.
            const auto count = static_cast<unsigned>(std::min<size_t>({available, kReaderBuffer, limit - moved}));
            source->Read(buffer.data(), count);
            // The last write of a batch may be short: 1000 bytes go out as five writes of 188 and
            // one of 60. Writes are not realigned to packets between batches, so the output has to
            // accept pieces of any length up to 188.
            for (unsigned offset = 0; offset < count; offset += kPacket)
                sink->Write(buffer.data() + offset, static_cast<int>(std::min(kPacket, count - offset)));
            moved += count;
        }
        // Less than the limit when the source ended or the deadline passed; callers tell these
        // apart by comparing with the size they expect.
        return moved;
    }

    // Members end in reverse order, so the manager goes before the folder. Plug-in objects are
    // locals of the test bodies and are gone before both.
    CTempFolder m_folder;
    CPluginManager m_manager;
    const CInputPluginRecord* m_input = nullptr;
    const COutputPluginRecord* m_output = nullptr;
};

// Reads the buffer state the way the UI's overview does, from another thread.
class CBufferWatcher {
public:
    // Starts sampling at once, so the source must already exist and must outlive the watcher; the
    // tests ensure this with an inner block.
    explicit CBufferWatcher(CSourcePlugin* source)
        : m_thread([this, source] {
              while (!m_stop) {
                  const unsigned available = source->GetAvailable();
                  const int size = source->GetBufferSize();
                  // The two values come from separate calls while the source is at work, so the
                  // rule must hold at any moment: the size is positive and the fill does not
                  // exceed it.
                  if (size <= 0 || available > static_cast<unsigned>(size))
                      m_inconsistent = true;
                  ++m_samples;
                  std::this_thread::sleep_for(std::chrono::microseconds(200));
              }
          }) {}
    // Ends the loop, then waits for the thread. Destroying a std::thread that is still joinable
    // would terminate the program, and the thread also uses the members below.
    ~CBufferWatcher() {
        m_stop = true;
        m_thread.join();
    }
    // Stays true once a bad sample was seen, so one look at the end covers the samples taken so
    // far.
    bool Inconsistent() const { return m_inconsistent; }
    int Samples() const { return m_samples; }

private:
    // Atomic because this flag and the two below are shared between the sampling thread and the
    // test's thread.
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_inconsistent{false};
    std::atomic<int> m_samples{0};
    // Declared last on purpose: members are initialised in this order, and the thread reads the
    // flags as soon as it starts.
    std::thread m_thread;
};

}  // namespace

TEST_F(FilePluginsTest, CopiesAStreamByteForByteAndEndsWithEndOfStream) {
    std::vector<unsigned char> stream = MakeTransportStream(m_folder.Path(), 1.0);
    // Stops here if no usable stream was made; otherwise an empty copy would compare equal and
    // prove nothing.
    ASSERT_GT(stream.size(), 100u * kPacket) << "ffmpeg made no stream";
    // A tail that is not a whole packet must arrive too.
    stream.insert(stream.end(), {0x47, 0x1F, 0xFF, 0x10, 0xAA});
    const std::string in = m_folder.File("in.ts");
    const std::string out = m_folder.File("out.ts");
    WriteFileBytes(in, stream);

    CSourcePluginObject source = OpenSource(in, false);
    COutputPluginObject sink = OpenSink(out);
    size_t moved = 0;
    {
        // The inner block ends the watcher before Stop and Close are called, so no sample is taken
        // from a source being shut down.
        CBufferWatcher watcher(source.get());
        moved = Pump(source.get(), sink.get(), SIZE_MAX);
        EXPECT_FALSE(watcher.Inconsistent());
    }
    // Includes the five tail bytes. A copy cut off by the deadline would show up here as a smaller
    // number.
    EXPECT_EQ(moved, stream.size());
    // Stop has not been called yet, so the source must have ended by itself at the end of the
    // file.
    EXPECT_EQ(source->IsRunning(), 0);
    EXPECT_EQ(source->GetLastError(), -1) << "the end-of-stream code";
    source->Stop();
    source->Close();
    // The output is stopped and closed before the file is read back, since bytes may still be
    // buffered until then.
    sink->Stop();
    sink->Close();
    EXPECT_EQ(ReadFileBytes(out), stream);
}

TEST_F(FilePluginsTest, LoopedInputRepeatsTheFileWithoutEnding) {
    std::vector<unsigned char> stream = MakeTransportStream(m_folder.Path(), 0.5);
    ASSERT_GT(stream.size(), 10u * kPacket);
    const std::string in = m_folder.File("in.ts");
    const std::string out = m_folder.File("out.ts");
    WriteFileBytes(in, stream);

    CSourcePluginObject source = OpenSource(in, true);
    COutputPluginObject sink = OpenSink(out);
    // Three whole passes and 1000 bytes of a fourth, so the copy crosses the joint between end and
    // start three times and stops in the middle of a pass.
    const size_t wanted = 3 * stream.size() + 1000;
    EXPECT_EQ(Pump(source.get(), sink.get(), wanted), wanted);
    EXPECT_EQ(source->IsRunning(), 1) << "a looped file never ends by itself";
    EXPECT_EQ(source->GetLastError(), 0);
    source.Reset();  // stops and ends the object inside its module
    sink.Reset();    // the tail is flushed when the object ends

    std::vector<unsigned char> expected;
    for (int pass = 0; pass < 4; ++pass)
        expected.insert(expected.end(), stream.begin(), stream.end());
    // Four copies cut back to the wanted length: for a file of 2000 bytes, 8000 are cut to 3 *
    // 2000 + 1000 = 7000.
    expected.resize(wanted);
    EXPECT_EQ(ReadFileBytes(out), expected);
}

// The engine's reader borrows the file where it lies: the packets it hands out are
// the file's own, once (then the end) and looped, across the joint of one pass's
// end and the next one's start, for a file shorter than the joint and a longer one.
TEST_F(FilePluginsTest, TheReaderBorrowsTheFileOnceAndLooped) {
    std::vector<unsigned char> part = MakeTransportStream(m_folder.Path(), 0.5);
    ASSERT_GT(part.size(), 10u * kPacket) << "ffmpeg made no stream";
    // Cut to whole packets, for example 2000 bytes to 1880. With a partial tail, packets after the
    // joint would no longer line up with the file's own.
    part.resize(part.size() / kPacket * kPacket);
    std::vector<unsigned char> longer;
    // Adds whole copies until at least 3 MiB are reached, so the length stays a multiple of 188.
    while (longer.size() < (size_t(3) << 20))
        longer.insert(longer.end(), part.begin(), part.end());
    for (const std::vector<unsigned char>* stream : {&part, &longer}) {
        const std::string in = m_folder.File("in.ts");
        // The same path is rewritten for the second stream. The readers are local to the inner
        // loop, so none still has the file open at that point.
        WriteFileBytes(in, *stream);
        const size_t packets = stream->size() / kPacket;
        for (bool looped : {false, true}) {
            SCOPED_TRACE(std::to_string(stream->size()) + (looped ? " bytes, looped" : " bytes, once"));
            CDeviceParameters parameters{};
            SetText(parameters.szLastTSFile, in);
            parameters.Looped = looped ? 1 : 0;
            CTSPacketReader reader;
            ASSERT_EQ(reader.Open(nullptr, CPluginTsSource::Create(*m_input), &parameters), 1);
            // Once: one packet more than the file has, so the last request must meet the end.
            // Looped: with 20 packets, 2 * 20 + 100 = 140 requests, which cross the joint several
            // times.
            const size_t wanted = looped ? 2 * packets + 100 : packets + 1;
            size_t read = 0;
            int result = 0;
            const uint8_t* packet = nullptr;
            // The count is tested first, so no packet is requested beyond the wanted number. The
            // result is kept because the check after the loop needs the value that ended it.
            while (read < wanted && (result = reader.NextPacket(packet)) == static_cast<int>(kPacket)) {
                // The remainder leads back into the file: with 20 packets, packet 45 must equal
                // packet 5, at byte 940. The comparison is made before the next request, because
                // the pointer is borrowed.
                ASSERT_EQ(std::memcmp(packet, stream->data() + (read % packets) * kPacket, kPacket), 0)
                    << "packet " << read;
                ++read;
            }
            EXPECT_EQ(read, looped ? wanted : packets);
            // Left out for a looped file, where the loop ends on the count and the last result is
            // still 188.
            if (!looped) {
                EXPECT_EQ(result, CTSPacketReader::kEndOfStream);
            }
        }
    }
}

TEST_F(FilePluginsTest, BackslashPathsAndMissingFiles) {
    const std::string in = m_folder.File("in.ts");
    WriteFileBytes(in, std::vector<unsigned char>(kPacket * 10, 0x47));
    std::string windowsStyle = in;
    // On Linux a backslash is an ordinary character in a file name, so this path opens only if the
    // plug-in converts it.
    std::replace(windowsStyle.begin(), windowsStyle.end(), '/', '\\');
    CSourcePluginObject source = OpenSource(windowsStyle, false);
    COutputPluginObject sink = OpenSink(m_folder.File("out.ts"));
    EXPECT_EQ(Pump(source.get(), sink.get(), SIZE_MAX), kPacket * 10);

    CDeviceParameters missing{};
    SetText(missing.szLastTSFile, m_folder.File("absent.ts"));
    // Built by hand instead of through OpenSource, which expects Open and Start to succeed.
    CSourcePluginObject absent = CSourcePluginObject::Create(*m_input);
    absent->SetParameters(&missing);
    EXPECT_EQ(absent->Open(nullptr, 0), 0);
    EXPECT_EQ(absent->Start(), 0) << "nothing opened, nothing to start";

    CDeviceParameters folder{};
    SetText(folder.szLastTSFile, m_folder.Path());
    CSourcePluginObject directory = CSourcePluginObject::Create(*m_input);
    directory->SetParameters(&folder);
    // Needs a refusal of its own, because on POSIX systems a folder can be opened for reading
    // without an error.
    EXPECT_EQ(directory->Open(nullptr, 0), 0) << "a folder is not a stream";

    // The parent folders do not exist either: Open has to answer 0 and not create them.
    CDeviceParameters unwritable{};
    SetText(unwritable.szLastTSFile, m_folder.File("no/such/folder/out.ts"));
    COutputPluginObject noSink = COutputPluginObject::Create(*m_output);
    noSink->SetParameters(&unwritable);
    EXPECT_EQ(noSink->Open(nullptr), 0);
}

// Two outputs set to one file: the first keeps it, the second cannot open it
// and neither cuts short nor writes into what the first has written; once the
// first has closed, the file may be taken (and starts empty).
TEST_F(FilePluginsTest, TwoOutputsToOneFileNeverWriteIntoEachOther) {
    const std::string path = m_folder.File("shared.ts");
    COutputPluginObject first = OpenSink(path);
    const std::vector<unsigned char> packet(kPacket, 0x47);
    for (int i = 0; i < 10; ++i)
        first->Write(packet.data(), static_cast<int>(kPacket));
    first->Stop();  // the buffered packets reach the file
    ASSERT_EQ(ReadFileBytes(path).size(), kPacket * 10);

    CDeviceParameters same{};
    SetText(same.szLastTSFile, path);
    COutputPluginObject second = COutputPluginObject::Create(*m_output);
    second->SetParameters(&same);
    // The first output is stopped but not closed, so its hold on the file lasts until Close.
    EXPECT_EQ(second->Open(nullptr), 0) << "the file is kept by the first output";
    EXPECT_EQ(second->Start(18000000), 0);
    // Still 1880 bytes: an Open that emptied the file before finding it taken would show here.
    EXPECT_EQ(ReadFileBytes(path).size(), kPacket * 10) << "the refused output cut the file short";

    first->Close();
    // The same object that was refused tries again, so a failed Open must leave it usable.
    EXPECT_EQ(second->Open(nullptr), 1) << "free once the first has closed it";
    EXPECT_TRUE(ReadFileBytes(path).empty());
    second->Close();
}

TEST_F(FilePluginsTest, EmptyFileEndsAtOnceEvenWhenLooped) {
    const std::string in = m_folder.File("empty.ts");
    WriteFileBytes(in, {});
    // The looped case is the risky one: starting over in a file of no bytes would never produce
    // any, so the source has to end instead.
    for (bool looped : {false, true}) {
        SCOPED_TRACE(looped ? "looped" : "once");
        CSourcePluginObject source = OpenSource(in, looped);
        COutputPluginObject sink = OpenSink(m_folder.File("out.ts"));
        EXPECT_EQ(Pump(source.get(), sink.get(), SIZE_MAX), 0u);
        EXPECT_EQ(source->IsRunning(), 0);
        EXPECT_EQ(source->GetLastError(), -1);
    }
}

TEST_F(FilePluginsTest, FixedBitrateIsStatedOnlyWhenLocked) {
    struct Row {
        int locked;
        int bitrate;
        // The rate expected from both bitrate calls; 0 means that none is stated.
        int stated;
        const char* why;
    };
    const Row rows[] = {
        {1, 5000000, 5000000, "locked to a fixed rate"},
        {0, 5000000, 0, "a rate without the lock is ignored"},
        {1, 0, 0, "a lock without a rate states nothing"},
        {1, -5, 0, "a negative rate states nothing"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        CDeviceParameters parameters{};
        parameters.Lock2FixedBitrate = row.locked;
        parameters.FixedBitrate = row.bitrate;
        CSourcePluginObject source = CSourcePluginObject::Create(*m_input);
        // The source is neither opened nor started, so the answers must come from the parameters
        // alone.
        source->SetParameters(&parameters);
        EXPECT_EQ(source->HasHardwareBitrate(), row.stated > 0 ? 1 : 0);
        EXPECT_EQ(source->GetHardwareBitrate(), row.stated);
        EXPECT_EQ(source->GetMeasuredBitrate(), row.stated);
    }
}

TEST_F(FilePluginsTest, OutputFromSeveralThreadsKeepsEveryPacketWhole) {
    const std::string out = m_folder.File("out.ts");
    COutputPluginObject sink = OpenSink(out);
    constexpr int kThreads = 4;
    constexpr int kPacketsEach = 2000;
    std::mutex outputLock;  // the engine's output lock
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([&, t] {
            // Each thread fills its packet with its own number after the 0x47, so thread 2 writes
            // 47 02 02 and so on, and a mix of two threads can be recognised.
            std::vector<unsigned char> packet(kPacket, static_cast<unsigned char>(t));
            packet[0] = 0x47;
            COutputBufferState state{};
            for (int i = 0; i < kPacketsEach; ++i) {
                {
                    std::lock_guard<std::mutex> guard(outputLock);
                    sink->Write(packet.data(), kPacket);
                }
                // Called outside the lock on purpose, so it may run while another thread is inside
                // Write.
                EXPECT_EQ(sink->GetBufferState(1, &state), 1);
                EXPECT_EQ(state.level, 0) << "a file never asks for stuffing";
            }
        });
    }
    // The threads use the lock and the output by reference, so all must have finished before the
    // object is ended below.
    for (std::thread& writer : writers)
        writer.join();
    sink.Reset();
    const std::vector<unsigned char> written = ReadFileBytes(out);
    // 4 * 2000 * 188 = 1504000 bytes: nothing lost and nothing written twice.
    ASSERT_EQ(written.size(), size_t{kThreads} * kPacketsEach * kPacket);
    for (size_t offset = 0; offset < written.size(); offset += kPacket) {
        ASSERT_EQ(written[offset], 0x47);
        // Compares the first byte after the 0x47 with the packet's last byte; if the end came from
        // another thread's packet, the two numbers would differ.
        ASSERT_EQ(written[offset + 1], written[offset + kPacket - 1]) << "packet at " << offset << " is torn";
    }
}
