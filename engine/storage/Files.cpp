#include "engine/storage/Files.h"

#include <cerrno>
#include <system_error>
#include <utility>

#include <fcntl.h>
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
    explicit FileDescriptor(int fd) : _fd(fd) {}
    ~FileDescriptor() { Close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return _fd; }
    bool valid() const { return _fd >= 0; }
    /// 0 on success, else the errno of the failed close.
    int Close()
    {
        if (_fd < 0)
            return 0;
        int result = ::close(_fd);
        _fd = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int _fd;
};

template <class Bytes>
FileResult<Bytes> ReadWhole(const std::filesystem::path& file)
{
    FileResult<Bytes> result;
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid())
    {
        int error = errno;
        static_cast<FileStatus&>(result) =
            FileStatus::Failure("cannot open " + file.string() + ": " + Describe(error), error == ENOENT);
        return result;
    }
    struct stat info
    {
    };
    if (::fstat(fd.get(), &info) == 0 && info.st_size > 0)
        result.value.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;)
    {
        ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
        if (count < 0)
        {
            if (errno == EINTR)
                continue;
            int error = errno;
            result.value.clear();
            static_cast<FileStatus&>(result) =
                FileStatus::Failure("cannot read " + file.string() + ": " + Describe(error));
            return result;
        }
        if (count == 0)
            break;
        result.value.insert(result.value.end(), buffer, buffer + count);
    }
    return result;
}

bool Faulted(WriteStep step)
{
    const FileHooks& hooks = *g_hooks;
    return hooks.writeFault && hooks.writeFault(step);
}

FileStatus WriteAtomically(const std::filesystem::path& file, const char* data, std::size_t size)
{
    const std::filesystem::path temporary = Files::TemporaryPathFor(file);
    auto fail = [&](std::string_view what, int error) {
        ::unlink(temporary.c_str());
        return FileStatus::Failure("cannot write " + file.string() + ": " + std::string(what) + " " +
                                       temporary.string() + " failed: " + Describe(error),
                                   error == ENOENT);
    };

    // O_TRUNC also clears a temporary file left behind by an earlier interrupted write.
    const bool openFault = Faulted(WriteStep::Open);
    FileDescriptor fd(openFault ? -1
                                : ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!fd.valid())
    {
        int error = openFault ? EIO : errno;
        // A failed open created nothing, and a stale temporary file of an earlier write can stay.
        return FileStatus::Failure("cannot write " + file.string() + ": creating " + temporary.string() +
                                       " failed: " + Describe(error),
                                   error == ENOENT);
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
    if (::fsync(fd.get()) != 0)
    {
        int error = errno;
        fd.Close();
        return fail("flushing", error);
    }
    if (int error = fd.Close(); error != 0)
        return fail("closing", error);

    if (Faulted(WriteStep::Rename))
        return fail("renaming", EIO);
    if (::rename(temporary.c_str(), file.c_str()) != 0)
        return fail("renaming", errno);

    // Make the rename itself durable; a failure here cannot undo it, so it is not reported.
    std::filesystem::path folder = file.parent_path();
    FileDescriptor directory(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.valid())
        (void)::fsync(directory.get());
    return FileStatus::Success();
}

}

FileResult<std::string> Files::ReadText(const std::filesystem::path& file)
{
    return ReadWhole<std::string>(file);
}

FileResult<std::vector<std::uint8_t>> Files::ReadBytes(const std::filesystem::path& file)
{
    return ReadWhole<std::vector<std::uint8_t>>(file);
}

FileResult<std::vector<std::string>> Files::ReadLines(const std::filesystem::path& file)
{
    FileResult<std::string> text = ReadText(file);
    FileResult<std::vector<std::string>> result;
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
    return std::filesystem::exists(path, ignored);
}

FileStatus Files::Delete(const std::filesystem::path& path)
{
    std::error_code error;
    std::filesystem::remove(path, error);
    if (error)
        return FileStatus::Failure("cannot delete " + path.string() + ": " + error.message());
    return FileStatus::Success();
}

std::filesystem::path Files::TemporaryPathFor(const std::filesystem::path& file)
{
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    return temporary;
}

void Files::SetWriteFaultForTests(std::function<bool(WriteStep)> fault)
{
    g_hooks->writeFault = std::move(fault);
}

void Files::ResetForTests()
{
    g_hooks.ResetNow();
}

}
