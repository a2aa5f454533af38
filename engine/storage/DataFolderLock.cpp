/*
 * Takes an flock on a file in the folder and keeps its descriptor open for as long as the lock is
 * held. Acquire opens the file, tries the lock once, and then either records this process's id or
 * reads the holder's for the error text. Ownership follows the descriptor: moves hand it over and
 * Release closes it.
 */
#include "engine/storage/DataFolderLock.h"

#include <cerrno>
#include <charconv>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine
{

namespace
{

std::string Describe(int error)
{
    return std::system_category().message(error);
}

/// The process id at the start of the file, 0 when there is none.
long ReadHolder(int fd)
{
    char text[32] = {};
    ssize_t count;
    do
        count = ::pread(fd, text, sizeof text - 1, 0);
    while (count < 0 && errno == EINTR);
    if (count <= 0)
        return 0;
    long holder = 0;
    const auto [end, error] = std::from_chars(text, text + count, holder);
    // Parsing stops at the newline, so "1234\n" gives 1234. Text that is not a number, overflows
    // or is not positive gives 0.
    return error == std::errc() && end != text && holder > 0 ? holder : 0;
}

/// Replaces the file's content with this process's id; best effort (a read-only lock file
/// still locks, the refusal then names no process).
void WriteHolder(int fd)
{
    const std::string text = std::to_string(static_cast<long>(::getpid())) + "\n";
    // Emptied first so no tail of a longer id remains. This fails on a read-only descriptor, and
    // the content is then left alone.
    if (::ftruncate(fd, 0) != 0)
        return;
    ssize_t written;
    do
        written = ::pwrite(fd, text.data(), text.size(), 0);
    while (written < 0 && errno == EINTR);
}

}

DataFolderLock DataFolderLock::Acquire(const std::filesystem::path& folder)
{
    DataFolderLock lock;
    lock._file = folder / kFileName;
    int fd = ::open(lock._file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    // flock also works on a read-only descriptor, so a file that cannot be written can still be
    // locked if it already exists.
    if (fd < 0 && (errno == EACCES || errno == EROFS))
        fd = ::open(lock._file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
    {
        lock._error = "cannot lock " + lock._file.string() + ": " + Describe(errno);
        return lock;
    }

    int locked;
    do
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0)
    {
        // Saved at once, because the calls below can overwrite errno.
        const int error = errno;
        if (error == EWOULDBLOCK)
        {
            lock._outcome = Outcome::InUse;
            lock._holder = ReadHolder(fd);
            lock._error =
                folder.string() + " is in use by another process" +
                (lock._holder > 0 ? " (process " + std::to_string(lock._holder) + ")" : std::string());
        }
        else
            lock._error = "cannot lock " + lock._file.string() + ": " + Describe(error);
        ::close(fd);
        return lock;
    }

    // Only after the lock is won; writing earlier would replace the real holder's id.
    WriteHolder(fd);
    lock._fd = fd;
    lock._outcome = Outcome::Held;
    return lock;
}

// The source is left with descriptor -1, so its destructor closes nothing.
DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : _fd(std::exchange(other._fd, -1)), _outcome(std::exchange(other._outcome, Outcome::Failed)),
      _file(std::move(other._file)), _holder(std::exchange(other._holder, 0)), _error(std::move(other._error))
{
}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept
{
    if (this != &other)
    {
        // Gives up this object's own lock before its descriptor is overwritten, which would
        // otherwise leak and stay locked.
        Release();
        _fd = std::exchange(other._fd, -1);
        _outcome = std::exchange(other._outcome, Outcome::Failed);
        _file = std::move(other._file);
        _holder = std::exchange(other._holder, 0);
        _error = std::move(other._error);
    }
    return *this;
}

DataFolderLock::~DataFolderLock()
{
    Release();
}

void DataFolderLock::Release()
{
    // A refused or failed attempt has no descriptor, so its outcome and error text survive this
    // call.
    if (_fd < 0)
        return;
    // Closing the only descriptor of the open file releases the flock.
    ::close(_fd);
    _fd = -1;
    _outcome = Outcome::Failed;
    _error.clear();
}

}
