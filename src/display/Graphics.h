#pragma once

#include <QBrush>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

#include <cstdint>
#include <limits>
#include <vector>

class QPainter;

namespace tessaru {

class DisplayObject;

// One colour stop of a gradient fill: ratio 0…1 along the gradient.
struct GradientStop {
    double ratio{0.0};
    uint32_t color{0};
    double alpha{1.0};
};

// A node's vector drawing list. Shapes drawn between beginFill and endFill form one path filled
// with the even–odd rule, so a shape inside another cuts a hole. A line style, when set, strokes
// every shape drawn after it. Colours are 0xRRGGBB with a separate alpha. Every change repaints
// the owning node.
class Graphics {
public:
    explicit Graphics(DisplayObject* owner) : m_owner(owner) {}
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    void clear();
    void beginFill(uint32_t rgb, double alpha = 1.0);
    // A linear gradient from `from` to `to` (local coordinates).
    void beginLinearGradientFill(const std::vector<GradientStop>& stops, QPointF from, QPointF to);
    void beginRadialGradientFill(const std::vector<GradientStop>& stops, QPointF center, double radius);
    void endFill();
    // thickness 0 is a hairline; NaN (or lineStyle() with no arguments) switches strokes off.
    void lineStyle(double thickness = std::numeric_limits<double>::quiet_NaN(), uint32_t rgb = 0, double alpha = 1.0);

    void drawRect(double x, double y, double w, double h);
    // Corners with radii (not diameters) top-left, top-right, bottom-left, bottom-right; each is
    // limited to half the shorter side.
    void drawRoundRectComplex(double x, double y, double w, double h, double tl, double tr, double bl, double br);
    void drawRoundRect(double x, double y, double w, double h, double radius);
    void drawCircle(double cx, double cy, double r);
    void drawEllipse(double x, double y, double w, double h);
    void drawPolygon(const QPolygonF& points);
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void drawPath(const QPainterPath& path);

    [[nodiscard]] bool isEmpty() const;
    // Bounds in the owner's space, with or without the strokes' width.
    [[nodiscard]] QRectF bounds(bool withStrokes) const;
    [[nodiscard]] bool contains(QPointF p) const;
    // The filled area (all fills), for masks.
    [[nodiscard]] QPainterPath fillArea() const;
    // Whether the path is exactly one rectangle.
    [[nodiscard]] static bool isSingleRect(const QPainterPath& path);
    // True when the drawing is only solid, opaque-or-not axis-aligned rectangles without strokes:
    // cheap enough to paint directly at any size.
    [[nodiscard]] bool isSimpleRects() const;
    // The rectangle when the drawing is one opaque solid rectangle without strokes, else empty.
    [[nodiscard]] QRectF opaqueRect() const;
    void paint(QPainter& painter) const;

private:
    struct Command {
        QPainterPath path;
        QBrush brush;
        QPen pen;
        bool fill{false};
        bool stroke{false};
        bool rectOnly{true};
    };
    void flushFill();
    void addShape(const QPainterPath& shape, bool isRect);
    void changed();

    DisplayObject* m_owner;
    std::vector<Command> m_commands;
    std::vector<Command> m_pendingStrokes;
    QPainterPath m_fillPath;
    QBrush m_fillBrush;
    bool m_filling{false};
    bool m_fillRectOnly{true};
    QPen m_pen;
    bool m_stroking{false};
    QPointF m_penPos;
    QPolygonF m_openLine;
    mutable QPainterPath m_fillArea;
    mutable bool m_fillAreaValid{false};
};

} // namespace tessaru
