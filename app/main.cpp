#include "app/ascii_art_app.h"

#include <malloc.h>

// The one application object.
CAsciiArtApp theApp;

int main(int argc, char** argv) {
    // A conversion copies and frees images of tens of megabytes. Left to itself, glibc
    // gives such blocks back to the system at once, and the next conversion pays again to
    // fault every page in; kept in the heap, they are reused.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    return AfxWinMain(argc, argv);
}
