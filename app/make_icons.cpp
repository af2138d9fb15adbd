// brickloft_icons: writes the game's icon as PNGs for the desktop's icon theme.
// Usage: brickloft_icons OUTDIR NAME -> OUTDIR/hicolor/<n>x<n>/apps/NAME.png for every size.
#include <filesystem>
#include <iostream>
#include <string>

#include "engine/render/ImageIo.h"
#include "scenes/AppIcon.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: brickloft_icons OUTDIR NAME\n";
        return 2;
    }
    const std::filesystem::path root = std::filesystem::path(argv[1]) / "hicolor";
    for (const int size : AppIcon::SIZES) {
        const std::string square = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path dir = root / square / "apps";
        std::error_code error;
        std::filesystem::create_directories(dir, error);
        const std::filesystem::path file = dir / (std::string(argv[2]) + ".png");
        if (error || !engine::writePng(file.string(), AppIcon::Paint(size))) {
            std::cerr << "brickloft_icons: cannot write " << file << "\n";
            return 1;
        }
    }
    return 0;
}
