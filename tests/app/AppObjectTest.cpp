// The application object itself: its CRC-16 table, the single-instance guard, and a
// whole start-up and shut-down on a configuration folder.
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "LogCapture.h"
#include "app/MarlevoApp.h"
#include "app/ProcessorFactory.h"
#include "engine/DVBOutputContainer.h"
#include "engine/PsiTableSet.h"
#include "engine/TSInputContainer.h"
#include "processors/PsiSection.h"
#include "tests/core/TempFolder.h"
#include "web/WebServer.h"

namespace {

TEST(AppObject, Crc16TableHoldsEachEntryHighByteFirst)
{
    // The temporary TempFolder ends with this statement, so nothing below may count on the folder;
    // the test only reads a table out of the object.
    CMarlevoApp app(TempFolder().Folder());
    // Entry n takes bytes 2n and 2n+1, high byte first whatever the host's byte order: entry 1,
    // 0x8005, is 0x80 at byte 2 and 0x05 at byte 3.
    const uint8_t* table = app.Crc16Table();
    const struct {
        int index;
        uint16_t value;
    } cases[] = {{0, 0x0000}, {1, 0x8005}, {2, 0x800F}, {0x80, 0x8303}, {0xFF, 0x0202}};
    for (const auto& c : cases) {
        EXPECT_EQ(table[2 * c.index], c.value >> 8) << c.index;
        EXPECT_EQ(table[2 * c.index + 1], c.value & 0xFF) << c.index;
    }
}

TEST(AppObject, TheRunningObjectIsTheProcesssApplication)
{
    // The folder is declared outside the inner block so that it outlives the object, whose end the
    // second check needs.
    TempFolder folder;
    {
        CMarlevoApp app(folder.Folder());
        EXPECT_EQ(GetMarlevoApp(), &app);
    }
    EXPECT_EQ(GetMarlevoApp(), nullptr);
}

// The web interface keeps its set-up answer while this mark holds: it moves with every
// hold of the lists lock on the thread that made the object (the UI thread, the lists'
// only writer) and with every change of an input's tables; another thread's reads
// leave it.
TEST(AppObject, TheSetupMarkMovesWithTheUiThreadsHoldsAndWithTheTables)
{
    TempFolder folder;
    CMarlevoApp app(folder.Folder());
    const std::optional<http::server::AlcSetupMark> first = app.SetupMark();
    ASSERT_TRUE(first);
    // The join comes before the next reading, so the other thread's hold is over by then and an
    // equal mark means it was not counted.
    std::thread([&] { CLockHold hold(app.ListsLock()); }).join();
    EXPECT_EQ(app.SetupMark(), first);
    {
        CLockHold hold(app.ListsLock());
    }
    const std::optional<http::server::AlcSetupMark> held = app.SetupMark();
    EXPECT_GT(held->lists, first->lists);
    // This table set belongs to no input of the object, yet its change has to move the object's
    // mark: the count of table changes is shared by the table sets, not kept per application.
    CPsiTableSet tables;
    tables.InvalidatePat();
    EXPECT_GT(app.SetupMark()->tables, held->tables);
}

// Sections for the input's tables, as an input thread hands them over.
std::vector<uint8_t> LongSection(uint8_t table, uint16_t extension, uint8_t version, const std::vector<uint8_t>& body)
{
    // Builds a single-section table: the last section number is 0, Finalize() comes after the body
    // is in, and the copy stops at TotalSize() instead of taking the whole buffer.
    CPsiSection section;
    section.StartLong(table, extension, version, true, 0);
    section.lastSectionNumber = 0;
    EXPECT_TRUE(section.Append(body.data(), body.size()));
    section.Finalize();
    return std::vector<uint8_t>(section.buffer.begin(), section.buffer.begin() + section.TotalSize());
}

// One GET to the program's web interface on loopback: the reply's body.
std::string GetBody(unsigned short port, const std::string& target)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Each receive waits five seconds at the most, so a server that stalls ends the read with what
    // has come so far instead of hanging the test.
    timeval wait{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string reply;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        // With HTTP/1.0 the server closes the connection after its reply, and that close, a
        // receive of 0 bytes, is what ends the loop below.
        const std::string request = "GET " + target + " HTTP/1.0\r\n\r\n";
        if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
            char buffer[4096];
            // The size is tested before each receive, so a reply can pass 1 MiB by less than one
            // buffer before the loop stops.
            for (ssize_t got; reply.size() < (1u << 20) && (got = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
                reply.append(buffer, static_cast<size_t>(got));
        }
    }
    ::close(fd);
    // The body starts after the blank line that ends the headers. A failed connection or a reply
    // cut off inside its headers gives an empty string, which the callers' searches then report.
    const size_t body = reply.find("\r\n\r\n");
    return body == std::string::npos ? std::string() : reply.substr(body + 4);
}

// The program's own web interface keeps its set-up answer between requests; what the
// operator changes under the lists lock and what the input's tables newly say are in
// the very next answer.
TEST(AppObject, TheWebSetupAnswerShowsEveryChangeOnTheNextRequest)
{
    TempFolder folder;
    CMarlevoApp app(folder.Folder());
    auto input = std::make_unique<CTSInputContainer>(nullptr, "In");
    input->m_id = 1;
    // The references to the input and to the controller stay good after the moves below: the
    // unique_ptrs change hands, the objects they point to stay where they are.
    CTSInputContainer& tables = *input;
    auto output = std::make_unique<CDVBOutputContainer>("Out", 2);
    // Ties the output to the input with m_id 1, whose tables describe the streams the controller
    // works on.
    output->m_sourceInputId = 1;
    CProcessorRecord record = DefaultProcessorRecord(kProcessorAudioLevelController);
    // PID 0x101 is 257 in decimal, the form the answer uses; 0x102, selected later, is 258.
    record.selectedPids = {0x101};
    output->AddProcessor(MakeProcessor(record));
    CProcessorGlobal& controller = *output->Processors().front();
    {
        CLockHold hold(app.ListsLock());
        app.Inputs().push_back(std::move(input));
        app.Outputs().push_back(std::move(output));
    }
    // Hands a section straight to the input without the lists lock, so what changes in the answer
    // after a feed is owed to the tables alone.
    const auto feed = [&](const std::vector<uint8_t>& section, int pid) {
        tables.DispatchSection(section.data(), section.size(), pid);
    };
    // The PAT goes first because it names the PID of the PMT. A PID takes the low 13 bits of its
    // two bytes, the upper three being reserved: 0xE100 & 0x1FFF = 0x100.
    feed(LongSection(0x00, 0x10, 0, {0x00, 0x01, 0xE1, 0x00}), 0);  // program 1, PMT on 0x100
    feed(LongSection(0x02, 1, 0, {0xE1, 0x01, 0xF0, 0x00, 0x04, 0xE1, 0x01, 0xF0, 0x00, 0x04, 0xE1, 0x02, 0xF0, 0x00}),
         0x100);  // two MPEG audio streams, 0x101 and 0x102
    // Port 0 lets the system choose a free port, so tests side by side do not collide; LocalPort()
    // tells which one it was, once the server has started.
    app.WebServer().SetEndpoint("127.0.0.1", "0");
    ASSERT_TRUE(app.WebServer().Start());
    const unsigned short port = app.WebServer().LocalPort();
    const std::string setup = "/json.htm?command=getALCSetup";

    const std::string first = GetBody(port, setup);
    EXPECT_NE(first.find("\"ID\" : 257"), std::string::npos) << first;
    EXPECT_EQ(first.find("\"ID\" : 258"), std::string::npos) << first;
    // With nothing changed in between, the second answer must be the same text, whether it was
    // kept or built again.
    EXPECT_EQ(GetBody(port, setup), first);

    {
        // The hold is on the thread that made the object, so it moves the lists part of the mark.
        // Without it the kept answer would still count as current and show the old selection.
        CLockHold hold(app.ListsLock());
        controller.SelectPid(0x102);  // as the controller's dialog does
    }
    const std::string selected = GetBody(port, setup);
    EXPECT_NE(selected.find("\"ID\" : 258"), std::string::npos) << selected;

    // The SDT names the service: the input thread's change, no lists lock involved.
    const std::vector<uint8_t> name = {'N', 'e', 'w', 's'};
    // The last two bytes hold the running status and the 12-bit length of the descriptor loop; the
    // length is still 0 here and is filled in below.
    std::vector<uint8_t> sdt = {0x00, 0x01, 0xFF, 0x00, 0x01, 0xFC, 0x80, 0x00};  // network 1; service 1
    // A service descriptor: tag 0x48, its length, service type 2, an empty provider name, then the
    // length of the service name. The length counts the three bytes after it and the name: 3 + 4 =
    // 7 for "News".
    const std::vector<uint8_t> descriptor = {0x48, uint8_t(3 + name.size()), 0x02, 0x00, uint8_t(name.size())};
    sdt.insert(sdt.end(), descriptor.begin(), descriptor.end());
    sdt.insert(sdt.end(), name.begin(), name.end());
    // The loop length is the whole descriptor, tag and length bytes included: 5 + 4 = 9. Just the
    // low byte is set, which is enough for names of up to 250 bytes.
    sdt[7] = uint8_t(descriptor.size() + name.size());
    feed(LongSection(0x42, 0x10, 0, sdt), 0x11);
    const std::string named = GetBody(port, setup);
    EXPECT_NE(named.find("\"Name\" : \"News\""), std::string::npos) << named;
    app.WebServer().Stop();
}

// A main window that does nothing but exist.
class CIdleFrame : public CMainFrameWindow {
public:
    bool LoadFrame() override { return true; }
    HWND GetSafeHwnd() const override { return nullptr; }
};

// Gives each start-up test a configuration folder, the scripted test plug-ins and a runtime folder
// of its own. The folder member is initialised before the constructor's body uses its path, and it
// outlives the application objects made in the test bodies.
class AppStartUpTest : public ::testing::Test {
protected:
    AppStartUpTest()
    {
        plugintest::SetCommonFilesDir(plugintest::TestPluginRoot("scripted"));
        // Named objects are claimed host-wide under the runtime folder: each test
        // process gets its own, so tests running side by side are not second instances.
        setenv("XDG_RUNTIME_DIR", m_folder.Path().c_str(), 1);
    }
    void WriteConfiguration()
    {
        // Writes one input and one output that takes it as source. Both files are a single line
        // without an Enabled element, unlike what the program writes, so a test can tell from the
        // text whether a file was saved again.
        std::filesystem::create_directories(m_folder.Path() / "Config");
        m_folder.Write("Config/Inputs.xml",
                       "<Marlevo><Input><Name>In</Name><ID>1</ID><InputPlugin>Scripted Input</InputPlugin>"
                       "</Input></Marlevo>");
        m_folder.Write("Config/Outputs.xml",
                       "<Marlevo><Output><Name>Out</Name><ID>2</ID><PassTroughSourceID>1</PassTroughSourceID>"
                       "<OutputParameters/><Processors><Processor><Type>3</Type></Processor></Processors></Output>"
                       "</Marlevo>");
    }
    TempFolder m_folder;
};

TEST_F(AppStartUpTest, StartUpReadsTheConfigurationAndShutDownWritesItInItsOwnForm)
{
    WriteConfiguration();
    CMarlevoApp app(m_folder.Folder());
    app.SetMainFrameFactory([](CFrameHost&) { return std::make_unique<CIdleFrame>(); });
    ASSERT_TRUE(app.InitInstance());
    ASSERT_EQ(app.Inputs().size(), 1u);
    ASSERT_EQ(app.Outputs().size(), 1u);
    EXPECT_EQ(app.Outputs()[0]->Processors().size(), 1u);
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_TRUE(app.Inputs().empty());
    EXPECT_TRUE(app.Outputs().empty());
    const std::string inputs = m_folder.Read("Config/Inputs.xml");
    // The line breaks and the Enabled element are not in the file as set up, so finding them
    // proves that shut-down wrote it.
    EXPECT_NE(inputs.find("<Name>In</Name>\r\n<ID>1</ID>\r\n<Enabled>1</Enabled>"), std::string::npos) << inputs;
    EXPECT_NE(m_folder.Read("Config/Outputs.xml").find("<Type>3</Type>"), std::string::npos);
}

TEST_F(AppStartUpTest, ASecondInstanceEndsStartUpAndTouchesNoFile)
{
    WriteConfiguration();
    const std::string inputsBefore = m_folder.Read("Config/Inputs.xml");
    // Stands in for a running first instance: the name's existence is enough, so the mutex is made
    // without being owned. The handle stays open until the application object is gone.
    HANDLE first = CreateMutexA(nullptr, FALSE, CMarlevoApp::kInstanceMutexName);
    ASSERT_NE(first, nullptr);
    {
        CMarlevoApp app(m_folder.Folder());
        app.SetMainFrameFactory([](CFrameHost&) { return std::make_unique<CIdleFrame>(); });
        EXPECT_FALSE(app.InitInstance());
        EXPECT_TRUE(app.Inputs().empty());
        EXPECT_EQ(app.ExitInstance(), 0);
    }
    CloseHandle(first);
    EXPECT_EQ(m_folder.Read("Config/Inputs.xml"), inputsBefore);
}

TEST_F(AppStartUpTest, SdtGeneratorModeMakesItsOutputsAndLeavesOutputsXmlAlone)
{
    WriteConfiguration();
    const std::string outputsBefore = m_folder.Read("Config/Outputs.xml");
    // This file is what switches the mode: the rest of the configuration is the same as in the
    // plain start-up test, whose single output "Out" must not turn up here.
    m_folder.Write("Config/SDTGenerator_Source.txt",
                   "SDT generator\r\n0\t\t0\t0\t1\t0\t0\r\n\r\n"
                   "Device\tAddress\tPort\tPID\tTSID\tONID\tProvider\tSID\tName\r\n"
                   "0\t239.001.2.3\t1234\t17\t1\t1\tP\t1\tA\r\n"
                   "0\t239.1.2.4\t1235\t17\t1\t1\tP\t2\tB\r\n");
    CMarlevoApp app(m_folder.Folder());
    app.SetMainFrameFactory([](CFrameHost&) { return std::make_unique<CIdleFrame>(); });
    ASSERT_TRUE(app.InitInstance());
    EXPECT_TRUE(app.OutputsFromSdtSource());
    ASSERT_EQ(app.Outputs().size(), 2u);
    EXPECT_EQ(app.Outputs()[0]->m_name, "239.1.2.3:1234");
    EXPECT_EQ(app.Outputs()[0]->m_id, 1);
    EXPECT_EQ(app.Outputs()[1]->m_name, "239.1.2.4:1235");
    EXPECT_EQ(app.Outputs()[1]->m_id, 2);
    EXPECT_EQ(app.Outputs()[0]->Processors().size(), 1u);
    app.ExitInstance();
    EXPECT_EQ(m_folder.Read("Config/Outputs.xml"), outputsBefore) << "the operator's file is not replaced";
}

// A main window that keeps what it is told after it has gone.
class CClosedFrame : public CIdleFrame {
public:
    // The lines live with the test, not with the frame, because the application owns the frame;
    // the vector must therefore be declared before the application object.
    explicit CClosedFrame(std::vector<std::string>& lines) : m_lines(lines) {}
    void LogAfterClose(const std::string& text) override { m_lines.push_back(text); }

private:
    std::vector<std::string>& m_lines;
};

bool HasNoteWith(const std::vector<std::string>& notes, const std::string& text)
{
    for (const std::string& note : notes) {
        if (note.find(text) != std::string::npos)
            return true;
    }
    return false;
}

// One damaged Inputs.xml: its bytes, a part of the start-up note it must cause, how many inputs
// are still read from it, and a label for failure messages.
struct DamagedInputs {
    const char* bytes;
    const char* note;
    size_t inputs;
    const char* why;
};

// A recording path of 300 bytes, 41 more than its field in the plug-ins' record holds.
const std::string kLongPathInputs = "<Marlevo>\r\n<Input>\r\n<Name>A</Name>\r\n<ID>1</ID>\r\n<InputParameters>\r\n"
                                    "<szLastTSFile>/srv/" + std::string(295, 'p') +
                                    "</szLastTSFile>\r\n</InputParameters>\r\n</Input>\r\n</Marlevo>\r\n";

// Must stay below kLongPathInputs, whose c_str() it takes: objects in one source file are
// initialised in the order of their definition. Positions in the notes count from 1: in the third
// case "<Name>" fills columns 1 to 6 and "Caf" 7 to 9, so the bad byte is at column 10.
const DamagedInputs kDamagedInputs[] = {
    {"<Marlevo>\r\n<Input>\r\n<Name>A</Name>\r\n<ID>1</ID>\r\n</Input>\r\n<Input>\r\n<Name>B</Name>\r\n<I",
     "Config/Inputs.xml is not whole XML: the start tag at line 8, column 1 is cut off by the end of the file; no "
     "inputs read, the file is left as it is",
     0, "cut off inside its second input"},
    {"<?xml version=\"1.0\" encoding=\"UTF-32\"?>\r\n<Marlevo>\r\n<Input><Name>A</Name></Input>\r\n</Marlevo>\r\n",
     "Config/Inputs.xml declares the encoding \"UTF-32\"", 0, "an encoding its bytes cannot be"},
    {"<Marlevo>\r\n<Input>\r\n<Name>Caf\xE9</Name>\r\n<ID>1</ID>\r\n</Input>\r\n</Marlevo>\r\n",
     "Config/Inputs.xml holds bytes that are not text of its encoding (the first at line 3, column 10)", 1,
     "Latin-1 read as UTF-8"},
    {kLongPathInputs.c_str(),
     "Config/Inputs.xml gives input \"A\" a szLastTSFile of 300 bytes, more than the 259 it can hold; not saved "
     "over unless the inputs change",
     1, "a value longer than its field"},
};

// What start-up could not read whole is told, and shut-down leaves it byte for byte;
// only the operator's own change writes it again.
TEST_F(AppStartUpTest, AnInputsFileNotReadWholeIsReportedAndKeptUntilTheOperatorChangesTheInputs)
{
    for (const DamagedInputs& c : kDamagedInputs) {
        // Runs in each round because the shut-downs of the round before may have saved Outputs.xml
        // in another form; Inputs.xml is replaced by the damaged bytes right after.
        WriteConfiguration();
        m_folder.Write("Config/Inputs.xml", c.bytes);
        {
            CMarlevoApp app(m_folder.Folder());
            app.SetMainFrameFactory([](CFrameHost&) { return std::make_unique<CIdleFrame>(); });
            ASSERT_TRUE(app.InitInstance()) << c.why;
            EXPECT_EQ(app.Inputs().size(), c.inputs) << c.why;
            EXPECT_TRUE(HasNoteWith(app.StartUpNotes(), c.note)) << c.why << ": "
                << (app.StartUpNotes().empty() ? std::string("no note") : app.StartUpNotes()[0]);
            app.SaveInputsXml();  // as after an edit of the outputs: the inputs did not change
            EXPECT_EQ(m_folder.Read("Config/Inputs.xml"), c.bytes) << c.why;
            app.ExitInstance();
        }
        // Looks again once the first object is gone, so neither shut-down nor destruction may have
        // touched the file. The inner block also ends that object before the second one starts,
        // which the single-instance guard would otherwise turn away.
        EXPECT_EQ(m_folder.Read("Config/Inputs.xml"), c.bytes) << c.why;

        CMarlevoApp app(m_folder.Folder());
        app.SetMainFrameFactory([](CFrameHost&) { return std::make_unique<CIdleFrame>(); });
        ASSERT_TRUE(app.InitInstance()) << c.why;
        app.Inputs().push_back(std::make_unique<CTSInputContainer>(nullptr, "Added"));
        app.SaveInputsXml();
        EXPECT_NE(m_folder.Read("Config/Inputs.xml").find("<Name>Added</Name>"), std::string::npos)
            << c.why << ": the operator's change is saved";
        EXPECT_EQ(m_folder.Read("Config/Inputs.xml.kept"), c.bytes) << c.why << ": and the file as it was kept";
        app.ExitInstance();
        // The kept copy goes before the next round, so that the check there cannot meet a copy
        // left by this one.
        std::filesystem::remove(m_folder.Path() / "Config/Inputs.xml.kept");
    }
}

TEST_F(AppStartUpTest, AFailedSaveAtShutDownReachesTheDailyLogThroughTheClosedFrame)
{
    WriteConfiguration();
    // A normal shut-down would rewrite this text, as the first start-up test shows, so here it has
    // a save to attempt and to fail.
    const std::string inputs = m_folder.Read("Config/Inputs.xml");  // not the program's own form
    ASSERT_EQ(chmod(m_folder.File("Config/Inputs.xml").c_str(), 0444), 0);
    // Declared before the application so that it outlives the frame that writes into it.
    std::vector<std::string> lines;
    CMarlevoApp app(m_folder.Folder());
    app.SetMainFrameFactory([&lines](CFrameHost&) { return std::make_unique<CClosedFrame>(lines); });
    ASSERT_TRUE(app.InitInstance());
    EXPECT_TRUE(HasNoteWith(app.StartUpNotes(), "Config/Inputs.xml is read-only: changes to the inputs are not saved"));
    app.ExitInstance();
    EXPECT_EQ(m_folder.Read("Config/Inputs.xml"), inputs);
    EXPECT_TRUE(HasNoteWith(lines, "Could not write " + m_folder.File("Config/Inputs.xml") + ": the file is read-only"))
        << (lines.empty() ? std::string("nothing told") : lines[0]);
}

}  // namespace
