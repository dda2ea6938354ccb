// The options an input reads, in one value so that an input can be given its own
// (tests, benchmarks) and the application can refresh them from its settings.
#pragma once

struct CInputSettings {
    int inputTimeoutMs = 2000;
    int inputLostTimeoutS = 4;
    int timeSliceMs = 1000;
    int timeGateMs = 1000;
    int timeGateMode = 1;
    int checkNullPidCcErrors = 0;
    int tsMode = 0;  // 0 decide from the stream, 1 DVB, 2 ATSC
};

// The application's current values.
CInputSettings ReadInputSettings();
