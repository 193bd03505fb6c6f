// The physical floor of Tillora's runs: reading the tables a run loads, as often as it loads them,
// with plain open/read/close in one process, and writing as many bytes as the run's own files,
// each flushed to the disk before it takes its name and the folder flushed after the last, and
// nothing else.
//   read_floor <folder> startup                 the 180 climate files and the groundwater tables
//   read_floor <folder> compartment <c> <n>     compartment c's tables n times
//   read_floor <folder> batch <bbch.in>         each request's compartment tables once
//   read_floor <folder> write <outputs> <to>    for each file of the folder <outputs> (the files
//                                               of a run made before), a file of as many bytes
//                                               in the folder <to>, written in 64 KiB blocks,
//                                               flushed and renamed to its name; then <to>
//                                               flushed
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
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

// Writes, for every file of `outputs`, as many bytes into the folder `to` as the run's own file
// has: under a name of its own, flushed, then renamed to the file's name; the folder is flushed
// after the last.
void write_outputs(const std::string& outputs, const std::string& to) {
    std::vector<std::pair<std::string, std::size_t>> files;
    DIR* d = ::opendir(outputs.c_str());
    if (!d) std::exit(1);
    while (dirent* e = ::readdir(d)) {
        const std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        struct stat st {};
        if (::stat((outputs + "/" + n).c_str(), &st) == 0 && S_ISREG(st.st_mode))
            files.emplace_back(n, static_cast<std::size_t>(st.st_size));
    }
    ::closedir(d);
    static char block[65536];
    std::memset(block, 'x', sizeof block);
    const int folder = ::open(to.c_str(), O_RDONLY | O_DIRECTORY);
    if (folder < 0) std::exit(1);
    for (const auto& [name, size] : files) {
        const std::string own = "." + name + ".floor";
        const int fd = ::openat(folder, own.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) std::exit(1);
        for (std::size_t done = 0; done < size;) {
            const std::size_t n = std::min(size - done, sizeof block);
            if (::write(fd, block, n) != static_cast<ssize_t>(n)) std::exit(1);
            done += n;
        }
        if (::fdatasync(fd) != 0 || ::close(fd) != 0 ||
            ::renameat(folder, own.c_str(), folder, name.c_str()) != 0)
            std::exit(1);
    }
    if (::fsync(folder) != 0) std::exit(1);
    ::close(folder);
}

}  // namespace

// read_floor <folder> step...; steps: "startup", "compartment C N", "batch FILE",
// "write OUTPUTS TO".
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
        } else if (step == "write" && i + 2 < argc) {
            write_outputs(argv[i + 1], argv[i + 2]);
            i += 2;
        } else {
            std::fprintf(stderr, "read_floor: unknown step %s\n", step.c_str());
            return 2;
        }
    }
    std::printf("%zu\n", total_bytes);
    return 0;
}
