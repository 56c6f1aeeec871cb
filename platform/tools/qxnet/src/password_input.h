// Reading a password for qxnet: from the terminal without echo, or one line of standard input.
#ifndef QXNET_PASSWORD_INPUT_H
#define QXNET_PASSWORD_INPUT_H

#include <optional>
#include <string>

namespace qx::tools::qxnet {

// Reads one line from standard input (without its line end). With fromStdin false and a terminal
// on standard input, prints prompt to standard error and turns echo off while the user types.
// Answers nothing when standard input ended before a line was read.
std::optional<std::string> ReadPassword(const std::string& prompt, bool fromStdin);

}  // namespace qx::tools::qxnet

#endif
