/*
 * Builds the desktop main window from the `Tillora` model and keeps the two in step. `build`
 * creates one widget per model control, placed by converting twips to pixels, and records each
 * widget by name. Each `bind_*` method then looks up that widget and installs a sync callback as
 * the control's `on_changed`, which copies the model's state into the widget and runs once at
 * once. Widget signals pass the user's actions into the model through `guard`, which catches
 * faults, reports them once and then applies the model's outer size. The model's stacking order
 * drives which widgets are in front through `restack`, and one picture area stands in for every
 * plant picture.
 */
#include "qt/main_window_view.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <algorithm>

#include "qt/chart_painter.h"
#include "qt/text.h"

namespace tillora {

// A picture area: an optional border, a background, and one image drawn at its own size from
// the top-left corner inside the border, cut off where it does not fit. A missing image draws
// nothing.
class PictureArea : public QFrame {
public:
    // `scale` multiplies the image's pixel size when it is drawn. A null `background` keeps the
    // inherited palette, and auto-fill paints the palette's Window colour behind the image.
    PictureArea(QWidget* parent, bool border, const QColor* background, double scale)
        : QFrame(parent), scale_(scale) {
        if (border) setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        setFocusPolicy(Qt::NoFocus);
        setAutoFillBackground(true);
        if (background) {
            QPalette p = palette();
            p.setColor(QPalette::Window, *background);
            setPalette(p);
        }
    }
    void set_picture(const QString& resource) {
        // A resource that cannot be loaded also yields a null pixmap, so `has_picture` is false
        // and only the frame and background are painted.
        pixmap_ = resource.isEmpty() ? QPixmap() : QPixmap(resource);
        update();
    }
    bool has_picture() const { return !pixmap_.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override {
        // The base class paints the border first, so the image lies over it; the clip to the
        // contents rectangle keeps the image inside the border.
        QFrame::paintEvent(event);
        if (pixmap_.isNull()) return;
        QPainter painter(this);
        const QRect inside = contentsRect();
        painter.setClipRect(inside);
        // At scale 1.25 a 100 x 80 image is drawn 125 x 100 pixels, stretched into that rectangle.
        const QSize size(qRound(pixmap_.width() * scale_), qRound(pixmap_.height() * scale_));
        painter.drawPixmap(QRect(inside.topLeft(), size), pixmap_);
    }

private:
    double scale_;
    QPixmap pixmap_;
};

namespace {

// A label that tells its model about a click.
class ClickLabel : public QLabel {
public:
    using QLabel::QLabel;
    // Left unset, a click does nothing.
    std::function<void()> clicked;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        QLabel::mouseReleaseEvent(event);
        // Only a left-button release inside the label counts, so a press dragged off the label
        // before release is not a click.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            clicked)
            clicked();
    }
};

// Number 7 gives ":/plants/plant_007.png", padded to three digits; 123 gives plant_123.
QString plant_resource(int n) {
    return QStringLiteral(":/plants/plant_%1.png").arg(n, 3, 10, QLatin1Char('0'));
}

// The plant-picture number in a stacking name "Pflanze(n)", or -1.
int plant_number(const std::string& name) {
    // "Pflanze(12)" has 11 characters, so substr(8, 2) is "12" and the result is 12. The prefix
    // test fails first for an empty name, so `back()` is never reached on it.
    if (name.rfind("Pflanze(", 0) != 0 || name.back() != ')') return -1;
    return std::stoi(name.substr(8, name.size() - 9));
}

}  // namespace

MainWindowView::MainWindowView(Tillora& model, QtHost& host, QWidget* parent)
    : QMainWindow(parent), model_(model), host_(host) {
    // Without a primary screen, `scale_` stays 1.0; at 120 logical dots per inch it is 1.25.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        scale_ = screen->logicalDotsPerInchY() / 96.0;
    family_ = sans_family();
    setFont(font(8.25));
    setWindowTitle(from_model_text(model_.Caption));
    const QIcon icon(QStringLiteral(":/icon.png"));
    // The icon is set only when its resource actually loads.
    if (!icon.pixmap(16, 16).isNull()) setWindowIcon(icon);
    // The host is given this window before `build` runs, so message boxes and modal windows shown
    // from then on belong to it.
    host_.set_parent(this);
    build();
    place_at_start();
}

MainWindowView::~MainWindowView() {
    // The model can outlive the view. Clearing every callback stops the model from calling syncs
    // that capture this view and its destroyed widgets.
    for (Control* c : hooked_) c->on_changed = nullptr;
    model_.stacking.on_changed = nullptr;
}

// At scale 1.0, 1695 twips give 113 pixels. At 1.25 they give 141.25, which rounds to 141.
int MainWindowView::px(int twips) const { return qRound(twips / 15.0 * scale_); }

QFont MainWindowView::font(double points, bool bold) const {
    QFont f(family_);
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QWidget* MainWindowView::control(const std::string& name) const {
    auto it = widgets_.find(name);
    return it == widgets_.end() ? nullptr : it->second;
}

QWidget* MainWindowView::add(QWidget* w, const std::string& name, QWidget* container, int left,
                             int top, int width, int height) {
    // Inside a bordered picture area places count from inside the border.
    QPoint origin;
    // A bordered container's children are measured from inside its border, so the frame style must
    // be set before children are added; that is why `PictureArea` sets it in its constructor.
    // Group boxes and the plain client widget measure from their own top-left corner.
    if (auto* frame = qobject_cast<QFrame*>(container);
        frame && !qobject_cast<QGroupBox*>(container))
        origin = frame->contentsRect().topLeft();
    w->setObjectName(QString::fromStdString(name));
    w->setGeometry(origin.x() + px(left), origin.y() + px(top), px(width), px(height));
    // A repeated name replaces the earlier entry. "Pflanze" is the only name here that does not
    // come from a model control.
    widgets_[name] = w;
    return w;
}

void MainWindowView::hook(Control& m, std::function<void()> sync) {
    m.on_changed = sync;
    hooked_.push_back(&m);
    // Running the sync at once makes the widget show the model's current state without waiting for
    // a change.
    sync();
}

void MainWindowView::sync_common(const Control& m, QWidget* w) {
    // The widget's state is changed only when the two disagree. For example, a model that is
    // visible while its widget is hidden gets its widget shown.
    if (w->isHidden() == m.visible()) w->setVisible(m.visible());
}

void MainWindowView::bind_label(Label& m) {
    // The cast relies on `build` having created this name's widget as a `ClickLabel`, so binding
    // must follow creation.
    auto* w = static_cast<ClickLabel*>(control(m.name()));
    w->clicked = [this, &m] { guard([&m] { m.click(); }); };
    // The application palette is captured once, so the two system colour values always resolve to
    // the application's colours rather than to the label's palette, which this sync itself
    // rewrites.
    const QPalette base = QApplication::palette();
    hook(m, [this, &m, w, base] {
        w->setText(from_model_text(m.caption()));
        QPalette p = w->palette();
        const Rgb fore = m.fore_colour();
        const QColor colour = fore == kWindowText         ? base.color(QPalette::WindowText)
                              : fore == kWindowBackground ? base.color(QPalette::Window)
                                                          : to_qcolor(fore);
        // Setting all three colour groups keeps the colour when the window is inactive or the
        // label is disabled.
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            p.setColor(group, QPalette::WindowText, colour);
        w->setPalette(p);
        sync_common(m, w);
    });
}

void MainWindowView::bind_list(List& m) {
    auto* w = static_cast<QComboBox*>(control(m.name()));
    auto sync = [this, &m, w] {
        const QSignalBlocker blocker(w);
        const auto& entries = m.entries();
        // Items that already match the model are kept. Widget [A,B] with model [A,B,C] keeps 2 and
        // appends C. Model [A,X] mismatches at 1 and rebuilds all. Model [A] has fewer entries
        // than the widget, so it also rebuilds.
        int kept = w->count();
        if (kept > static_cast<int>(entries.size())) kept = 0;
        for (int i = 0; i < kept; ++i)
            if (w->itemText(i) != from_model_text(entries[i])) kept = 0;
        if (kept == 0 && w->count() > 0) w->clear();
        for (int i = kept; i < static_cast<int>(entries.size()); ++i)
            w->addItem(from_model_text(entries[i]));
        if (w->currentIndex() != m.selected()) w->setCurrentIndex(m.selected());
        sync_common(m, w);
    };
    hook(m, sync);
    // `activated` fires only for the user's choice. The sync afterwards puts the widget back on
    // the model's selection, so a locked list snaps back to its old entry.
    QObject::connect(w, &QComboBox::activated, this, [this, &m, sync](int i) {
        // A locked list keeps its selection; the model still selects in code.
        if (!m.locked()) guard([&m, i] { m.select(i); });
        sync();
    });
}

void MainWindowView::bind_option(OptionButton& m) {
    auto* w = static_cast<QRadioButton*>(control(m.name()));
    w->setText(from_model_text(m.caption()));
    hook(m, [this, &m, w] {
        {
            const QSignalBlocker blocker(w);
            // Blocking keeps `setChecked` from emitting `toggled` and feeding the model's own
            // value back into it.
            w->setChecked(m.value());
        }
        // Of an option group the Tab key visits the selected button only.
        w->setFocusPolicy(m.value() ? Qt::StrongFocus : Qt::ClickFocus);
        sync_common(m, w);
    });
    // In the exclusive group, one choice toggles two buttons. Only the one switched on calls the
    // model, so each user choice makes one model call.
    QObject::connect(w, &QRadioButton::toggled, this, [this, &m](bool on) {
        if (!on) return;
        guard([&m] {
            m.set_value(true);
            if (m.on_click) m.on_click();
        });
    });
}

void MainWindowView::bind_button(Button& m) {
    auto* w = static_cast<QPushButton*>(control(m.name()));
    w->setText(from_model_text(m.caption()));
    // Neither button becomes a default button that the Return key would press.
    w->setAutoDefault(false);
    w->setDefault(false);
    hook(m, [this, &m, w] { sync_common(m, w); });
    QObject::connect(w, &QPushButton::clicked, this, [this, &m] { guard([&m] { m.click(); }); });
}

// Frames and picture areas mirror only their visibility.
void MainWindowView::bind_frame(Control& m, const std::string& widget_name) {
    QWidget* w = control(widget_name);
    hook(m, [this, &m, w] { sync_common(m, w); });
}

void MainWindowView::bind_text_box(TextBox& m) {
    auto* w = static_cast<QLineEdit*>(control(m.name()));
    auto sync = [this, &m, w] {
        const QString text = from_model_text(m.text());
        // The text is replaced only when it differs, so an edit echoed back by the model leaves
        // the cursor alone. Otherwise the cursor is clamped: position 8 in a new 5-character text
        // becomes 5.
        if (w->text() != text) {
            const QSignalBlocker blocker(w);
            const int cursor = w->cursorPosition();
            w->setText(text);
            w->setCursorPosition(std::min(cursor, static_cast<int>(text.size())));
        }
        sync_common(m, w);
    };
    hook(m, sync);
    // `textEdited` fires only for user edits, not for `setText`. The sync afterwards shows the
    // text the model kept, which replaces the edit if the model stored something else.
    QObject::connect(w, &QLineEdit::textEdited, this, [this, &m, sync](const QString& text) {
        guard([&m, &text] { m.set_text(to_model_text(text)); });
        sync();
    });
}

void MainWindowView::bind_surface(DrawingSurface& m) {
    QWidget* w = control(m.name());
    hook(m, [this, &m, w] {
        sync_common(m, w);
        // Each model change repaints the chart, in addition to mirroring its visibility.
        w->update();
    });
}

void MainWindowView::build() {
    Tillora& m = model_;
    QMenuBar* bar = menuBar();
    // A non-native bar stays inside the window, so its height is part of the window's geometry in
    // `place_at_start`.
    bar->setNativeMenuBar(false);
    // Both menu entries are plain actions on the bar itself, with no drop-down menus.
    QAction* menu_exit = bar->addAction(from_model_text(m.Menu.caption()));
    QAction* menu_about = bar->addAction(from_model_text(m.About.caption()));
    connect(menu_exit, &QAction::triggered, this,
            [this] { guard([this] { model_.Menu.click(); }); });
    connect(menu_about, &QAction::triggered, this,
            [this] { guard([this] { model_.About.click(); }); });

    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("client"));
    setCentralWidget(client_);

    const QFont normal = font(9.75);
    const QFont bold = font(9.75, true);
    const QColor yellow = to_qcolor(kYellow);
    const QColor white = to_qcolor(kWhite);

    auto label = [&](const Label& lm, QWidget* container, int l, int t, int w, int h,
                     const QFont& f, bool border = true) {
        auto* lw = new ClickLabel(container);
        add(lw, lm.name(), container, l, t, w, h);
        lw->setFont(f);
        lw->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        lw->setWordWrap(true);
        lw->setAutoFillBackground(true);
        if (border) lw->setFrameStyle(QFrame::Box | QFrame::Plain);
        return lw;
    };
    auto list = [&](const List& lm, QWidget* container, int l, int t, int w, int h) {
        auto* cw = new QComboBox(container);
        add(cw, lm.name(), container, l, t, w, h);
        cw->setFont(normal);
        cw->setEditable(false);
        cw->setMaxVisibleItems(8);
        QPalette p = cw->palette();
        p.setColor(QPalette::Button, yellow);
        p.setColor(QPalette::Base, yellow);
        cw->setPalette(p);
        return cw;
    };
    auto option = [&](const OptionButton& om, QWidget* container, int l, int t, int w, int h) {
        auto* rw = new QRadioButton(container);
        add(rw, om.name(), container, l, t, w, h);
        rw->setFont(normal);
        return rw;
    };

    // Compartment choice and chart.
    auto* compartments = new QButtonGroup(this);
    // The button group is exclusive, so checking one option unchecks the other.
    compartments->addButton(option(m.Compartment[0], client_, 120, 120, 1695, 495), 0);
    compartments->addButton(option(m.Compartment[1], client_, 2160, 120, 2175, 495), 1);
    add(new ChartWidget(m.Diagramm, chart_family(), client_), m.Diagramm.name(), client_, 120, 720,
        4335, 3735);

    // The two compartment frames.
    for (int c = 0; c < 2; ++c) {
        // Both compartment frames take the same place; which one is seen follows the model's
        // visibility and stacking.
        auto* frame = new QGroupBox(from_model_text(m.Kompartimenttyp[c].caption()), client_);
        add(frame, m.Kompartimenttyp[c].name(), client_, 0, 4800, 4455, 5655);
        list(m.Standort[c], frame, 120, 240, 4215, 360);
        list(m.Kultur[c], frame, 120, 720, 4215, 360);
        list(m.BBCH_Stadium[c], frame, 120, 1200, 4215, 360);
        label(m.Label1[c], frame, 120, 1680, 3015, 375, normal);
        list(m.L_BBCH_Kode[c], frame, 3240, 1680, 1095, 360);
        // Each compartment owns `Label2` entries 4c to 4c+3. From top to bottom they are placed in
        // the order 4c, 4c+1, 4c+3, 4c+2.
        label(m.Label2[4 * c], frame, 120, 2160, 4215, 375, normal);
        label(m.Label2[4 * c + 1], frame, 120, 2760, 4215, 375, normal);
        label(m.Label2[4 * c + 3], frame, 120, 3240, 4215, 375, normal);
        label(m.Label2[4 * c + 2], frame, 120, 3720, 4215, 375, normal);
        label(m.Label3[c], frame, 120, 4200, 4215, 375, normal);
        label(m.Label4[c], frame, 120, 4680, 4215, 375, normal);
        label(m.Label5[c], frame, 120, 5160, 4215, 375, normal);
    }
    const QPixmap date_cursor(QStringLiteral(":/cursor_sw_date.png"));
    // `Label2(4)` is the first date label of compartment 1. The cursor's hotspot is its top-left
    // pixel, and the cursor is set only if the image loads.
    if (!date_cursor.isNull()) control(m.Label2[4].name())->setCursor(QCursor(date_cursor, 0, 0));

    // Result fields.
    label(m.L_abs_Datum, client_, 4560, 6960, 1215, 375, bold);
    auto* results = new QGroupBox(client_);
    add(results, m.Ergebnisse.name(), client_, 4440, 7320, 1335, 3135);
    label(m.L_rel_Datum_emergence, results, 120, 240, 1095, 375, bold);
    label(m.L_rel_Datum_harvest, results, 120, 720, 1095, 375, bold);
    label(m.L_Julian, results, 120, 1200, 1095, 375, bold);
    label(m.Interception, results, 120, 1680, 1095, 375, normal);
    // `Nom_Rate` is the one text box. It is centred and yellow like the lists.
    auto* rate = new QLineEdit(results);
    add(rate, m.Nom_Rate.name(), results, 120, 2160, 1095, 375);
    rate->setFont(normal);
    rate->setAlignment(Qt::AlignCenter);
    {
        QPalette p = rate->palette();
        p.setColor(QPalette::Base, yellow);
        rate->setPalette(p);
    }
    label(m.Rate, results, 120, 2640, 1095, 375, bold);

    // The hidden rainfall options and the "Exit" button.
    auto* series = new QButtonGroup(this);
    series->addButton(option(m.Szenario[0], client_, 120, 4440, 2655, 495), 0);
    series->addButton(option(m.Szenario[1], client_, 2160, 4440, 2175, 495), 1);
    auto* ende = new QPushButton(client_);
    add(ende, m.Ende.name(), client_, 5640, 8040, 1935, 2415);
    ende->setFont(bold);

    // Picture stack: the plant pictures and the empty area on one spot.
    plant_ = new PictureArea(client_, true, &white, scale_);
    // The plant area and the empty area share one top-left corner but differ in width; `restack`
    // decides which lies in front.
    add(plant_, "Pflanze", client_, 4440, 720, 2955, 6015);
    add(new PictureArea(client_, false, nullptr, scale_), m.Leer.name(), client_, 4440, 720, 3075,
        6015);

    // Cover panel.
    auto* cover = new PictureArea(client_, false, nullptr, scale_);
    // The cover panel spans the client height with the hint label near its bottom.
    add(cover, m.Picture2.name(), client_, 120, 0, 7575, 10455);
    label(m.Hinweis, cover, 360, 9120, 6735, 1215, font(24));

    // Start screen.
    auto* start = new PictureArea(client_, true, nullptr, scale_);
    // The start screen is bordered, so the OK button and labels inside it are placed from inside
    // that border.
    add(start, m.Picture1.name(), client_, 0, 0, 7695, 8895);
    start->set_picture(QStringLiteral(":/start_screen.png"));
    auto* ok = new QPushButton(start);
    add(ok, m.Command1.name(), start, 5640, 7920, 1695, 735);
    ok->setFont(font(12, true));
    label(m.Hinweis2, start, 120, 6480, 5175, 1575, bold);
    label(m.Label6, start, 1800, 3120, 4455, 1215, font(24));

    // Mirror the models.
    for (OptionButton& o : m.Compartment) bind_option(o);
    for (OptionButton& o : m.Szenario) bind_option(o);
    bind_surface(m.Diagramm);
    for (int c = 0; c < 2; ++c) {
        bind_frame(m.Kompartimenttyp[c], m.Kompartimenttyp[c].name());
        bind_list(m.Standort[c]);
        bind_list(m.Kultur[c]);
        bind_list(m.BBCH_Stadium[c]);
        bind_list(m.L_BBCH_Kode[c]);
        bind_label(m.Label1[c]);
        bind_label(m.Label3[c]);
        bind_label(m.Label4[c]);
        bind_label(m.Label5[c]);
    }
    for (Label& l : m.Label2) bind_label(l);
    for (Label* l : {&m.L_abs_Datum, &m.L_rel_Datum_emergence, &m.L_rel_Datum_harvest, &m.L_Julian,
                     &m.Interception, &m.Rate, &m.Hinweis, &m.Hinweis2, &m.Label6})
        bind_label(*l);
    bind_frame(m.Ergebnisse, m.Ergebnisse.name());
    bind_text_box(m.Nom_Rate);
    bind_button(m.Ende);
    bind_button(m.Command1);
    bind_frame(m.Leer, m.Leer.name());
    bind_frame(m.Picture1, m.Picture1.name());
    bind_frame(m.Picture2, m.Picture2.name());
    // The first `restack` applies the initial order and loads the front plant picture.
    m.stacking.on_changed = [this] { restack(); };
    restack();

    // Keyboard order.
    tab_order_ = {m.Command1.name(),        m.Standort[1].name(),     m.Kultur[1].name(),
                  m.BBCH_Stadium[1].name(), m.L_BBCH_Kode[1].name(),  m.Ende.name(),
                  m.Compartment[0].name(),  m.Compartment[1].name(),  m.Standort[0].name(),
                  m.Kultur[0].name(),       m.BBCH_Stadium[0].name(), m.L_BBCH_Kode[0].name(),
                  m.Nom_Rate.name()};
    // Pairs are chained in list order. Tab runs from `Command1` through compartment 1's lists,
    // then `Ende`, the compartment options, compartment 0's lists and `Nom_Rate`.
    for (std::size_t i = 1; i < tab_order_.size(); ++i)
        setTabOrder(control(tab_order_[i - 1]), control(tab_order_[i]));
}

void MainWindowView::focus_first() {
    for (const std::string& name : tab_order_) {
        QWidget* w = control(name);
        // Hidden and disabled controls are skipped, and so are unselected options, whose
        // click-only focus policy lacks Tab focus.
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void MainWindowView::restack() {
    // Names raised later end up in front, so the last name in `order` is front-most. Only the last
    // plant name counts. For [Leer, Pflanze(3), Picture2, Pflanze(5)], picture 5 is shown, and the
    // area is raised after `Picture2`, in front of it. Names without a widget are skipped.
    const auto& order = model_.stacking.order();
    int front_plant = -1;
    for (const std::string& name : order)
        if (int n = plant_number(name); n >= 0) front_plant = n;
    for (const std::string& name : order) {
        if (int n = plant_number(name); n >= 0) {
            if (n == front_plant) plant_->raise();
        } else if (QWidget* w = control(name)) {
            w->raise();
        }
    }
    // Starting at -2 makes the first `restack` always set the picture, even to none (-1). After
    // that, the image is reloaded only when the front plant changes.
    if (front_plant != plant_shown_)
        plant_->set_picture(front_plant >= 0 ? plant_resource(front_plant) : QString());
    plant_shown_ = front_plant;
}

void MainWindowView::place_at_start() {
    // The client area 7620 x 8880 twips, its upper-left corner 270 twips from the screen's left
    // edge and 2400 from its top; the menu bar lies above it. The window's geometry inside its
    // frame is placed, not the frame, so that a title bar and borders lie around and above it.
    const int bar = menuBar()->sizeHint().height();
    // At scale 1 with a 20-pixel bar, this gives x 18, y max(0, 160 - 20) = 140, width 508 and
    // height 592 + 20 = 612.
    setGeometry(px(270), std::max(0, px(2400) - bar), px(7620), px(8880) + bar);
}

void MainWindowView::apply_outer_size() {
    const int w = model_.outer_width_twips, h = model_.outer_height_twips;
    // Zero or negative sizes are ignored. A size already applied is not applied again, so a size
    // the user set by hand stays until the model asks for a new one.
    if (w <= 0 || h <= 0 || (w == applied_outer_width_ && h == applied_outer_height_)) return;
    applied_outer_width_ = w;
    applied_outer_height_ = h;
    // The model's size includes the window frame. The frame's thickness is taken from the window
    // as it stands and subtracted: 7800 twips at scale 1 is 520 pixels, less a 16-pixel frame,
    // giving 504.
    const QSize frame = frameGeometry().size() - geometry().size();
    resize(px(w) - frame.width(), px(h) - frame.height());
}

void MainWindowView::guard(const std::function<void()>& call) {
    // Once a fault has been reported, every later user action is dropped here.
    if (faulted_) return;
    try {
        call();
    } catch (const HandlerStopped&) {
        // A fault further in has been shown; this handler is unwound.
    } catch (const std::exception& e) {
        // Only exceptions derived from `std::exception` are reported here.
        report_fault(from_model_text(e.what()));
    }
    // The outer size is applied after every call into the model, so a size that a handler sets
    // takes effect at once.
    if (!faulted_) apply_outer_size();
}

void MainWindowView::report_fault(const QString& message) {
    if (faulted_) return;
    faulted_ = true;
    // With `stopping` set, the host's `process_events` throws `HandlerStopped`, so handlers still
    // running outside this one unwind. Resetting the pointer removes any wait cursor before the
    // message appears.
    host_.stopping = true;
    host_.set_pointer(Pointer::Default);
    if (on_fault)
        on_fault(message);
    else
        QMessageBox::critical(this, QStringLiteral("Tillora"), message);
    // The message box is modal and returns when closed; only then is the loop told to end with
    // status 1.
    end_event_loop(1);
}

void MainWindowView::closeEvent(QCloseEvent* event) {
    // Closing the window ends the program; nothing is saved and nothing is asked.
    event->accept();
    // After a fault the loop has already been told to end with 1, which a 0 from closing must not
    // replace.
    if (!faulted_) end_event_loop(0);
}

}  // namespace tillora
