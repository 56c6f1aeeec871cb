/*
 * Splits a command's words with CLI11 once, in the constructor, and keeps the result for plain
 * lookups afterwards. Flags that were given land in a set, valued options in a map of lists, the
 * other words in the positional list. The lookups read only these members, so they can be called
 * in any order; a mistake in the words is thrown as UsageError.
 */
#include "command_line.h"

#include <CLI/CLI.hpp>

#include <algorithm>

namespace qx::tools::qxnet {

CommandLine::CommandLine(const std::vector<std::string>& args, const std::set<std::string>& flags,
                         const std::set<std::string>& valued) {
    CLI::App app;
    app.set_help_flag();  // --help is answered by qxnet itself, with the command's own text
    app.allow_extras();   // unknown options are told below, in qxnet's words
    // CLI11 writes through references to these entries while it parses; std::map keeps them in
    // place as later names are added.
    std::map<std::string, bool> given;
    for (const std::string& name : flags) app.add_flag("--" + name, given[name]);
    for (const std::string& name : valued)
        app.add_option("--" + name, values_[name])
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    app.add_option("arguments", positional_);
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them last first
    try {
        app.parse(reversed);
    } catch (const CLI::ArgumentMismatch&) {
        // Only a valued option at the end of the line lacks its value.
        throw UsageError{"option " + args.back() + " needs a value"};
    } catch (const CLI::ParseError& e) {
        throw UsageError{e.what()};
    }
    const std::vector<std::string> extras = app.remaining();
    if (!extras.empty()) throw UsageError{"unknown option " + extras.front()};
    for (const auto& [name, on] : given)
        if (on) flagsGiven_.insert(name);
}

bool CommandLine::Has(const std::string& option) const {
    auto it = values_.find(option);
    // The constructor makes an entry for each valued option, so an empty list, not a missing key,
    // means it was not given.
    return flagsGiven_.count(option) != 0 || (it != values_.end() && !it->second.empty());
}

std::optional<std::string> CommandLine::Value(const std::string& option) const {
    auto it = values_.find(option);
    if (it == values_.end() || it->second.empty()) return std::nullopt;
    return it->second.back();
}

std::vector<std::string> CommandLine::Values(const std::string& option) const {
    auto it = values_.find(option);
    return it == values_.end() ? std::vector<std::string>() : it->second;
}

void CommandLine::ExpectPositional(size_t min, size_t max) const {
    if (positional_.size() < min) throw UsageError{"missing arguments"};
    // positional_[max] is the first word too many: with max 2 and three words, index 2.
    if (positional_.size() > max) throw UsageError{"too many arguments: " + positional_[max]};
}

}  // namespace qx::tools::qxnet
