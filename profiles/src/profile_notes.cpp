#include "profiles/profile_notes.h"

#include "profiles/profile_names.h"
#include "profiles/profile_segments.h"
#include "profiles/stored_text.h"

namespace qx::profiles {

void SetProfileNote(net::ConsoleContext& c, const std::string& name, int which,
                    const std::string& text) {
    const bool first = which == 1;
    const std::size_t width = first ? kNote1Field : kNote2Field;
    net::Segment field{};
    PutStoredText(field.data(), width, text);
    PutProfileBytes(c, name, first ? IdentificationProperty(c.state()) : kSerialNumProperty,
                    first ? kNote1Offset : kNote2Offset, field.data(), width);
}

}  // namespace qx::profiles
