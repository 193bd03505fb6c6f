// The physical floor of Tillora's runs: reading the tables a run loads, as often as it loads them,
// with plain open/read/close in one process and nothing else.
//   read_floor <folder> startup                 the 180 climate files and the groundwater tables
//   read_floor <folder> compartment <c> <n>     compartment c's tables n times
//   read_floor <folder> batch <bbch.in>         each request's compartment tables once
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::size_t total_bytes = 0;

void read_whole(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) {
        std::perror(path.c_str());
        std::exit(1);
    }
    static char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) break;
        total_bytes += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

std::string upper(std::string s) {
    for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

// The files of a compartment load: interception table, picture table, every stage-date table.
std::vector<std::string> compartment_files(const std::string& folder, int c) {
    const std::string tag = c == 0 ? "_GW_" : "_SW_";
    std::vector<std::string> stage, files;
    DIR* d = ::opendir(folder.c_str());
    if (!d) std::exit(1);
    while (dirent* e = ::readdir(d)) {
        std::string n = e->d_name, u = upper(n);
        if (u == "CROP" + tag + "INTERCEPTION.TAB" || u == "PICTURE" + tag.substr(0, 3) + ".TAB")
            files.push_back(folder + "/" + n);
        else if (u.rfind("BBCH" + tag, 0) == 0 && u.size() > 4 && u.substr(u.size() - 4) == ".TAB")
            stage.push_back(folder + "/" + n);
    }
    ::closedir(d);
    std::sort(stage.begin(), stage.end());
    files.insert(files.end(), stage.begin(), stage.end());
    return files;
}

void read_startup(const std::string& folder) {
    const char* codes[9] = {"C", "H", "J", "K", "N", "P", "O", "S", "T"};
    for (const char* code : codes)
        for (int year = 7; year <= 26; ++year) {
            char name[64];
            std::snprintf(name, sizeof name, "/climate files/%s_%02d.cli", code, year);
            read_whole(folder + name);
        }
    for (const std::string& f : compartment_files(folder, 0)) read_whole(f);
}

void read_batch(const std::string& folder, const char* input) {
    const std::vector<std::string> files[2] = {compartment_files(folder, 0),
                                               compartment_files(folder, 1)};
    FILE* in = std::fopen(input, "rb");
    if (!in) std::exit(1);
    char line[4096];
    bool header = true;
    while (std::fgets(line, sizeof line, in)) {
        if (header) {
            header = false;
            continue;
        }
        const int c = std::atoi(line) == 2 ? 1 : 0;
        for (const std::string& f : files[c]) read_whole(f);
    }
    std::fclose(in);
}

}  // namespace

// read_floor <folder> step...; steps: "startup", "compartment C N", "batch FILE".
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: read_floor <folder> startup | compartment C N | batch FILE ...\n");
        return 2;
    }
    const std::string folder = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string step = argv[i];
        if (step == "startup") {
            read_startup(folder);
        } else if (step == "compartment" && i + 2 < argc) {
            const int c = std::atoi(argv[i + 1]), n = std::atoi(argv[i + 2]);
            const std::vector<std::string> files = compartment_files(folder, c);
            for (int k = 0; k < n; ++k)
                for (const std::string& f : files) read_whole(f);
            i += 2;
        } else if (step == "batch" && i + 1 < argc) {
            read_batch(folder, argv[++i]);
        } else {
            std::fprintf(stderr, "read_floor: unknown step %s\n", step.c_str());
            return 2;
        }
    }
    std::printf("%zu\n", total_bytes);
    return 0;
}
