/*
 * Holds the one set of frame switches and combines it with the Windows 11 flag.
 */
#include "toolkit/core/KTFrameSwitches.h"

#include "toolkit/core/KTGlobalData.h"

KTFrameSwitches& KTGetFrameSwitches()
{
    static KTFrameSwitches switches;
    return switches;
}

BOOL KTIsSnapLayoutsOn() { return globalData.bIsWindows11 && KTGetFrameSwitches().bSnapLayoutsOption; }
