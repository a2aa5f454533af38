/*
 * Checks that a picture survives being written to a PNG file and read back, and that each refused
 * write or read returns failure and logs one error. The files go into the fixture's data folder,
 * and its log is used to count the errors.
 */
#include "engine/render/gl/PngFile.h"

#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "tests/support/EngineTest.h"

namespace engine::tests
{
namespace
{

class PngFileTest : public LoggedEngineTest
{
};

TEST_F(PngFileTest, WritesAndReadsBackEveryPixel)
{
    RgbaImage image;
    image.width = 3;
    image.height = 2;
    // Rows from the top: red, green, blue; then half-transparent grey, black, white.
    image.pixels = {255, 0,   0,   255, 0, 255, 0, 255, 0,   0,   255, 255,
                    128, 128, 128, 128, 0, 0,   0, 255, 255, 255, 255, 255};
    const std::string path = (dataDir / "round.png").string();
    ASSERT_TRUE(WritePng(path, image));
    const std::optional<RgbaImage> back = ReadPng(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    EXPECT_EQ(back->pixels, image.pixels);
    // At packs a pixel with red in the highest byte and alpha in the lowest, so opaque red is FF
    // 00 00 FF.
    EXPECT_EQ(back->At(0, 0), 0xFF0000FFu);
    EXPECT_EQ(back->At(0, 1), 0x80808080u);
    EXPECT_EQ(back->At(3, 0), 0u) << "outside the picture";
    EXPECT_TRUE(log->messages.empty());
}

TEST_F(PngFileTest, RefusesBadPicturesAndFilesWithOneError)
{
    RgbaImage shortPixels;
    shortPixels.width = 2;
    shortPixels.height = 2;
    shortPixels.pixels.assign(12, 0); // 16 needed
    EXPECT_FALSE(WritePng((dataDir / "short.png").string(), shortPixels));
    EXPECT_FALSE(WritePng((dataDir / "empty.png").string(), RgbaImage{}));
    // This picture is valid, 1 × 1 with four bytes, so the missing folder is the only reason to
    // fail.
    EXPECT_FALSE(WritePng((dataDir / "no-such-folder" / "x.png").string(), RgbaImage{1, 1, {1, 2, 3, 4}}));
    EXPECT_EQ(log->Count(LogType::Error), 3u);

    log->Clear();
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // it is read.
    std::ofstream((dataDir / "text.png").string()) << "not a picture";
    EXPECT_FALSE(ReadPng((dataDir / "text.png").string()).has_value());
    EXPECT_FALSE(ReadPng((dataDir / "missing.png").string()).has_value());
    EXPECT_EQ(log->Count(LogType::Error), 2u);
}

}
}
