// The word table: row n − 1 is word number n. Set 1 (world 1) is A..Z, then set 2, then set 3.
#include "game/activities/spelling/WordList.h"

namespace words {
namespace {

constexpr float kPlain = 1.0f;
// "Sunglasses" has ten slots: at full size they would run under the picture.
constexpr float kNarrow = 0.9f;
// "Ice Cream": the space stands between its third and fourth letter.
constexpr int kIceCreamGap = 3;

}  // namespace

extern const WordEntry kWordTable[kWordCount] = {
    // set 1
    {"Apple", 0, kPlain},
    {"Ball", 0, kPlain},
    {"Carrot", 0, kPlain},
    {"Dog", 0, kPlain},
    {"Egg", 0, kPlain},
    {"Fox", 0, kPlain},
    {"Gloves", 0, kPlain},
    {"Hammer", 0, kPlain},
    {"Igloo", 0, kPlain},
    {"Jam", 0, kPlain},
    {"Key", 0, kPlain},
    {"Lemon", 0, kPlain},
    {"Milk", 0, kPlain},
    {"Nose", 0, kPlain},
    {"Owl", 0, kPlain},
    {"Plant", 0, kPlain},
    {"Queen", 0, kPlain},
    {"Rain", 0, kPlain},
    {"Sun", 0, kPlain},
    {"Truck", 0, kPlain},
    {"UFO", 0, kPlain},
    {"Vase", 0, kPlain},
    {"Wolf", 0, kPlain},
    {"X-ray", 0, kPlain},
    {"YoYo", 0, kPlain},
    {"Zebra", 0, kPlain},
    // set 2
    {"Airplane", 0, kPlain},
    {"Bear", 0, kPlain},
    {"Cactus", 0, kPlain},
    {"Donut", 0, kPlain},
    {"Eraser", 0, kPlain},
    {"Fork", 0, kPlain},
    {"Gorilla", 0, kPlain},
    {"House", 0, kPlain},
    {"Iron", 0, kPlain},
    {"Jacket", 0, kPlain},
    {"Kite", 0, kPlain},
    {"Ladder", 0, kPlain},
    {"Moon", 0, kPlain},
    {"Nest", 0, kPlain},
    {"Oval", 0, kPlain},
    {"Pumpkin", 0, kPlain},
    {"Quilt", 0, kPlain},
    {"Rice", 0, kPlain},
    {"Sandwich", 0, kPlain},
    {"Turtle", 0, kPlain},
    {"Unicorn", 0, kPlain},
    {"Volcano", 0, kPlain},
    {"Watch", 0, kPlain},
    {"Xenopus", 0, kPlain},
    {"Yolk", 0, kPlain},
    {"Zigzag", 0, kPlain},
    // set 3
    {"Alligator", 0, kPlain},
    {"Balloon", 0, kPlain},
    {"Camera", 0, kPlain},
    {"Dinosaur", 0, kPlain},
    {"Eggplant", 0, kPlain},
    {"Flower", 0, kPlain},
    {"Guitar", 0, kPlain},
    {"Heart", 0, kPlain},
    {"Ice Cream", kIceCreamGap, kPlain},
    {"Juice", 0, kPlain},
    {"Koala", 0, kPlain},
    {"Lollipop", 0, kPlain},
    {"Mug", 0, kPlain},
    {"Nail", 0, kPlain},
    {"Onion", 0, kPlain},
    {"Pineapple", 0, kPlain},
    {"Question", 0, kPlain},
    {"Rabbit", 0, kPlain},
    {"Sunglasses", 0, kNarrow},
    {"Telescope", 0, kPlain},
    {"Umbrella", 0, kPlain},
    {"Vacuum", 0, kPlain},
    {"Window", 0, kPlain},
    {"Xylophone", 0, kPlain},
    {"Yogurt", 0, kPlain},
    {"Zipper", 0, kPlain},
};

extern const engine::Color kPalette[kPaletteSize] = {
    {153, 102, 255}, {0, 153, 255},  {51, 204, 51}, {255, 204, 0},
    {255, 102, 0},   {242, 77, 140}, {204, 0, 153}, {237, 28, 36},
};

}  // namespace words
