// The update-information and release-information windows as Qt draws them, under the offscreen
// platform: places, sizes, fonts, colours, focus, read-only boxes, closing; screenshots go to
// the build's screenshots folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <string>

#include "platform/headless_host.h"
#include "qt/modal_views.h"
#include "test_support.h"
#include "update/release_info.h"
#include "update/update_info.h"
#include "update/versionsinfo.h"
#include "view_application.h"

namespace tillora {
namespace {

// Ratio of the primary screen's logical vertical DPI to 96. With no screen it falls back to 1.0 so
// that px() still gives numbers. For example, 96 DPI gives 1.0 and 144 DPI gives 1.5.
double scale() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() / 96.0 : 1.0;
}
// Converts twips to pixels at 15 twips per pixel at 96 DPI, scales by the screen ratio, then
// rounds. At scale 1.0, 5805 twips becomes 387 pixels and 240 twips becomes 16.
int px(int twips) { return qRound(twips / 15.0 * scale()); }
// Each of the four values is rounded separately, so the right edge is px(left) + px(width), not
// px(left + width).
QRect twips(int left, int top, int width, int height) {
    return QRect(px(left), px(top), px(width), px(height));
}

// Creates the folder first, since saving into a folder that does not exist fails. A failed save
// reports the file name.
void save_screenshot(QWidget* w, const QString& name) {
    QDir().mkpath(QStringLiteral(TILLORA_SCREENSHOTS));
    EXPECT_TRUE(w->grab().save(QStringLiteral(TILLORA_SCREENSHOTS "/") + name))
        << name.toStdString();
}

// Delivers press and release with sendEvent, so the target gets them at once without the platform
// or window activation. Printable keys need the text argument because editors insert the event's
// text, not its key code.
void key(QWidget* target, int k, Qt::KeyboardModifiers mods = Qt::NoModifier,
         const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, k, mods, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, k, mods, text);
    QCoreApplication::sendEvent(target, &release);
}

// Several rounds of processing let events that were posted while earlier events were handled run
// as well.
void settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// Runs `act` on the modal window that `open` shows, then makes sure that it is closed; a
// watchdog closes whatever is still open so that a failing check cannot hang the run.
void while_open(const std::function<void()>& open, const std::function<void(QDialog&)>& act) {
    // Set only when the window was found and the act ran; checked after open() returns.
    bool acted = false;
    // A zero-timeout shot fires only once an event loop runs, which here is the loop that open()
    // starts for the modal window. The act therefore sees the window already shown.
    QTimer::singleShot(0, [&] {
        settle();
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        EXPECT_NE(d, nullptr) << "no modal window is open";
        // With no window the check above fails, and acted stays false so the final check fails
        // too.
        if (!d) return;
        acted = true;
        act(*d);
        // Closing the window ends the loop that open() is waiting in.
        if (d->isVisible()) d->close();
    });
    // A local timer: it is destroyed when while_open returns, so it can only fire while open() is
    // still blocking. It closes the topmost modal window repeatedly until none is left.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        ADD_FAILURE() << "a modal window was still open";
        while (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    watchdog.start(20000);
    open();
    // Proves the queued act really ran while a dialog was up.
    EXPECT_TRUE(acted);
}

template <class W>
W* child(QWidget& parent, const char* name) {
    // findChild searches all descendants, not just direct children.
    W* w = parent.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    // A missing widget fails the check with its name, and null is returned so the caller can skip
    // the dependent checks.
    return w;
}

QString shown(const std::string& model_text) {
    // The text expected in a box: the model string read as Latin-1 with CR LF line ends reduced to
    // LF.
    return QString::fromLatin1(model_text.c_str())
        .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

class UpdateWindows : public ::testing::Test {
protected:
    // Makes sure the one shared QApplication exists before any widget is made.
    void SetUp() override { test::view_application(); }
};

TEST_F(UpdateWindows, UpdateInformationWindow) {
    // Two openings from fresh models check that a second showing looks the same. SCOPED_TRACE tags
    // each failure with its round, and only round 1 saves a screenshot.
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        Info_update model;
        model.Form_Load();
        while_open([&] { EXPECT_TRUE(show_modal_view(model, nullptr)); },
                   [&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Update information!"));
            // 5805 x 2100 twips, which is 387 x 140 pixels at 96 DPI.
            EXPECT_EQ(d.size(), QSize(px(5805), px(2100)));
            auto* label = child<QLabel>(d, "Info_update.Hinweis");
            auto* link = child<QPlainTextEdit>(d, "Update_Link");
            // The missing widget is already reported by child; returning avoids using a null
            // pointer.
            if (!label || !link) return;
            EXPECT_EQ(label->geometry(), twips(240, 240, 5415, 1455));
            EXPECT_EQ(link->geometry(), twips(240, 1800, 5415, 375));
            EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 9.75);
            EXPECT_FALSE(label->font().bold());
            EXPECT_TRUE(label->wordWrap());
            EXPECT_EQ(label->text(),
                      QStringLiteral("You could also use the official version of the software!\n\n"
                                     "The full installation package can be downloaded using the "
                                     "following link.\n"));
            const QString address = QString::fromStdString(update_folder_address());
            EXPECT_EQ(link->toPlainText(), address);
            // The box holds exactly the address, and the address ends in the update folder.
            EXPECT_TRUE(address.endsWith(QStringLiteral("/Tillora_3_update/")));
            // The address box holds the focus; typing changes nothing, copying gives the address.
            EXPECT_EQ(QApplication::focusWidget(), link);
            key(link, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            key(link, Qt::Key_Backspace);
            key(link, Qt::Key_Delete);
            // Text, Backspace and Delete have all reached the box, yet the address is unchanged.
            EXPECT_EQ(link->toPlainText(), address);
            // Cleared first so that a value left over from earlier cannot satisfy the copy check.
            QApplication::clipboard()->clear();
            key(link, Qt::Key_A, Qt::ControlModifier);
            key(link, Qt::Key_C, Qt::ControlModifier);
            EXPECT_EQ(QApplication::clipboard()->text(), address);
            // Escape does not close it: the close box does.
            key(link, Qt::Key_Escape);
            // Still visible after Escape; while_open then closes it.
            EXPECT_TRUE(d.isVisible());
            if (opening == 1) save_screenshot(&d, QStringLiteral("update_info.png"));
        });
    }
}

// Routes modal windows to their views, like the desktop host; fetches answer a page.
class ViewHost : public HeadlessHost {
public:
    void show_modal(ModalWindow& window) override {
        // The base class does its own handling first, which fills the modal_windows list checked
        // later. The Qt view is then shown modally, so windows opened from the release window
        // appear as real dialogs over it.
        HeadlessHost::show_modal(window);
        show_modal_view(window, nullptr);
    }
};

// One widget's object name and its expected geometry in pixels.
struct Expected {
    const char* name;
    QRect place;
};

TEST_F(UpdateWindows, ReleaseInformationWindow) {
    // A temporary folder for the program's files; the started values are rooted there.
    const test::TempFolder folder;
    ProcessValues pv = test::started_values(folder.path());
    ViewHost host;
    // Every fetch, whatever its URL, gets the same page naming a setup file. std::in_place builds
    // the optional's byte vector straight from the string.
    host.fetcher = [](const std::string&) {
        const std::string page = "<html>\r\nTillora_3_setup_20260301.exe";
        return std::optional<std::vector<std::uint8_t>>(std::in_place, page.begin(), page.end());
    };
    while_open([&] { open_release_info(pv, host); },
               [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Release Info"));
        // 8850 x 12120 twips, which is 590 x 808 pixels at 96 DPI.
        EXPECT_EQ(d.size(), QSize(px(8850), px(12120)));
        const Expected places[] = {
            {"Versionsinfo.Label1", twips(960, 120, 5415, 615)},
            {"Versionsinfo.Label2", twips(1440, 720, 4455, 1215)},
            {"Versionsangabe", twips(840, 1560, 5175, 615)},
            {"Versionsinfo.Text1", twips(120, 2280, 8655, 3495)},
            {"Versionsinfo.Text2", twips(120, 5880, 8655, 3855)},
            {"Versionsinfo.Hinweis", twips(3120, 9960, 4455, 1215)},
            {"Versionsinfo.Command2", twips(5640, 11400, 1455, 735)},
            {"Versionsinfo.Command1", twips(7200, 11400, 1455, 735)},
        };
        // Each failure carries the widget's name, so one misplaced widget does not hide the
        // others.
        for (const Expected& e : places)
            if (auto* w = child<QWidget>(d, e.name)) {
                EXPECT_EQ(w->geometry(), e.place) << e.name;
            }
        // The pictures at their own sizes, from their top-left corners.
        if (auto* logo = child<QLabel>(d, "Image3")) {
            EXPECT_EQ(logo->pos(), QPoint(px(6480), px(120)));
            // A pixmap that did not load has no size to compare, so only its position is checked.
            if (!logo->pixmap().isNull()) {
                EXPECT_EQ(logo->size(), logo->pixmap().size());
            }
        }
        if (auto* banner = child<QLabel>(d, "Image1")) {
            EXPECT_EQ(banner->pos(), QPoint(0, px(9840)));
            if (!banner->pixmap().isNull()) {
                EXPECT_EQ(banner->size(), banner->pixmap().size());
            }
        }

        auto* label1 = child<QLabel>(d, "Versionsinfo.Label1");
        auto* label2 = child<QLabel>(d, "Versionsinfo.Label2");
        auto* versions = child<QPlainTextEdit>(d, "Versionsangabe");
        auto* text1 = child<QPlainTextEdit>(d, "Versionsinfo.Text1");
        auto* text2 = child<QTextEdit>(d, "Versionsinfo.Text2");
        auto* hinweis = child<QLabel>(d, "Versionsinfo.Hinweis");
        auto* ok = child<QPushButton>(d, "Versionsinfo.Command1");
        auto* check = child<QPushButton>(d, "Versionsinfo.Command2");
        // Any missing widget is already reported; the checks below dereference all of them.
        if (!label1 || !label2 || !versions || !text1 || !text2 || !hinweis || !ok || !check)
            return;

        EXPECT_EQ(label1->text(), QStringLiteral("Tillora"));
        EXPECT_EQ(label2->text(),
                  QStringLiteral("Estimation of application dates based on crop development"));
        // Built from kModellversion and kDokumentationsversion, with the padding spaces after the
        // labels kept exactly.
        EXPECT_EQ(versions->toPlainText(),
                  QString::fromStdString(
                      "Model Version:                " + std::string(kModellversion) +
                      "\nRelated documentation: " + std::string(kDokumentationsversion) + "\n"));
        EXPECT_EQ(text1->toPlainText(), shown(release_history_text()));
        EXPECT_EQ(text2->toPlainText(), shown(contact_text()));
        EXPECT_EQ(ok->text(), QStringLiteral("OK"));
        // Too wide for one line in the button: broken at a blank.
        EXPECT_EQ(check->text().simplified(), QStringLiteral("check for update"));
        // boundingRect with flags 0 keeps explicit line breaks, so this is the width of the widest
        // line. That line must fit inside the button.
        EXPECT_LE(check->fontMetrics().boundingRect(QRect(), 0, check->text()).width(),
                  check->width());
        // The notice is hidden while nothing is running; it is checked again after the update
        // window closes.
        EXPECT_FALSE(hinweis->isVisible());
        EXPECT_EQ(hinweis->text(),
                  QStringLiteral(" Update in Progress   Please be patient       "));

        struct Font {
            QWidget* w;
            double points;
            bool bold, italic;
        } fonts[] = {{label1, 24, true, true},      {label2, 13.5, true, true},
                     {versions, 9.75, true, false}, {text1, 9.75, false, false},
                     {text2, 12, false, false},     {hinweis, 24, false, false},
                     {check, 12, true, false},      {ok, 12, true, false}};
        // SCOPED_TRACE names the widget whose font check failed.
        for (const Font& f : fonts) {
            SCOPED_TRACE(f.w->objectName().toStdString());
            EXPECT_DOUBLE_EQ(f.w->font().pointSizeF(), f.points);
            EXPECT_EQ(f.w->font().bold(), f.bold);
            EXPECT_EQ(f.w->font().italic(), f.italic);
        }
        EXPECT_EQ(label1->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        EXPECT_EQ(label2->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        EXPECT_EQ(versions->palette().color(QPalette::Text), QColor(255, 0, 0));
        EXPECT_EQ(text1->palette().color(QPalette::Text), QColor(0, 0, 255));
        EXPECT_EQ(text1->palette().color(QPalette::Base), QColor(192, 192, 0));
        EXPECT_EQ(text2->palette().color(QPalette::Text), QColor(0, 0, 192));
        EXPECT_EQ(text2->palette().color(QPalette::Base), QColor(255, 255, 192));
        EXPECT_EQ(hinweis->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        // Masked to its horizontal part so that any vertical flag does not affect the comparison.
        EXPECT_EQ(text2->document()->defaultTextOption().alignment() & Qt::AlignHorizontal_Mask,
                  Qt::AlignHCenter);
        EXPECT_EQ(text1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        EXPECT_EQ(text1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_EQ(versions->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_EQ(text2->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // With no default or auto-default button, Enter in a text box presses neither button. The
        // key checks below rely on that.
        EXPECT_FALSE(ok->isDefault());
        EXPECT_FALSE(check->isDefault());
        EXPECT_FALSE(ok->autoDefault());
        EXPECT_FALSE(check->autoDefault());
        // Versionsangabe lies over Label2.
        EXPECT_GT(d.children().indexOf(versions), d.children().indexOf(label2));

        // The focus is in the history, which shows its first line.
        EXPECT_EQ(QApplication::focusWidget(), text1);
        // The history is scrolled to its top.
        EXPECT_EQ(text1->verticalScrollBar()->value(), 0);
        save_screenshot(&d, QStringLiteral("release_info.png"));

        // Keyboard order: OK, history, check for update, contact, versions, and round again.
        ok->setFocus();
        std::vector<QWidget*> order;
        // Five Tabs from OK should visit the four other stops and return to OK, proving the order
        // is a closed ring.
        for (int i = 0; i < 5; ++i) {
            key(QApplication::focusWidget(), Qt::Key_Tab);
            order.push_back(QApplication::focusWidget());
        }
        EXPECT_EQ(order, (std::vector<QWidget*>{text1, check, text2, versions, ok}));

        // Typing, Enter and Escape in the boxes change nothing and close nothing.
        const std::string history = release_history_text();
        // Each element is cast to QWidget* so that the braced list has one type for the range-for.
        for (QWidget* box : {static_cast<QWidget*>(text1), static_cast<QWidget*>(text2),
                             static_cast<QWidget*>(versions)}) {
            box->setFocus();
            key(box, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
            key(box, Qt::Key_Delete);
            key(box, Qt::Key_Return);
            key(box, Qt::Key_Escape);
        }
        // Lets any queued close or button reaction run before visibility is checked.
        settle();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(text1->toPlainText(), shown(history));
        EXPECT_EQ(text2->toPlainText(), shown(contact_text()));
        // No fetch happened, so none of these keys reached "check for update".
        EXPECT_TRUE(host.fetched_urls.empty());
        // Copying from the history works.
        text1->setFocus();
        QApplication::clipboard()->clear();
        key(text1, Qt::Key_A, Qt::ControlModifier);
        key(text1, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), shown(history));

        // "check for update" with a later release opens the update window over this one; when
        // it closes, this window is unchanged and the focus is back in the history.
        check->setFocus();
        // Stays null if no modal window opened during the click.
        QWidget* update_window = nullptr;
        // Queued before the click; it fires inside the modal loop that the click starts for the
        // update window.
        QTimer::singleShot(0, [&] {
            settle();
            update_window = QApplication::activeModalWidget();
            if (update_window && update_window != &d) {
                EXPECT_EQ(update_window->objectName(), QStringLiteral("Info_update"));
                EXPECT_EQ(update_window->parentWidget(), &d);
                save_screenshot(update_window, QStringLiteral("update_info_over_release_info.png"));
                update_window->close();
            }
        });
        // Blocks until the update window is closed by the shot above.
        check->click();
        settle();
        // Fails when the release window itself was still the active modal window, meaning nothing
        // opened over it.
        EXPECT_NE(update_window, &d);
        // Both windows went through ViewHost::show_modal, in the order they were opened.
        EXPECT_EQ(host.modal_windows, (std::vector<std::string>{"Versionsinfo", "Info_update"}));
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(hinweis->isVisible());
        EXPECT_EQ(text1->toPlainText(), shown(history));
        // The window's focus widget (the offscreen platform does not activate it again itself).
        EXPECT_EQ(d.focusWidget(), text1);

        // "OK" closes it.
        ok->click();
        // The window is hidden at once by the click.
        EXPECT_FALSE(d.isVisible());
    });

    // Opened again and closed by the close box: the texts are there once, not twice.
    while_open([&] { open_release_info(pv, host); },
               [&](QDialog& d) {
        // A text added on each opening would show up here as a doubled history.
        if (auto* text1 = child<QPlainTextEdit>(d, "Versionsinfo.Text1")) {
            EXPECT_EQ(text1->toPlainText(), shown(release_history_text()));
        }
        d.close();
        EXPECT_FALSE(d.isVisible());
    });
    // Versionsinfo twice and Info_update once.
    EXPECT_EQ(host.modal_windows.size(), 3u);
    // Deletes the folder at pv.Programmpfad together with everything in it.
    QDir(QString::fromStdString(pv.Programmpfad)).removeRecursively();
}

}  // namespace
}  // namespace tillora
