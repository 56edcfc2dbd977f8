// The game's font, "fonts/GROBOLDpro.ttf": Andika Bold (SIL, OFL 1.1), made for early
// readers, copied under the name the game loads. The font inside keeps its own name.

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "Registry.h"
#include "common/Canvas.h"
#include "common/Text.h"

namespace assetgen {
namespace {

void copyFont(const Context& context) {
    std::ifstream in(andikaFile(true), std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + andikaFile(true).string() + " (install fonts-sil-andika)");
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    writeFileIfChanged(context.outDir / "fonts" / "GROBOLDpro.ttf", bytes);
}

const bool registered = registerGenerator("font", copyFont);

}  // namespace
}  // namespace assetgen
