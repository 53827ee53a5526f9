#include "app/ascii_art_app.h"
#include "app/file_size_signal.h"

#include "platform/gdi/pixel_memory.h"

// The one application object.
CAsciiArtApp theApp;

int main(int argc, char** argv) {
    // Under a file-size limit a save then fails and is reported, instead of ending the program.
    IgnoreFileSizeSignal();
    pixel_memory::RestartWithHugePageHeap(argv);
    // A conversion makes and frees images of tens of megabytes; each one would otherwise
    // fault every page of fresh memory in again.
    pixel_memory::KeepFreedBlocksInHeap();
    return AfxWinMain(argc, argv);
}
