// One console per user: a lock file in the user's runtime directory ($XDG_RUNTIME_DIR, else the
// system's temporary directory with the user id in the name), held with flock for the whole run.
// The lock goes away with the process, so a crashed console never blocks the next start.
#pragma once

#include <string>

namespace qx::console::startup {

class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&& other) noexcept;

    // Takes the lock at `path`. False when another console holds it (or the file cannot be
    // opened; then `error` says why).
    bool Acquire(const std::string& path, std::string* error = nullptr);
    bool Held() const { return fd_ >= 0; }
    void Release();

private:
    int fd_ = -1;
};

// The lock file of this user's console.
std::string DefaultInstanceLockPath();

}  // namespace qx::console::startup
