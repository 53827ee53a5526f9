find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# FreeImage and FreeImagePlus ship no CMake or pkg-config files on Debian.
find_path(FREEIMAGE_INCLUDE_DIR FreeImage.h REQUIRED)
find_library(FREEIMAGE_LIBRARY freeimage REQUIRED)
find_library(FREEIMAGEPLUS_LIBRARY freeimageplus REQUIRED)
add_library(gc_freeimage INTERFACE)
target_include_directories(gc_freeimage SYSTEM INTERFACE ${FREEIMAGE_INCLUDE_DIR})
target_link_libraries(gc_freeimage INTERFACE ${FREEIMAGEPLUS_LIBRARY} ${FREEIMAGE_LIBRARY})

pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
# The window layer writes a window's empty title on X11 itself, where Qt writes the
# application's name instead.
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)

find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Test)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
