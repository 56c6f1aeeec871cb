// Opening and closing the registry connection, the local machine's name and the hooks.
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <string>

#include "msnet_lists.h"
#include "qxnt.h"
#include "service/bindery_fields.h"
#include "service/boundary.h"
#include "service/client_holder.h"

using qx::network::Client;
using qx::service::CopyField;
using qx::service::kObjectNameField;
using qx::service::TakeText;
using qx::service::Workstation;

namespace {

bool IsSpecialForm(const char* text, const char* form) {
    return text[0] == '\0' && std::strcmp(text + 1, form) == 0;
}

}  // namespace

extern "C" {

// "\0LOGON" and "\0KILL" are the two special forms; otherwise the text names the server, also
// in the "DOMAIN:SERVER" form this library puts into the console's lists.
QXNT_EXPORT uint16_t REG_Init(char* server) {
    if (!server) return REG_INVALID_PARAMETER;
    if (IsSpecialForm(server, "LOGON")) {
        return Workstation().With(REG_NOT_INITIALISED, [&](Client& c) -> uint16_t {
            std::string name;
            uint16_t code = c.RegLogonName(&name);
            if (code == REG_OK) CopyField(server, kObjectNameField, name);
            return code;
        });
    }
    if (IsSpecialForm(server, "KILL"))
        return Workstation().With(REG_NOT_INITIALISED,
                                  [](Client& c) -> uint16_t { return c.RegKill(); });
    std::string name = qx::nt::ServerOfEntry(TakeText(server, kObjectNameField));
    return Workstation().With(REG_NETPATH_NOT_FOUND,
                              [&](Client& c) -> uint16_t { return c.RegInit(name); });
}

QXNT_EXPORT uint16_t REG_DeInit(void) {
    return Workstation().With(REG_OK, [](Client& c) -> uint16_t { return c.RegDeInit(); });
}

// The console's registry data is created by its first writer; nothing has to be prepared.
QXNT_EXPORT uint16_t REG_CreateFirstTime(void) { return REG_OK; }

// The local machine's name: the host name, upper case, without its domain.
QXNT_EXPORT uint16_t CallTestFunc(char* in, char* out) {
    if (!in || !out) return REG_INVALID_PARAMETER;
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0) {
        *out = '\0';
        return REG_NOT_FOUND;
    }
    std::string name(host);
    name = name.substr(0, name.find('.'));
    for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    CopyField(out, kObjectNameField, name);
    return REG_OK;
}

// Kept for the console's look-up; there is no keyboard or message hook to install.
QXNT_EXPORT uint16_t InitHook(void) { return REG_OK; }
QXNT_EXPORT uint16_t KillHook(void) { return REG_OK; }

}  // extern "C"
