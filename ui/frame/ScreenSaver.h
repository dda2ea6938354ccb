// The system's screen-saver and power time-outs as they were when the main
// window was made, written back when it goes: the window may set them to 0
// while it lives so that the machine neither blanks nor sleeps under a
// running head-end. With the X11 display, time-outs of 0 also suspend the X
// server's screen saver for the program's connection.
//
// Thread contract: user-interface thread only.
#pragma once

#include <windows.h>

class CScreenSaver {
public:
    // Reads the three time-outs.
    CScreenSaver();
    // Writes them back when they were read.
    ~CScreenSaver();
    CScreenSaver(const CScreenSaver&) = delete;
    CScreenSaver& operator=(const CScreenSaver&) = delete;

    // Sets the three time-outs of the system to 0.
    void DisableTimeOuts();
    // Writes the values read at construction back, when they were read.
    void RestoreTimeOuts();

    UINT SavedLowPowerTimeOut() const { return m_lowPowerTimeOut; }
    UINT SavedPowerOffTimeOut() const { return m_powerOffTimeOut; }
    UINT SavedScreenSaveTimeOut() const { return m_screenSaveTimeOut; }
    bool TimeOutsRead() const { return m_read; }

private:
    UINT m_lowPowerTimeOut = 0;
    UINT m_powerOffTimeOut = 0;
    UINT m_screenSaveTimeOut = 0;
    bool m_read = false;
};
