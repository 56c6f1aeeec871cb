// The entry points of the two service libraries as tables of function pointers.
//
// The console reaches NetWare and Microsoft networks only through these tables. The loader
// (library_loader.h) fills them from libqxnw.so and libqxdll16.so / libqxnt16.so; every entry a
// library lacks is a stub that answers 255. Tests build tables of their own (net/testing) so that
// the console's logic runs without any library. The signatures come from the libraries' headers
// alone: each member has the type of a pointer to the entry it stands for.
#pragma once

#include <cstdint>

#include "qxnt.h"
#include "qxnw.h"

namespace qx::net {

// Every function entry of the NetWare services library, in the order of its header.
// clang-format off
#define QX_NETWARE_ENTRIES(X)                                                                     \
    X(IPX_Initialize) X(IPX_OpenSocket) X(IPX_CloseSocket) X(IPX_ListenForPacket)                 \
    X(IPX_SendPacket) X(IPX_GetLocalTarget) X(IPX_RelinquishControl) X(IPX_SPXDeinit)             \
    X(NW_GetRequesterVersion) X(NW_GetDefaultConnectionID) X(NW_GetConnectionList)                \
    X(NW_GetConnectionNumber) X(NW_GetConnectionInformation) X(NW_GetFileServerName)              \
    X(NW_GetFileServerInformation) X(NW_GetOSVersionInfo) X(NW_IsDSServer)                        \
    X(NW_AttachToFileServer) X(NW_LoginToFileServer) X(NW_LogoutFromFileServer)                   \
    X(NW_DetachFromFileServer) X(NW_FreeConnectionSlot) X(NW_Request)                             \
    X(NW_CreateObject) X(NW_DeleteObject) X(NW_RenameObject) X(NW_ScanObject)                     \
    X(NW_GetObjectName) X(NW_GetObjectID) X(NW_CreateProperty) X(NW_DeleteProperty)               \
    X(NW_ScanProperty) X(NW_ReadPropertyValue) X(NW_WritePropertyValue) X(NW_AddObjectToSet)      \
    X(NW_DeleteObjectFromSet) X(NW_IsObjectInSet) X(NW_VerifyObjectPassword)                      \
    X(NW_ChangeObjectPassword) X(NW_ChangeObjectSecurity) X(NW_ChangePropertySecurity)            \
    X(NW_GetBinderyAccessLevel)                                                                   \
    X(NW_FileSearchInitialize) X(NW_FileSearchContinue) X(NW_EraseFiles) X(NW_GetVolumeName)      \
    X(NW_GetVolumeNumber) X(NW_ParsePath) X(NW_IntScanFileInformation)                            \
    X(NW_ScanDirectoryInformation) X(NW_CreateDirectory) X(NW_AFPSupported)                       \
    X(NW_AFPGetEntryIDFromPathName) X(NW_AFPGetFileInformation) X(NW_SendBroadcastMessage)        \
    X(NW_LongSwap) X(NW_WordSwap)                                                                 \
    X(NW_DSCreateContext) X(NW_DSFreeContext) X(NW_DSSetContext) X(NW_DSGetContext)               \
    X(NW_DSAuthenticate) X(NW_IsDSAuthenticated) X(NW_DSWhoAmI) X(NW_DSGenerateObjectKeyPair)     \
    X(NW_DSVerifyObjectPassword) X(NW_DSChangeObjectPassword) X(NW_DSMapNameToID)                 \
    X(NW_DSMapIDToName) X(NW_DSGetServerDN) X(NW_DSAllocBuf) X(NW_DSInitBuf) X(NW_DSFreeBuf)      \
    X(NW_DSPutAttrName) X(NW_DSPutAttrVal) X(NW_DSPutChange) X(NW_DSAllocFilter)                  \
    X(NW_DSAddFilterToken) X(NW_DSPutFilter) X(NW_DSAddObject) X(NW_DSModifyObject)               \
    X(NW_DSRemoveObject) X(NW_DSModifyDN) X(NW_DSRead) X(NW_DSSearch) X(NW_DSGetObjectCount)      \
    X(NW_DSGetObjectName) X(NW_DSGetAttrCount) X(NW_DSGetAttrName) X(NW_DSGetAttrVal)             \
    X(NW_DSComputeAttrValSize) X(NW_DSGetSyntaxID) X(NW_DSGetEffectiveRights) X(NW_DSCompare)     \
    X(NW_DSBeginClassItem) X(NW_DSPutClassItem) X(NW_DSDefineClass) X(NW_DSRemoveClassDef)        \
    X(NW_DSModifyClassDef) X(NW_DSDefineAttr) X(NW_DSRemoveAttrDef) X(NW_DSGetBinderyContext)     \
    X(NW_DSGetPartitionRoot) X(NW_DSListPartitions) X(NW_DSGetServerName)                         \
    X(NW_DSGetPartitionInfo)                                                                      \
    X(NW_Llocaleconv) X(NW_InitUnicodeTables) X(NW_FreeUnicodeTables)
// clang-format on

// Every function entry of the NT services library (both editions export the same ones).
// clang-format off
#define QX_NT_ENTRIES(X)                                                                          \
    X(InitHook) X(KillHook) X(GetMSNet) X(GetMSUsers) X(CallTestFunc)                             \
    X(REG_Init) X(REG_DeInit) X(REG_CreateFirstTime)                                              \
    X(REG_CreateObject) X(REG_DeleteObject) X(REG_RenameObject) X(REG_ScanObject)                 \
    X(REG_GetObjectName) X(REG_GetObjectID) X(REG_CreateProperty) X(REG_DeleteProperty)           \
    X(REG_ScanProperty) X(REG_ReadPropertyValue) X(REG_WritePropertyValue)                        \
    X(REG_AddObjectToSet) X(REG_DeleteObjectFromSet) X(REG_IsObjectInSet)                         \
    X(REG_VerifyObjectPassword) X(REG_ChangeObjectPassword) X(REG_GetBinderyAccessLevel)
// clang-format on

#define QX_DECLARE_ENTRY(name) decltype(&::name) name = nullptr;

// The NetWare services library's entries. A filled table never holds a null pointer.
struct NetWareEntries {
    QX_NETWARE_ENTRIES(QX_DECLARE_ENTRY)
};

// The NT services library's entries. A filled table never holds a null pointer.
struct NtEntries {
    QX_NT_ENTRIES(QX_DECLARE_ENTRY)
};

#undef QX_DECLARE_ENTRY

// A table whose every entry is the stub: what the console works with when the NetWare library
// is absent (NW_LongSwap and NW_WordSwap reverse the bytes themselves, every other entry
// answers 255).
NetWareEntries StubNetWareEntries();
// A table whose every entry answers 255: the NT library is absent.
NtEntries StubNtEntries();

// The console's own byte reversal, standing in for NW_LongSwap and NW_WordSwap.
uint32_t ReverseBytes32(uint32_t value);
uint16_t ReverseBytes16(uint16_t value);

}  // namespace qx::net
