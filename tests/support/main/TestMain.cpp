// The main of every test program. Beside what GoogleTest's own main does, it makes a fatal failure
// (ASSERT_*, FAIL) end the whole test, not only the helper it was raised in: the failure is
// recorded, then thrown, and GoogleTest's handler of the test catches it. So a helper that asserts
// never hands back what it failed to make to a caller that goes on to use it.

#include <gtest/gtest.h>

namespace {

class FatalFailuresEndTheTest : public testing::EmptyTestEventListener {
    void OnTestPartResult(const testing::TestPartResult& result) override {
        if (result.type() == testing::TestPartResult::kFatalFailure)
            throw testing::AssertionException(result);
    }
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Appended last, so the failure is printed before it is thrown.
    testing::UnitTest::GetInstance()->listeners().Append(new FatalFailuresEndTheTest);
    return RUN_ALL_TESTS();
}
