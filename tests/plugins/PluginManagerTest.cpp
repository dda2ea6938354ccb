// The plug-in manager: finding modules through the registry's common-files
// folder, the checks that reject malformed modules, the record table, and
// module lifetime while objects made from a record are alive.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include <unistd.h>

#include "PluginTestSupport.h"
#include "platform/base/Module.h"
#include "platform/registry/RegistryStore.h"
#include "platform/user/MessageBox.h"

using namespace plugintest;

namespace {

// This text and the next are compared in full with what the manager shows, so a change of wording
// there must be made here too.
constexpr const char* kSourceExportText = "A required DLL export function is not found in the source plugin!";
constexpr const char* kOutputExportText = "A required DLL export function is not found in the output plugin!";

// The message boxes shown while a test runs (the notifier has no context).
struct CShownBox {
    // Copied into strings, because the pointers handed to the notifier need not stay valid after
    // the call.
    std::string text;
    std::string caption;
    UINT type;
};
std::vector<CShownBox> g_shown;

// Collects message boxes instead of showing them and gives the tests two views of the record
// table. Folder setting and notifier belong to the whole process, so both are put back after each
// test.
class PluginManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The list is global and would otherwise still hold the boxes of the test before.
        g_shown.clear();
        SetMessageBoxNotifier([](const char* text, const char* caption, UINT type) {
            // A null caption is stored as an empty string, since building a std::string from a
            // null pointer is undefined.
            g_shown.push_back({text, caption != nullptr ? caption : "", type});
        });
    }
    void TearDown() override {
        SetMessageBoxNotifier(nullptr);
        CRegistryStore::Instance().Reset();
    }

    static std::string Module(const char* set, const char* kind, const char* file) {
        // Module("raw", "Input", "RawInput") gives the test root of "raw" followed by
        // /Korvadel/Devices/Input/RawInput.so, the layout that the scan expects below the
        // common-files folder.
        return TestPluginRoot(set) + "/Korvadel/Devices/" + kind + "/" + file + ".so";
    }

    static std::multiset<std::string> InputNames(const CPluginManager& manager) {
        // A multiset, because two modules may carry the same name and both records must be
        // counted. The loop visits the whole table and skips free records, whose module is null,
        // so gaps do not matter.
        std::multiset<std::string> names;
        for (int i = 0; i < CPluginManager::kMaxPlugins; ++i)
            if (manager.GetInputRecord(i).module != nullptr)
                names.insert(manager.GetInputRecord(i).name);
        return names;
    }
    static std::multiset<std::string> OutputNames(const CPluginManager& manager) {
        std::multiset<std::string> names;
        for (int i = 0; i < CPluginManager::kMaxPlugins; ++i)
            if (manager.GetOutputRecord(i).module != nullptr)
                names.insert(manager.GetOutputRecord(i).name);
        return names;
    }
};

}  // namespace

TEST_F(PluginManagerTest, FindsTheProjectPluginsBesideTheExecutable) {
    // No setting needed: the registry answers with the executable's folder,
    // where the build puts the project's plug-ins.
    CPluginManager manager;
    manager.ScanInputPlugins();
    EXPECT_EQ(InputNames(manager), (std::multiset<std::string>{"File Input", "UDP Input"}));
    // Only the inputs were scanned by request; the output records must be there without a call for
    // them.
    EXPECT_EQ(OutputNames(manager), (std::multiset<std::string>{"File Output", "UDP Output"}));
    const CInputPluginRecord* file = manager.FindInputPlugin("File Input");
    ASSERT_NE(file, nullptr);
    EXPECT_NE(file->pGetDllType, nullptr);
    EXPECT_NE(file->pGetDllVersion, nullptr);
    EXPECT_NE(file->pGetClass, nullptr);
    // The module type: 4 marks an input and 5 an output. The loader refuses a module of the other
    // kind, as the next test shows.
    EXPECT_EQ(file->pGetDllType(), 4);
    for (BYTE b : file->reserved)
        ASSERT_EQ(b, 0);
    EXPECT_EQ(manager.FindOutputPlugin("UDP Output")->pGetDllType(), 5);
    // Good modules load without a message box.
    EXPECT_TRUE(g_shown.empty());
}

TEST_F(PluginManagerTest, EachMalformedModuleIsRejectedWithItsMessage) {
    struct Row {
        const char* kind;
        const char* file;
        const char* message;  // empty: refused silently
        const char* why;
    };
    const Row rows[] = {
        {"Input", "NoType", "", "no GetDllType export"},
        {"Input", "TypeSeven", "", "GetDllType is neither 4 nor 5"},
        {"Input", "OutputType", "", "an output module is never an input plug-in"},
        {"Input", "NoVersion", kSourceExportText, "GetDllVersion is required though never called"},
        {"Input", "NoClass", kSourceExportText, "no GetClass export"},
        {"Input", "NullClass", kSourceExportText, "GetClass makes no object"},
        {"Input", "ProbeZero", "", "the probe says the plug-in cannot serve"},
        {"Input", "NotAModule", "", "not a shared object at all"},
        {"Output", "NoType", "", "no GetDllType export"},
        {"Output", "TypeSeven", "", "GetDllType is neither 4 nor 5"},
        {"Output", "InputType", "", "an input module is never an output plug-in"},
        {"Output", "NoVersion", kOutputExportText, "GetDllVersion is required though never called"},
        {"Output", "NoClass", kOutputExportText, "no GetClass export"},
        {"Output", "NullClass", kOutputExportText, "GetClass makes no object"},
        {"Output", "ProbeZero", "", "Open with a null owner returns 0"},
        {"Output", "NotAModule", "", "not a shared object at all"},
    };
    // A folder without plug-ins keeps the manager's table empty, so whatever turns up in it would
    // come from the load under test.
    SetCommonFilesDir("/nonexistent-marlevo-folder");
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.kind) + "/" + row.file + ": " + row.why);
        const std::string path = Module("malformed", row.kind, row.file);
        // A missing file would be refused silently as well, and the silent rows would then pass
        // for the wrong reason.
        ASSERT_TRUE(std::filesystem::exists(path));
        CPluginManager manager;
        // Cleared after the manager is built, so the boxes counted below come from this one load.
        g_shown.clear();
        const bool input = std::string(row.kind) == "Input";
        // A null name accepts a plug-in of any name, so the refusal cannot be due to the name.
        const int loaded = input ? manager.LoadInputPlugin(path.c_str(), nullptr)
                                 : manager.LoadOutputPlugin(path.c_str(), nullptr);
        EXPECT_EQ(loaded, 0);
        if (*row.message == '\0') {
            EXPECT_TRUE(g_shown.empty());
        } else {
            // Fatal, because the lines below read the first entry of the list.
            ASSERT_EQ(g_shown.size(), 1u);
            EXPECT_EQ(g_shown[0].text, row.message);
            EXPECT_EQ(g_shown[0].caption, "Error:");
            // The type carries other flags besides the icon, so the icon bits are masked out
            // before comparing.
            EXPECT_EQ(g_shown[0].type & MB_ICONMASK, MB_ICONERROR);
        }
        // Checked while the manager is still alive, so the load itself must have let the module
        // go; the destructor has not run yet.
        EXPECT_FALSE(IsModuleLoaded(path)) << "a refused module is not left loaded";
        EXPECT_EQ(input ? manager.FindFreeInputSlot() : manager.FindFreeOutputSlot(), 0);
    }
}

TEST_F(PluginManagerTest, ScanningAFolderKeepsOnlyTheGoodModules) {
    SetCommonFilesDir(TestPluginRoot("malformed"));
    CPluginManager manager;
    manager.ScanInputPlugins();
    // Two files answer to the name "Twin Input" and each gets a record of its own: equal names are
    // not merged.
    EXPECT_EQ(InputNames(manager), (std::multiset<std::string>{"Raw Input", "Twin Input", "Twin Input"}));
    EXPECT_EQ(OutputNames(manager), (std::multiset<std::string>{"Raw Output"}));
    // The one good output took slot 0, and the refused modules used up none.
    EXPECT_EQ(manager.FindFreeOutputSlot(), 1);
    // Counted by text, so the test does not depend on the order in which the folder's files are
    // visited.
    std::multiset<std::string> shown;
    for (const CShownBox& box : g_shown)
        shown.insert(box.text);
    EXPECT_EQ(shown.count(kSourceExportText), 3u) << "no version, no class, null object";
    // Three and not six also shows that the output folder was gone through once.
    EXPECT_EQ(shown.count(kOutputExportText), 3u);
}

// Folders here may be far longer than 260 bytes: the plug-ins below one are found,
// and objects are made from them.
TEST_F(PluginManagerTest, ACommonFilesFolderOfAnyLengthServes) {
    namespace fs = std::filesystem;
    // The process id in the name keeps two runs on one machine out of each other's folders.
    const fs::path top = fs::temp_directory_path() / ("marlevo-long-" + std::to_string(::getpid()));
    for (const size_t length : {300u, 1200u}) {
        fs::path folder = top;
        // Each step adds a slash and 60 characters, so a start of 30 grows to 335 for the limit of
        // 300. The length is spread over many parts because file systems limit a single name,
        // commonly to 255 bytes.
        while (folder.string().size() <= length)
            folder /= std::string(60, 'd');
        fs::create_directories(folder);
        // A link to the built modules saves copying them; the scan then reaches them through the
        // long path.
        fs::create_directory_symlink(TestPluginRoot("raw") + "/Korvadel", folder / "Korvadel");
        SetCommonFilesDir(folder.string());
        {
            // The inner block ends the object and the manager, and with them their hold on the
            // modules, before the folder is removed.
            CPluginManager manager;
            manager.ScanInputPlugins();
            EXPECT_EQ(InputNames(manager), (std::multiset<std::string>{"Raw Input"})) << length;
            EXPECT_EQ(OutputNames(manager), (std::multiset<std::string>{"Raw Output"})) << length;
            const CInputPluginRecord* record = manager.FindInputPlugin("Raw Input");
            ASSERT_NE(record, nullptr);
            CSourcePluginObject object = CSourcePluginObject::Create(*record);
            EXPECT_TRUE(object) << length;
        }
        // remove_all deletes the link itself and does not follow it, so the built modules stay in
        // place.
        fs::remove_all(top);
    }
}

TEST_F(PluginManagerTest, ScanByNameReleasesTheDirectionAndLoadsEveryMatch) {
    SetCommonFilesDir(TestPluginRoot("malformed"));
    CPluginManager manager;
    // A full scan first, so that there is a record of another name for the by-name scan to
    // release.
    manager.ScanInputPlugins();
    manager.ScanInputPluginsByName("Twin Input");
    EXPECT_EQ(InputNames(manager), (std::multiset<std::string>{"Twin Input", "Twin Input"}));
    const CInputPluginRecord* first = manager.FindInputPlugin("Twin Input");
    ASSERT_NE(first, nullptr);
    // Compares addresses to walk up to the record that the look-up returned; every slot before it
    // must be free, or an earlier record was passed over.
    for (int i = 0; i < CPluginManager::kMaxPlugins && &manager.GetInputRecord(i) != first; ++i)
        EXPECT_EQ(manager.GetInputRecord(i).module, nullptr) << "look-up finds the first record";
    EXPECT_FALSE(IsModuleLoaded(Module("malformed", "Input", "Good"))) << "released records free their module";

    // Differs from the real name in case alone. The scan first drops the output record already
    // loaded and then matches nothing, so the direction ends up empty.
    manager.ScanOutputPluginsByName("raw output");
    EXPECT_TRUE(OutputNames(manager).empty()) << "names compare case-sensitively";
    EXPECT_EQ(manager.FindFreeOutputSlot(), 0);
}

TEST_F(PluginManagerTest, WantedNameMustMatchExactly) {
    SetCommonFilesDir("/nonexistent-marlevo-folder");
    CPluginManager manager;
    const std::string path = Module("raw", "Input", "RawInput");
    // "Raw" is the beginning of the real name, so a comparison by prefix would wrongly accept it.
    EXPECT_EQ(manager.LoadInputPlugin(path.c_str(), "Raw"), 0);
    // Has to come before the next load, which succeeds and keeps the same module loaded.
    EXPECT_FALSE(IsModuleLoaded(path));
    EXPECT_EQ(manager.LoadInputPlugin(path.c_str(), "Raw Input"), 1);
    EXPECT_EQ(manager.LoadInputPlugin(nullptr, nullptr), 0);
}

TEST_F(PluginManagerTest, RecordTableHoldsSixtyFourPerDirection) {
    SetCommonFilesDir("/nonexistent-marlevo-folder");
    CPluginManager manager;
    EXPECT_EQ(manager.FindFreeOutputSlot(), 0) << "nothing loaded";
    const std::string output = Module("raw", "Output", "RawOutput");
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(manager.LoadOutputPlugin(output.c_str(), nullptr), 1);
    // Loading the same file again is not treated as a duplicate: each load fills the next record.
    EXPECT_EQ(manager.FindFreeOutputSlot(), 3);
    for (int i = 3; i < CPluginManager::kMaxPlugins; ++i)
        ASSERT_EQ(manager.LoadOutputPlugin(output.c_str(), nullptr), 1);
    EXPECT_EQ(manager.LoadOutputPlugin(output.c_str(), nullptr), 0) << "a 65th module finds no record";
    // For outputs, 0 can mean an empty table, as at the top of this test, or a full one, so the
    // answer alone does not prove that a slot is free.
    EXPECT_EQ(manager.FindFreeOutputSlot(), 0) << "a full table answers 0 too";

    // Inputs have a table of their own, so all 64 loads must succeed although the output table is
    // full.
    const std::string input = Module("raw", "Input", "RawInput");
    for (int i = 0; i < CPluginManager::kMaxPlugins; ++i)
        ASSERT_EQ(manager.LoadInputPlugin(input.c_str(), nullptr), 1);
    EXPECT_EQ(manager.LoadInputPlugin(input.c_str(), nullptr), 0);
    // Unlike the output side, a full input table answers -1.
    EXPECT_EQ(manager.FindFreeInputSlot(), -1);
}

TEST_F(PluginManagerTest, MissingOrEmptyFolderValueLoadsNothing) {
    // A value is written on purpose: with no setting at all the registry answers with the
    // executable's folder, and the project's plug-ins would be found.
    SetCommonFilesDir("");
    CPluginManager manager;
    manager.ScanInputPlugins();
    EXPECT_TRUE(InputNames(manager).empty());
    EXPECT_TRUE(OutputNames(manager).empty());
    EXPECT_TRUE(g_shown.empty());
}

TEST_F(PluginManagerTest, ModuleStaysLoadedWhileAnObjectOfItLives) {
    SetCommonFilesDir(TestPluginRoot("scripted"));
    const std::string path = Module("scripted", "Input", "ScriptedInput");
    CPluginManager manager;
    manager.ScanInputPluginsByName("Scripted Input");
    const CInputPluginRecord* record = manager.FindInputPlugin("Scripted Input");
    ASSERT_NE(record, nullptr);
    // This function lives in the module itself, so it may be called only while the module is
    // loaded. After the last object is gone the test asks IsModuleLoaded instead.
    auto alive = ModuleExport<int (*)()>(record->module, "ScriptedAliveObjects");
    ASSERT_NE(alive, nullptr);

    // The object keeps its module loaded by itself, apart from the record it was made from.
    CSourcePluginObject running = CSourcePluginObject::Create(*record);
    ASSERT_TRUE(running);
    EXPECT_EQ(alive(), 1);

    // A by-name scan for another input releases every input record.
    manager.ScanInputPluginsByName("Some Other Input");
    // The record was released by the scan, so the pointer taken earlier must not be used from here
    // on.
    EXPECT_EQ(manager.FindInputPlugin("Scripted Input"), nullptr);
    // Fatal, because the next lines call into the module and would crash if it had been unloaded.
    ASSERT_TRUE(IsModuleLoaded(path)) << "the running object still needs its module";
    EXPECT_STREQ(running->GetName(), "Scripted Input");
    EXPECT_EQ(alive(), 1);

    running.Reset();
    EXPECT_FALSE(IsModuleLoaded(path)) << "the last object gone, nothing holds the module";
}

TEST_F(PluginManagerTest, DestructorFreesEveryModule) {
    SetCommonFilesDir(TestPluginRoot("raw"));
    {
        // The inner block runs the destructor before the checks below. No object is made from the
        // records, so nothing else holds the modules.
        CPluginManager manager;
        manager.ScanInputPlugins();
        ASSERT_NE(manager.FindInputPlugin("Raw Input"), nullptr);
        ASSERT_NE(manager.FindOutputPlugin("Raw Output"), nullptr);
        // Shows that the module really was loaded, which gives the check after the block its
        // meaning.
        EXPECT_TRUE(IsModuleLoaded(Module("raw", "Input", "RawInput")));
    }
    EXPECT_FALSE(IsModuleLoaded(Module("raw", "Input", "RawInput")));
    EXPECT_FALSE(IsModuleLoaded(Module("raw", "Output", "RawOutput")));
}
