// The main of every unit test program. SDL runs on its dummy video and audio
// drivers, chosen here once, before any test, so that a test program behaves
// the same under CTest and when it is started on its own. A driver already
// chosen in the environment is kept.
#include <gtest/gtest.h>

#include <cstdlib>

namespace {
struct DummySdl : ::testing::Environment {
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
};
}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new DummySdl);
    return RUN_ALL_TESTS();
}
