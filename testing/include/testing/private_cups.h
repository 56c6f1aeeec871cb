// The tests' side of scripts/with_private_cups.sh: whether the test runs inside the private
// print scheduler, the job files its capture backend writes, and the queue's administration
// (refusing or stopping it, as an administrator does with cupsreject and cupsdisable).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qx::testing {

// The queue of the private scheduler, its default printer.
inline constexpr const char* kPrivateCupsQueue = "QX_CAPTURE";

// Why a printing test cannot run here (no cupsd, or not started through the script); none
// when it can.
std::optional<std::string> PrivateCupsUnavailable();

// The folder the capture backend writes each job to ($QX_CUPS_CAPTURE_DIR).
std::filesystem::path PrivateCupsCaptureDir();

// The first complete job file in the capture folder, waiting at most `seconds` for it; empty
// when none came.
std::filesystem::path AwaitCapturedJob(const std::filesystem::path& captureDir, int seconds);

// Runs one of the scheduler's administration programs (cupsreject, cupsaccept, cupsdisable,
// cupsenable, lpadmin …, from /usr/sbin) with `arguments`; its exit status.
int RunCupsAdmin(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace qx::testing
