// A console context on a NetWare 4 server through a recording NDS mapping, for the tests of the
// NDS branches: the fake NetWare library answers as BRAVO (NetWare 4.10), both fake libraries are
// installed (NetWare loaded, NT not), and the state is logged in to BRAVO on connection 1 with
// NDS and supervisor rights.
#pragma once

#include <memory>

#include "net/console_context.h"
#include "net/testing/fake_entries.h"
#include "net/testing/recording_nds.h"

namespace qx::net::testing {

// The context on `nw` and `nt` (which must outlive it); `nds` is left pointing at its mapping.
std::unique_ptr<net::ConsoleContext> MakeNdsContext(ui::MessageBoxes& boxes, WindowHooks& hooks,
                                                    FakeNetWare& nw, FakeNt& nt,
                                                    RecordingNdsMapping*& nds);

}  // namespace qx::net::testing
