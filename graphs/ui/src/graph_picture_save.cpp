/*
 * Saves a graph as a PNG picture or a PDF page, drawn by a callback that the caller supplies. The
 * chosen name is first turned into a path on this machine, then the file is opened once as a test,
 * and drawing starts after that. A name ending in .pdf goes through a print job, another name
 * through an image surface. The callback serves both and can tell them apart by the device size it
 * is given. A failure after the test removes a file that was not there before, then beeps and
 * shows a message.
 */
#include "graphs/ui/graph_picture_save.h"
#include "graphs/ui/graph_picture_target.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "graphs/history_texts.h"
#include "graphs/ui/graph_printing.h"
#include "reports/ui/server_file_path.h"
#include "strings/string_table.h"
#include "ui/window_system.h"

namespace qx::graphs::ui {
namespace {

namespace fs = std::filesystem;

// Compares the last four characters in lower case, so "Graph.PDF" matches and a name shorter than
// four does not. The cast to unsigned char is needed because tolower is undefined for negative
// values.
bool EndsWithPdf(const std::string& name) {
    if (name.size() < 4) return false;
    std::string tail = name.substr(name.size() - 4);
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".pdf";
}

// Without a HOME, or with an empty one, the bare file name is suggested.
std::string SuggestedName() {
    const char* home = std::getenv("HOME");
    const std::string name = "graph.png";
    return home && *home ? (fs::path(home) / name).string() : name;
}

}  // namespace

// The PNG branch passes the requested pixel size as the device size, so equal sizes mean a picture
// and other sizes a page.
bool IsPictureCaps(const ::qx::ui::DeviceCaps& caps, ::qx::ui::Size pixels) {
    return caps.width == pixels.width && caps.height == pixels.height;
}

// Returns an empty string when the choice names no file. Locally, "/tmp/" gives an empty result,
// "/tmp/day" becomes "/tmp/day.png" and "/tmp/day.pdf" stays as it is.
std::string PictureTarget(console::ConsoleSession& console, const std::string& chosen) {
    if (reports::ui::IsServerPath(chosen))
        return reports::ui::ServerPathOnThisMachine(console, chosen);
    fs::path local(chosen);
    if (local.filename().empty()) return {};  // a directory, not a file
    if (!local.has_extension()) local += ".png";
    return local.string();
}

bool SaveGraphPicture(console::ConsoleSession& console, ::qx::ui::WindowId owner,
                      const std::string& question, const std::string& graphCaption,
                      ::qx::ui::Size pixels,
                      const std::function<void(::qx::ui::Canvas&, ::qx::ui::DeviceCaps)>& draw) {
    ::qx::ui::WindowSystem& system = console.system();
    const std::string chosen = system.AskSaveFileName(
        owner, question, SuggestedName(), {"PNG picture (*.png)", "PDF document (*.pdf)"});
    if (chosen.empty()) return false;
    const std::string target = PictureTarget(console, chosen);
    // The message names the resolved target, or the user's own text when no target came out of it.
    auto fail = [&] {
        system.Beep();
        system.Show({owner,
                     res::FormatText(res::IDS_CANNOT_OPEN_OUTPUT_FILE,
                                     (target.empty() ? chosen : target).c_str()),
                     console.state().Caption, ::qx::ui::MessageIcon::Error});
        return false;
    };
    if (target.empty()) return fail();
    // The file must be writable before anything is drawn for it; a file made only for this
    // test goes again when the picture cannot be written.
    std::error_code ignored;
    // Must be asked before the test below, which creates a missing file and would make the answer
    // true in every case.
    const bool existed = fs::exists(target, ignored);
    // Append mode leaves the content of an existing file untouched, where a plain output stream
    // would empty it.
    if (!std::ofstream(target, std::ios::binary | std::ios::app)) return fail();
    auto failWritten = [&] {
        if (!existed) fs::remove(target, ignored);
        return fail();
    };

    ::qx::ui::HourglassCursor hourglass(system);
    if (EndsWithPdf(target)) {
        std::unique_ptr<::qx::ui::PrintJob> pdf = system.OpenPdfPrinter(target);
        if (!pdf || !PrintGraphPage(*pdf, graphCaption, draw)) return failWritten();
        return true;
    }
    std::unique_ptr<::qx::ui::ImageSurface> image = system.CreateImage(pixels);
    const ::qx::ui::DeviceCaps screen = system.ScreenCaps();
    // The picture takes its size from the caller and its resolution from the screen.
    draw(image->Surface(), ::qx::ui::DeviceCaps{pixels.width, pixels.height, screen.pixelsPerInchX,
                                                screen.pixelsPerInchY});
    if (!image->SavePng(target)) return failWritten();
    return true;
}

}  // namespace qx::graphs::ui
