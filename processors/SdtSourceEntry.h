// One service of the SDT generator.
#pragma once

#include <string>

#include "platform/base/Types.h"

struct CSdtSourceEntry {
    WORD serviceId = 0;
    std::string serviceName;   // UTF-8
    std::string providerName;  // UTF-8
};
