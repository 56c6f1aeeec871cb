// The Qt host's widgets for a dialog and for a window; each is the view of its model.
#pragma once

#include <QDialog>
#include <QFont>
#include <QMainWindow>
#include <QPointer>

#include <map>
#include <utility>
#include <vector>

#include "ui/dialog.h"
#include "ui/resource_catalog.h"
#include "ui/window.h"

class QTabWidget;
class QScrollBar;
class QMenuBar;
class QLabel;
class QKeyEvent;

namespace qx::ui::qt {

class QtHost;

// Dialog base units of a font, as Windows computes them: the average width of the alphabet's 52
// letters (halved and rounded up) and the font's height.
Size DialogBaseUnitsOf(const QFont& font);

class DialogWidget : public QDialog, public DialogView {
public:
    DialogWidget(QtHost& host, Dialog& dialog, QWidget* parent);
    ~DialogWidget() override;

    void Changed(int controlId, Change what, int index) override;
    Size BaseUnits() const override { return base_; }
    Dialog& Model() { return dialog_; }
    QWidget* ControlWidget(int id) const;
    const ResourceCatalog& Resources() const;

    // Keeps a widget in step with its control state.
    void Sync(int id);
    void SyncVisibility();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // The keyboard of the dialog (dialog_keyboard.cpp): Tab order and the keys of the pages.
    void WatchKeysOfEveryChild();
    bool TurnPageByKey(const QKeyEvent& event);
    void TurnPage(int step);
    void FocusControl(int id);

    void Build();
    QWidget* MakeControl(const ControlTemplate& c);
    void ApplyColors();
    void ShowPicture(QLabel& label, const std::string& name);

    QtHost& host_;
    Dialog& dialog_;
    Size base_;
    std::map<int, QWidget*> controls_;
    std::map<QObject*, int> ids_;
    // Labels and pictures nobody addresses (id -1) that belong to a page, with their page: they
    // show with their page as the addressable controls do.
    std::vector<std::pair<QWidget*, int>> pageStatics_;
    QTabWidget* tabs_ = nullptr;
    class TabRows* tabRows_ = nullptr;  // the tabs in rows, over tabs_ whose own bar is hidden
    class ComboStyle* comboStyle_ = nullptr;  // the combos' look, made with the first combo
    bool syncing_ = false;
};

class WindowWidget : public QMainWindow, public WindowView {
public:
    WindowWidget(QtHost& host, Window& window);
    ~WindowWidget() override;
    void Changed(WindowChange what) override;
    Window& Model() { return window_; }
    void ShowWindow();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class Client;
    void BuildMenu();
    // The user scrolls the client area (the bar, the wheel or a key).
    void Scroll(ScrollAction action, int position = 0);
    void SelectMenuBarOnF10();
    void SyncScroll();
    void SyncButtons();

    QtHost& host_;
    Window& window_;
    Client* client_ = nullptr;
    QScrollBar* scroll_ = nullptr;
    std::map<int, QPointer<QWidget>> buttons_;
    bool closing_ = false;
};

}  // namespace qx::ui::qt
