// Which edition of the NT services library this build is: QXNT_NT_EDITION is 1 for
// libqxnt16.so (the NT variant, which answers the 0xABBB / 0xABBC list reads) and 0 for
// libqxdll16.so.
#ifndef QXNT_EDITION_H
#define QXNT_EDITION_H

#ifndef QXNT_NT_EDITION
#error "QXNT_NT_EDITION must be defined by the build"
#endif

namespace qx::nt {
inline constexpr bool kNtEdition = QXNT_NT_EDITION != 0;
}

#endif
