/*
 * Finds texts by number in a compiled-in table and formats them printf-style; the compile-time
 * order check is what allows LoadText its binary search.
 */
#include "strings/string_table.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <iterator>

namespace qx::res {
namespace {

struct Entry {
    int id;
    const char* text;
};

constexpr Entry kTable[] = {
#include "strings/string_table.inc"
};

constexpr bool SortedById() {
    for (std::size_t i = 1; i < std::size(kTable); ++i)
        if (kTable[i - 1].id >= kTable[i].id) return false;
    return true;
}
static_assert(SortedById(), "string_table.inc must be sorted by number, without repeats");

}  // namespace

const char* LoadText(int id) {
    auto it = std::lower_bound(std::begin(kTable), std::end(kTable), id,
                               [](const Entry& e, int v) { return e.id < v; });
    return (it != std::end(kTable) && it->id == id) ? it->text : "";
}

std::string FormatText(int id, ...) {
    const char* format = LoadText(id);
    va_list args;
    va_start(args, id);
    // Measuring uses up a va_list, so the first pass runs on a copy and args stays fresh for the
    // writing pass.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
    // The extra byte is the string's own terminator, which vsnprintf overwrites with another null.
    if (n > 0) std::vsnprintf(out.data(), out.size() + 1, format, args);
    va_end(args);
    return out;
}

}  // namespace qx::res
