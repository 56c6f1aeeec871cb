// The history graph and the daily graph as an administrator uses them on each kind of server of
// the demo network — ALPHA (NetWare 3), BRAVO (NetWare 4), CHARLIE (Windows NT) — in the whole
// console on the headless host: the server chosen in CSERVER, every METER.* file chosen in
// SELECT_LOG, then command 471 for each license in turn: a range of 115 days, the history
// window, a click on the busiest day, the daily graph stepped to both ends and toggled, the
// graphing maximum changed through SELECT_GRAPH_MAX, both windows printed on the host's printer
// and saved as PNG and PDF. What the windows draw is held against the server's METER.* files
// read on their own (meter_log_oracle.h), with the license IDs as the server's directory gives
// them and in the byte order that server's records keep them.
#include <algorithm>
#include <array>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "acceptance_console.h"
#include "graphs/history_texts.h"
#include "graphs/ui/daily_graph_names.h"
#include "graphs/ui/history_date_range_dialog.h"
#include "graphs/ui/history_scale.h"
#include "graphs/ui/history_window.h"
#include "graphs/ui/history_window_hook.h"
#include "graphs/ui/select_graph_max_dialog.h"
#include "graphs/ui/select_history_license_dialog.h"
#include "profiles/profile_record.h"
#include "testing/scratch.h"

namespace qx::app::testing {
namespace {

namespace fs = std::filesystem;
using ::qx::ui::DrawCall;
using ::qx::ui::RecordingCanvas;
using ::qx::ui::Window;

constexpr const char* kPngMagic = "\x89PNG\r\n\x1a\n";
const ui::Color kBlue = ui::Rgb(0, 0, 255);
const ui::Color kRed = ui::Rgb(255, 0, 0);
const ui::Color kGreen = ui::Rgb(0, 255, 0);
constexpr int kPastDays = 115;  // "Report for past 115 days": day slots 0 … 114

std::string FileStart(const fs::path& path, size_t bytes) {
    std::ifstream in(path, std::ios::binary);
    std::string start(bytes, '\0');
    in.read(start.data(), static_cast<std::streamsize>(bytes));
    start.resize(static_cast<size_t>(in.gcount()));
    return start;
}

// The texts a drawing wrote, and its filled rectangles with their brush colour.
struct Drawing {
    std::vector<std::string> texts;
    std::vector<std::pair<ui::Rect, ui::Color>> fills;

    static Drawing Of(const RecordingCanvas& canvas) {
        Drawing d;
        for (const DrawCall& c : canvas.Calls()) {
            if (c.op == DrawCall::Op::TextOut) d.texts.push_back(c.text);
            if (c.op == DrawCall::Op::FillRect) d.fills.push_back({c.rect, c.brush.color});
        }
        return d;
    }
    bool Has(const std::string& text) const {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    std::optional<std::string> Starting(const std::string& prefix) const {
        for (const std::string& t : texts)
            if (t.rfind(prefix, 0) == 0) return t;
        return std::nullopt;
    }
    // The history graph's bars: blue (green on paper) or red fills inside the plot area.
    std::vector<std::pair<ui::Rect, ui::Color>> HistoryBars() const {
        std::vector<std::pair<ui::Rect, ui::Color>> bars;
        for (const auto& [rect, color] : fills)
            if ((color == kBlue || color == kRed || color == kGreen) &&
                rect.left >= graphs::ui::kPlotLeft && rect.right <= graphs::ui::kPlotRight &&
                rect.top >= graphs::ui::kPlotTop && rect.bottom <= graphs::ui::kPlotBottom)
                bars.push_back({rect, color});
        return bars;
    }
    // The daily graph's bars: fills standing on its base line.
    std::vector<std::pair<ui::Rect, ui::Color>> DayBars() const {
        std::vector<std::pair<ui::Rect, ui::Color>> bars;
        for (const auto& fill : fills)
            if (fill.first.bottom == 184) bars.push_back(fill);
        return bars;
    }
};

std::vector<std::string> ListLines(const Drawing& d) {
    std::vector<std::string> lines;
    for (const std::string& t : d.texts)
        if (t.size() > 13 && t[12] == ':') lines.push_back(t);
    return lines;
}

// The history's two top-five lists as the log has them: the users with most uses and with most
// time in use (more first, equal values by name), written as the window writes its lines.
std::vector<std::string> TopFiveLines(const std::map<uint32_t, uint32_t>& byUser,
                                      const std::map<uint32_t, std::string>& names, bool time) {
    std::vector<std::pair<uint32_t, std::string>> ranked;
    for (const auto& [id, value] : byUser)
        if (value > 0 && names.count(id)) ranked.push_back({value, names.at(id)});
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    std::vector<std::string> lines;
    for (size_t r = 0; r < 5; ++r) {
        char line[64];
        if (r >= ranked.size()) {
            lines.push_back(time ? "-EMPTY-     :             0" : "-EMPTY-     :     0");
            continue;
        }
        const auto& [value, name] = ranked[r];
        if (time) {
            const long days = value / 86400, hours = value % 86400 / 3600,
                       minutes = value % 3600 / 60;
            std::snprintf(line, sizeof line, "%-12.12s: %2ld %s %2ld:%02ld", name.c_str(), days,
                          days == 1 ? "DAY " : "DAYS", hours, minutes);
        } else {
            std::snprintf(line, sizeof line, "%-12.12s: %5ld", name.c_str(),
                          static_cast<long>(value));
        }
        lines.push_back(line);
    }
    return lines;
}

// The range "Report for past 115 days" sets: from 01:00 114 days before today to 22:59:59 today.
std::time_t RangeEnd() { return TodayAt(0, 22, 59, 59); }
std::time_t RangeStart() { return TodayAt(kPastDays - 1, 1, 0, 0); }

// "Viewing Activity of Tuesday, March 10" for day slot `day` of a range starting at `start`.
std::string ExpectedDayCaption(std::time_t start, int day) {
    static const char* const weekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                           "Thursday", "Friday", "Saturday"};
    static const char* const months[] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
    const std::time_t at = start + static_cast<std::time_t>(day) * 86400;
    std::tm tm{};
    localtime_r(&at, &tm);
    char text[96];
    std::snprintf(text, sizeof text, "Viewing Activity of %s, %s %2d", weekdays[tm.tm_wday],
                  months[tm.tm_mon], tm.tm_mday);
    return text;
}

class GraphsOnEveryServer : public ServerConsole {
protected:
    void SetUp() override {
        DemoConsole::SetUp();
        if (HasFailure()) return;
        // A picture holds the recorded drawing; its file starts as a PNG does.
        host.SetImageRenderer(
            [this](const RecordingCanvas& canvas, ui::Size, const std::string& path) {
                pictures.push_back(Drawing::Of(canvas));
                std::ofstream out(path, std::ios::binary);
                out << kPngMagic << "recorded";
                return static_cast<bool>(out);
            });
    }

    // One license of SELECT_HLS, from its selection to the history window closed again.
    void GraphLicense(ui::Dialog& selection, int index);
    void CheckHistoryBars(Window& window, const LicenseDays& expected, uint16_t maximum);
    void WorkTheDailyGraph(Window& history, const LicenseDays& expected);
    void PrintAndSave(Window& window, int saveCommand, const std::string& name,
                      const std::string& printedTitle);

    std::vector<Drawing> pictures;
    std::vector<std::string> graphed, nothingFound;
    qx::testing::TestDirectory saved{"qxaccept"};
};

TEST_P(GraphsOnEveryServer, EveryLicenseGraphedThroughTheConsole) {
    EnterServer();
    if (HasFatalFailure()) return;
    host.AnswerDialog(graphs::ui::SelectHistoryLicenseDialog::kTemplate, [this](ui::Dialog& d) {
        ASSERT_FALSE(d.Ended()) << ::testing::PrintToString(Texts());
        EXPECT_GT(d.ItemCount(graphs::ui::kHistoryLogFileList), 1) << "METER.LOG and archives";
        for (int i = 0; i < d.ItemCount(graphs::ui::kHistoryLicenseList); ++i) {
            GraphLicense(d, i);
            if (HasFatalFailure()) return;
        }
        d.UserClick(2);
    });
    DispatchCommand(session(), res::kCmdHistoryGraph);
    EXPECT_EQ(host.FindWindow(graphs::ui::kHistoryViewClass), nullptr);
    for (const std::string& license : GetParam().loggedLicenses)
        EXPECT_NE(std::find(graphed.begin(), graphed.end(), license), graphed.end())
            << license << " has uses in " << server << "'s log but was not graphed; nothing for "
            << ::testing::PrintToString(nothingFound);
}

void GraphsOnEveryServer::GraphLicense(ui::Dialog& selection, int index) {
    namespace g = graphs::ui;
    const std::string license = selection.ItemText(g::kHistoryLicenseList, index);
    SCOPED_TRACE(server + " " + license);
    host.ClearRecords();
    pictures.clear();
    selection.UserSelectItem(g::kHistoryLicenseList, index);
    const std::string defaultMaximum = selection.Text(g::kGraphMaximumEdit);
    // The demo's profiles do not overflow: the field shows the profile's maximum.
    EXPECT_EQ(defaultMaximum,
              std::to_string(profiles::GetProfileMaximum(session().context(), license)));
    host.AnswerDialog(g::HistoryDateRangeDialog::kTemplate, [](ui::Dialog& d) {
        d.UserType(g::kPastDaysEdit, std::to_string(kPastDays));
        d.UserClick(1);
    });
    selection.UserClick(1);
    EXPECT_EQ(host.DialogsRun(), (std::vector<std::string>{"HISTORY_DATE_RANGE", "PRINT_RPT"}));

    const LicenseDays expected =
        DayMaximaOfLicense(records, LicenseId(license), GetParam().order, RangeStart(), RangeEnd());

    Window* window = host.FindWindow(g::kHistoryViewClass);
    if (expected.uses == 0) {
        EXPECT_EQ(window, nullptr);
        ASSERT_EQ(Texts().size(), 1u) << ::testing::PrintToString(Texts());
        EXPECT_EQ(Texts()[0].rfind("No activity found between ", 0), 0u) << Texts()[0];
        nothingFound.push_back(license);
        return;
    }
    ASSERT_NE(window, nullptr) << expected.uses << " uses in the log; the console showed "
                               << ::testing::PrintToString(Texts());
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
    graphed.push_back(license);
    EXPECT_EQ(window->Caption(), "Local History for License " + license + " on Server " + server);

    const uint16_t maximum = static_cast<uint16_t>(std::max(1, std::stoi(defaultMaximum)));
    CheckHistoryBars(*window, expected, maximum);
    if (HasFatalFailure()) return;
    const Drawing lists = Drawing::Of(*host.PaintWindow(*window));
    for (bool time : {false, true})
        for (const std::string& line :
             TopFiveLines(time ? expected.secondsByUser : expected.usesByUser, userNames, time))
            EXPECT_TRUE(lists.Has(line))
                << "no \"" << line << "\" among " << ::testing::PrintToString(ListLines(lists));
    WorkTheDailyGraph(*window, expected);
    if (HasFatalFailure()) return;

    // A graphing maximum of half the busiest day: the busiest days go above 100%.
    const uint16_t changed = static_cast<uint16_t>(std::max(1, expected.Highest() / 2));
    host.AnswerDialog(g::SelectGraphMaxDialog::kTemplate, [&](ui::Dialog& d) {
        EXPECT_EQ(d.Text(802), std::to_string(maximum));
        d.UserType(802, std::to_string(changed));
        d.UserClick(1);
    });
    window->UserCommand(g::kChangeGraphMaximumCommand);
    CheckHistoryBars(*window, expected, changed);

    PrintAndSave(*window, g::kHistorySavePictureCommand, license + "_history", window->Caption());
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
    window->UserCommand(g::kHistoryDoneCommand);
    EXPECT_EQ(host.FindWindow(g::kHistoryViewClass), nullptr);
    EXPECT_EQ(host.FindWindow(g::kGraph1ViewClass), nullptr) << "the daily graph went with it";
}

// A bar on each day slot where the log has a use of the license, as high as its day maximum
// over `maximum` (red above 100%), none elsewhere; the range line names the maximum.
void GraphsOnEveryServer::CheckHistoryBars(Window& window, const LicenseDays& expected,
                                           uint16_t maximum) {
    namespace g = graphs::ui;
    const Drawing drawn = Drawing::Of(*host.PaintWindow(window));
    const std::string users = maximum == 1 ? " Concurrent User" : " Concurrent Users";
    const auto range = drawn.Starting("History from ");
    ASSERT_TRUE(range) << "no range line";
    EXPECT_NE(range->find("; 100% Usage = " + std::to_string(maximum) + users), std::string::npos)
        << *range;
    const int days = kPastDays - 1;
    const g::BarLayout layout = g::LayOutBars(days);
    std::vector<std::pair<ui::Rect, ui::Color>> wanted;
    for (int day = 0; day <= days; ++day)
        if (auto bar = g::BarOf(layout, day, expected.dayMaxima[static_cast<size_t>(day)], maximum))
            wanted.push_back({bar->rect, bar->over ? kRed : kBlue});
    EXPECT_EQ(drawn.HistoryBars(), wanted) << "maximum " << maximum;
}

// A click on the busiest day opens its daily graph; "P&revious Day" to the first day and
// "&Next Day" to the last, each day's drawing as the log has it; "&Toggle View" leaves the
// in-use bars alone.
void GraphsOnEveryServer::WorkTheDailyGraph(Window& history, const LicenseDays& expected) {
    namespace g = graphs::ui;
    const int days = kPastDays - 1;
    const int busiest = static_cast<int>(
        std::max_element(expected.endingMaxima.begin(), expected.endingMaxima.begin() + days + 1) -
        expected.endingMaxima.begin());
    const g::BarLayout layout = g::LayOutBars(days);
    history.UserMouseDown({layout.Left(busiest) + layout.pitch / 2, 200});
    Window* daily = host.FindWindow(g::kGraph1ViewClass);
    ASSERT_NE(daily, nullptr) << ::testing::PrintToString(Texts());
    const std::time_t start = RangeStart();

    // Each day as the log has it: the uses that end in its row raise its maximum in use.
    auto checkDay = [&](int day) {
        SCOPED_TRACE("day " + std::to_string(day));
        EXPECT_EQ(daily->Caption(), ExpectedDayCaption(start, day));
        EXPECT_EQ(daily->MenuBar().IsEnabled(g::kPreviousDayCommand), day > 0);
        EXPECT_EQ(daily->MenuBar().IsEnabled(g::kNextDayCommand), day < days);
        const Drawing drawn = Drawing::Of(*host.PaintWindow(*daily));
        const uint16_t ending = expected.endingMaxima[static_cast<size_t>(day)];
        const auto maximum = drawn.Starting("Today's Maximum In-Use: ");
        if (!maximum) {
            EXPECT_EQ(ending, 0) << "uses end this day but the graph shows none";
            EXPECT_TRUE(drawn.Has("No activity found on today's date."));
            return;
        }
        EXPECT_GE(std::stoi(maximum->substr(24)), ending) << *maximum;
        char requests[64];
        std::snprintf(requests, sizeof requests, "Queues/Rejects (most in half hour): %4u",
                      unsigned{expected.mostRequests[static_cast<size_t>(day)]});
        EXPECT_TRUE(drawn.Has(requests)) << "no \"" << requests << "\"";
        EXPECT_FALSE(drawn.DayBars().empty());
    };
    checkDay(busiest);
    ASSERT_GT(expected.endingMaxima[static_cast<size_t>(busiest)], 0);
    EXPECT_NE(daily->Caption(), g::kGraph1ViewCaption);

    for (int day = busiest; day > 0 && !HasFatalFailure(); --day) {
        daily->UserCommand(g::kPreviousDayCommand);
        checkDay(day - 1);
    }
    daily->UserCommand(g::kPreviousDayCommand);  // grayed at the first day
    EXPECT_EQ(daily->Caption(), ExpectedDayCaption(start, 0));
    for (int day = 0; day < days && !HasFatalFailure(); ++day) {
        daily->UserCommand(g::kNextDayCommand);
        checkDay(day + 1);
    }
    daily->UserCommand(g::kNextDayCommand);  // grayed at the last day
    EXPECT_EQ(daily->Caption(), ExpectedDayCaption(start, days));

    // Back on the busiest day: both kinds of bars, then the in-use bars alone.
    history.UserMouseDown({layout.Left(busiest) + layout.pitch / 2, 200});
    ASSERT_EQ(host.FindWindow(g::kGraph1ViewClass), daily) << "moved, not opened again";
    checkDay(busiest);
    const auto& buttons = daily->Buttons();
    ASSERT_TRUE(std::any_of(buttons.begin(), buttons.end(), [](const ui::ChildButton& b) {
        return b.id == graphs::ui::kToggleViewCommand && b.visible;
    })) << "no \"&Toggle View\" on a day with uses";
    daily->UserCommand(g::kToggleViewCommand);
    const Drawing inUseOnly = Drawing::Of(*host.PaintWindow(*daily));
    const auto bars = inUseOnly.DayBars();
    EXPECT_FALSE(bars.empty());
    EXPECT_TRUE(std::all_of(bars.begin(), bars.end(), [](const auto& b) {
        return b.second == kGreen && b.first.right - b.first.left == 10;
    })) << "the in-use bars alone, twice as wide";
    daily->UserCommand(g::kToggleViewCommand);

    PrintAndSave(*daily, g::kDaySaveAsCommand, "day", daily->Caption());
}

// "&Print" on the host's printer: one page whose title names the license's server; then the
// picture saved as a PNG and as a PDF through the save-file question, and as a PNG on the
// server's SYS volume.
void GraphsOnEveryServer::PrintAndSave(Window& window, int saveCommand, const std::string& name,
                                       const std::string& printedTitle) {
    const size_t printedBefore = host.Printed().size();
    window.UserCommand(graphs::ui::kHistoryPrintCommand);
    ASSERT_EQ(host.Printed().size(), printedBefore + 1) << ::testing::PrintToString(Texts());
    const ui::headless::PrintedDocument& job = host.Printed().back();
    EXPECT_EQ(job.name, graphs::kHistoryDocumentName);
    EXPECT_TRUE(job.ended);
    EXPECT_TRUE(job.pdfPath.empty()) << "the default printer";
    ASSERT_EQ(job.pages.size(), 1u);
    const Drawing page = Drawing::Of(*job.pages[0]);
    const bool titled = std::any_of(page.texts.begin(), page.texts.end(), [&](const auto& t) {
        return t.find(printedTitle) != std::string::npos &&
               t.find("Server " + server) != std::string::npos;
    });
    EXPECT_TRUE(titled) << "the printed page names " << server << ": "
                        << ::testing::PrintToString(page.texts);

    const fs::path png = saved.path() / (server + "_" + name + ".png");
    const fs::path pdf = saved.path() / (server + "_" + name + ".pdf");
    const size_t picturesBefore = pictures.size();
    host.AnswerSaveFileName(png.string());
    window.UserCommand(saveCommand);
    EXPECT_EQ(FileStart(png, 8), kPngMagic);
    ASSERT_EQ(pictures.size(), picturesBefore + 1);
    EXPECT_FALSE(pictures.back().texts.empty()) << "the picture holds the drawing";
    host.AnswerSaveFileName(pdf.string());
    window.UserCommand(saveCommand);
    ASSERT_EQ(host.Printed().size(), printedBefore + 2);
    EXPECT_EQ(host.Printed().back().pdfPath, pdf.string());
    EXPECT_EQ(host.Printed().back().pages.size(), 1u);
    // And onto the server's own volume by its UNC name.
    const std::string onServer = name + ".PNG";
    host.AnswerSaveFileName("\\\\" + server + "\\SYS\\" + onServer);
    window.UserCommand(saveCommand);
    EXPECT_EQ(FileStart(network() / "servers" / server / "volumes" / "SYS" / onServer, 8),
              kPngMagic);
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
}

// BRAVO as the demo network has it: a NetWare 4 server whose NDS tree the network does not keep.
// The server dialog cannot log in to it, so its logs are not reached from the console; the
// console stays on ALPHA.
class DemosNetWare4Server : public DemoConsole {
protected:
    void CreateNetwork() override { Qxnet({"demo", network().string()}); }
};

TEST_F(DemosNetWare4Server, TheServerDialogCannotLogInToIt) {
    OpenConsole();
    host.AnswerDialog(console::server_selection::kServerDialogTemplate, [](ui::Dialog& d) {
        using namespace console::server_selection;
        d.UserSelectItem(console::server_selection::kResourcesList,
                         d.FindExact(console::server_selection::kResourcesList, -1, "BRAVO"));
        d.UserType(console::server_selection::kLoginNameEdit, "SUPERVISOR");
        d.UserClick(console::server_selection::kLoginButton);
        EXPECT_LT(d.FindPrefix(console::server_selection::kConnectedList, -1, "BRAVO\t"), 0);
        d.UserClick(2);
    });
    DispatchCommand(session(), res::kCmdServer);
    EXPECT_EQ(Texts(), (std::vector<std::string>{res::LoadText(res::IDS_LOGIN_FAILED_SERVER_NDS)}));
    EXPECT_EQ(state().ServerName, "ALPHA");
}

INSTANTIATE_TEST_SUITE_P(DemoServers, GraphsOnEveryServer, ::testing::ValuesIn(kDemoServers),
                         [](const ::testing::TestParamInfo<ServerCase>& info) {
                             return std::string(info.param.server);
                         });

}  // namespace
}  // namespace qx::app::testing
