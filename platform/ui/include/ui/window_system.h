// The window system the console is written against: what it expected of Windows USER, GDI and
// KERNEL, in one interface with two hosts — qt/ (the product) and headless/ (tests).
//
// One thread: every handler runs inside the host's loop; RunDialog returns when the dialog
// ends; DispatchOnePending lets long loops keep the desktop alive.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/canvas.h"
#include "ui/dialog.h"
#include "ui/message_box.h"
#include "ui/printing.h"
#include "ui/resource_catalog.h"
#include "ui/timers.h"
#include "ui/window.h"

namespace qx::ui {

class WindowSystem : public MessageBoxes {
public:
    explicit WindowSystem(const ResourceCatalog& resources) : resources_(&resources) {}
    ~WindowSystem() override = default;

    const ResourceCatalog& Resources() const { return *resources_; }

    // ---- dialogs
    // Runs the dialog of the template modally with procedure; answers the result it ended
    // with, or −1 when there is no such template.
    virtual int RunDialog(const std::string& templateName, DialogProcedure& procedure,
                          WindowId owner) = 0;

    // ---- modeless windows
    // Opens a window; nullptr when a window of the class is already open.
    virtual Window* OpenWindow(const WindowSpec& spec, WindowProcedure& procedure) = 0;
    // The open window of the class, or nullptr.
    virtual Window* FindWindow(const std::string& className) = 0;

    // ---- the rest of USER
    // Show (MessageBoxes) shows a message box.
    virtual void Beep() = 0;
    // Hourglass cursor on or off (counted: every on needs its off).
    virtual void SetHourglass(bool on) = 0;
    // Removes at most a little of the pending input and handles it (PeekMessage + Dispatch).
    virtual void DispatchOnePending() = 0;
    // The message loop: runs until Quit; answers the code given to Quit.
    virtual int Run() = 0;
    virtual void Quit(int code) = 0;
    // The screen's size and resolution.
    virtual DeviceCaps ScreenCaps() const = 0;
    // Dialog base units of the dialog font in pixels (average character width, height), as
    // GetDialogBaseUnits answers them; 6 x 13 for the 8-point system font.
    virtual Size DialogBaseUnits() const { return Size{6, 13}; }
    // The size of an icon as DrawIcon draws it (SM_CXICON).
    virtual int SystemIconSize() const { return 32; }
    // The desktop's colours for owner-drawn items (GetSysColor): the window's background and
    // text, a selected item's background and text. The default answers those of Windows 3.1.
    enum class SystemColor { Window, WindowText, Highlight, HighlightText };
    virtual Color SysColor(SystemColor which) const;

    // ---- timers (at most 32), on the platform clock
    bool SetTimer(WindowId owner, int timerId, unsigned milliseconds, std::function<void()> fire);
    void KillTimer(WindowId owner, int timerId);
    TimerTable& Timers() { return timers_; }

    // ---- clock: the platform clock (qxclock)
    static std::uint32_t TickCount();
    static std::int64_t Now();

    // ---- printing and pictures
    // The default printer without a dialog; nullptr when there is none.
    virtual std::unique_ptr<PrintJob> OpenDefaultPrinter() = 0;
    // A print job whose pages go into a PDF file (letter size).
    virtual std::unique_ptr<PrintJob> OpenPdfPrinter(const std::string& path) = 0;
    virtual std::unique_ptr<ImageSurface> CreateImage(Size pixels) = 0;

    // ---- the workstation's files (COMMDLG's GetSaveFileName)
    // Asks the user for the name of a file of this machine to write, offering suggestedName and
    // the filters ("PNG picture (*.png)"); empty when the user cancelled. The default (a host
    // without a file dialog) answers empty.
    virtual std::string AskSaveFileName(WindowId owner, const std::string& title,
                                        const std::string& suggestedName,
                                        const std::vector<std::string>& filters);

    // ---- help: opens the help file at a context (0: contents); false when that fails.
    virtual bool ShowHelp(const std::string& file, unsigned context) = 0;

    WindowId NewWindowId() { return ++lastId_; }

protected:
    // For the hosts' OpenWindow: the described window with a new id and its class menu from the
    // resources (none when the description names none or an unknown one), not yet created.
    std::unique_ptr<Window> MakeWindow(const WindowSpec& spec, WindowProcedure& procedure);
    // For the hosts' FindWindow: the window of the class that is not closed, or nullptr.
    static Window* OpenWindowOfClass(const std::vector<std::unique_ptr<Window>>& windows,
                                     const std::string& className);

private:
    const ResourceCatalog* resources_;
    TimerTable timers_;
    WindowId lastId_ = 0;
};

// Hourglass for the lifetime of the object.
class HourglassCursor {
public:
    explicit HourglassCursor(WindowSystem& system) : system_(system) { system_.SetHourglass(true); }
    ~HourglassCursor() { system_.SetHourglass(false); }
    HourglassCursor(const HourglassCursor&) = delete;
    HourglassCursor& operator=(const HourglassCursor&) = delete;

private:
    WindowSystem& system_;
};

}  // namespace qx::ui
