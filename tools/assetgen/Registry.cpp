#include "Registry.h"

namespace assetgen {

static std::vector<Generator>& registry() {
    static std::vector<Generator> all;
    return all;
}

bool registerGenerator(std::string group, GeneratorFn run) {
    registry().push_back({std::move(group), std::move(run)});
    return true;
}

const std::vector<Generator>& generators() { return registry(); }

}  // namespace assetgen
