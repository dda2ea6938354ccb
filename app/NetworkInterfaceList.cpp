/*
 * Asks the system for its addresses and keeps the IPv4 ones that multicast can leave by. Enumerate
 * only gathers the report; Build does the choosing and naming, so a given report passes through
 * the same rules.
 */
#include "app/NetworkInterfaceList.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <set>

namespace {

bool CanSendMulticast(unsigned flags)
{
    return (flags & IFF_UP) != 0 && (flags & IFF_MULTICAST) != 0 && (flags & IFF_LOOPBACK) == 0;
}

std::string DottedText(in_addr_t address)
{
    // Zero-filled, so the text is empty if inet_ntop fails.
    char text[INET_ADDRSTRLEN] = {};
    in_addr value{};
    value.s_addr = address;
    inet_ntop(AF_INET, &value, text, sizeof text);
    return text;
}

}  // namespace

void CNetworkInterfaceList::Build(const std::vector<CInterfaceAddress>& addresses)
{
    m_entries.clear();
    std::set<std::string> namedAdapters;
    for (const CInterfaceAddress& reported : addresses) {
        // An adapter names the entry of its first address only; later ones stay "Unknown".
        const bool firstOfAdapter = namedAdapters.insert(reported.adapter).second;
        // Refused addresses take no index; once the list is full, later ones are passed over.
        if (!CanSendMulticast(reported.flags) || Count() >= kMaxInterfaces)
            continue;
        CNetworkInterface entry;
        if (firstOfAdapter && !reported.adapter.empty())
            entry.name = reported.adapter;
        entry.address = reported.address;
        entry.addressText = DottedText(reported.address);
        m_entries.push_back(std::move(entry));
    }
}

void CNetworkInterfaceList::Enumerate()
{
    std::vector<CInterfaceAddress> addresses;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) == 0) {
        for (const ifaddrs* item = list; item != nullptr; item = item->ifa_next) {
            // An interface without an address is reported with a null ifa_addr, so that test must
            // come before the family is read.
            if (item->ifa_addr == nullptr || item->ifa_addr->sa_family != AF_INET)
                continue;
            const auto* address = reinterpret_cast<const sockaddr_in*>(item->ifa_addr);
            // Name and address are copied here, because the list is freed before Build runs.
            addresses.push_back({item->ifa_name ? item->ifa_name : "", item->ifa_flags, address->sin_addr.s_addr});
        }
        freeifaddrs(list);
    }
    // Also runs when getifaddrs failed, which empties an earlier list.
    Build(addresses);
}
