// The NDS name context of the user lists while an object of this class lives: on an NDS server
// the lists are scanned from BASE_CONTEXT_FOR_UG (or "[Root]", ListContext), and the user's own
// name context is set back when the scan step is done.
#pragma once

#include "admin/ui/user_picker_dialog.h"
#include "net/console_context.h"

namespace qx::admin::ui {

class ListNameContextScope {
public:
    explicit ListNameContextScope(net::ConsoleContext& context)
        : context_(context), active_(context.state().IsNDS) {
        if (active_) context_.nds().SetNameContext(ListContext(context_.state()));
    }
    ~ListNameContextScope() {
        if (active_) context_.nds().RestoreCurrentContext();
    }
    ListNameContextScope(const ListNameContextScope&) = delete;
    ListNameContextScope& operator=(const ListNameContextScope&) = delete;

private:
    net::ConsoleContext& context_;
    bool active_;
};

}  // namespace qx::admin::ui
