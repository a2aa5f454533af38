/*
 * Moves RGBA pictures between memory and PNG files through stb_image and stb_image_write. Both
 * directions use the same layout, four bytes per pixel with no padding between rows, so a picture
 * that was read can be written back unchanged. Failures are logged and returned, not thrown.
 */
#include "engine/render/gl/PngFile.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/core/Debug.h"

namespace engine
{

std::uint32_t RgbaImage::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    // Rows lie end to end: in a picture 4 wide, x = 1 and y = 2 give (2 * 4 + 1) * 4 = byte 36.
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    // `pixels` is a public vector that may be shorter than width and height promise, so the last
    // byte is checked too.
    if (i + 3 >= pixels.size())
        return 0;
    // Red lands in the top byte: 255, 128, 0, 255 becomes 0xFF8000FF.
    return (std::uint32_t{pixels[i]} << 24) | (std::uint32_t{pixels[i + 1]} << 16) |
           (std::uint32_t{pixels[i + 2]} << 8) | std::uint32_t{pixels[i + 3]};
}

bool WritePng(const std::string& path, const RgbaImage& image)
{
    const std::size_t expected =
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() != expected)
    {
        Debug::LogError("WritePng " + path + ": the picture is empty or its pixels do not match its size (" +
                        std::to_string(image.width) + " x " + std::to_string(image.height) + ", " +
                        std::to_string(image.pixels.size()) + " bytes)");
        return false;
    }
    if (stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4) == 0)
    {
        Debug::LogError("WritePng " + path + ": the file cannot be written");
        return false;
    }
    return true;
}

std::optional<RgbaImage> ReadPng(const std::string& path)
{
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 makes stb convert to RGBA whatever the file holds; `channels` receives the
    // file's own count and is not used.
    stbi_uc* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (data == nullptr)
    {
        Debug::LogError("ReadPng " + path + ": " +
                        (stbi_failure_reason() != nullptr ? stbi_failure_reason() : "unreadable"));
        return std::nullopt;
    }
    RgbaImage image;
    image.width = width;
    image.height = height;
    // The pixels are copied because stb owns `data`, which must go back through stbi_image_free.
    image.pixels.assign(data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(data);
    return image;
}

}
