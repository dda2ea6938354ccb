/*
 * Saves the system's three blanking and power time-outs at construction and puts them back on
 * destruction or on request; m_read ties the two ends together.
 */
#include "ui/frame/ScreenSaver.h"

CScreenSaver::CScreenSaver()
{
    m_read = ::SystemParametersInfoA(SPI_GETLOWPOWERTIMEOUT, 0, &m_lowPowerTimeOut, 0) != FALSE &&
             ::SystemParametersInfoA(SPI_GETPOWEROFFTIMEOUT, 0, &m_powerOffTimeOut, 0) != FALSE &&
             ::SystemParametersInfoA(SPI_GETSCREENSAVETIMEOUT, 0, &m_screenSaveTimeOut, 0) != FALSE;
}

CScreenSaver::~CScreenSaver()
{
    RestoreTimeOuts();
}

void CScreenSaver::RestoreTimeOuts()
{
    // m_read holds only if all three reads worked; without this test, members still at 0 would be
    // written over the system's real time-outs.
    if (!m_read)
        return;
    ::SystemParametersInfoA(SPI_SETLOWPOWERTIMEOUT, m_lowPowerTimeOut, nullptr, 0);
    ::SystemParametersInfoA(SPI_SETPOWEROFFTIMEOUT, m_powerOffTimeOut, nullptr, 0);
    ::SystemParametersInfoA(SPI_SETSCREENSAVETIMEOUT, m_screenSaveTimeOut, nullptr, 0);
}

void CScreenSaver::DisableTimeOuts()
{
    ::SystemParametersInfoA(SPI_SETLOWPOWERTIMEOUT, 0, nullptr, 0);
    ::SystemParametersInfoA(SPI_SETPOWEROFFTIMEOUT, 0, nullptr, 0);
    ::SystemParametersInfoA(SPI_SETSCREENSAVETIMEOUT, 0, nullptr, 0);
}
