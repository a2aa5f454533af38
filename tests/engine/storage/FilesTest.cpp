/*
 * Checks whole-file reads, line splitting, writes that replace a file in one step, and folder
 * handling, on real files in the test's data folder. A write goes to a temporary beside the target
 * and is renamed over it, so the write tests break it at a chosen step, or plant something at a
 * temporary name, and then look at the target and at what is left beside it. Failures come back in
 * the result object, with an error text and flags such as notFound and tooLarge.
 */
#include "engine/storage/Files.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/EngineTest.h"

namespace engine::tests
{
namespace
{

using Lines = std::vector<std::string>;

class FilesTest : public EngineTest
{
protected:
    std::string Contents(const std::filesystem::path& file)
    {
        auto text = Files::ReadText(file);
        EXPECT_TRUE(text.ok) << text.error;
        return text.value;
    }
};

TEST_F(FilesTest, ReadsWholeFilesAndReportsMissingOnes)
{
    const auto file = dataDir / "blob.bin";
    const std::vector<std::uint8_t> bytes{0, 255, '\r', '\n', 'a', 0};
    ASSERT_TRUE(Files::WriteBytes(file, bytes));

    auto read = Files::ReadBytes(file);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.value, bytes);
    // The explicit length keeps the zero bytes; as a plain literal the text would end at the first
    // one. The CR LF in the middle has to come through unconverted.
    EXPECT_EQ(Files::ReadText(file).value, std::string("\0\xFF\r\na\0", 6));

    // An absent file and an absent parent folder are reported alike.
    for (const auto& missing : {dataDir / "none.txt", dataDir / "no" / "folder.txt"})
    {
        auto text = Files::ReadText(missing);
        EXPECT_FALSE(text);
        EXPECT_TRUE(text.notFound);
        EXPECT_TRUE(text.value.empty());
        EXPECT_EQ(text.error, "cannot open " + missing.string() + ": No such file or directory");
        EXPECT_FALSE(Files::ReadLines(missing).ok);
    }
    // A folder exists but cannot be read as a file, so it fails without notFound.
    auto folder = Files::ReadText(dataDir);
    EXPECT_FALSE(folder);
    EXPECT_FALSE(folder.notFound);
}

TEST_F(FilesTest, EveryKindOfLineEndEndsALine)
{
    struct Case
    {
        const char* text;
        Lines lines;
    };
    // CR LF is one line end, but LF CR is two, which puts an empty line between a and b. A line
    // end that closes the text starts no further line, so a single letter with an LF gives one
    // line, and two LFs alone give two empty ones.
    const Case cases[] = {
        {"a\nb\r\nc\rd", {"a", "b", "c", "d"}},
        {"a\n", {"a"}},
        {"a\r\n", {"a"}},
        {"", {}},
        {"\n\n", {"", ""}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\rb\r", {"a", "", "b"}},
        {"no end", {"no end"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Files::SplitLines(c.text), c.lines);
    }

    ASSERT_TRUE(Files::WriteText(dataDir / "mixed.csv", "id;name\r\n1;Hill\n2;Dune\r3;Peak"));
    auto lines = Files::ReadLines(dataDir / "mixed.csv");
    ASSERT_TRUE(lines.ok);
    EXPECT_EQ(lines.value, (Lines{"id;name", "1;Hill", "2;Dune", "3;Peak"}));
}

TEST_F(FilesTest, AFailedWriteLeavesTheOldFileWhole)
{
    const auto file = dataDir / "game_data_01.dat";
    const auto temporary = Files::TemporaryPathFor(file);
    EXPECT_EQ(temporary.filename(), "game_data_01.dat.tmp");
    ASSERT_TRUE(Files::WriteText(file, "old content"));

    for (WriteStep failing : {WriteStep::Open, WriteStep::Write, WriteStep::Sync, WriteStep::Rename})
    {
        SCOPED_TRACE(static_cast<int>(failing));
        // The hook is asked with each step and fails just the chosen one. A failure at Rename
        // comes when the temporary has already been written, so the cleanup is tested there as
        // well.
        Files::SetWriteFaultForTests([failing](WriteStep step) { return step == failing; });
        FileStatus status = Files::WriteText(file, "new content that is longer");
        EXPECT_FALSE(status);
        EXPECT_EQ(status.error.rfind("cannot write " + file.string() + ": ", 0), 0u) << status.error;
        EXPECT_NE(status.error.find("Input/output error"), std::string::npos) << status.error;
        EXPECT_EQ(Contents(file), "old content");
        EXPECT_FALSE(Files::Exists(temporary));
    }

    // With the hook gone the same target takes a write, so the failures left nothing in its way.
    Files::SetWriteFaultForTests(nullptr);
    ASSERT_TRUE(Files::WriteText(file, "new"));
    EXPECT_EQ(Contents(file), "new");
    EXPECT_FALSE(Files::Exists(temporary));
}

TEST_F(FilesTest, ACrashBeforeTheRenameLeavesTheOldFileAndTheNextWriteRecovers)
{
    const auto file = dataDir / "daily.bin";
    ASSERT_TRUE(Files::WriteText(file, "old"));
    // What a crash between writing and renaming leaves behind.
    std::ofstream(Files::TemporaryPathFor(file), std::ios::binary) << "half a new fi";

    EXPECT_EQ(Contents(file), "old");
    ASSERT_TRUE(Files::WriteText(file, "new"));
    EXPECT_EQ(Contents(file), "new");
    EXPECT_FALSE(Files::Exists(Files::TemporaryPathFor(file)));
}

// A save folder someone else can write to: whatever waits at a temporary name must not redirect
// the write, and the next write must not trip over it.
TEST_F(FilesTest, AWriteNeverFollowsWhatWaitsAtATemporaryName)
{
    // The save gets a folder of its own; victim and elsewhere lie outside it, so the count at the
    // end sees only what the writes left beside the save.
    const auto file = dataDir / "saves" / "daily.bin";
    const auto victim = dataDir / "victim.txt";
    const auto elsewhere = dataDir / "created_elsewhere.txt";
    ASSERT_TRUE(Files::CreateFolders(file.parent_path()));

    struct Case
    {
        const char* what;
        void (*plant)(const std::filesystem::path& at, const std::filesystem::path& victim,
                      const std::filesystem::path& elsewhere);
    };
    const Case cases[] = {
        {"a link to a file outside", [](const auto& at, const auto& victim,
                                        const auto&) { std::filesystem::create_symlink(victim, at); }},
        {"a dangling link, which O_CREAT would follow",
         [](const auto& at, const auto&, const auto& elsewhere) {
             std::filesystem::create_symlink(elsewhere, at);
         }},
        {"a FIFO, which an open for writing waits on",
         [](const auto& at, const auto&, const auto&) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
        {"a stale temporary of a crashed write",
         [](const auto& at, const auto&, const auto&) { std::ofstream(at, std::ios::binary) << "half"; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Victim and elsewhere are put back for each case, so what an earlier one did to them
        // cannot show up in a later one.
        ASSERT_TRUE(Files::WriteText(victim, "keep me"));
        std::filesystem::remove(elsewhere);
        c.plant(Files::TemporaryPathFor(file), victim, elsewhere);

        ASSERT_TRUE(Files::WriteText(file, "new save"));
        EXPECT_EQ(Contents(file), "new save");
        EXPECT_EQ(Contents(victim), "keep me");
        EXPECT_FALSE(Files::Exists(elsewhere));
        // A check that follows links takes a dangling link for absent, so the link itself is
        // looked for as well.
        EXPECT_FALSE(std::filesystem::is_symlink(Files::TemporaryPathFor(file)));
        EXPECT_FALSE(Files::Exists(Files::TemporaryPathFor(file)));
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1)
        << "only the save is left in its folder";
}

TEST_F(FilesTest, TemporariesOfEndedProcessesAreRemovedAndOurOwnKept)
{
    const auto file = dataDir / "daily.bin";
    // Above any process id Linux hands out (pid_max is at most 2^22).
    const auto ended = dataDir / "daily.bin.tmp-99999999-1";
    const auto ours = dataDir / ("daily.bin.tmp-" + std::to_string(::getpid()) + "-999999");
    const auto otherFile = dataDir / "other.bin.tmp-99999999-1";
    for (const auto& planted : {ended, ours, otherFile})
        std::ofstream(planted, std::ios::binary) << "x";

    // Writing daily.bin is what clears up. It goes by the file name in front of .tmp- and by the
    // process id behind it, so of the three planted files only the one with the same name and an
    // ended process goes.
    ASSERT_TRUE(Files::WriteText(file, "new"));
    EXPECT_FALSE(Files::Exists(ended));
    EXPECT_TRUE(Files::Exists(ours)) << "in use by a write of this process";
    EXPECT_TRUE(Files::Exists(otherFile)) << "another file's temporaries are its own business";
}

TEST_F(FilesTest, ReadsRefuseWhatIsNoRegularFileOrTooLarge)
{
    const auto fifo = dataDir / "remote.csv";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Without a writer, a blocking open or read would never return.
    FileResult<std::string> fromFifo = Files::ReadText(fifo);
    EXPECT_FALSE(fromFifo);
    EXPECT_FALSE(fromFifo.notFound);
    EXPECT_EQ(fromFifo.error, "cannot read " + fifo.string() + ": not a regular file");
    // /dev/zero can be read without end, so it has to be refused for what it is, not for its
    // length.
    EXPECT_FALSE(Files::ReadBytes(std::filesystem::path("/dev/zero")));

    const auto file = dataDir / "table.csv";
    ASSERT_TRUE(Files::WriteText(file, "0123456789"));
    struct Case
    {
        std::uint64_t maxBytes;
        bool ok;
    };
    // The cap is inclusive: 10 bytes pass a cap of 10 and fail one of 9. A cap of 0 allows no
    // content here; it does not mean that there is no cap.
    for (const Case c : {Case{10, true}, Case{9, false}, Case{0, false}})
    {
        SCOPED_TRACE(c.maxBytes);
        FileResult<std::vector<std::string>> read = Files::ReadLines(file, {.maxBytes = c.maxBytes});
        EXPECT_EQ(read.ok, c.ok);
        EXPECT_EQ(read.tooLarge, !c.ok);
        // A refused read gives no lines at all, not the part that would have fitted.
        EXPECT_EQ(read.value, c.ok ? Lines{"0123456789"} : Lines{});
        if (!c.ok)
        {
            EXPECT_EQ(read.error, "cannot read " + file.string() + ": 10 bytes, more than the " +
                                      std::to_string(c.maxBytes) + " allowed");
        }
    }

    // A sparse file states a size it never stored: without a cap of the caller's own, the
    // default cap refuses it before anything is allocated.
    const auto sparse = dataDir / "save.dat";
    // The file has to exist before resize_file can set its size.
    ASSERT_TRUE(Files::WriteText(sparse, ""));
    // One byte past the default cap of 268435456, then 2^42 bytes (4 TiB), where reserving the
    // stated size first could exhaust the memory.
    for (const std::uint64_t size : {ReadLimits::kDefaultMaxBytes + 1, std::uint64_t{1} << 42})
    {
        SCOPED_TRACE(size);
        std::filesystem::resize_file(sparse, size);
        FileResult<std::vector<std::uint8_t>> read = Files::ReadBytes(sparse);
        EXPECT_FALSE(read);
        EXPECT_TRUE(read.tooLarge);
        EXPECT_TRUE(read.value.empty());
        EXPECT_EQ(read.error, "cannot read " + sparse.string() + ": " + std::to_string(size) +
                                  " bytes, more than the 268435456 allowed");
        EXPECT_FALSE(Files::ReadText(sparse).ok);
    }

    const auto link = dataDir / "link.csv";
    std::filesystem::create_symlink(file, link);
    EXPECT_EQ(Contents(link), "0123456789");
    // Following links is the default; without it the link is refused although its target is a
    // regular file that was just read through it.
    FileResult<std::string> refused = Files::ReadText(link, {.followLinks = false});
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.error, "cannot open " + link.string() + ": it is a symbolic link");
}

TEST_F(FilesTest, FoldersExistenceAndDeletion)
{
    const auto folder = dataDir / "saves" / "deep";
    const auto file = folder / "a.dat";
    // WriteText makes no folders. That is left to CreateFolders, which also succeeds on a folder
    // that exists.
    FileStatus noFolder = Files::WriteText(file, "x");
    EXPECT_FALSE(noFolder);
    EXPECT_TRUE(noFolder.notFound);
    EXPECT_FALSE(Files::Exists(folder));

    ASSERT_TRUE(Files::CreateFolders(folder));
    ASSERT_TRUE(Files::CreateFolders(folder));
    ASSERT_TRUE(Files::WriteText(file, "x"));
    EXPECT_TRUE(Files::Exists(file));

    EXPECT_TRUE(Files::Delete(file));
    EXPECT_FALSE(Files::Exists(file));
    // Deleting a file that is already gone counts as success.
    EXPECT_TRUE(Files::Delete(file));

    std::ofstream(dataDir / "plain") << "a file";
    // A regular file stands where a parent folder is needed, so no folder can be made below it.
    FileStatus blocked = Files::CreateFolders(dataDir / "plain" / "sub");
    EXPECT_FALSE(blocked);
    EXPECT_FALSE(blocked.error.empty());
}

}
}
