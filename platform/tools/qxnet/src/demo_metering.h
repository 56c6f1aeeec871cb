// The demo's metered programs: the file lists, maximums and queue hold times that make a few of
// the demo's license profiles meter the programs on the servers' volumes, so that stations
// running them (qxnet run, qxnet workload) are granted, queued and refused.
#ifndef QXNET_DEMO_METERING_H
#define QXNET_DEMO_METERING_H

#include <string>

namespace qx::tools::qxnet {

// Writes the file lists and limits into the demo's profiles of ALPHA and CHARLIE (which the
// METER.LOG generation created). Throws CommandError on failure.
void MeterDemoPrograms(const std::string& networkDir);

}  // namespace qx::tools::qxnet

#endif
