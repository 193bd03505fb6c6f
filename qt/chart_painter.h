#pragma once
// Paints a drawing surface's display list: its user scale spans the area inside the border, y
// may grow upwards, texts stand with their top-left corner at their point.
#include <QFont>
#include <QFrame>
#include <QString>

#include "platform/drawing_surface.h"

class QPainter;

namespace tillora {

QColor to_qcolor(Rgb colour);

// The font in which a text command of a surface is painted; a text drawn before any size was set
// gets the area's initial size.
QFont surface_text_font(const DrawCommand& text, const QString& font_family);

// Paints `surface` into `area` (the surface's client rectangle in the painter's coordinates).
void paint_surface(QPainter& painter, const QRect& area, const DrawingSurface& surface,
                   const QString& font_family);

class ChartWidget : public QFrame {
public:
    ChartWidget(const DrawingSurface& surface, QString font_family, QWidget* parent);
    const QString& font_family() const { return font_family_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const DrawingSurface& surface_;
    QString font_family_;
};

}  // namespace tillora
