#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine
{

/// An 8-bit RGBA picture, rows from the top, 4 bytes per pixel.
struct RgbaImage
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    /// The pixel at column x, row y (0 is the top row), as 0xRRGGBBAA; 0 outside the picture.
    std::uint32_t At(int x, int y) const;
};

/// Writes the picture as a PNG file. False (and one logged error) when the picture is empty or
/// its pixels do not match its size, or the file cannot be written.
bool WritePng(const std::string& path, const RgbaImage& image);

/// Reads a PNG (or any format stb_image reads) as RGBA; nothing (and one logged error) when the
/// file is missing or not a picture.
std::optional<RgbaImage> ReadPng(const std::string& path);

}
