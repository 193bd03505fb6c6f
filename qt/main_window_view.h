#pragma once
// The desktop view of the main window `Tillora`: one widget per control of the model, at the
// model's places and sizes (twips, 15 to a pixel at 96 dots per inch), mirroring the model's state
// and passing the user's actions into the model's handlers.
#include <QMainWindow>
#include <QString>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "mainwindow/main_window.h"
#include "qt/qt_host.h"

class QLabel;

namespace tillora {

class PictureArea;

class MainWindowView : public QMainWindow {
public:
    MainWindowView(Tillora& model, QtHost& host, QWidget* parent = nullptr);
    ~MainWindowView() override;
    MainWindowView(const MainWindowView&) = delete;
    MainWindowView& operator=(const MainWindowView&) = delete;

    // Runs a call into the model as a user's action does. A fault that comes out of it is shown
    // once and ends the program with status 1; nothing of the model is called after that.
    void guard(const std::function<void()>& call);
    bool faulted() const { return faulted_; }
    // Shows a fault; unset means a critical message box. The program ends afterwards either way.
    std::function<void(const QString& message)> on_fault;

    // The widget of a model control by its name ("Kultur(0)", "Command1", "Label2(5)", ...).
    // "Pflanze" is the one area that shows the plant picture in front.
    QWidget* control(const std::string& name) const;
    // The client area: the window below its menu bar.
    QWidget* client() const { return client_; }
    // The number of the plant picture that the plant area holds: the front-most of the 208.
    int plant_shown() const { return plant_shown_; }

    // Twips to pixels at the screen's logical resolution.
    int px(int twips) const;
    // The sans-serif family of the window's texts (the chart has a narrower one of its own).
    const QString& font_family() const { return family_; }

    // Gives the keyboard focus to the first control of the keyboard order that can take it.
    void focus_first();

    // Puts the window at its start place and start size (the client area 7620 x 8880 twips).
    void place_at_start();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    QWidget* add(QWidget* w, const std::string& name, QWidget* container, int left, int top,
                 int width, int height);
    QFont font(double points, bool bold = false) const;
    void bind_label(Label& m);
    void bind_list(List& m);
    void bind_option(OptionButton& m);
    void bind_button(Button& m);
    void bind_frame(Control& m, const std::string& widget_name);
    void bind_text_box(TextBox& m);
    void bind_surface(DrawingSurface& m);
    void hook(Control& m, std::function<void()> sync);
    void sync_common(const Control& m, QWidget* w);
    void restack();
    void apply_outer_size();
    void report_fault(const QString& message);

    Tillora& model_;
    QtHost& host_;
    QString family_;
    double scale_ = 1.0;
    QWidget* client_ = nullptr;
    PictureArea* plant_ = nullptr;
    std::map<std::string, QWidget*> widgets_;
    std::vector<Control*> hooked_;
    std::vector<std::string> tab_order_;
    int plant_shown_ = -2;
    int applied_outer_width_ = 0, applied_outer_height_ = 0;
    bool faulted_ = false;
};

}  // namespace tillora
