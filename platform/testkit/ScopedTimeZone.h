// Names the local time zone (TZ) for the life of the object, then restores
// what TZ was; local time read meanwhile is that zone's.
#pragma once

#include <optional>
#include <string>

namespace marlevo::testkit {

class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone);  // e.g. "Europe/Berlin"
    ~ScopedTimeZone();
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> m_previous;
};

}  // namespace marlevo::testkit
