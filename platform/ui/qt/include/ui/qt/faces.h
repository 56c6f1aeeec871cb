// The console's font faces on font families this project installs (Debian's fonts-liberation2),
// each metric-compatible with the Windows face it stands for, so that a text measures the same on
// every machine, whatever else is installed there and whatever fontconfig prefers:
//
//   Courier New, Courier, Modern, Fixedsys, Terminal, any face naming "courier" or "mono"
//                                                                        → Liberation Mono
//   Times New Roman, Tms Rmn, Roman, any face naming "times" or a serif → Liberation Serif
//   Arial, MS Sans Serif, Helv, Swiss and every other face               → Liberation Sans
//
// The families are loaded from their own font files into the application's font database the
// first time they are asked for: the files fontconfig lists under exactly that family name (a
// listing, which never substitutes), else the files in Debian's folders; a file counts only when
// Qt reads that family name from it. A family without files is reported on standard error once,
// with the package to install, and Qt's nearest face of the same kind stands in for it.
#pragma once

#include <QFont>
#include <QString>

#include <string>
#include <vector>

namespace qx::ui::qt {

enum class FaceKind { Mono, Sans, Serif };

// Which kind a console face is (case-blind).
FaceKind KindOfFace(const std::string& face);

// The installed family that stands for the kind: "Liberation Mono", "Liberation Sans",
// "Liberation Serif".
QString FamilyOf(FaceKind kind);

// How loading a kind's family went.
struct FaceFamilyStatus {
    QString family;
    std::vector<std::string> files;  // the font files loaded (empty: the family is missing)
    std::string problem;             // what went wrong, as reported; empty when all is well
    bool Loaded() const { return problem.empty(); }
};

// Loads the kind's family the first time (needs a QGuiApplication), from fontconfig's listing
// or Debian's folders, and tells how that went; a problem is written to standard error then.
const FaceFamilyStatus& LoadFaceFamily(FaceKind kind);

// Where a family's files are looked for.
struct FontSources {
    bool fontconfig = true;            // the files fontconfig lists under the family's name
    std::vector<std::string> folders;  // else <stem>-Regular.ttf, -Bold, -Italic, -BoldItalic here
};
// Where Debian installs the Liberation families.
std::vector<std::string> DebianFontFolders();

// One load of the kind's family into the application's font database from `sources`, then the
// check that the family resolves to itself. Reports nothing.
FaceFamilyStatus LoadFamilyFiles(FaceKind kind, const FontSources& sources);

// The style hint Qt substitutes by when the family is missing.
QFont::StyleHint StyleHintOf(FaceKind kind);

}  // namespace qx::ui::qt
