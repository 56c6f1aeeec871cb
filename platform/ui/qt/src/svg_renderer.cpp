/*
 * Draws a subset of SVG with QPainter and turns pictures into cached images. RenderSvg parses the
 * text into a tree of nodes, maps the view box onto the target rectangle, collects the gradients
 * and then walks the tree. On the way down each element derives its style from its parent's, and
 * shapes and text alike become painter paths that are filled and stroked. PictureImage wraps this
 * for callers that want a bitmap, and its cache, guarded by a mutex, is the only state kept
 * between calls apart from the constant patterns.
 */
#include "ui/qt/svg_renderer.h"

#include <QColor>
#include <QFontMetricsF>
#include <QHash>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace qx::ui::qt {
namespace {

// One XML element. A node owns its children by value, so the whole tree is freed with its root.
// The text field gathers the character data directly inside the element, not that of its children.
struct Node {
    QString tag;
    QHash<QString, QString> attributes;
    QString text;
    std::vector<Node> children;
    QString Get(const char* name, const QString& fallback = {}) const { return attributes.value(name, fallback); }
    // The whole value must be a number: a missing attribute, or one with a unit such as "12px",
    // gives the fallback.
    double Number(const char* name, double fallback = 0) const {
        bool ok = false;
        const double v = attributes.value(name).toDouble(&ok);
        return ok ? v : fallback;
    }
};

// Builds the tree without recursion; the stack holds the path from the root to the element now
// open. Returns false for malformed XML or a root other than svg, and root may then be partly
// filled.
bool Parse(const std::string& svg, Node& root) {
    QXmlStreamReader xml(QByteArray::fromStdString(svg));
    std::vector<Node*> stack;
    bool haveRoot = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            Node node;
            node.tag = xml.name().toString();
            for (const auto& a : xml.attributes()) node.attributes.insert(a.name().toString(), a.value().toString());
            if (stack.empty()) {
                if (haveRoot || node.tag != "svg") return false;
                root = std::move(node);
                haveRoot = true;
                stack.push_back(&root);
            } else {
                stack.back()->children.push_back(std::move(node));
                // The pointer stays valid although the vector may grow: a sibling is added only
                // after this element has closed and its pointer has been popped, and the ancestors
                // on the stack live in vectors that do not change meanwhile.
                stack.push_back(&stack.back()->children.back());
            }
        } else if (xml.isEndElement()) {
            if (!stack.empty()) stack.pop_back();
        } else if (xml.isCharacters() && !stack.empty()) {
            stack.back()->text += xml.text().toString();
        }
    }
    return haveRoot && !xml.hasError();
}

// Style carried down the tree.
struct Style {
    QString fill = "#000000";
    QString stroke = "none";
    double strokeWidth = 1;
    double opacity = 1;
    double fillOpacity = 1;
    QString lineCap = "butt";
    QString lineJoin = "miter";
    QString dashArray;
    QString fontFamily = "DejaVu Sans";
    double fontSize = 12;
    QString fontWeight = "normal";
    QString textAnchor = "start";
};

// Starts from a copy of the parent's style and replaces what the element itself sets, so siblings
// do not affect one another.
Style Inherit(const Style& parent, const Node& n) {
    Style s = parent;
    auto take = [&](const char* name, QString& field) {
        if (n.attributes.contains(name)) field = n.attributes.value(name);
    };
    take("fill", s.fill);
    take("stroke", s.stroke);
    take("stroke-linecap", s.lineCap);
    take("stroke-linejoin", s.lineJoin);
    take("stroke-dasharray", s.dashArray);
    take("font-family", s.fontFamily);
    take("font-weight", s.fontWeight);
    take("text-anchor", s.textAnchor);
    if (n.attributes.contains("stroke-width")) s.strokeWidth = n.Number("stroke-width", 1);
    if (n.attributes.contains("font-size")) s.fontSize = n.Number("font-size", 12);
    if (n.attributes.contains("fill-opacity")) s.fillOpacity = n.Number("fill-opacity", 1);
    // Opacity multiplies down the tree instead of being replaced: 0.5 on a group and 0.5 on a
    // shape inside it draw the shape at 0.25.
    if (n.attributes.contains("opacity")) s.opacity *= n.Number("opacity", 1);
    return s;
}

std::vector<double> Numbers(const QString& text) {
    // Matches numbers wherever they stand and skips the rest, so no separator is needed: "10-5"
    // gives 10 and -5, and "1.5.5" gives 1.5 and 0.5.
    static const QRegularExpression number(R"([-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)");
    std::vector<double> out;
    for (auto it = number.globalMatch(text); it.hasNext();) out.push_back(it.next().captured(0).toDouble());
    return out;
}

// The operations are applied in the order written, and the last one acts on a point first, as in
// SVG. With "translate(10,0) scale(2)" the point (1,0) goes to (2,0) and then to (12,0). A missing
// second scale factor repeats the first, and a missing second offset is 0.
QTransform ParseTransform(const QString& text) {
    QTransform t;
    static const QRegularExpression op(R"((translate|scale|rotate)\s*\(([^)]*)\))");
    for (auto it = op.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const auto v = Numbers(m.captured(2));
        if (m.captured(1) == "translate" && !v.empty()) t.translate(v[0], v.size() > 1 ? v[1] : 0);
        else if (m.captured(1) == "scale" && !v.empty()) t.scale(v[0], v.size() > 1 ? v[1] : v[0]);
        else if (m.captured(1) == "rotate" && !v.empty()) t.rotate(v[0]);
    }
    return t;
}

class Renderer {
public:
    explicit Renderer(QPainter& p) : p_(p) {}

    // Must run over the whole tree before Draw, because a shape may name a gradient that is
    // defined further down.
    void CollectGradients(const Node& n) {
        if (n.tag == "linearGradient") {
            Gradient g;
            g.x1 = n.Number("x1", 0);
            g.y1 = n.Number("y1", 0);
            g.x2 = n.Number("x2", 1);
            g.y2 = n.Number("y2", 0);
            for (const auto& stop : n.children)
                if (stop.tag == "stop")
                    g.stops.emplace_back(stop.Number("offset", 0), QColor(stop.Get("stop-color", "#000000")));
            gradients_[n.Get("id")] = g;
        }
        for (const auto& c : n.children) CollectGradients(c);
    }

    // Draws an element and its children in document order, so later elements cover earlier ones.
    // The save and restore pair keeps an element's transform, pen and brush from reaching its
    // siblings.
    void Draw(const Node& n, const Style& parent) {
        if (n.tag == "defs" || n.tag == "linearGradient") return;
        const Style s = Inherit(parent, n);
        p_.save();
        // The true argument combines this transform with the current one, so nested groups add up
        // and the view box mapping stays in force.
        if (n.attributes.contains("transform")) p_.setTransform(ParseTransform(n.Get("transform")), true);
        if (n.tag == "g" || n.tag == "svg") {
            for (const auto& c : n.children) Draw(c, s);
        } else if (n.tag == "text") {
            DrawText(n, s);
        } else {
            QPainterPath path;
            // Unknown tags make Shape return false and are passed over with their children. Lines
            // and polylines are stroked but not filled.
            if (Shape(n, path)) Paint(path, s, n.tag != "line" && n.tag != "polyline");
        }
        p_.restore();
    }

private:
    struct Gradient {
        double x1, y1, x2, y2;
        std::vector<std::pair<double, QColor>> stops;
    };

    bool Shape(const Node& n, QPainterPath& path) {
        if (n.tag == "rect") {
            // Either radius stands in for the other when only one is given, so rx="4" alone rounds
            // both directions by 4. With neither, both are 0 and the corners are square.
            const double rx = n.Number("rx", n.Number("ry", 0));
            path.addRoundedRect(QRectF(n.Number("x"), n.Number("y"), n.Number("width"), n.Number("height")), rx,
                                n.Number("ry", rx));
        } else if (n.tag == "circle") {
            const double r = n.Number("r");
            path.addEllipse(QPointF(n.Number("cx"), n.Number("cy")), r, r);
        } else if (n.tag == "ellipse") {
            path.addEllipse(QPointF(n.Number("cx"), n.Number("cy")), n.Number("rx"), n.Number("ry"));
        } else if (n.tag == "line") {
            path.moveTo(n.Number("x1"), n.Number("y1"));
            path.lineTo(n.Number("x2"), n.Number("y2"));
        } else if (n.tag == "polyline" || n.tag == "polygon") {
            const auto v = Numbers(n.Get("points"));
            // Points are read in pairs, and a number left over at the end is ignored.
            for (std::size_t i = 0; i + 1 < v.size(); i += 2) {
                if (i == 0) path.moveTo(v[0], v[1]);
                else path.lineTo(v[i], v[i + 1]);
            }
            if (n.tag == "polygon") path.closeSubpath();
        } else if (n.tag == "path") {
            PathData(n.Get("d"), path);
        } else {
            return false;
        }
        return true;
    }

    // Adds an elliptical arc from the path's current position, which must equal from, to the point
    // to. A radius of 0 gives a straight line.
    static void ArcTo(QPainterPath& path, QPointF from, double rx, double ry, bool large, bool sweep, QPointF to) {
        // Endpoint to centre parameterisation (rotation 0), then Qt's angles (counter-clockwise).
        rx = std::fabs(rx);
        ry = std::fabs(ry);
        if (rx == 0 || ry == 0) {
            path.lineTo(to);
            return;
        }
        const double x1 = (from.x() - to.x()) / 2, y1 = (from.y() - to.y()) / 2;
        const double lambda = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
        // Radii too small to reach both ends are enlarged in proportion. From (0,0) to (20,0) with
        // radii of 5, lambda is 100 / 25 = 4, so both radii double to 10, half the distance.
        if (lambda > 1) {
            rx *= std::sqrt(lambda);
            ry *= std::sqrt(lambda);
        }
        const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
        const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
        double coef = den == 0 ? 0 : std::sqrt(std::max(0.0, num / den));
        // Two centres fit the same ends and radii; the sign chooses between them according to the
        // flags.
        if (large == sweep) coef = -coef;
        const double cxp = coef * rx * y1 / ry, cyp = -coef * ry * x1 / rx;
        const double cx = cxp + (from.x() + to.x()) / 2, cy = cyp + (from.y() + to.y()) / 2;
        auto angle = [](double ux, double uy, double vx, double vy) {
            return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy) * 180 / M_PI;
        };
        const double theta = angle(1, 0, (x1 - cxp) / rx, (y1 - cyp) / ry);
        double delta = angle((x1 - cxp) / rx, (y1 - cyp) / ry, (-x1 - cxp) / rx, (-y1 - cyp) / ry);
        // atan2 yields a turn between -180 and 180 degrees, so a full circle is added or taken
        // away when its direction disagrees with sweep: without sweep, 90 becomes -270.
        if (!sweep && delta > 0) delta -= 360;
        if (sweep && delta < 0) delta += 360;
        // With y pointing down, theta and delta grow clockwise on screen, which is why both are
        // negated for Qt.
        path.arcTo(QRectF(cx - rx, cy - ry, 2 * rx, 2 * ry), -theta, -delta);
    }

    // Runs through the tokens with a current point, the start of the subpath and the last control
    // point as its state. A command letter stays in force until the next one, so "L 1 1 2 2" draws
    // two lines. Lower-case letters are relative to the current point, which base expresses as an
    // offset.
    static void PathData(const QString& d, QPainterPath& path) {
        static const QRegularExpression token(R"([MmLlHhVvCcSsQqTtAaZz]|[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)");
        std::vector<QString> tokens;
        for (auto it = token.globalMatch(d); it.hasNext();) tokens.push_back(it.next().captured(0));
        QChar command = 'M';
        QPointF current, start, lastControl;
        QChar lastCommand;
        std::size_t i = 0;
        // Gives 0 once the tokens run out, so a final command cut short still completes. Values
        // are read in separate declarations because C++ does not fix the order in which function
        // arguments are evaluated.
        auto num = [&]() { return i < tokens.size() ? tokens[i++].toDouble() : 0.0; };
        auto isNumber = [&]() { return i < tokens.size() && !tokens[i][0].isLetter(); };
        while (i < tokens.size()) {
            if (tokens[i][0].isLetter()) command = tokens[i++][0];
            const bool rel = command.isLower();
            const QPointF base = rel ? current : QPointF(0, 0);
            const QChar c = command.toUpper();
            if (c == 'Z') {
                path.closeSubpath();
                // Closing returns to the start of the subpath, so a relative command after it
                // counts from there.
                current = start;
                lastCommand = c;
                continue;
            }
            // A drawing command without a number after it ends the parsing; what was built so far
            // is kept.
            if (!isNumber()) break;
            if (c == 'M') {
                const double x = num(), y = num();
                current = base + QPointF(x, y);
                path.moveTo(current);
                start = current;
                command = rel ? 'l' : 'L';  // further pairs are lines
            } else if (c == 'L') {
                const double x = num(), y = num();
                current = base + QPointF(x, y);
                path.lineTo(current);
            } else if (c == 'H') {
                const double x = num();
                current.setX(rel ? current.x() + x : x);
                path.lineTo(current);
            } else if (c == 'V') {
                const double y = num();
                current.setY(rel ? current.y() + y : y);
                path.lineTo(current);
            } else if (c == 'C' || c == 'S') {
                QPointF c1;
                if (c == 'C') {
                    const double x = num(), y = num();
                    c1 = base + QPointF(x, y);
                } else {
                    // The smooth form mirrors the previous control point about the current point:
                    // with the current point at (10,10) and the control at (8,6) it gives (12,14).
                    // Without a preceding curve of the same kind, the current point itself is
                    // used.
                    c1 = (lastCommand == 'C' || lastCommand == 'S') ? 2 * current - lastControl : current;
                }
                const double x2 = num(), y2 = num(), x = num(), y = num();
                const QPointF c2 = base + QPointF(x2, y2), end = base + QPointF(x, y);
                path.cubicTo(c1, c2, end);
                lastControl = c2;
                current = end;
            } else if (c == 'Q' || c == 'T') {
                QPointF c1;
                if (c == 'Q') {
                    const double x = num(), y = num();
                    c1 = base + QPointF(x, y);
                } else {
                    c1 = (lastCommand == 'Q' || lastCommand == 'T') ? 2 * current - lastControl : current;
                }
                const double x = num(), y = num();
                const QPointF end = base + QPointF(x, y);
                path.quadTo(c1, end);
                // The mirrored point is stored for T as well, so a run of T commands keeps
                // mirroring from one to the next.
                lastControl = c1;
                current = end;
            } else if (c == 'A') {
                const double rx = num(), ry = num();
                num();  // rotation: the pictures use none
                const bool large = num() != 0, sweep = num() != 0;
                const double x = num(), y = num();
                const QPointF end = base + QPointF(x, y);
                ArcTo(path, current, rx, ry, large, sweep, end);
                current = end;
            }
            lastCommand = c;
        }
    }

    // Makes the brush for fills and strokes alike. No value, "none", an unknown gradient or an
    // unreadable colour all give no brush, which draws nothing.
    QBrush Fill(const QString& value, const QRectF& box, double opacity) {
        if (value == "none" || value.isEmpty()) return Qt::NoBrush;
        if (value.startsWith("url(#")) {
            // Cuts off the leading "url(#" and the closing bracket: "url(#sky)" has 9 characters,
            // so 3 are taken from position 5, giving "sky".
            const QString id = value.mid(5, value.size() - 6);
            auto it = gradients_.find(id);
            if (it == gradients_.end()) return Qt::NoBrush;
            const Gradient& g = it->second;
            // Gradient ends are fractions of the shape's bounding box. For a box starting at 10
            // and 40 wide, x1 = 0 and x2 = 0.5 run from 10 to 30.
            QLinearGradient lg(box.left() + g.x1 * box.width(), box.top() + g.y1 * box.height(),
                               box.left() + g.x2 * box.width(), box.top() + g.y2 * box.height());
            for (const auto& [offset, color] : g.stops) {
                QColor c = color;
                c.setAlphaF(c.alphaF() * opacity);
                lg.setColorAt(offset, c);
            }
            return QBrush(lg);
        }
        QColor c(value);
        if (!c.isValid()) return Qt::NoBrush;
        c.setAlphaF(opacity);
        return QBrush(c);
    }

    QPen Stroke(const Style& s, const QRectF& box) {
        // Only the general opacity applies here; fill-opacity belongs to the fill.
        const QBrush brush = Fill(s.stroke, box, s.opacity);
        if (brush.style() == Qt::NoBrush) return Qt::NoPen;
        QPen pen(brush, s.strokeWidth);
        pen.setCapStyle(s.lineCap == "round" ? Qt::RoundCap : s.lineCap == "square" ? Qt::SquareCap : Qt::FlatCap);
        pen.setJoinStyle(s.lineJoin == "round" ? Qt::RoundJoin : s.lineJoin == "bevel" ? Qt::BevelJoin : Qt::MiterJoin);
        const auto dashes = Numbers(s.dashArray);
        if (!dashes.empty() && s.strokeWidth > 0) {
            QList<qreal> pattern;
            // Qt counts dashes in pen widths, while SVG gives lengths: a dash of 5 with a width of
            // 2 becomes 2.5. The check on the width above prevents a division by zero.
            for (double d : dashes) pattern << d / s.strokeWidth;
            // Qt expects dash and gap in pairs, so an odd list is repeated once: 1, 2, 3 becomes
            // 1, 2, 3, 1, 2, 3.
            if (pattern.size() % 2) pattern << pattern;
            pen.setDashPattern(pattern);
        }
        return pen;
    }

    void Paint(const QPainterPath& path, const Style& s, bool fill) {
        const QRectF box = path.boundingRect();
        p_.setBrush(fill ? Fill(s.fill, box, s.opacity * s.fillOpacity) : QBrush(Qt::NoBrush));
        p_.setPen(Stroke(s, box));
        p_.drawPath(path);
    }

    void DrawText(const Node& n, const Style& s) {
        QFont font(s.fontFamily.split(',').first().trimmed());
        // A pixel size must be above 0, so tiny sizes are raised to 1.
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(s.fontSize))));
        font.setWeight(s.fontWeight == "bold" ? QFont::Bold : QFont::Normal);
        const QString text = n.text.simplified();
        const QFontMetricsF metrics(font);
        double x = n.Number("x"), y = n.Number("y");
        const double width = metrics.horizontalAdvance(text);
        // The text is always placed by its left end, so the anchor is turned into a shift. A
        // centred text 40 wide at x = 100 starts at 80.
        if (s.textAnchor == "middle") x -= width / 2;
        else if (s.textAnchor == "end") x -= width;
        QPainterPath path;
        // Text is drawn as outlines, so it takes gradients and opacity through Fill like any
        // shape. The y value is the baseline, not the top.
        path.addText(QPointF(x, y), font, text);
        p_.setPen(Qt::NoPen);
        p_.setBrush(Fill(s.fill, path.boundingRect(), s.opacity * s.fillOpacity));
        p_.drawPath(path);
    }

    QPainter& p_;
    std::map<QString, Gradient> gradients_;
};

}  // namespace

// Returns false before touching the painter when the SVG cannot be parsed or its box has no area.
// On success the painter's state is put back as it was.
bool RenderSvg(QPainter& painter, const std::string& svg, const QRectF& target) {
    Node root;
    if (!Parse(svg, root)) return false;
    auto box = Numbers(root.Get("viewBox"));
    // Without four numbers in viewBox, the box starts at the origin and takes the root's width and
    // height, or 32 for either one missing.
    if (box.size() != 4) box = {0, 0, root.Number("width", 32), root.Number("height", 32)};
    if (box[2] <= 0 || box[3] <= 0) return false;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.translate(target.topLeft());
    // Each axis scales on its own, so a target of other proportions stretches the picture. With
    // the box "10 10 100 50" and a target of 200 by 100 at the origin, both factors are 2 and the
    // point (60,35) lands on (100,50).
    painter.scale(target.width() / box[2], target.height() / box[3]);
    painter.translate(-box[0], -box[1]);
    Renderer r(painter);
    r.CollectGradients(root);
    r.Draw(root, Style{});
    painter.restore();
    return true;
}

// Renders a picture at the given size, or at its own size, at least 1 by 1, when either dimension
// is not positive.
QImage PictureImage(const Picture& picture, QSize size) {
    if (size.isEmpty()) size = QSize(std::max(1, picture.width), std::max(1, picture.height));
    static std::mutex lock;
    static std::map<std::tuple<std::string, int, int>, QImage> cache;
    // The key is the name and size, not the SVG text, so pictures with different content need
    // different names.
    const auto key = std::make_tuple(picture.name, size.width(), size.height());
    // The lock is held through the rendering, so threads asking for the same picture do not render
    // it twice.
    std::lock_guard<std::mutex> guard(lock);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The block ends the painter before the image is copied into the cache. If RenderSvg
        // returns false, the image stays fully transparent and is cached like that.
        QPainter p(&image);
        RenderSvg(p, picture.svg, QRectF(0, 0, size.width(), size.height()));
    }
    cache.emplace(key, image);
    return image;
}

}  // namespace qx::ui::qt
