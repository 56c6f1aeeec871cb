/*
 * Gathers report output in a buffer that Flush sends either to standard output or to the file
 * opened by Create; Close flushes first so the buffered tail still reaches its destination.
 */
#include "reports/report_output.h"

#include <unistd.h>

namespace qx::reports {

bool FileReportOutput::Create(const std::filesystem::path& path, std::string* error) {
    buffer_.reserve(kBlock);
    return file_.Open(path, files::File::Mode::CreateTruncate, error);
}

void FileReportOutput::Flush() {
    if (buffer_.empty()) return;
    if (stdout_) {
        size_t done = 0;
        while (done < buffer_.size()) {
            // A write may accept only part of the data, so the loop continues from done.
            ssize_t n = ::write(1, buffer_.data() + done, buffer_.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
    } else {
        file_.Append(buffer_.data(), buffer_.size());
    }
    buffer_.clear();
}

void FileReportOutput::Close() {
    Flush();
    file_.Close();
}

}  // namespace qx::reports
