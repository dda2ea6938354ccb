// Start-up's registration of the analyser filter, on test modules named as the
// filter in a "Filters" folder of the configuration folder: the module is loaded,
// its registration called once (with "Filters" current) when it has one, and it
// is unloaded again; the current directory is as before, and start-up goes on
// whatever the module answers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "AppTestSupport.h"
#include "app/MarlevoApp.h"
#include "tests/core/TempFolder.h"

namespace analyser_filter_step_test {

namespace {

namespace fs = std::filesystem;

struct CFilterCase {
    const char* name;
    const char* module;  // built stand-in copied as the filter; null: no "Filters" folder
    bool registers;      // has the registration export
};

const CFilterCase kCases[] = {
    {"NoFiltersFolder", nullptr, false},
    {"ModuleWithoutTheExport", "NoExport.ax", false},
    {"ModuleThatRegisters", "Registers.ax", true},
    {"ModuleThatAnswersAFailure", "Refuses.ax", true},
};

class CIdleFrame : public CMainFrameWindow {
public:
    bool LoadFrame() override { return true; }
    HWND GetSafeHwnd() const override { return nullptr; }
};

class AnalyserFilterStepTest : public ::testing::TestWithParam<CFilterCase> {
protected:
    AnalyserFilterStepTest()
    {
        plugintest::SetCommonFilesDir(plugintest::TestPluginRoot("scripted"));
        // A second instance only within this folder: tests may run side by side.
        setenv("XDG_RUNTIME_DIR", m_folder.Path().c_str(), 1);
        setenv("MARLEVO_TEST_FILTER_CALLS", m_folder.File("calls.txt").c_str(), 1);
        fs::create_directories(m_folder.Path() / "elsewhere");
        m_before = fs::current_path();
        fs::current_path(m_folder.Path() / "elsewhere");
    }
    ~AnalyserFilterStepTest() override
    {
        fs::current_path(m_before);
        unsetenv("MARLEVO_TEST_FILTER_CALLS");
    }

    fs::path FilterPath() const { return m_folder.Path() / "Filters" / CMarlevoApp::kAnalyserFilters[0]; }

    TempFolder m_folder;
    fs::path m_before;
};

TEST_P(AnalyserFilterStepTest, RegistersAndUnloadsTheFilterAndStartUpGoesOn)
{
    if (GetParam().module != nullptr) {
        const fs::path built = fs::path(plugintest::TestPluginRoot("filters")) / GetParam().module;
        ASSERT_TRUE(fs::exists(built)) << built;
        fs::create_directories(FilterPath().parent_path());
        fs::copy_file(built, FilterPath());
    }
    CMarlevoApp app(m_folder.Folder());
    app.SetMainFrameFactory([](CFrameHost&) { return std::make_unique<CIdleFrame>(); });
    EXPECT_TRUE(app.InitInstance()) << "start-up goes on";
    EXPECT_EQ(fs::current_path(), m_folder.Path() / "elsewhere");
    EXPECT_EQ(GetModuleHandleA(FilterPath().c_str()), nullptr) << "the filter is unloaded";

    // What the module saw, in order.
    std::string expected;
    if (GetParam().module != nullptr) {
        const std::string filters = fs::canonical(FilterPath().parent_path()).string();
        expected = "load\n" + (GetParam().registers ? "register " + filters + "\n" : std::string()) + "unload\n";
    }
    EXPECT_EQ(m_folder.Read("calls.txt"), expected);
    app.ExitInstance();
}

INSTANTIATE_TEST_SUITE_P(Modules, AnalyserFilterStepTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace analyser_filter_step_test
