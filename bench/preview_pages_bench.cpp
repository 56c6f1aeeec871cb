// The print preview's pager on a large report file: the one pass that lays the file out and
// keeps its page index, and the read of a line far into the file (what a scroll to the end
// costs). Usage: bench_preview_pages [megabytes (default 200)]. Prints seconds and the index size.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "catalog/console_resources.h"
#include "reports/ui/preview_pages.h"
#include "ui/headless/headless_host.h"

int main(int argc, char** argv) {
    const long megabytes = argc > 1 ? std::atol(argv[1]) : 200;
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("bench_preview_" + std::to_string(::getpid()));
    std::string page;
    for (int i = 1; i <= 40; ++i) {
        char line[96];
        std::snprintf(line, sizeof line,
                      "%-13s  %2d/%2d/%02d at %2d:%02dpm  %2d/%2d/%02d at %2d:%02dpm  [%8X][  "
                      "%02X%02X%02X%02X]\n",
                      "USER", i % 12 + 1, i % 28 + 1, 26, i % 12, i % 60, i % 12 + 1, i % 28 + 1,
                      26, i % 12, i % 60, 0x1234, i, i, i, i);
        page += line;
        if (i % 5 == 0) page += "\n";
    }
    page = "\rType of Report: Details of License use Report\n\n" + page +
           "\n\r                                    Page   1\f";
    {
        std::ofstream out(path, std::ios::binary);
        for (long written = 0; written < megabytes * 1024 * 1024;
             written += static_cast<long>(page.size()))
            out << page;
    }
    qx::ui::headless::HeadlessHost host{qx::res::ConsoleResources()};
    auto measure = host.CreateImage(qx::ui::Size{1, 1});
    qx::reports::ui::PreviewPager pager;
    const auto start = std::chrono::steady_clock::now();
    if (!pager.Open(path.string(), qx::ui::DeviceCaps{2550, 3300, 300, 300}, measure->Surface()))
        return 1;
    const auto laidOut = std::chrono::steady_clock::now();
    const auto lines = pager.LineTexts(pager.LineCount() - 80, 80);
    const auto read = std::chrono::steady_clock::now();
    std::printf("%.1f MB, %lld lines, %lld pages: layout %.3f s, the last 80 lines %.6f s\n",
                static_cast<double>(pager.FileSize()) / 1e6,
                static_cast<long long>(pager.LineCount()),
                static_cast<long long>(pager.PageCount()),
                std::chrono::duration<double>(laidOut - start).count(),
                std::chrono::duration<double>(read - laidOut).count());
    std::filesystem::remove(path);
    return lines.size() == 80 ? 0 : 1;
}
