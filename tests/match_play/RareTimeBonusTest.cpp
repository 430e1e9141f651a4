// A rare match multiplies every score of a picture, its time bonus included: the whole seconds left
// on the picture's timer when the player finishes it, times the rare multiplier.

#include <gtest/gtest.h>

#include "match/FakeUser.h"
#include "tests/match_play/MatchWorld.h"

namespace match_play {
namespace {

class RareTimeBonus : public MatchWorld {
  protected:
    // Plays picture 1 to its end, the bot stopped, and checks what its last find added.
    void FinishThePicture(bool rare) {
        FillContent(3, {}, true);
        StartPlaying();
        ASSERT_EQ(Match()->Users.size(), 2u);
        Match()->CurrentLevel->IsRare = rare;
        const int multiplier = rare ? Match()->GetContent().Balance->RareMatchMultiplier : 1;
        ASSERT_GT(Match()->GetContent().Balance->RareMatchMultiplier, 1);
        ASSERT_EQ(Match()->ScoreMultiplier(), multiplier);
        auto* bot = dynamic_cast<FakeUser*>(Match()->Users.at(1).Session.get());
        ASSERT_TRUE(bot);
        bot->Stop();  // every find is the player's, at its full score

        UIPictureHolder* holder = Holder();
        const int total = holder->TotalDifferencesCount();
        for (int id = 1; id < total; ++id) TapArea(id);
        GameUser& user = Match()->User();
        const int before = user.PictureScores().at(1);
        const auto lastType =
            static_cast<std::size_t>(holder->PictureWithDifferences()->Difference(total)->Type());
        TapArea(total);
        const int find = Match()->GetContent().Balance->ScoresByDifficulty->at(lastType) * multiplier;
        // The seconds the picture's timer had left when it stopped, kept for the picture.
        // and credited to the picture once the screen has counted it (over 3 s).
        StepFor(6);
        ASSERT_EQ(user.PictureTimers().count(1), 1u);
        const int secondsLeft = static_cast<int>(user.PictureTimers().at(1));
        ASSERT_GT(secondsLeft, 0);
        EXPECT_EQ(user.PictureScores().at(1) - before - find, secondsLeft * multiplier)
            << "the time bonus of picture 1";
    }
};

TEST_F(RareTimeBonus, ANormalMatchAddsTheWholeSecondsLeft) {
    FinishThePicture(false);
}

TEST_F(RareTimeBonus, ARareMatchAddsTheWholeSecondsLeftTimesTheMultiplier) {
    FinishThePicture(true);
}

}  // namespace
}  // namespace match_play
