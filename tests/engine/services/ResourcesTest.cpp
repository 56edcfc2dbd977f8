/*
 * Checks how resource names turn into files and which names are refused. Each test gets a small
 * asset tree in its own temporary directory, points a Resources object at it, then looks at the
 * returned path or bytes and at the warnings caught by the event capture. On a missing name find
 * must stay silent, while resolve and read share a single warning.
 */
#include "ServiceTestSupport.h"
#include "engine/assets/Resources.h"

using engine::Resources;
using namespace services_test;

class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        writeFile(root / "fonts/Andika.ttf", "font");
        writeFile(root / "res/particle_tracing.plist", "plist");
        writeFile(root / "top.txt", "top");
        writeFile(root / "res/top.txt", "shadowed");
        writeFile(root / "res/..hidden", "dots in a name are fine");
        resources.setRoot(root);
    }
    // root is computed from base, so base must stay declared before it.
    TempDir base;
    fs::path root = base / "assets";
    EventCapture events;
    Resources resources;
};

// Both top.txt and res/top.txt exist, so the bare name shows that the root wins over res.
// ./res/../res/..hidden would normalise to an existing file and still must not be found, while
// ..hidden only begins with dots and is found.
TEST_F(ResourcesTest, LooksUnderTheRootThenUnderRes) {
    struct Case {
        const char* name;
        const char* file;  // relative to the root
    };
    const Case cases[] = {
        {"fonts/Andika.ttf", "fonts/Andika.ttf"},
        {"res/particle_tracing.plist", "res/particle_tracing.plist"},
        {"particle_tracing.plist", "res/particle_tracing.plist"},
        {"top.txt", "top.txt"},
        {"res/top.txt", "res/top.txt"},
        {"./res/../res/..hidden", nullptr},
        {"..hidden", "res/..hidden"},
    };
    for (const auto& c : cases) {
        auto found = resources.find(c.name);
        if (c.file) {
            ASSERT_TRUE(found.has_value()) << c.name;
            EXPECT_EQ(*found, root / c.file) << c.name;
        } else {
            EXPECT_FALSE(found.has_value()) << c.name;
        }
    }
}

TEST_F(ResourcesTest, MissingNamesAreWarnedOnceByResolveOnly) {
    EXPECT_FALSE(resources.find("res/nothing.png").has_value());
    EXPECT_TRUE(events.warnings().empty());
    EXPECT_FALSE(resources.resolve("res/nothing.png").has_value());
    EXPECT_FALSE(resources.resolve("res/nothing.png").has_value());
    EXPECT_FALSE(resources.read("res/nothing.png").has_value());
    EXPECT_FALSE(resources.resolve("res").has_value()) << "a directory is not a resource";
    EXPECT_EQ(events.warnings(),
              (std::vector<std::string>{"missing file: res/nothing.png", "missing file: res"}));
}

TEST_F(ResourcesTest, NamesThatLeaveTheRootAreRefused) {
    writeFile(base / "outside.txt", "x");
    // The last name holds ten characters with a NUL inside. Its explicit length keeps it whole; a
    // plain literal would end at top.txt, a file that exists.
    const std::vector<std::string> names = {
        "../outside.txt",
        "res/../../outside.txt",
        (root / "top.txt").string(),
        "/etc/passwd",
        "..",
        "",
        std::string("top.txt\0/x", 10),
    };
    for (const auto& name : names) {
        events.clear();
        EXPECT_FALSE(resources.resolve(name).has_value()) << name;
        EXPECT_FALSE(resources.read(name).has_value()) << name;
        ASSERT_EQ(events.warnings().size(), 1u) << name;
        EXPECT_NE(events.warnings()[0].find("leaves the resource root"), std::string::npos);
    }
}

TEST_F(ResourcesTest, ReadsWholeFiles) {
    auto bytes = resources.read("particle_tracing.plist");
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "plist");
    writeFile(root / "res/empty.bin", "");
    auto empty = resources.read("empty.bin");
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
}
