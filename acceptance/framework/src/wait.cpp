#include "acceptance/wait.h"

#include <thread>

namespace qx::acceptance {

bool WaitUntil(const std::function<bool()>& done, Deadline deadline) {
    while (true) {
        if (done()) return true;
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace qx::acceptance
