/*
 * Scripts the fake server query, builds a console context around a fresh recording mapping, puts
 * the fake library tables in place and then writes the login state directly into the context.
 */
#include "net/testing/nds_context.h"

#include <cstring>

namespace qx::net::testing {

std::unique_ptr<net::ConsoleContext> MakeNdsContext(ui::MessageBoxes& boxes, WindowHooks& hooks,
                                                    FakeNetWare& nw, FakeNt& nt,
                                                    RecordingNdsMapping*& nds) {
    nw.NW_GetFileServerInformation = [](uint16_t, char* name, uint8_t* major, uint8_t* minor,
                                        uint8_t*, uint16_t*, uint16_t*, uint16_t*, uint16_t*) {
        // Each output is optional, so a null pointer is skipped; the name takes six bytes with its
        // terminator.
        if (name) std::strcpy(name, "BRAVO");
        if (major) *major = 4;
        if (minor) *minor = 10;
        return uint16_t{0};
    };
    auto mapping = std::make_unique<RecordingNdsMapping>();
    // Taken before the move below empties `mapping`; the pointer is good only while the returned
    // context lives.
    nds = mapping.get();
    auto context = std::make_unique<net::ConsoleContext>(boxes, hooks, std::move(mapping));
    context->libraries().InstallForTest(nw.Entries(), true, nt.Entries(), false);
    state::AppState& s = context->state();
    s.CurrentConnection = 1;
    s.ServerName = "BRAVO";
    s.Caption = "Quorumix on Server BRAVO";
    s.IsNDS = true;
    s.HasSupervisorRights = true;
    return context;
}

}  // namespace qx::net::testing
