// ConsoleContext — everything the console shares below its windows for one run: the
// application state, the loaded service libraries, the NDS mapping, the object store, the
// request channel to the metering server, the message boxes and the window-system hooks.
// Start-up creates it (console::startup::StartConsole) and its StartUpResult owns it; the
// windows reach it through console::ConsoleSession, the programs without windows
// (quorumix-report) directly. There are no hidden globals.
#pragma once

#include <memory>

#include "net/library_loader.h"
#include "net/nds_mapping.h"
#include "net/nlm_channel.h"
#include "net/object_store.h"
#include "net/window_hooks.h"
#include "state/app_state.h"
#include "ui/message_box.h"

namespace qx::net {

class ConsoleContext {
public:
    // boxes and hooks belong to the window system and must outlive the context. nds may be null:
    // the mapping without NDS (net::NoNdsMapping) is used.
    ConsoleContext(ui::MessageBoxes& boxes, net::WindowHooks& hooks,
                   std::unique_ptr<net::NdsMapping> nds = nullptr);
    ConsoleContext(const ConsoleContext&) = delete;
    ConsoleContext& operator=(const ConsoleContext&) = delete;

    state::AppState& state() { return state_; }
    const state::AppState& state() const { return state_; }
    net::ServiceLibraries& libraries() { return libraries_; }
    const net::NetWareEntries& nw() const { return libraries_.nw(); }
    const net::NtEntries& nt() const { return libraries_.nt(); }
    net::NdsMapping& nds() { return *nds_; }
    net::ObjectStore& store() { return store_; }
    net::NlmChannel& nlm() { return nlm_; }
    ui::MessageBoxes& boxes() { return boxes_; }
    net::WindowHooks& hooks() { return hooks_; }

    // Shows a message box owned by the main window (or by `owner` when not 0).
    ui::MessageAnswer Show(const std::string& text, const std::string& caption,
                           ui::MessageIcon icon,
                           ui::MessageButtons buttons = ui::MessageButtons::Ok,
                           ui::WindowId owner = 0);

private:
    state::AppState state_;
    ui::MessageBoxes& boxes_;
    net::WindowHooks& hooks_;
    net::ServiceLibraries libraries_;
    std::unique_ptr<net::NdsMapping> nds_;
    net::ObjectStore store_;
    net::NlmChannel nlm_;
};

}  // namespace qx::net
