// The history graph and the daily graph on CHARLIE (Windows NT) in the whole console on the Qt
// host, offscreen: the console started as "quorumix /nt CHARLIE" (the server dialog connects by
// itself), SELECT_LOG's "all files" ticked, command 471 with MSOFFICE (the busiest license of
// CHARLIE's log) over the past 115 days, the modal dialogs worked through their Qt widgets. The
// history window, its daily graph on the day clicked, the in-use view and the pictures saved
// through the window system's save-file question land in <build>/windows-snapshots/
// (history_window_nt.png, history_window_nt_maximum_12.png after SELECT_GRAPH_MAX,
// daily_graph_nt.png, daily_graph_nt_toggled.png, history_picture_nt.png, daily_picture_nt.png,
// and the printed pages through pdftoppm, history_page_nt-1.png and daily_page_nt-1.png) for a
// person to look at.
#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/command_dispatch.h"
#include "app/console_run.h"
#include "catalog/console_resources.h"
#include "graphs/ui/daily_graph_names.h"
#include "graphs/ui/history_scale.h"
#include "graphs/ui/history_window.h"
#include "graphs/ui/history_window_hook.h"
#include "menus/menus.h"
#include "qt_console.h"
#include "testing/qt_snapshots.h"
#include "testing/run_program.h"
#include "ui/qt/qt_host.h"

namespace qx::app::testing {
namespace {

namespace fs = std::filesystem;
const std::string kSnapshots = QX_SNAPSHOT_DIR;

// The Qt host whose default printer is a PDF file and whose save-file question the test
// answers (Qt's own file dialog is tested with the host).
class ScriptedQtHost : public ui::qt::QtHost {
public:
    using QtHost::QtHost;
    std::unique_ptr<ui::PrintJob> OpenDefaultPrinter() override { return OpenPdfPrinter(pdfPath); }
    std::string AskSaveFileName(ui::WindowId, const std::string&, const std::string&,
                                const std::vector<std::string>&) override {
        if (answers.empty()) return {};
        std::string answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::string pdfPath;
    std::deque<std::string> answers;
};

QWidget* Control(QWidget& dialog, int id) {
    return dialog.findChild<QWidget*>(QString("control-%1").arg(id));
}

// Runs `act` on the next modal dialog once it is on screen (polled every 50 ms, at most 10 s).
void OnNextModal(const std::string& what, std::function<void(QWidget&)> act, int tries = 200) {
    QTimer::singleShot(50, [what, act, tries] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            if (tries > 0)
                OnNextModal(what, act, tries - 1);
            else
                ADD_FAILURE() << what << " never came up";
            return;
        }
        act(*modal);
    });
}

void Click(QWidget& dialog, int id) {
    auto* button = qobject_cast<QAbstractButton*>(Control(dialog, id));
    ASSERT_NE(button, nullptr) << "no button " << id;
    QTest::mouseClick(button, Qt::LeftButton);
}

void TypeInto(QWidget& dialog, int id, const std::string& text) {
    auto* edit = qobject_cast<QLineEdit*>(Control(dialog, id));
    ASSERT_NE(edit, nullptr) << "no edit " << id;
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QString::fromStdString(text));
}

// Whether the picture has pixels of a colour near (r, g, b) inside the rectangle.
bool HasColour(const QImage& image, QRect area, int r, int g, int b) {
    area = area.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - r) < 40 && std::abs(c.green() - g) < 40 &&
                std::abs(c.blue() - b) < 40)
                return true;
        }
    return false;
}

std::string FileStart(const fs::path& path, size_t bytes) {
    std::ifstream in(path, std::ios::binary);
    std::string start(bytes, '\0');
    in.read(start.data(), static_cast<std::streamsize>(bytes));
    start.resize(static_cast<size_t>(in.gcount()));
    return start;
}

// The first page of a printed PDF as a picture, <snapshots>/<name>-1.png, through pdftoppm.
void RenderPdf(const std::string& pdf, const std::string& name) {
    const std::string prefix = kSnapshots + "/" + name;
    fs::remove(prefix + "-1.png");
    const qx::testing::ProgramResult rendered =
        qx::testing::RunProgram({"/usr/bin/pdftoppm", "-r", "60", "-png", pdf, prefix}, {},
                                {.env = {}, .timeoutMs = 60000});
    ASSERT_EQ(rendered.exitCode, 0) << rendered.errors;
    EXPECT_TRUE(fs::exists(prefix + "-1.png"));
    EXPECT_FALSE(fs::exists(prefix + "-2.png")) << "one page";
}

class QtGraphsOnNt : public DemoConsole {
protected:
    static void SetUpTestSuite() { qx::testing::StartOffscreenQt("windows_qt_tests"); }
    void CreateNetwork() override { Qxnet({"demo", network().string()}); }
    void TearDown() override {
        if (qtRun && qtRun->mainWindow && !qtRun->mainWindow->Closed()) qtRun->mainWindow->Close();
        QApplication::processEvents();
        qtRun.reset();
        TakeTheQuitRequest();
        DemoConsole::TearDown();
    }
    // Boxes nobody asked for are answered and recorded, so a test never hangs on one.
    void WatchForMessageBoxes() {
        auto* watch = new QTimer(&watchOwner);
        QObject::connect(watch, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    boxes.push_back(box->text().toStdString());
                    box->accept();
                }
        });
        watch->start(100);
    }
    bool Snapshot(ui::Window& w, const std::string& name, QImage* image = nullptr) {
        QWidget* widget = qt.WidgetOf(w.Id());
        if (!widget) return false;
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        if (image) *image = widget->grab().toImage();
        return qx::testing::SaveSnapshot(*widget, kSnapshots, name);
    }

    ScriptedQtHost qt{res::ConsoleResources()};
    std::unique_ptr<ConsoleRun> qtRun;
    QObject watchOwner;
    std::vector<std::string> boxes;
};

TEST_F(QtGraphsOnNt, HistoryAndDailyGraphOfCharlieOnScreen) {
    WatchForMessageBoxes();
    console::startup::StartUpOptions options;
    options.args = {"quorumix", "/nt", "CHARLIE"};
    options.libraryDirectory = BinDirectory().string();
    options.instanceLockPath = (root / "run" / "quorumix.lock").string();
    qtRun = app::OpenConsole(qt, std::move(options));
    ASSERT_FALSE(qtRun->exitCode);
    QApplication::processEvents();
    console::ConsoleSession& session = *qtRun->session;
    ASSERT_EQ(session.state().ServerName, "CHARLIE");
    ASSERT_TRUE(session.state().IsNT);

    OnNextModal("SELECT_LOG", [](QWidget& d) {
        auto* all = qobject_cast<QAbstractButton*>(Control(d, 320));
        ASSERT_NE(all, nullptr);
        if (!all->isChecked()) QTest::mouseClick(all, Qt::LeftButton);
        Click(d, 1);
    });
    DispatchCommand(session, res::kCmdCurrentLogFile);
    ASSERT_EQ(session.currentLogChoice, "*All METER.??? Files Selected*");

    ui::Window* history = nullptr;
    OnNextModal("SELECT_HLS", [&](QWidget& d) {
        auto* list = qobject_cast<QAbstractItemView*>(Control(d, 101));
        ASSERT_NE(list, nullptr);
        int row = -1;
        for (int i = 0; i < list->model()->rowCount(); ++i)
            if (list->model()->index(i, 0).data().toString().startsWith("MSOFFICE")) row = i;
        ASSERT_GE(row, 0) << "MSOFFICE is not listed";
        list->scrollTo(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(row, 0)).center());
        OnNextModal("HISTORY_DATE_RANGE", [](QWidget& range) {
            TypeInto(range, 1112, "115");
            Click(range, 1);
        });
        Click(d, 1);  // the date range, the gathering, then the history window
        history = qt.FindWindow(graphs::ui::kHistoryViewClass);
        Click(d, 2);
    });
    DispatchCommand(session, res::kCmdHistoryGraph);
    ASSERT_NE(history, nullptr) << ::testing::PrintToString(boxes);
    EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
    EXPECT_EQ(history->Caption(), "Local History for License MSOFFICE on Server CHARLIE");

    QImage image;
    ASSERT_TRUE(Snapshot(*history, "history_window_nt", &image));
    // The 100% line is at y 55 of the client area; the demo's profiles allow one user, so the
    // busy days stand as red bars, and the title strip is yellow.
    EXPECT_TRUE(HasColour(image, QRect(30, 0, 570, 330), 255, 0, 0)) << "red bars";
    EXPECT_TRUE(HasColour(image, QRect(30, 0, 570, 80), 255, 255, 0)) << "the title strip";

    // "&Change Graphing Maximum" to 12 through SELECT_GRAPH_MAX: the quieter days in blue below
    // 100%, the busy ones red above it.
    OnNextModal("SELECT_GRAPH_MAX", [](QWidget& d) {
        TypeInto(d, 802, "12");
        Click(d, 1);
    });
    history->UserCommand(graphs::ui::kChangeGraphMaximumCommand);
    ASSERT_TRUE(Snapshot(*history, "history_window_nt_maximum_12", &image));
    EXPECT_TRUE(HasColour(image, QRect(30, 60, 570, 250), 0, 0, 255)) << "blue bars";
    EXPECT_TRUE(HasColour(image, QRect(30, 60, 570, 250), 255, 0, 0)) << "red bars";
    qt.pdfPath = (root / "history_page.pdf").string();
    history->UserCommand(graphs::ui::kHistoryPrintCommand);
    EXPECT_EQ(FileStart(qt.pdfPath, 5), "%PDF-");
    RenderPdf(qt.pdfPath, "history_page_nt");

    // A click on day 100: the daily graph of that day.
    const graphs::ui::BarLayout bars = graphs::ui::LayOutBars(114);
    history->UserMouseDown({bars.Left(100) + bars.pitch / 2, 200});
    ui::Window* daily = qt.FindWindow(graphs::ui::kGraph1ViewClass);
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(daily->Caption().rfind("Viewing Activity of ", 0), 0u) << daily->Caption();
    daily->UserCommand(graphs::ui::kPreviousDayCommand);
    daily->UserCommand(graphs::ui::kNextDayCommand);
    ASSERT_TRUE(Snapshot(*daily, "daily_graph_nt", &image));
    EXPECT_TRUE(HasColour(image, QRect(0, 0, image.width(), image.height()), 0, 255, 0))
        << "green in-use bars";
    QPushButton* toggle = nullptr;
    for (QPushButton* b : qt.WidgetOf(daily->Id())->findChildren<QPushButton*>())
        if (b->text() == "&Toggle View" && b->isVisible()) toggle = b;
    ASSERT_NE(toggle, nullptr) << "no \"&Toggle View\" on a day with uses";
    QTest::mouseClick(toggle, Qt::LeftButton);
    ASSERT_TRUE(Snapshot(*daily, "daily_graph_nt_toggled"));
    QTest::mouseClick(toggle, Qt::LeftButton);

    // The pictures, as the user saves them; the printed day as the PDF printer has it.
    const fs::path historyPng = qx::testing::SnapshotPath(kSnapshots, "history_picture_nt");
    const fs::path dailyPng = qx::testing::SnapshotPath(kSnapshots, "daily_picture_nt");
    fs::remove(historyPng);
    fs::remove(dailyPng);
    qt.answers = {historyPng.string()};
    history->UserCommand(graphs::ui::kHistorySavePictureCommand);
    EXPECT_EQ(FileStart(historyPng, 8), "\x89PNG\r\n\x1a\n");
    qt.answers = {dailyPng.string()};
    daily->UserCommand(graphs::ui::kDaySaveAsCommand);
    EXPECT_EQ(FileStart(dailyPng, 8), "\x89PNG\r\n\x1a\n");
    qt.pdfPath = (root / "daily_page.pdf").string();
    daily->UserCommand(graphs::ui::kDayPrintCommand);
    EXPECT_EQ(FileStart(qt.pdfPath, 5), "%PDF-");
    RenderPdf(qt.pdfPath, "daily_page_nt");
    EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);

    history->UserCommand(graphs::ui::kHistoryDoneCommand);
    QApplication::processEvents();
    EXPECT_EQ(qt.FindWindow(graphs::ui::kGraph1ViewClass), nullptr);
}

}  // namespace
}  // namespace qx::app::testing
