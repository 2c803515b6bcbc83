// SPDX-License-Identifier: MIT

// Feeds every file of the folders (or the files) named on the command line
// to a fuzz target, in the order of their names: the corpus's replay that
// ctest runs in every build, with no libFuzzer. A property that fails ends
// the run at the file that broke it, which the line before names.

#include "fuzz/fuzzing.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace {

std::vector<std::filesystem::path> FilesOf(const std::filesystem::path& path) {
    std::vector<std::filesystem::path> files;
    if (!std::filesystem::is_directory(path)) {
        files.push_back(path);
        return files;
    }
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
        if (entry.is_regular_file())
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER_OR_FILE...\n", argc > 0 ? argv[0] : "replay");
        return 2;
    }
    std::size_t replayed = 0;
    for (int i = 1; i < argc; ++i) {
        std::error_code error;
        if (!std::filesystem::exists(argv[i], error)) {
            std::fprintf(stderr, "%s: no such file or folder\n", argv[i]);
            return 2;
        }
        for (const std::filesystem::path& file : FilesOf(argv[i])) {
            std::ifstream in(file, std::ios::binary);
            const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
            if (!in.eof() && in.fail()) {
                std::fprintf(stderr, "%s: cannot be read\n", file.string().c_str());
                return 2;
            }
            std::fprintf(stderr, "%s\n", file.string().c_str());
            std::vector<std::uint8_t> input(bytes.begin(), bytes.end());
            // Its own copy, as libFuzzer gives: a read past the end shows
            // under the address sanitizer.
            LLVMFuzzerTestOneInput(input.data(), input.size());
            ++replayed;
        }
    }
    if (replayed == 0) {
        std::fprintf(stderr, "no input to replay\n");
        return 2;
    }
    std::printf("%zu inputs replayed, every property held\n", replayed);
    return 0;
}
