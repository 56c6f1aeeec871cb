#include "testing/private_cups.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "testing/run_program.h"

namespace qx::testing {

namespace fs = std::filesystem;

std::optional<std::string> PrivateCupsUnavailable() {
    if (std::getenv("QX_CUPS_UNAVAILABLE"))
        return "no CUPS scheduler on this machine (cups-daemon)";
    if (!std::getenv("QX_CUPS_CAPTURE_DIR") || !std::getenv("CUPS_SERVER"))
        return "run through scripts/with_private_cups.sh";
    return std::nullopt;
}

fs::path PrivateCupsCaptureDir() {
    const char* capture = std::getenv("QX_CUPS_CAPTURE_DIR");
    return capture ? fs::path(capture) : fs::path();
}

fs::path AwaitCapturedJob(const fs::path& captureDir, int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        // The backend writes job-N.part and renames it to job-N when the job is all there.
        for (const auto& entry : fs::directory_iterator(captureDir)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("job-") && !name.ends_with(".part")) return entry.path();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return {};
}

int RunCupsAdmin(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{"/usr/sbin/" + program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    ProgramOptions options;
    options.timeoutMs = 30000;
    return RunProgram(argv, {}, options).exitCode;
}

}  // namespace qx::testing
