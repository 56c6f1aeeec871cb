// Fuzz harness: the network description loader (network.json) over arbitrary bytes.
//
// Each input is written as network.json into a temporary network directory and read by both
// readers of it: the network's LoadDescription and the file layer's VolumeResolver (the NT
// shares). A description that loads names every server, and no name twice; one that is refused
// says why.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "files/volume_paths.h"
#include "network/network_admin.h"

namespace {

const std::string& NetworkDir() {
    static const std::string dir = [] {
        std::string d = (std::filesystem::temp_directory_path() / "qx-fuzz-net-XXXXXX").string();
        if (!mkdtemp(d.data())) std::abort();
        return d;
    }();
    return dir;
}

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "network.json: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& dir = NetworkDir();
    {
        std::ofstream out(dir + "/network.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    qx::files::VolumeResolver resolver(dir);
    (void)resolver.Resolve("\\\\CHARLIE\\QUORUMIX\\METER.LOG", "CHARLIE");
    qx::network::NetworkDescription description;
    std::string error;
    if (!qx::network::LoadDescription(dir, &description, &error)) {
        Check(!error.empty(), "refused without a reason");
        return 0;
    }
    std::set<std::string> names;
    for (const auto& server : description.servers) {
        Check(!server.name.empty(), "loaded a server without a name");
        Check(names.insert(server.name).second, "loaded two servers of one name");
    }
    return 0;
}
