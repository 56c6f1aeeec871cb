/*
 * Turns JSON text into a tree of Value objects by recursive descent. One Parser walks the text
 * with a single position that only moves forward; ParseValue picks the kind from the next
 * character and calls itself for members and items. Any failure returns false straight up through
 * the callers, and the output may then hold the part read before the error. The text must outlive
 * the parser, which keeps only a view of it.
 */
#include "mini_json.h"

#include <cstdlib>

namespace qx::files::json {
namespace {

class Parser {
public:
    explicit Parser(std::string_view text) : s_(text) {}

    bool ParseDocument(Value* out) {
        if (!ParseValue(out, 0)) return false;
        SkipBlanks();
        // Only blanks may follow the value, so "1 2" or "nullx" is refused here.
        return pos_ == s_.size();
    }

private:
    void SkipBlanks() {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' ||
                                    s_[pos_] == '\r'))
            ++pos_;
    }
    // Skips blanks even when the character is not there, but consumes the character only on a
    // match, so callers can probe for an optional comma or closing bracket.
    bool Take(char c) {
        SkipBlanks();
        if (pos_ < s_.size() && s_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    bool Literal(std::string_view word) {
        if (s_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }
    static void AppendUtf8(std::string* out, unsigned code) {
        if (code < 0x80) {
            out->push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out->push_back(static_cast<char>(0xC0 | (code >> 6)));
            out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            // Three bytes are enough because four hex digits end at 0xFFFF. 0x20AC becomes E2 82
            // AC: the top 4 bits, the middle 6 and the low 6.
            out->push_back(static_cast<char>(0xE0 | (code >> 12)));
            out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    // Appends to *out, which callers pass in empty. Text that ends before the closing quote is a
    // failure.
    bool ParseString(std::string* out) {
        if (!Take('"')) return false;
        while (pos_ < s_.size()) {
            char c = s_[pos_++];
            if (c == '"') return true;
            if (c != '\\') {
                out->push_back(c);
                continue;
            }
            if (pos_ >= s_.size()) return false;
            char e = s_[pos_++];
            switch (e) {
                case '"': out->push_back('"'); break;
                case '\\': out->push_back('\\'); break;
                case '/': out->push_back('/'); break;
                case 'b': out->push_back('\b'); break;
                case 'f': out->push_back('\f'); break;
                case 'n': out->push_back('\n'); break;
                case 'r': out->push_back('\r'); break;
                case 't': out->push_back('\t'); break;
                case 'u': {
                    // Checked up front so that the loop can read four digits without testing for
                    // the end each time.
                    if (pos_ + 4 > s_.size()) return false;
                    unsigned code = 0;
                    for (int i = 0; i < 4; ++i) {
                        char h = s_[pos_++];
                        code <<= 4;
                        if (h >= '0' && h <= '9') code |= h - '0';
                        else if (h >= 'a' && h <= 'f') code |= h - 'a' + 10;
                        else if (h >= 'A' && h <= 'F') code |= h - 'A' + 10;
                        else return false;
                    }
                    AppendUtf8(out, code);
                    break;
                }
                default: return false;
            }
        }
        return false;
    }
    bool ParseValue(Value* out, int depth) {
        // Bounds the recursion, so deeply nested input fails instead of exhausting the stack. The
        // outermost value has depth 0, so 65 levels pass and the next is refused.
        if (depth > 64) return false;
        SkipBlanks();
        if (pos_ >= s_.size()) return false;
        char c = s_[pos_];
        if (c == '{') {
            ++pos_;
            out->kind = Value::Kind::Object;
            if (Take('}')) return true;
            do {
                std::string key;
                SkipBlanks();
                if (!ParseString(&key) || !Take(':')) return false;
                Value v;
                if (!ParseValue(&v, depth + 1)) return false;
                // Members are appended in text order and not compared, so a repeated key appears
                // twice.
                out->members.emplace_back(std::move(key), std::move(v));
            } while (Take(','));
            // After a comma the loop demands another member, so a trailing comma as in {"a":1,}
            // fails in ParseString.
            return Take('}');
        }
        if (c == '[') {
            ++pos_;
            out->kind = Value::Kind::Array;
            if (Take(']')) return true;
            do {
                Value v;
                if (!ParseValue(&v, depth + 1)) return false;
                out->items.push_back(std::move(v));
            } while (Take(','));
            return Take(']');
        }
        if (c == '"') {
            out->kind = Value::Kind::String;
            return ParseString(&out->text);
        }
        if (Literal("true")) {
            out->kind = Value::Kind::Bool;
            out->boolean = true;
            return true;
        }
        if (Literal("false")) {
            out->kind = Value::Kind::Bool;
            return true;
        }
        // Nothing is set: null leaves the Value as it was constructed, which is why callers must
        // pass in a fresh one.
        if (Literal("null")) return true;
        std::string number;
        // Collects anything that looks like part of a number and leaves the grammar to strtod. The
        // copy also gives strtod the terminating zero that a view lacks.
        while (pos_ < s_.size() && std::string_view("+-0123456789.eE").find(s_[pos_]) !=
                                       std::string_view::npos)
            number.push_back(s_[pos_++]);
        // Reached by any character that starts no value, such as the ] in [1,].
        if (number.empty()) return false;
        char* end = nullptr;
        out->kind = Value::Kind::Number;
        out->number = std::strtod(number.c_str(), &end);
        // strtod must have used the whole run: "1-2" stops at the minus sign and is refused.
        return end && *end == '\0';
    }

    std::string_view s_;
    size_t pos_ = 0;
};

}  // namespace

bool Parse(std::string_view text, Value* out) {
    *out = Value{};
    return Parser(text).ParseDocument(out);
}

}  // namespace qx::files::json
