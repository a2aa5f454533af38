/*
 * Reads whole files into memory with a size cap, and replaces files so that a failed step leaves
 * the previous content in place. Reads for text, bytes and lines meet in ReadWhole; writes of text
 * and bytes meet in WriteAtomically, whose order is create, write, flush, close, rename, then
 * flush the folder and clear leftovers. Failures the code detects travel back as a FileStatus with
 * a reason. The state shared between calls is the counter behind the temporary names and the test
 * hook that can fail a write step.
 */
#include "engine/storage/Files.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <new>
#include <string_view>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Statics.h"

namespace engine
{

namespace
{

struct FileHooks
{
    std::function<bool(WriteStep)> writeFault;
};

ProcessState<FileHooks> g_hooks;

std::string Describe(int error)
{
    return std::system_category().message(error);
}

/// Closes on scope exit; EINTR on close is not retried (the descriptor is gone either way).
class FileDescriptor
{
public:
    // Takes ownership of the descriptor. A negative value is accepted and means that nothing is
    // open, so the result of open can be passed in unchecked.
    explicit FileDescriptor(int fd) : _fd(fd) {}
    ~FileDescriptor() { Close(); }
    // The source is left at -1, so its destructor closes nothing and the descriptor has one owner.
    FileDescriptor(FileDescriptor&& other) noexcept : _fd(std::exchange(other._fd, -1)) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return _fd; }
    bool valid() const { return _fd >= 0; }
    /// 0 on success, else the errno of the failed close.
    int Close()
    {
        // A second Close does nothing and reports 0. WriteAtomically relies on this: it closes by
        // hand to see the error, and the destructor then runs Close again.
        if (_fd < 0)
            return 0;
        int result = ::close(_fd);
        _fd = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int _fd;
};

// Opens, checks, then copies in blocks. Each refusal goes through `fail`, so a caller gets either
// the whole content or an empty value with a reason, not a partial read.
template <class Bytes>
FileResult<Bytes> ReadWhole(const std::filesystem::path& file, const ReadLimits& limits)
{
    FileResult<Bytes> result;
    auto fail = [&result](std::string reason, bool notFound = false) {
        result.value.clear();
        // Assigns the status part alone, which also sets `tooLarge` back to false. The two size
        // lambdas therefore set that flag after calling `fail`.
        static_cast<FileStatus&>(result) = FileStatus::Failure(std::move(reason), notFound);
        return result;
    };
    // O_NONBLOCK: opening a FIFO without a writer would otherwise wait for ever. It changes
    // nothing for the regular files that pass the check below.
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (limits.followLinks ? 0 : O_NOFOLLOW);
    FileDescriptor fd(::open(file.c_str(), flags));
    if (!fd.valid())
    {
        // Saved first, since building the message may itself change errno.
        int error = errno;
        if (error == ELOOP && !limits.followLinks)
            return fail("cannot open " + file.string() + ": it is a symbolic link");
        return fail("cannot open " + file.string() + ": " + Describe(error), error == ENOENT);
    }
    struct stat info
    {
    };
    // Asks about the open descriptor and not the path, so the file checked is the file read even
    // if the path is replaced meanwhile.
    if (::fstat(fd.get(), &info) != 0)
        return fail("cannot read " + file.string() + ": " + Describe(errno));
    if (!S_ISREG(info.st_mode))
        return fail("cannot read " + file.string() + ": not a regular file");
    auto tooLarge = [&](std::uint64_t size) {
        FileResult<Bytes> refused =
            fail("cannot read " + file.string() + ": " + std::to_string(size) + " bytes, more than the " +
                 std::to_string(limits.maxBytes) + " allowed");
        refused.tooLarge = true;
        return refused;
    };
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (size > limits.maxBytes)
        return tooLarge(size);
    auto tooLargeForMemory = [&](std::uint64_t wanted) {
        FileResult<Bytes> refused = fail("cannot read " + file.string() + ": " + std::to_string(wanted) +
                                         " bytes do not fit in memory");
        refused.tooLarge = true;
        return refused;
    };
    // Above max_size, reserve throws std::length_error, which the bad_alloc handler below would
    // not catch.
    if (size > result.value.max_size())
        return tooLargeForMemory(size);
    // Only a caller's cap above the default lets a size reach here that may not be allocated.
    try
    {
        result.value.reserve(static_cast<std::size_t>(size));
    }
    catch (const std::bad_alloc&)
    {
        return tooLargeForMemory(size);
    }
    char buffer[64 * 1024];
    // Reads to the end of the file instead of trusting the size from fstat, which may be outdated.
    // With a cap of 10, a file of 8 bytes passes the first check; if it grows to 12 before the
    // read, 0 + 12 exceeds 10 and it is refused. Exactly 10 bytes are accepted.
    for (;;)
    {
        ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
        if (count < 0)
        {
            if (errno == EINTR)
                continue;
            return fail("cannot read " + file.string() + ": " + Describe(errno));
        }
        if (count == 0)
            break;
        // The file may grow while it is read.
        if (result.value.size() + static_cast<std::uint64_t>(count) > limits.maxBytes)
            return tooLarge(result.value.size() + static_cast<std::uint64_t>(count));
        try
        {
            result.value.insert(result.value.end(), buffer, buffer + count);
        }
        catch (const std::bad_alloc&)
        {
            return tooLargeForMemory(result.value.size() + static_cast<std::uint64_t>(count));
        }
    }
    return result;
}

/// Numbers the temporary names of this process; never reset, so names stay unique.
std::atomic<std::uint64_t> g_temporaryCount{0};

constexpr int kTemporaryAttempts = 16;

// For "saves/a.dat" this gives "a.dat.tmp-", without the folder. Creating and cleaning up both
// build on it, so a change of the name's form must suit both.
std::string TemporaryPrefix(const std::filesystem::path& file)
{
    return Files::TemporaryPathFor(file).filename().string() + "-";
}

/// Creates a fresh temporary file for `file`: O_EXCL with O_NOFOLLOW, so a name that exists,
/// as a stale file or as a link planted there, is never opened, and the next name is tried.
FileDescriptor CreateTemporary(const std::filesystem::path& file, std::filesystem::path& temporary,
                               int& error)
{
    const std::string prefix = TemporaryPrefix(file) + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt)
    {
        // The atomic increment gives threads writing the same file different names, such as
        // "a.dat.tmp-4242-1" and "a.dat.tmp-4242-2" in process 4242. On failure `temporary` keeps
        // the last name tried, for the caller's message.
        temporary = file.parent_path() / (prefix + std::to_string(++g_temporaryCount));
        FileDescriptor fd(
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644));
        if (fd.valid())
            return fd;
        error = errno;
        // Another name helps only when this one is taken; a missing folder or a lack of permission
        // would fail again. If all attempts find taken names, `error` stays EEXIST.
        if (error != EEXIST)
            break;
    }
    return FileDescriptor(-1);
}

/// After a write of `file`: removes the fixed temporary name of earlier builds and temporaries
/// whose process has ended (a crash between creating and renaming). unlink removes a link, never
/// what it points to. Temporaries of running processes, this one included, are in use.
void RemoveStaleTemporaries(const std::filesystem::path& file)
{
    (void)::unlink(Files::TemporaryPathFor(file).c_str());
    const std::string prefix = TemporaryPrefix(file);
    // A bare file name has an empty parent path, which cannot be listed; "." stands for the
    // current folder.
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    std::error_code error;
    // An error ends the loop without a report: the new content is already in place, and leftovers
    // can wait for a later write.
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error))
    {
        const std::string name = entry->path().filename().string();
        if (!name.starts_with(prefix))
            continue;
        const std::string_view rest = std::string_view(name).substr(prefix.size());
        const std::size_t dash = rest.find('-');
        long long process = 0;
        const auto [last, parsed] = std::from_chars(rest.data(), rest.data() + rest.size(), process);
        // Accepts only a positive number running right up to the first dash. From
        // "a.dat.tmp-4242-7" the rest is "4242-7": the dash is at 4 and parsing stops at 4, giving
        // process 4242. "42x-7" stops at 2 with the dash at 3 and is skipped. Zero must not pass,
        // since kill would take it as the caller's process group.
        if (parsed != std::errc() || dash == std::string_view::npos || last != rest.data() + dash ||
            process <= 0 || process == ::getpid())
            continue;
        // Signal 0 sends nothing and only tests whether the process exists. EPERM means that it
        // runs under another user, so only ESRCH permits the removal.
        if (::kill(static_cast<pid_t>(process), 0) != 0 && errno == ESRCH)
            (void)::unlink(entry->path().c_str());
    }
}

bool Faulted(WriteStep step)
{
    const FileHooks& hooks = *g_hooks;
    return hooks.writeFault && hooks.writeFault(step);
}

FileStatus WriteAtomically(const std::filesystem::path& file, const char* data, std::size_t size)
{
    std::filesystem::path temporary = Files::TemporaryPathFor(file);
    // Usable only once CreateTemporary has succeeded, because it unlinks `temporary`. The error
    // arrives by value, so the unlink cannot change the code reported.
    auto fail = [&](std::string_view what, int error) {
        ::unlink(temporary.c_str());
        return FileStatus::Failure("cannot write " + file.string() + ": " + std::string(what) + " " +
                                       temporary.string() + " failed: " + Describe(error),
                                   error == ENOENT);
    };

    const bool openFault = Faulted(WriteStep::Open);
    // The error reported for a simulated open failure; a real one overwrites it in
    // CreateTemporary.
    int openError = EIO;
    FileDescriptor fd = openFault ? FileDescriptor(-1) : CreateTemporary(file, temporary, openError);
    if (!fd.valid())
    {
        // A failed open created nothing, so there is nothing to remove.
        return FileStatus::Failure("cannot write " + file.string() + ": creating " + temporary.string() +
                                       " failed: " + Describe(openError),
                                   openError == ENOENT);
    }

    if (Faulted(WriteStep::Write))
    {
        // Leave part of the content behind, as a full disk would.
        if (::write(fd.get(), data, size / 2) < 0)
        {
        }
        fd.Close();
        return fail("writing", EIO);
    }
    std::size_t written = 0;
    // One write may take less than asked: if 60 of 100 bytes go out, the next call starts at 60
    // with 40 left. Empty content skips the loop and still replaces `file` with an empty one.
    while (written < size)
    {
        ssize_t count = ::write(fd.get(), data + written, size - written);
        if (count < 0)
        {
            if (errno == EINTR)
                continue;
            int error = errno;
            fd.Close();
            return fail("writing", error);
        }
        written += static_cast<std::size_t>(count);
    }

    if (Faulted(WriteStep::Sync))
    {
        fd.Close();
        return fail("flushing", EIO);
    }
    // Must come before the rename; otherwise a power loss could leave the new name pointing at
    // content that never reached the disk.
    if (::fsync(fd.get()) != 0)
    {
        int error = errno;
        fd.Close();
        return fail("flushing", error);
    }
    // Some file systems report a delayed write error only at close, so it is checked while the
    // previous file is still in place.
    if (int error = fd.Close(); error != 0)
        return fail("closing", error);

    if (Faulted(WriteStep::Rename))
        return fail("renaming", EIO);
    // Both names share a folder, so readers see either the old or the new file. A symbolic link at
    // `file` is itself replaced, not its target, and the new file has the mode it was created
    // with, not that of the old one.
    if (::rename(temporary.c_str(), file.c_str()) != 0)
        return fail("renaming", errno);

    // Make the rename itself durable; a failure here cannot undo it, so it is not reported.
    std::filesystem::path folder = file.parent_path();
    FileDescriptor directory(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.valid())
        (void)::fsync(directory.get());
    RemoveStaleTemporaries(file);
    return FileStatus::Success();
}

}

FileResult<std::string> Files::ReadText(const std::filesystem::path& file, const ReadLimits& limits)
{
    return ReadWhole<std::string>(file, limits);
}

FileResult<std::vector<std::uint8_t>> Files::ReadBytes(const std::filesystem::path& file,
                                                       const ReadLimits& limits)
{
    return ReadWhole<std::vector<std::uint8_t>>(file, limits);
}

FileResult<std::vector<std::string>> Files::ReadLines(const std::filesystem::path& file,
                                                      const ReadLimits& limits)
{
    FileResult<std::string> text = ReadText(file, limits);
    FileResult<std::vector<std::string>> result;
    // Moves the status part alone: the text stays behind for splitting, and a failure keeps its
    // reason and flags.
    static_cast<FileStatus&>(result) = std::move(static_cast<FileStatus&>(text));
    if (result.ok)
        result.value = SplitLines(text.value);
    return result;
}

std::vector<std::string> Files::SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size())
    {
        // For "a\r\nb\n" the first end is at 1, giving "a"; the LF at 2 belongs to that CR, so the
        // next line starts at 3. "b" ends at 4 and start becomes 5, the size, so no empty line
        // follows. In "\n\r" the two characters count as separate ends.
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
        {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
    return lines;
}

FileStatus Files::WriteText(const std::filesystem::path& file, std::string_view text)
{
    return WriteAtomically(file, text.data(), text.size());
}

FileStatus Files::WriteBytes(const std::filesystem::path& file, std::span<const std::uint8_t> bytes)
{
    return WriteAtomically(file, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

FileStatus Files::CreateFolders(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return FileStatus::Failure("cannot create the folder " + folder.string() + ": " + error.message());
    return FileStatus::Success();
}

bool Files::Exists(const std::filesystem::path& path)
{
    std::error_code ignored;
    // An error, such as a folder that may not be searched, also gives false. Links are followed,
    // so a link whose target is missing counts as absent.
    return std::filesystem::exists(path, ignored);
}

FileStatus Files::Delete(const std::filesystem::path& path)
{
    std::error_code error;
    // The return value is not used: it is false for a missing path too, which counts as success
    // here. Only `error` tells a real failure.
    std::filesystem::remove(path, error);
    if (error)
        return FileStatus::Failure("cannot delete " + path.string() + ": " + error.message());
    return FileStatus::Success();
}

std::filesystem::path Files::TemporaryPathFor(const std::filesystem::path& file)
{
    std::filesystem::path temporary = file;
    // Appends to the whole name, so "a.dat" and "a.txt" get "a.dat.tmp" and "a.txt.tmp"; replacing
    // the extension would give both the same name.
    temporary += ".tmp";
    return temporary;
}

void Files::SetWriteFaultForTests(std::function<bool(WriteStep)> fault)
{
    // An empty function switches the faults off, as Faulted tests for one before calling it.
    g_hooks->writeFault = std::move(fault);
}

void Files::ResetForTests()
{
    g_hooks.ResetNow();
}

}
