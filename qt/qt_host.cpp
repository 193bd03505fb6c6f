/*
 * Carries out the model's host requests with Qt. Fault handling ties into two parts:
 * `end_event_loop` asks running loops to end, and `process_events` turns the view's `stopping`
 * flag into a `HandlerStopped` throw.
 */
#include "qt/qt_host.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QThread>
#include <cstdio>

#include "qt/modal_views.h"
#include "qt/text.h"
#include "update/http_fetch.h"

namespace tillora {

void end_event_loop(int status) {
    // The loop level is zero when no event loop runs, so nothing is asked then.
    if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(status);
}

void QtHost::process_events() {
    QCoreApplication::processEvents();
    // Pending events run first. If one of them reported a fault, the throw unwinds the handler
    // that asked for them.
    if (stopping) throw HandlerStopped{};
}

void QtHost::set_pointer(Pointer p) {
    // Repeats are skipped, so repeated hourglass requests do not stack extra override cursors.
    if (p == pointer_) return;
    if (p == Pointer::Hourglass)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
    pointer_ = p;
}

MessageAnswer QtHost::message_box(const std::string& text, const std::string& title,
                                  MessageButtons buttons, MessageIcon icon) {
    QMessageBox box(parent_);
    box.setWindowTitle(title.empty() ? QStringLiteral("Tillora") : from_model_text(title));
    box.setText(from_model_text(text));
    box.setIcon(icon == MessageIcon::Stop ? QMessageBox::Critical : QMessageBox::NoIcon);
    if (buttons == MessageButtons::OkCancel)
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    else
        box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    // Any result other than Ok, including closing the box, counts as Cancel.
    return box.exec() == QMessageBox::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
}

void QtHost::show_modal(ModalWindow& window) {
    // A window without a view has nothing to show.
    show_modal_view(window, parent_);
}

void QtHost::clear_clipboard() {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->clear();
}

std::optional<std::vector<std::uint8_t>> QtHost::fetch_url(const std::string& url) {
    return fetch_https(url);
}

void QtHost::quit() {
    // The request is counted even when no loop is running to end.
    ++quit_requests;
    end_event_loop(0);
}

void QtHost::note(const std::string& text) { std::fprintf(stderr, "tillora: %s\n", text.c_str()); }

}  // namespace tillora
