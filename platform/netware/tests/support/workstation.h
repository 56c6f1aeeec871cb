// The test program's one workstation on a test network: the libraries read their configuration
// once, at their first call, so the network is made before any test runs and this process's
// environment points at it.
#ifndef QX_LIBS_TEST_WORKSTATION_H
#define QX_LIBS_TEST_WORKSTATION_H

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "network/types.h"
#include "support/subprocess.h"
#include "support/test_network.h"

namespace qx::netware::testing {

// Sets (or, for kUnset, removes) every variable of `env` in this process.
void UseEnvironment(const Environment& env);

// A gtest environment: the network of `description` in embedded mode, and the workstation logged
// on to each of `ntServers` as its administrator.
class WorkstationOnNetwork : public ::testing::Environment {
public:
    WorkstationOnNetwork(network::NetworkDescription description,
                         std::vector<std::string> ntServers);

    void SetUp() override;
    void TearDown() override { network_.reset(); }

private:
    network::NetworkDescription description_;
    std::vector<std::string> ntServers_;
    std::unique_ptr<TestNetwork> network_;
};

}  // namespace qx::netware::testing

#endif
