#include "qt/window_module.h"

#include <dlfcn.h>

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "mainwindow/main_window.h"
#include "qt/main_window_view.h"
#include "qt/qt_host.h"
#include "qt/text.h"
#include "runs/run_dispatch.h"

namespace tillora {

namespace {

bool set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// Whether an X server answers on $DISPLAY. The X platform plugin ends the process when it cannot
// connect, so ask first; without the X library at hand, trust the variable.
bool x_server_answers() {
    void* xcb = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!xcb) return true;
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    auto connect = reinterpret_cast<Connect>(dlsym(xcb, "xcb_connect"));
    auto has_error = reinterpret_cast<HasError>(dlsym(xcb, "xcb_connection_has_error"));
    auto disconnect = reinterpret_cast<Disconnect>(dlsym(xcb, "xcb_disconnect"));
    bool answers = true;
    if (connect && has_error && disconnect) {
        void* connection = connect(nullptr, nullptr);
        answers = connection && has_error(connection) == 0;
        if (connection) disconnect(connection);
    }
    dlclose(xcb);
    return answers;
}

// Whether Qt can open a display. QApplication aborts the process when its platform plugin
// fails, so this is decided before it is constructed.
bool display_available() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform) {
        const std::string p = platform;
        if (p.rfind("xcb", 0) == 0) return set("DISPLAY") && x_server_answers();
        if (p.rfind("wayland", 0) == 0) return set("WAYLAND_DISPLAY");
        return true;  // offscreen, minimal, vnc, ...: no display server needed
    }
    if (set("WAYLAND_DISPLAY")) return true;
    return set("DISPLAY") && x_server_answers();
}

void show_fault(QWidget* parent, const char* what) {
    QMessageBox::critical(parent, QStringLiteral("Tillora"), from_model_text(what));
}

}  // namespace

int run_interactive(int argc, char** argv, const std::string& command_line) {
    if (!display_available()) {
        std::fputs("tillora: no display; the runs /B, /G and /S work without one\n", stderr);
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tillora"));

    QtHost host;
    Tillora window(host);
    MainWindowView view(window, host);

    // Start-up runs before the window is shown; the windows it may open stand alone.
    host.set_parent(nullptr);
    try {
        window.Form_Load(command_line);
    } catch (const HandlerStopped&) {
        return 1;
    } catch (const std::exception& e) {
        host.set_pointer(Pointer::Default);
        show_fault(nullptr, e.what());
        return 1;
    }
    host.set_parent(&view);

    view.show();
    view.activateWindow();
    view.focus_first();
    view.guard([&window] {
        try {
            Form_Activate(window);
        } catch (const RunFailed&) {
            // Only a run ends this way, and runs never reach the window.
        }
    });
    if (view.faulted()) return 1;
    const int status = app.exec();
    return view.faulted() ? 1 : status;
}

}  // namespace tillora

extern "C" __attribute__((visibility("default"))) int tillora_run_interactive(
    int argc, char** argv, const char* command_line) {
    return tillora::run_interactive(argc, argv, command_line);
}
