// Before any NT server is chosen (NT mode forced by a missing NetWare library, the server dialog
// still to come) there is no registry to read: the store answers 1210 and neither calls the
// registry nor reconnects it, so no box "Connection to Registry on  was denied." comes up.
#include "store_fixture.h"

namespace qx::net {
namespace {

class RegistryBeforeServer : public StoreFixture {};

TEST_F(RegistryBeforeServer, NoRegistryCallWithoutAChosenNtServer) {
    state.IsNT = true;
    state.ServerName.clear();
    Segment data{};
    EXPECT_EQ(store.ReadPropertyValue(kCurrent, kAdminObjectName, kTypeAdminObject, "MISC_ITEMS", 1,
                                      data.data(), nullptr, nullptr),
              REG_NOT_INITIALISED);
    EXPECT_EQ(store.WritePropertyValue(kCurrent, kAdminObjectName, kTypeAdminObject, "MISC_ITEMS",
                                       1, data.data(), 0),
              REG_NOT_INITIALISED);
    EXPECT_TRUE(ntFake.calls.empty()) << ntFake.calls.front();
    EXPECT_TRUE(boxes.shown.empty());

    state.ServerName = "CHARLIE";  // chosen: the registry road as usual
    store.ReadPropertyValue(kCurrent, kAdminObjectName, kTypeAdminObject, "MISC_ITEMS", 1,
                            data.data(), nullptr, nullptr);
    EXPECT_FALSE(ntFake.calls.empty());
}

}  // namespace
}  // namespace qx::net
