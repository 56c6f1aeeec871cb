// "ADD_NEW_SVRPT": the display name of a report definition, for saving ("Save Report
// Definition", the template's caption) or renaming (caption text 352). Edit 210 takes at most
// 64 characters; OK with a name ends the dialog with 1, OK with an empty edit just closes it.
#pragma once

#include <string>

#include "ui/dialog.h"
#include "ui/dialog_procedure.h"

namespace qx::reports::ui {

inline constexpr int kDefinitionNameEdit = 210;

class SaveDefinitionDialog : public ::qx::ui::DialogProcedure {
public:
    static constexpr const char* kTemplate = "ADD_NEW_SVRPT";

    // `caption` empty: the template's own; `name` the edit's first text.
    SaveDefinitionDialog(std::string caption, std::string name)
        : caption_(std::move(caption)), name_(std::move(name)) {}

    void OnOpen(::qx::ui::Dialog& dialog) override;
    void OnCommand(::qx::ui::Dialog& dialog, int id, ::qx::ui::Notify code) override;
    // The name given with OK; empty when none was.
    const std::string& Name() const { return name_; }

private:
    std::string caption_;
    std::string name_;
};

}  // namespace qx::reports::ui
