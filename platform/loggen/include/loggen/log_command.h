// `qxnet log …`: the METER.LOG generator and damage tool.
//
//   qxnet log generate SERVER [options]   writes METER.LOG and archives METER.001 … into the
//                                         server's log directory on the network's volumes
//   qxnet log damage SERVER [options]     breaks a log file the ways the console's repair handles
//
// RunLogCommand receives the arguments from "log" or from the word after it (argv[0] is "log",
// "generate" or "damage") and answers the exit code: 0 done, 2 bad arguments or a file that
// cannot be written.
#pragma once

namespace qx::loggen {

int RunLogCommand(int argc, char** argv);

}  // namespace qx::loggen

// The entry the network tool calls.
int RunLogCommand(int argc, char** argv);
