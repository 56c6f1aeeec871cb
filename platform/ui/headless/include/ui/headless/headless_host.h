// The headless host: the window system for tests. Dialogs run with their state in memory;
// every modal child dialog and message box is answered from a script (by template name, by
// text); message boxes, dialogs run, beeps, help requests, printed pages and window paints are
// recorded. Timers fire when the test moves the platform clock and calls RunDueTimers.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/recording_canvas.h"
#include "ui/window_system.h"

namespace qx::ui::headless {

// What the user does inside a modal dialog: types, clicks, selects (Dialog's User… calls).
using DialogScript = std::function<void(Dialog&)>;

// A modal dialog or message box came up that the test gave no answer for.
class Unanswered : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A message box or modal dialog was asked for while a window, a dialog or a list item was being
// painted. On screen its modal loop would run inside the paint, which the Qt host does not
// survive; no console code may do it.
class ModalDuringPaint : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

struct RecordedMessageBox {
    MessageBoxRequest request;
    MessageAnswer answer;
};

struct PrintedDocument {
    std::string name;
    std::vector<std::shared_ptr<RecordingCanvas>> pages;
    bool ended = false;
    bool aborted = false;
    std::string pdfPath;  // set for PDF jobs
};

struct HelpRequest {
    std::string file;
    unsigned context = 0;
    bool shown = false;
};

class HeadlessHost : public WindowSystem {
public:
    explicit HeadlessHost(const ResourceCatalog& resources);
    ~HeadlessHost() override;

    // ---- scripts
    // The next run of the dialog named templateName plays script (scripts queue per name).
    void AnswerDialog(const std::string& templateName, DialogScript script);
    // Every run of the dialog plays script (after the queued ones are used up).
    void AnswerDialogAlways(const std::string& templateName, DialogScript script);
    // A dialog without a script ends with this result right after opening (none: throw Unanswered).
    void SetUnscriptedDialogResult(std::optional<int> result) { unscriptedResult_ = result; }
    // The next message box whose text or caption contains fragment is answered with answer.
    void AnswerMessageBox(const std::string& fragment, MessageAnswer answer);
    // Answer of OK/Cancel boxes without a script (OK boxes always answer Ok).
    void SetDefaultAnswer(MessageAnswer answer) { defaultAnswer_ = answer; }
    // The next save-file question answers path ("" : the user cancelled); a question without
    // an answer throws Unanswered. Each question's title is recorded.
    void AnswerSaveFileName(std::string path) { saveFileAnswers_.push_back(std::move(path)); }
    const std::vector<std::string>& SaveFileQuestions() const { return saveFileQuestions_; }

    // ---- driving a dialog from the test itself (the top-level dialog under test)
    // Builds the dialog and runs its OnOpen; the test then calls its User… operations and
    // Finish when done.
    std::unique_ptr<Dialog> Open(const std::string& templateName, DialogProcedure& procedure,
                                 WindowId owner = 0);
    // Destroys the dialog (OnDestroy) and answers its result.
    int Finish(Dialog& dialog);

    // ---- records
    const std::vector<RecordedMessageBox>& MessageBoxes() const { return boxes_; }
    std::vector<std::string> MessageTexts() const;
    const std::vector<std::string>& DialogsRun() const { return dialogsRun_; }
    int Beeps() const { return beeps_; }
    int HourglassDepth() const { return hourglass_; }
    int HourglassUses() const { return hourglassUses_; }
    const std::vector<HelpRequest>& HelpRequests() const { return help_; }
    const std::vector<PrintedDocument>& Printed() const { return printed_; }
    void ClearRecords();

    // ---- printer and images
    // No default printer at all, or one with these capabilities (default: 300 dpi letter).
    void SetPrinter(std::optional<DeviceCaps> caps) { printer_ = caps; }
    // How CreateImage's SavePng writes a picture (e.g. through the Qt painter); without one
    // SavePng fails.
    using ImageRenderer =
        std::function<bool(const RecordingCanvas&, Size, const std::string& path)>;
    void SetImageRenderer(ImageRenderer renderer) { renderer_ = std::move(renderer); }
    void SetScreen(DeviceCaps caps) { screen_ = caps; }
    void SetDialogBaseUnits(Size units) { baseUnits_ = units; }
    Size DialogBaseUnits() const override { return baseUnits_; }
    void SetSysColor(SystemColor which, Color color) { sysColors_[which] = color; }
    Color SysColor(SystemColor which) const override;

    // ---- messages and timers
    // Queues something to happen as a pending message (a posted command, a repaint).
    void Post(std::function<void()> message) { pending_.push_back(std::move(message)); }
    std::size_t PendingCount() const { return pending_.size(); }
    // Fires the timers that are due on the platform clock now. DispatchOnePending does the same
    // when no message is pending, as timer messages come when the queue is empty.
    int RunDueTimers();

    // ---- painting dialogs (as the Qt host would ask for it)
    // The dialog's OnPaint on a canvas of its size in pixels.
    std::shared_ptr<RecordingCanvas> PaintDialog(Dialog& dialog);
    // OnPaintArea of the owner-drawn control id, on a canvas of the control's size.
    std::shared_ptr<RecordingCanvas> PaintArea(Dialog& dialog, int id);
    // OnDrawItem for one item of a kOwnerDrawText list, in a rectangle as wide as the list and
    // itemHeight high; nullptr when the procedure leaves the item to the host's drawing.
    std::shared_ptr<RecordingCanvas> DrawListItem(Dialog& dialog, int listId, int index,
                                                  int itemHeight = 20);

    // ---- windows
    // Paints the window on a fresh recording canvas of its client size and answers it.
    std::shared_ptr<RecordingCanvas> PaintWindow(Window& window);
    // The paints a window made at once through Window::Update (UpdateWindow), oldest first.
    std::vector<std::shared_ptr<RecordingCanvas>> UpdatePaints(const Window& window) const;
    std::vector<Window*> OpenWindows();

    // ---- WindowSystem
    int RunDialog(const std::string& templateName, DialogProcedure& procedure,
                  WindowId owner) override;
    Window* OpenWindow(const WindowSpec& spec, WindowProcedure& procedure) override;
    Window* FindWindow(const std::string& className) override;
    MessageAnswer Show(const MessageBoxRequest& request) override;
    void Beep() override { ++beeps_; }
    void SetHourglass(bool on) override;
    void DispatchOnePending() override;
    int Run() override;
    void Quit(int code) override;
    DeviceCaps ScreenCaps() const override { return screen_; }
    std::unique_ptr<PrintJob> OpenDefaultPrinter() override;
    std::unique_ptr<PrintJob> OpenPdfPrinter(const std::string& path) override;
    std::unique_ptr<ImageSurface> CreateImage(Size pixels) override;
    bool ShowHelp(const std::string& file, unsigned context) override;
    std::string AskSaveFileName(WindowId owner, const std::string& title,
                                const std::string& suggestedName,
                                const std::vector<std::string>& filters) override;

    PrintedDocument& NewDocument(std::string pdfPath);

private:
    class View;
    class PaintScope;
    void ReapClosedWindows();
    void RefuseModalWhilePainting(const std::string& what) const;

    std::map<std::string, std::deque<DialogScript>> dialogScripts_;
    std::map<std::string, DialogScript> alwaysScripts_;
    std::optional<int> unscriptedResult_;
    std::vector<std::pair<std::string, MessageAnswer>> boxScripts_;
    MessageAnswer defaultAnswer_ = MessageAnswer::Ok;
    std::vector<RecordedMessageBox> boxes_;
    std::vector<std::string> dialogsRun_;
    int beeps_ = 0;
    int hourglass_ = 0;
    int hourglassUses_ = 0;
    std::vector<HelpRequest> help_;
    std::vector<PrintedDocument> printed_;
    std::optional<DeviceCaps> printer_ = DeviceCaps{2550, 3300, 300, 300};
    DeviceCaps screen_{1024, 768, 96, 96};
    Size baseUnits_{6, 13};
    ImageRenderer renderer_;
    std::deque<std::function<void()>> pending_;
    std::vector<std::unique_ptr<Window>> windows_;
    std::vector<std::unique_ptr<View>> views_;
    bool quit_ = false;
    int quitCode_ = 0;
    int painting_ = 0;  // paints under way
    std::map<WindowId, std::vector<std::shared_ptr<RecordingCanvas>>> updatePaints_;
    std::map<SystemColor, Color> sysColors_;
    std::deque<std::string> saveFileAnswers_;
    std::vector<std::string> saveFileQuestions_;
};

}  // namespace qx::ui::headless
