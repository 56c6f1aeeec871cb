// qxnet log ...: the METER.LOG tools, built in when the log generator library is.
#include <cstdlib>
#include <iostream>
#include <vector>

#include "commands.h"

#ifdef QXNET_WITH_LOGGEN
#include "loggen/log_command.h"
#endif

namespace qxnet {

int LogCommand(const Invocation& in) {
#ifdef QXNET_WITH_LOGGEN
    // RunLogCommand receives the arguments after "log"; a --network given to qxnet before the
    // command reaches it the standard way, as $QX_NETWORK.
    std::vector<std::string> words = in.args;
    if (in.networkDir) setenv("QX_NETWORK", in.networkDir->c_str(), 1);
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    return RunLogCommand(static_cast<int>(words.size()), argv.data());
#else
    (void)in;
    std::cerr << "qxnet: the log tools are not built into this qxnet\n";
    return 1;
#endif
}

}  // namespace qxnet
