// Every particle definition is an XML property list with the keys the engine reads, a finite
// burst, and a texture that exists and decodes.

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <map>
#include <string>

#include "AssetFiles.h"

namespace assettest {
namespace {

// Reads the plist's top dictionary into key -> text (numbers and strings).
std::map<std::string, std::string> readPlist(const std::filesystem::path& file, std::string& error) {
    // Stays empty on failure, with the reason in error. Success leaves error untouched, so the
    // caller must pass in an empty string.
    std::map<std::string, std::string> values;
    pugi::xml_document document;
    pugi::xml_parse_result parsed = document.load_file(file.c_str());
    if (!parsed) {
        error = parsed.description();
        return values;
    }
    pugi::xml_node dict = document.child("plist").child("dict");
    if (!dict) {
        error = "no <plist><dict>";
        return values;
    }
    // Keys and values are siblings, so the node after a key is read as its value, whatever its
    // tag. A repeated key keeps its last value, and a key with nothing after it maps to an empty
    // string.
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        pugi::xml_node value = key.next_sibling();
        values[key.text().as_string()] = value.text().as_string();
    }
    return values;
}

const char* const kNumberKeys[] = {
    "maxParticles", "duration", "emitterType", "angle", "angleVariance", "speed", "speedVariance",
    "gravityx", "gravityy", "radialAcceleration", "radialAccelVariance", "tangentialAcceleration",
    "tangentialAccelVariance", "particleLifespan", "particleLifespanVariance", "startParticleSize",
    "startParticleSizeVariance", "finishParticleSize", "finishParticleSizeVariance", "rotationStart",
    "rotationStartVariance", "rotationEnd", "rotationEndVariance", "startColorRed", "startColorGreen",
    "startColorBlue", "startColorAlpha", "finishColorRed", "finishColorGreen", "finishColorBlue",
    "finishColorAlpha", "sourcePositionVariancex", "sourcePositionVariancey", "blendFuncSource",
    "blendFuncDestination", "maxRadius", "maxRadiusVariance", "minRadius", "rotatePerSecond",
    "rotatePerSecondVariance"};

bool isNumber(const std::string& text) {
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use: "12px" leaves end at 'p' and fails,
    // "-1.5" reaches the terminator and passes. Empty text also leaves end on the terminator,
    // hence the separate check.
    return !text.empty() && end && *end == '\0';
}

TEST(Particles, EveryDefinitionIsAFiniteBurstWithItsTexture) {
    auto names = manifestNames("particle");
    // With no names the loop below would pass without checking anything.
    ASSERT_FALSE(names.empty());
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        auto file = resolve(name);
        std::string error;
        auto values = readPlist(file, error);
        ASSERT_TRUE(error.empty()) << error;
        // Indexing adds a missing key with empty text, which isNumber rejects, so absent and
        // malformed keys are both reported.
        for (const char* key : kNumberKeys) EXPECT_TRUE(isNumber(values[key])) << key << " = '" << values[key] << "'";
        EXPECT_GT(std::atof(values["maxParticles"].c_str()), 0);
        double duration = std::atof(values["duration"].c_str());
        EXPECT_GT(duration, 0) << "a burst must end by itself";
        EXPECT_LE(duration, 2.0);
        EXPECT_GT(std::atof(values["particleLifespan"].c_str()), 0);
        // Compared as text, so "1.0" fails here although it passes as a number above.
        EXPECT_TRUE(values["emitterType"] == "0" || values["emitterType"] == "1");
        ASSERT_FALSE(values["textureFileName"].empty());
        // The texture name is taken relative to the plist's own folder.
        Image texture = decodePng(file.parent_path() / values["textureFileName"]);
        EXPECT_TRUE(texture.error.empty()) << values["textureFileName"] << ": " << texture.error;
        EXPECT_GT(texture.width, 0);
    }
}

}  // namespace
}  // namespace assettest
