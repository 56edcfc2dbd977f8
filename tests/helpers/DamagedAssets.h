#pragma once
// A copy of the generated assets as a damaged install leaves them: a tenth of the files, picked
// with a seed, deleted or cut short at a random length. And the check of what the engine said
// about them: each warning names a damaged file (never an intact one), and no file is warned
// about twice.
//
// A picture that is gone is an empty 0 x 0 sprite, so a button drawn with it cannot be
// pressed: a child (or a bot) finds that road closed. Where the road must stay open, pictures
// are only cut short after their header, so that they keep their size and place.
//
//   tests::DamagedAssets assets(LP_ASSET_DIR, seed, tempDir / "assets");
//   ... run the game on assets.root() ...
//   EXPECT_EQ(assets.checkWarnings(lines), "");

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace tests {

enum class Pictures { MayVanish, KeepTheirSize };

class DamagedAssets {
  public:
    DamagedAssets(const std::filesystem::path& from, uint32_t seed,
                  const std::filesystem::path& to, Pictures pictures = Pictures::MayVanish)
        : root_(to) {
        namespace fs = std::filesystem;
        fs::remove_all(to);
        fs::create_directories(to.parent_path());
        fs::copy(from, to, fs::copy_options::recursive);
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(to))
            if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        std::mt19937 random(seed);
        std::shuffle(files.begin(), files.end(), random);
        files.resize(files.size() / 10);
        for (const fs::path& file : files) {
            // The signature and the header chunk hold a picture's size.
            constexpr uintmax_t kPngHeader = 33;
            bool keepSize = pictures == Pictures::KeepTheirSize && file.extension() == ".png";
            if (random() % 2 && !keepSize) {
                fs::remove(file);
                deleted_.push_back(fs::relative(file, to).string());
            } else {
                uintmax_t size = fs::file_size(file);
                uintmax_t kept = keepSize ? kPngHeader : 0;
                fs::resize_file(file, size > kept ? kept + random() % (size - kept) : size);
                truncated_.push_back(fs::relative(file, to).string());
            }
        }
    }
    ~DamagedAssets() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    DamagedAssets(const DamagedAssets&) = delete;
    DamagedAssets& operator=(const DamagedAssets&) = delete;

    const std::filesystem::path& root() const { return root_; }
    const std::vector<std::string>& deleted() const { return deleted_; }
    const std::vector<std::string>& truncated() const { return truncated_; }

    // What is wrong with these warning lines, or "" when each names one damaged file and no
    // file is named twice.
    std::string checkWarnings(const std::vector<std::string>& warnings) const {
        std::map<std::string, int> named;
        std::string problems;
        for (const std::string& line : warnings) {
            std::string file = damagedFileIn(line);
            if (file.empty())
                problems += "a warning about no damaged file: " + line + "\n";
            else if (++named[file] == 2)
                problems += file + " is warned about more than once: " + line + "\n";
        }
        return problems;
    }

  private:
    // A file is named by its path under the root or by its own name ("res/pop.mp3", or
    // "pop.mp3" as the game asks for some), never inside a longer name ("2pop.mp3").
    static bool names(const std::string& line, const std::string& file) {
        std::string base = std::filesystem::path(file).filename().string();
        auto nameChar = [](char c) { return std::isalnum((unsigned char)c) || c == '_'; };
        for (size_t at = line.find(base); at != std::string::npos;
             at = line.find(base, at + 1)) {
            size_t end = at + base.size();
            if ((at == 0 || !nameChar(line[at - 1])) &&
                (end == line.size() || (!nameChar(line[end]) && line[end] != '.')))
                return true;
        }
        return false;
    }
    std::string damagedFileIn(const std::string& line) const {
        for (const auto* list : {&deleted_, &truncated_})
            for (const std::string& file : *list)
                if (names(line, file)) return file;
        return "";
    }

    std::filesystem::path root_;
    std::vector<std::string> deleted_;
    std::vector<std::string> truncated_;
};

}  // namespace tests
