// The shipped modules' configuration entry in a host that handed them no
// window calls: no dialog is shown, the entry answers 0 and the parameters
// stay as they were given. (With the host's calls, see tests/ui/panes.)
#include <gtest/gtest.h>

#include <cstring>

#include "PluginTestSupport.h"
#include "platform/registry/RegistryStore.h"

using namespace plugintest;

namespace {

class PluginDialogEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetCommonFilesDir(ProjectPluginRoot());
        m_manager.ScanInputPlugins();
    }
    void TearDown() override { CRegistryStore::Instance().Reset(); }

    CPluginManager m_manager;
};

CDeviceParameters Given() {
    CDeviceParameters parameters{};
    SetText(parameters.szIPAddress, "239.1.2.3");
    SetText(parameters.szLastTSFile, "/srv/streams/news.ts");
    parameters.IPPort = 7;
    parameters.BindPort = 1234;
    return parameters;
}

template <typename Interface, typename Record>
void ExpectNoDialog(const Record* record) {
    ASSERT_NE(record, nullptr);
    CPluginObject<Interface> object = CPluginObject<Interface>::Create(*record);
    ASSERT_TRUE(object);
    const CDeviceParameters given = Given();
    object->SetParameters(&given);
    EXPECT_EQ(object->ConfigDialog(nullptr), 0);
    CDeviceParameters back{};
    object->GetParameters(&back);
    EXPECT_EQ(std::memcmp(&back, &given, sizeof back), 0);
}

TEST_F(PluginDialogEntryTest, WithoutTheHostsWindowCallsNothingIsShownOrChanged) {
    for (const char* name : {"UDP Input", "File Input"}) {
        SCOPED_TRACE(name);
        ExpectNoDialog<CSourcePlugin>(m_manager.FindInputPlugin(name));
    }
    for (const char* name : {"UDP Output", "File Output"}) {
        SCOPED_TRACE(name);
        ExpectNoDialog<COutputPlugin>(m_manager.FindOutputPlugin(name));
    }
}

}  // namespace
