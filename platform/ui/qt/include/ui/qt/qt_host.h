// The Qt host: the window system of the product. Templates become QDialogs with real widgets at
// their positions (dialog units from the font's metrics), tabbed templates a QTabWidget, windows
// QMainWindows with their menu bars, the canvas a QPainter over a back buffer, printers QPrinter
// and images QImage. Needs a QApplication to exist.
#pragma once

#include <QImage>
#include <QPageSize>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <map>
#include <memory>

#include "ui/window_system.h"

namespace qx::ui::qt {

class DialogWidget;
class WindowWidget;

class QtHost : public WindowSystem {
public:
    explicit QtHost(const ResourceCatalog& resources);
    ~QtHost() override;

    // The widget that shows the dialog or window with this id (nullptr when none).
    QWidget* WidgetOf(WindowId id) const;
    // Dialog base units of the font dialogs use (average character width, character height).
    Size DialogBaseUnits() const override;

    int RunDialog(const std::string& templateName, DialogProcedure& procedure,
                  WindowId owner) override;
    Window* OpenWindow(const WindowSpec& spec, WindowProcedure& procedure) override;
    Window* FindWindow(const std::string& className) override;
    MessageAnswer Show(const MessageBoxRequest& request) override;
    void Beep() override;
    void SetHourglass(bool on) override;
    void DispatchOnePending() override;
    int Run() override;
    void Quit(int code) override;
    DeviceCaps ScreenCaps() const override;
    // The application palette's base, text, highlight and highlighted-text colours.
    Color SysColor(SystemColor which) const override;
    std::unique_ptr<PrintJob> OpenDefaultPrinter() override;
    // A PDF of Letter pages at 300 pixels per inch.
    std::unique_ptr<PrintJob> OpenPdfPrinter(const std::string& path) override;
    // The same on pages of another paper.
    std::unique_ptr<PrintJob> OpenPdfPrinter(const std::string& path, const QPageSize& paper);
    std::unique_ptr<ImageSurface> CreateImage(Size pixels) override;
    bool ShowHelp(const std::string& file, unsigned context) override;
    // Qt's save-file dialog over the owner's widget; a name without an extension takes the one
    // of the filter chosen.
    std::string AskSaveFileName(WindowId owner, const std::string& title,
                                const std::string& suggestedName,
                                const std::vector<std::string>& filters) override;

    // Internal: widgets register themselves while they exist.
    void Register(WindowId id, QWidget* widget);
    void Unregister(WindowId id);
    void WindowClosed(Window* window);

private:
    std::map<WindowId, QPointer<QWidget>> widgets_;
    std::vector<std::unique_ptr<Window>> windows_;
    QTimer timerPump_;
    QObject context_;  // owns the host's deferred work, so none runs after the host is gone
    QPointer<QWidget> helpViewer_;
};

}  // namespace qx::ui::qt
