// The demo network: four servers with users, groups and the METER.LOG set-up, drawn from a seed.
#ifndef QXNET_DEMO_NETWORK_H
#define QXNET_DEMO_NETWORK_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "network/types.h"

namespace qx::tools::qxnet {

// Where the metering service writes METER.LOG on every demo server.
inline constexpr const char* kDemoMeterDirectory = "SYS:\\SYSTEM\\QXLOG";

struct DemoServerPlan {
    std::string name;
    std::vector<std::string> users;
    // group -> its members (all of them users of this server)
    std::vector<std::pair<std::string, std::vector<std::string>>> groups;
};

struct DemoPlan {
    qx::network::NetworkDescription description;
    std::vector<DemoServerPlan> servers;  // in the order of the description
};

// The demo network for `seed`: the same seed always gives the same plan.
DemoPlan PlanDemoNetwork(uint32_t seed);

// Creates the planned network in `dir` (which must not hold a network yet) and fills every
// server's directory. Throws CommandError on failure.
void BuildDemoNetwork(const std::string& dir, const DemoPlan& plan);

}  // namespace qx::tools::qxnet

#endif
