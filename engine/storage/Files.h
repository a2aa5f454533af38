#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

/// The outcome of a file operation. Failures carry a reason fit for the log ("cannot open
/// /data/saves/a.dat: No such file or directory"); the helpers never log themselves, so callers
/// choose their own wording.
struct FileStatus
{
    bool ok = true;
    /// The file (or a folder on its path) does not exist.
    bool notFound = false;
    std::string error;
    /// A read refused because the file holds more than ReadLimits::maxBytes.
    bool tooLarge = false;

    explicit operator bool() const { return ok; }

    static FileStatus Success() { return {}; }
    static FileStatus Failure(std::string error, bool notFound = false)
    {
        return {false, notFound, std::move(error)};
    }
};

/// What a whole-file read accepts. The defaults suit files the program wrote itself; a file that
/// outside input named or delivered gets a size cap, and links refused where its path was
/// resolved beforehand.
struct ReadLimits
{
    /// The cap of a read that sets none: far above any save or table the game writes, yet small
    /// enough to allocate, so a huge or sparse file is refused instead of aborting the program.
    static constexpr std::uint64_t kDefaultMaxBytes = std::uint64_t{256} << 20;

    /// A larger file is refused (`tooLarge`) before anything is read. A file that does not fit
    /// in memory under a larger cap is refused too (`tooLarge`).
    std::uint64_t maxBytes = kDefaultMaxBytes;
    /// False refuses a symbolic link as the last part of the path (ELOOP) instead of reading
    /// its target.
    bool followLinks = true;
};

/// A FileStatus with the value read; `value` is empty when the read failed.
template <class T>
struct FileResult : FileStatus
{
    T value{};
};

/// One step of an atomic write, as the fault hook sees it.
enum class WriteStep
{
    Open,
    Write,
    Sync,
    Rename,
};

/// Whole-file helpers for the data folder. Synchronous, usable from any thread (the fault hook
/// excepted), POSIX only.
struct Files
{
    /// Reads only regular files: the file is opened without blocking and checked before any
    /// read, so a FIFO, a device or a folder at the path fails at once ("not a regular file")
    /// instead of waiting for a writer that never comes.
    static FileResult<std::string> ReadText(const std::filesystem::path& file, const ReadLimits& limits = {});
    static FileResult<std::vector<std::uint8_t>> ReadBytes(const std::filesystem::path& file,
                                                           const ReadLimits& limits = {});
    /// The file's lines without their ends; LF, CR and CRLF each end a line (see SplitLines).
    static FileResult<std::vector<std::string>> ReadLines(const std::filesystem::path& file,
                                                          const ReadLimits& limits = {});
    /// Splits at LF, CR and CRLF. A final line end adds no empty line; "" gives no lines and
    /// "a\n\nb" gives "a", "", "b".
    static std::vector<std::string> SplitLines(std::string_view text);

    /// Replaces `file` as a whole: writes a temporary file of its own in the same folder
    /// (`<file>.tmp-<process>-<n>`, created exclusively and never through a link), flushes it to
    /// the disk, then renames it over `file`. A failure at any step leaves the previous `file`
    /// untouched, removes the temporary file and returns the reason; the folder must exist (see
    /// CreateFolders). Whatever sits at a temporary name (a stale file, a planted link) is never
    /// opened, so a write changes nothing outside `file`'s folder.
    static FileStatus WriteText(const std::filesystem::path& file, std::string_view text);
    static FileStatus WriteBytes(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

    /// Makes the folder and any missing parents; succeeds when it already exists.
    static FileStatus CreateFolders(const std::filesystem::path& folder);
    static bool Exists(const std::filesystem::path& path);
    /// Deletes a file (or an empty folder). A path that does not exist is a success.
    static FileStatus Delete(const std::filesystem::path& path);

    /// `<file>.tmp`: the stem of the temporary names, and the one fixed name earlier builds
    /// staged in. A successful write removes what is left at it (a link itself, never its
    /// target) and temporaries of processes that no longer run.
    static std::filesystem::path TemporaryPathFor(const std::filesystem::path& file);

    /// Test hook: called before each step of every atomic write; returning true makes that
    /// step fail as an I/O error would. Cleared by ResetAllStatics.
    static void SetWriteFaultForTests(std::function<bool(WriteStep)> fault);
    static void ResetForTests();
};

}
