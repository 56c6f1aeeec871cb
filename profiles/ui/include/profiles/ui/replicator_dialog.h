// The License Profile Replicator, REPLICATE_LP on NetWare servers and REPLICATE_LPNT on NT
// servers (the same dialog without the login fields), opened by "&Replicate License Profiles"
// (command 431): the profiles of the current server (list 101, LicenseGlobal / LicenseSingle),
// the recipient servers (list 102: NetWare servers drawn SRVconico when the console is attached
// to them, else SRVresico; on NT what the NT services library lists, a domain or workgroup
// opened into its servers when it gets the caret), the policy — two radio buttons that clear
// each other and themselves, the confirm box — and on OK every selected profile copied to every
// selected server in list order: on NetWare by the console (logging in where it must, with the
// name and password of the dialog, and out again), on NT by the NT service.
#pragma once

#include <string>

#include "profiles/profile_replication.h"
#include "profiles/ui/registry_state.h"
#include "ui/dialog.h"
#include "ui/dialog_procedure.h"

namespace qx::profiles::ui {

inline constexpr int kReplicateProfiles = 101;
inline constexpr int kReplicateServers = 102;
inline constexpr int kReplicateConfirm = 103;
inline constexpr int kReplicateNewOnly = 105;
inline constexpr int kReplicateExistingOnly = 106;
inline constexpr int kReplicateLoginName = 223;
inline constexpr int kReplicatePassword = 224;
inline constexpr int kReplicateOk = 1;
inline constexpr int kReplicateCancel = 2;
inline constexpr int kReplicateHelp = 199;
inline constexpr unsigned kReplicateHelpContext = 140;

class ReplicatorDialog : public ::qx::ui::DialogProcedure {
public:
    static constexpr const char* kTemplate = "REPLICATE_LP";
    static constexpr const char* kNtTemplate = "REPLICATE_LPNT";

    ReplicatorDialog(Session& session, bool nt) : session_(session), nt_(nt) {}

    void OnOpen(::qx::ui::Dialog& dialog) override;
    void OnCommand(::qx::ui::Dialog& dialog, int id, ::qx::ui::Notify code) override;
    bool OnDrawItem(::qx::ui::Dialog& dialog, ::qx::ui::Canvas& canvas,
                    const ::qx::ui::ListItemDraw& item) override;

private:
    void FillServers(::qx::ui::Dialog& dialog);
    void GiveServerIcons(::qx::ui::Dialog& dialog);
    void ServersChanged(::qx::ui::Dialog& dialog);
    void TogglePolicy(::qx::ui::Dialog& dialog, int clicked, int other);
    void EnableOk(::qx::ui::Dialog& dialog);
    void Ok(::qx::ui::Dialog& dialog);
    void ReplicateOnNetWare(::qx::ui::Dialog& dialog, const std::vector<std::string>& profiles,
                            const std::vector<std::string>& servers,
                            const ReplicationPolicy& policy);
    void ReplicateOnNt(::qx::ui::Dialog& dialog, const std::vector<std::string>& profiles,
                       const std::vector<std::string>& servers, const ReplicationPolicy& policy);

    Session& session_;
    const bool nt_;
    bool expanding_ = false;  // a domain or workgroup is being opened: no re-entry
};

}  // namespace qx::profiles::ui
