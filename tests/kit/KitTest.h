#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/storage/Files.h"
#include "tests/support/EngineTest.h"

namespace kit::tests
{

/// The engine fixture plus a way to put the kit's input files into the data folder.
class KitTest : public engine::tests::EngineTest
{
protected:
    void WriteDataFile(std::string_view name, std::string_view text)
    {
        ASSERT_TRUE(engine::Files::WriteText(dataDir / name, text));
    }

    std::string ReadDataFile(std::string_view name) { return engine::Files::ReadText(dataDir / name).value; }
};

}
