// Locale, byte order and the edition marker: entries that need no server.
#include <cstring>

#include "qxnw.h"
#include "service/boundary.h"

using qx::service::CopyField;

extern "C" {

// The workstation's conventions: the console formats numbers itself, so the United States
// defaults of the DOS requester (code page 437) are what it is told.
QXNW_EXPORT NWLConv* NW_Llocaleconv(NWLConv* conv) {
    if (!conv) return nullptr;
    CopyField(conv->decimalPoint, sizeof conv->decimalPoint, ".");
    CopyField(conv->thousandsSeparator, sizeof conv->thousandsSeparator, ",");
    CopyField(conv->currencySymbol, sizeof conv->currencySymbol, "$");
    conv->countryCode = 1;
    conv->codePage = 437;
    return conv;
}

// Conversion tables are built in; loading and freeing them always succeeds.
QXNW_EXPORT uint16_t NW_InitUnicodeTables(uint16_t, uint16_t) { return NWCC_SUCCESS; }
QXNW_EXPORT uint16_t NW_FreeUnicodeTables(void) { return NWCC_SUCCESS; }

QXNW_EXPORT uint32_t NW_LongSwap(uint32_t value) { return __builtin_bswap32(value); }
QXNW_EXPORT uint16_t NW_WordSwap(uint16_t value) { return __builtin_bswap16(value); }

#ifndef QXNW_OMIT_DLL_VERSION
// Present in every current edition; the console only looks it up. (Declared exported, with
// external linkage, in qxnw.h.)
const char NW_DLL_VERSION[] = "QXNWDLL 4.0 (April 1997 edition and later)";
#endif

}  // extern "C"
