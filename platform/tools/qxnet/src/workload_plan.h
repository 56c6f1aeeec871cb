// The plan of a workload (qxnet workload): which user each station logs in as, and when each
// station starts which program for how long. Pure and drawn from the seed, so that a seed always
// gives the same plan — the same users, starts and programs — whatever the service answers.
#ifndef QXNET_WORKLOAD_PLAN_H
#define QXNET_WORKLOAD_PLAN_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qx::tools::qxnet {

// The programs the demo's stations run: the metered ones of the demo's license profiles on
// ALPHA and CHARLIE (demo_metering.h) and one that no profile meters.
inline const std::vector<std::string>& DemoWorkloadPrograms() {
    static const std::vector<std::string> programs = {
        "SYS:\\APPS\\WP\\WP.EXE", "SYS:\\APPS\\LOTUS\\123.EXE", "SYS:\\APPS\\LOTUS\\123.COM",
        "SYS:\\APPS\\WINWORD\\WINWORD.EXE", "SYS:\\PUBLIC\\DOS\\COMMAND.COM"};
    return programs;
}

struct WorkloadStart {
    double at = 0;       // seconds from the beginning of the workload
    size_t program = 0;  // index into the programs
    double runs = 0;     // seconds the program runs once its license is granted
};

struct WorkloadStation {
    std::string user;
    std::vector<WorkloadStart> starts;  // in time order, all before the end of the workload
};

struct WorkloadPlan {
    std::vector<WorkloadStation> stations;
    size_t Starts() const;
};

struct WorkloadShape {
    size_t stations = 1;
    double seconds = 60;  // how long the workload runs
    double pace = 20;     // a station starts a program every `pace` seconds on average
    size_t programs = 1;
    uint32_t seed = 1;
};

// Stations take the users in an order drawn from the seed, one user per station as long as
// there are users, then again from the first. Each station starts its first program within
// its first `pace` seconds, the next ones 0.5 to 1.5 paces apart; a program runs 0.2 to 0.9
// paces (so a station sometimes still waits for a license when its next start comes).
WorkloadPlan PlanWorkload(const std::vector<std::string>& users, const WorkloadShape& shape);

}  // namespace qx::tools::qxnet

#endif
