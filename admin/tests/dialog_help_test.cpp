// "&Help" of every administration dialog on the demo network: the help file has the dialog's
// page at its context (no text 348), the dialog stays open, and the page speaks of every field,
// box and button the dialog shows, in the words on the screen.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "admin_console.h"
#include "dialogs/dialog_templates.h"
#include "ui/help.h"

namespace qx::admin::ui::testing {
namespace {

// A page's text as a reader sees it: tags dropped, the few entities of the pages replaced,
// blanks collapsed.
std::string PageText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream html;
    html << in.rdbuf();
    std::string text;
    bool inTag = false;
    for (char ch : html.str()) {
        if (ch == '<') inTag = true;
        if (!inTag) text += (ch == '\n' || ch == '\t') ? ' ' : ch;
        if (ch == '>') inTag = false;
    }
    for (const auto& [entity, character] :
         std::vector<std::pair<std::string, std::string>>{{"&amp;", "&"}, {"&mdash;", "-"}})
        for (std::size_t at; (at = text.find(entity)) != std::string::npos;)
            text.replace(at, entity.size(), character);
    std::string collapsed;
    for (char ch : text)
        if (ch != ' ' || (!collapsed.empty() && collapsed.back() != ' ')) collapsed += ch;
    return collapsed;
}

// A control's words as the page should name them: without the access key's "&" and without a
// closing ":" or ".".
std::string Words(std::string label) {
    std::erase(label, '&');
    while (!label.empty() && (label.back() == ':' || label.back() == '.')) label.pop_back();
    return label;
}

constexpr int kHelpButton = 199;

class DialogHelpTest : public AdminConsole {};

TEST_F(DialogHelpTest, EveryAdministrationDialogHasItsPage) {
    Open();
    const std::vector<std::pair<std::string, unsigned>> dialogs = {
        {"CUSTOMIZE_USER_MSGS", 100},
        {"DEF_METER_PATH", 101},
        {"NOTIFY_U", 103},
        {"DONT_METER_U", 139},
        {"NLM_OPT_GRID", 141},
        {"LOG_ARCHIVE_OPT", 148},
        {"LP_MGRS", 150},
        {"TZ_DLG", 159},
        {"LOCALMUSTLOAD", 163},
    };
    const std::string helpDirectory = res::ConsoleResources().HelpDirectory();
    for (const auto& [name, context] : dialogs) {
        SCOPED_TRACE(name);
        host.ClearRecords();
        Run(name, [&](qx::ui::Dialog& d) {
            d.UserClick(kHelpButton);
            EXPECT_FALSE(d.Ended()) << "the dialog stays open";
            d.UserClick(2);
        });
        ASSERT_FALSE(host.HelpRequests().empty());
        EXPECT_EQ(host.HelpRequests().back().file, "QUORUMIX.HLP");
        EXPECT_EQ(host.HelpRequests().back().context, context);
        EXPECT_TRUE(host.HelpRequests().back().shown);
        EXPECT_FALSE(ShowedText(res::LoadText(res::IDS_ERROR_HELP_UNAVAILABLE_MAKE)));

        const auto topic = qx::ui::FindHelpTopic(helpDirectory, "QUORUMIX.HLP", context);
        ASSERT_TRUE(topic);
        const std::string page = PageText(topic->page);
        const qx::ui::DialogTemplate* t = res::FindDialogTemplate(name);
        ASSERT_NE(t, nullptr);
        for (const qx::ui::ControlTemplate& control : t->controls) {
            const std::string words = Words(control.text);
            if (words.empty() || control.id == kHelpButton ||
                control.kind == qx::ui::ControlKind::Icon)
                continue;
            EXPECT_NE(page.find(words), std::string::npos) << "\"" << words << "\" in " << page;
        }
    }
}

}  // namespace
}  // namespace qx::admin::ui::testing
