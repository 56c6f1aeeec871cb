// The procedure of the dialog "CSERVER" (see server_selection.h).
#pragma once

#include <string>

#include "console/server_selection/server_selection.h"
#include "ui/dialog.h"

namespace qx::console::server_selection {

class ServerDialog final : public ui::DialogProcedure {
public:
    explicit ServerDialog(ServerSelection& selection);

    void OnOpen(ui::Dialog& dialog) override;
    void OnCommand(ui::Dialog& dialog, int id, ui::Notify code) override;
    bool OnDrawItem(ui::Dialog& dialog, ui::Canvas& canvas, const ui::ListItemDraw& item) override;

private:
    state::AppState& state() { return context_.state(); }

    // Opening
    void FillLists(ui::Dialog& dialog);
    void ListKnownNetWareServers(ui::Dialog& dialog);
    void AddMicrosoftNetwork(ui::Dialog& dialog);
    std::string CurrentLoginName(ui::Dialog& dialog);
    // List notifications
    void ConnectedListNotified(ui::Dialog& dialog, ui::Notify code);
    void ResourcesListNotified(ui::Dialog& dialog, ui::Notify code);
    void ExpandWorkgroup(ui::Dialog& dialog, int listId, const std::string& entry);
    void AddNtServerToConnected(ui::Dialog& dialog, const std::string& entry);
    // Buttons
    void Ok(ui::Dialog& dialog);
    void ChooseNtServer(ui::Dialog& dialog, const std::string& name);
    void TakeNtServerWithoutRights(const std::string& name);
    void ChooseNetWareServer(ui::Dialog& dialog, uint16_t conn);
    void Login(ui::Dialog& dialog);
    void Logout(ui::Dialog& dialog);
    void RenewCurrentServerFields();
    // Icons: given when entries are added, kept with them and drawn from there
    void GiveIcons(ui::Dialog& dialog);
    std::string IconOfEntry(int listId, const std::string& entry);
    std::string PingNtServer(const std::string& entry);
    std::string PingNetWareServer(uint16_t conn);
    std::string SelectedEntry(ui::Dialog& dialog, int listId) const;

    ServerSelection& selection_;
    net::ConsoleContext& context_;
    // The system colours taken at opening for drawing the entries.
    ui::Color highlight_ = ui::Rgb(0, 0, 128), highlightText_ = ui::Rgb(255, 255, 255);
    // Until the dialog has opened, entries would be black on white, and selected ones white on
    // dark blue.
    ui::Color window_ = ui::Rgb(255, 255, 255), windowText_ = ui::Rgb(0, 0, 0);
};

}  // namespace qx::console::server_selection
