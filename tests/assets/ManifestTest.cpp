// Every resource name the game can form exists and is not empty.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "AssetFiles.h"

namespace assettest {
namespace {

TEST(Manifest, EveryNameTheGameFormsIsAFileWithContent) {
    ASSERT_FALSE(manifests().empty());
    std::string missing;
    int count = 0;
    std::set<std::string> seen;
    for (const auto& manifest : manifests())
        for (const auto& name : manifest.names()) {
            ++count;
            EXPECT_TRUE(seen.insert(name).second) << name << " is listed twice";
            std::error_code error;
            auto file = resolve(name);
            auto size = std::filesystem::file_size(file, error);
            if (error) missing += "\n  missing: " + name;
            else if (size == 0) missing += "\n  empty:   " + name;
        }
    EXPECT_TRUE(missing.empty()) << "under " << assetRoot() << ":" << missing;
    EXPECT_GT(count, 700);
}

}  // namespace
}  // namespace assettest
