// Private window message ids that travel through the registered-window
// registry (and the one that goes straight to the outputs pane). Values are
// fixed: windows, producers and stored layouts agree on them.
#pragma once

#include "platform/base/Types.h"

constexpr UINT UM_INPUT_STARTING = 1046;     // send; wParam: the input
constexpr UINT UM_INPUT_STOPPED = 1047;      // send; wParam: the input
constexpr UINT UM_PSI_CHANGED = 1048;        // post; wParam: the input, lParam: 0 or the PMT's PID
constexpr UINT UM_LOG_ENTRY = 1050;          // post; wParam: a malloc'ed CLogEntry owned by the receiver
constexpr UINT UM_INPUT_ENDED = 1051;        // send; wParam: the input
constexpr UINT UM_SERVICES_CHANGED = 1060;   // post; wParam: the input
constexpr UINT UM_NEW_PAT = 1064;            // post; wParam: the input
constexpr UINT UM_PSIP_DETECTED = 1065;      // send; wParam: the input
constexpr UINT UM_NIT_CHANGED = 1067;        // post; wParam: the input
constexpr UINT UM_PMT_UPDATED = 1068;        // post; wParam: the input
constexpr UINT UM_INPUT_RESET = 1072;        // send; wParam: the input
constexpr UINT UM_PROCESSOR_STARTED = 1076;  // send; no parameters
constexpr UINT UM_PROCESSOR_STOPPED = 1077;  // send; no parameters
constexpr UINT UM_FRAME_NOTIFY = 1086;       // subscribed by the main frame, never produced
constexpr UINT UM_ES_INFO_CHANGED = 1087;    // post; wParam: the input, lParam: 0 or the PMT's PID
constexpr UINT UM_INPUT_DROPPED = 1088;      // sent straight to the outputs pane, not through the registry
