#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine
{

/// A shipped text file (.txt, .csv, .tsv, .json, ...) read whole, bytes unchanged.
class TextAsset
{
public:
    TextAsset(std::string name, std::string text);

    /// The file name without folder and extension ("Levels" for "Data/Levels.tsv").
    const std::string& name() const { return _name; }
    /// The whole file, line endings and any byte-order mark included.
    const std::string& text() const { return _text; }
    std::size_t size() const { return _text.size(); }

private:
    std::string _name;
    std::string _text;
};

}
