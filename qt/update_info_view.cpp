// The update-information window: the notice and the update folder's address in a locked box
// whose text can be selected and copied.
#include <QApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>

#include "qt/modal_views.h"
#include "qt/text.h"
#include "update/update_info.h"

namespace tillora {

namespace {

class UpdateInfoDialog : public QDialog {
public:
    UpdateInfoDialog(Info_update& model, QWidget* parent) : QDialog(parent), model_(model) {
        setObjectName(QStringLiteral("Info_update"));
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            scale_ = screen->logicalDotsPerInchY() / 96.0;
        family_ = sans_family();
        setWindowTitle(from_model_text(model_.caption()));
        setFont(font(8.25));
        setFixedSize(px(5805), px(2100));

        hinweis_ = new QLabel(this);
        hinweis_->setObjectName(QStringLiteral("Info_update.Hinweis"));
        hinweis_->setGeometry(px(240), px(240), px(5415), px(1455));
        hinweis_->setFont(font(9.75));
        hinweis_->setWordWrap(true);
        hinweis_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

        link_ = new QPlainTextEdit(this);
        link_->setObjectName(QStringLiteral("Update_Link"));
        link_->setGeometry(px(240), px(1800), px(5415), px(375));
        link_->setReadOnly(true);
        link_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        link_->setFocusPolicy(Qt::StrongFocus);
        link_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        link_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        link_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        link_->document()->setDocumentMargin(2);

        show_model();
        model_.Hinweis.on_changed = [this] { show_model(); };
        model_.Update_Link.on_changed = [this] { show_model(); };
        // First in the tab order: it holds the focus when the window opens.
        link_->setFocus(Qt::OtherFocusReason);
    }
    ~UpdateInfoDialog() override {
        model_.Hinweis.on_changed = nullptr;
        model_.Update_Link.on_changed = nullptr;
    }

protected:
    // The window has no buttons: Escape does not close it, only the close box does.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) {
            event->accept();
            return;
        }
        QDialog::keyPressEvent(event);
    }

private:
    int px(int twips) const { return qRound(twips / 15.0 * scale_); }
    QFont font(double points) const {
        QFont f(family_);
        f.setStyleHint(QFont::SansSerif);
        f.setPointSizeF(points);
        return f;
    }
    void show_model() {
        hinweis_->setText(multi_line_text(model_.Hinweis.caption()));
        hinweis_->setVisible(model_.Hinweis.visible());
        const QString link = multi_line_text(model_.Update_Link.text());
        if (link_->toPlainText() != link) link_->setPlainText(link);
    }

    Info_update& model_;
    double scale_ = 1.0;
    QString family_;
    QLabel* hinweis_ = nullptr;
    QPlainTextEdit* link_ = nullptr;
};

}  // namespace

void show_update_info_view(Info_update& model, QWidget* parent) {
    // Over the modal window that is open (the release information), else as the host says.
    QWidget* owner = QApplication::activeModalWidget();
    UpdateInfoDialog dialog(model, owner ? owner : parent);
    dialog.exec();
}

}  // namespace tillora
