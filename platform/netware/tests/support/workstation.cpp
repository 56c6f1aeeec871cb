#include "support/workstation.h"

#include <stdlib.h>

#include <utility>

namespace qx::netware::testing {

void UseEnvironment(const Environment& env) {
    for (const auto& [k, v] : env) {
        if (v == qx::testing::kUnset)
            unsetenv(k.c_str());
        else
            setenv(k.c_str(), v.c_str(), 1);
    }
}

WorkstationOnNetwork::WorkstationOnNetwork(network::NetworkDescription description,
                                           std::vector<std::string> ntServers)
    : description_(std::move(description)), ntServers_(std::move(ntServers)) {}

void WorkstationOnNetwork::SetUp() {
    network_ = std::make_unique<TestNetwork>(description_);
    UseEnvironment(network_->Embedded());
    for (const std::string& server : ntServers_) TestNetwork::LogOnNt(network_->Embedded(), server);
}

}  // namespace qx::netware::testing
