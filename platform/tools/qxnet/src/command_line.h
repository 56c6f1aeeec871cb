// The parsed command line of one qxnet command: positional arguments and --options, split by
// CLI11; what the values mean is the command's business.
#ifndef QXNET_COMMAND_LINE_H
#define QXNET_COMMAND_LINE_H

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace qx::tools::qxnet {

// A usage mistake: printed with the command's usage line, exit status 2.
struct UsageError {
    std::string message;
};

// A failure while doing the work: printed as "qxnet: <message>", exit status 1.
struct CommandError {
    std::string message;
};

class CommandLine {
public:
    // Splits args into positional arguments and options. `flags` are options without a value,
    // `valued` options that take the next argument ("--seed 7" or "--seed=7"). Throws UsageError
    // for an unknown option or a missing value.
    CommandLine(const std::vector<std::string>& args, const std::set<std::string>& flags,
                const std::set<std::string>& valued);

    bool Has(const std::string& option) const;
    // The value of a valued option; the last one when it was given more than once.
    std::optional<std::string> Value(const std::string& option) const;
    // Every value of a valued option, in the order given.
    std::vector<std::string> Values(const std::string& option) const;
    const std::vector<std::string>& Positional() const { return positional_; }

    // Throws UsageError unless there are between min and max positional arguments.
    void ExpectPositional(size_t min, size_t max) const;

private:
    std::vector<std::string> positional_;
    std::set<std::string> flagsGiven_;
    std::map<std::string, std::vector<std::string>> values_;
};

}  // namespace qx::tools::qxnet

#endif
