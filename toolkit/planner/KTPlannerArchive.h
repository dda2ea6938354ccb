// Guards of the planner's archive readers: a damaged or foreign archive ends
// in the platform's archive exception before anything is allocated for it.
#pragma once

#include "platform/mfc/Archive.h"

// Throws badIndex unless count items of at least bytesEach bytes can still
// be read.
void PlannerCheckCount(CArchive& archive, ULONGLONG count, ULONGLONG bytesEach);
// Throws the archive exception of a value outside the data model.
[[noreturn]] void PlannerThrowBadArchive();

// An object the reader will own: null, or a new object of (a class derived
// from) class_name; a reference to an object read before throws.
#define PLANNER_READ_OWNED(archive, class_name) \
    static_cast<class_name*>((archive).ReadNewObject(RUNTIME_CLASS(class_name)))
