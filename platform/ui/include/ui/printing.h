// Printing and images: a print job on the default printer or into a PDF file, and an image
// surface, each drawn on with the same Canvas as a window.
#pragma once

#include <functional>
#include <string>

#include "ui/canvas.h"

namespace qx::ui {

class PrintJob {
public:
    virtual ~PrintJob() = default;
    virtual DeviceCaps Caps() const = 0;
    // StartDoc; false when the job cannot start.
    virtual bool StartDocument(const std::string& name) = 0;
    virtual bool StartPage() = 0;
    // The canvas of the page begun last (valid between StartPage and EndPage).
    virtual Canvas& PageCanvas() = 0;
    virtual bool EndPage() = 0;
    virtual bool EndDocument() = 0;
    virtual void AbortDocument() = 0;
    // The abort procedure: asked between pages; answering false aborts the job.
    void SetAbortCheck(std::function<bool()> keepGoing) { abortCheck_ = std::move(keepGoing); }

protected:
    bool KeepGoing() { return !abortCheck_ || abortCheck_(); }

private:
    std::function<bool()> abortCheck_;
};

class ImageSurface {
public:
    virtual ~ImageSurface() = default;
    virtual Canvas& Surface() = 0;
    virtual Size Pixels() const = 0;
    // Writes the image as PNG; false when the file cannot be written.
    virtual bool SavePng(const std::string& path) = 0;
};

}  // namespace qx::ui
