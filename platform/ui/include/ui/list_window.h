// The list-box "window handle" a service library fills (qxlist.h): an adapter that adds each
// string the library hands over to a list of a dialog.
#pragma once

#include "qxlist.h"
#include "ui/dialog.h"

namespace qx::ui {

class ListWindowAdapter {
public:
    ListWindowAdapter(Dialog& dialog, int listId);
    ListWindowAdapter(const ListWindowAdapter&) = delete;
    ListWindowAdapter& operator=(const ListWindowAdapter&) = delete;

    // The handle to pass to the library; valid while the adapter lives.
    QxListWindow* Handle() { return &handle_; }
    int Added() const { return added_; }

private:
    static int AddString(void* context, const char* text);
    QxListWindow handle_;
    Dialog* dialog_;
    int listId_;
    int added_ = 0;
};

}  // namespace qx::ui
