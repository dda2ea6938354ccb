/*
 * Copies the input options out of the application settings into a value of their own; a later
 * settings change reaches an input only through another call.
 */
#include "engine/InputSettings.h"

#include "core/AppSettings.h"

CInputSettings ReadInputSettings()
{
    const CAppSettings& settings = AppSettings();
    CInputSettings values;
    values.inputTimeoutMs = settings.m_inputTimeout;
    values.inputLostTimeoutS = settings.m_inputLostTimeout;
    values.timeSliceMs = settings.m_timeSlice;
    values.timeGateMs = settings.m_timeGate;
    values.timeGateMode = settings.m_timeGateMode;
    values.checkNullPidCcErrors = settings.m_checkNullPIDCCErrors;
    values.tsMode = settings.m_tsMode;
    return values;
}
