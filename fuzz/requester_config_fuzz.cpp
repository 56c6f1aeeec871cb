// Fuzz harness: the requester configuration (requester.conf) over arbitrary bytes.
//
// Each input is written as the file $QX_REQUESTER names and read by both readers of it: the
// workstation's RequesterConfig::FromFile and the file layer's FindNetworkDirectory. A
// configuration that loads must save and load again to the same configuration, and the two
// readers must agree on the network directory of an embedded workstation.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "files/network_location.h"
#include "network/client.h"

namespace {

using qx::network::RequesterConfig;

const std::filesystem::path& Dir() {
    static const std::filesystem::path dir = [] {
        std::string d = (std::filesystem::temp_directory_path() / "qx-fuzz-conf-XXXXXX").string();
        if (!mkdtemp(d.data())) std::abort();
        return std::filesystem::path(d);
    }();
    return dir;
}

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "requester.conf: %s\n", what);
        std::abort();
    }
}

bool Same(const RequesterConfig& a, const RequesterConfig& b) {
    return a.mode == b.mode && a.networkDir == b.networkDir && a.daemonHost == b.daemonHost &&
           a.daemonPort == b.daemonPort && a.preferredServer == b.preferredServer &&
           a.ntLogonName == b.ntLogonName;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    unsetenv("QX_NETWORK");
    setenv("QX_REQUESTER", (Dir() / "requester.conf").c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string file = (Dir() / "requester.conf").string();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::string error;
    std::optional<RequesterConfig> config = RequesterConfig::FromFile(file, &error);
    std::string locationError;
    std::optional<std::string> location = qx::files::FindNetworkDirectory(&locationError);
    if (!config) {
        Check(!error.empty(), "refused without a reason");
        return 0;
    }
    if (config->mode == RequesterConfig::Mode::Embedded)
        Check(location && *location == config->networkDir,
              "the file layer finds another network directory than the workstation");
    const std::string saved = (Dir() / "saved.conf").string();
    Check(config->Save(saved, &error), "a loaded configuration cannot be saved");
    std::optional<RequesterConfig> again = RequesterConfig::FromFile(saved, &error);
    Check(again && Same(*config, *again), "a saved configuration loads otherwise");
    return 0;
}
