// A bot traces every one of the 52 letter forms the way a child would, reading the circles
// from the scene: each stroke from its first circle through the others in order. Every form
// must complete, and the cat must never shake its head.
#include "tests/game/tracing/TracingFixture.h"

namespace tracingtest {
namespace {

struct Form {
    int letter;
    bool capital;
};

std::string formName(const ::testing::TestParamInfo<Form>& info) {
    return std::string(info.param.capital ? "Capital" : "Small") +
           char((info.param.capital ? 'A' : 'a') + info.param.letter - 1);
}

std::vector<Form> allForms() {
    std::vector<Form> forms;
    for (bool capital : {true, false})
        for (int letter = 1; letter <= strokes::kLetterCount; ++letter)
            forms.push_back({letter, capital});
    return forms;
}

class TracingBotTest : public TracingTest, public ::testing::WithParamInterface<Form> {};

TEST_P(TracingBotTest, TracesTheLetterThroughItsCirclesWithoutAHeadShake) {
    const Form& form = GetParam();
    Tracing* scene = startTracing(Tracing::Mode::World, form.capital, form.letter);
    int expectedStrokes =
        strokes::decode(strokes::storedCheckpoints(form.letter, form.capital)).strokeCount;
    EXPECT_EQ(traceLetter(), expectedStrokes);
    EXPECT_TRUE(scene->remainingCircles().empty());
    EXPECT_EQ(scene->strokeNumber(), expectedStrokes);
    EXPECT_EQ(headShakes(), 0);
    EXPECT_EQ(timesOf(engine::stringf("res/%ie.mp3", form.letter)).size(), 1u);
    EXPECT_FALSE(Tracing::boardPoints[size_t(form.letter - 1)].empty());
    // A new stroke cheers once; the letter's end cheers again 0.6 s later.
    runUntilAfterCompletion(0.7);
    EXPECT_EQ(cheers(), expectedStrokes);
}

INSTANTIATE_TEST_SUITE_P(AllLetterForms, TracingBotTest, ::testing::ValuesIn(allForms()), formName);

}  // namespace
}  // namespace tracingtest
