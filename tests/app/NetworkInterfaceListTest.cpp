// The multicast-capable interface list: which interfaces are kept, how they are
// named, the limit of twenty, and the settings index it validates.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <net/if.h>

#include "app/NetworkInterfaceList.h"

namespace {

// Both flags are required; the cases below take one away or add the loopback flag.
constexpr unsigned kUsable = IFF_UP | IFF_MULTICAST;

// Gives the address in network byte order, the form in which the list keeps it.
in_addr_t Address(const char* text)
{
    return inet_addr(text);
}

TEST(NetworkInterfaceList, KeepsUpMulticastInterfacesThatAreNotLoopback)
{
    CNetworkInterfaceList list;
    // Each refused interface fails on one point only: lo has both needed flags but is loopback,
    // ppp0 lacks multicast, and eth1 is not up.
    list.Build({
        {"lo", kUsable | IFF_LOOPBACK, Address("127.0.0.1")},
        {"eth0", kUsable, Address("192.168.1.10")},
        {"ppp0", IFF_UP | IFF_POINTOPOINT, Address("10.0.0.1")},      // no multicast flag
        {"eth1", IFF_MULTICAST, Address("192.168.2.10")},             // down
    });
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Entry(0).name, "eth0");
    EXPECT_EQ(list.Entry(0).address, Address("192.168.1.10"));
    EXPECT_EQ(list.Entry(0).addressText, "192.168.1.10");
}

TEST(NetworkInterfaceList, AnAdapterNamesOnlyItsFirstAddress)
{
    CNetworkInterfaceList list;
    list.Build({{"eth0", kUsable, Address("10.1.1.1")}, {"eth0", kUsable, Address("10.1.1.2")}});
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Entry(0).name, "eth0");
    // The second address stays selectable as an entry of its own; only its name is replaced.
    EXPECT_EQ(list.Entry(1).name, "Unknown");
}

TEST(NetworkInterfaceList, KeepsTwentyAtMost)
{
    std::vector<CInterfaceAddress> many;
    for (int i = 0; i < 25; ++i)
        many.push_back({"eth" + std::to_string(i), kUsable, Address(("10.0.0." + std::to_string(i + 1)).c_str())});
    CNetworkInterfaceList list;
    list.Build(many);
    EXPECT_EQ(list.Count(), CNetworkInterfaceList::kMaxInterfaces);
    EXPECT_EQ(list.Entry(19).addressText, "10.0.0.20");
}

TEST(NetworkInterfaceList, AnIndexBeyondTheListBecomesNone)
{
    CNetworkInterfaceList list;
    list.Build({{"a", kUsable, Address("10.0.0.1")}, {"b", kUsable, Address("10.0.0.2")}});
    EXPECT_EQ(list.ValidIndex(3), -1);
    // With two entries the valid indexes are 0 and 1, so 2 is the first one past the end.
    EXPECT_EQ(list.ValidIndex(2), -1);
    EXPECT_EQ(list.ValidIndex(1), 1);
    EXPECT_EQ(list.ValidIndex(-1), -1);
}

TEST(NetworkInterfaceList, TheSystemsListHoldsNoLoopback)
{
    CNetworkInterfaceList list;
    list.Enumerate();
    // The result depends on the machine, and an empty list passes. Searching backwards from
    // position 0 matches "127." only as a prefix, not inside an address such as 10.127.0.1.
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_NE(list.Entry(i).addressText.rfind("127.", 0), 0u) << list.Entry(i).name;
}

}  // namespace
