/*
 * qxnt.h — the NT services library, in its two editions libqxdll16.so and libqxnt16.so.
 *
 * Lists Microsoft-network domains, servers and users, and keeps a bindery-like object store in a
 * Windows NT server's registry: objects named by (name, 16-bit type) with properties whose values
 * move in numbered 128-byte segments. The REG_ entries take the arguments of the bindery entries
 * of qxnw.h without the connection: they act on the server opened with REG_Init. Results are
 * Windows error numbers (0 success, 2 not found, 5 access denied, 53 network path not found,
 * 1114 remote registry service missing, 1210, 22102 insufficient privileges) or the library's own
 * codes below. Both editions export the same entries; only libqxnt16.so (the NT variant) answers
 * the 0xABBB / 0xABBC list reads.
 */
#ifndef QXNT_H
#define QXNT_H

#include <stdint.h>

#include "qxlist.h"

#ifdef __cplusplus
extern "C" {
#endif

#define QXNT_EXPORT __attribute__((visibility("default")))

#define REG_OK                  0
#define REG_ALREADY_CONNECTED   0x6969 /* REG_Init: connected, registry opened by another user */
#define REG_NOT_FOUND           2
#define REG_ACCESS_DENIED       5
#define REG_NETPATH_NOT_FOUND   53
#define REG_SERVICE_MISSING     1114
#define REG_NOT_INITIALISED     1210
#define REG_INSUFFICIENT_RIGHTS 22102
#define REG_OBJECT_EXISTS       183 /* ERROR_ALREADY_EXISTS */
#define REG_NO_MORE_ITEMS       259 /* ERROR_NO_MORE_ITEMS: scans reached the end */
#define REG_INVALID_PARAMETER   87
#define REG_BAD_PASSWORD        86  /* ERROR_INVALID_PASSWORD */
#define REG_NOT_OFFERED         255 /* the entry is missing (console's stub) */

/* Pseudo-object types read with REG_ReadPropertyValue. */
#define REG_TYPE_SHARES         0x0808  /* object "Shares": one property per share of the server */
#define REG_TYPE_USERS          0x2096  /* object "Users" */
#define REG_TYPE_NETWORK_LIST   0xABBB  /* NT variant: object name is a QxListWindow* to fill */
#define REG_TYPE_DOMAIN_SERVERS 0xABBC  /* NT variant: list of one domain's servers (name in data) \
                                         */
#define REG_TYPE_SERVICE_REQUEST 0xABCD /* metering service request record (data in, reply out) */
#define REG_TYPE_DIRECTORY_QUERY \
    0xAFF1 /* "\\\\SERVER\\SHARE\\dir\\*.*" on METER_PATH: one entry a read */

/* Opens the registry connection to `server` (a name without backslashes). Two special forms,
   recognised by a first byte of 0:
     "\0LOGON": writes the workstation's logon name into the buffer (at least 48 bytes) and
                answers 0;
     "\0KILL":  removes the console's registry data from the local machine. */
QXNT_EXPORT uint16_t REG_Init(char* server);
QXNT_EXPORT uint16_t REG_DeInit(void);
QXNT_EXPORT uint16_t REG_CreateFirstTime(void);

/* creationTime: seconds since 1 January 1970, kept with the object. */
QXNT_EXPORT uint16_t REG_CreateObject(const char* objectName, uint16_t objectType,
                                      uint8_t objectFlags, uint8_t objectSecurity,
                                      uint32_t creationTime);
QXNT_EXPORT uint16_t REG_DeleteObject(const char* objectName, uint16_t objectType);
/* copy 0 renames; copy 1 copies the object with all its properties to newName. */
QXNT_EXPORT uint16_t REG_RenameObject(const char* oldName, const char* newName, uint16_t objectType,
                                      uint16_t copy);
QXNT_EXPORT uint16_t REG_ScanObject(const char* searchName, uint16_t searchType, uint32_t* objectID,
                                    char* objectName, uint16_t* objectType, uint8_t* hasProperties,
                                    uint8_t* objectFlags, uint8_t* objectSecurity);
QXNT_EXPORT uint16_t REG_GetObjectName(uint32_t objectID, char* objectName, uint16_t* objectType);
QXNT_EXPORT uint16_t REG_GetObjectID(const char* objectName, uint16_t objectType,
                                     uint32_t* objectID);
QXNT_EXPORT uint16_t REG_CreateProperty(const char* objectName, uint16_t objectType,
                                        const char* propertyName, uint8_t propertyFlags,
                                        uint8_t propertySecurity);
QXNT_EXPORT uint16_t REG_DeleteProperty(const char* objectName, uint16_t objectType,
                                        const char* propertyName);
QXNT_EXPORT uint16_t REG_ScanProperty(const char* objectName, uint16_t objectType,
                                      const char* searchPropertyName, uint32_t* sequence,
                                      char* propertyName, uint8_t* propertyFlags,
                                      uint8_t* propertySecurity, uint8_t* hasValue,
                                      uint8_t* moreProperties);
/* For the pseudo-object types the data buffer carries input as well as the answer. */
QXNT_EXPORT uint16_t REG_ReadPropertyValue(const char* objectName, uint16_t objectType,
                                           const char* propertyName, uint8_t segment,
                                           uint8_t data[128], uint8_t* more, uint8_t* flags);
QXNT_EXPORT uint16_t REG_WritePropertyValue(const char* objectName, uint16_t objectType,
                                            const char* propertyName, uint8_t segment,
                                            const uint8_t data[128], uint8_t more);
QXNT_EXPORT uint16_t REG_AddObjectToSet(const char* objectName, uint16_t objectType,
                                        const char* propertyName, const char* memberName,
                                        uint16_t memberType);
QXNT_EXPORT uint16_t REG_DeleteObjectFromSet(const char* objectName, uint16_t objectType,
                                             const char* propertyName, const char* memberName,
                                             uint16_t memberType);
QXNT_EXPORT uint16_t REG_IsObjectInSet(const char* objectName, uint16_t objectType,
                                       const char* propertyName, const char* memberName,
                                       uint16_t memberType);
/* 2 when the object has no password. */
QXNT_EXPORT uint16_t REG_VerifyObjectPassword(const char* objectName, uint16_t objectType,
                                              const char* password);
QXNT_EXPORT uint16_t REG_ChangeObjectPassword(const char* objectName, uint16_t objectType,
                                              const char* oldPassword, const char* newPassword);
QXNT_EXPORT uint16_t REG_GetBinderyAccessLevel(uint8_t* accessLevel, uint32_t* objectID);

/* Lists Microsoft-network names into list:
     mode 0  the workgroups and domains, each "zW" + name;
     mode 1  the servers of the workgroup or domain `name`, each "zS" + name + ":" + server;
     mode 66 the NT servers this workstation has a registry connection to, "zS…" + "\t0000".
   flags 1; work: a caller's buffer of at least 256 bytes. Answers 0 or a Windows error. */
QXNT_EXPORT uint16_t GetMSNet(uint16_t mode, QxListWindow* list, const char* name, uint16_t flags,
                              char* work);
/* Lists the users of the domain or server `server` ("\\\\NAME") into list, one name each. */
QXNT_EXPORT uint16_t GetMSUsers(const char* server, QxListWindow* list, uint16_t flags, char* work);
/* Called once at load: in holds "a"; out (at least 48 bytes) receives the local machine's name. */
QXNT_EXPORT uint16_t CallTestFunc(char* in, char* out);
QXNT_EXPORT uint16_t InitHook(void);
QXNT_EXPORT uint16_t KillHook(void);

#ifdef __cplusplus
}
#endif

#endif /* QXNT_H */
