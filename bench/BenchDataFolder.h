/*
 * Gives a benchmark a temporary persistent data folder for the lifetime of one object, resetting
 * the engine's statics at both ends.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Statics.h"

namespace engine::bench
{

/// A fresh persistent data folder for one benchmark run, with every engine service reset;
/// removed afterwards.
class DataFolder
{
public:
    DataFolder()
    {
        // mkdtemp replaces the X's in place, so the path is read back from this same string.
        std::string pattern = (std::filesystem::temp_directory_path() / "snowsling-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        _path = pattern;
        engine::ResetAllStatics();
        engine::Debug::SetConsoleOutput(false);
        engine::Application::SetPersistentDataPath(_path);
    }
    ~DataFolder()
    {
        engine::ResetAllStatics();
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    // A copy's destructor would remove the folder while the other object still uses it.
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
};

}
