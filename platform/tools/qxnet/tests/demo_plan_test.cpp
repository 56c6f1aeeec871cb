// The demo network's plan: reproducible from its seed, with the servers and services it promises.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "demo_network.h"
#include "workload_plan.h"

namespace {

using qx::tools::qxnet::PlanDemoNetwork;
namespace net = qx::network;

TEST(DemoPlan, TheSameSeedGivesTheSameNetworkAndAnotherSeedAnother) {
    auto a = PlanDemoNetwork(7), b = PlanDemoNetwork(7), c = PlanDemoNetwork(8);
    ASSERT_EQ(a.servers.size(), b.servers.size());
    bool anyDifference = false;
    for (size_t i = 0; i < a.servers.size(); ++i) {
        EXPECT_EQ(a.servers[i].users, b.servers[i].users);
        EXPECT_EQ(a.servers[i].groups, b.servers[i].groups);
        // One server with other users is enough; seeds 7 and 8 may still agree on the rest.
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
    // Fatal, because the loop below indexes four servers without a further bounds check.
    ASSERT_EQ(plan.description.servers.size(), 4u);
    // A set drops duplicates, so it reaches size 4 only if no two servers share a number.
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
            // Serves both checks below: its size shows repeated names, and each group member is
            // looked up in it.
            std::set<std::string> users(server.users.begin(), server.users.end());
            EXPECT_EQ(users.size(), server.users.size()) << "no user twice";
            // Counted because groups that are all empty would pass the member check without
            // testing anything.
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

// The workload's plan: the seed fixes it, every start lies within the time, stations take the
// users in turn.
TEST(WorkloadPlan, TheSeedFixesThePlanAndEveryStartLiesWithinTheTime) {
    const std::vector<std::string> users = {"ANN", "BOB", "JOE"};
    // With a pace of 2 the first start falls below 2 seconds, later ones follow 1 to 3 seconds
    // apart, and a program runs 0.4 to 1.8 seconds.
    qx::tools::qxnet::WorkloadShape shape;
    shape.stations = 7;
    shape.seconds = 30;
    shape.pace = 2;
    shape.programs = 4;
    shape.seed = 11;
    // Flattens a plan into tuples, which compare with ==, as the plan's structs define no
    // comparison. Exact equality of the doubles is right here, because the same seed repeats the
    // same arithmetic.
    auto starts = [](const qx::tools::qxnet::WorkloadPlan& p) {
        std::vector<std::tuple<std::string, double, size_t, double>> all;
        for (const auto& s : p.stations)
            for (const auto& st : s.starts) all.emplace_back(s.user, st.at, st.program, st.runs);
        return all;
    };
    const qx::tools::qxnet::WorkloadPlan plan = qx::tools::qxnet::PlanWorkload(users, shape);
    EXPECT_EQ(starts(plan), starts(qx::tools::qxnet::PlanWorkload(users, shape)));
    // Only the seed changes, and `plan` keeps the result for seed 11. The bounds below can
    // therefore still be taken from shape.
    shape.seed = 12;
    EXPECT_NE(starts(plan), starts(qx::tools::qxnet::PlanWorkload(users, shape)));

    ASSERT_EQ(plan.stations.size(), 7u);
    std::map<std::string, int> perUser;
    size_t counted = 0;
    for (const auto& s : plan.stations) {
        ++perUser[s.user];
        // Fatal, since front() on an empty vector is undefined.
        ASSERT_FALSE(s.starts.empty()) << "a station starts within its first pace";
        EXPECT_LT(s.starts.front().at, shape.pace);
        for (size_t i = 0; i < s.starts.size(); ++i) {
            EXPECT_LT(s.starts[i].at, shape.seconds);
            EXPECT_LT(s.starts[i].program, shape.programs);
            EXPECT_GE(s.starts[i].runs, 0.2 * shape.pace);
            EXPECT_LT(s.starts[i].runs, 0.9 * shape.pace);
            if (i) {
                EXPECT_GE(s.starts[i].at - s.starts[i - 1].at, 0.5 * shape.pace);
            }
        }
        counted += s.starts.size();
    }
    EXPECT_EQ(plan.Starts(), counted);
    EXPECT_EQ(perUser.size(), 3u) << "seven stations take the three users in turn";
    // 7 stations over 3 users is two full rounds and one more, so one user has 3 stations and the
    // others 2. Who gets the third depends on the drawn order.
    for (const auto& [user, n] : perUser) EXPECT_TRUE(n == 2 || n == 3) << user;
    // Without users the planner returns before it would take a station index modulo zero.
    EXPECT_TRUE(qx::tools::qxnet::PlanWorkload({}, shape).stations.empty());
}
