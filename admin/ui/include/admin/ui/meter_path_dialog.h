// "DEF_METER_PATH" ("Set METER.LOG &Path", command 305; also offered by server selection when a
// server has no log path): the directory where the metering server writes METER.LOG
// (METER_PATH). The volumes and directories lists are the volume browser's; a double click in
// either shows the composed path in the edit. "&OK" stores the typed path (StoreMeterLogPath):
// a NetWare path is rebuilt from the path parser's volume and directory ("VOL:\DIR"), a missing
// directory is offered for creation, trailing backslashes go, an empty path is confirmed.
#pragma once

#include <string>

#include "console/helpers/volume_browser.h"
#include "net/console_context.h"
#include "ui/dialog.h"
#include "ui/dialog_procedure.h"

namespace qx::admin::ui {

inline constexpr int kMeterPathEdit = 101;
inline constexpr int kMeterPathVolumes = 102;
inline constexpr int kMeterPathDirectories = 103;
inline constexpr int kMeterPathChars = 127;
inline constexpr unsigned kMeterPathHelpContext = 101;

// The dialog's messages (the %s, %X as the console formats them).
inline constexpr const char* kCreatePathQuestion = "The path:\n\n\r%s\n\n\rdoes NOT exist, Create?";
inline constexpr const char* kCreatePathFailedText =
    "Unable to create the path, error [%X] occured.";
inline constexpr const char* kErasePathQuestion =
    "By erasing the METER.LOG path, no reporting will be possible for this server, continue?";
inline constexpr const char* kPathWriteFailedText =
    "Error [%X] occured while updating METER.LOG path, it may not have been updated.";

// The text with its trailing backslashes removed.
std::string WithoutTrailingBackslashes(std::string text);

class MeterPathDialog : public qx::ui::DialogProcedure {
public:
    explicit MeterPathDialog(net::ConsoleContext& context) : context_(context) {}

    static constexpr const char* kTemplate = "DEF_METER_PATH";

    void OnOpen(qx::ui::Dialog& dialog) override;
    void OnCommand(qx::ui::Dialog& dialog, int id, qx::ui::Notify code) override;

    // Validates and stores the edit's path; false when the dialog stays open (the focus is
    // then back on the edit with all its text selected).
    bool StoreMeterLogPath(qx::ui::Dialog& dialog);

private:
    void ShowComposedPath(qx::ui::Dialog& dialog);
    // NetWare: the path rebuilt as "VOL:\DIR" and, when its directory is missing, created on
    // the user's word. False when the dialog must stay open.
    bool CheckNetWarePath(qx::ui::Dialog& dialog, std::string* text);
    // NT: a missing directory below a share created on the user's word.
    bool CheckNtPath(qx::ui::Dialog& dialog, const std::string& text);
    // The create question; true on OK.
    bool AskToCreate(qx::ui::Dialog& dialog, const std::string& shown);
    void ShowCreateFailed(qx::ui::Dialog& dialog, unsigned code);
    bool StayOpen(qx::ui::Dialog& dialog);

    net::ConsoleContext& context_;
    console::helpers::BrowserPosition position_;
};

}  // namespace qx::admin::ui
