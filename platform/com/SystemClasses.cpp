/*
 * Joins the four modules' class lists into one, XML document classes first, keeping each module's
 * order and any duplicates.
 */
#include "platform/com/SystemClasses.h"

std::vector<SystemComClass> SystemComClasses()
{
    std::vector<SystemComClass> classes = XmlDomClasses();
    for (const SystemComClass& entry : AnimationClasses()) classes.push_back(entry);
    for (const SystemComClass& entry : ImagingClasses()) classes.push_back(entry);
    for (const SystemComClass& entry : ShellClasses()) classes.push_back(entry);
    return classes;
}
