#include "app/ascii_art_app.h"
#include "app/file_size_signal.h"

// The one application object.
CAsciiArtApp theApp;

// No allocator settings: the conversion reuses its own buffers, and none of them (a
// huge-page heap, one arena, no mappings, a 512 MB trim threshold) gained more than 6% on
// the first or a repeated conversion of a 4000 x 4000 photograph.
int main(int argc, char** argv) {
    // Under a file-size limit a save then fails and is reported, instead of ending the program.
    IgnoreFileSizeSignal();
    return AfxWinMain(argc, argv);
}
