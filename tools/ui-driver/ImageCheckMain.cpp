// Decodes image files with the app's own decoder and says what they hold, for scripts that
// check files the app wrote:
//   lumeko-image-check FILE ...
// prints "FILE: WIDTHxHEIGHT" for each and exits 0 when every file decodes to a picture (not
// one flat colour or a plain pattern), 1 otherwise, 2 without a file.
#include "platform/foundation/FileUtil.h"
#include "platform/ui/ImageDecoder.h"
#include "platform/ui/Image.h"
#include "tools/ui-driver/PictureCheck.h"

#include <iostream>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: " << argv[0] << " FILE ...\n";
        return 2;
    }
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        auto bytes = foundation::readFile(argv[i]);
        auto image = bytes ? ui::ImageDecoder::decode(*bytes) : nullptr;
        if (!image) {
            std::cerr << argv[i] << ": not an image the app can decode\n";
            status = 1;
            continue;
        }
        std::cout << argv[i] << ": " << image->pixelWidth() << "x" << image->pixelHeight() << "\n";
        if (!uidriver::PictureCheck::showsPicture(*image, {0, 0, image->pixelWidth(), image->pixelHeight()})) {
            std::cerr << argv[i] << ": blank (a flat colour or a plain pattern)\n";
            status = 1;
        }
    }
    return status;
}
