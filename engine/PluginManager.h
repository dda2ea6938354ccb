// Finds the device plug-in modules below the common-files folder, loads those
// that pass the checks and keeps one record per loaded module: 64 input and
// 64 output records.
//
// Threading: a manager takes no lock; one thread at a time uses it (the
// application's manager the thread that starts inputs and outputs, a dialog's
// manager the UI thread). Objects made from its records may live on other
// threads: they hold their module themselves (CPluginObject), so releasing a
// record never unloads code that a running input or output still calls.
#pragma once

#include <string>

#include "engine/PluginRecord.h"

class CPluginManager {
public:
    static constexpr int kMaxPlugins = 64;

    CPluginManager();  // scans the output plug-ins
    ~CPluginManager();
    CPluginManager(const CPluginManager&) = delete;
    CPluginManager& operator=(const CPluginManager&) = delete;

    void ScanInputPlugins();
    void ScanInputPluginsByName(const char* name);
    void ScanOutputPlugins();
    void ScanOutputPluginsByName(const char* name);
    // 1 when the module at path was loaded into a record, else 0.
    int LoadInputPlugin(const char* path, const char* wantedName);
    int LoadOutputPlugin(const char* path, const char* wantedName);

    // Index of the first free output record; 0 when every record is taken.
    int FindFreeOutputSlot() const;
    // Index of the first free input record, or -1 when every record is taken.
    int FindFreeInputSlot() const;
    // The first loaded record with exactly this name, or null.
    const CInputPluginRecord* FindInputPlugin(const char* name) const;
    const COutputPluginRecord* FindOutputPlugin(const char* name) const;
    const CInputPluginRecord& GetInputRecord(int index) const { return m_inputs[index]; }
    const COutputPluginRecord& GetOutputRecord(int index) const { return m_outputs[index]; }

private:
    void ReleaseInputRecords();
    void ReleaseOutputRecords();
    static void Report(const std::string& text);

    CInputPluginRecord m_inputs[kMaxPlugins];
    COutputPluginRecord m_outputs[kMaxPlugins];
    HWND m_probeOwner = nullptr;  // passed to output probes
};
