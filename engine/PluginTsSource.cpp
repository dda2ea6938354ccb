#include "engine/PluginTsSource.h"

#include "engine/DeviceParameters.h"
#include "platform/base/Kernel.h"
#include "platform/base/Module.h"

std::unique_ptr<CPluginTsSource> CPluginTsSource::Create(const CInputPluginRecord& record)
{
    CSourcePluginObject object = CSourcePluginObject::Create(record);
    if (!object)
        return nullptr;
    // The export is optional: a module without it leaves no error behind.
    const DWORD lastError = ::GetLastError();
    const auto getLending = reinterpret_cast<PluginGetLendingFn>(
        reinterpret_cast<void (*)()>(GetProcAddress(record.module, kExportGetLending)));
    ::SetLastError(lastError);
    CSourceLending* lending = getLending != nullptr ? getLending(object.get()) : nullptr;
    return std::unique_ptr<CPluginTsSource>(new CPluginTsSource(std::move(object), lending));
}

const uint8_t* CPluginTsSource::Lend(unsigned& count)
{
    count = 0;
    return m_lending != nullptr ? m_lending->Lend(&count) : nullptr;
}

void CPluginTsSource::Consume(unsigned count)
{
    if (m_lending != nullptr)
        m_lending->Consume(count);
}

void CPluginTsSource::SetParameters(const CDeviceParameters* parameters)
{
    // A plug-in always gets a record to read; an input without one hands zeros.
    static const CDeviceParameters kEmpty{};
    m_object->SetParameters(parameters != nullptr ? parameters : &kEmpty);
}
