// A program written only against the service-library headers works the network through the
// libraries, in embedded mode and through a qxnetd the test starts.
#include <gtest/gtest.h>

#include "support/subprocess.h"
#include "support/test_network.h"

namespace {

using qx::netware::testing::Run;
using qx::netware::testing::SmallNetwork;
using qx::netware::testing::TestNetwork;

// The program opens CHARLIE's registry: the workstation logs on there first.
void ExpectClientSucceeds(const qx::netware::testing::Environment& env) {
    TestNetwork::LogOnNt(env, "CHARLIE");
    auto result = Run({QX_HEADER_CLIENT, "ALPHA", "CHARLIE"}, env);
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
}

TEST(HeaderOnlyClient, WorksTheNetworkInEmbeddedMode) {
    TestNetwork network(SmallNetwork());
    ExpectClientSucceeds(network.Embedded());
}

TEST(HeaderOnlyClient, WorksTheNetworkThroughTheDaemon) {
    TestNetwork network(SmallNetwork());
    ExpectClientSucceeds(network.Shared(QX_QXNETD));
}

}  // namespace
