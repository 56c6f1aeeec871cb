// A small JSON reader and writer for the network description (network.json).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qx::network::json {

struct Value {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Value() {}  // user-provided: clang's libstdc++ pair<string, Value> check needs no Value yet
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<Value> items;                            // Array
    std::vector<std::pair<std::string, Value>> members;  // Object, in order

    const Value* Find(const std::string& key) const;
};

// False with a reason (and the offset) in *error on damaged input.
bool Parse(const std::string& text, Value* out, std::string* error);
std::string Serialize(const Value& value, int indent = 0);

Value String(std::string s);
Value Number(double n);
Value Bool(bool b);
Value Array();
Value Object();

}  // namespace qx::network::json
