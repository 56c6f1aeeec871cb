#include "profiles/profile_notes.h"

#include "net/byte_order.h"
#include "profiles/profile_names.h"
#include "profiles/profile_segments.h"

namespace qx::profiles {

void SetProfileNote(net::ConsoleContext& c, const std::string& name, int which,
                    const std::string& text) {
    const bool first = which == 1;
    const std::size_t width = first ? kNote1Field : kNote2Field;
    net::Segment field{};
    net::PutTextField(field.data(), width, text.c_str());
    PutProfileBytes(c, name, first ? IdentificationProperty(c.state()) : kSerialNumProperty,
                    first ? kNote1Offset : kNote2Offset, field.data(), width);
}

}  // namespace qx::profiles
