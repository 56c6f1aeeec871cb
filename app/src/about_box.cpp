/*
 * Fills the About dialog on opening, blanking the line and hiding the icon of each network library
 * that is not loaded, and draws its picture on every paint.
 */
#include "app/about_box.h"

#include "strings/string_table.h"

namespace qx::app {

void AboutBox::OnOpen(ui::Dialog& dialog) {
    const state::AppState& state = session_.state();
    if (state.RunningUnderOS2)
        dialog.SetText(kAboutOs2Note, res::LoadText(res::IDS_RUNNING_WIN_OS_2));
    dialog.SetText(kAboutVersion, state.IsNT ? kNtVersionText : kNetWareVersionText);
    net::ServiceLibraries& libraries = session_.context().libraries();
    if (!libraries.NtLoaded()) {
        dialog.SetText(kAboutNtLine, " ");
        dialog.Show(kAboutNtIcon, false);
    }
    if (!libraries.NetWareLoaded()) {
        dialog.SetText(kAboutNetWareLine, " ");
        dialog.Show(kAboutNetWareIcon, false);
    }
    // Static texts and the dialog transparent over the pale yellow brush.
    ui::ColorScheme scheme;
    // One colour serves both the dialog and its static texts, so that the texts do not stand out
    // as boxes.
    const ui::Color paleYellow = session_.brushes.paleYellow.color;
    scheme.dialog.background = paleYellow;
    scheme.staticText.background = paleYellow;
    scheme.staticText.transparentText = true;
    dialog.SetColorScheme(scheme);
}

void AboutBox::OnPaint(ui::Dialog&, ui::Canvas& canvas) {
    // Places the picture 3.053 inches from the left edge. Multiplying before dividing keeps the
    // fraction in integer arithmetic: at 96 pixels per inch, 96 * 3053 / 1000 gives 293.
    const int x = session_.pictures.pixelsPerInchX * 3053 / 1000;
    canvas.DrawPicture({x, 0, x + kAboutPictureWidth, kAboutPictureHeight}, kAboutPicture);
}

}  // namespace qx::app
