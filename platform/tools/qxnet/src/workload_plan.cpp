#include "workload_plan.h"

#include <algorithm>
#include <random>

namespace qx::tools::qxnet {
namespace {

// A number in [low, high) from the generator, computed here rather than by a distribution
// class so that a seed gives the same plan on every standard library.
double Between(std::mt19937& gen, double low, double high) {
    return low + (high - low) * (double(gen()) / 4294967296.0);
}

}  // namespace

size_t WorkloadPlan::Starts() const {
    size_t n = 0;
    for (const WorkloadStation& s : stations) n += s.starts.size();
    return n;
}

WorkloadPlan PlanWorkload(const std::vector<std::string>& users, const WorkloadShape& shape) {
    WorkloadPlan plan;
    if (users.empty() || shape.programs == 0) return plan;
    std::mt19937 gen(shape.seed);
    std::vector<std::string> order = users;
    for (size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[gen() % i]);
    for (size_t i = 0; i < shape.stations; ++i) {
        WorkloadStation station;
        station.user = order[i % order.size()];
        for (double at = Between(gen, 0, shape.pace); at < shape.seconds;
             at += Between(gen, 0.5, 1.5) * shape.pace) {
            WorkloadStart start;
            start.at = at;
            start.program = gen() % shape.programs;
            start.runs = Between(gen, 0.2, 0.9) * shape.pace;
            station.starts.push_back(start);
        }
        plan.stations.push_back(std::move(station));
    }
    return plan;
}

}  // namespace qx::tools::qxnet
