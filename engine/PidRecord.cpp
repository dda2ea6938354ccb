/*
 * Overwrites the record with a fresh one, carrying its name across.
 */
#include "engine/PidRecord.h"

#include <utility>

void CPidRecord::Reset()
{
    std::string keptName = std::move(name);
    *this = CPidRecord{};
    name = std::move(keptName);
}
