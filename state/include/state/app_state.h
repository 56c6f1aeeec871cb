// The application state: one record for the whole run, owned by the console context
// (console_context.h) and handed to every part of the console. Start-up and the current-server
// set-up write the server fields, server selection changes them, every part reads them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "ui/message_box.h"

namespace qx::state {

struct AppState {
    // --- the program and its window ---
    uintptr_t Instance = 0;       // this program instance (the process id on this platform)
    ui::WindowId MainWindow = 0;  // the main window, set after creation
    // "Quorumix on Server %s" (NetWare) or "Quorumix on NT Server %s" (NT) with the server name;
    // the caption of the main window and of most message boxes.
    std::string Caption;

    // --- the current server ---
    uint16_t CurrentConnection = 0;         // connection ID of the current server
    uint16_t DefaultNetWareConnection = 0;  // NW_GetDefaultConnectionID of the initial set-up
    std::string ServerName;                 // current server name (at most 47 characters)
    bool IsNT = false;                      // the current server is a Windows NT server
    bool NtForcedByMissingLibrary = false;  // IsNT was forced because the NetWare library is absent
    bool IsNDS = false;                     // NetWare 4 server with NDS authentication
    bool NdsNotAuthenticated = false;       // the last set-up found NetWare 4 without NDS login
    bool HasSupervisorRights = false;       // the rights test of the object store
    bool IsLicenseManager = false;          // the metering NLM confirmed request 225
    bool NdsPartialRights = false;          // NDS: some but not enough rights on the container
    uint16_t MaxConnections = 0;            // the server's connection limit (1000 on NT)
    std::string NetworkNumberText;          // IPX network number as "%08lX" (8 characters)
    std::string LoginName;                  // the user's login name on the current server

    // --- the environment ---
    bool UncPathsNeeded = false;      // requester major version not 3, or connection ID > 100
    bool RunningUnderOS2 = false;     // DOS reports a major version above 9
    bool RunningOnWindowsNT = false;  // Windows reports the NT flag
    bool Ctl3dActive = false;         // 3-D controls registered

    // --- the command line ---
    std::string NtServerOption;  // the NT server named on the command line (<= 31 chars)
    bool NtRequested = false;
    bool InstallRegistry = false;
    bool RemoveRegistry = false;
    bool NoPing = false;

    // --- the NT services library ---
    bool NtLibraryIsNtVariant = false;  // libqxnt16.so is the NT library that loaded
    std::string LocalMachineName;       // the name CallTestFunc gave, empty without it

    // --- settings read from the current server ---
    std::string AdminObjectName = "QUORUMIX_ADMIN";  // administration object name on NDS
    std::array<uint8_t, 128> MeterPathValue{};       // segment 1 of METER_PATH
    std::array<uint8_t, 2> NlmGridBytes{};           // bytes 4 and 16 of NLM_GRID segment 1
    std::string BaseContextForLists;                 // BASE_CONTEXT_FOR_UG on NDS servers
    uint16_t NdsConnectionOverride = 0;              // connection of NDS_PUSH_SERVER, or 0

    // --- kept for server selection and the parts that follow it ---
    std::string NtLoginName;                // the NT logon name (server selection)
    int NtProbe = 0;                        // NtServiceProbe answer of the current NT server
    bool LastRegistryInitCode6969 = false;  // REG_Init answered 0x6969 for the chosen NT server
    bool PingDisabled = false;              // server lists do not ping (NLM_GRID byte 16, /noping)
    uint16_t ReplicationTargetConnection = 0;  // replication: NDS work goes to this connection
    unsigned ProfileChangeCount = 0;           // incremented by every license profile writer
};

// The main window's caption for a NetWare server ("Quorumix on Server %s").
std::string NetWareCaption(const std::string& serverName);
// The main window's caption for an NT server ("Quorumix on NT Server %s").
std::string NtCaption(const std::string& serverName);

}  // namespace qx::state
