// Message boxes as the console shows them: a text, a caption, an icon and a set of buttons,
// owned by a window. The window system's hosts implement MessageBoxes; tests record them.
#pragma once

#include <string>

namespace qx::ui {

// Identifies a window of the console (main window, dialog, viewer); 0 means none.
using WindowId = unsigned long;

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, OkCancel };
enum class MessageAnswer { Ok, Cancel };

struct MessageBoxRequest {
    WindowId owner = 0;
    std::string text;
    std::string caption;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    bool systemModal = false;
};

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Shows the box and answers the button the user pressed (Ok for a plain OK box).
    virtual MessageAnswer Show(const MessageBoxRequest& request) = 0;
};

}  // namespace qx::ui
