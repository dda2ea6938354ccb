// The device parameter keys shared by Inputs.xml and Outputs.xml, from "Actdevice"
// to "FixedBitrate" in the record's order ("Disabled" is the inputs' own).
#pragma once

#include <string>

#include "core/ConfigXml.h"
#include "engine/DeviceParameters.h"

// A text longer than its field holds is cut to fit (the record's layout is the
// plug-ins' and cannot grow); each cut is noted in `report`, naming `owner` (as
// "input \"News\"") and the key, so that the file is not saved over with the cut value.
void ReadDeviceParameters(const CConfigNode& parameters, CDeviceParameters& record, const std::string& owner = {},
                          CConfigReadReport* report = nullptr);
void WriteDeviceParameters(CConfigWriter& writer, const CDeviceParameters& record);
