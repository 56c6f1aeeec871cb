// The names of the daily activity graph window: its class, menu, caption and commands.
#pragma once

namespace qx::graphs::ui {

inline constexpr const char* kGraph1ViewClass = "Graph1ViewClass";
inline constexpr const char* kGraph1ViewMenu = "Graph1ViewMenu";
inline constexpr const char* kGraph1ViewIcon = "Graph48";
inline constexpr const char* kGraph1ViewCaption = "Quorumix Graph View #1";
// Printed graphs of a local history, of a day as of the whole range, go by this name.
inline constexpr const char* kLocalHistoryDocument = "QUORUMIX Local History document";

// Menu commands of "Graph1ViewMenu" and the "&Toggle View" child button.
inline constexpr int kDayDoneCommand = 999;
inline constexpr int kDayPrintCommand = 800;
inline constexpr int kPreviousDayCommand = 801;
inline constexpr int kNextDayCommand = 802;
inline constexpr int kDaySaveAsCommand = 803;
inline constexpr int kToggleViewCommand = 291;

// Where the window opens and how big it is: 300 pixels high, 320 on screens of 100 pixels per
// logical inch or more (vertically).
inline constexpr int kGraph1ViewX = 0;
inline constexpr int kGraph1ViewY = 180;
inline constexpr int kGraph1ViewWidth = 640;
inline constexpr int kGraph1ViewHeight = 300;
inline constexpr int kGraph1ViewTallHeight = 320;
inline constexpr int kTallScreenPixelsPerInch = 100;

}  // namespace qx::graphs::ui
