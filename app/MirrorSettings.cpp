/*
 * Copies the mirror's values out of the application settings and compares two such copies by what
 * the socket depends on.
 */
#include "app/MirrorSettings.h"

#include "core/AppSettings.h"

CMirrorSettings CMirrorSettings::Of(const CAppSettings& settings)
{
    return {settings.m_multicastEnabled != 0, settings.m_multicastAddress, settings.m_multicastPort,
            settings.m_multicastInterface};
}

// The enabled flag is left out, since it does not change which socket fits.
bool CMirrorSettings::SameSocket(const CMirrorSettings& other) const
{
    return address == other.address && port == other.port && interfaceIndex == other.interfaceIndex;
}
