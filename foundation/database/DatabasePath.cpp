/*
 * Holds the names by which assets point at a database cell or a whole data set, filled by
 * constructor or from JSON.
 */
#include "foundation/database/DatabasePath.h"

#include <utility>

#include "engine/assets/JsonReader.h"

namespace snowsling
{

DatabasePath::DatabasePath(std::string file, std::string id, std::string property)
    : _file(std::move(file)), _id(std::move(id)), _property(std::move(property))
{
}

// Tests only for emptiness, so a path to a row that does not exist still counts as complete.
bool DatabasePath::IsComplete() const
{
    return !_file.empty() && !_id.empty() && !_property.empty();
}

void ReadAsset(const engine::JsonReader& reader, DatabasePath& path)
{
    reader.Read("_file", path._file);
    reader.Read("_id", path._id);
    reader.Read("_property", path._property);
}

DatabaseFile::DatabaseFile(std::string file) : _file(std::move(file)) {}

void ReadAsset(const engine::JsonReader& reader, DatabaseFile& file)
{
    reader.Read("_file", file._file);
}

}
