#include "net/console_context.h"

namespace qx::net {

// A null mapping becomes NoNdsMapping because the store is handed *nds_. The members must be
// declared in this order, as each later one uses earlier ones.
ConsoleContext::ConsoleContext(ui::MessageBoxes& boxes, net::WindowHooks& hooks,
                               std::unique_ptr<net::NdsMapping> nds)
    : boxes_(boxes),
      hooks_(hooks),
      nds_(nds ? std::move(nds) : std::make_unique<net::NoNdsMapping>()),
      store_(state_, libraries_, *nds_, boxes_, hooks_),
      nlm_(state_, libraries_, store_, boxes_) {}

ui::MessageAnswer ConsoleContext::Show(const std::string& text, const std::string& caption,
                                       ui::MessageIcon icon, ui::MessageButtons buttons,
                                       ui::WindowId owner) {
    // An owner of 0 falls back to the main window.
    return boxes_.Show({.owner = owner ? owner : state_.MainWindow,
                        .text = text,
                        .caption = caption,
                        .icon = icon,
                        .buttons = buttons});
}

}  // namespace qx::net
