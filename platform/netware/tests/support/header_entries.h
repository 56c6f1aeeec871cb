// The entries a service-library header declares, read from the header itself, so that a test
// of the exports covers every entry the header has, not a copy of the list.
#ifndef QX_LIBS_TEST_HEADER_ENTRIES_H
#define QX_LIBS_TEST_HEADER_ENTRIES_H

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace qx::netware::testing {

// Names declared as "MACRO <type> NAME(" or "MACRO extern const char NAME[]" in the header.
inline std::vector<std::string> EntriesDeclaredIn(const std::string& headerPath,
                                                  const std::string& exportMacro) {
    std::ifstream in(headerPath);
    std::stringstream text;
    text << in.rdbuf();
    std::regex declaration(
        "^" + exportMacro +
        R"(\s+(?:extern\s+)?(?:const\s+)?[A-Za-z_][A-Za-z0-9_]*\s*\*?\s*([A-Za-z_][A-Za-z0-9_]*)\s*[\(\[])");
    std::vector<std::string> names;
    std::string line;
    while (std::getline(text, line)) {
        std::smatch m;
        if (std::regex_search(line, m, declaration)) names.push_back(m[1]);
    }
    return names;
}

}  // namespace qx::netware::testing

#endif
