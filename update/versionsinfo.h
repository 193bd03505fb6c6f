#pragma once
// The release-information window `Versionsinfo`: product title, model and documentation
// versions, the release history, the maker's contact block, and the on-request update check.
#include <functional>
#include <string>

#include "platform/controls.h"
#include "platform/host.h"
#include "tables/process_values.h"

namespace tillora {

// The release history as the window shows it: CR LF after every line, one empty line at the end.
std::string release_history_text();
// "developed by:", an empty line, then the contact block; CR LF after every line.
std::string contact_text();

class Versionsinfo : public ModalWindow {
public:
    // `version_page_url` is where "check for update" looks (the built-in address by default).
    Versionsinfo(ProcessValues& pv, Host& host, std::string version_page_url);
    Versionsinfo(ProcessValues& pv, Host& host);
    std::string window_class() const override { return "Versionsinfo"; }
    std::string caption() const { return "Release Info"; }

    // Writes the release history, the version lines and the contact text.
    void Form_Load();
    // The window has become the active window: the focus goes into Text1.
    void Form_Activate();
    // "OK": closes the window.
    void Command1_Click();
    // "check for update": the on-request version check.
    void Command2_Click();

    Label Label1{"Versionsinfo.Label1", "Tillora", kBlue};
    Label Label2{"Versionsinfo.Label2", "Estimation of application dates based on crop development",
                 kBlue};
    TextBox Versionsangabe{"Versionsangabe", ""};
    TextBox Text1{"Versionsinfo.Text1", ""};
    TextBox Text2{"Versionsinfo.Text2", ""};
    // The progress label; hidden for as long as the window exists.
    Label Hinweis{"Versionsinfo.Hinweis", " Update in Progress   Please be patient       ", kRed};
    Button Command2{"Versionsinfo.Command2", "check for update"};
    Button Command1{"Versionsinfo.Command1", "OK"};

    // The control that is to hold the keyboard focus ("" before the first activation), and how
    // often the window has asked for it; the view moves the focus when asked.
    std::string focus_control;
    int focus_requests = 0;
    std::function<void()> on_focus;

    // True once "OK" has closed the window; the view closes its dialog through on_close.
    bool closed = false;
    std::function<void()> on_close;

private:
    ProcessValues& pv_;
    Host& host_;
    std::string version_page_url_;
};

}  // namespace tillora
