// The tracked files and groups on the embedded demo network, on the headless host: the console's
// core started on ALPHA (or DELTA, or CHARLIE through "/nt CHARLIE"), a console session, a
// profile and a stand-in for the profile editor that holds its file and group lists.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalog/console_resources.h"
#include "console/console_session.h"
#include "profiles/profile_record.h"
#include "profiles/profile_segments.h"
#include "testing/console_on_network.h"
#include "ui/headless/headless_host.h"

namespace qx::profiles::ui::testing {

// The editor's lists: one per file kind (120, 130, 140, 150, 220, 4120) and the groups (200).
inline ::qx::ui::DialogTemplate TrackedPagesTemplate() {
    using namespace ::qx::ui;
    DialogTemplate t{
        .name = "TRACKED_PAGES", .caption = "Tracked Pages", .width = 300, .height = 200};
    int x = 4;
    for (int id : {120, 130, 140, 150, 200, 220, 4120}) {
        t.controls.push_back(
            {.id = id, .kind = ControlKind::ListBox, .x = x, .y = 4, .width = 38, .height = 150});
        x += 42;
    }
    return t;
}

// The console's resources and the editor stand-in.
class TrackedCatalog final : public ::qx::ui::ResourceCatalog {
public:
    const ::qx::ui::DialogTemplate* FindDialog(const std::string& name) const override {
        return name == pages_.name ? &pages_ : res::ConsoleResources().FindDialog(name);
    }
    const ::qx::ui::MenuTemplate* FindMenu(const std::string& name) const override {
        return res::ConsoleResources().FindMenu(name);
    }
    const ::qx::ui::Picture* FindPicture(const std::string& name) const override {
        return res::ConsoleResources().FindPicture(name);
    }
    std::string HelpDirectory() const override { return res::ConsoleResources().HelpDirectory(); }

private:
    ::qx::ui::DialogTemplate pages_ = TrackedPagesTemplate();
};

// The texts of a list, in order.
inline std::vector<std::string> ItemsOf(const ::qx::ui::Dialog& d, int listId) {
    std::vector<std::string> items;
    for (int i = 0; i < d.ItemCount(listId); ++i) items.push_back(d.ItemText(listId, i));
    return items;
}

class TrackedOnNetwork : public qx::testing::ConsoleCoreOnNetwork {
protected:
    void TearDown() override {
        if (editor) host.Finish(*editor);
        editor.reset();
        session.reset();
        ConsoleCoreOnNetwork::TearDown();
    }

    // Starts the console's core on the logged-in server, or on CHARLIE when `nt`, makes the
    // profile and opens the editor stand-in.
    void Start(bool nt = false, const std::string& profile = "WORDPERFECT") {
        ASSERT_NO_FATAL_FAILURE(StartCore(nt, host, hooks));
        session = std::make_unique<console::ConsoleSession>(*context, host);
        ASSERT_EQ(CreateProfile(*context, profile), 0);
        name = profile;
        editor = host.Open("TRACKED_PAGES", pages);
        host.ClearRecords();
    }

    std::vector<std::string> Items(int listId) const { return ItemsOf(*editor, listId); }
    // The entries of the property, segment by segment (an empty slot as "").
    std::vector<std::string> Stored(const char* property) {
        std::vector<std::string> texts;
        for (const StoredSegment& s : ReadAllProfileSegments(*context, name, property))
            texts.push_back(SegmentText(s.data, 0, s.data.size()));
        return texts;
    }
    std::vector<uint8_t> Flags(const char* property) {
        std::vector<uint8_t> flags;
        for (const StoredSegment& s : ReadAllProfileSegments(*context, name, property))
            flags.push_back(s.more);
        return flags;
    }
    unsigned changes() const { return context->state().ProfileChangeCount; }

    TrackedCatalog catalog;
    ::qx::ui::headless::HeadlessHost host{catalog};
    std::unique_ptr<console::ConsoleSession> session;
    ::qx::ui::DialogProcedure pages;
    std::unique_ptr<::qx::ui::Dialog> editor;
    std::string name;
};

}  // namespace qx::profiles::ui::testing
