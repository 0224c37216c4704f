// Temporary folders and small files for tests, and seeds for the fuzzers.
#pragma once
#include <string>
#include <vector>

namespace det::test {

// A fresh folder under the system's temporary directory, removed with everything in it on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    // Writes a file (creating folders) relative to the folder; returns its full path.
    std::string write(const std::string& relative, const std::string& bytes) const;
    std::string write(const std::string& relative, const std::vector<unsigned char>& bytes) const;
private:
    std::string path_;
};

std::string readFile(const std::string& path);
bool fileExists(const std::string& path);
// The project's source folder (for content/ and tests/data/).
std::string sourceDir();

// When DET_FUZZ_SEEDS is set, stores bytes as a seed of the named fuzzer's corpus.
void writeFuzzSeed(const std::string& fuzzer, const std::string& name, const std::string& bytes);

} // namespace det::test
