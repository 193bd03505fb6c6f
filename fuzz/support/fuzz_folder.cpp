/*
 * Gives each fuzzing process one scratch program folder, named by its process id, under /dev/shm
 * when that exists and otherwise under the system temporary folder, and removes it at exit. The
 * writers put fuzz inputs and fixture tables into it, and process_values points the program path
 * at it, so the loaders read from there.
 */
#include "fuzz/support/fuzz_folder.h"

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace tillora::fuzz {

const std::string& folder() {
    // Leaked on purpose: the exit handler below still needs it after static destruction.
    static const std::string& path = *new std::string([] {
        std::string base = fs::exists("/dev/shm") ? "/dev/shm" : fs::temp_directory_path().string();
        std::string p = base + "/tillora-fuzz-" + std::to_string(::getpid());
        fs::create_directories(p);
        // The handler calls folder() again and gets the same leaked string, so it removes this
        // very folder; any error from the removal is swallowed.
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(folder(), ec);
        });
        return p;
    }());
    return path;
}

void put(const std::string& relative, const std::uint8_t* data, std::size_t size) {
    fs::path p = fs::path(folder()) / relative;
    fs::create_directories(p.parent_path());
    // Binary mode keeps the bytes unchanged, and a folder that cannot be written stops the fuzzer
    // at once.
    std::FILE* f = std::fopen(p.c_str(), "wb");
    if (!f) std::abort();
    // An empty input still leaves an empty file behind.
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

void put(const std::string& relative, const std::string& bytes) {
    put(relative, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

void put_climate_headings() {
    const char* codes[9] = {"C", "H", "J", "K", "N", "P", "O", "S", "T"};
    for (const char* code : codes)
        for (int year = 7; year <= 26; ++year) {
            char name[48];
            std::snprintf(name, sizeof name, "climate files/%s_%02d.cli", code, year);
            put(name, "heading\r\n");
        }
}

ProcessValues process_values(int c) {
    ProcessValues pv;
    pv.Programmpfad = folder();
    pv.Kompartiment_Index = static_cast<std::uint8_t>(c);
    pv.Kompartiment_Kennung = {"_GW_", "_SW_"};
    const char* codes[9] = {"C", "H", "J", "K", "N", "P", "O", "S", "T"};
    // Locations 1 to 9 get the codes in this order at index 0, matching the climate file names
    // written above.
    for (int p = 1; p <= 9; ++p) pv.Standort_Kuerzel(p, 0) = codes[p - 1];
    return pv;
}

}  // namespace tillora::fuzz
