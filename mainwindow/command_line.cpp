/*
 * Splits the text after the program's name into an offline flag, a two-character switch and a run
 * folder, with `/OFFLINE` removed first.
 */
#include "mainwindow/command_line.h"

#include "tables/file_names.h"
#include "tables/text_reading.h"

namespace tillora {

CommandLine parse_command_line(std::string line, const std::string& current_directory) {
    CommandLine cl;
    // "/OFFLINE" anywhere, in any letter case; only its first occurrence is cut out.
    std::size_t at = upper_ascii(line).find("/OFFLINE");
    if (at != std::string::npos) {
        cl.Offline_Schalter = true;
        line.erase(at, 8);
    }
    line = trim_blanks(line);
    cl.Aufruf_Schalter = upper_ascii(line.substr(0, 2));
    if (line.size() > 2) {
        // The folder is whatever follows the first blank of the trimmed rest, without one trailing
        // slash: "/BX runs/" gives switch "/B" and folder "runs".
        std::string rest = trim_blanks(std::string_view(line).substr(2));
        std::size_t blank = rest.find(' ');
        if (blank != std::string::npos) rest = rest.substr(blank + 1);
        if (!rest.empty() && rest.back() == '/') rest.pop_back();
        cl.Aufruf_Verzeichnis = rest;
    } else if (line.size() == 2) {
        cl.Aufruf_Verzeichnis = current_directory;
    }
    return cl;
}

}  // namespace tillora
