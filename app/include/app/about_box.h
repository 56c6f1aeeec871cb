// ABOUTPROC: the About box. The version follows the server kind, the WIN-OS/2 note the
// environment; a missing service library blanks its line and removes its icon. The PrydexBMP
// picture is painted at the top, on a pale yellow dialog.
#pragma once

#include "console/console_session.h"
#include "ui/dialog_procedure.h"

namespace qx::app {

inline constexpr int kAboutOs2Note = 931;
inline constexpr int kAboutVersion = 425;
inline constexpr int kAboutNetWareLine = 2313;
inline constexpr int kAboutNtLine = 2314;
inline constexpr int kAboutNetWareIcon = 1883;
inline constexpr int kAboutNtIcon = 1884;
inline constexpr const char* kNtVersionText = "Version 4.0a";
inline constexpr const char* kNetWareVersionText = "Version 3.1b";
inline constexpr const char* kAboutPicture = "PrydexBMP";
inline constexpr int kAboutPictureWidth = 242;
inline constexpr int kAboutPictureHeight = 68;

class AboutBox final : public ui::DialogProcedure {
public:
    explicit AboutBox(console::ConsoleSession& session) : session_(session) {}
    void OnOpen(ui::Dialog& dialog) override;
    void OnPaint(ui::Dialog& dialog, ui::Canvas& canvas) override;

private:
    console::ConsoleSession& session_;
};

}  // namespace qx::app
