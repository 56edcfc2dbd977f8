#pragma once
// The 78 picture words and where each picture comes from.

#include <string>

namespace assetgen {

constexpr int kWordCount = 78;

struct Word {
    const char* written;  // as the game writes it ("Ice Cream")
    const char* emoji;    // Twemoji code point name, or nullptr when the picture is drawn
};

const Word& word(int number);  // 1..78
std::string upperCase(const std::string& text);
std::string lowerCase(const std::string& text);

}  // namespace assetgen
