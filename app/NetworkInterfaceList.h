// The local IPv4 interfaces on which multicast can be sent (up, multicast-capable,
// not loopback), each with its address and the name of the adapter that owns it.
// Made once at start-up; the multicast mirror's "Interface" setting is an index
// into it.
#pragma once

#include <netinet/in.h>

#include <string>
#include <vector>

struct CNetworkInterface {
    std::string name{"Unknown"};  // the adapter's name, for its first IPv4 address only
    in_addr_t address = 0;        // network byte order
    std::string addressText;      // dotted decimal
};

// One address as the system reports it.
struct CInterfaceAddress {
    std::string adapter;
    unsigned flags = 0;  // IFF_* of the interface
    in_addr_t address = 0;
};

class CNetworkInterfaceList {
public:
    static constexpr int kMaxInterfaces = 20;

    // Asks the system; an empty list when it cannot.
    void Enumerate();
    // The same from a given report, in the report's order.
    void Build(const std::vector<CInterfaceAddress>& addresses);

    int Count() const { return static_cast<int>(m_entries.size()); }
    const CNetworkInterface& Entry(int index) const { return m_entries[static_cast<size_t>(index)]; }
    // An index that names no entry becomes -1.
    int ValidIndex(int index) const { return index < Count() ? index : -1; }

private:
    std::vector<CNetworkInterface> m_entries;
};
