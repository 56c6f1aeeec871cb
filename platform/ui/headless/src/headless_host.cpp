/*
 * Plays the part of the screen, the user and the printer for code under test, all in memory. Modal
 * dialogs, message boxes and save-file questions take their answers from queues filled beforehand,
 * and record what was asked. Paints and printed pages go to recording canvases, and a shared
 * counter of paints under way makes modal requests throw while it is above zero. Posted messages
 * wait in a queue that is drained one at a time, with due timers fired when a dispatch finds it
 * empty. Answers must therefore be queued before the code that asks for them runs.
 */
#include "ui/headless/headless_host.h"

#include <algorithm>

#include "ui/help.h"

namespace qx::ui::headless {
namespace {

// A print job that records each page on its own canvas.
class RecordingPrintJob : public PrintJob {
public:
    RecordingPrintJob(HeadlessHost& host, DeviceCaps caps, std::string pdfPath)
        : host_(host), caps_(caps), pdfPath_(std::move(pdfPath)) {}

    DeviceCaps Caps() const override { return caps_; }
    // The record enters the host's list here, not when the job is opened, so a job that never
    // starts a document leaves no trace among the printed ones.
    bool StartDocument(const std::string& name) override {
        document_ = &host_.NewDocument(pdfPath_);
        document_->name = name;
        return true;
    }
    bool StartPage() override {
        if (!document_ || !KeepGoing()) return false;
        document_->pages.push_back(std::make_shared<RecordingCanvas>(caps_));
        return true;
    }
    Canvas& PageCanvas() override {
        // Before the first page there is still a canvas to measure or draw on, but what goes to it
        // appears in no recorded document. After EndPage the last page stays current until the
        // next StartPage.
        if (!document_ || document_->pages.empty()) return scratch_;
        return *document_->pages.back();
    }
    bool EndPage() override { return document_ && KeepGoing(); }
    bool EndDocument() override {
        if (!document_) return false;
        document_->ended = true;
        return true;
    }
    void AbortDocument() override {
        // Only marks the record; pages already drawn stay in it for the test to inspect.
        if (document_) document_->aborted = true;
    }

private:
    HeadlessHost& host_;
    DeviceCaps caps_;
    std::string pdfPath_;
    PrintedDocument* document_ = nullptr;
    RecordingCanvas scratch_;
};

class RecordingImage : public ImageSurface {
public:
    RecordingImage(Size pixels, HeadlessHost::ImageRenderer* renderer)
        : canvas_(DeviceCaps{pixels.width, pixels.height, 96, 96}),
          pixels_(pixels),
          renderer_(renderer) {}
    Canvas& Surface() override { return canvas_; }
    Size Pixels() const override { return pixels_; }
    bool SavePng(const std::string& path) override {
        // Fails when no renderer is set. The pointer leads to the host's own member, so a renderer
        // set after the image was created is still used, and the host must outlive the image.
        return renderer_ && *renderer_ && (*renderer_)(canvas_, pixels_, path);
    }

private:
    RecordingCanvas canvas_;
    Size pixels_;
    HeadlessHost::ImageRenderer* renderer_;
};

bool Contains(const std::string& text, const std::string& fragment) {
    return text.find(fragment) != std::string::npos;
}

}  // namespace

// Counts a paint under way for the lifetime of the object.
class HeadlessHost::PaintScope {
public:
    // A count rather than a flag, because a paint can start inside another one: the inner scope
    // takes it from 2 back to 1 and modals stay refused. The destructor also runs when a paint
    // throws, so the count cannot stay raised.
    explicit PaintScope(HeadlessHost& host) : host_(host) { ++host_.painting_; }
    ~PaintScope() { --host_.painting_; }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;

private:
    HeadlessHost& host_;
};

// A window's view: an update paints the window at once and keeps the paint.
class HeadlessHost::View : public WindowView {
public:
    View(HeadlessHost& host, Window& w) : host_(host), window_(w) {}
    void Changed(WindowChange what) override {
        // Other changes, and updates of a hidden window, record nothing. The paint happens inside
        // this call, so the caller's Update returns with it finished.
        if (what == WindowChange::Update && window_.IsVisible())
            host_.updatePaints_[window_.Id()].push_back(host_.PaintWindow(window_));
    }
    HeadlessHost& host_;
    Window& window_;
};

HeadlessHost::HeadlessHost(const ResourceCatalog& resources) : WindowSystem(resources) {}

HeadlessHost::~HeadlessHost() = default;

void HeadlessHost::AnswerDialog(const std::string& name, DialogScript script) {
    dialogScripts_[name].push_back(std::move(script));
}

void HeadlessHost::AnswerDialogAlways(const std::string& name, DialogScript script) {
    alwaysScripts_[name] = std::move(script);
}

void HeadlessHost::AnswerMessageBox(const std::string& fragment, MessageAnswer answer) {
    boxScripts_.emplace_back(fragment, answer);
}

std::unique_ptr<Dialog> HeadlessHost::Open(const std::string& name, DialogProcedure& procedure,
                                           WindowId owner) {
    const DialogTemplate* t = Resources().FindDialog(name);
    // An unknown name throws here, while RunDialog answers -1 for it. No script is consulted on
    // this path; the test drives the dialog itself.
    if (!t) throw std::invalid_argument("no dialog template " + name);
    auto dialog = std::make_unique<Dialog>(*t, procedure, *this, NewWindowId(), owner);
    dialogsRun_.push_back(name);
    dialog->Open();
    return dialog;
}

int HeadlessHost::Finish(Dialog& dialog) {
    dialog.Destroy();
    return dialog.Result();
}

std::vector<std::string> HeadlessHost::MessageTexts() const {
    std::vector<std::string> out;
    for (const auto& b : boxes_) out.push_back(b.request.text);
    return out;
}

// The hourglass depth is kept because it is live state that later SetHourglass(false) calls still
// count down. Update paints, save-file questions and queued answers also stay.
void HeadlessHost::ClearRecords() {
    boxes_.clear();
    dialogsRun_.clear();
    beeps_ = 0;
    hourglassUses_ = 0;
    help_.clear();
    printed_.clear();
}

int HeadlessHost::RunDialog(const std::string& name, DialogProcedure& procedure, WindowId owner) {
    RefuseModalWhilePainting("dialog " + name);
    const DialogTemplate* t = Resources().FindDialog(name);
    if (!t) return -1;
    Dialog dialog(*t, procedure, *this, NewWindowId(), owner);
    // Recorded before opening, so a dialog run from this one's opening code comes after it in the
    // list.
    dialogsRun_.push_back(name);
    dialog.Open();
    // A dialog that ended itself while opening uses up no script; the queued one waits for the
    // next run of that name.
    if (!dialog.Ended()) {
        DialogScript script;
        if (auto q = dialogScripts_.find(name); q != dialogScripts_.end() && !q->second.empty()) {
            // Taken off the queue before it plays, so a nested run of the same dialog gets the
            // next script. With two queued and one permanent, runs one and two play the queued
            // ones and the third falls through to the permanent one, which is copied and so
            // remains.
            script = std::move(q->second.front());
            q->second.pop_front();
        } else if (auto a = alwaysScripts_.find(name); a != alwaysScripts_.end()) {
            script = a->second;
        }
        if (script) {
            script(dialog);
            // There is no user to close the dialog later, so a script has to end it before
            // returning.
            if (!dialog.Ended()) throw Unanswered("the script of dialog " + name + " left it open");
        } else if (unscriptedResult_) {
            dialog.End(*unscriptedResult_);
        } else {
            throw Unanswered("dialog " + name + " opened without a scripted answer");
        }
    }
    dialog.Destroy();
    return dialog.Result();
}

void HeadlessHost::RefuseModalWhilePainting(const std::string& what) const {
    if (painting_ > 0) throw ModalDuringPaint(what + " opened while painting");
}

Color HeadlessHost::SysColor(SystemColor which) const {
    auto it = sysColors_.find(which);
    return it != sysColors_.end() ? it->second : WindowSystem::SysColor(which);
}

std::vector<std::shared_ptr<RecordingCanvas>> HeadlessHost::UpdatePaints(
    const Window& window) const {
    auto it = updatePaints_.find(window.Id());
    return it != updatePaints_.end() ? it->second : std::vector<std::shared_ptr<RecordingCanvas>>{};
}

MessageAnswer HeadlessHost::Show(const MessageBoxRequest& request) {
    RefuseModalWhilePainting("message box \"" + request.text + "\"");
    MessageAnswer answer =
        request.buttons == MessageButtons::Ok ? MessageAnswer::Ok : defaultAnswer_;
    // Entries are tried in the order they were added and the first match wins, so add a narrow
    // fragment before a broad one that would also match.
    auto it = std::find_if(boxScripts_.begin(), boxScripts_.end(), [&](const auto& s) {
        return Contains(request.text, s.first) || Contains(request.caption, s.first);
    });
    if (it != boxScripts_.end()) {
        // The scripted answer counts only for OK/Cancel boxes. An OK box that matches still uses
        // up the entry, yet answers Ok even if the entry says otherwise.
        if (request.buttons == MessageButtons::OkCancel) answer = it->second;
        boxScripts_.erase(it);
    }
    boxes_.push_back(RecordedMessageBox{request, answer});
    return answer;
}

void HeadlessHost::SetHourglass(bool on) {
    if (on) {
        ++hourglass_;
        ++hourglassUses_;
    } else if (hourglass_ > 0) {
        // Stops at zero, so an unmatched "off" does not swallow the next "on".
        --hourglass_;
    }
}

void HeadlessHost::DispatchOnePending() {
    ReapClosedWindows();
    if (pending_.empty()) {
        RunDueTimers();
        return;
    }
    // Moved out and removed before it is called: the message may post more or dispatch again, and
    // must not find itself still at the front.
    auto message = std::move(pending_.front());
    pending_.pop_front();
    message();
}

int HeadlessHost::Run() {
    // Clearing the flag lets the host run again after an earlier Quit. The loop ends when the
    // queue empties instead of waiting, and does not itself fire timers.
    quit_ = false;
    while (!quit_ && !pending_.empty()) DispatchOnePending();
    return quitCode_;
}

void HeadlessHost::Quit(int code) {
    quit_ = true;
    quitCode_ = code;
}

int HeadlessHost::RunDueTimers() { return Timers().FireDue(TickCount()); }

Window* HeadlessHost::OpenWindow(const WindowSpec& spec, WindowProcedure& procedure) {
    ReapClosedWindows();
    // One open window per class: a second request gets nullptr, and the caller can reach the
    // existing one through FindWindow.
    if (FindWindow(spec.className)) return nullptr;
    windows_.push_back(MakeWindow(spec, procedure));
    Window& w = *windows_.back();
    views_.push_back(std::make_unique<View>(*this, w));
    // Attached before Create, so updates made while the window is being created are already
    // recorded.
    w.SetView(views_.back().get());
    w.Create();
    // A window that closed itself during creation is reported as not opened; its object stays in
    // the list until the next reaping.
    return w.Closed() ? nullptr : &w;
}

Window* HeadlessHost::FindWindow(const std::string& className) {
    return OpenWindowOfClass(windows_, className);
}

std::vector<Window*> HeadlessHost::OpenWindows() {
    std::vector<Window*> out;
    for (auto& w : windows_)
        if (!w->Closed()) out.push_back(w.get());
    return out;
}

void HeadlessHost::ReapClosedWindows() {
    // Windows are freed only here, never inside one of their own handlers.
    for (std::size_t i = 0; i < windows_.size();) {
        if (windows_[i]->Closed()) {
            // Both lists share their indexes, so they must be erased together. The window goes
            // first, while the view it points to still exists. The index then stays put: with
            // window 1 of 0 to 2 closed, window 2 slides into slot 1 and is checked next.
            windows_.erase(windows_.begin() + static_cast<long>(i));
            views_.erase(views_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
}

std::shared_ptr<RecordingCanvas> HeadlessHost::PaintWindow(Window& window) {
    auto canvas = std::make_shared<RecordingCanvas>(
        DeviceCaps{window.ClientSize().width, window.ClientSize().height, screen_.pixelsPerInchX,
                   screen_.pixelsPerInchY});
    PaintScope painting(*this);
    window.Paint(*canvas);
    return canvas;
}

std::shared_ptr<RecordingCanvas> HeadlessHost::PaintDialog(Dialog& dialog) {
    const DialogTemplate& t = dialog.Template();
    // The template's size is in dialog units, so it is converted to pixels per axis before it
    // sizes the canvas.
    auto canvas = std::make_shared<RecordingCanvas>(
        DeviceCaps{dialog.UnitsToPixelsX(t.width), dialog.UnitsToPixelsY(t.height),
                   screen_.pixelsPerInchX, screen_.pixelsPerInchY});
    PaintScope painting(*this);
    dialog.Procedure().OnPaint(dialog, *canvas);
    return canvas;
}

std::shared_ptr<RecordingCanvas> HeadlessHost::PaintArea(Dialog& dialog, int id) {
    const Size size = dialog.ControlPixelSize(id);
    auto canvas = std::make_shared<RecordingCanvas>(
        DeviceCaps{size.width, size.height, screen_.pixelsPerInchX, screen_.pixelsPerInchY});
    PaintScope painting(*this);
    dialog.Procedure().OnPaintArea(dialog, id, *canvas);
    return canvas;
}

std::shared_ptr<RecordingCanvas> HeadlessHost::DrawListItem(Dialog& dialog, int listId, int index,
                                                            int itemHeight) {
    const int width = dialog.ControlPixelSize(listId).width;
    auto canvas = std::make_shared<RecordingCanvas>(
        DeviceCaps{width, itemHeight, screen_.pixelsPerInchX, screen_.pixelsPerInchY});
    ListItemDraw item{listId,
                      index,
                      dialog.ItemText(listId, index),
                      Rect{0, 0, width, itemHeight},
                      dialog.IsItemSelected(listId, index),
                      dialog.Focus() == listId && dialog.CaretIndex(listId) == index};
    PaintScope painting(*this);
    if (!dialog.Procedure().OnDrawItem(dialog, *canvas, item)) return nullptr;
    return canvas;
}

PrintedDocument& HeadlessHost::NewDocument(std::string pdfPath) {
    printed_.push_back(PrintedDocument{});
    printed_.back().pdfPath = std::move(pdfPath);
    return printed_.back();
}

std::unique_ptr<PrintJob> HeadlessHost::OpenDefaultPrinter() {
    if (!printer_) return nullptr;
    return std::make_unique<RecordingPrintJob>(*this, *printer_, std::string{});
}

std::unique_ptr<PrintJob> HeadlessHost::OpenPdfPrinter(const std::string& path) {
    // Does not look at the default printer, so PDF jobs work with none set. 2550 by 3300 pixels at
    // 300 per inch is a page of 8.5 by 11 inches. The path is only kept in the record.
    return std::make_unique<RecordingPrintJob>(*this, DeviceCaps{2550, 3300, 300, 300}, path);
}

std::unique_ptr<ImageSurface> HeadlessHost::CreateImage(Size pixels) {
    return std::make_unique<RecordingImage>(pixels, &renderer_);
}

std::string HeadlessHost::AskSaveFileName(WindowId, const std::string& title, const std::string&,
                                          const std::vector<std::string>&) {
    RefuseModalWhilePainting("the save-file question " + title);
    // Recorded before the answer is looked up, so the title is there even when the question
    // throws.
    saveFileQuestions_.push_back(title);
    if (saveFileAnswers_.empty())
        throw Unanswered("save-file question without an answer: " + title);
    std::string path = std::move(saveFileAnswers_.front());
    saveFileAnswers_.pop_front();
    return path;
}

bool HeadlessHost::ShowHelp(const std::string& file, unsigned context) {
    const bool found = FindHelpTopic(Resources().HelpDirectory(), file, context).has_value();
    // Requests without a matching topic are recorded too, with shown set to false.
    help_.push_back(HelpRequest{file, context, found});
    return found;
}

}  // namespace qx::ui::headless
