#pragma once

#include <string>

namespace contentserver {

// The bytes of the pictures a fault answers with, made once per process.
class FaultyPictures {
public:
    static constexpr int kHugeSide = 7000;
    static constexpr int kSmallSide = 24;
    static constexpr unsigned kBombSide = 60000;
    static constexpr int kPhotoSide = 2800;

    // A real JPEG of kHugeSide x kHugeSide pixels (49 megapixels, a few hundred kilobytes).
    static const std::string& huge();
    // A real JPEG of kSmallSide x kSmallSide pixels.
    static const std::string& small();
    // A PNG of a few dozen bytes whose header claims kBombSide x kBombSide pixels.
    static const std::string& bomb();
    // A PNG photo of kPhotoSide x kPhotoSide pixels, grainy as photos are, so that it is as
    // large as one (several megabytes), the size of a high-resolution phone wallpaper.
    static const std::string& photoPng();
    // Bytes that start like a JPEG and go on as noise.
    static const std::string& garbage();
};

} // namespace contentserver
