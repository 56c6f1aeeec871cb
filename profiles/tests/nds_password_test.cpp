// The license password on a NetWare 4 server through the NDS mapping (a recording one): a
// profile without a password gets an empty one through the key-pair operation, the typed text
// is tested as the profile's, as ".[Supervisor]"'s, and as the password of the logged-in user
// when their distinguished name begins with ".Admin" in any case.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "catalog/console_resources.h"
#include "console/console_session.h"
#include "net/console_context.h"
#include "net/testing/fake_entries.h"
#include "net/testing/nds_context.h"
#include "net/testing/recording_nds.h"
#include "profiles/ui/license_password_prompt.h"
#include "profiles/ui/license_registry.h"
#include "profiles/ui/profile_window_texts.h"
#include "ui/headless/headless_host.h"

namespace qx::profiles::ui {
namespace {

using ::qx::ui::Dialog;

constexpr uint16_t kBadPassword = 0x89DE;

class NdsPassword : public ::testing::Test {
protected:
    NdsPassword() {
        nw.NW_GetConnectionNumber = [](uint16_t, uint16_t* station) {
            *station = 5;
            return uint16_t{0};
        };
        nw.NW_GetConnectionInformation = [](uint16_t, uint16_t, char* name, uint16_t* type,
                                            uint32_t* id, uint8_t*) {
            std::strcpy(name, "ADMIN");
            *type = net::kTypeUser;
            *id = 0x01020304;
            return uint16_t{0};
        };
        context = net::testing::MakeNdsContext(host, hooks, nw, nt, nds);
        session = std::make_unique<console::ConsoleSession>(*context, host);
        owner = host.Open(LicenseRegistryDialog::kTemplate, ownerProcedure);
    }

    // The store's password tests answer `answers` in turn (then a wrong password).
    void AnswerVerifies(std::vector<uint16_t> answers) {
        nds->onRoad = [this, answers](const std::string& operation) {
            if (operation != "VerifyObjectPassword") {
                nds->roadAnswer = 0;
                return;
            }
            nds->roadAnswer = verifies < answers.size() ? answers[verifies] : kBadPassword;
            ++verifies;
        };
    }
    void TypePassword(const std::string& typed) {
        host.AnswerDialog(PasswordPromptDialog::kTemplate, [typed](Dialog& d) {
            d.UserType(kPasswordEdit, typed);
            d.UserClick(1);
        });
    }
    int Count(const std::string& call) const {
        return static_cast<int>(std::count(nds->calls.begin(), nds->calls.end(), call));
    }

    net::testing::FakeNetWare nw;
    net::testing::FakeNt nt;
    ::qx::ui::headless::HeadlessHost host{res::ConsoleResources()};
    struct NoHooks : net::WindowHooks {
        void SetHourglass(bool) override {}
        void PumpOneMessage() override {}
        void Beep() override {}
    } hooks;
    net::testing::RecordingNdsMapping* nds = nullptr;
    std::unique_ptr<net::ConsoleContext> context;
    std::unique_ptr<console::ConsoleSession> session;
    ::qx::ui::DialogProcedure ownerProcedure;
    std::unique_ptr<Dialog> owner;
    RegistryState work;
    std::size_t verifies = 0;
};

TEST_F(NdsPassword, AUserWhoseNameBeginsWithAdminOpensEveryProfile) {
    nds->distinguishedName = ".admin.ACME";
    AnswerVerifies({kBadPassword, kBadPassword, kBadPassword, 0});
    TypePassword("HIS_OWN");
    EXPECT_EQ(PromptLicensePassword(*session, work, *owner, "WORDPERFECT"), kAccessGranted);
    EXPECT_EQ(verifies, 4u);  // the profile (empty, then typed), .[Supervisor], the admin user
    EXPECT_EQ(Count("MapIdToDistinguishedName"), 1);
    EXPECT_EQ(work.currentPassword, "HIS_OWN");
    EXPECT_TRUE(host.MessageTexts().empty());
}

TEST_F(NdsPassword, AnyOtherUserNeedsTheProfilesOrTheSupervisorsPassword) {
    nds->distinguishedName = ".JOE.ACME";
    AnswerVerifies({kBadPassword, kBadPassword, kBadPassword, 0});
    TypePassword("HIS_OWN");
    EXPECT_EQ(PromptLicensePassword(*session, work, *owner, "WORDPERFECT"), kWrongPassword);
    EXPECT_EQ(verifies, 3u);
    EXPECT_EQ(host.MessageTexts(), (std::vector<std::string>{kWrongPasswordText}));

    verifies = 0;
    AnswerVerifies({kBadPassword, kBadPassword, 0});
    TypePassword("BOSS");
    EXPECT_EQ(PromptLicensePassword(*session, work, *owner, "WORDPERFECT"), kAccessGranted);
}

// A profile that never had a password gets an empty one through the key-pair operation before
// the prompt; here the prompt is cancelled, so the editor does not open.
TEST_F(NdsPassword, OpeningAProfileWithoutAPasswordSetsAnEmptyOneThroughTheKeyPair) {
    AnswerVerifies({net::kNoSuchProperty, kBadPassword});
    host.AnswerDialog(PasswordPromptDialog::kTemplate, [](Dialog& d) { d.UserClick(2); });
    OpenProfile(*session, work, *owner, "WORDPERFECT");
    EXPECT_EQ(Count("GenerateObjectKeyPair"), 1);
    EXPECT_EQ(Count("ChangeObjectPassword"), 0);
    const auto keyPair = std::find(nds->calls.begin(), nds->calls.end(), "GenerateObjectKeyPair");
    EXPECT_EQ(std::count(nds->calls.begin(), keyPair, "VerifyObjectPassword"), 1);
    EXPECT_EQ(host.DialogsRun().back(), PasswordPromptDialog::kTemplate);
    EXPECT_EQ(work.currentProfile, "WORDPERFECT");
}

}  // namespace
}  // namespace qx::profiles::ui
