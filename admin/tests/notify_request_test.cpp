// NOTIFY_U tells the metering server to re-read its notification list (request 239) on every
// "&OK", also when nobody is selected and both properties are only removed; on the in-memory
// bindery, where the requests are seen.
#include <gtest/gtest.h>

#include "admin/ui/notify_users_dialog.h"
#include "catalog/console_resources.h"
#include "net/directory_types.h"
#include "qxnw.h"
#include "testing/fake_bindery.h"
#include "ui/headless/headless_host.h"

namespace qx::admin::ui::testing {
namespace {

TEST(NotifyRequest, NobodySelectedRemovesBothPropertiesAndStillSends239) {
    qx::testing::FakeBindery bindery;
    std::vector<uint8_t> codes;
    bindery.nw.NW_Request = [&](uint16_t, uint16_t function, uint16_t, const NWFragment* request,
                                uint16_t, NWFragment*) -> uint16_t {
        if (function == 200) codes.push_back(static_cast<const uint8_t*>(request[0].address)[0]);
        return 0;
    };
    net::Segment how{};
    how[2] = 1;
    bindery.SetProperty("QUORUMIX_ADMIN", net::kTypeAdminObject, "NOTIFY_HOW", {how});
    bindery.SetProperty("QUORUMIX_ADMIN", net::kTypeAdminObject, "NOTIFY_USERS", {net::Segment{}});

    qx::ui::headless::HeadlessHost host{res::ConsoleResources()};
    NotifyUsersDialog procedure(bindery.Context());
    host.AnswerDialog(NotifyUsersDialog::kTemplate, [](qx::ui::Dialog& d) {
        EXPECT_EQ(d.SelectedCount(kNotifyList), 0);
        d.UserClick(1);
    });
    EXPECT_EQ(host.RunDialog(NotifyUsersDialog::kTemplate, procedure, 0), 1);
    const auto* admin = bindery.Find("QUORUMIX_ADMIN", net::kTypeAdminObject);
    ASSERT_NE(admin, nullptr);
    EXPECT_EQ(admin->properties.count("NOTIFY_USERS"), 0u);
    EXPECT_EQ(admin->properties.count("NOTIFY_HOW"), 0u);
    EXPECT_EQ(codes, std::vector<uint8_t>{239});
    EXPECT_TRUE(host.MessageTexts().empty()) << "no text 385 without users";
}

}  // namespace
}  // namespace qx::admin::ui::testing
