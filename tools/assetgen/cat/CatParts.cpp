#include "CatParts.h"

namespace assetgen::cat {

std::vector<CatPart> catParts() {
    std::vector<CatPart> all;
    for (auto* group : {&headParts, &bodyParts, &propParts}) {
        for (auto& part : group()) all.push_back(std::move(part));
    }
    return all;
}

}  // namespace assetgen::cat
