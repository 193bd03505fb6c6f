// The release-information window: title, version lines, the release history, the contact block,
// the two pictures, the hidden progress label and the two buttons.
#include <QApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>

#include "qt/modal_views.h"
#include "qt/text.h"
#include "update/versionsinfo.h"

namespace tillora {

namespace {

QColor colour(int r, int g, int b) { return QColor(r, g, b); }

// Unpacks a colour held as 0xRRGGBB: red from bits 16 to 23, green from 8 to 15, blue from 0 to 7.
// So 0xFF0000 gives (255, 0, 0).
QColor colour_of(Rgb c) { return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

// A read-only text box: the user can scroll, select and copy, not change.
void make_read_only(QPlainTextEdit* e) {
    e->setReadOnly(true);
    e->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    e->setFocusPolicy(Qt::StrongFocus);
    e->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// A button caption broken into lines at blanks where it is wider than the button, as the
// platform's own command buttons do.
QString wrapped_caption(const QString& caption, const QFont& font, int width) {
    const QFontMetrics metrics(font);
    // The lines may fill the button's width less 8 pixels: a button 97 pixels wide leaves 89.
    const int room = width - 8;
    QStringList lines;
    QString line;
    for (const QString& word : caption.split(QLatin1Char(' '))) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        // A word starts a new line only when the current line already holds text, so a single word
        // wider than the room stays whole on a line of its own.
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > room) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    // The last line is always added, so a caption that fits comes back unchanged and an empty one
    // comes back as an empty text.
    lines << line;
    return lines.join(QLatin1Char('\n'));
}

// Sets both Text, which text boxes draw with, and WindowText, which labels draw with, so one call
// serves either kind. The background changes only when base is given.
void set_colours(QWidget* w, const QColor& text, const QColor* base = nullptr) {
    QPalette p = w->palette();
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::WindowText, text);
    if (base) p.setColor(QPalette::Base, *base);
    w->setPalette(p);
}

// Reads the Versionsinfo model into its widgets and redraws whenever one of the hooked controls
// changes. It passes button clicks and the first activation to the model, and carries out the
// model's focus and close requests.
class VersionsinfoDialog : public QDialog {
public:
    VersionsinfoDialog(Versionsinfo& model, QWidget* parent) : QDialog(parent), model_(model) {
        setObjectName(QStringLiteral("Versionsinfo"));
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            scale_ = screen->logicalDotsPerInchY() / 96.0;
        family_ = sans_family();
        setWindowTitle(from_model_text(model_.caption()));
        const QIcon icon(QStringLiteral(":/icon.png"));
        // The icon is used only when the resource gives a 16 by 16 pixmap; otherwise the window
        // keeps its default icon.
        if (!icon.pixmap(16, 16).isNull()) setWindowIcon(icon);
        setFont(font(8.25));
        setFixedSize(px(8850), px(12120));
        build();
        show_model();
        // Hooked after the first show_model, which fills the widgets directly; from then on a
        // change in any hooked control redraws the whole window.
        for (Control* c : hooked()) c->on_changed = [this] { show_model(); };
        model_.on_focus = [this] { move_focus(); };
        model_.on_close = [this] { accept(); };
    }
    ~VersionsinfoDialog() override {
        // Uses the same list as the constructor, so every hook set there is cleared and the model
        // keeps no callback into a dialog that is gone.
        for (Control* c : hooked()) c->on_changed = nullptr;
        model_.on_focus = nullptr;
        model_.on_close = nullptr;
    }

protected:
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        // Form_Activate runs on the first show event only. The return from an update window is
        // handled in eventFilter instead.
        if (!activated_once_) {
            activated_once_ = true;
            model_.Form_Activate();
        }
    }
    // Neither button is the default or the cancel button: Enter and Escape in a text box press
    // neither, and Escape does not close the window. Enter on a button presses that button.
    void keyPressEvent(QKeyEvent* event) override {
        const int key = event->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter clicks the focused button. Anywhere else it is swallowed, so it never reaches
            // QDialog's default-button handling.
            if (auto* b = qobject_cast<QPushButton*>(focusWidget())) b->click();
            event->accept();
            return;
        }
        if (key == Qt::Key_Escape) {
            event->accept();
            return;
        }
        QDialog::keyPressEvent(event);
    }
    // An update-information window opened over this one has closed: this window is the active
    // one again.
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The filter is installed on the whole application, and only while run_check runs. It
        // reacts only when a top-level widget named Info_update, the name that UpdateInfoDialog
        // sets, is hidden.
        if (event->type() == QEvent::Hide && watched->isWidgetType() &&
            watched->objectName() == QLatin1String("Info_update") &&
            static_cast<QWidget*>(watched)->isWindow())
            QTimer::singleShot(0, this, [this] {
                if (isVisible()) model_.Form_Activate();
            });
        return QDialog::eventFilter(watched, event);
    }

private:
    std::vector<Control*> hooked() {
        return {&model_.Label1, &model_.Label2,  &model_.Versionsangabe, &model_.Text1,
                &model_.Text2,  &model_.Hinweis, &model_.Command1,       &model_.Command2};
    }

    // Converts twips to pixels: 15 twips make a pixel at 96 dots per inch, scaled by the screen's
    // logical resolution. For example, 8850 twips give 590 pixels at 96 and 738 at 120 (737.5
    // rounded).
    int px(int twips) const { return qRound(twips / 15.0 * scale_); }
    QFont font(double points, bool bold = false, bool italic = false) const {
        QFont f(family_);
        f.setStyleHint(QFont::SansSerif);
        f.setPointSizeF(points);
        f.setBold(bold);
        f.setItalic(italic);
        return f;
    }
    void place(QWidget* w, const char* name, int left, int top, int width, int height) {
        w->setObjectName(QString::fromLatin1(name));
        w->setGeometry(px(left), px(top), px(width), px(height));
    }
    // A picture at its own size, not scaled; without the resource the area stays empty.
    QLabel* picture(const char* name, const QString& resource, int left, int top, int width,
                    int height) {
        auto* l = new QLabel(this);
        place(l, name, left, top, width, height);
        const QPixmap pm(resource);
        if (!pm.isNull()) {
            l->setPixmap(pm);
            // The label takes the pixmap's own size, so the given width and height hold only when
            // the resource is missing. Image1's 14820 twips, wider than the window's 8850, count
            // only in that case.
            l->resize(pm.size());
        }
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return l;
    }

    void build() {
        label1_ = new QLabel(this);
        place(label1_, "Versionsinfo.Label1", 960, 120, 5415, 615);
        label1_->setFont(font(24, true, true));
        label1_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

        label2_ = new QLabel(this);
        place(label2_, "Versionsinfo.Label2", 1440, 720, 4455, 1215);
        label2_->setFont(font(13.5, true, true));
        label2_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label2_->setWordWrap(true);

        picture("Image3", QStringLiteral(":/logo.png"), 6480, 120, 1800, 1830);

        // Created after Label2, so that it lies on top where they overlap.
        versionsangabe_ = new QPlainTextEdit(this);
        place(versionsangabe_, "Versionsangabe", 840, 1560, 5175, 615);
        make_read_only(versionsangabe_);
        versionsangabe_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        versionsangabe_->setFont(font(9.75, true));
        set_colours(versionsangabe_, colour(255, 0, 0));

        text1_ = new QPlainTextEdit(this);
        place(text1_, "Versionsinfo.Text1", 120, 2280, 8655, 3495);
        make_read_only(text1_);
        text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        text1_->setFont(font(9.75));
        const QColor text1_back = colour(192, 192, 0);
        set_colours(text1_, colour(0, 0, 255), &text1_back);

        // A QTextEdit, so that every line of the contact block can be centred through its
        // document's default text option.
        text2_ = new QTextEdit(this);
        place(text2_, "Versionsinfo.Text2", 120, 5880, 8655, 3855);
        text2_->setReadOnly(true);
        text2_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        text2_->setFocusPolicy(Qt::StrongFocus);
        text2_->setAcceptRichText(false);
        text2_->setLineWrapMode(QTextEdit::WidgetWidth);
        text2_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        text2_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        text2_->setFont(font(12));
        QTextOption centred = text2_->document()->defaultTextOption();
        centred.setAlignment(Qt::AlignHCenter);
        text2_->document()->setDefaultTextOption(centred);
        const QColor text2_back = colour(255, 255, 192);
        set_colours(text2_, colour(0, 0, 192), &text2_back);

        // The banner is created before Hinweis, so the label, which overlaps it, lies over it.
        picture("Image1", QStringLiteral(":/banner.png"), 0, 9840, 14820, 1515);

        hinweis_ = new QLabel(this);
        place(hinweis_, "Versionsinfo.Hinweis", 3120, 9960, 4455, 1215);
        hinweis_->setFont(font(24));
        hinweis_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        hinweis_->setFrameShape(QFrame::Box);
        hinweis_->setLineWidth(1);
        // The filled background in the application's Base colour keeps the banner from showing
        // through the label's box.
        hinweis_->setAutoFillBackground(true);
        {
            QPalette p = hinweis_->palette();
            p.setColor(QPalette::WindowText, colour(255, 0, 0));
            p.setColor(QPalette::Window, QApplication::palette().color(QPalette::Base));
            hinweis_->setPalette(p);
        }

        // Command2 is the left button and Command1 the right one. The tab order set at the end of
        // build, not the creation order, decides the focus sequence.
        command2_ = new QPushButton(this);
        place(command2_, "Versionsinfo.Command2", 5640, 11400, 1455, 735);
        command1_ = new QPushButton(this);
        place(command1_, "Versionsinfo.Command1", 7200, 11400, 1455, 735);
        for (QPushButton* b : {command1_, command2_}) {
            b->setFont(font(12, true));
            // Neither button is default or auto-default, so QDialog never presses one on Enter;
            // keyPressEvent decides instead.
            b->setAutoDefault(false);
            b->setDefault(false);
        }
        connect(command1_, &QPushButton::clicked, this, [this] { model_.Command1.click(); });
        connect(command2_, &QPushButton::clicked, this, [this] { run_check(); });

        setTabOrder(command1_, text1_);
        setTabOrder(text1_, command2_);
        setTabOrder(command2_, text2_);
        setTabOrder(text2_, versionsangabe_);
    }

    // The check may open the update-information window over this one; when that closes, the
    // focus goes back into the history.
    void run_check() {
        // Remove's destructor takes the filter away when click returns or throws, so the filter
        // never outlives the check.
        qApp->installEventFilter(this);
        struct Remove {
            VersionsinfoDialog* d;
            ~Remove() { qApp->removeEventFilter(d); }
        } remove{this};
        model_.Command2.click();
    }

    void move_focus() {
        // Only Text1 can be given the focus this way; any other name in focus_control leaves the
        // focus where it is.
        if (model_.focus_control == model_.Text1.name()) text1_->setFocus(Qt::OtherFocusReason);
    }

    void show_model() {
        label1_->setText(from_model_text(model_.Label1.caption()));
        set_colours(label1_, colour_of(model_.Label1.fore_colour()));
        label2_->setText(from_model_text(model_.Label2.caption()));
        set_colours(label2_, colour_of(model_.Label2.fore_colour()));
        set_plain(versionsangabe_, model_.Versionsangabe.text());
        set_plain(text1_, model_.Text1.text());
        const QString contact = multi_line_text(model_.Text2.text());
        // Replaced only when the text differs, as in set_plain, so a redraw set off by another
        // control keeps the box's selection and scroll position.
        if (text2_->toPlainText() != contact) text2_->setPlainText(contact);
        hinweis_->setText(from_model_text(model_.Hinweis.caption()));
        hinweis_->setVisible(model_.Hinweis.visible());
        for (auto [button, model] :
             {std::pair{command1_, &model_.Command1}, std::pair{command2_, &model_.Command2}})
            button->setText(wrapped_caption(from_model_text(model->caption()), button->font(),
                                            button->width()));
    }
    static void set_plain(QPlainTextEdit* e, const std::string& text) {
        const QString t = multi_line_text(text);
        if (e->toPlainText() != t) e->setPlainText(t);
    }

    Versionsinfo& model_;
    double scale_ = 1.0;
    QString family_;
    bool activated_once_ = false;
    QLabel* label1_ = nullptr;
    QLabel* label2_ = nullptr;
    QPlainTextEdit* versionsangabe_ = nullptr;
    QPlainTextEdit* text1_ = nullptr;
    QTextEdit* text2_ = nullptr;
    QLabel* hinweis_ = nullptr;
    QPushButton* command2_ = nullptr;
    QPushButton* command1_ = nullptr;
};

}  // namespace

// Modal: returns when the window closes. The dialog on the stack then clears its hooks in the
// model.
void show_versionsinfo_view(Versionsinfo& model, QWidget* parent) {
    VersionsinfoDialog dialog(model, parent);
    dialog.exec();
}

}  // namespace tillora
