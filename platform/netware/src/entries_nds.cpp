// The NDS entries. No server of the network keeps an NDS tree yet (NetWare 4 servers answer in
// bindery context), so every NDS call answers NDS_ERR_NOT_AVAILABLE and leaves its outputs
// cleared: the console then works without an NDS context. NW_IsDSServer and
// NW_IsDSAuthenticated, which do have answers, are with the connection entries.
#include "qxnw.h"

namespace {

// Every entry below returns this constant, so the answer of the whole NDS surface is decided in
// one place.
constexpr uint16_t kNoNds = NDS_ERR_NOT_AVAILABLE;

// Serves handles, counts, rights and the one-byte match flag alike: T follows the pointer, so the
// assignment clears exactly the width of the output. A null pointer is skipped, which lets callers
// omit outputs they do not want.
template <class T>
void Clear(T* out) {
    if (out) *out = 0;
}
// Only the first byte is written. That is enough to make an empty string, and it needs no buffer
// size, which these signatures do not supply.
void ClearText(char* out) {
    if (out) *out = '\0';
}

}  // namespace

extern "C" {

// The caller is left with a zero handle. Passing it on does no harm, since the other entries
// ignore their context argument and give the same answer.
QXNW_EXPORT uint16_t NW_DSCreateContext(uint32_t* context) {
    Clear(context);
    return kNoNds;
}
// No context is ever created, so there is nothing to release; the call still reports the error and
// not success.
QXNW_EXPORT uint16_t NW_DSFreeContext(uint32_t) { return kNoNds; }
QXNW_EXPORT uint16_t NW_DSSetContext(uint32_t, uint16_t, const void*) { return kNoNds; }
// The last pointer is untyped and comes without a size, so nothing is written through it. Callers
// must go by the return code before reading what it points to.
QXNW_EXPORT uint16_t NW_DSGetContext(uint32_t, uint16_t, void*) { return kNoNds; }
QXNW_EXPORT uint16_t NW_DSAuthenticate(uint16_t, uint32_t, void*, void*, void*) { return kNoNds; }
QXNW_EXPORT uint16_t NW_DSWhoAmI(uint32_t, char* objectName) {
    ClearText(objectName);
    return kNoNds;
}
QXNW_EXPORT uint16_t NW_DSGenerateObjectKeyPair(uint32_t, const char*, const char*, uint32_t) {
    return kNoNds;
}
// The parameters are unnamed because they are never read: no password is compared, and the answer
// is the same for a right and a wrong one.
QXNW_EXPORT uint16_t NW_DSVerifyObjectPassword(uint32_t, uint32_t, const char*, const char*) {
    return kNoNds;
}
QXNW_EXPORT uint16_t NW_DSChangeObjectPassword(uint32_t, uint32_t, const char*, const char*,
                                               const char*) {
    return kNoNds;
}
// The ID is zeroed so that a caller which skips the code does not go on with a leftover object ID.
QXNW_EXPORT uint16_t NW_DSMapNameToID(uint32_t, uint16_t, const char*, uint32_t* objectID) {
    Clear(objectID);
    return kNoNds;
}
QXNW_EXPORT uint16_t NW_DSMapIDToName(uint32_t, uint16_t, uint32_t, char* objectName) {
    ClearText(objectName);
    return kNoNds;
}
QXNW_EXPORT uint16_t NW_DSGetServerDN(uint32_t, uint16_t, char* serverDN) {
    ClearText(serverDN);
    return kNoNds;
}
// Buffers follow the same scheme as contexts: the handle comes back zero, and the entries that
// initialise, fill or free a buffer never look at it.
QXNW_EXPORT uint16_t NW_DSAllocBuf(uint32_t, uint32_t* buf) {
    Clear(buf);
    return kNoNds;
}
QXNW_EXPORT uint16_t NW_DSInitBuf(uint32_t, uint32_t, uint32_t) { return kNoNds; }
QXNW_EXPORT uint16_t NW_DSFreeBuf(uint32_t) { return kNoNds; }
QXNW_EXPORT uint16_t NW_DSPutAttrName(uint32_t, uint32_t, const char*) { return kNoNds; }
QXNW_EXPORT uint16_t NW_DSPutAttrVal(uint32_t, uint32_t, uint32_t, const void*, uint32_t) {
    return kNoNds;
}
QXNW_EXPORT uint16_t NW_DSPutChange(uint32_t, uint32_t, uint32_t, const char*) { return kNoNds; }
// Filter handles are cleared like buffer handles, so NW_DSAddFilterToken and NW_DSPutFilter have
// no filter state to keep.
QXNW_EXPORT uint16_t NW_DSAllocFilter(uint32_t* filter) {
    Clear(filter);
    return kNoNds;
}
QXNW_EXPORT uint16_t NW_DSAddFilterToken(uint32_t, uint16_t, const void*, uint32_t) {
    return kNoNds;
}
QXNW_EXPORT uint16_t NW_DSPutFilter(uint32_t, uint32_t, uint32_t) { return kNoNds; }
QXNW_EXPORT uint16_t NW_DSAddObject(uint32_t, const char*, uint32_t*, uint8_t, uint32_t) {
    return kNoNds;
}
QXNW_EXPORT uint16_t NW_DSModifyObject(uint32_t, const char*, uint32_t*, uint8_t, uint32_t) {
    return kNoNds;
}
QXNW_EXPORT uint16_t NW_DSRemoveObject(uint32_t, const char*) { return kNoNds; }
QXNW_EXPORT uint16_t NW_DSModifyDN(uint32_t, const char*, const char*, uint8_t) { return kNoNds; }
// The uint32_t pointer among the arguments is not written, so a loop over results has to end on
// the return code and not on a change in that value.
QXNW_EXPORT uint16_t NW_DSRead(uint32_t, const char*, uint32_t, uint8_t, uint32_t, uint32_t*,
                               uint32_t) {
    return kNoNds;
}
// Of the two pointers to numbers only the count of searched objects is cleared; the other keeps
// the caller's value.
QXNW_EXPORT uint16_t NW_DSSearch(uint32_t, const char*, uint32_t, uint8_t, uint32_t, uint32_t,
                                 uint8_t, uint32_t, uint32_t*, uint32_t,
                                 uint32_t* countObjectsSearched, uint32_t) {
    Clear(countObjectsSearched);
    return kNoNds;
}
QXNW_EXPORT uint16_t NW_DSGetObjectCount(uint32_t, uint32_t, uint32_t* count) {
    Clear(count);
    return kNoNds;
}
// Name and attribute count are cleared together, so a loop over the attributes of this object runs
// zero times. The untyped last argument is left alone.
QXNW_EXPORT uint16_t NW_DSGetObjectName(uint32_t, uint32_t, char* objectName, uint32_t* attrCount,
                                        void*) {
    ClearText(objectName);
    Clear(attrCount);
    return kNoNds;
}
QXNW_EXPORT uint16_t NW_DSGetAttrCount(uint32_t, uint32_t, uint32_t* count) {
    Clear(count);
    return kNoNds;
}
// All three outputs are reset independently, so a null for one of them does not stop the others
// from being cleared.
QXNW_EXPORT uint16_t NW_DSGetAttrName(uint32_t, uint32_t, char* attrName, uint32_t* valueCount,
                                      uint32_t* syntaxID) {
    ClearText(attrName);
    Clear(valueCount);
    Clear(syntaxID);
    return kNoNds;
}
QXNW_EXPORT uint16_t NW_DSGetAttrVal(uint32_t, uint32_t, uint32_t, void*) { return kNoNds; }
QXNW_EXPORT uint16_t NW_DSComputeAttrValSize(uint32_t, uint32_t, uint32_t, uint32_t* size) {
    Clear(size);
    return kNoNds;
}
QXNW_EXPORT uint16_t NW_DSGetSyntaxID(uint32_t, const char*, uint32_t* syntaxID) {
    Clear(syntaxID);
    return kNoNds;
}
// Zero rights means that a caller which overlooks the code sees no permission granted.
QXNW_EXPORT uint16_t NW_DSGetEffectiveRights(uint32_t, const char*, const char*, const char*,
                                             uint32_t* rights) {
    Clear(rights);
    return kNoNds;
}
// A cleared flag reads as "no match", so only the return code tells a failed comparison from an
// unequal value.
QXNW_EXPORT uint16_t NW_DSCompare(uint32_t, const char*, uint32_t, uint8_t* matched) {
    Clear(matched);
    return kNoNds;
}
QXNW_EXPORT uint16_t NW_DSBeginClassItem(uint32_t, uint32_t) { return kNoNds; }
QXNW_EXPORT uint16_t NW_DSPutClassItem(uint32_t, uint32_t, const char*) { return kNoNds; }
QXNW_EXPORT uint16_t NW_DSDefineClass(uint32_t, const char*, void*, uint32_t) { return kNoNds; }
QXNW_EXPORT uint16_t NW_DSRemoveClassDef(uint32_t, const char*) { return kNoNds; }
QXNW_EXPORT uint16_t NW_DSModifyClassDef(uint32_t, const char*, uint32_t) { return kNoNds; }
QXNW_EXPORT uint16_t NW_DSDefineAttr(uint32_t, const char*, void*) { return kNoNds; }
QXNW_EXPORT uint16_t NW_DSRemoveAttrDef(uint32_t, const char*) { return kNoNds; }
QXNW_EXPORT uint16_t NW_DSGetBinderyContext(uint32_t, uint16_t, char* binderyContext) {
    ClearText(binderyContext);
    return kNoNds;
}
QXNW_EXPORT uint16_t NW_DSGetPartitionRoot(uint32_t, const char*, char* partitionRoot) {
    ClearText(partitionRoot);
    return kNoNds;
}
// Takes a uint32_t pointer that is left unchanged, as in NW_DSRead.
QXNW_EXPORT uint16_t NW_DSListPartitions(uint32_t, uint32_t*, const char*, uint32_t) {
    return kNoNds;
}
// With the partition count at zero, a caller that walks the partitions of a server never reaches
// NW_DSGetPartitionInfo.
QXNW_EXPORT uint16_t NW_DSGetServerName(uint32_t, uint32_t, char* serverName,
                                        uint32_t* partitionCount) {
    ClearText(serverName);
    Clear(partitionCount);
    return kNoNds;
}
// Clears its outputs all the same, for callers that ask without looking at the count first.
QXNW_EXPORT uint16_t NW_DSGetPartitionInfo(uint32_t, uint32_t, char* partitionName,
                                           uint32_t* replicaType) {
    ClearText(partitionName);
    Clear(replicaType);
    return kNoNds;
}

}  // extern "C"
