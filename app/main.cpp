// Placeholder entry point until the start-up and the runs are wired.
#include <cstdio>
#include <exception>
#include <string>

#include "mainwindow/main_window.h"
#include "platform/headless_host.h"

int main(int argc, char** argv) {
    std::string command_line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) command_line += ' ';
        command_line += argv[i];
    }
    try {
        tillora::HeadlessHost host;
        tillora::Tillora window(host);
        window.Form_Load(command_line);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tillora: %s\n", e.what());
        return 1;
    }
    return 0;
}
