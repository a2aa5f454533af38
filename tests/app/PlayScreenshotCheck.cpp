// Checks a screenshot of `snowsling play`: usage PlayScreenshotCheck FILE WIDTH HEIGHT R,G,B
// where R,G,B is the sky (the camera's background colour). Prints each failed property and
// exits with 1 when any failed.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <set>
#include <string>

#include "engine/render/gl/PngFile.h"

namespace
{

struct Rgb
{
    int r = 0;
    int g = 0;
    int b = 0;
};

Rgb PixelAt(const engine::RgbaImage& image, int x, int y)
{
    const std::uint32_t p = image.At(x, y);
    return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF)};
}

int Brightness(const Rgb& c)
{
    return (c.r + c.g + c.b) / 3;
}

}

int main(int argc, char** argv)
{
    Rgb sky;
    if (argc != 5 || std::sscanf(argv[4], "%d,%d,%d", &sky.r, &sky.g, &sky.b) != 3)
    {
        std::cerr << "usage: PlayScreenshotCheck FILE WIDTH HEIGHT R,G,B\n";
        return 2;
    }
    const std::string file = argv[1];
    const int width = std::atoi(argv[2]);
    const int height = std::atoi(argv[3]);
    const std::optional<engine::RgbaImage> image = engine::ReadPng(file);
    if (!image)
    {
        std::cerr << file << ": no picture\n";
        return 1;
    }
    int failures = 0;
    auto fail = [&](const std::string& what) {
        std::cerr << file << ": " << what << "\n";
        ++failures;
    };

    if (image->width != width || image->height != height)
        fail("is " + std::to_string(image->width) + " x " + std::to_string(image->height) + ", not " +
             std::to_string(width) + " x " + std::to_string(height));

    std::set<std::uint32_t> colours;
    for (int y = 0; y < image->height; ++y)
    {
        for (int x = 0; x < image->width; ++x)
            colours.insert(image->At(x, y));
    }
    // A lit, fogged height field shades smoothly: far more than a few flat colours.
    if (colours.size() < 16)
        fail("holds only " + std::to_string(colours.size()) + " colours");

    // The sky: the middle half of the top row is the camera's background.
    for (int x = image->width / 4; x < image->width * 3 / 4; ++x)
    {
        const Rgb c = PixelAt(*image, x, 0);
        if (std::abs(c.r - sky.r) > 3 || std::abs(c.g - sky.g) > 3 || std::abs(c.b - sky.b) > 3)
        {
            fail("the top row at x " + std::to_string(x) + " is " + std::to_string(c.r) + "," +
                 std::to_string(c.g) + "," + std::to_string(c.b) + ", not the sky");
            break;
        }
    }

    // The ground: the bottom quarter is lit snow, much brighter than the sky.
    long long sum = 0;
    long long count = 0;
    for (int y = image->height * 3 / 4; y < image->height; ++y)
    {
        for (int x = 0; x < image->width; ++x, ++count)
            sum += Brightness(PixelAt(*image, x, y));
    }
    const long long ground = count > 0 ? sum / count : 0;
    if (ground < Brightness(sky) + 60)
        fail("the bottom quarter's brightness is " + std::to_string(ground) + ": no lit snow below the sky");

    if (failures == 0)
        std::cout << file << ": " << image->width << " x " << image->height << ", " << colours.size()
                  << " colours, sky on top, ground brightness " << ground << "\n";
    return failures == 0 ? 0 : 1;
}
