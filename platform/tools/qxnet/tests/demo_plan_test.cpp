// The demo network's plan: reproducible from its seed, with the servers and services it promises.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "demo_network.h"

namespace {

using qxnet::PlanDemoNetwork;
namespace net = qx::network;

TEST(DemoPlan, TheSameSeedGivesTheSameNetworkAndAnotherSeedAnother) {
    auto a = PlanDemoNetwork(7), b = PlanDemoNetwork(7), c = PlanDemoNetwork(8);
    ASSERT_EQ(a.servers.size(), b.servers.size());
    bool anyDifference = false;
    for (size_t i = 0; i < a.servers.size(); ++i) {
        EXPECT_EQ(a.servers[i].users, b.servers[i].users);
        EXPECT_EQ(a.servers[i].groups, b.servers[i].groups);
        anyDifference = anyDifference || a.servers[i].users != c.servers[i].users;
    }
    EXPECT_TRUE(anyDifference);
}

TEST(DemoPlan, FourServersWithTheMeteringServiceOnAllButDelta) {
    auto plan = PlanDemoNetwork(1);
    struct Want {
        const char* name;
        net::ServerKind kind;
        bool metering;
    };
    const Want want[] = {{"ALPHA", net::ServerKind::NetWare3, true},
                         {"BRAVO", net::ServerKind::NetWare4, true},
                         {"CHARLIE", net::ServerKind::NT, true},
                         {"DELTA", net::ServerKind::NetWare3, false}};
    ASSERT_EQ(plan.description.servers.size(), 4u);
    std::set<uint32_t> networks;
    for (size_t i = 0; i < 4; ++i) {
        const auto& s = plan.description.servers[i];
        EXPECT_EQ(s.name, want[i].name);
        EXPECT_EQ(s.kind, want[i].kind) << s.name;
        EXPECT_EQ(s.meteringLoaded, want[i].metering) << s.name;
        networks.insert(s.networkNumber);
    }
    EXPECT_EQ(networks.size(), 4u) << "every server has a network number of its own";
}

TEST(DemoPlan, GroupsHoldOnlyUsersOfTheirServer) {
    for (uint32_t seed : {1u, 2u, 99u}) {
        for (const auto& server : PlanDemoNetwork(seed).servers) {
            EXPECT_GE(server.users.size(), 24u);
            EXPECT_LE(server.users.size(), 36u);
            EXPECT_GE(server.groups.size(), 3u);
            std::set<std::string> users(server.users.begin(), server.users.end());
            EXPECT_EQ(users.size(), server.users.size()) << "no user twice";
            size_t memberships = 0;
            for (const auto& [group, members] : server.groups)
                for (const auto& m : members) {
                    EXPECT_TRUE(users.count(m)) << m << " in " << group;
                    ++memberships;
                }
            EXPECT_GT(memberships, 0u);
        }
    }
}

}  // namespace
