# The window display (platform/window_*.cpp) uses SDL2; the VGA font loader
# (platform/vga_font.cpp) reads the gzip-compressed console font with zlib.
find_package(SDL2 REQUIRED)
find_package(ZLIB REQUIRED)
target_link_libraries(platform PUBLIC SDL2::SDL2 ZLIB::ZLIB)
