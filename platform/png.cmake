# The PNG reader and writer (platform/png_file.cpp) use libpng.
find_package(PNG REQUIRED)
target_link_libraries(platform PUBLIC PNG::PNG)
