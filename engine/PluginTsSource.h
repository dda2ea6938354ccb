// A transport-stream source served by an input device plug-in: the plug-in object
// (held with its module) behind the operations the reader and the input use.
//
// Threading: as the plug-in object's own contract; the thread that opens the input
// configures it, the input thread reads.
#pragma once

#include <memory>

#include "engine/PluginObject.h"
#include "engine/SourceLending.h"
#include "engine/TsSource.h"

class CPluginTsSource : public CTsSource {
public:
    // Null when the record holds no loaded module or the module makes no object.
    static std::unique_ptr<CPluginTsSource> Create(const CInputPluginRecord& record);

    const char* GetName() override { return m_object->GetName(); }
    void SetParameters(const CDeviceParameters* parameters) override;
    void SetOption(int option) override { m_object->SetOption(option); }
    int Open(HWND owner, int mode) override { return m_object->Open(owner, mode); }
    void Close() override { m_object->Close(); }
    int Start() override { return m_object->Start(); }
    void Stop() override { m_object->Stop(); }

    void Read(unsigned char* destination, unsigned count) override { m_object->Read(destination, count); }
    const uint8_t* Lend(unsigned& count) override;
    void Consume(unsigned count) override;
    bool WaitForBytes(unsigned minimum, unsigned timeoutUs) override
    {
        return m_lending != nullptr && m_lending->WaitForBytes(minimum, timeoutUs);
    }
    unsigned GetAvailable() override { return m_object->GetAvailable(); }
    int GetBufferSize() override { return m_object->GetBufferSize(); }
    int IsRunning() override { return m_object->IsRunning(); }
    int GetLastError() override { return m_object->GetLastError(); }

    int HasHardwareBitrate() override { return m_object->HasHardwareBitrate(); }
    int GetHardwareBitrate() override { return m_object->GetHardwareBitrate(); }
    int GetMeasuredBitrate() override { return m_object->GetMeasuredBitrate(); }
    int QueryStatus() override { return m_object->QueryStatus(); }

    CSourcePlugin* Plugin() const { return m_object.get(); }

private:
    CPluginTsSource(CSourcePluginObject object, CSourceLending* lending)
        : m_object(std::move(object)), m_lending(lending) {}

    CSourcePluginObject m_object;
    CSourceLending* m_lending;  // the object's own lending side; null when it only copies
};
