// The device parameter record handed unchanged to input and output plug-ins.
// It is part of the binary contract with plug-ins built outside this program,
// so every offset is pinned below; the configuration files store the fields
// under their own names. The engine never interprets a field itself.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/Types.h"

constexpr int kDeviceChannelTextSize = 400;
constexpr int kDevicePathTextSize = 260;

// Plain little-endian record of 1264 bytes; all bytes are 0 when an input or
// output is created. Text fields are zero-terminated 8-bit (UTF-8) text.
struct CDeviceParameters {
    int32_t Disabled;  // inputs store their flag in the first byte only
    int32_t Actdevice;
    char szLastChannel[kDeviceChannelTextSize];
    int32_t Frequency;
    int32_t SatLnbFrequency;
    int32_t Symbolrate;
    int32_t ModulationIndex;
    int32_t GuardIntervalIndex;
    int32_t BandwidthIndex;
    int32_t SatDiseqcIndex;
    int32_t SatFECIndex;
    int32_t SatLnbSelectionIndex;
    int32_t SatPolarityIndex;
    int32_t UseHighVoltage;
    int32_t IsDVBS2;
    char szLastTSFile[kDevicePathTextSize];
    int32_t Deviceserial;
    int32_t Deviceport;
    char szIPAddress[kDevicePathTextSize];
    int32_t IPPort;
    char szBindAddress[kDevicePathTextSize];
    int32_t BindPort;
    int32_t Looped;
    int32_t Lock2FixedBitrate;
    int32_t FixedBitrate;
};

static_assert(sizeof(CDeviceParameters) == 1264, "CDeviceParameters size");
static_assert(alignof(CDeviceParameters) == 4, "CDeviceParameters alignment");
static_assert(offsetof(CDeviceParameters, Disabled) == 0);
static_assert(offsetof(CDeviceParameters, Actdevice) == 4);
static_assert(offsetof(CDeviceParameters, szLastChannel) == 8);
static_assert(offsetof(CDeviceParameters, Frequency) == 408);
static_assert(offsetof(CDeviceParameters, SatLnbFrequency) == 412);
static_assert(offsetof(CDeviceParameters, Symbolrate) == 416);
static_assert(offsetof(CDeviceParameters, ModulationIndex) == 420);
static_assert(offsetof(CDeviceParameters, GuardIntervalIndex) == 424);
static_assert(offsetof(CDeviceParameters, BandwidthIndex) == 428);
static_assert(offsetof(CDeviceParameters, SatDiseqcIndex) == 432);
static_assert(offsetof(CDeviceParameters, SatFECIndex) == 436);
static_assert(offsetof(CDeviceParameters, SatLnbSelectionIndex) == 440);
static_assert(offsetof(CDeviceParameters, SatPolarityIndex) == 444);
static_assert(offsetof(CDeviceParameters, UseHighVoltage) == 448);
static_assert(offsetof(CDeviceParameters, IsDVBS2) == 452);
static_assert(offsetof(CDeviceParameters, szLastTSFile) == 456);
static_assert(offsetof(CDeviceParameters, Deviceserial) == 716);
static_assert(offsetof(CDeviceParameters, Deviceport) == 720);
static_assert(offsetof(CDeviceParameters, szIPAddress) == 724);
static_assert(offsetof(CDeviceParameters, IPPort) == 984);
static_assert(offsetof(CDeviceParameters, szBindAddress) == 988);
static_assert(offsetof(CDeviceParameters, BindPort) == 1248);
static_assert(offsetof(CDeviceParameters, Looped) == 1252);
static_assert(offsetof(CDeviceParameters, Lock2FixedBitrate) == 1256);
static_assert(offsetof(CDeviceParameters, FixedBitrate) == 1260);
