// The binary contract with plug-in modules, checked against a module written
// in C whose virtual table is laid out by hand: every operation the host calls
// through its interface headers must land in the slot the contract names, with
// its arguments, and the parameter record must be read at fixed byte offsets.
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "PluginTestSupport.h"
#include "platform/base/Module.h"
#include "platform/registry/RegistryStore.h"

using namespace plugintest;

namespace {

// Looks up the trace functions that the hand-written module exports under plain names, so a test
// can ask the module itself which slot was reached. A lookup may give a null pointer; the first
// test compares count with nullptr before it calls through the trace. The pointers lead into the
// module, so a trace is usable while that module stays loaded, which the manager's record ensures
// in these tests.
struct CRawTrace {
    explicit CRawTrace(HMODULE module)
        : count(ModuleExport<int (*)()>(module, "RawTraceCount")),
          slot(ModuleExport<int (*)(int)>(module, "RawTraceSlot")),
          argument(ModuleExport<long long (*)(int)>(module, "RawTraceArgument")),
          reset(ModuleExport<void (*)()>(module, "RawTraceReset")),
          alive(ModuleExport<int (*)()>(module, "RawAliveObjects")) {}
    int (*count)();
    int (*slot)(int);
    long long (*argument)(int);
    void (*reset)();
    // Not part of the recorded calls: the first test asks for it between reset() and the object's
    // end and still finds exactly one call in the trace.
    int (*alive)();
};

class DeviceInterfaceTest : public ::testing::Test {
protected:
    // Set before the test body builds its manager, because the folder decides which modules are
    // found.
    void SetUp() override { SetCommonFilesDir(TestPluginRoot("raw")); }
    // The registry store is shared by the whole process, so a folder left in it would reach the
    // next test.
    void TearDown() override { CRegistryStore::Instance().Reset(); }
};

// Each row calls one operation and names the slot it must reach.
template <typename Interface>
struct CSlotCase {
    // Names the row in a failure message through SCOPED_TRACE; it takes no part in the check.
    const char* operation;
    int slot;
    // A std::function rather than a plain function pointer, because some rows capture the test's
    // buffer, state or parameter record by reference. Those locals must outlive the loop that runs
    // the rows.
    std::function<void(Interface*)> call;
};

}  // namespace

TEST_F(DeviceInterfaceTest, SourceOperationsReachTheirSlots) {
    CPluginManager manager;
    manager.ScanInputPlugins();
    const CInputPluginRecord* record = manager.FindInputPlugin("Raw Input");
    ASSERT_NE(record, nullptr);
    CRawTrace trace(record->module);
    ASSERT_NE(trace.count, nullptr);

    CSourcePluginObject source = CSourcePluginObject::Create(*record);
    ASSERT_TRUE(source);
    // Longer than the 37 bytes that the Read row asks for, and zero-filled, so the byte just past
    // the count shows an overrun.
    unsigned char buffer[64] = {};
    CDeviceParameters parameters{};
    // Many rows expect the slot's own number as the answer, for example 5 from Start, so the
    // return value is checked along with the position. Slots 7 to 11 and 20 are not called here,
    // and slot 0 is left for the end of the test because it ends the object.
    const std::array<CSlotCase<CSourcePlugin>, 17> cases{{
        {"GetName", 1, [](CSourcePlugin* s) { EXPECT_STREQ(s->GetName(), "Raw Input"); }},
        {"Probe", 2, [](CSourcePlugin* s) { EXPECT_EQ(s->Probe(nullptr), 1); }},
        {"Open", 3, [](CSourcePlugin* s) { EXPECT_EQ(s->Open(nullptr, 0), 1); }},
        {"Close", 4, [](CSourcePlugin* s) { s->Close(); }},
        {"Start", 5, [](CSourcePlugin* s) { EXPECT_EQ(s->Start(), 5); }},
        {"Stop", 6, [](CSourcePlugin* s) { s->Stop(); }},
        {"Read", 12, [&](CSourcePlugin* s) { s->Read(buffer, 37); }},
        {"GetAvailable", 13, [](CSourcePlugin* s) { EXPECT_EQ(s->GetAvailable(), 13u); }},
        {"GetBufferSize", 14, [](CSourcePlugin* s) { EXPECT_EQ(s->GetBufferSize(), 14); }},
        {"IsRunning", 15, [](CSourcePlugin* s) { EXPECT_EQ(s->IsRunning(), 15); }},
        {"GetLastError", 16, [](CSourcePlugin* s) { EXPECT_EQ(s->GetLastError(), 16); }},
        {"HasHardwareBitrate", 17, [](CSourcePlugin* s) { EXPECT_EQ(s->HasHardwareBitrate(), 17); }},
        {"GetHardwareBitrate", 18, [](CSourcePlugin* s) { EXPECT_EQ(s->GetHardwareBitrate(), 18); }},
        {"GetMeasuredBitrate", 19, [](CSourcePlugin* s) { EXPECT_EQ(s->GetMeasuredBitrate(), 19); }},
        {"SetParameters", 21, [&](CSourcePlugin* s) { s->SetParameters(&parameters); }},
        {"SetOption", 22, [](CSourcePlugin* s) { s->SetOption(0); }},
        {"QueryStatus", 23, [](CSourcePlugin* s) { EXPECT_EQ(s->QueryStatus(), 23); }},
    }};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.operation);
        // Without this, slot(0) would still describe the first row's call.
        trace.reset();
        row.call(source.get());
        // Fatal, because slot(0) says nothing about this row unless exactly one call was recorded.
        ASSERT_EQ(trace.count(), 1);
        EXPECT_EQ(trace.slot(0), row.slot);
    }
    // The module fills the destination with the count itself, so 37 at bytes 0 and 36 marks the
    // first and last byte written.
    EXPECT_EQ(buffer[0], 37) << "Read got the destination and the count";
    EXPECT_EQ(buffer[36], 37);
    EXPECT_EQ(buffer[37], 0) << "Read wrote past the count";

    // Empties the trace so that the object's end is its sole entry. One object alive also means
    // that none made during the scan is left over.
    trace.reset();
    EXPECT_EQ(trace.alive(), 1);
    // This ends the plug-in object, unlike trace.reset(), which clears the record of calls. The
    // manager still holds the module, so the trace can be read afterwards.
    source.Reset();
    ASSERT_EQ(trace.count(), 1);
    EXPECT_EQ(trace.slot(0), 0) << "the object ends through slot 0";
    EXPECT_EQ(trace.argument(0), 1) << "slot 0 is passed 1";
    EXPECT_EQ(trace.alive(), 0);
}

TEST_F(DeviceInterfaceTest, OutputOperationsReachTheirSlots) {
    CPluginManager manager;
    // No scan is requested in this test: output records have to be available from the manager
    // without one.
    const COutputPluginRecord* record = manager.FindOutputPlugin("Raw Output");
    ASSERT_NE(record, nullptr);
    CRawTrace trace(record->module);
    COutputPluginObject output = COutputPluginObject::Create(*record);
    ASSERT_TRUE(output);
    CDeviceParameters parameters{};
    COutputBufferState state{};
    const unsigned char packet[188] = {0x47};
    // The output table has its own numbering: Open is slot 2 here but slot 3 for a source, so
    // numbers cannot be carried over from the other test. Slots 6, 7, 9 to 12 and 14 are not
    // called.
    const std::array<CSlotCase<COutputPlugin>, 9> cases{{
        {"GetName", 1, [](COutputPlugin* o) { EXPECT_STREQ(o->GetName(), "Raw Output"); }},
        {"Open", 2, [](COutputPlugin* o) { EXPECT_EQ(o->Open(reinterpret_cast<HWND>(0x10)), 1); }},
        {"Close", 3, [](COutputPlugin* o) { o->Close(); }},
        {"Start", 4, [](COutputPlugin* o) { EXPECT_EQ(o->Start(18000000), 4); }},
        {"Stop", 5, [](COutputPlugin* o) { o->Stop(); }},
        {"GetBufferState", 8, [&](COutputPlugin* o) { EXPECT_EQ(o->GetBufferState(1, &state), 1); }},
        {"Write", 13, [&](COutputPlugin* o) { o->Write(packet, 188); }},
        {"GetParameters", 15, [&](COutputPlugin* o) { o->GetParameters(&parameters); }},
        {"SetParameters", 16, [&](COutputPlugin* o) { o->SetParameters(&parameters); }},
    }};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.operation);
        trace.reset();
        row.call(output.get());
        ASSERT_EQ(trace.count(), 1);
        EXPECT_EQ(trace.slot(0), row.slot);
    }
    // The GetBufferState row captured this record by reference. Two different values show that the
    // module wrote both fields through the caller's pointer, each in its place.
    EXPECT_EQ(state.target, 20);
    EXPECT_EQ(state.level, 5);
}

TEST_F(DeviceInterfaceTest, ArgumentsCrossTheBoundaryUnchanged) {
    CPluginManager manager;
    manager.ScanInputPlugins();
    const CInputPluginRecord* input = manager.FindInputPlugin("Raw Input");
    const COutputPluginRecord* output = manager.FindOutputPlugin("Raw Output");
    ASSERT_NE(input, nullptr);
    ASSERT_NE(output, nullptr);
    CRawTrace inputTrace(input->module);
    CRawTrace outputTrace(output->module);
    CSourcePluginObject source = CSourcePluginObject::Create(*input);
    COutputPluginObject sink = COutputPluginObject::Create(*output);

    CDeviceParameters parameters{};
    // Different values in the two port fields, so reading one in place of the other would show.
    parameters.IPPort = 4321;
    parameters.BindPort = 5004;
    // Arguments are numbered in call order from the last reset: SetParameters gives index 0 and
    // SetOption index 1.
    inputTrace.reset();
    source->SetParameters(&parameters);
    source->SetOption(0);
    EXPECT_EQ(inputTrace.argument(0), 4321) << "a C module reads IPPort at byte 984";
    EXPECT_EQ(inputTrace.argument(1), 0);

    outputTrace.reset();
    sink->SetParameters(&parameters);
    sink->Start(18000000);
    const unsigned char packet[188] = {0x47};
    sink->Write(packet, 188);
    EXPECT_EQ(outputTrace.argument(0), 5004) << "a C module reads BindPort at byte 1248";
    EXPECT_EQ(outputTrace.argument(1), 18000000);
    // The module folds the packet's first byte and the length into one number, 71 * 1000 + 188 =
    // 71188, so a wrong pointer and a wrong size both show.
    EXPECT_EQ(outputTrace.argument(2), 0x47 * 1000 + 188);

    // Zero-filled, so 1234 can come from nowhere but the module.
    CDeviceParameters filled{};
    sink->GetParameters(&filled);
    EXPECT_EQ(filled.BindPort, 1234) << "the module wrote byte 1248";
}

TEST(DeviceParametersTest, FieldsSitAtTheirStoredOffsets) {
    // The layout is pinned by static_assert in the header; this checks the
    // bytes a plug-in sees for a record filled field by field.
    CDeviceParameters parameters{};
    // The four bytes differ, so position and byte order are checked together: 0x01020304 lies in
    // memory as 04 03 02 01.
    parameters.Disabled = 0x01020304;
    parameters.IPPort = 0x0A0B0C0D;
    parameters.FixedBitrate = 0x11223344;
    SetText(parameters.szLastTSFile, "x.ts");
    const auto* bytes = reinterpret_cast<const unsigned char*>(&parameters);
    EXPECT_EQ(bytes[0], 0x04) << "little-endian";
    // First and last byte of the four-byte field at 984 to 987; a shift by even one byte would
    // change both.
    EXPECT_EQ(bytes[984], 0x0D);
    EXPECT_EQ(bytes[987], 0x0A);
    EXPECT_EQ(bytes[1260], 0x44);
    EXPECT_EQ(bytes[1263], 0x11);
    EXPECT_EQ(bytes[456], 'x');
    // FixedBitrate takes bytes 1260 to 1263, so the record ends right after it with no padding.
    EXPECT_EQ(sizeof(CDeviceParameters), 1264u);
}
