// A virtual X display of its own for one test: Xvfb on a display number it chooses itself
// (-displayfd: the server takes the first free number and writes it back once it accepts
// clients), so tests run in parallel without agreeing on numbers. No TCP; no window manager.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "acceptance/child_process.h"

namespace qx::acceptance {

class VirtualDisplay {
public:
    // Starts the server, its log in logFile; Name() is empty when it did not come up.
    VirtualDisplay(const std::filesystem::path& logFile, int width = 1280, int height = 800);
    ~VirtualDisplay();

    // ":N", for DISPLAY.
    const std::string& Name() const { return name_; }
    bool Running() { return server_ && server_->Running(); }

private:
    std::unique_ptr<ChildProcess> server_;
    std::string name_;
};

}  // namespace qx::acceptance
