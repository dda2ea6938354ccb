#include "engine/PluginTsSource.h"

#include "engine/DeviceParameters.h"

std::unique_ptr<CPluginTsSource> CPluginTsSource::Create(const CInputPluginRecord& record)
{
    CSourcePluginObject object = CSourcePluginObject::Create(record);
    if (!object)
        return nullptr;
    return std::unique_ptr<CPluginTsSource>(new CPluginTsSource(std::move(object)));
}

void CPluginTsSource::SetParameters(const CDeviceParameters* parameters)
{
    // A plug-in always gets a record to read; an input without one hands zeros.
    static const CDeviceParameters kEmpty{};
    m_object->SetParameters(parameters != nullptr ? parameters : &kEmpty);
}
