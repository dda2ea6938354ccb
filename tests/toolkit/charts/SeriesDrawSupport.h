// Recording the drawing of one series renderer in the chart tests.
#pragma once

#include <string>
#include <vector>

#include "RecordingGraphicsManager.h"

// Starts a recording manager's drawing with an empty log.
inline void BeginRecording(RecordingGraphicsManager& gm)
{
    gm.BindDC(reinterpret_cast<CDC*>(&gm));  // only compared with null
    gm.BeginDraw();
    gm.TakeLog();
}

// The number of recorded lines that start with a prefix.
inline int CountRecorded(const std::vector<std::string>& log, const std::string& prefix)
{
    int n = 0;
    for (const std::string& l : log) n += l.rfind(prefix, 0) == 0;
    return n;
}
