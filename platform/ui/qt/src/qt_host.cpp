#include "ui/qt/qt_host.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QScreen>
#include <QSpacerItem>
#include <QStyle>
#include <QStyleFactory>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "print_queue.h"
#include "ui/help.h"
#include "ui/qt/picture_image.h"
#include "ui/qt/qt_canvas.h"
#include "ui/recording_canvas.h"
#include "widgets.h"

namespace qx::ui::qt {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

constexpr const char* kSystemFace = "MS Sans Serif";
constexpr int kSystemPoints = 8;

// A page being printed: its drawing is recorded (and measured with the printer's fonts) so that
// a page that flood-fills can be drawn through a raster image, which printers cannot read back.
class PageRecording : public RecordingCanvas {
public:
    PageRecording(DeviceCaps caps, QtCanvas& measure) : RecordingCanvas(caps), measure_(measure) {}
    // The font goes to both sides: the recording needs it for the replay, and the measuring canvas
    // needs it because TextExtent and Metrics answer from there. Setting only one would lay text
    // out with one font and draw it with another.
    void SetFont(const Font& f) override {
        RecordingCanvas::SetFont(f);
        measure_.SetFont(f);
    }
    Size TextExtent(const std::string& text) override { return measure_.TextExtent(text); }
    TextMetrics Metrics() override { return measure_.Metrics(); }
    bool FloodFills() const {
        for (const auto& c : Calls())
            if (c.op == DrawCall::Op::FloodFill) return true;
        return false;
    }

private:
    QtCanvas& measure_;
};

// A print job on a QPrinter: the default printer, or a PDF file.
class QtPrintJob : public PrintJob {
public:
    QtPrintJob(std::unique_ptr<QPrinter> printer, const ResourceCatalog& pictures)
        : printer_(std::move(printer)), pictures_(pictures) {}

    DeviceCaps Caps() const override {
        return DeviceCaps{printer_->width(), printer_->height(), printer_->logicalDpiX(),
                          printer_->logicalDpiY()};
    }
    bool StartDocument(const std::string& name) override {
        printer_->setDocName(Q(name));
        if (!painter_.begin(printer_.get())) return false;
        pages_ = 0;
        return true;
    }
    bool StartPage() override {
        if (!painter_.isActive() || !KeepGoing()) return false;
        if (pages_++ > 0 && !printer_->newPage()) return false;
        NewPage();
        return true;
    }
    Canvas& PageCanvas() override {
        if (!page_) NewPage();
        return *page_;
    }
    bool EndPage() override {
        if (!painter_.isActive()) return false;
        FlushPage();
        return KeepGoing();
    }
    bool EndDocument() override {
        if (page_) FlushPage();
        measure_.reset();
        if (!painter_.isActive() || !painter_.end()) return false;
        // A queue's refusal comes only now, as the ended document is handed to it.
        return printer_->outputFormat() != QPrinter::NativeFormat || LastJobReachedQueue();
    }
    void AbortDocument() override {
        page_.reset();
        measure_.reset();
        printer_->abort();
        if (painter_.isActive()) painter_.end();
    }

private:
    void NewPage() {
        // One measuring canvas serves the pages of a document. It is made here and not in the
        // constructor because the painter only becomes active in StartDocument.
        if (!measure_) measure_ = std::make_unique<QtCanvas>(painter_, Caps(), &pictures_);
        page_ = std::make_unique<PageRecording>(Caps(), *measure_);
    }

    // Draws the recorded page: straight onto the printer, or, when it flood-fills, through an
    // image of at most 300 pixels per inch laid over the page.
    void FlushPage() {
        // Taking the page out leaves page_ null, so EndDocument does not draw it a second time
        // after EndPage.
        std::unique_ptr<PageRecording> page = std::move(page_);
        if (!page) return;
        const DeviceCaps caps = Caps();
        painter_.save();
        if (!page->FloodFills()) {
            QtCanvas canvas(painter_, caps, &pictures_);
            page->ReplayOnto(canvas);
        } else {
            // The image is never finer than the printer: at 1200 pixels per inch the scale is 0.25
            // and a page 10200 wide gives an image 2550 wide, while at 300 or below the scale
            // stays 1.0. The inner max avoids dividing by zero.
            const double scale = std::min(1.0, 300.0 / std::max(1, caps.pixelsPerInchX));
            QImage image(std::max(1, static_cast<int>(caps.width * scale)),
                         std::max(1, static_cast<int>(caps.height * scale)), QImage::Format_RGB32);
            image.fill(Qt::white);
            {
                QPainter p(&image);
                // The recorded calls use printer coordinates, so the canvas keeps the printer's
                // caps and the shrinking is left to the transform. The enclosing block ends p
                // before the image is read.
                QtCanvas canvas(p, caps, &pictures_, &image, QTransform::fromScale(scale, scale));
                page->ReplayOnto(canvas);
            }
            // The target rectangle is in printer pixels, so a transform left on the painter would
            // misplace the image.
            painter_.resetTransform();
            painter_.drawImage(QRect(0, 0, caps.width, caps.height), image);
        }
        painter_.restore();
    }

    // The order of these members matters. They are destroyed from last to first, so the page goes
    // before the canvas it measures with, that canvas before the painter, and the painter before
    // its printer.
    std::unique_ptr<QPrinter> printer_;
    const ResourceCatalog& pictures_;
    QPainter painter_;
    std::unique_ptr<QtCanvas> measure_;
    std::unique_ptr<PageRecording> page_;
    int pages_ = 0;
};

// An off-screen picture of fixed pixel size that starts out white and reports 96 pixels per inch.
// The canvas works through painter_ and is also given the image itself, as in the flood-fill
// branch of FlushPage.
class QtImage : public ImageSurface {
public:
    QtImage(Size pixels, const ResourceCatalog& pictures)
        : image_(pixels.width, pixels.height, QImage::Format_RGB32) {
        image_.fill(Qt::white);
        painter_.begin(&image_);
        canvas_ = std::make_unique<QtCanvas>(
            painter_, DeviceCaps{pixels.width, pixels.height, 96, 96}, &pictures, &image_);
    }
    ~QtImage() override {
        // The canvas goes before the painter it draws with, and the painter ends before image_ is
        // destroyed, because a painter must not outlive its device.
        canvas_.reset();
        if (painter_.isActive()) painter_.end();
    }
    Canvas& Surface() override { return *canvas_; }
    Size Pixels() const override { return Size{image_.width(), image_.height()}; }
    bool SavePng(const std::string& path) override {
        // The painter is closed while the file is written, then opened again on the same image.
        // The outcome is held in saved, so a failed write still reaches the caller.
        if (painter_.isActive()) painter_.end();
        const bool saved = image_.save(Q(path), "PNG");
        painter_.begin(&image_);
        return saved;
    }

private:
    QImage image_;
    QPainter painter_;
    std::unique_ptr<QtCanvas> canvas_;
};

// A modal dialog or message box blocks the window it belongs to and that window's owners, as
// Windows disables the owner of a modal dialog: window-modal to its parent. The windows opened
// while it runs (a print preview, a graph, the help) stay usable. One without an owner blocks
// the whole application.
void MakeModalToOwner(QWidget& modal) {
    modal.setWindowModality(modal.parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
}

// When a modal dialog or message box goes, its owner becomes the active window again and has
// the keyboard, as on Windows; a window manager may do it too, but the console also runs on a
// display without one.
void ActivateOwner(QWidget* owner) {
    if (owner && owner->isVisible()) owner->activateWindow();
}

// None, and any value outside the enumeration, ends up as NoIcon.
QMessageBox::Icon IconOf(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information: return QMessageBox::Information;
        case MessageIcon::Warning: return QMessageBox::Warning;
        case MessageIcon::Error: return QMessageBox::Critical;
        case MessageIcon::Question: return QMessageBox::Question;
        case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// A message box is at least as wide as its title bar needs to show the whole caption: the
// caption in the title's bold face and room for the title bar's icon and buttons. (Qt sizes a
// box by its text and allows a caption only a little room, which window managers then elide.)
void KeepCaptionWhole(QMessageBox& box) {
    QFont title = box.font();
    title.setBold(true);
    const int bar = box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    const int width = QFontMetrics(title).horizontalAdvance(box.windowTitle()) + 4 * bar;
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace

QtHost::QtHost(const ResourceCatalog& resources) : WindowSystem(resources) {
    if (QStyle* fusion = QStyleFactory::create("Fusion")) QApplication::setStyle(fusion);
    // Message boxes, menus and the help viewer in the dialogs' font, "MS Sans Serif" 8 on its
    // metric-compatible family, rather than in whatever face the desktop prefers.
    const QScreen* screen = QGuiApplication::primaryScreen();
    QApplication::setFont(MakePointFont(
        kSystemFace, kSystemPoints, screen ? static_cast<int>(screen->logicalDotsPerInchY()) : 96));
    // Timers run on the platform clock; the pump looks for due ones every few milliseconds.
    timerPump_.setInterval(10);
    QObject::connect(&timerPump_, &QTimer::timeout, [this] { Timers().FireDue(TickCount()); });
    timerPump_.start();
}

QtHost::~QtHost() {
    timerPump_.stop();
    // Widgets are collected first and deleted afterwards, because a deletion erases an entry from
    // widgets_ and would upset the loop over it. The cast passes over null entries and widgets of
    // other types.
    std::vector<QWidget*> open;
    for (auto& [id, w] : widgets_)
        if (auto* ww = dynamic_cast<WindowWidget*>(w.data())) open.push_back(ww);
    for (QWidget* w : open) delete w;  // a window widget unregisters itself
    // The Window objects go after their widgets, which were built with references to them.
    windows_.clear();
    delete helpViewer_.data();
}

void QtHost::Register(WindowId id, QWidget* widget) { widgets_[id] = widget; }
void QtHost::Unregister(WindowId id) { widgets_.erase(id); }

QWidget* QtHost::WidgetOf(WindowId id) const {
    auto it = widgets_.find(id);
    return it == widgets_.end() ? nullptr : it->second.data();
}

Size QtHost::DialogBaseUnits() const { return DialogBaseUnitsOf(QApplication::font()); }

int QtHost::RunDialog(const std::string& templateName, DialogProcedure& procedure, WindowId owner) {
    const DialogTemplate* t = Resources().FindDialog(templateName);
    if (!t) return -1;
    Dialog dialog(*t, procedure, *this, NewWindowId(), owner);
    QWidget* parent = WidgetOf(owner);
    if (!parent) parent = QApplication::activeWindow();
    int result = 0;
    {
        DialogWidget widget(*this, dialog, parent);
        MakeModalToOwner(widget);
        dialog.Open();
        if (!dialog.Ended()) widget.exec();
        widget.hide();
        ActivateOwner(parent);
        dialog.Destroy();
        result = dialog.Result();
    }
    return result;
}

Window* QtHost::OpenWindow(const WindowSpec& spec, WindowProcedure& procedure) {
    if (FindWindow(spec.className)) return nullptr;
    windows_.push_back(MakeWindow(spec, procedure));
    Window* window = windows_.back().get();
    // A top-level window that no Qt window owns: a dialog window-modal to the main window blocks
    // every window that shares an owner with it, so a viewer owned by the main window would take
    // no input while a dialog runs. The host owns and frees it (WindowClosed, ~QtHost).
    auto* widget = new WindowWidget(*this, *window);
    window->Create();
    if (window->Closed()) return nullptr;
    if (!spec.hidden) widget->ShowWindow();
    return window;
}

Window* QtHost::FindWindow(const std::string& className) {
    return OpenWindowOfClass(windows_, className);
}

void QtHost::WindowClosed(Window* window) {
    // Freed once the handler that closed it has returned.
    QTimer::singleShot(0, &context_, [this, window] {
        // The widget refers to the window, so it is deleted first, while the window's id can still
        // be read. Using context_ as the receiver drops the call if that object is destroyed
        // before the timer fires.
        delete WidgetOf(window->Id());
        std::erase_if(windows_,
                      [&](const std::unique_ptr<Window>& w) { return w.get() == window; });
    });
}

MessageAnswer QtHost::Show(const MessageBoxRequest& r) {
    QWidget* parent = WidgetOf(r.owner);
    QMessageBox box(IconOf(r.icon), Q(r.caption), Q(r.text),
                    r.buttons == MessageButtons::OkCancel ? QMessageBox::Ok | QMessageBox::Cancel
                                                          : QMessageBox::Ok,
                    parent);
    KeepCaptionWhole(box);
    if (r.systemModal) {
        box.setWindowModality(Qt::ApplicationModal);
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    } else {
        MakeModalToOwner(box);
    }
    box.setDefaultButton(QMessageBox::Ok);
    if (r.buttons == MessageButtons::OkCancel) box.setEscapeButton(QMessageBox::Cancel);
    const int answer = box.exec();
    ActivateOwner(parent);
    return answer == QMessageBox::Cancel ? MessageAnswer::Cancel : MessageAnswer::Ok;
}

void QtHost::Beep() { QApplication::beep(); }

// Qt keeps override cursors on a stack, so two calls with true need two with false before the
// normal cursor returns. An extra false does nothing.
void QtHost::SetHourglass(bool on) {
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

// May handle several events, for about 5 ms at most, and returns without waiting when none is
// pending.
void QtHost::DispatchOnePending() { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); }

int QtHost::Run() { return QApplication::exec(); }

void QtHost::Quit(int code) { QCoreApplication::exit(code); }

DeviceCaps QtHost::ScreenCaps() const {
    const QScreen* s = QGuiApplication::primaryScreen();
    // Without a primary screen the caller gets default caps. Otherwise fractional resolutions are
    // cut to whole numbers, so 96.5 becomes 96.
    if (!s) return DeviceCaps{};
    return DeviceCaps{s->geometry().width(), s->geometry().height(),
                      static_cast<int>(s->logicalDotsPerInchX()),
                      static_cast<int>(s->logicalDotsPerInchY())};
}

Color QtHost::SysColor(SystemColor which) const {
    // Colours come from the Active group, so they do not change when a window loses focus.
    const QPalette palette = QApplication::palette();
    QColor c;
    switch (which) {
        case SystemColor::Window: c = palette.color(QPalette::Active, QPalette::Base); break;
        case SystemColor::WindowText: c = palette.color(QPalette::Active, QPalette::Text); break;
        case SystemColor::Highlight:
            c = palette.color(QPalette::Active, QPalette::Highlight);
            break;
        case SystemColor::HighlightText:
            c = palette.color(QPalette::Active, QPalette::HighlightedText);
            break;
    }
    return Rgb(c.red(), c.green(), c.blue());
}

std::unique_ptr<PrintJob> QtHost::OpenDefaultPrinter() {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) return nullptr;
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    // The graphs are drawn in colour; a queue that names no colour default gets them grey.
    printer->setColorMode(QPrinter::Color);
    return std::make_unique<QtPrintJob>(std::move(printer), Resources());
}

std::unique_ptr<PrintJob> QtHost::OpenPdfPrinter(const std::string& path) {
    return OpenPdfPrinter(path, QPageSize(QPageSize::Letter));
}

std::unique_ptr<PrintJob> QtHost::OpenPdfPrinter(const std::string& path, const QPageSize& paper) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(Q(path));
    printer->setPageSize(paper);
    printer->setResolution(300);
    return std::make_unique<QtPrintJob>(std::move(printer), Resources());
}

std::unique_ptr<ImageSurface> QtHost::CreateImage(Size pixels) {
    return std::make_unique<QtImage>(pixels, Resources());
}

// Returns an empty string when the user cancels. With the filter "PDF (*.pdf)", the name "report"
// becomes "report.pdf", while "report.v2" already has a suffix and stays as typed. A filter such
// as "(*.*)" names no extension, so nothing is added.
std::string QtHost::AskSaveFileName(WindowId owner, const std::string& title,
                                    const std::string& suggestedName,
                                    const std::vector<std::string>& filters) {
    QStringList filterList;
    for (const std::string& f : filters) filterList << Q(f);
    QString selectedFilter;
    QString chosen = QFileDialog::getSaveFileName(WidgetOf(owner), Q(title), Q(suggestedName),
                                                  filterList.join(";;"), &selectedFilter);
    // A name typed without an extension takes the one of the filter chosen ("(*.pdf)").
    if (!chosen.isEmpty() && QFileInfo(chosen).suffix().isEmpty()) {
        static const QRegularExpression extension(R"(\(\*\.(\w+)\))");
        const QRegularExpressionMatch match = extension.match(selectedFilter);
        if (match.hasMatch()) chosen += "." + match.captured(1);
    }
    return chosen.toStdString();
}

bool QtHost::ShowHelp(const std::string& file, unsigned context) {
    const auto topic = FindHelpTopic(Resources().HelpDirectory(), file, context);
    if (!topic) return false;
    auto* viewer = qobject_cast<QDialog*>(helpViewer_.data());
    QTextBrowser* browser = nullptr;
    if (!viewer) {
        viewer = new QDialog(nullptr, Qt::Window);
        viewer->resize(620, 520);
        auto* layout = new QVBoxLayout(viewer);
        layout->setContentsMargins(0, 0, 0, 0);
        browser = new QTextBrowser(viewer);
        browser->setObjectName("help");
        browser->setOpenLinks(true);
        layout->addWidget(browser);
        helpViewer_ = viewer;
    } else {
        browser = viewer->findChild<QTextBrowser*>("help");
    }
    browser->setSearchPaths({QFileInfo(Q(topic->page)).absolutePath()});
    browser->setSource(QUrl::fromLocalFile(Q(topic->page)));
    viewer->setWindowTitle("Quorumix Help - " + Q(topic->title));
    // Its own top-level window, as WinHelp's: no dialog owns it, so a running dialog's modality
    // leaves it usable; it comes up above that dialog with the keyboard.
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    return true;
}

}  // namespace qx::ui::qt
