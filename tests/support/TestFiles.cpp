/*
 * Reads, writes and removes files for tests in binary mode, after converting their backslash
 * paths.
 */
#include "tests/support/TestFiles.h"

#include "tests/support/NativePath.h"

#include <fstream>
#include <sstream>

std::string readWholeFile(const std::string& path) {
    std::ostringstream bytes;
    bytes << std::ifstream(toNativePath(path), std::ios::binary).rdbuf();
    return std::move(bytes).str();
}

void writeWholeFile(const std::string& path, std::string_view bytes) {
    std::filesystem::create_directories(toNativePath(path).parent_path());
    std::ofstream file(toNativePath(path), std::ios::binary);
    // Setting the mask throws at once if opening has already failed. The flush below brings out
    // write errors, which the destructor would swallow.
    file.exceptions(std::ios::failbit | std::ios::badbit);
    file << bytes << std::flush;
}

void removePath(const std::string& path) {
    std::filesystem::remove_all(toNativePath(path));
}
