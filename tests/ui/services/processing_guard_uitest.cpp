#include "ui/services/processing_guard.h"

#include "facade/module_state.h"

#include <gtest/gtest.h>
#include <memory>

namespace osp::ui {
namespace {

class ProcessingGuardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setProcessingInProgress(false);
        window = std::make_unique<QWidget>();
        window->show();
    }
    void TearDown() override { setProcessingInProgress(false); }
    std::unique_ptr<QWidget> window;
};

TEST_F(ProcessingGuardTest, ClosingOrDestroyingAWindowMidWorkClearsTheFlag)
{
    auto* guard = new ProcessingGuard(window.get());
    guard->begin();
    guard->begin(); // twice is still one hold
    EXPECT_TRUE(ProcessingInProgress());
    window->close();
    EXPECT_FALSE(ProcessingInProgress()) << "closed in the middle of its work";
    EXPECT_FALSE(guard->isHolding());
    guard->end(); // the work's own end afterwards changes nothing
    EXPECT_FALSE(ProcessingInProgress());

    window->show();
    guard->begin();
    window.reset();
    EXPECT_FALSE(ProcessingInProgress()) << "destroyed in the middle of its work";
}

// The engine works on while the window that started it goes: the flag stays
// set for the engine and clears when it ends, in whichever order they finish.
TEST_F(ProcessingGuardTest, AWindowClosedWhileTheEngineRunsLeavesTheFlagToTheEngine)
{
    ProcessingGuard guard(window.get());
    guard.begin();
    auto engine = std::make_unique<ProcessingScope>();
    window->close();
    EXPECT_TRUE(ProcessingInProgress()) << "the engine is still processing";
    engine.reset();
    EXPECT_FALSE(ProcessingInProgress());

    window->show();
    {
        ProcessingScope outer;
        ProcessingGuard::Scope windowWork(guard);
        window->close();
        EXPECT_TRUE(ProcessingInProgress());
    }
    EXPECT_FALSE(ProcessingInProgress()) << "no hold outlives its holder";
}

TEST_F(ProcessingGuardTest, EachRunOfWorkCountsAsANewGeneration)
{
    ProcessingGuard guard(window.get());
    const quint64 before = ProcessingGeneration();
    guard.begin();
    {
        ProcessingScope nested;
    }
    guard.end();
    EXPECT_EQ(ProcessingGeneration(), before + 1) << "nested work is part of the same run";
    guard.begin();
    guard.end();
    EXPECT_EQ(ProcessingGeneration(), before + 2);
}

} // namespace
} // namespace osp::ui
