#pragma once

#include <string>

namespace engine
{
class JsonReader;
}

namespace snowsling
{

/// Names one cell of the configuration database: data set, item id, property.
class DatabasePath
{
public:
    DatabasePath() = default;
    DatabasePath(std::string file, std::string id, std::string property);

    const std::string& File() const { return _file; }
    const std::string& ID() const { return _id; }
    const std::string& Property() const { return _property; }

    /// True when none of the three parts is empty.
    bool IsComplete() const;

    /// Reads {"_file": "...", "_id": "...", "_property": "..."}.
    friend void ReadAsset(const engine::JsonReader& reader, DatabasePath& path);

private:
    std::string _file;
    std::string _id;
    std::string _property;
};

/// Names a data set of the configuration database.
class DatabaseFile
{
public:
    DatabaseFile() = default;
    explicit DatabaseFile(std::string file);

    const std::string& File() const { return _file; }
    bool IsEmpty() const { return _file.empty(); }

    /// Reads {"_file": "..."}.
    friend void ReadAsset(const engine::JsonReader& reader, DatabaseFile& file);

private:
    std::string _file;
};

}
