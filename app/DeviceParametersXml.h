// The device parameter keys shared by Inputs.xml and Outputs.xml, from "Actdevice"
// to "FixedBitrate" in the record's order ("Disabled" is the inputs' own).
#pragma once

#include "core/ConfigXml.h"
#include "engine/DeviceParameters.h"

void ReadDeviceParameters(const CConfigNode& parameters, CDeviceParameters& record);
void WriteDeviceParameters(CConfigWriter& writer, const CDeviceParameters& record);
