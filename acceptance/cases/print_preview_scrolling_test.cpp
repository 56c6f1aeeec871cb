// The print preview scrolls its text by the scroll bar, the wheel and the keys. Opened as a
// user opens it: Licenses → Print License Profiles, "&Print" (the listing of the demo's
// profiles is taller than the window).
#include <functional>

#include "acceptance/console_on_display.h"

namespace qx::acceptance {
namespace {

constexpr const char* kPreviewCaption = "Quorumix Print Preview";

class PrintPreviewScrolling : public ConsoleOnDemoNetwork {
protected:
    void SetUp() override {
        ConsoleOnDisplay::SetUp();
        if (HasFailure()) return;
        ClickIntoMainWindow();
        // The menu's first item, "&Licenses", has the same access key: L moves on to this one.
        ASSERT_TRUE(OpenMenu({"&Licenses"}));
        Key("l");
        Key("Return");
        const auto listing = WaitForDialog("PRT_LIC_DEF");
        ASSERT_TRUE(listing) << "Print License Definitions did not open";
        listing_ = listing->window.id;
        Click(*listing, 1);  // "&Print"
        // Without a printer the preview first says so (text 637); the user clicks into the
        // notice's text and takes it with Enter.
        ASSERT_TRUE(WaitUntil([&] { return Preview() || Notice(); }, After(kWindowWait)));
        if (const std::optional<WindowInfo> notice = Notice()) {
            const Rect box = notice->client;
            ASSERT_TRUE(screen().WaitForPainted(box, After(kWindowWait)));
            ClickAt(Point{box.x + box.width / 3, box.y + box.height / 4});
            Key("Return");
            ASSERT_TRUE(WaitUntil([&] { return !Notice(); }, After(kReactionWait)))
                << "Enter did not take the notice";
        }
        ASSERT_TRUE(WaitUntil([&] { return Preview().has_value(); }, After(kWindowWait)))
            << "the print preview did not open";
        preview_ = Preview();
        ASSERT_TRUE(screen().WaitForPainted(Text(), After(kWindowWait)));
        // The user clicks into the text before using the keys.
        ClickAt(Text().Center());
    }

    // The preview window (640 × 480), or the notice that there is no printer (a message box:
    // a small window that is neither the main window nor the listing's dialog).
    std::optional<WindowInfo> Preview() {
        for (const WindowInfo& w : screen().Windows())
            if (w.mapped && w.caption == kPreviewCaption && w.client.width >= 600) return w;
        return std::nullopt;
    }
    std::optional<WindowInfo> Notice() {
        for (const WindowInfo& w : screen().Windows())
            if (w.mapped && w.client.width < 600 && w.id != mainWindow().id && w.id != listing_)
                return w;
        return std::nullopt;
    }

    // The preview's text: its client area left of the scroll bar, below the menu bar.
    Rect Text() const {
        const Rect c = preview_->client;
        return Rect{c.x, c.y + 40, c.width - 40, c.height - 40};
    }
    // The scroll bar at the right of the client area.
    Rect Bar() const {
        const Rect c = preview_->client;
        return Rect{c.x + c.width - 12, c.y + 40, 8, c.height - 80};
    }

    std::optional<WindowInfo> preview_;
    unsigned long listing_ = 0;  // the listing's dialog, which closes as the preview opens
};

TEST_F(PrintPreviewScrolling, TheWheelAndTheKeysScrollTheText) {
    const Picture top = Capture(Text());
    const struct {
        const char* what;
        std::function<void()> act;
    } moves[] = {
        {"a notch of the wheel down", [&] { ClickAt(Text().Center(), 5); }},
        {"Down", [&] { Key("Down"); }},
        {"Page Down", [&] { Key("Page_Down"); }},
    };
    Picture before = top;
    for (const auto& move : moves) {
        move.act();
        EXPECT_TRUE(RegionChanged(before, Text().width)) << move.what << " did not scroll";
        before = Capture(Text());
    }
    const Picture bar = Capture(Bar());
    Key("ctrl+Home");
    EXPECT_TRUE(RegionSame(top)) << "Ctrl+Home did not go back to the top";
    EXPECT_TRUE(RegionChanged(bar)) << "the scroll bar's thumb did not follow";
    ClickAt(Text().Center(), 5);
    EXPECT_TRUE(RegionChanged(top, Text().width)) << "the wheel did not scroll after Ctrl+Home";
    ClickAt(Text().Center(), 4);
    EXPECT_TRUE(RegionSame(top)) << "a notch up did not come back to the top";
    SaveScreen("preview");
}

}  // namespace
}  // namespace qx::acceptance
