#pragma once

#include <map>
#include <string>

namespace snowsling
{

/// A snapshot of the four track levels for analytics, read from UpgradesManager when built (a
/// track that did not load reads 0).
struct UpgradesInfo
{
    UpgradesInfo();

    int Slingshot = 0;
    int Sled = 0;
    int Income = 0;
    int Booster = 0;

    static UpgradesInfo Generate() { return {}; }
    static std::map<std::string, int> GenerateDictionary() { return Generate().ToDictionary(); }
    /// {"slingLevel", "carLevel", "incomeLevel", "rocketLevel"}.
    std::map<std::string, int> ToDictionary() const;
};

}
