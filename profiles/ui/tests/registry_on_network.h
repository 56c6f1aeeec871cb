// The license profile windows on the headless host over the embedded demo network: the console
// core started on ALPHA (NetWare 3, SUPERVISOR without password) or on CHARLIE (Windows NT,
// reached through "/nt CHARLIE" as the server dialog connects to it), a console session on the
// host, and the License Registry opened as the dialog under test. Message boxes go to the host,
// so a test sees them with the dialogs run.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalog/console_resources.h"
#include "console/console_session.h"
#include "console/startup/server_setup.h"
#include "console/startup/start_up.h"
#include "console/startup/window_system_hooks.h"
#include "net/console_context.h"
#include "net/directory_types.h"
#include "profiles/profile_segments.h"
#include "profiles/ui/license_registry.h"
#include "profiles/ui/profile_windows.h"
#include "testing/demo_network.h"
#include "ui/headless/headless_host.h"

namespace qx::profiles::ui::testing {

class RegistryOnNetwork : public qx::testing::DemoNetwork {
protected:
    void TearDown() override {
        registryDialog.reset();
        session.reset();
        if (context) app::ReleaseConsole(*context);
        context.reset();
        DemoNetwork::TearDown();
    }

    // Starts the console's core on ALPHA, or on CHARLIE when `nt`, and a session on the host.
    void Start(bool nt = false) {
        app::StartUpOptions options;
        options.args = {"quorumix"};
        if (nt) options.args.insert(options.args.end(), {"/nt", "CHARLIE"});
        options.libraryDirectory = qx::testing::BinDirectory().string();
        options.instanceLockPath = (root / "run" / "quorumix.lock").string();
        app::StartUpResult started = app::StartConsole(std::move(options), host, hooks);
        ASSERT_NE(started.context, nullptr) << "exit code " << started.exitCode;
        context = std::move(started.context);
        lock = std::move(started.instanceLock);
        app::ServerSetUpHooks setUpHooks;
        setUpHooks.openServerDialog = [this] { ConnectCharlie(); };
        app::SetUpCurrentServer(*context, setUpHooks);
        ASSERT_EQ(context->state().IsNT, nt);
        session = std::make_unique<app::windows::ConsoleSession>(*context, host);
        RegisterProfileWindows(*session);
    }

    // The registry as the dialog under test.
    ::qx::ui::Dialog& OpenRegistry() {
        registry = std::make_unique<LicenseRegistryDialog>(*session);
        registryDialog = host.Open(LicenseRegistryDialog::kTemplate, *registry);
        return *registryDialog;
    }
    int CloseRegistry() {
        const int result = host.Finish(*registryDialog);
        registryDialog.reset();
        return result;
    }

    // Opens the profile from the registry (opened when it is not) with the editor's script.
    void EditProfile(const std::string& name, ::qx::ui::headless::DialogScript script) {
        if (!registryDialog) OpenRegistry();
        FillRegistryList(*session, *registryDialog, kRegistryList);
        registryDialog->SetCaretIndex(kRegistryList,
                                      registryDialog->FindExact(kRegistryList, -1, name));
        host.AnswerDialog("2101", std::move(script));
        registryDialog->UserClick(kRegistryEdit);
    }

    app::ConsoleContext& c() { return *context; }
    app::AppState& state() { return context->state(); }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (int i = 0; i < registryDialog->ItemCount(kRegistryList); ++i)
            names.push_back(registryDialog->ItemText(kRegistryList, i));
        return names;
    }
    bool Exists(const std::string& name) {
        uint32_t id = 0;
        return c().store().GetObjectID(state().CurrentConnection, name.c_str(),
                                       net::kTypeLicenseProfile, &id) == 0;
    }
    std::vector<StoredSegment> Segments(const std::string& name, const char* property) {
        return ReadAllProfileSegments(*context, name, property);
    }
    int Count(const std::string& text) const {
        int n = 0;
        for (const std::string& t : host.MessageTexts()) n += t == text;
        return n;
    }
    void SetPassword(const std::string& name, const std::string& password) {
        c().store().ChangeObjectPassword(state().CurrentConnection, name.c_str(),
                                         net::kTypeLicenseProfile, "", "");
        ASSERT_EQ(c().store().ChangeObjectPassword(state().CurrentConnection, name.c_str(),
                                                   net::kTypeLicenseProfile, "",
                                                   password.c_str()),
                  0);
    }

    ::qx::ui::headless::HeadlessHost host{res::ConsoleResources()};
    app::WindowSystemHooks hooks{host};
    std::unique_ptr<app::ConsoleContext> context;
    app::InstanceLock lock;
    std::unique_ptr<app::windows::ConsoleSession> session;
    std::unique_ptr<LicenseRegistryDialog> registry;
    std::unique_ptr<::qx::ui::Dialog> registryDialog;

private:
    void ConnectCharlie() {
        app::AppState& s = context->state();
        char server[48] = "CHARLIE";
        const uint16_t code = context->nt().REG_Init(server);
        ASSERT_TRUE(code == 0 || code == 0x6969) << "REG_Init " << code;
        s.NtRequested = false;
        s.IsNT = true;
        s.IsNDS = false;
        s.HasSupervisorRights = true;
        s.ServerName = "CHARLIE";
        s.Caption = app::NtCaption(s.ServerName);
    }
};

// The same on ALPHA (false) and on CHARLIE (true).
class RegistryOnBothKinds : public RegistryOnNetwork, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        RegistryOnNetwork::SetUp();
        Start(/*nt=*/GetParam());
    }
};

}  // namespace qx::profiles::ui::testing
