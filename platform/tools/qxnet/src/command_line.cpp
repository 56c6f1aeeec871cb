#include "command_line.h"

namespace qxnet {

CommandLine::CommandLine(const std::vector<std::string>& args, const std::set<std::string>& flags,
                         const std::set<std::string>& valued) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.size() < 3 || a.compare(0, 2, "--") != 0) {
            positional_.push_back(a);
            continue;
        }
        std::string name = a.substr(2);
        std::optional<std::string> inlineValue;
        if (size_t eq = name.find('='); eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name.erase(eq);
        }
        if (flags.count(name) && !inlineValue) {
            options_[name] = "";
        } else if (valued.count(name)) {
            if (inlineValue) {
                options_[name] = *inlineValue;
            } else if (i + 1 < args.size()) {
                options_[name] = args[++i];
            } else {
                throw UsageError{"option --" + name + " needs a value"};
            }
        } else {
            throw UsageError{"unknown option " + a};
        }
    }
}

std::optional<std::string> CommandLine::Value(const std::string& option) const {
    auto it = options_.find(option);
    if (it == options_.end()) return std::nullopt;
    return it->second;
}

void CommandLine::ExpectPositional(size_t min, size_t max) const {
    if (positional_.size() < min) throw UsageError{"missing arguments"};
    if (positional_.size() > max) throw UsageError{"too many arguments: " + positional_[max]};
}

}  // namespace qxnet
