// The report file being written: bytes collected in a large buffer and written out in blocks.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "files/file_access.h"

namespace qx::reports {

class ReportOutput {
public:
    virtual ~ReportOutput() = default;
    virtual void Write(std::string_view text) = 0;
    virtual void Flush() {}
};

// Into a file on this machine (created or emptied).
class FileReportOutput final : public ReportOutput {
public:
    ~FileReportOutput() override { Close(); }
    bool Create(const std::filesystem::path& path, std::string* error);
    // Standard output ("-").
    void UseStandardOutput() { stdout_ = true; }
    void Write(std::string_view text) override {
        if (buffer_.size() + text.size() > kBlock) Flush();
        buffer_.append(text);
    }
    void Flush() override;
    void Close();

private:
    static constexpr size_t kBlock = 1 << 20;
    files::File file_;
    bool stdout_ = false;
    std::string buffer_;
};

// Into memory (tests, the print preview's checks).
class StringReportOutput final : public ReportOutput {
public:
    void Write(std::string_view text) override { text_.append(text); }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

}  // namespace qx::reports
