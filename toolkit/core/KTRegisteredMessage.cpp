/*
 * Turns message names into window message ids, on demand or in one batch.
 */
#include "toolkit/core/KTRegisteredMessage.h"

#include <type_traits>

static_assert(std::is_standard_layout_v<KTRegisteredMessage>, "read as a UINT by message maps");

UINT KTRegisteredMessage::Id() const
{
    if (m_id == 0) m_id = ::RegisterWindowMessageA(m_name);
    return m_id;
}

bool KTRegisteredMessage::RegisterAll(std::initializer_list<const KTRegisteredMessage*> messages)
{
    bool all = true;
    // Id() stands before all, so one failure does not stop later registrations.
    for (const KTRegisteredMessage* message : messages) all = message->Id() != 0 && all;
    return all;
}
