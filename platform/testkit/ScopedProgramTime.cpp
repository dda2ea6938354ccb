/*
 * Switches program time on in the constructor and off again in the destructor.
 */
#include "platform/testkit/ScopedProgramTime.h"

#include "platform/base/ProgramClock.h"

namespace marlevo::testkit {

ScopedProgramTime::ScopedProgramTime()
{
    base::UseProgramTime();
}

ScopedProgramTime::~ScopedProgramTime()
{
    base::EndProgramTime();
}

}  // namespace marlevo::testkit
