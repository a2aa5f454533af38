/*
 * Checks that a DataFolderLock keeps a data folder to one holder at a time, within a process and
 * across processes. Acquire hands back an object that either holds the lock or says why not; the
 * tests take a lock, try again from the same process or a forked child, then release and retry.
 * The lock is what counts, not the presence of instance.lock, which stays behind after a release.
 */
#include "engine/storage/DataFolderLock.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/EngineTest.h"

namespace engine::tests
{
namespace
{

class DataFolderLockTest : public EngineTest
{
protected:
    // An absent file reads as an empty string, so comparing the text also fails when no file was
    // written.
    std::string LockFileText() const
    {
        std::ifstream in(dataDir / "instance.lock", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

TEST_F(DataFolderLockTest, ASecondLockOnTheSameFolderIsRefusedWhileTheFirstIsHeld)
{
    DataFolderLock first = DataFolderLock::Acquire(dataDir);
    ASSERT_TRUE(first.held()) << first.error();
    EXPECT_EQ(first.file(), dataDir / "instance.lock");
    EXPECT_EQ(LockFileText(), std::to_string(::getpid()) + "\n");

    const DataFolderLock second = DataFolderLock::Acquire(dataDir);
    EXPECT_EQ(second.outcome(), DataFolderLock::Outcome::InUse);
    EXPECT_FALSE(second.held());
    EXPECT_EQ(second.holderProcess(), ::getpid());
    EXPECT_EQ(second.error(), dataDir.string() + " is in use by another process (process " +
                                  std::to_string(::getpid()) + ")");

    // Another folder is another lock.
    std::filesystem::create_directory(dataDir / "other");
    EXPECT_TRUE(DataFolderLock::Acquire(dataDir / "other").held());

    // Moving the lock keeps it held; releasing it frees the folder, and the file stays.
    DataFolderLock moved = std::move(first);
    EXPECT_TRUE(moved.held());
    EXPECT_EQ(DataFolderLock::Acquire(dataDir).outcome(), DataFolderLock::Outcome::InUse);
    moved.Release();
    EXPECT_FALSE(moved.held());
    EXPECT_TRUE(std::filesystem::exists(dataDir / "instance.lock"));
    EXPECT_TRUE(DataFolderLock::Acquire(dataDir).held());
}

TEST_F(DataFolderLockTest, AnotherProcessIsRefusedUntilTheHolderEnds)
{
    DataFolderLock held = DataFolderLock::Acquire(dataDir);
    ASSERT_TRUE(held.held()) << held.error();

    // A child process stands in for a second game: exit status 1 when refused with our id.
    auto childOutcome = [&] {
        const pid_t child = ::fork();
        // The child leaves by _exit, so it runs neither the destructor of its copy of `held` nor
        // the rest of the test. Status 0 means it got the lock, 2 that it failed in some other
        // way.
        if (child == 0)
        {
            const DataFolderLock lock = DataFolderLock::Acquire(dataDir);
            const bool refused =
                lock.outcome() == DataFolderLock::Outcome::InUse && lock.holderProcess() == ::getppid();
            ::_exit(lock.held() ? 0 : refused ? 1 : 2);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child ended by a signal has no exit status and gives -1, which matches neither
        // expected value.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(childOutcome(), 1);
    held.Release();
    EXPECT_EQ(childOutcome(), 0);
}

TEST_F(DataFolderLockTest, AFolderThatCannotHoldTheLockFileFails)
{
    // Acquire does not create the folder, and the failure is told apart from InUse.
    const DataFolderLock lock = DataFolderLock::Acquire(dataDir / "missing");
    EXPECT_EQ(lock.outcome(), DataFolderLock::Outcome::Failed);
    EXPECT_EQ(lock.error(), "cannot lock " + (dataDir / "missing" / "instance.lock").string() +
                                ": No such file or directory");
}

}
}
