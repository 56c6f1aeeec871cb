// The profile record on the embedded demo network, with the real service libraries beside the
// test program and the network tool: ALPHA (NetWare 3, SUPERVISOR without password) and CHARLIE
// (Windows NT, reached through "/nt CHARLIE" as the server dialog connects to it).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "net/directory_types.h"
#include "profiles/profile_segments.h"
#include "testing/console_on_network.h"
#include "testing/run_program.h"

namespace qx::profiles::testing {

class ProfilesOnNetwork : public qx::testing::ConsoleCoreOnNetwork {
protected:
    // The network tool's standard output; the test fails when the tool does.
    std::string QxnetOutput(std::vector<std::string> args) {
        args.insert(args.begin(), (qx::testing::BinDirectory() / "qxnet").string());
        const qx::testing::ProgramResult result = qx::testing::RunProgram(args);
        EXPECT_EQ(result.exitCode, 0) << args[1] << ": " << result.output;
        return result.output;
    }

    // Starts the console's core on ALPHA, or on CHARLIE when `nt`.
    void Start(bool nt = false) {
        ASSERT_NO_FATAL_FAILURE(StartCore(nt));
        ASSERT_TRUE(context->state().HasSupervisorRights);
    }

    unsigned changes() const { return context->state().ProfileChangeCount; }

    // Every segment of the property until a read fails, with its more-segments flag.
    std::vector<StoredSegment> Segments(const std::string& name, const char* property) {
        return ReadAllProfileSegments(*context, name, property);
    }
    std::vector<uint8_t> Flags(const std::string& name, const char* property) {
        std::vector<uint8_t> flags;
        for (const StoredSegment& s : Segments(name, property)) flags.push_back(s.more);
        return flags;
    }
    // The names ScanProperty lists for the profile.
    std::vector<std::string> PropertyNames(const std::string& name) {
        std::vector<std::string> names;
        uint32_t sequence = net::kScanStart;
        net::ScannedProperty found;
        for (int i = 0; i < 64 && context->store().ScanProperty(
                                      context->state().CurrentConnection, name.c_str(),
                                      net::kTypeLicenseProfile, "*", &sequence, &found) == 0;
             ++i) {
            names.emplace_back(found.name);
            if (!found.moreProperties) break;
        }
        return names;
    }
};

}  // namespace qx::profiles::testing
