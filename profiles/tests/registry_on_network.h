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
#include "console/startup/window_system_hooks.h"
#include "net/directory_types.h"
#include "profiles/profile_segments.h"
#include "profiles/ui/license_registry.h"
#include "profiles/ui/profile_windows.h"
#include "testing/console_on_network.h"
#include "ui/headless/headless_host.h"

namespace qx::profiles::ui::testing {

class RegistryOnNetwork : public qx::testing::ConsoleCoreOnNetwork {
protected:
    void TearDown() override {
        registryDialog.reset();
        session.reset();
        ConsoleCoreOnNetwork::TearDown();
    }

    // Starts the console's core on ALPHA, or on CHARLIE when `nt`, and a session on the host.
    void Start(bool nt = false) {
        ASSERT_NO_FATAL_FAILURE(StartCore(nt, host, windowHooks));
        session = std::make_unique<console::ConsoleSession>(*context, host);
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

    state::AppState& state() { return context->state(); }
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
                                                   net::kTypeLicenseProfile, "", password.c_str()),
                  0);
    }

    ::qx::ui::headless::HeadlessHost host{res::ConsoleResources()};
    console::startup::WindowSystemHooks windowHooks{host};
    std::unique_ptr<console::ConsoleSession> session;
    std::unique_ptr<LicenseRegistryDialog> registry;
    std::unique_ptr<::qx::ui::Dialog> registryDialog;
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
