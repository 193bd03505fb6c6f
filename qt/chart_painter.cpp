/*
 * Paints a drawing surface's display list of lines, boxes and texts into a rectangle, mapping the
 * surface's user scale linearly onto that rectangle. paint_surface does the mapping and drawing
 * under a clip and a saved painter state. ChartWidget keeps a reference to the surface and paints
 * it into its contents rectangle on every paint event.
 */
#include "qt/chart_painter.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <cmath>

#include "qt/text.h"

namespace tillora {

// The colour is packed as 0xRRGGBB: 0x336699 gives red 0x33, green 0x66 and blue 0x99.
QColor to_qcolor(Rgb colour) {
    return QColor((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
}

QFont surface_text_font(const DrawCommand& text, const QString& font_family) {
    QFont font(font_family);
    // A size of zero or below means none was set, and 8.25 points is used.
    font.setPointSizeF(text.font_size > 0 ? text.font_size : 8.25);
    font.setBold(text.bold);
    return font;
}

void paint_surface(QPainter& painter, const QRect& area, const DrawingSurface& surface,
                   const QString& font_family) {
    const UserScale& s = surface.scale();
    const double w = s.right - s.left, h = s.bottom - s.top;
    // A scale with no width or height would divide by zero, so nothing is painted. With left 0,
    // right 100, an area at 10 and 200 wide, x = 25 maps to 10 + 25/100*200 = 60. A top above the
    // bottom gives a negative h, so y grows upwards.
    if (w == 0 || h == 0) return;
    auto to_x = [&](double x) { return area.left() + (x - s.left) / w * area.width(); };
    auto to_y = [&](double y) { return area.top() + (y - s.top) / h * area.height(); };

    // The clip, pen, brush and font set below go back to the caller's at restore.
    painter.save();
    painter.setClipRect(area);
    for (const DrawCommand& c : surface.commands()) {
        const QColor colour = to_qcolor(c.colour);
        switch (c.kind) {
            case DrawCommand::Kind::Line:
                painter.setPen(QPen(colour, 1));
                painter.drawLine(QPointF(to_x(c.x1), to_y(c.y1)), QPointF(to_x(c.x2), to_y(c.y2)));
                break;
            case DrawCommand::Kind::Box: {
                const QRectF box =
                    QRectF(QPointF(to_x(c.x1), to_y(c.y1)), QPointF(to_x(c.x2), to_y(c.y2)))
                        .normalized();
                // A filled box still gets its outline in the same colour.
                if (c.filled) painter.fillRect(box, colour);
                painter.setPen(QPen(colour, 1));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(box);
                break;
            }
            case DrawCommand::Kind::Text: {
                const QFont font = surface_text_font(c, font_family);
                painter.setFont(font);
                painter.setPen(colour);
                const QFontMetricsF metrics(font);
                const QPointF top_left(to_x(c.x1), to_y(c.y1));
                // drawText places the baseline, so adding the ascent puts the text's top at its
                // point.
                painter.drawText(QPointF(top_left.x(), top_left.y() + metrics.ascent()),
                                 from_model_text(c.text));
                break;
            }
        }
    }
    painter.restore();
}

ChartWidget::ChartWidget(const DrawingSurface& surface, QString font_family, QWidget* parent)
    : QFrame(parent), surface_(surface), font_family_(std::move(font_family)) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setFocusPolicy(Qt::NoFocus);
}

void ChartWidget::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The frame paints its border first, and the surface is painted within the border.
    paint_surface(painter, contentsRect(), surface_, font_family_);
}

}  // namespace tillora
