// brickloft_icons: writes the game's icon as PNGs for the desktop's icon theme, or for the web app.
// Usage: brickloft_icons OUTDIR NAME -> OUTDIR/hicolor/<n>x<n>/apps/NAME.png for every size;
//        brickloft_icons --web OUTDIR -> OUTDIR/icon-192.png, icon-512.png, icon-maskable-512.png.
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "engine/render/ImageIo.h"
#include "scenes/AppIcon.h"

namespace {

bool write(const std::filesystem::path& file, const engine::Image& picture) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error || !engine::writePng(file.string(), picture)) {
        std::cerr << "brickloft_icons: cannot write " << file << "\n";
        return false;
    }
    return true;
}

/// What a web app's manifest lists: the two sizes browsers ask for, and a maskable one.
int webIcons(const std::filesystem::path& dir) {
    const bool ok = write(dir / "icon-192.png", AppIcon::Paint(192)) &&
                    write(dir / "icon-512.png", AppIcon::Paint(512)) &&
                    write(dir / "icon-maskable-512.png", AppIcon::PaintMaskable(512));
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--web") return webIcons(argv[2]);
    if (argc != 3) {
        std::cerr << "usage: brickloft_icons OUTDIR NAME | brickloft_icons --web OUTDIR\n";
        return 2;
    }
    const std::filesystem::path root = std::filesystem::path(argv[1]) / "hicolor";
    for (const int size : AppIcon::SIZES) {
        const std::string square = std::to_string(size) + "x" + std::to_string(size);
        if (!write(root / square / "apps" / (std::string(argv[2]) + ".png"), AppIcon::Paint(size))) return 1;
    }
    return 0;
}
