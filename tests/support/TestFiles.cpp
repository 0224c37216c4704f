/*
 * Gives tests scratch folders, whole-file reads and writes, and the location of the source tree. A
 * TempDir claims its folder on construction, write() fills it, and destruction removes the whole
 * tree. Two environment variables steer the rest: DET_SOURCE_DIR overrides the compiled-in source
 * folder, and DET_FUZZ_SEEDS turns on seed writing.
 */
#include "support/TestFiles.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace det::test {

TempDir::TempDir() {
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path p = fs::temp_directory_path() / ("det-test-" + std::to_string(rd()));
        std::error_code ec;
        // False also means that the folder already exists, so a taken name leads to another random
        // number instead of a shared folder. After 100 failures path_ stays empty.
        if (fs::create_directory(p, ec)) {
            path_ = p.string();
            return;
        }
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload reports failure without throwing a filesystem error out of the
    // destructor.
    if (!path_.empty()) fs::remove_all(path_, ec);
}

std::string TempDir::write(const std::string& relative, const std::string& bytes) const {
    fs::path p = fs::path(path_) / relative;
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return p.string();
}

std::string TempDir::write(const std::string& relative, const std::vector<unsigned char>& bytes) const {
    return write(relative, std::string(bytes.begin(), bytes.end()));
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool fileExists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

std::string sourceDir() {
    if (const char* dir = std::getenv("DET_SOURCE_DIR")) return dir;
    return DET_SOURCE_DIR_DEFAULT;
}

void writeFuzzSeed(const std::string& fuzzer, const std::string& name, const std::string& bytes) {
    const char* root = std::getenv("DET_FUZZ_SEEDS");
    if (!root || !*root) return;
    fs::path dir = fs::path(root) / fuzzer;
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace det::test
