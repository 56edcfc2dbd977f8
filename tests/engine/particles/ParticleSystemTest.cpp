#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>

#include "EngineFixture.h"
#include "TestPng.h"
#include "services/ServiceTestSupport.h"
#include "skeleton/SkeletonFixtures.h"
#include "engine/core/Random.h"
#include "engine/particles/ParticleDefinition.h"
#include "engine/particles/ParticleSystem.h"

namespace {

using enginetest::kFrame;
using engine::Color4F;
using engine::ParticleSystem;
using engine::Vec2;

using Keys = std::map<std::string, std::string>;

// A plist as the particle editors write it; values holding "<" are written as they are.
std::string plist(const Keys& overrides) {
    Keys keys = {
        {"maxParticles", "50"}, {"duration", "0.1"}, {"emitterType", "0"},
        {"particleLifespan", "0.5"}, {"particleLifespanVariance", "0"},
        {"angle", "90"}, {"angleVariance", "0"}, {"speed", "0"}, {"speedVariance", "0"},
        {"gravityx", "0"}, {"gravityy", "0"},
        {"startParticleSize", "10"}, {"startParticleSizeVariance", "0"},
        {"finishParticleSize", "-1"}, {"finishParticleSizeVariance", "0"},
        {"startColorRed", "1"}, {"startColorGreen", "0"}, {"startColorBlue", "0"}, {"startColorAlpha", "1"},
        {"finishColorRed", "1"}, {"finishColorGreen", "0"}, {"finishColorBlue", "0"}, {"finishColorAlpha", "0"},
        {"blendFuncSource", "770"}, {"blendFuncDestination", "771"},
        {"textureFileName", "<string>dot.png</string>"},
    };
    for (const auto& [key, value] : overrides) keys[key] = value;
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\"><dict>\n";
    for (const auto& [key, value] : keys) {
        if (value == "-") continue;  // leave the key out
        xml += "  <key>" + key + "</key>";
        xml += value.find('<') == std::string::npos ? "<real>" + value + "</real>\n" : value + "\n";
    }
    return xml + "</dict></plist>\n";
}

std::string base64(const std::vector<uint8_t>& bytes) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t v = uint32_t(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= uint32_t(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) v |= bytes[i + 2];
        out += digits[v >> 18 & 63];
        out += digits[v >> 12 & 63];
        out += i + 1 < bytes.size() ? digits[v >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? digits[v & 63] : '=';
    }
    return out;
}

std::vector<uint8_t> gzip(const std::vector<uint8_t>& bytes) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    std::vector<uint8_t> out(deflateBound(&stream, uLong(bytes.size())) + 32);
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = uInt(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

class ParticleTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Random::shared().seed(7);
        enginetest::writeSolidPng(resourceRoot / "res/dot.png", 8, 8);
    }
    ParticleSystem* make(const Keys& overrides = {}) {
        skeletontest::writeText(resourceRoot / "res/puff.plist", plist(overrides));
        return ParticleSystem::create("res/puff.plist");
    }
    // Runs until the system has left its parent (or `limit` seconds); the time it took.
    double timeToLeave(ParticleSystem* system, double limit) {
        engine::RefPtr<ParticleSystem> keep(system);
        double start = director->time();
        while (system->parent() && director->time() - start < limit) frame();
        return system->parent() ? -1 : director->time() - start;
    }
};

TEST_F(ParticleTest, SelfRemovingSystemLeavesWhenItsLastParticleDies) {
    ParticleSystem* system = make();
    system->setAutoRemoveOnFinish(true);
    scene->addChild(system);
    double left = timeToLeave(system, 2);
    EXPECT_GE(left, 0.6 - 1e-6);
    EXPECT_LT(left, 0.6 + kFrame + 1e-6);
}

TEST_F(ParticleTest, EndlessSystemNeverLeaves) {
    ParticleSystem* system = make({{"duration", "-1"}});
    system->setAutoRemoveOnFinish(true);
    scene->addChild(system);
    EXPECT_EQ(timeToLeave(system, 3), -1);
    EXPECT_TRUE(system->isActive());
    // The emission rate keeps it (nearly) full.
    EXPECT_GE(system->particleCount(), 45);
    EXPECT_LE(system->particleCount(), 50);
}

TEST_F(ParticleTest, SystemNotSetToRemoveItselfStaysAfterFinishing) {
    ParticleSystem* system = make();
    scene->addChild(system);
    run(1);
    EXPECT_EQ(system->parent(), scene);
    EXPECT_FALSE(system->isActive());
    EXPECT_EQ(system->particleCount(), 0);
}

TEST_F(ParticleTest, ColoursSetFromCodeReplaceTheFilesAndKeepTheVariance) {
    ParticleSystem* system = make({{"duration", "-1"}, {"startColorVarianceGreen", "0.1"}});
    system->setStartColor({0, 1, 0, 1});
    system->setEndColor({0, 1, 0, 1});
    scene->addChild(system);
    frames(10);
    bool varied = false;
    for (const auto& p : system->liveParticles()) {
        EXPECT_FLOAT_EQ(p.color.r, 0);
        EXPECT_GE(p.color.g, 0.9f - 1e-4f);
        EXPECT_FLOAT_EQ(p.color.a, 1);
        varied |= p.color.g < 0.999f;
    }
    EXPECT_TRUE(varied);
    EXPECT_EQ(system->startColor(), (Color4F{0, 1, 0, 1}));
}

TEST_F(ParticleTest, GravityModeMovesByStepsOfSpeedAndGravity) {
    // 100 points per second to the right, gravity 10 down.
    // One particle: a rate of 100 per second for a thousandth of a second.
    ParticleSystem* system = make({{"maxParticles", "100"}, {"particleLifespan", "1"}, {"angle", "0"},
                                   {"speed", "100"}, {"gravityy", "-10"}, {"duration", "0.001"}});
    scene->addChild(system);
    system->setPosition(200, 100);
    frame();  // emitted at the end of this frame
    const int steps = 30;
    frames(steps);
    auto live = system->liveParticles();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_NEAR(live[0].position.x, 100 * steps * kFrame, 1e-3f);
    EXPECT_NEAR(live[0].position.y, -10 * kFrame * kFrame * steps * (steps + 1) / 2, 1e-3f);
    EXPECT_FLOAT_EQ(live[0].size, 10);  // finish size -1 keeps the start size
}

TEST_F(ParticleTest, RadiusModeCirclesInwardsAroundTheEmitter) {
    ParticleSystem* system = make({{"maxParticles", "100"}, {"particleLifespan", "1"}, {"angle", "0"},
                                   {"emitterType", "1"}, {"maxRadius", "100"}, {"minRadius", "0"},
                                   {"rotatePerSecond", "90"}, {"duration", "0.001"}});
    scene->addChild(system);
    frame();
    auto start = system->liveParticles();
    ASSERT_EQ(start.size(), 1u);
    EXPECT_NEAR(start[0].position.x, -100, 1e-3f);
    EXPECT_NEAR(start[0].position.y, 0, 1e-3f);
    frames(30);  // half its life: a quarter turn less 45 degrees, half the radius
    auto half = system->liveParticles();
    ASSERT_EQ(half.size(), 1u);
    EXPECT_NEAR(half[0].position.x, -50 * std::cos(engine::degreesToRadians(45)), 1e-2f);
    EXPECT_NEAR(half[0].position.y, -50 * std::sin(engine::degreesToRadians(45)), 1e-2f);
}

TEST_F(ParticleTest, PositionTypesDecideWhetherParticlesFollowTheEmitter) {
    struct Case {
        ParticleSystem::PositionType type;
        float expectedX;  // in the system's space, after the system moved 50 to the right
    };
    for (const Case& c : {Case{ParticleSystem::PositionType::Free, -50},
                          Case{ParticleSystem::PositionType::Relative, -50},
                          Case{ParticleSystem::PositionType::Grouped, 0}}) {
        SCOPED_TRACE(int(c.type));
        ParticleSystem* system = make({{"maxParticles", "500"}, {"particleLifespan", "5"}, {"duration", "0.001"}});
        system->setPositionType(c.type);
        system->setPosition(300, 300);
        scene->addChild(system);
        frame();
        system->setPosition(350, 300);
        auto live = system->liveParticles();
        ASSERT_EQ(live.size(), 1u);
        EXPECT_NEAR(live[0].position.x, c.expectedX, 1e-3f);
        system->removeFromParent();
    }
}

TEST_F(ParticleTest, SeededRandomSourceRepeatsTheSimulationExactly) {
    auto simulate = [&] {
        engine::Random::shared().seed(42);
        ParticleSystem* system = make({{"duration", "-1"}, {"angleVariance", "180"}, {"speed", "50"},
                                       {"speedVariance", "20"}, {"sourcePositionVariancex", "10"},
                                       {"particleLifespanVariance", "0.2"}});
        scene->addChild(system);
        frames(40);
        auto live = system->liveParticles();
        system->removeFromParent();
        return live;
    };
    auto first = simulate(), second = simulate();
    ASSERT_EQ(first.size(), second.size());
    ASSERT_FALSE(first.empty());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].position, second[i].position);
        EXPECT_EQ(first[i].size, second[i].size);
    }
}

TEST_F(ParticleTest, BlendFactorsSuitPremultipliedPictures) {
    struct Case {
        const char* source;
        const char* destination;
        engine::BlendFunc expected;
    };
    for (const Case& c : {Case{"770", "771", engine::BlendFunc::premultiplied()},
                          Case{"770", "1", engine::BlendFunc::additive()},
                          Case{"1", "771", engine::BlendFunc::premultiplied()}}) {
        ParticleSystem* system = make({{"blendFuncSource", c.source}, {"blendFuncDestination", c.destination}});
        EXPECT_EQ(system->blendFunc(), c.expected) << c.source << " " << c.destination;
    }
}

TEST_F(ParticleTest, DrawsOneTurnedTintedQuadPerParticle) {
    ParticleSystem* system = make({{"maxParticles", "3"}, {"rotationStart", "90"}, {"rotationEnd", "90"}, {"duration", "-1"},
                                   {"particleLifespan", "1"}});
    system->setOpacity(128);
    system->setBlendFunc(engine::BlendFunc::premultiplied());
    scene->addChild(system);
    run(1.2);
    ASSERT_EQ(system->particleCount(), 3);
    skeletontest::RecordingRenderer renderer;
    system->draw(renderer, engine::Affine::identity());
    ASSERT_EQ(renderer.calls.size(), 1u);
    ASSERT_EQ(renderer.calls[0].vertices.size(), 12u);
    EXPECT_EQ(renderer.calls[0].texture, engine::TextureCache::shared().get("res/dot.png").get());
    const auto* v = renderer.calls[0].vertices.data();
    // Turned a quarter clockwise: the bottom-left corner comes to the top-left.
    Vec2 centre = system->liveParticles()[0].position;
    EXPECT_NEAR(v[0].position.x - centre.x, -5, 1e-3f);
    EXPECT_NEAR(v[0].position.y - centre.y, 5, 1e-3f);
    EXPECT_EQ(v[0].r, 255);
    EXPECT_LE(v[0].a, 128);
    EXPECT_EQ(system->textureName(), "res/dot.png");
}

TEST_F(ParticleTest, EmbeddedPictureIsUsedWhenTheNamedFileIsAbsent) {
    enginetest::writeSolidPng(resourceRoot / "embedded.png", 4, 2, 0, 0, 255);
    std::ifstream in(resourceRoot / "embedded.png", std::ios::binary);
    std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    services_test::EventCapture capture;
    ParticleSystem* system = make({{"textureFileName", "<string>absent.png</string>"},
                                   {"textureImageData", "<string>" + base64(gzip(png)) + "</string>"},
                                   {"duration", "-1"}});
    EXPECT_TRUE(capture.warnings().empty());
    scene->addChild(system);
    frames(3);
    skeletontest::RecordingRenderer renderer;
    system->draw(renderer, engine::Affine::identity());
    ASSERT_EQ(renderer.calls.size(), 1u);
    ASSERT_NE(renderer.calls[0].texture, nullptr);
    EXPECT_EQ(renderer.calls[0].texture->pixelWidth(), 4);
    EXPECT_EQ(renderer.calls[0].texture->pixels().size(), 4u * 2 * 4);
}

// What a scene decodes ahead for a burst is the picture the burst will draw with.
TEST_F(ParticleTest, PictureOfNamesTheFileTheSystemDrawsWith) {
    EXPECT_EQ(ParticleSystem::pictureOf("res/puff.plist"), "") << "no file yet";
    EXPECT_EQ(make()->textureName(), "res/dot.png");
    EXPECT_EQ(ParticleSystem::pictureOf("res/puff.plist"), "res/dot.png");
    make({{"textureFileName", "<string>absent.png</string>"},
          {"textureImageData", "<string>" + base64(gzip({1, 2, 3})) + "</string>"}});
    EXPECT_EQ(ParticleSystem::pictureOf("res/puff.plist"), "") << "carried inside";
}

TEST_F(ParticleTest, EmbeddedPictureDecoding) {
    enginetest::writeSolidPng(resourceRoot / "e.png", 2, 2);
    std::ifstream in(resourceRoot / "e.png", std::ios::binary);
    std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string packed = base64(gzip(png));
    struct Case {
        const char* name;
        std::string data;
        bool ok;
    };
    const Case cases[] = {
        {"gzip", packed, true},
        {"plain PNG", base64(png), true},
        {"with line breaks", packed.substr(0, 10) + "\n  " + packed.substr(10), true},
        {"cut short", packed.substr(0, packed.size() / 2), false},
        {"not base64", "%%%%", false},
        {"empty", "", false},
        {"not packed", base64({1, 2, 3, 4, 5, 6}), false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> out;
        std::string error;
        EXPECT_EQ(engine::decodeEmbeddedPicture(c.data, out, error), c.ok) << c.name << ": " << error;
        if (c.ok) EXPECT_EQ(out, png) << c.name;
        else EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST_F(ParticleTest, MalformedFilesGiveOneWarningAndAnEmptySystemThatLeavesAtOnce) {
    std::string good = plist({});
    struct Case {
        const char* name;
        std::string text;
        const char* mentions;
    };
    const Case cases[] = {
        {"empty file", "", "XML"},
        {"truncated XML", good.substr(0, good.size() / 2), "XML"},
        {"negative maxParticles", plist({{"maxParticles", "-5"}}), "maxParticles"},
        {"huge maxParticles", plist({{"maxParticles", "1e9"}}), "maxParticles"},
        {"number that is not one", plist({{"speed", "fast"}}), "speed"},
        {"string where a number belongs", plist({{"angle", "<string>up</string>"}}), "angle"},
        {"unknown emitter type", plist({{"emitterType", "2"}}), "emitterType"},
        {"not a blend factor", plist({{"blendFuncSource", "5"}}), "blend"},
        {"no dict", "<?xml version=\"1.0\"?><plist></plist>", "dict"},
        {"key without value", "<plist><dict><key>speed</key></dict></plist>", "speed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        skeletontest::writeText(resourceRoot / "res/bad.plist", c.text);
        services_test::EventCapture capture;
        ParticleSystem* system = ParticleSystem::create("res/bad.plist");
        system->setAutoRemoveOnFinish(true);
        scene->addChild(system);
        ASSERT_EQ(capture.warnings().size(), 1u);
        EXPECT_NE(capture.warnings()[0].find(c.mentions), std::string::npos) << capture.warnings()[0];
        EXPECT_TRUE(system->isEmpty());
        EXPECT_NEAR(timeToLeave(system, 1), kFrame, 1e-6);
        EXPECT_EQ(capture.warnings().size(), 1u);
    }
}

TEST_F(ParticleTest, MissingFilesWarnOnce) {
    struct Case {
        const char* name;
        bool plistThere;
    };
    for (const Case& c : {Case{"missing plist", false}, Case{"missing picture", true}}) {
        SCOPED_TRACE(c.name);
        services_test::EventCapture capture;
        ParticleSystem* system = c.plistThere ? make({{"textureFileName", "<string>gone.png</string>"}})
                                              : ParticleSystem::create("res/gone.plist");
        EXPECT_EQ(capture.warnings().size(), 1u);
        EXPECT_EQ(system->isEmpty(), !c.plistThere);
        scene->addChild(system);
        frames(2);
        skeletontest::RecordingRenderer renderer;
        system->draw(renderer, engine::Affine::identity());
        EXPECT_TRUE(renderer.calls.empty());
        system->removeFromParent();
    }
}

TEST_F(ParticleTest, NeverHoldsMoreThanMaxParticles) {
    ParticleSystem* system = make({{"maxParticles", "20"}, {"particleLifespan", "0"}, {"duration", "-1"}});
    scene->addChild(system);
    for (int i = 0; i < 5; ++i) {
        frame();
        EXPECT_LE(system->particleCount(), 20);
    }
    system->advance(1000);  // a long stall neither floods nor hangs
    EXPECT_LE(system->particleCount(), 20);
}

TEST_F(ParticleTest, AFileChangedOnDiskIsReadAnew) {
    for (const char* most : {"20", "5", "20"}) {
        ParticleSystem* system =
            make({{"maxParticles", most}, {"particleLifespan", "0"}, {"duration", "-1"}});
        scene->addChild(system);
        frame();
        EXPECT_EQ(system->particleCount(), std::stoi(most));
        system->removeFromParent();
    }
}

}  // namespace
