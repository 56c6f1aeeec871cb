// A small JSON reader, enough for network.json (objects, arrays, strings, numbers, literals).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qx::files::json {

struct Value {
    enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
    Value() {}  // user-provided: clang's libstdc++ pair<string, Value> check needs no Value yet
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<Value> items;
    std::vector<std::pair<std::string, Value>> members;

    const Value* Member(std::string_view name) const {
        for (const auto& [key, value] : members)
            if (key == name) return &value;
        return nullptr;
    }
};

// False when `text` is not one well-formed JSON value.
bool Parse(std::string_view text, Value* out);

}  // namespace qx::files::json
