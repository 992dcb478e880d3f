// SPDX-License-Identifier: MIT
// A fresh folder per test, removed afterwards, with helpers to put bytes into files and
// read them back exactly.
#pragma once

#if defined(_WIN32)
#include <random>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace test_support {

class TempFolder {
  public:
#if defined(_WIN32)
    // Windows has no mkdtemp: a random name, taken only if the folder did not exist yet.
    TempFolder() {
        std::random_device seed;
        std::mt19937_64 random(seed());
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::filesystem::path candidate =
                std::filesystem::temp_directory_path() /
                ("vexaron-test-" + std::to_string(random() % 1000000000000U));
            // Throws, as mkdtemp's failure does below, when the temp folder is unusable.
            if (std::filesystem::create_directory(candidate)) {
                path_ = candidate;
                return;
            }
        }
        throw std::system_error(EEXIST, std::generic_category(), "no free temporary folder name");
    }
#else
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vexaron-test-XXXXXX").string();
        const char* const created = ::mkdtemp(pattern.data());
        // Every test needs its folder: without one there is nothing sensible to go on with.
        if (created == nullptr)
            throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
        path_ = created;
    }
#endif
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    // Names come as paths so that a wide name on Windows is taken in any script.
    [[nodiscard]] std::filesystem::path operator/(const std::filesystem::path& name) const {
        return path_ / name;
    }

    // Writes `bytes` to the file `name` in this folder and returns its path.
    std::filesystem::path Write(const std::filesystem::path& name, std::string_view bytes) const {
        const std::filesystem::path file = path_ / name;
        std::ofstream(file, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file;
    }

  private:
    std::filesystem::path path_;
};

// The names in `folder`, sorted: a test sees a temporary file left behind.
inline std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const std::filesystem::directory_entry& entry :
         std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

}  // namespace test_support
