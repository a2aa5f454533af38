#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine
{

/// Exclusive use of a data folder by one process: an advisory lock (flock, exclusive, never
/// waiting) on `<folder>/instance.lock`, held for as long as the object lives. A second lock on
/// the same folder, from another process or from this one, is refused (InUse) while the first
/// is held. The holder writes its process id into the file, so a refusal can name the holder.
///
/// The file is created when missing and left in place on release: removing it could let two
/// processes lock two different files of the same name. The lock goes with the process (a crash
/// releases it) and is not inherited by programs the process starts.
///
/// The engine takes no lock by itself: the host takes one before anything else touches the
/// folder (the stored preferences, saves) and keeps it until it has closed them.
class DataFolderLock
{
public:
    static constexpr std::string_view kFileName = "instance.lock";

    enum class Outcome
    {
        /// The lock is ours.
        Held,
        /// Another holder has it.
        InUse,
        /// The lock file cannot be opened or locked (a folder that does not exist or is
        /// read-only, a file system without locks): `error` says why.
        Failed,
    };

    /// Tries once to lock `folder`, which must exist. Never waits.
    static DataFolderLock Acquire(const std::filesystem::path& folder);

    DataFolderLock() = default;
    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

    Outcome outcome() const { return _outcome; }
    bool held() const { return _outcome == Outcome::Held; }
    /// The lock file.
    const std::filesystem::path& file() const { return _file; }
    /// When InUse: the process id the holder wrote, 0 when unknown.
    long holderProcess() const { return _holder; }
    /// When not held, a reason fit for the log: "<folder> is in use by another process (process
    /// 1234)" or "cannot lock <file>: <system reason>".
    const std::string& error() const { return _error; }

    /// Gives the lock up (nothing when not held); outcome() becomes Failed with an empty error.
    void Release();

private:
    int _fd = -1;
    Outcome _outcome = Outcome::Failed;
    std::filesystem::path _file;
    long _holder = 0;
    std::string _error;
};

}
