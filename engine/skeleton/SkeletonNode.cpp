#include "engine/skeleton/SkeletonNode.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>

#include "engine/assets/Resources.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Log.h"
#include "engine/skeleton/SkeletonPose.h"

namespace engine {

namespace {

// Track times are sums of many float frame steps; this much short of the end counts as the end.
constexpr double kEndTolerance = 1e-6;

uint8_t toByte(float channel) {
    return uint8_t(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

std::string directoryOf(const std::string& file) {
    size_t slash = file.find_last_of('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

std::optional<std::string> readText(const std::string& name) {
    auto bytes = Resources::shared().read(name);  // warns about a missing file itself
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

// A scene's cat is made while the cat of the scene before is still alive: the parsed skeleton is
// shared while any node holds it and both files read the same (parsing the cat is most of
// making one). Skeletons are made on the main thread only.
struct SharedSkeleton {
    std::string jsonFile, atlasFile, json, atlas;
    float scale;
    std::weak_ptr<const SkeletonData> data;
};

std::shared_ptr<const SkeletonData> parseShared(const std::string& json,
                                                const std::string& jsonFile,
                                                const std::string& atlasText,
                                                const std::string& atlasFile, float scale) {
    static std::vector<SharedSkeleton> shared;
    std::erase_if(shared, [](const SharedSkeleton& entry) { return entry.data.expired(); });
    for (const SharedSkeleton& entry : shared)
        if (entry.scale == scale && entry.jsonFile == jsonFile && entry.atlasFile == atlasFile &&
            entry.json == json && entry.atlas == atlasText)
            if (auto data = entry.data.lock()) return data;
    Atlas atlas = Atlas::parse(atlasText, atlasFile);
    auto data = SkeletonData::parse(json, jsonFile, atlas, scale);
    shared.push_back({jsonFile, atlasFile, json, atlasText, scale, data});
    return data;
}

}  // namespace

struct SkeletonNode::State {
    std::shared_ptr<const SkeletonData> data;
    std::optional<SkeletonPose> pose;
    std::vector<RefPtr<Texture>> pages;  // one per atlas page, null when its picture is missing
    std::map<int, std::unique_ptr<TrackEntry>> tracks;  // ascending: higher tracks win
    std::function<void(int)> listener;
    std::vector<PosedRegion> regions;
    std::vector<SkeletonQuad> quads;
    std::vector<Vertex> batch;  // kept between frames to spare the allocation
    uint64_t nextSerial = 1;
};

SkeletonNode* SkeletonNode::create(const std::string& jsonFile, const std::string& atlasFile,
                                   float scale) {
    SkeletonNode* node = createNode<SkeletonNode>();
    node->load(jsonFile, atlasFile, scale);
    return node;
}

SkeletonNode::SkeletonNode() : state_(std::make_unique<State>()) {}

SkeletonNode::~SkeletonNode() = default;

void SkeletonNode::load(const std::string& jsonFile, const std::string& atlasFile, float scale) {
    auto atlasText = readText(atlasFile);
    auto jsonText = atlasText ? readText(jsonFile) : std::nullopt;
    if (!atlasText || !jsonText) return;  // the missing file has been warned about
    try {
        state_->data = parseShared(*jsonText, jsonFile, *atlasText, atlasFile, scale);
    } catch (const SkeletonLoadError& error) {
        warnOnce("skeleton:" + jsonFile + "|" + atlasFile, error.what());
        return;
    }
    std::string directory = directoryOf(atlasFile);
    for (const AtlasPage& page : state_->data->pages())
        state_->pages.push_back(TextureCache::shared().get(directory + page.image));
    state_->pose.emplace(state_->data);
    applyTracks();
}

bool SkeletonNode::isEmpty() const { return !state_->data; }

bool SkeletonNode::hasAnimation(const std::string& name) const {
    return state_->data && state_->data->findAnimation(name) >= 0;
}

float SkeletonNode::animationDuration(const std::string& name) const {
    if (!state_->data) return 0;
    int index = state_->data->findAnimation(name);
    return index < 0 ? 0 : state_->data->animations()[size_t(index)].duration;
}

TrackEntry* SkeletonNode::setAnimation(int track, const std::string& name, bool loop) {
    if (track < 0) {
        warn(stringf("skeleton: track %d for animation \"%s\" is negative", track, name.c_str()));
        return nullptr;
    }
    if (!state_->data) return nullptr;  // an empty skeleton was warned about when it loaded
    int index = state_->data->findAnimation(name);
    if (index < 0) {
        warnOnce("skeleton-animation:" + name, "skeleton: no animation \"" + name + "\"");
        return nullptr;
    }
    auto entry = std::make_unique<TrackEntry>();
    entry->name_ = name;
    entry->animation_ = index;
    entry->loop_ = loop;
    entry->duration_ = state_->data->animations()[size_t(index)].duration;
    entry->serial_ = state_->nextSerial++;
    TrackEntry* result = entry.get();
    state_->tracks[track] = std::move(entry);
    applyTracks();  // the first frame shows at once, so taps and draws see it
    return result;
}

TrackEntry* SkeletonNode::current(int track) const {
    auto found = state_->tracks.find(track);
    return found == state_->tracks.end() ? nullptr : found->second.get();
}

void SkeletonNode::clearTracks() { state_->tracks.clear(); }

void SkeletonNode::setToSetupPose() {
    if (!state_->pose) return;
    state_->pose->setToSetupPose();
    applyTracks();
}

void SkeletonNode::setCompleteListener(std::function<void(int track)> listener) {
    state_->listener = std::move(listener);
}

void SkeletonNode::advance(float dt) {
    if (!state_->pose) return;
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    struct Completion {
        int track;
        uint64_t serial;
    };
    std::vector<Completion> completions;
    for (auto& [track, entry] : state_->tracks) {
        double step = double(dt) * double(entry->timeScale_);
        if (std::isfinite(step) && step > 0) entry->time_ += step;
        double duration = entry->duration_;
        if (!entry->loop_ || duration <= 0) {
            // A once entry, or a loop of zero length, reports a single time.
            if (!entry->completed_ && entry->time_ + kEndTolerance >= duration) {
                entry->completed_ = true;
                completions.push_back({track, entry->serial_});
            }
            continue;
        }
        double passed = std::floor((entry->time_ + kEndTolerance) / duration);
        if (passed > double(entry->loopsReported_)) {
            // One report per loop passed; a huge step reports once rather than flood.
            uint64_t loops = passed > 1e15 ? uint64_t(1e15) : uint64_t(passed);
            uint64_t count = std::min<uint64_t>(loops - entry->loopsReported_, 16);
            entry->loopsReported_ = loops;
            for (uint64_t i = 0; i < count; ++i) completions.push_back({track, entry->serial_});
        }
    }
    applyTracks();
    if (!state_->listener) return;
    // The listener may set, clear or reset anything; a report whose entry is gone is dropped.
    RefPtr<Node> keepAlive(this);
    for (const Completion& completion : completions) {
        TrackEntry* entry = current(completion.track);
        if (!entry || entry->serial_ != completion.serial) continue;
        auto listener = state_->listener;  // a copy survives the listener replacing itself
        listener(completion.track);
    }
}

void SkeletonNode::applyTracks() {
    if (!state_->pose) return;
    SkeletonPose& pose = *state_->pose;
    for (const auto& [track, entry] : state_->tracks) {
        const Animation& animation = state_->data->animations()[size_t(entry->animation_)];
        double duration = animation.duration;
        double time = entry->time_;
        if (duration <= 0) time = 0;
        else if (entry->loop_) time = std::fmod(time, duration);
        else time = std::min(time, duration);
        pose.apply(animation, float(time));
    }
    pose.updateWorldTransforms();
    pose.collectRegions(state_->regions);
    state_->quads.clear();
    for (const PosedRegion& region : state_->regions) {
        SkeletonQuad quad;
        if (size_t(region.page) < state_->pages.size())
            quad.texture = state_->pages[size_t(region.page)].get();
        quad.blend = region.blend;
        for (int c = 0; c < 4; ++c) {
            Vertex& v = quad.corners[c];
            v.position = region.corners[c];
            v.uv = region.uvs[c];
            v.r = toByte(region.color.r);
            v.g = toByte(region.color.g);
            v.b = toByte(region.color.b);
            v.a = toByte(region.color.a);
        }
        state_->quads.push_back(quad);
    }
}

const std::vector<SkeletonQuad>& SkeletonNode::posedQuads() const { return state_->quads; }

Rect SkeletonNode::boundingBox() const {
    const auto& quads = state_->quads;
    if (quads.empty()) return Rect(position(), Size());
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    for (const SkeletonQuad& quad : quads) {
        for (const Vertex& v : quad.corners) {
            minX = std::min(minX, v.position.x);
            maxX = std::max(maxX, v.position.x);
            minY = std::min(minY, v.position.y);
            maxY = std::max(maxY, v.position.y);
        }
    }
    return nodeToParentTransform().applyToRect(Rect(minX, minY, maxX - minX, maxY - minY));
}

Affine SkeletonNode::boneTransform(const std::string& bone) const {
    if (!state_->pose) return Affine::identity();
    int index = state_->data->findBone(bone);
    return index < 0 ? Affine::identity() : state_->pose->world()[size_t(index)];
}

void SkeletonNode::onEnter() {
    Node::onEnter();
    scheduleUpdate([this](float dt) { advance(dt); }, "skeletonAdvance");
}

void SkeletonNode::draw(Renderer& renderer, const Affine& transform) {
    const auto& quads = state_->quads;
    if (quads.empty()) return;
    // The node's colour and opacity tint every slot; runs sharing a page and blend go together.
    Color tint = color();
    uint8_t alpha = opacity();
    std::vector<Vertex>& batch = state_->batch;
    batch.clear();
    auto flush = [&](const SkeletonQuad& first) {
        if (!batch.empty() && first.texture)
            renderer.drawQuads(first.texture, batch.data(), batch.size() / 4, transform,
                               first.blend);
        batch.clear();
    };
    size_t runStart = 0;
    for (size_t i = 0; i < quads.size(); ++i) {
        const SkeletonQuad& quad = quads[i];
        if (i > runStart && (quad.texture != quads[runStart].texture ||
                             !(quad.blend == quads[runStart].blend))) {
            flush(quads[runStart]);
            runStart = i;
        }
        for (Vertex v : quad.corners) {
            v.r = uint8_t(v.r * tint.r / 255);
            v.g = uint8_t(v.g * tint.g / 255);
            v.b = uint8_t(v.b * tint.b / 255);
            v.a = uint8_t(v.a * alpha / 255);
            batch.push_back(v);
        }
    }
    flush(quads[runStart]);
}

void SkeletonNode::collectFacts(NodeFacts& facts) const {
    for (const auto& [track, entry] : state_->tracks)
        facts.animation.emplace_back(track, entry->name_);
}

}  // namespace engine
