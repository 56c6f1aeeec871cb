/*
 * Turns JSON text into a tree of Value nodes and writes such a tree back as indented text. Parse
 * resets the result and runs a one-use Parser, whose methods call one another recursively and
 * share a single read position. The first failure records a reason and unwinds the recursion as a
 * chain of false returns. Serialize goes the other way: Write walks the tree recursively and
 * appends to one output string, with Quote escaping strings and member names.
 */
#include "json.h"

#include <cmath>
#include <cstdio>

namespace qx::network::json {
namespace {

// Recursive descent over one text. pos_ never passes the end of t_, and each method checks it
// before reading a character. A method that succeeds leaves pos_ just after what it consumed.
class Parser {
public:
    explicit Parser(const std::string& t) : t_(t) {}

    bool Document(Value* out, std::string* error) {
        // A complete value is not enough: after trailing white space the whole text must be used
        // up. For "1 x" the value ends at 1, Skip moves to 2, and the error is "unexpected text at
        // offset 2". An empty why_ can only mean this case, because failures inside ParseValue go
        // through Fail.
        if (!ParseValue(out, 0) || (Skip(), pos_ != t_.size())) {
            if (error) *error = (why_.empty() ? "unexpected text" : why_) + " at offset " + std::to_string(pos_);
            return false;
        }
        return true;
    }

private:
    void Skip() {
        while (pos_ < t_.size() && (t_[pos_] == ' ' || t_[pos_] == '\t' || t_[pos_] == '\n' || t_[pos_] == '\r')) ++pos_;
    }
    bool Fail(const char* why) {
        why_ = why;
        return false;
    }
    bool Literal(const char* word) {
        size_t n = std::char_traits<char>::length(word);
        // compare clamps the length at the end of the text, so a cut-off "tru" is simply unequal.
        // pos_ stays put on failure, and the reported offset is the start of the word.
        if (t_.compare(pos_, n, word) != 0) return Fail("bad literal");
        pos_ += n;
        return true;
    }
    bool ParseValue(Value* v, int depth) {
        // Bounds the recursion, and so the stack that deeply nested input can use. The outermost
        // value has depth 0 and each array or object adds 1, so depth 64 still passes and 65
        // fails.
        if (depth > 64) return Fail("nested too deeply");
        Skip();
        if (pos_ >= t_.size()) return Fail("unexpected end");
        char c = t_[pos_];
        if (c == '{') return ParseObject(v, depth);
        if (c == '[') return ParseArray(v, depth);
        if (c == '"') { v->kind = Value::Kind::String; return ParseString(&v->text); }
        if (c == 't') { v->kind = Value::Kind::Bool; v->boolean = true; return Literal("true"); }
        if (c == 'f') { v->kind = Value::Kind::Bool; v->boolean = false; return Literal("false"); }
        if (c == 'n') { v->kind = Value::Kind::Null; return Literal("null"); }
        return ParseNumber(v);
    }
    bool ParseNumber(Value* v) {
        size_t start = pos_;
        if (pos_ < t_.size() && t_[pos_] == '-') ++pos_;
        // Gathers every character a number could contain and leaves the judging of its form to
        // strtod. The cast is needed because isdigit is undefined for negative char values.
        while (pos_ < t_.size() && (isdigit(static_cast<unsigned char>(t_[pos_])) || t_[pos_] == '.' ||
                                    t_[pos_] == 'e' || t_[pos_] == 'E' || t_[pos_] == '+' || t_[pos_] == '-'))
            ++pos_;
        if (start == pos_) return Fail("expected a value");
        std::string num = t_.substr(start, pos_ - start);
        char* end = nullptr;
        double d = std::strtod(num.c_str(), &end);
        // strtod must consume the whole run: for "1-2" it stops at the second sign and the number
        // is refused. The finite check catches overflow such as 1e999, which strtod returns as
        // infinity.
        if (!end || *end || !std::isfinite(d)) return Fail("bad number");
        v->kind = Value::Kind::Number;
        v->number = d;
        return true;
    }
    bool ParseString(std::string* out) {
        ++pos_;  // opening quote
        out->clear();
        while (pos_ < t_.size()) {
            char c = t_[pos_++];
            if (c == '"') return true;
            // The cast keeps bytes from 0x80 up, as in UTF-8 text, from counting as negative where
            // char is signed; they are copied unchanged.
            if (static_cast<unsigned char>(c) < 0x20) return Fail("control character in string");
            if (c != '\\') { *out += c; continue; }
            // A backslash as the last character leaves the loop and is reported as an unterminated
            // string.
            if (pos_ >= t_.size()) break;
            char e = t_[pos_++];
            switch (e) {
                case '"': *out += '"'; break;
                case '\\': *out += '\\'; break;
                case '/': *out += '/'; break;
                case 'b': *out += '\b'; break;
                case 'f': *out += '\f'; break;
                case 'n': *out += '\n'; break;
                case 'r': *out += '\r'; break;
                case 't': *out += '\t'; break;
                case 'u': {
                    // Checked once here so that the four reads below stay inside the text.
                    if (pos_ + 4 > t_.size()) return Fail("bad escape");
                    unsigned cp = 0;
                    for (int i = 0; i < 4; ++i) {
                        char h = t_[pos_++];
                        cp <<= 4;
                        if (h >= '0' && h <= '9') cp |= unsigned(h - '0');
                        else if (h >= 'a' && h <= 'f') cp |= unsigned(h - 'a' + 10);
                        else if (h >= 'A' && h <= 'F') cp |= unsigned(h - 'A' + 10);
                        else return Fail("bad escape");
                    }
                    if (cp < 0x80) *out += char(cp);
                    else if (cp < 0x800) { *out += char(0xC0 | cp >> 6); *out += char(0x80 | (cp & 63)); }
                    else { *out += char(0xE0 | cp >> 12); *out += char(0x80 | ((cp >> 6) & 63)); *out += char(0x80 | (cp & 63)); }
                    break;
                }
                default: return Fail("bad escape");
            }
        }
        return Fail("unterminated string");
    }
    bool ParseArray(Value* v, int depth) {
        v->kind = Value::Kind::Array;
        ++pos_;
        Skip();
        // The empty array is handled before the loop, since the loop demands a value first. For
        // the same reason "[1,]" fails with "expected a value".
        if (pos_ < t_.size() && t_[pos_] == ']') { ++pos_; return true; }
        for (;;) {
            // A fresh Value each round, because the previous one was moved from and its kind and
            // contents must not carry over.
            Value item;
            if (!ParseValue(&item, depth + 1)) return false;
            v->items.push_back(std::move(item));
            Skip();
            if (pos_ >= t_.size()) return Fail("unterminated array");
            if (t_[pos_] == ',') { ++pos_; continue; }
            if (t_[pos_] == ']') { ++pos_; return true; }
            return Fail("expected , or ]");
        }
    }
    bool ParseObject(Value* v, int depth) {
        v->kind = Value::Kind::Object;
        ++pos_;
        Skip();
        if (pos_ < t_.size() && t_[pos_] == '}') { ++pos_; return true; }
        for (;;) {
            Skip();
            // Also refuses a trailing comma: after "," a closing brace is not a quote.
            if (pos_ >= t_.size() || t_[pos_] != '"') return Fail("expected a member name");
            std::string key;
            if (!ParseString(&key)) return false;
            Skip();
            if (pos_ >= t_.size() || t_[pos_] != ':') return Fail("expected :");
            ++pos_;
            Value item;
            if (!ParseValue(&item, depth + 1)) return false;
            // Members keep their order in the text, and a repeated name is stored again rather
            // than replacing the earlier one.
            v->members.emplace_back(std::move(key), std::move(item));
            Skip();
            if (pos_ >= t_.size()) return Fail("unterminated object");
            if (t_[pos_] == ',') { ++pos_; continue; }
            if (t_[pos_] == '}') { ++pos_; return true; }
            return Fail("expected , or }");
        }
    }

    // Only a reference, so the text must outlive the parser.
    const std::string& t_;
    size_t pos_ = 0;
    std::string why_;
};

void Quote(const std::string& s, std::string* out) {
    *out += '"';
    // Iterating as unsigned char keeps bytes from 0x80 up out of the control-character branch,
    // which would otherwise escape them where char is signed.
    for (unsigned char c : s) {
        if (c == '"') *out += "\\\"";
        else if (c == '\\') *out += "\\\\";
        else if (c == '\n') *out += "\\n";
        else if (c == '\t') *out += "\\t";
        else if (c < 0x20) { char b[8]; std::snprintf(b, sizeof b, "\\u%04x", c); *out += b; }
        else *out += char(c);
    }
    *out += '"';
}

// Starts at the current position without indenting, as the caller has already written the padding
// or the member name. indent is the column of the closing bracket and must not be negative,
// because it becomes an unsigned string length.
void Write(const Value& v, int indent, std::string* out) {
    std::string pad(size_t(indent + 2), ' '), close(size_t(indent), ' ');
    switch (v.kind) {
        case Value::Kind::Null: *out += "null"; break;
        case Value::Kind::Bool: *out += v.boolean ? "true" : "false"; break;
        case Value::Kind::Number: {
            char b[32];
            // Whole numbers below 1e15 in size print without fraction or exponent, so 3 gives "3".
            // Others get 17 significant digits, enough to read back the same double: 0.1 gives
            // "0.10000000000000001".
            if (v.number == std::floor(v.number) && std::fabs(v.number) < 1e15)
                std::snprintf(b, sizeof b, "%.0f", v.number);
            else
                std::snprintf(b, sizeof b, "%.17g", v.number);
            *out += b;
            break;
        }
        case Value::Kind::String: Quote(v.text, out); break;
        case Value::Kind::Array:
            if (v.items.empty()) { *out += "[]"; break; }
            *out += "[\n";
            for (size_t i = 0; i < v.items.size(); ++i) {
                *out += pad;
                Write(v.items[i], indent + 2, out);
                *out += i + 1 < v.items.size() ? ",\n" : "\n";
            }
            *out += close + "]";
            break;
        case Value::Kind::Object:
            if (v.members.empty()) { *out += "{}"; break; }
            *out += "{\n";
            for (size_t i = 0; i < v.members.size(); ++i) {
                *out += pad;
                Quote(v.members[i].first, out);
                *out += ": ";
                Write(v.members[i].second, indent + 2, out);
                *out += i + 1 < v.members.size() ? ",\n" : "\n";
            }
            *out += close + "}";
            break;
    }
}

}  // namespace

// A linear search, so the first of several equal names wins. The pointer refers into members and
// goes stale when that vector is changed or destroyed; null means no such member.
const Value* Value::Find(const std::string& key) const {
    for (const auto& [k, v] : members)
        if (k == key) return &v;
    return nullptr;
}

// The result is cleared before reading, so text must not be a string held inside *out. On failure
// *out may keep the part read so far.
bool Parse(const std::string& text, Value* out, std::string* error) {
    *out = Value{};
    return Parser(text).Document(out, error);
}

std::string Serialize(const Value& value, int indent) {
    std::string out;
    Write(value, indent, &out);
    out += '\n';
    return out;
}

Value String(std::string s) { Value v; v.kind = Value::Kind::String; v.text = std::move(s); return v; }
Value Number(double n) { Value v; v.kind = Value::Kind::Number; v.number = n; return v; }
Value Bool(bool b) { Value v; v.kind = Value::Kind::Bool; v.boolean = b; return v; }
Value Array() { Value v; v.kind = Value::Kind::Array; return v; }
Value Object() { Value v; v.kind = Value::Kind::Object; return v; }

}  // namespace qx::network::json
