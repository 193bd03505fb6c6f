// The desktop window driven through its widgets as a user would, on the offscreen platform:
// placement, the two looks, the mirroring of the models, the chart and the plant picture, the
// keyboard order, faults, and the start without a display. Screenshots go to TILLORA_SCREENSHOTS.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "mainwindow/main_window.h"
#include "platform/fault.h"
#include "qt/chart_painter.h"
#include "qt/main_window_view.h"
#include "qt/qt_host.h"
#include "qt/text.h"
#include "tables/text_reading.h"
#include "test_support.h"
#include "view_application.h"

namespace tillora {
namespace {

// Whether an event loop started now runs until it is told to end: an end that was asked for
// while no loop ran would make it return at once.
bool a_new_event_loop_runs() {
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&loop] { loop.exit(7); });
    return loop.exec() == 7;
}

const char* const kNotice =
    "Please consider that Tillora is just a model which is estimating reasonable application "
    "dates based on the FOCUS crop parameterisation. The recommended dates may differ from real "
    "applications in the field due to actual weather conditions in different European regions.";

// The window started on a copy of the default data, as the program starts it, but shown on the
// offscreen platform and without the event loop.
class Window {
public:
    explicit Window(const std::string& command_line = "/OFFLINE") {
        test::view_application();
        test::copy_tree(TILLORA_SOURCE_DIR "/data", folder.path());
        model.program_folder = [this] { return folder.path(); };
        view = std::make_unique<MainWindowView>(model, host);
        view->on_fault = [this](const QString& m) { faults.push_back(m.toStdString()); };
        model.Form_Load(command_line);
        view->show();
        QApplication::processEvents();
    }

    ~Window() { std::filesystem::current_path(cwd_); }

    template <class W>
    W* get(const std::string& name) {
        auto* w = qobject_cast<W*>(view->control(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // The control's rectangle in the client area, in pixels.
    QRect in_client(const std::string& name) {
        QWidget* w = view->control(name);
        return QRect(w->mapTo(view->client(), QPoint(0, 0)), w->size());
    }
    // A user's choice in a drop-down list.
    void choose(const std::string& list, int i) {
        auto* box = get<QComboBox>(list);
        ASSERT_LT(i, box->count());
        box->setCurrentIndex(i);
        emit box->activated(i);
        QApplication::processEvents();
    }
    void click_ok() {
        get<QPushButton>("Command1")->click();
        QApplication::processEvents();
    }
    void type(const std::string& name, const QString& text) {
        QWidget* w = view->control(name);
        for (QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(w, &press);
        }
        QApplication::processEvents();
    }
    void screenshot(const std::string& file) {
        QDir().mkpath(QStringLiteral(TILLORA_SCREENSHOTS));
        ASSERT_TRUE(view->grab().save(QStringLiteral(TILLORA_SCREENSHOTS "/") +
                                      QString::fromStdString(file)));
    }
    QColor text_colour(const std::string& name) {
        return view->control(name)->palette().color(QPalette::WindowText);
    }
    // Whether widget a lies above widget b (both children of the client area).
    // How many pixels of the widget, as it paints itself, have the colour.
    int pixels(const std::string& name, const std::function<bool(QColor)>& is) {
        const QImage image = view->control(name)->grab().toImage();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += is(image.pixelColor(x, y)) ? 1 : 0;
        return n;
    }
    bool above(const std::string& a, const std::string& b) {
        const auto& kids = view->client()->children();
        return kids.indexOf(view->control(a)) > kids.indexOf(view->control(b));
    }

    test::TempFolder folder;
    QtHost host;
    Tillora model{host};
    std::unique_ptr<MainWindowView> view;
    std::vector<std::string> faults;

private:
    std::filesystem::path cwd_ = std::filesystem::current_path();  // start-up changes it
};

TEST(MainWindowView, StartLookIsTheStartScreenOverTheWholeClientArea) {
    test::view_application();
    QGuiApplication::clipboard()->setText(QStringLiteral("held before the start"));
    Window w;
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
    EXPECT_EQ(w.view->windowTitle(), QStringLiteral("Tillora"));
    EXPECT_EQ(w.view->client()->size(), QSize(w.view->px(7620), w.view->px(8880)));
    // The client area at its place on the screen, the menu bar above it and the frame around.
    const QPoint place(w.view->px(270), w.view->px(2400));
    EXPECT_EQ(w.view->client()->mapToGlobal(QPoint(0, 0)), place);
    EXPECT_EQ(w.view->geometry().topLeft(), place - QPoint(0, w.view->menuBar()->height()));
    EXPECT_LT(w.view->frameGeometry().top(), w.view->geometry().top()) << "no frame to test with";

    // The start screen covers the client area and lies above everything.
    QWidget* start = w.view->control("Picture1");
    EXPECT_TRUE(start->isVisible());
    EXPECT_TRUE(w.in_client("Picture1").contains(w.view->client()->rect()));
    for (QObject* other : w.view->client()->children())
        if (other != start && other->isWidgetType()) {
            EXPECT_TRUE(w.above("Picture1", other->objectName().toStdString()))
                << other->objectName().toStdString();
        }
    EXPECT_EQ(w.get<QLabel>("Hinweis2")->text(), QString::fromLatin1(kNotice));
    EXPECT_EQ(w.text_colour("Hinweis2"), QColor(0, 0, 255));
    EXPECT_FALSE(w.view->control("Label6")->isVisible());

    // The menu bar: "&Exit" does nothing.
    const auto actions = w.view->menuBar()->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("&Exit"));
    EXPECT_EQ(actions[1]->text(), QStringLiteral("&About"));
    actions[0]->trigger();
    EXPECT_TRUE(start->isVisible());
    EXPECT_EQ(w.host.quit_requests, 0);
    w.screenshot("start_screen.png");

    // A click on the notice hides the notice alone; the window keeps its start size.
    QWidget* notice = w.view->control("Hinweis2");
    const QPoint inside(10, 10);
    QMouseEvent press(QEvent::MouseButtonPress, inside, notice->mapToGlobal(inside), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, inside, notice->mapToGlobal(inside),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(notice, &press);
    QApplication::sendEvent(notice, &release);
    EXPECT_FALSE(notice->isVisible());
    EXPECT_FALSE(w.model.Hinweis2.visible());
    EXPECT_TRUE(start->isVisible());
    EXPECT_TRUE(w.view->control("Command1")->isVisible());
    EXPECT_EQ(w.view->client()->size(), QSize(w.view->px(7620), w.view->px(8880)));
    EXPECT_TRUE(w.faults.empty());
}

TEST(MainWindowView, ResultFieldsLieOnTheLinesOfTheirCaptions) {
    Window w;
    w.click_ok();
    for (int c = 0; c < 2; ++c) {
        const std::string n = std::to_string(c);
        const auto label2 = [&](int k) { return "Label2(" + std::to_string(4 * c + k) + ")"; };
        const std::pair<std::string, std::string> rows[] = {{label2(0), "L_abs_Datum"},
                                                            {label2(1), "L_rel_Datum_emergence"},
                                                            {label2(3), "L_rel_Datum_harvest"},
                                                            {label2(2), "L_Julian"},
                                                            {"Label3(" + n + ")", "Interception"},
                                                            {"Label4(" + n + ")", "Nom_Rate"},
                                                            {"Label5(" + n + ")", "Rate"}};
        for (const auto& [caption, field] : rows) {
            SCOPED_TRACE(caption + " / " + field);
            EXPECT_EQ(w.in_client(caption).top(), w.in_client(field).top());
            EXPECT_EQ(w.in_client(caption).left(), w.view->px(120));
            EXPECT_EQ(w.in_client(caption).width(), w.view->px(4215));
            EXPECT_EQ(w.in_client(field).left(), w.view->px(4560));
        }
        EXPECT_EQ(w.in_client("Standort(" + n + ")"),
                  QRect(w.view->px(120), w.view->px(5040), w.view->px(4215), w.view->px(360)));
    }
    EXPECT_EQ(w.in_client("Diagramm"),
              QRect(w.view->px(120), w.view->px(720), w.view->px(4335), w.view->px(3735)));
    EXPECT_EQ(w.in_client("Pflanze"),
              QRect(w.view->px(4440), w.view->px(720), w.view->px(2955), w.view->px(6015)));
    EXPECT_EQ(w.in_client("Ende"),
              QRect(w.view->px(5640), w.view->px(8040), w.view->px(1935), w.view->px(2415)));
    // The surface-water date caption has a pointer of its own, the groundwater one has not.
    EXPECT_TRUE(w.view->control("Label2(4)")->testAttribute(Qt::WA_SetCursor));
    EXPECT_FALSE(w.view->control("Label2(0)")->testAttribute(Qt::WA_SetCursor));
}

TEST(MainWindowView, OkShowsTheGroundwaterResultWithChartAndPicture) {
    Window w;
    // Behind the start screen the view shows the model's result. There is none at first: the
    // default crop, bushberries, is grown only at Jokioinen, not at the default location.
    EXPECT_EQ(w.get<QLabel>("L_abs_Datum")->text(),
              QString::fromStdString(w.model.L_abs_Datum.caption()));
    w.choose("Standort(0)", 2);
    ASSERT_EQ(w.model.Standort[0].text(), "Jokioinen");
    w.click_ok();

    EXPECT_FALSE(w.view->control("Picture1")->isVisible());
    EXPECT_EQ(w.view->frameGeometry().size(), QSize(w.view->px(7795), w.view->px(11175)));
    EXPECT_TRUE(w.view->control("Kompartimenttyp(0)")->isVisible());
    EXPECT_FALSE(w.view->control("Kompartimenttyp(1)")->isVisible());
    EXPECT_FALSE(w.view->control("Picture2")->isVisible());

    // The lists show the model's entries and selections.
    for (const char* name : {"Standort(0)", "Kultur(0)", "BBCH_Stadium(0)", "L_BBCH_Kode(0)"}) {
        SCOPED_TRACE(name);
        const List* list = nullptr;
        for (List* l : {&w.model.Standort[0], &w.model.Kultur[0], &w.model.BBCH_Stadium[0],
                        &w.model.L_BBCH_Kode[0]})
            if (l->name() == name) list = l;
        auto* box = w.get<QComboBox>(name);
        ASSERT_GT(list->count(), 0);
        ASSERT_EQ(box->count(), list->count());
        for (int i = 0; i < list->count(); ++i)
            EXPECT_EQ(box->itemText(i).toStdString(), list->entry(i));
        EXPECT_EQ(box->currentIndex(), list->selected());
    }

    // A date in blue or magenta, the chart drawn, the plant picture of the result in front.
    const std::string date = w.model.L_abs_Datum.caption();
    EXPECT_NE(date, "L_Datum");
    EXPECT_EQ(w.get<QLabel>("L_abs_Datum")->text().toStdString(), date);
    const QColor colour = w.text_colour("L_abs_Datum");
    EXPECT_TRUE(colour == QColor(0, 0, 255) || colour == QColor(255, 0, 255)) << date;
    EXPECT_EQ(colour, to_qcolor(w.model.L_abs_Datum.fore_colour()));
    EXPECT_TRUE(w.view->control("Diagramm")->isVisible());
    EXPECT_FALSE(w.model.Diagramm.commands().empty());
    const std::string front = w.model.picture_in_front();
    ASSERT_NE(front, "Leer") << "the default crop and code should have a picture";
    EXPECT_TRUE(w.above("Pflanze", "Leer"));
    EXPECT_EQ(Tillora::picture_area(w.view->plant_shown()), front);
    // Both are painted: the bars in light blue, the picture from the window's own images.
    EXPECT_GT(w.pixels("Diagramm", [](QColor c) { return c == QColor(0, 0, 255); }), 100);
    EXPECT_GT(w.pixels("Pflanze", [](QColor c) { return c.saturation() > 60; }), 100);
    w.screenshot("groundwater_result.png");
    EXPECT_TRUE(w.faults.empty());
}

TEST(MainWindowView, ChoicesInTheWidgetsRunTheChain) {
    Window w;
    w.click_ok();

    // Another crop: the model takes the choice, the code list and the result follow.
    const int crop = w.model.Kultur[0].selected() == 0 ? 1 : 0;
    w.choose("Kultur(0)", crop);
    EXPECT_EQ(w.model.Kultur[0].selected(), crop);
    auto* codes = w.get<QComboBox>("L_BBCH_Kode(0)");
    ASSERT_EQ(codes->count(), w.model.L_BBCH_Kode[0].count());
    ASSERT_GT(codes->count(), 2);
    EXPECT_EQ(codes->currentIndex(), w.model.L_BBCH_Kode[0].selected());

    // Another code: a new date, and the stage list moved to that code's stage.
    const std::string before = w.model.L_abs_Datum.caption();
    const int code = codes->count() - 1;
    w.choose("L_BBCH_Kode(0)", code);
    EXPECT_EQ(w.model.L_BBCH_Kode[0].selected(), code);
    EXPECT_EQ(codes->currentText().toStdString(), w.model.L_BBCH_Kode[0].text());
    EXPECT_NE(w.model.L_abs_Datum.caption(), before);
    EXPECT_EQ(w.get<QLabel>("L_abs_Datum")->text().toStdString(), w.model.L_abs_Datum.caption());
    EXPECT_EQ(w.get<QComboBox>("BBCH_Stadium(0)")->currentIndex(),
              w.model.BBCH_Stadium[0].selected());
    EXPECT_EQ(Tillora::picture_area(w.view->plant_shown()) == w.model.picture_in_front(),
              w.model.picture_in_front() != "Leer");

    // A typed rate: the actual rate is the nominal rate less the intercepted share.
    auto* rate = w.get<QLineEdit>("Nom_Rate");
    rate->selectAll();
    w.type("Nom_Rate", QStringLiteral("200"));
    EXPECT_EQ(w.model.Nom_Rate.text(), "200");
    const double interception = leading_number(w.get<QLabel>("Interception")->text().toStdString());
    EXPECT_EQ(w.get<QLabel>("Rate")->text().toStdString(),
              number_text(200 * (1 - interception / 100)));

    // The surface-water compartment: its frame, its lists, no chart; the rate stays.
    w.get<QRadioButton>("Compartment(1)")->click();
    QApplication::processEvents();
    EXPECT_EQ(w.model.pv.Kompartiment_Index, 1);
    EXPECT_TRUE(w.get<QRadioButton>("Compartment(1)")->isChecked());
    EXPECT_FALSE(w.get<QRadioButton>("Compartment(0)")->isChecked());
    EXPECT_FALSE(w.view->control("Kompartimenttyp(0)")->isVisible());
    EXPECT_TRUE(w.view->control("Kompartimenttyp(1)")->isVisible());
    EXPECT_FALSE(w.view->control("Picture2")->isVisible());
    EXPECT_FALSE(w.view->control("Diagramm")->isVisible());
    EXPECT_EQ(w.get<QComboBox>("Standort(1)")->count(), w.model.Standort[1].count());
    EXPECT_GT(w.model.Standort[1].count(), 0);
    EXPECT_EQ(w.get<QLabel>("L_abs_Datum")->text().toStdString(), w.model.L_abs_Datum.caption());
    EXPECT_EQ(w.text_colour("Label3(1)"), QColor(0, 0, 255));
    EXPECT_EQ(w.text_colour("Label3(0)"), QApplication::palette().color(QPalette::WindowText));
    EXPECT_EQ(rate->text(), QStringLiteral("200"));
    w.screenshot("surface_water_result.png");
    EXPECT_TRUE(w.faults.empty());
}

TEST(MainWindowView, ALockedListKeepsItsSelectionAgainstTheUser) {
    Window w;
    w.click_ok();
    List& locations = w.model.Standort[0];
    const int before = locations.selected();
    locations.set_locked(true);
    w.choose("Standort(0)", before == 0 ? 1 : 0);
    EXPECT_EQ(locations.selected(), before);
    EXPECT_EQ(w.get<QComboBox>("Standort(0)")->currentIndex(), before);
    locations.set_locked(false);
    w.choose("Standort(0)", before == 0 ? 1 : 0);
    EXPECT_EQ(locations.selected(), before == 0 ? 1 : 0);
}

TEST(MainWindowView, TabVisitsTheControlsInTheWindowsOrder) {
    Window w;
    w.view->activateWindow();
    QApplication::setActiveWindow(w.view.get());
    w.view->focus_first();
    EXPECT_EQ(QApplication::focusWidget(), w.view->control("Command1"));
    w.click_ok();
    // From "Exit" round the visible controls; the hidden frame's lists are passed over.
    w.view->control("Ende")->setFocus();
    std::vector<std::string> visited;
    for (int i = 0; i < 7; ++i) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget(), &tab);
        visited.push_back(QApplication::focusWidget()->objectName().toStdString());
    }
    const std::vector<std::string> expected = {
        "Compartment(0)", "Standort(0)", "Kultur(0)", "BBCH_Stadium(0)",
        "L_BBCH_Kode(0)", "Nom_Rate",    "Ende"};
    EXPECT_EQ(visited, expected);
}

TEST(MainWindowView, AFaultIsShownOnceAndStopsTheHandlersAboveIt) {
    Window w;
    bool outer_went_on = false;
    w.view->guard([&] {
        // A handler whose nested user action faults: the outer one unwinds at its next
        // processing of events.
        w.view->guard(
            [] { throw Fault("picture_GW.tab, line 3, field 2: \"208\" names no picture"); });
        w.host.process_events();
        outer_went_on = true;
    });
    EXPECT_FALSE(outer_went_on);
    ASSERT_EQ(w.faults.size(), 1u);
    EXPECT_EQ(w.faults[0], "picture_GW.tab, line 3, field 2: \"208\" names no picture");
    EXPECT_TRUE(w.view->faulted());
    // Nothing more reaches the model.
    w.click_ok();
    EXPECT_TRUE(w.view->control("Picture1")->isVisible());
    EXPECT_FALSE(w.model.Bilder_aktiv);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(a_new_event_loop_runs());
}

TEST(MainWindowView, HostShowsTheHourglassAndQuits) {
    Window w;
    w.host.set_pointer(Pointer::Hourglass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    w.host.set_pointer(Pointer::Hourglass);
    w.host.set_pointer(Pointer::Default);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    w.click_ok();
    w.get<QPushButton>("Ende")->click();
    EXPECT_EQ(w.host.quit_requests, 1);
}

TEST(MainWindowView, ExitAndTheCloseBoxEndTheEventLoop) {
    const std::pair<const char*, std::function<void(Window&)>> ways[] = {
        {"Exit", [](Window& w) { w.get<QPushButton>("Ende")->click(); }},
        {"close box", [](Window& w) { w.view->close(); }},
    };
    for (const auto& [way, end] : ways) {
        SCOPED_TRACE(way);
        Window w;
        w.click_ok();
        // Driven without the event loop there is none to end, and no end is kept for the next.
        end(w);
        EXPECT_TRUE(a_new_event_loop_runs());

        w.view->show();
        QTimer::singleShot(0, w.view.get(), [&w, &end] { end(w); });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        watchdog.start(10000);
        EXPECT_EQ(QCoreApplication::exec(), 0);
    }
}

TEST(MainWindowView, ChartIsPaintedFromTheDisplayList) {
    test::view_application();
    DrawingSurface surface("Diagramm");
    surface.set_scale(0, 10, 10, 0);  // y grows upwards
    surface.filled_box(2, 0, 4, 5, palette_colour(9));
    surface.set_fore_colour(palette_colour(12));
    surface.line(0, 10, 10, 10);
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        paint_surface(painter, image.rect(), surface, QStringLiteral("Sans"));
    }
    // The box stands on the bottom edge and reaches half way up; the line runs along the top.
    EXPECT_EQ(image.pixelColor(30, 75), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(30, 25), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(70, 75), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(50, 0), QColor(255, 0, 0));
}

TEST(MainWindowView, EveryTextOfTheChartShowsWhole) {
    Window w;
    w.click_ok();
    auto* chart = dynamic_cast<ChartWidget*>(w.view->control("Diagramm"));
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(chart->isVisible());
    // Each text from its left position to the right edge of the area inside the border, in
    // the font that the painter takes for it.
    const UserScale& s = w.model.Diagramm.scale();
    const QRectF area = chart->contentsRect();
    bool title_seen = false;
    for (const DrawCommand& c : w.model.Diagramm.commands()) {
        if (c.kind != DrawCommand::Kind::Text) continue;
        SCOPED_TRACE(c.text);
        if (c.text == "Average weather conditions during application (mm)") {
            title_seen = true;
            EXPECT_EQ(c.font_size, 9.75) << "the title takes the last label's size";
        }
        const double left = area.left() + (c.x1 - s.left) / (s.right - s.left) * area.width();
        const QFontMetricsF metrics(surface_text_font(c, chart->font_family()));
        EXPECT_LE(left + metrics.horizontalAdvance(from_model_text(c.text)), area.right())
            << chart->font_family().toStdString() << " " << c.font_size << " pt";
    }
    EXPECT_TRUE(title_seen);
}

TEST(InteractiveStart, WithoutADisplayItSaysSoAndEnds) {
    test::TempFolder tmp;
    const std::string err = tmp / "stderr";
    const std::string cmd = "env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY '" +
                            std::string(TILLORA_BINARY) + "' /OFFLINE 2>'" + err + "'";
    const int status = test::run_shell(cmd);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(test::read_file_bytes(err),
              "tillora: no display; the runs /B, /G and /S work without one\n");
}

}  // namespace
}  // namespace tillora
