// The report file as the print preview prints it, into a PDF file: the preview's own pages (the
// same layout and printing), on the window system's PDF printer, without a window.
#pragma once

#include <string>

namespace qx::app::report_tool {

// False, with a reason, when the report cannot be read or the PDF cannot be written.
bool WriteReportPdf(const std::string& report, const std::string& pdf, std::string* error);

}  // namespace qx::app::report_tool
