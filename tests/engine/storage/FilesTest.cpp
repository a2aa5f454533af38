#include "engine/storage/Files.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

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
    EXPECT_EQ(Files::ReadText(file).value, std::string("\0\xFF\r\na\0", 6));

    for (const auto& missing : {dataDir / "none.txt", dataDir / "no" / "folder.txt"})
    {
        auto text = Files::ReadText(missing);
        EXPECT_FALSE(text);
        EXPECT_TRUE(text.notFound);
        EXPECT_TRUE(text.value.empty());
        EXPECT_EQ(text.error, "cannot open " + missing.string() + ": No such file or directory");
        EXPECT_FALSE(Files::ReadLines(missing).ok);
    }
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
        Files::SetWriteFaultForTests([failing](WriteStep step) { return step == failing; });
        FileStatus status = Files::WriteText(file, "new content that is longer");
        EXPECT_FALSE(status);
        EXPECT_EQ(status.error.rfind("cannot write " + file.string() + ": ", 0), 0u) << status.error;
        EXPECT_NE(status.error.find("Input/output error"), std::string::npos) << status.error;
        EXPECT_EQ(Contents(file), "old content");
        EXPECT_FALSE(Files::Exists(temporary));
    }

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

TEST_F(FilesTest, FoldersExistenceAndDeletion)
{
    const auto folder = dataDir / "saves" / "deep";
    const auto file = folder / "a.dat";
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
    EXPECT_TRUE(Files::Delete(file));

    std::ofstream(dataDir / "plain") << "a file";
    FileStatus blocked = Files::CreateFolders(dataDir / "plain" / "sub");
    EXPECT_FALSE(blocked);
    EXPECT_FALSE(blocked.error.empty());
}

}
}
