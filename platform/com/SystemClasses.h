// The classes the system offers without any registration by the program
// (the XML document classes, the animation manager's classes, the imaging
// factory and its decoders). The class
// registry starts with them; tests may unregister and re-register them.
#pragma once

#include <vector>

#include "platform/com/ComBase.h"

struct SystemComClass {
    CLSID clsid;
    ComClassFactoryFunction factory;
};

std::vector<SystemComClass> SystemComClasses();

// Each module's share (defined with its classes).
std::vector<SystemComClass> XmlDomClasses();
std::vector<SystemComClass> AnimationClasses();
std::vector<SystemComClass> ImagingClasses();
std::vector<SystemComClass> ShellClasses();
