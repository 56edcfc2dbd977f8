// Particle definitions (XML property lists in the common particle-editor layout) and their
// white textures, which the particle colours tint. Every definition is a burst that ends.

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Registry.h"
#include "common/Canvas.h"
#include "common/Paint.h"
#include "common/Pictures.h"

namespace assetgen {
namespace {

struct Colour4 {
    double r, g, b, a;
};

struct Burst {
    std::string name;      // the plist's file name under res/
    std::string texture;   // file name next to it
    int count = 30;        // particles emitted in all
    double duration = 0.1, lifespan = 0.9, lifespanVariance = 0.3;
    double angle = 90, angleVariance = 180, speed = 140, speedVariance = 50;
    double gravityX = 0, gravityY = -120;
    double startSize = 22, startSizeVariance = 8, finishSize = 6, finishSizeVariance = 2;
    double rotationStart = 0, rotationStartVariance = 180, rotationEnd = 180, rotationEndVariance = 180;
    Colour4 start{1, 1, 1, 1}, startVariance{0, 0, 0, 0}, finish{1, 1, 1, 0}, finishVariance{0, 0, 0, 0};
    double sourceVarianceX = 6, sourceVarianceY = 6;
};

std::string number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4g", value);
    return buffer;
}

std::string plist(const Burst& b) {
    // The engine emits maxParticles / lifespan particles a second for `duration` seconds.
    int maxParticles = std::max(1, int(std::lround(b.count * b.lifespan / b.duration)));
    std::vector<std::pair<std::string, std::string>> reals = {
        {"angle", number(b.angle)}, {"angleVariance", number(b.angleVariance)},
        {"blendFuncDestination", "771"}, {"blendFuncSource", "1"}, {"duration", number(b.duration)},
        {"emitterType", "0"}, {"finishColorAlpha", number(b.finish.a)}, {"finishColorBlue", number(b.finish.b)},
        {"finishColorGreen", number(b.finish.g)}, {"finishColorRed", number(b.finish.r)},
        {"finishColorVarianceAlpha", number(b.finishVariance.a)}, {"finishColorVarianceBlue", number(b.finishVariance.b)},
        {"finishColorVarianceGreen", number(b.finishVariance.g)}, {"finishColorVarianceRed", number(b.finishVariance.r)},
        {"finishParticleSize", number(b.finishSize)}, {"finishParticleSizeVariance", number(b.finishSizeVariance)},
        {"gravityx", number(b.gravityX)}, {"gravityy", number(b.gravityY)}, {"maxParticles", std::to_string(maxParticles)},
        {"maxRadius", "0"}, {"maxRadiusVariance", "0"}, {"minRadius", "0"},
        {"particleLifespan", number(b.lifespan)}, {"particleLifespanVariance", number(b.lifespanVariance)},
        {"radialAccelVariance", "0"}, {"radialAcceleration", "0"}, {"rotatePerSecond", "0"},
        {"rotatePerSecondVariance", "0"}, {"rotationEnd", number(b.rotationEnd)},
        {"rotationEndVariance", number(b.rotationEndVariance)}, {"rotationStart", number(b.rotationStart)},
        {"rotationStartVariance", number(b.rotationStartVariance)},
        {"sourcePositionVariancex", number(b.sourceVarianceX)}, {"sourcePositionVariancey", number(b.sourceVarianceY)},
        {"speed", number(b.speed)}, {"speedVariance", number(b.speedVariance)},
        {"startColorAlpha", number(b.start.a)}, {"startColorBlue", number(b.start.b)},
        {"startColorGreen", number(b.start.g)}, {"startColorRed", number(b.start.r)},
        {"startColorVarianceAlpha", number(b.startVariance.a)}, {"startColorVarianceBlue", number(b.startVariance.b)},
        {"startColorVarianceGreen", number(b.startVariance.g)}, {"startColorVarianceRed", number(b.startVariance.r)},
        {"startParticleSize", number(b.startSize)}, {"startParticleSizeVariance", number(b.startSizeVariance)},
        {"tangentialAccelVariance", "0"}, {"tangentialAcceleration", "0"},
    };
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : reals) {
        bool integer = key == "maxParticles" || key == "emitterType" || key.rfind("blendFunc", 0) == 0;
        out += "    <key>" + key + "</key>\n    <" + (integer ? "integer>" : "real>") + value + "</" +
               (integer ? "integer>" : "real>") + "\n";
    }
    out += "    <key>textureFileName</key>\n    <string>" + b.texture + "</string>\n</dict>\n</plist>\n";
    return out;
}

const Colour4 kPalette[8] = {{0.6, 0.4, 1, 1},   {0, 0.6, 1, 1},   {0.2, 0.8, 0.2, 1},    {1, 0.8, 0, 1},
                             {1, 0.4, 0, 1},     {0.95, 0.3, 0.55, 1}, {0.8, 0, 0.6, 1}, {0.93, 0.11, 0.14, 1}};
Colour4 faded(Colour4 c) { return {c.r, c.g, c.b, 0}; }

std::vector<Burst> bursts() {
    std::vector<Burst> all;
    for (int i = 0; i < 8; ++i) {  // one colour each: rainbow puffs, map and diploma bursts
        Burst b{"particle_" + std::to_string(i) + ".plist", "particle_tex_star.png"};
        b.count = 28;
        b.start = kPalette[i];
        b.finish = faded(kPalette[i]);
        all.push_back(b);
    }
    const char* worldTextures[3] = {"particle_tex_star.png", "particle_tex_candy.png", "particle_tex_heart.png"};
    for (int world = 1; world <= 3; ++world)
        for (int tag = 0; tag < 8; ++tag) {  // bonus pictures bursting; 1_6 also ends a letter or word
            Burst b{"particle_" + std::to_string(world) + "_" + std::to_string(tag) + ".plist", worldTextures[world - 1]};
            b.count = 36;
            b.duration = 0.15;
            b.lifespan = 1.1;
            b.speed = 170;
            b.gravityY = -200;
            b.startSize = 26;
            b.finishSize = 10;
            b.start = kPalette[tag];
            b.finish = faded(kPalette[tag]);
            b.startVariance = {0.1, 0.1, 0.1, 0};
            all.push_back(b);
        }
    Burst trace{"particle_trace.plist", "particle_tex_spark.png"};  // a piece snapping in
    trace.count = 30;
    trace.lifespan = 0.6;
    trace.lifespanVariance = 0.2;
    trace.speed = 110;
    trace.gravityY = 0;
    trace.startSize = 20;
    trace.finishSize = 2;
    trace.start = {1, 0.9, 0.4, 1};
    trace.startVariance = {0, 0.1, 0.3, 0};
    trace.finish = {1, 1, 1, 0};
    trace.sourceVarianceX = trace.sourceVarianceY = 20;
    all.push_back(trace);
    Burst trail{"particle_trace_2.plist", "particle_tex_spark.png"};  // a sticker being dragged
    trail.count = 8;
    trail.lifespan = 0.5;
    trail.lifespanVariance = 0.15;
    trail.speed = 40;
    trail.speedVariance = 20;
    trail.gravityY = -40;
    trail.startSize = 14;
    trail.finishSize = 2;
    trail.start = {1, 0.85, 0.5, 1};
    trail.startVariance = {0, 0.15, 0.5, 0};
    all.push_back(trail);
    Burst dust{"particle_trace_green.plist", "particle_tex_puff.png"};  // the cat's footsteps
    dust.count = 6;
    dust.lifespan = 0.6;
    dust.lifespanVariance = 0.15;
    dust.angleVariance = 70;
    dust.speed = 30;
    dust.speedVariance = 15;
    dust.gravityY = 20;
    dust.startSize = 14;
    dust.finishSize = 30;
    dust.finishSizeVariance = 6;
    dust.start = {0.82, 0.95, 0.74, 0.8};
    dust.finish = {1, 1, 1, 0};
    dust.sourceVarianceX = 10;
    dust.sourceVarianceY = 2;
    all.push_back(dust);
    Burst notes{"particle_note.plist", "particle_tex_note.png"};  // taps in free jumping
    notes.count = 5;
    notes.lifespan = 1.2;
    notes.angleVariance = 40;
    notes.speed = 80;
    notes.speedVariance = 25;
    notes.gravityY = 30;
    notes.startSize = 24;
    notes.finishSize = 18;
    notes.rotationStartVariance = 20;
    notes.rotationEnd = 0;
    notes.rotationEndVariance = 30;
    all.push_back(notes);
    Burst stars{"stars.plist", "particle_tex_star.png"};  // a sticker placed
    stars.count = 40;
    stars.duration = 0.15;
    stars.lifespan = 1.2;
    stars.speed = 180;
    stars.gravityY = -150;
    stars.startSize = 26;
    stars.start = {1, 0.84, 0.1, 1};
    stars.startVariance = {0, 0.1, 0.1, 0};
    stars.finish = {1, 1, 0.6, 0};
    all.push_back(stars);
    Burst finger{"particle_tracing.plist", "particle_tex_spark.png"};  // following the finger
    finger.count = 5;
    finger.duration = 0.05;
    finger.lifespan = 0.45;
    finger.lifespanVariance = 0.1;
    finger.speed = 40;
    finger.speedVariance = 20;
    finger.gravityY = 0;
    finger.startSize = 16;
    finger.finishSize = 2;
    finger.start = {1, 0.75, 0.9, 1};
    finger.startVariance = {0, 0.25, 0.1, 0};
    all.push_back(finger);
    Burst grass{"particle_grass_green.plist", "particle_tex_leaf.png"};  // the cat sets off
    grass.count = 20;
    grass.duration = 0.3;
    grass.lifespan = 0.9;
    grass.angle = 100;
    grass.angleVariance = 40;
    grass.speed = 120;
    grass.speedVariance = 40;
    grass.gravityY = -300;
    grass.startSize = 12;
    grass.startSizeVariance = 4;
    grass.finishSize = 10;
    grass.start = {0.4, 0.8, 0.25, 1};
    grass.startVariance = {0.1, 0.1, 0.1, 0};
    grass.finish = {0.5, 0.85, 0.3, 0};
    grass.sourceVarianceX = 20;
    grass.sourceVarianceY = 4;
    all.push_back(grass);
    return all;
}

// White textures, 64 pixels.
void softDot(Canvas& c, double edge) {
    double s = c.width();
    cairo_pattern_t* glow = cairo_pattern_create_radial(s / 2, s / 2, 0, s / 2, s / 2, s / 2);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(glow, edge, 1, 1, 1, 0.8);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
    cairo_set_source(c.cr(), glow);
    cairo_paint(c.cr());
    cairo_pattern_destroy(glow);
}

void textures(std::vector<Picture>& p) {
    const int s = 64;
    p.push_back({"res/particle_tex_star.png", s, s, [](Canvas& c) {
                     starPath(c.cr(), 32, 34, 30, 13);
                     setColour(c.cr(), rgb(255, 255, 255));
                     cairo_set_line_width(c.cr(), 4);
                     cairo_stroke_preserve(c.cr());
                     cairo_fill(c.cr());
                 }});
    p.push_back({"res/particle_tex_spark.png", s, s, [](Canvas& c) {
                     softDot(c, 0.25);
                     starPath(c.cr(), 32, 32, 31, 6, 4);
                     setColour(c.cr(), rgb(255, 255, 255));
                     cairo_fill(c.cr());
                 }});
    p.push_back({"res/particle_tex_puff.png", s, s, [](Canvas& c) { softDot(c, 0.5); }});
    p.push_back({"res/particle_tex_heart.png", s, s, [](Canvas& c) {
                     heartPath(c.cr(), 32, 34, 58);
                     setColour(c.cr(), rgb(255, 255, 255));
                     cairo_fill(c.cr());
                 }});
    p.push_back({"res/particle_tex_candy.png", s, s, [](Canvas& c) {
                     cairo_t* cr = c.cr();
                     setColour(cr, rgb(255, 255, 255));
                     for (int side = -1; side <= 1; side += 2) {
                         cairo_move_to(cr, 32 + side * 14, 32);
                         cairo_line_to(cr, 32 + side * 30, 18);
                         cairo_line_to(cr, 32 + side * 30, 46);
                         cairo_close_path(cr);
                         cairo_fill(cr);
                     }
                     circlePath(cr, 32, 32, 17);
                     cairo_fill(cr);
                     circlePath(cr, 27, 27, 5);
                     setColour(cr, rgb(230, 230, 230));
                     cairo_fill(cr);
                 }});
    p.push_back({"res/particle_tex_note.png", s, s, [](Canvas& c) {
                     cairo_t* cr = c.cr();
                     setColour(cr, rgb(255, 255, 255));
                     cairo_save(cr);
                     cairo_translate(cr, 22, 48);
                     cairo_rotate(cr, -0.4);
                     cairo_scale(cr, 12, 9);
                     circlePath(cr, 0, 0, 1);
                     cairo_restore(cr);
                     cairo_fill(cr);
                     cairo_rectangle(cr, 29, 8, 5, 40);
                     cairo_fill(cr);
                     cairo_move_to(cr, 34, 8);
                     cairo_curve_to(cr, 44, 14, 52, 20, 48, 34);
                     cairo_curve_to(cr, 46, 26, 40, 22, 34, 20);
                     cairo_close_path(cr);
                     cairo_fill(cr);
                 }});
    p.push_back({"res/particle_tex_leaf.png", s, s, [](Canvas& c) {
                     cairo_t* cr = c.cr();
                     cairo_move_to(cr, 32, 4);
                     cairo_curve_to(cr, 54, 20, 50, 48, 32, 60);
                     cairo_curve_to(cr, 14, 48, 10, 20, 32, 4);
                     setColour(cr, rgb(255, 255, 255));
                     cairo_fill(cr);
                     cairo_move_to(cr, 32, 10);
                     cairo_line_to(cr, 32, 56);
                     setColour(cr, rgb(210, 210, 210));
                     cairo_set_line_width(cr, 2.5);
                     cairo_stroke(cr);
                 }});
}

void particleFiles(const Context& context) {
    std::vector<Picture> pictures;
    textures(pictures);
    renderPictures(context, pictures);
    for (const Burst& burst : bursts()) {
        std::string text = plist(burst);
        writeFileIfChanged(context.outDir / "res" / burst.name, std::vector<unsigned char>(text.begin(), text.end()));
    }
}

const bool registered = registerGenerator("particles", particleFiles);

}  // namespace
}  // namespace assetgen
