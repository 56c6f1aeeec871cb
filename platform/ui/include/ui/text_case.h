// Comparing names and list texts without regard to case, as Windows does for resource names,
// file names and list-box searches.
#ifndef QX_UI_TEXT_CASE_H
#define QX_UI_TEXT_CASE_H

#include <cctype>
#include <cstddef>
#include <string_view>

namespace qx::ui {

inline int FoldCase(char c) { return std::tolower(static_cast<unsigned char>(c)); }

inline bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (prefix.size() > text.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (FoldCase(text[i]) != FoldCase(prefix[i])) return false;
    return true;
}

inline bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && StartsWithNoCase(a, b);
}

}  // namespace qx::ui

#endif  // QX_UI_TEXT_CASE_H
