// Opening a file below a volume folder so that the check and the open are one step: no part of
// the path — "..", an absolute symbolic link, a link swapped in after the path was checked, a
// dangling link pointing out — can take the open outside the folder.
#pragma once

#include <sys/types.h>

#include <filesystem>

namespace qx::files {

// open(2) of `relative` below the directory `root` with `flags` (O_CREAT: `mode`). Linux 5.6 and
// later: openat2 with RESOLVE_BENEATH (links that stay below `root` are followed); older kernels
// (openat2 answers ENOSYS): a walk from `root` component by component, each opened with
// O_NOFOLLOW, so that no link at all is followed. The descriptor, or -1 with errno (EXDEV or
// ELOOP for a path that would leave `root`).
int OpenBeneath(const std::filesystem::path& root, const std::filesystem::path& relative, int flags,
                mode_t mode = 0644);

// The walk alone (what OpenBeneath does without openat2); for the tests of both ways.
int OpenBeneathByWalk(const std::filesystem::path& root, const std::filesystem::path& relative,
                      int flags, mode_t mode = 0644);

}  // namespace qx::files
